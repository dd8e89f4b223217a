// What the typed formats take from the pupil: the lines of a direct-entry task and the gap
// choices of a completion task, only while the task is open; what a gap's list offers; and when
// a completion answer is complete.
#include "run/Evaluation.h"
#include "run/RunFlow.h"
#include "run/RunningSession.h"
#include "run/formats/completion/CompletionFormat.h"
#include "run/formats/entry/EntryFormat.h"

#include <gtest/gtest.h>

using namespace znannia;

namespace {

/// A completion text with `marks` gaps drawn; gap g offers "g-a", "g-b" and a longer "g-ccc".
TaskRecord gapped(int gaps, int marks) {
    TaskRecord t;
    t.format = TaskFormat::Completion;
    t.points = gaps;
    t.gapCount = gaps;
    t.gapOptionCount = 3;
    for (int m = 1; m <= marks; ++m)
        t.options[1] += "word \x8B ";
    for (int g = 1; g <= gaps; ++g) {
        const auto at = static_cast<std::size_t>(g);
        const std::string n = std::to_string(g);
        t.variants[1][at] = n + "-a";
        t.variants[2][at] = n + "-ccc";
        t.variants[3][at] = n + "-b";
        t.keyTexts[at] = n + "-a";
        for (int j = 1; j <= 3; ++j)
            t.variantLetters[static_cast<std::size_t>(j)][at] = static_cast<std::uint8_t>('A' + j - 1);
    }
    return t;
}

} // namespace

TEST(TypedInput, AGapListOffersTheNonEmptyOptionsInStoredOrderAndIsSizedByTheLongest) {
    TaskRecord t = gapped(2, 2);
    t.variants[2][1] = "";       // an empty option is not offered
    t.variants[4][1] = "1-dddd"; // another one as long as the longest after it
    t.variants[5][1] = "1-eeee";
    t.variants[13][1] = "never offered"; // the thirteenth slot
    const GapChoices first = FillGapList(t, 1);
    EXPECT_EQ(first.options, (std::vector<std::string>{"1-a", "1-b", "1-dddd", "1-eeee"}));
    EXPECT_EQ(first.longest, "1-dddd");
    EXPECT_EQ(FillGapList(t, 2).longest, "2-ccc");
    const GapChoices none = FillGapList(t, 3);
    EXPECT_TRUE(none.options.empty());
    EXPECT_TRUE(none.longest.empty());
    EXPECT_TRUE(FillGapList(t, 11).options.empty());
}

TEST(TypedInput, ACompletionAnswerIsCompleteOnceEveryGapThatOffersAChoiceHoldsOne) {
    struct Case {
        const char* what;
        int gaps, marks;
        int emptyGap; // a gap whose options are all empty (0: none)
        std::vector<int> chosen;
        bool complete;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing chosen",                 3, 3, 0, {},        false},
        {"two of three",                   3, 3, 0, {1, 3},    false},
        {"all three",                      3, 3, 0, {3, 1, 2}, true},
        {"a gap without options",          3, 3, 2, {1, 3},    true},
        {"a gap the text does not draw",   3, 2, 0, {1, 2},    true},
        {"a text without any gap",         2, 0, 0, {},        true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaskRecord t = gapped(c.gaps, c.marks);
        if (c.emptyGap)
            for (int j = 1; j <= 3; ++j)
                t.variants[static_cast<std::size_t>(j)][static_cast<std::size_t>(c.emptyGap)].clear();
        auto s = test::runningWith(t);
        const Presentation p = PrepareTaskPresentation(*s);
        const bool atOnce = c.chosen.empty() && c.complete;
        EXPECT_EQ(s->run.answerComplete, atOnce);
        EXPECT_EQ(p.effects.ok, atOnce ? OkPicture::Armed : OkPicture::Unarmed);
        for (int g : c.chosen) {
            const InputChange change = ChooseGapOption(*s, g, std::to_string(g) + "-b");
            ASSERT_TRUE(change.accepted);
            EXPECT_EQ(s->tasks[1].rightItems[static_cast<std::size_t>(g)], std::to_string(g) + "-b");
        }
        EXPECT_EQ(s->run.answerComplete, c.complete);
        EXPECT_EQ(s->run.awaitingOk, c.complete);
        EXPECT_EQ(s->run.okArmed, c.complete);
        // Served again with its choices, the task is complete as presented.
        if (c.complete) {
            PrepareTaskPresentation(*s);
            EXPECT_TRUE(s->run.answerComplete);
        }
    }
}

TEST(TypedInput, TypedLinesAndGapChoicesAreTakenOnlyWhileTheTaskIsOpen) {
    auto entry = test::runningWith([] {
        TaskRecord t;
        t.format = TaskFormat::DirectEntry;
        t.itemCount = 2;
        t.points = 2;
        return t;
    }());
    PrepareTaskPresentation(*entry);
    EXPECT_TRUE(TypeEntryText(*entry, 2, "Kyiv"));
    EXPECT_EQ(entry->tasks[1].rightItems[2], "Kyiv");
    EXPECT_FALSE(TypeEntryText(*entry, 3, "x")) << "the task has two lines";
    EXPECT_FALSE(TypeEntryText(*entry, 0, "x"));
    PressOk(*entry); // the answer goes to be judged
    EXPECT_FALSE(TypeEntryText(*entry, 1, "late"));
    EXPECT_TRUE(entry->tasks[1].rightItems[1].empty());

    auto completion = test::runningWith(gapped(2, 2));
    PrepareTaskPresentation(*completion);
    EXPECT_FALSE(ChooseGapOption(*completion, 3, "3-a").accepted) << "the task has two gaps";
    EXPECT_FALSE(ChooseGapOption(*completion, 1, "").accepted);
    EXPECT_FALSE(TypeEntryText(*completion, 1, "x")) << "not a direct-entry task";
    completion->run.walkThrough = true;
    EXPECT_FALSE(ChooseGapOption(*completion, 1, "1-a").accepted);
    completion->run.walkThrough = false;
    ASSERT_TRUE(ChooseGapOption(*completion, 1, "1-a").accepted);
    ASSERT_TRUE(ChooseGapOption(*completion, 2, "2-a").accepted);
    PressOk(*completion);
    EXPECT_FALSE(ChooseGapOption(*completion, 2, "2-b").accepted);
    const Verdict v = EvaluateAnswer(*completion);
    EXPECT_EQ(v.errorsAdded, 0);
    EXPECT_EQ(v.answerRecord, "AA");
}
