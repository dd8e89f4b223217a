// The program's sounds at their moments, heard by a recording player through the real main
// window: the cues of a whole run of each work mode in the order they are played, and the same
// run with the sound setting off.
#include "RunWindowSupport.h"

namespace znannia::runwin {
namespace {

std::vector<ComposedTask> twoSingles() {
    return {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2),
            single("Столиця України?", {"Київ", "Львів"}, 1)};
}

void answer(RunWindow& w, const char* option) {
    w.clickWindow(w.windowWith(option));
    w.ok();
}

/// From the Test menu to the pupil's click on the turning sign: the first task right, the second
/// wrong (Hint holds for OK after it; Credit fails the attempt and the second one is all right).
void wholeRun(RunWindow& w, WorkMode mode) {
    w.openTest("Звуки");
    w.registerPupil();
    answer(w, "чотири");
    answer(w, "Львів");
    if (mode == WorkMode::Hint) {
        ASSERT_TRUE(w.state().holdForOk);
        w.ok();
    }
    if (mode == WorkMode::Credit) {
        w.seconds(2); // the second after the end screen arms OK
        w.ok();
        answer(w, "чотири");
        answer(w, "Київ");
    }
    w.finishAtTheSign();
}

struct ModeCues {
    WorkMode mode;
    const char* name;
    std::vector<std::string> cues;
};

class CuesOfARun : public testing::TestWithParam<ModeCues> {};

// "Start" is the music of the first screen; "see" the card; "Home" the first task; "Next" each
// evaluation; "test" the end message; "Dia" the sign's eighth tick; then the grade sound ("6" and
// "4": 6 of 12 and 4 of 12 for one task of two, "Last" where no grade is shown). A failed Credit
// attempt sounds "Return" and the next attempt starts at "Home" again.
const ModeCues kModeCues[] = {
    {WorkMode::Hint, "Hint", {"Start", "see", "Home", "Next", "Next", "test", "Dia", "6"}},
    {WorkMode::Training, "Training", {"Start", "see", "Home", "Next", "Next", "test", "Dia", "4"}},
    {WorkMode::ControlWork, "ControlWork", {"Start", "see", "Home", "Next", "Next", "test", "Dia", "4"}},
    {WorkMode::Credit,
     "Credit",
     {"Start", "see", "Home", "Next", "Next", "Return", "Home", "Next", "Next", "test", "Dia", "6"}},
    {WorkMode::Monitoring, "Monitoring", {"Start", "see", "Home", "Next", "Next", "test", "Dia", "Last"}},
};

TEST_P(CuesOfARun, EveryCueAtItsMomentInOrder) {
    const ModeCues& c = GetParam();
    RunFolder folder(std::string("cues-") + c.name);
    folder.writeDecor();
    folder.addTest("Звуки", twoSingles(), settingsFor(c.mode));
    RunWindow w(folder);
    wholeRun(w, c.mode);
    EXPECT_EQ(w.cues, c.cues);
    EXPECT_TRUE(w.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(RunWindow, CuesOfARun, testing::ValuesIn(kModeCues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunWindow, WithTheSoundSettingOffNothingIsHeard) {
    RunFolder folder("cues-off");
    folder.writeDecor([](DecorSettings& d) { d.sound = false; });
    folder.addTest("Звуки", twoSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    EXPECT_FALSE(w.model().sound.musicPlaying);
    wholeRun(w, WorkMode::Training);
    EXPECT_TRUE(w.cues.empty());
    EXPECT_EQ(w.model().result.shownName.empty(), false); // the run itself went on as ever
}

} // namespace
} // namespace znannia::runwin
