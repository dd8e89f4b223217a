// The attachment window "Додаток" on the offscreen platform: each kind of attachment in its normal
// and enlarged states (the window's place and size, the fitted picture, the typeset text, the
// text box), portrait and landscape pictures, PNG besides BMP, and the files that cannot be shown.
#include "platform_gui/GuiTestApp.h"
#include "platform_gui/PixelChecks.h"

#include "content/ContentTestSupport.h"
#include "content/ui/AttachmentWindow.h"
#include "platform/Cp1251.h"
#include "platform/gui/Fonts.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;
using test::anyPixel;
using test::inkCount;

const Rgb kPictureColour{30, 120, 200};

class AttachmentWindowTest : public testing::Test {
  protected:
    AttachmentWindowTest() : m_folder("attachment-window") {
        m_main.setWindowFlags(Qt::FramelessWindowHint); // as the program's main window
        m_main.setGeometry(100, 50, 800, 600);
        AttachmentWindow::Options options;
        options.showMessage = [this](const QString& text) { m_messages.push_back(text); };
        m_window = std::make_unique<AttachmentWindow>(m_typeset, &m_main, options);
    }

    void writePicture(const std::string& name, int w, int h, const char* format) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(kPictureColour.r, kPictureColour.g, kPictureColour.b));
        ASSERT_TRUE(image.save(QString::fromStdString((m_folder.path() / name).string()), format));
    }

    /// PrepareAttachment for task n, then the caption's click.
    void open(int n, const ScaleFactors& scale = {}) {
        ASSERT_TRUE(m_window->PrepareAttachment(m_folder.path(), n, scale));
        EXPECT_FALSE(m_window->isVisible()); // prepared hidden
        m_window->showAttachment();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    /// The window's place (its outer top-left) relative to the main window's top-left, with the
    /// size of its inside.
    QRect placed() const {
        return QRect(m_window->frameGeometry().topLeft() - m_main.mapToGlobal(QPoint(0, 0)),
                     m_window->size());
    }

    QApplication& m_app = test::guiApp(); // before the widgets
    testsupport::TempFolder m_folder;
    TypesetState m_typeset;
    QWidget m_main;
    std::vector<QString> m_messages;
    std::unique_ptr<AttachmentWindow> m_window;
};

TEST_F(AttachmentWindowTest, ALandscapePictureFitsTheWidthOfBothBoxes) {
    writePicture("D3.bmp", 400, 200, "BMP");
    open(3);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Додаток"));
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(m_window->kind(), AttachmentKind::Picture);
    EXPECT_FALSE(m_window->portrait());
    EXPECT_EQ(placed(), QRect(525, 140, 265, 220));
    EXPECT_EQ(m_window->minimumSize(), m_window->maximumSize()); // a fixed border
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // 400 x 200 into 265 x 220: 265 x 132 at (0, 44), white above and below.
    const Image24& normal = m_window->shownPicture();
    ASSERT_EQ(normal.size(), QSize(265, 220));
    EXPECT_EQ(normal.pixel(0, 43), kWhite);
    EXPECT_EQ(normal.pixel(0, 44), kPictureColour);
    EXPECT_EQ(normal.pixel(264, 175), kPictureColour);
    EXPECT_EQ(normal.pixel(132, 176), kWhite);
    EXPECT_EQ(m_window->grab().toImage().pixel(10, 100), QColor(30, 120, 200).rgb());

    // The maximise button enlarges it: 397.5 x 340 at (400, 20), the minimise button instead.
    m_window->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->enlarged(); }));
    EXPECT_EQ(m_window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(placed(), QRect(400, 20, 398, 340));
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
    const Image24& enlarged = m_window->shownPicture();
    ASSERT_EQ(enlarged.size(), QSize(398, 340));
    EXPECT_EQ(enlarged.pixel(200, 69), kWhite);
    EXPECT_EQ(enlarged.pixel(200, 70), kPictureColour);
    EXPECT_TRUE(m_window->isVisible());

    // The minimise button brings the normal window back.
    m_window->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->enlarged(); }));
    EXPECT_EQ(placed(), QRect(525, 140, 265, 220));
    EXPECT_TRUE(m_window->isVisible());

    // Where the window manager offers no such buttons, the window's own does both, in its top
    // right corner; so does a double click on the picture.
    QToolButton& button = m_window->sizeButton();
    ASSERT_TRUE(button.isVisible());
    EXPECT_GT(button.geometry().left(), 265 - 30);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(m_window->enlarged());
    EXPECT_GT(button.geometry().left(), 398 - 30);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(m_window->enlarged());
    QTest::mouseDClick(m_window->childAt(100, 100), Qt::LeftButton);
    EXPECT_TRUE(m_window->enlarged());
}

TEST_F(AttachmentWindowTest, APortraitPngStandsTallerAndHigher) {
    writePicture("D4.png", 300, 600, "PNG");
    open(4);
    EXPECT_TRUE(m_window->portrait());
    EXPECT_EQ(placed(), QRect(525, 20, 265, 340));
    // 300 x 600 into 265 x 340: 170 x 340 at (47, 0).
    const Image24& normal = m_window->shownPicture();
    EXPECT_EQ(normal.pixel(46, 170), kWhite);
    EXPECT_EQ(normal.pixel(47, 170), kPictureColour);
    EXPECT_EQ(normal.pixel(216, 170), kPictureColour);
    EXPECT_EQ(normal.pixel(217, 170), kWhite);
    m_window->enlarge();
    EXPECT_EQ(placed(), QRect(400, 20, 398, 520));
    EXPECT_EQ(m_window->shownPicture().pixel(199, 0), kPictureColour);
    EXPECT_EQ(m_window->shownPicture().pixel(5, 260), kWhite);

    // A PNG named .bmp is read all the same; the next task's preparation starts normal again.
    fs::rename(m_folder.path() / "D4.png", m_folder.path() / "D5.bmp");
    open(5);
    EXPECT_FALSE(m_window->enlarged());
    EXPECT_EQ(m_window->shownPicture().pixel(132, 170), kPictureColour);
}

