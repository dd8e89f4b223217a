// The help window through the real main window: opened by "?", the Test list's "Довідка" and F1;
// its text (290 lines, the headings where the sections start, the lines emphasised by role), the
// section jumps bringing each heading near the top at every size step, the size steps, the
// caption marquee, the colours of the scheme, and "?" highlighted while it shows.
#include "ShellTestSupport.h"
#include "TitleTestSupport.h"

#include "platform/gui/DesktopShell.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/MenuWindow.h"
#include "shell/RunController.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace znannia {
namespace {

class HelpWindowTest : public testing::Test {
  protected:
    HelpWindowTest() : m_folder("help") {
        test::guiApp();
        m_folder.writeDecor([](DecorSettings& d) {
            d.fullScreen = false;
            d.diagramScheme = ColourScheme::Sea;
        });
        MainWindow::Options options;
        options.programFolder = m_folder.path();
        options.screen = [] { return QSize(1024, 768); };
        options.endProcess = [] {};
        QCursor::setPos(QPoint(1020, 760));
        options.titleTicks = &m_titleTicks;
        options.titleFadeMs = 0;
        window = std::make_unique<MainWindow>(m_desktop, options);
        window->show();
    }
    ~HelpWindowTest() override { help().close(); }

    HelpWindow& help() { return window->menu().helpWindow(); }
    MainModel& model() { return window->model(); }

    QLabel& caption(const char* text) {
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(text) && l->y() < model().layout.topBar.height) return *l;
        ADD_FAILURE() << "no caption " << text;
        return *window->findChildren<QLabel*>().front();
    }
    void clickHelpCaption() {
        QLabel& q = caption("?");
        QTest::mouseMove(&q, QPoint(2, 2));
        QTest::mouseClick(&q, Qt::LeftButton, {}, QPoint(2, 2));
    }

    /// The first text line the box shows, by the scroll position.
    int firstVisibleLine() {
        QTextEdit& box = help().textBox();
        const QTextCursor top = box.cursorForPosition(QPoint(2, 2));
        return top.block().blockNumber();
    }
    int lastVisibleLine() {
        QTextEdit& box = help().textBox();
        const QTextCursor bottom = box.cursorForPosition(QPoint(2, box.viewport()->height() - 2));
        return bottom.block().blockNumber();
    }

    test::ProgramFolder m_folder;
    DesktopShell m_desktop;
    ManualTickSource m_titleTicks; // Timer9, outliving the window
    std::unique_ptr<MainWindow> window;
};

