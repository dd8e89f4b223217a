// The attachment during a run in the real main window: the format caption's click opens the
// window "Додаток" beside the main window, and the window goes with its task.
#include "RunWindowSupport.h"

#include "content/ui/AttachmentWindow.h"
#include "platform_gui/PixelChecks.h"
#include "shell/FormatCaption.h"

namespace znannia::runwin {
namespace {

std::vector<ComposedTask> twoSingles() {
    return {single("Найвища вершина Карпат?", {"Говерла", "Петрос"}, 1),
            single("Столиця України?", {"Київ", "Львів"}, 1)};
}

TEST(AttachmentCaption, TheCaptionOpensTheAttachmentOfItsTask) {
    RunFolder folder("attachment");
    folder.writeDecor();
    TestSettings settings = settingsFor(WorkMode::Training);
    settings.personification = false;
    folder.addTest("Карпати", twoSingles(), settings);
    std::ofstream(folder.testFolder("Карпати") / "D1.txt", std::ios::binary)
        << cp("&b;Вершини:&r;Говерла — 2061 м&r;Петрос — 2020 м");
    RunWindow w(folder);
    AttachmentWindow& attachment = w.window->attachment();
    w.openTest("Карпати");
    w.ok();
    w.seconds(1);
    ASSERT_EQ(w.state().position, 1);
    ASSERT_TRUE(w.state().running);
    ASSERT_EQ(w.model().testSetCaption.text, "Одиничний вибір:додаток");
    EXPECT_FALSE(attachment.isVisible());

    // The click, whether the blinking caption is blue or navy, shows it and leaves the caption blue.
    ASSERT_EQ(w.model().testSetCaption.colour, kFormatCaptionBlink);
    QTest::mouseClick(&w.caption("Одиничний вибір:додаток"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(attachment.isVisible());
    EXPECT_EQ(attachment.kind(), AttachmentKind::MarkupText);
    EXPECT_EQ(w.model().testSetCaption.colour, kFormatCaptionAttached);
    const QPoint origin = w.window->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(attachment.frameGeometry().topLeft() - origin, QPoint(525, 140));
    EXPECT_GT(test::inkCount(attachment.shownPicture(), attachment.shownPicture().rect()), 100);

    // The next task has none: the window goes, the caption is maroon and its click does nothing.
    w.clickWindow(w.windowWith("Говерла"));
    w.ok();
    ASSERT_EQ(w.state().position, 2);
    EXPECT_FALSE(attachment.isVisible());
    EXPECT_EQ(w.model().testSetCaption.colour, kFormatCaptionPlain);
    QTest::mouseClick(&w.caption("Одиничний вибір"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(attachment.isVisible());
    EXPECT_EQ(w.model().testSetCaption.colour, kFormatCaptionPlain);
}

} // namespace
} // namespace znannia::runwin
