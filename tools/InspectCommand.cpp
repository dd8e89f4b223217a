/*
 * Describes a test folder as JSON: its load result, tasks and settings. inspectCommand checks the
 * arguments, prepares the random generator and passes it to inspectTestFolder, which reads the
 * install settings first because both the task file and the test settings are loaded with them.
 * describeTask and describeSettings then build the nested parts, using shared helpers that read
 * arrays from position 1. A refused test still gets its JSON, with an error text beside it.
 */
#include "InspectCommand.h"

#include "CommandLine.h"
#include "ProgramFolder.h"

#include "config/TestSettingsFile.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"

#include <cstdio>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "inspect TESTDIR [--seed N]";

// A zero byte marks a position without a letter and becomes an empty string. Without this case the
// result would be a string holding a NUL character.
Json letter(std::uint8_t byte) {
    return byte == 0 ? Json("") : cpText(std::string(1, static_cast<char>(byte)));
}

// A 1-based array as a JSON array, position 1 first.
template <class Array, class Convert> Json positions(const Array& a, std::size_t count, Convert convert) {
    // Reads a[1] to a[count], so the array needs at least count + 1 elements, and a[0] is left
    // out. The JSON index is one lower than the position: a[3] lands at index 2.
    Json out = Json::array();
    for (std::size_t i = 1; i <= count; ++i)
        out.push(convert(a[i]));
    return out;
}

// Writes all kTextSlots positions however many the task uses, so these arrays have the same length
// for each task.
template <class Array> Json texts(const Array& a) {
    return positions(a, kTextSlots, cpText);
}
template <class Array> Json letters(const Array& a) {
    return positions(a, kTextSlots, letter);
}
template <class Array> Json numbers(const Array& a, std::size_t count) {
    // The cast gives Json one integer type whatever the element type is; a fractional value would
    // lose its fraction.
    return positions(a, count, [](auto v) { return Json(static_cast<int>(v)); });
}

Json describeTask(int slot, const TaskRecord& t) {
    // Json::set appends, so the keys are printed in the order of these calls.
    Json o = Json::object();
    o.set("slot", slot);
    o.set("format", static_cast<int>(t.format));
    o.set("question", cpText(t.question));
    o.set("itemCount", t.itemCount);
    o.set("points", t.points);
    o.set("correctCount", t.correctCount);
    o.set("options", texts(t.options));
    o.set("optionLetters", letters(t.optionLetters));
    o.set("rightItems", texts(t.rightItems));
    o.set("rightLetters", letters(t.rightLetters));
    o.set("keyTexts", texts(t.keyTexts));
    // The rows are 1-based as well, so both levels go through positions and skip their element 0.
    o.set("variants", positions(t.variants, kTextSlots, [](const auto& row) { return texts(row); }));
    o.set("variantCounts", numbers(t.variantCounts, kMaxEntryFields));
    o.set("variantLetters",
          positions(t.variantLetters, kTextSlots, [](const auto& row) { return letters(row); }));
    o.set("gapCount", t.gapCount);
    o.set("gapOptionCount", t.gapOptionCount);
    o.set("noExtraRightItem", t.noExtraRightItem);
    return o;
}

Json describeSettings(const TestSettings& s) {
    Json o = Json::object();
    o.set("workMode", s.workMode);
    o.set("timeLimit", s.timeLimit);
    o.set("personification", s.personification);
    o.set("sorting", s.sorting);
    o.set("delayAfterTask", s.delayAfterTask);
    o.set("noFreeNavigation", s.noFreeNavigation);
    o.set("reviewInComposedOrder", s.reviewInComposedOrder);
    o.set("showGrade", s.showGrade);
    o.set("gradingScale", s.gradingScale);
    o.set("showPercent", s.showPercent);
    o.set("guessProbability", s.guessProbability);
    o.set("weights", numbers(s.weights, kWeightSlots));
    Json intervals = Json::array();
    // Each interval becomes a two-element array, for example [1, 5] for first 1 and last 5.
    for (const auto& [first, last] : s.intervals)
        intervals.push(Json(Json::Array{first, last}));
    o.set("intervals", std::move(intervals));
    o.set("links", numbers(s.links, kWeightSlots));
    o.set("password", s.password);
    return o;
}

} // namespace

CommandOutcome inspectTestFolder(const fs::path& testFolder, Random& random) {
    const InstallSettings install = installSettingsFor(testFolder);
    TaskTable table;
    const LoadResult load = LoadTestFile(testFolder / "test.txt", install, table, random);

    // As when the program opens a test: config.ini is read only for a test with tasks, otherwise
    // the defaults stay.
    TestSettings settings;
    if (load.result > 1) settings = ReadTestSettings(testFolder, load.taskCount(), install).settings;

    CommandOutcome out;
    out.json = Json::object();
    out.json.set("result", load.result);
    // No message is written as null, which keeps it apart from a message with empty text.
    out.json.set("message",
                 load.message == LoadMessage::None ? Json() : cpText(loadMessageText(load.message)));
    out.json.set("title", cpText(table.title));
    Json tasks = Json::array();
    for (int slot = 1; slot <= load.taskCount(); ++slot)
        tasks.push(describeTask(slot, table[slot]));
    out.json.set("tasks", std::move(tasks));
    out.json.set("settings", describeSettings(settings));
    if (!load.accepted()) {
        out.refused = true;
        out.error = cp1251ToUtf8(loadMessageText(load.message));
        if (!load.detail.empty())
            out.error += " (" +
                         (load.line > 0 ? "test.txt:" + std::to_string(load.line) + ": " : std::string()) +
                         load.detail + ")";
    }
    return out;
}

int inspectCommand(const std::vector<std::string>& args) {
    CommandLine cl = parseCommandLine(args, {"--seed"}, 1);
    const std::optional<std::uint64_t> seed = cl.seed();
    if (!cl.error.empty()) return refuse("inspect", cl.error, kUsage);
    Random random;
    // Without a seed the generator stays unpinned, so two runs may describe the same test in a
    // different order.
    if (seed) random.pin(*seed);
    return printOutcome(inspectTestFolder(fs::u8path(cl.positional[0]), random));
}

} // namespace znannia::tool
