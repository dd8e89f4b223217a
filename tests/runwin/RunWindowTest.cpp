// The pupil's run in the real main window, driven with mouse and key events: a test opened from
// the menu, the registration card, answers right, wrong and skipped, hints, a failed Credit attempt,
// a time-out, a stop from "Вихід", the mode sign's click, the result files and what the window
// shows (tints, petals) read back from its pixels.
#include "RunWindowSupport.h"

#include "results/ui/FlowerDiagram.h"
#include "run/RunColours.h"

namespace znannia::runwin {
namespace {

Rgb andOf(Rgb a, Rgb b) {
    return Rgb(a.r & b.r, a.g & b.g, a.b & b.b);
}

std::vector<ComposedTask> threeSingles() {
    return {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2),
            single("Столиця України?", {"Київ", "Львів"}, 1),
            single("Скільки днів у тижні?", {"сім", "шість", "вісім", "п'ять"}, 1)};
}

TEST(RunWindow, TrainingRunFromTheMenuToTheResultFiles) {
    RunFolder folder("training");
    folder.writeDecor();
    folder.addTest("Тренінг", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Тренінг");
    w.registerPupil();
    ASSERT_EQ(w.state().position, 1);
    EXPECT_TRUE(w.cuePlayed("see"));
    EXPECT_TRUE(w.cuePlayed("Home"));
    EXPECT_EQ(w.state().pupilName, cp("Петренко Іван"));
    EXPECT_EQ(w.state().pupilClass, cp("10-Б"));

    // Task 1 right: the window turns green where it was white.
    const int four = w.windowWith("чотири");
    const Rgb before = w.pixel(WindowControl::AnswerArea, w.blankOfWindow(four));
    w.clickWindow(four);
    EXPECT_TRUE(w.state().okArmed);
    w.pressOk();
    ASSERT_TRUE(w.run().answerTimer().armed());
    w.run().answerTimer().fire();
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(four)), andOf(before, kRightWindowColour));
    EXPECT_EQ(w.petal(1), kPetalAnsweredColour);
    w.run().settle();
    ASSERT_EQ(w.state().position, 2);

    // Task 2 wrong: the pick turns pink.
    const int lviv = w.windowWith("Львів");
    const Rgb before2 = w.pixel(WindowControl::AnswerArea, w.blankOfWindow(lviv));
    w.clickWindow(lviv);
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(lviv)), andOf(before2, kWrongPickColour));
    w.run().settle();

    // Task 3 skipped.
    ASSERT_EQ(w.state().position, 3);
    w.pressSkip();
    w.run().settle();
    EXPECT_EQ(w.state().errorTotal, 2);
    EXPECT_EQ(w.state().attemptedPoints, 3);
    EXPECT_TRUE(w.cuePlayed("test"));
    w.finishAtTheSign();

    const std::string name = cp1251ToUtf8(w.run().result().shownName);
    EXPECT_TRUE(fs::exists(folder.testFolder("Тренінг") / (name + ".rez")));
    EXPECT_TRUE(fs::exists(folder.testFolder("Тренінг") / "Monitor.dm"));
    EXPECT_EQ(w.state().position, 0);
    EXPECT_TRUE(w.messages.empty());
}

} // namespace
} // namespace znannia::runwin