TEST_F(HelpWindowTest, QuestionMarkOpensItOverTheAnswerAreaWithTheTextFormattedByRole) {
    clickHelpCaption();
    HelpWindow& h = help();
    ASSERT_TRUE(h.isVisible());
    EXPECT_TRUE(h.isModal());
    EXPECT_TRUE(h.textError().empty()) << h.textError();
    EXPECT_TRUE(model().captions[MenuCaption::Help].highlighted);
    EXPECT_EQ(h.size(), QSize(294, 369));
    // Over the answer area: 30 right of its middle, 135 down from the window's top.
    const QPoint corner = window->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(h.pos(), QPoint(corner.x() + 30 + 385 / 2 - 294 / 2, corner.y() + 135));

    const QTextDocument& doc = *h.textBox().document();
    ASSERT_EQ(doc.blockCount(), 290);
    const struct {
        int line;
        const char* starts;
    } headings[] = {{6, "Головне   МЕНЮ:"},
                    {64, "Види(формати) тестових завдань:"},
                    {116, "Робота з тестом"},
                    {224, "Функціональні (\"гарячі\") клавіші:"},
                    {252, "Результати"}};
    for (const auto& heading : headings) {
        const QTextBlock block = doc.findBlockByNumber(heading.line);
        EXPECT_TRUE(block.text().startsWith(QString::fromUtf8(heading.starts))) << heading.line;
        // Bold, underlined, navy.
        QTextCursor in(block);
        in.movePosition(QTextCursor::Right);
        const QTextCharFormat inside = in.charFormat();
        EXPECT_TRUE(inside.font().bold()) << heading.line;
        EXPECT_TRUE(inside.font().underline()) << heading.line;
        EXPECT_EQ(inside.foreground().color(), QColor(0, 0, 128)) << heading.line;
    }
    // The check-mark bullets of the purpose lines are drawn as pictographs, in green.
    const QTextBlock purpose = doc.findBlockByNumber(2);
    EXPECT_EQ(purpose.text().at(0), QChar(0x2714));
    QTextCursor bullet(purpose);
    bullet.movePosition(QTextCursor::Right);
    EXPECT_EQ(bullet.charFormat().foreground().color(), QColor(0, 192, 0));
    // A plain line keeps the box's font and colour.
    QTextCursor plain(doc.findBlockByNumber(9));
    plain.movePosition(QTextCursor::Right);
    EXPECT_FALSE(plain.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    // The scheme "Морська" colours the window and the text box.
    EXPECT_EQ(h.palette().color(QPalette::Window), QColor(160, 200, 255));
    EXPECT_EQ(h.textBox().palette().color(QPalette::Base), QColor(240, 228, 255));

    h.close();
    EXPECT_FALSE(model().captions[MenuCaption::Help].highlighted);
}

TEST_F(HelpWindowTest, SectionLabelsBringTheirHeadingsNearTheTopAtEverySizeStep) {
    clickHelpCaption();
    HelpWindow& h = help();
    const struct {
        HelpSection section;
        int heading;
    } sections[] = {{HelpSection::Menu, 6},
                    {HelpSection::Formats, 64},
                    {HelpSection::Work, 116},
                    {HelpSection::HotKeys, 224},
                    {HelpSection::Results, 252}};
    for (int step = 0; step <= 2; ++step) {
        ASSERT_EQ(h.sizeStep(), step);
        for (const auto& s : sections) {
            // The label is clicked after a jump elsewhere, so the scroll comes from either side.
            QTest::mouseClick(&h.sectionLabel(HelpSection::Results), Qt::LeftButton, {}, QPoint(3, 3));
            QTest::mouseClick(&h.sectionLabel(s.section), Qt::LeftButton, {}, QPoint(3, 3));
            const int first = firstVisibleLine();
            EXPECT_LE(first, s.heading) << "step " << step << " heading " << s.heading;
            EXPECT_GE(first, s.heading - 3) << "step " << step << " heading " << s.heading;
            EXPECT_GE(lastVisibleLine(), helpJumpLine(s.section, step)) << "step " << step;
            for (const auto& other : sections)
                EXPECT_EQ(h.sectionLabel(other.section).font().underline(), other.section == s.section);
        }
        h.enlarge();
    }
}

TEST_F(HelpWindowTest, MaximiseAndMinimiseChangeTheHeightByStepsOfNinetyFive) {
    clickHelpCaption();
    HelpWindow& h = help();
    const int panel = h.textBox().parentWidget()->height();
    // The window's own buttons: maximise three times enlarges it twice.
    for (int i = 0; i < 3; ++i)
        h.setWindowState(Qt::WindowMaximized);
    EXPECT_EQ(h.sizeStep(), 2);
    EXPECT_EQ(h.height(), 369 + 190);
    EXPECT_EQ(h.textBox().parentWidget()->height(), panel + 190);
    EXPECT_FALSE(h.windowState() & Qt::WindowMaximized);
    h.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(h.height(), 369 + 95);
    h.reduce();
    h.reduce(); // at step 0: nothing more
    EXPECT_EQ(h.sizeStep(), 0);
    EXPECT_EQ(h.height(), 369);
    EXPECT_FALSE(h.windowState() & Qt::WindowMinimized);
}

TEST_F(HelpWindowTest, CaptionScrollsThroughEightRotationsAndIsBackForTheNextOpening) {
    clickHelpCaption();
    HelpWindow& h = help();
    EXPECT_TRUE(h.marquee().isActive());
    const struct {
        int ticks;
        const char* title;
    } steps[] = {{1, "Довідка "}, {2, "овідка Д"}, {3, "відка До"}, {8, " Довідка"}};
    int done = 0;
    for (const auto& s : steps) {
        while (done < s.ticks) {
            h.marqueeTick();
            ++done;
        }
        EXPECT_EQ(h.windowTitle(), QString::fromUtf8(s.title)) << s.ticks;
    }
    EXPECT_FALSE(h.marquee().isActive());
    EXPECT_EQ(h.captionText(), QString::fromUtf8("Довідка "));
}

TEST_F(HelpWindowTest, TheTestListEntryAndF1OpenItButNotDuringARun) {
    // F1 while no test runs (and the first screen's transition is over).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->run().presenting(); }));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &f1);
    EXPECT_TRUE(help().isVisible());
    help().close();
    model().session.run.clockRunning = true;
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &again);
    EXPECT_FALSE(help().isVisible());
    model().session.run.clockRunning = false;

    // "Довідка" at the foot of the Test list, through the dispatcher.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->run().presenting(); }));
    ASSERT_TRUE(test::playTitleToMenus(model(), m_titleTicks));
    QLabel& test = caption("Тест");
    QTest::mouseMove(&test, QPoint(3, 3));
    QTest::mouseClick(&test, Qt::LeftButton, {}, QPoint(3, 3));
    MenuWindow& list = window->menu().dropDownWindow();
    ASSERT_TRUE(list.isVisible());
    const Box b = dropDownLabelBox(model().menu.dropDown, kHelpLabel);
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(b.left + 3, b.top + 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return help().isVisible(); }));
    EXPECT_TRUE(model().captions[MenuCaption::Help].highlighted);
    EXPECT_FALSE(model().captions[MenuCaption::Test].highlighted);
}

TEST(HelpText, BadTextIsRefusedNamingTheLine) {
    EXPECT_TRUE(parseHelpText("title|A\n|b\r\nheading|C\n"));
    EXPECT_EQ(parseHelpText("title|A\nno role here\n").error, "line 2: no \"|\" after the role");
    EXPECT_EQ(parseHelpText("|a\nshout|B\n").error, "line 2: unknown role \"shout\"");
    EXPECT_EQ(helpJumpLine(HelpSection::Formats, 2), 88);
    EXPECT_EQ(helpJumpLine(HelpSection::HotKeys, 1), 243);
}

} // namespace
} // namespace znannia
