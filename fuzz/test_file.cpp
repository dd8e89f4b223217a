// Feeds arbitrary bytes to the task-file reader. Besides the sanitizers' checks, every accepted
// file must leave a table whose counts stay inside the fixed capacities the run relies on.
#include "config/InstallSettings.h"
#include "content/TestFile.h"

#include <cstdlib>
#include <memory>

namespace {

// Unlike assert, this still aborts in a build with NDEBUG, and the fuzzer records the abort as a
// crash of that input.
void require(bool condition) {
    if (!condition) std::abort();
}

// Items are numbered from 1. The item count is checked before it bounds a loop, so a bad count
// aborts here instead of sending the loop past the end of an array.
void checkTask(const znannia::TaskRecord& t) {
    using znannia::TaskFormat;
    const auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    switch (t.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
    case TaskFormat::Sequence:
        require(in(t.itemCount, 1, znannia::kMaxChoiceOptions));
        // With four options the letters must lie between 'A' and 'D' ('A' + 4 - 1); a repeated
        // letter passes.
        for (int j = 1; j <= t.itemCount; ++j)
            require(in(t.optionLetters[j], 'A', 'A' + t.itemCount - 1));
        break;
    case TaskFormat::DirectEntry:
        require(in(t.itemCount, 1, znannia::kMaxEntryFields));
        for (int f = 1; f <= t.itemCount; ++f)
            require(in(t.variantCounts[f], 1, znannia::kTextSlots));
        break;
    case TaskFormat::Matching:
        require(in(t.itemCount, 2, znannia::kMaxChoiceOptions + 1));
        break;
    case TaskFormat::Restoration:
        require(t.options[2].size() >= 181 && t.rightItems[1].size() >= 18);
        break;
    case TaskFormat::Completion:
        require(in(t.gapCount, 1, znannia::kMaxCompletionGaps) &&
                in(t.gapOptionCount, 1, znannia::kMaxGapOptions));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const znannia::InstallSettings install;
    // Built once and reused, so a load starts with whatever the previous input left in the table.
    static const auto table = std::make_unique<znannia::TaskTable>();
    znannia::Random random;
    random.pin(size);
    const auto result = znannia::loadTestBytes(std::string(reinterpret_cast<const char*>(data), size), {},
                                               install, *table, random);
    // Slots start at 1 and the result is one past the last slot to check, hence the extra 1 in the
    // upper limit: a result of 4 means slots 1 to 3, and 0 or 1 means none.
    require(result.result >= 0 && result.result <= znannia::kMaxTasks + 1);
    require(result.accepted() == (result.message == znannia::LoadMessage::None));
    require(result.accepted() || !result.detail.empty());
    if (result.accepted()) {
        for (int slot = 1; slot < result.result; ++slot)
            checkTask((*table)[slot]);
    }
    return 0;
}