TEST_F(AttachmentWindowTest, ATextLineIsTypesetIntoBothBoxes) {
    testsupport::writeFile(
        m_folder.path() / "D2.txt",
        utf8ToCp1251("&b;Найвищі вершини&r;Говерла — 2061 м\r\nдругий рядок не показується\r\n"));
    open(2, {1.5, 1.25, 1.25});
    EXPECT_EQ(m_window->kind(), AttachmentKind::MarkupText);
    EXPECT_EQ(placed(), QRect(788, 175, 398, 275));
    const Image24& normal = m_window->shownPicture();
    ASSERT_EQ(normal.size(), QSize(398, 275));
    EXPECT_GT(inkCount(normal, normal.rect()), 200);
    EXPECT_EQ(normal.pixel(0, 0), kWhite);
    m_window->enlarge();
    const Image24& enlarged = m_window->shownPicture();
    ASSERT_EQ(enlarged.size(), QSize(596, 425));
    // Drawn again at the larger size, not stretched: more ink, as sharp.
    EXPECT_GT(inkCount(enlarged, enlarged.rect()), inkCount(normal, normal.rect()));
    EXPECT_FALSE(m_window->textBox().isVisible());
}

TEST_F(AttachmentWindowTest, RtfLinesShowAsTheyAreInTheTextBox) {
    std::string lines;
    for (int i = 1; i <= 40; ++i)
        lines += utf8ToCp1251("{\\rtf1 рядок ") + std::to_string(i) + "}\r\n";
    testsupport::writeFile(m_folder.path() / "D6.rtf", lines);
    open(6);
    EXPECT_EQ(m_window->kind(), AttachmentKind::PlainLines);
    QPlainTextEdit& box = m_window->textBox();
    ASSERT_TRUE(box.isVisible());
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_EQ(box.geometry(), QRect(0, 0, 265, 220));
    EXPECT_EQ(box.document()->blockCount(), 40);
    EXPECT_EQ(box.document()->firstBlock().text(), QStringLiteral("{\\rtf1 рядок 1}"));
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(224, 192, 128));
    EXPECT_EQ(box.font().pixelSize(), fonts::toQFont("Courier New", 14).pixelSize());
    EXPECT_TRUE(box.verticalScrollBar()->isVisible()); // forty lines scroll
    // The enlarge button keeps clear of the scroll bar.
    EXPECT_LT(m_window->sizeButton().geometry().right(),
              box.verticalScrollBar()->mapTo(m_window.get(), QPoint(0, 0)).x());
    m_window->enlarge();
    EXPECT_EQ(box.font().pixelSize(), fonts::toQFont("Courier New", 21).pixelSize());
    EXPECT_EQ(box.geometry(), QRect(0, 0, 398, 340));
    // A double click makes the text bold, another regular again.
    QTest::mouseDClick(box.viewport(), Qt::LeftButton);
    EXPECT_TRUE(box.font().bold());
    QTest::mouseDClick(box.viewport(), Qt::LeftButton);
    EXPECT_FALSE(box.font().bold());
    m_window->restore();
    EXPECT_EQ(box.font().pixelSize(), fonts::toQFont("Courier New", 14).pixelSize());
    // On a larger screen the lines grow with the window: 14 x 1.8 points.
    open(6, {2.4, 1.8, 1.8});
    EXPECT_EQ(box.font().pixelSize(), fonts::toQFont("Courier New", 25).pixelSize());
}

TEST_F(AttachmentWindowTest, WhatCannotBeShownIsReportedAndTheWindowSaysSo) {
    // No attachment: nothing is prepared and the caption's click shows nothing.
    EXPECT_FALSE(m_window->PrepareAttachment(m_folder.path(), 9, {}));
    m_window->showAttachment();
    EXPECT_FALSE(m_window->isVisible());

    struct Case {
        const char* file;
        std::string bytes;
        const char* message; // the start of what the pupil is told
    };
    // A bitmap header that claims 9000 x 9000 points (243 MB) without the points.
    std::string huge =
        testsupport::bytes({'B', 'M', 0x36, 0,    0,    0, 0, 0,    0,    0, 0x36, 0, 0, 0,  40,
                            0,   0,   0,    0x28, 0x23, 0, 0, 0x28, 0x23, 0, 0,    1, 0, 24, 0});
    huge.resize(54, '\0');
    const Case cases[] = {
        {"D1.bmp", "not a picture", "Малюнок додатка D1.bmp не вдається показати"},
        {"D2.png", huge, "Малюнок додатка D2.png не вдається показати: малюнок завеликий: 9000 × 9000"},
        {"D3.txt", std::string(kAttachmentTextLimit + 1, 'x'), "Нема даних"},
        {"D4.rtf", std::string(kAttachmentTextLimit + 1, 'x'), "Нема даних"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_messages.clear();
        testsupport::writeFile(m_folder.path() / c.file, c.bytes);
        ++n;
        // The task has its attachment, which says "Нема даних"; the pupil hears why once the
        // presentation is over.
        ASSERT_TRUE(m_window->PrepareAttachment(m_folder.path(), n, {}));
        EXPECT_TRUE(m_messages.empty());
        QCoreApplication::processEvents();
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].startsWith(QString::fromUtf8(c.message))) << m_messages[0].toStdString();
        m_window->showAttachment();
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_TRUE(m_window->showsNoData());
        EXPECT_FALSE(m_window->textBox().isVisible());
    }
}

} // namespace
} // namespace znannia
