/*
 * Finds run journals on disk, decides the state of each one and acts on it. FindInterruptedRuns
 * walks the sets and their tests and calls FindTestJournals for each; that lists the journals of
 * one folder and has judge() replay and classify them without altering a file.
 * SortOutInterruptedRuns takes the collected list afterwards, relying on the state and path that
 * judge() stored: it deletes, renames or leaves each file and hands back the runs to resume.
 */
#include "InterruptedRuns.h"

#include "content/TestPackage.h"
#include "platform/Crc32.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <system_error>

namespace znannia {

namespace {

// Compared with the file size before reading, so that an oversized journal is not loaded into
// memory.
constexpr std::size_t kMaxJournalBytes = 64u * 1024 * 1024;
constexpr const char* kTaskFileName = "test.txt";
constexpr const char* kResultExtension = ".rez";
constexpr int kMaxAsideNumbers = 1000;

using State = InterruptedRun::State;

// The first check that applies decides the state, so the order matters: the origin, for instance,
// is looked at only once the replay has proved usable.
InterruptedRun judge(const std::filesystem::path& testFolder, const std::string& setName,
                     const std::string& testName, const std::string& journalName, const std::string& host) {
    InterruptedRun found;
    found.journal = testFolder / journalName;
    found.testSet = setName;
    found.testName = testName;
    // Comes before any reading: a journal caught in the middle of a write could pass for a damaged
    // one, and SortOutInterruptedRuns would then try to rename it while it is in use.
    if (recordLogInUse(found.journal)) {
        found.state = State::InUse;
        return found;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(found.journal, ec);
    if (ec || size > kMaxJournalBytes) {
        found.state = State::Damaged;
        found.problem = ec ? "файл не читається" : "завеликий файл";
        return found;
    }
    std::string error;
    const auto bytes = readFileBytes(found.journal, &error);
    if (!bytes) {
        found.state = State::Damaged;
        found.problem = "файл не читається: " + error;
        return found;
    }
    found.replay = ReplayJournal(*bytes);
    const JournalReplay& r = found.replay;
    switch (r.status) {
    case JournalStatus::Empty:
        found.state = State::Empty;
        return found;
    case JournalStatus::Damaged:
        found.state = State::Damaged;
        found.problem = r.problem;
        return found;
    case JournalStatus::Foreign:
        found.state = State::Foreign;
        found.problem = r.problem;
        return found;
    case JournalStatus::Usable:
        break;
    }
    const JournalOrigin& o = r.run.origin;
    // Tested before the names and the task file, so that another machine's journal is left alone
    // even where it would count as foreign here and be renamed.
    if (o.host != host) {
        found.state = State::OtherMachine;
        return found;
    }
    if (!sameNameIgnoringCase(o.testSet, setName) || !sameNameIgnoringCase(o.testName, testName)) {
        found.state = State::Foreign;
        found.problem = "журнал тесту «" + o.testSet + " / " + o.testName + "»";
        return found;
    }
    // The journal holds for one exact content of the task file. Sizes are compared first, so the
    // checksum is computed only when they agree; a task file that cannot be read also makes the
    // journal foreign.
    const auto task = readFileBytes(resolvePath(testFolder / kTaskFileName));
    if (!task || task->size() != o.testFileSize || crc32(*task) != o.testFileCrc) {
        found.state = State::Foreign;
        found.problem = "тест змінено після початку прогону";
        return found;
    }
    // A run without a result name stays resumable, even if a file called just ".rez" lies in the
    // folder.
    found.state = pathExists(testFolder / (r.run.resultName + kResultExtension)) && !r.run.resultName.empty()
                      ? State::Written
                      : State::Resumable;
    return found;
}

// Only the two states that are kept aside reach this; whatever is not Foreign gets the damaged
// suffix.
const char* asideSuffix(State state) {
    return state == State::Foreign ? "foreign" : "damaged";
}

} // namespace

std::vector<InterruptedRun> FindTestJournals(const std::filesystem::path& programFolder,
                                             const std::string& setName, const std::string& testName,
                                             const std::string& host) {
    std::vector<InterruptedRun> found;
    const std::filesystem::path folder = testFolderPath(programFolder, setName, testName);
    for (const std::string& name :
         listEntries(folder, std::string("*") + kRunJournalExtension, EntryKind::Files)) {
        // "*.jrn" also matches a name that only begins so; a journal kept aside ends otherwise.
        if (name.size() < 4 || !sameNameIgnoringCase(name.substr(name.size() - 4), kRunJournalExtension))
            continue;
        found.push_back(judge(folder, setName, testName, name, host));
    }
    return found;
}

std::vector<InterruptedRun> FindInterruptedRuns(const std::filesystem::path& programFolder,
                                                const std::string& host) {
    std::vector<InterruptedRun> found;
    for (const std::string& set : ListTestSets(programFolder)) {
        const std::filesystem::path setFolder = resolvePath(programFolder / kTestBaseFolder / set);
        for (const std::string& test : listEntries(setFolder, "*", EntryKind::Folders)) {
            // Entries beginning with a dot, such as "." and "..", are no tests.
            if (test.empty() || test.front() == '.') continue;
            std::vector<InterruptedRun> here = FindTestJournals(programFolder, set, test, host);
            std::move(here.begin(), here.end(), std::back_inserter(found));
        }
    }
    return found;
}

AsideOutcome SetJournalAside(const std::filesystem::path& journal, std::string_view suffix) {
    AsideOutcome out;
    for (int n = 0; n < kMaxAsideNumbers; ++n) {
        std::filesystem::path target = journal;
        // The suffix follows the whole file name: "a.jrn" becomes "a.jrn.damaged", then
        // "a.jrn.damaged-1", up to "-999". The name no longer ends in the journal extension, so
        // FindTestJournals passes over it next time.
        target += "." + std::string(suffix) + (n == 0 ? std::string() : "-" + std::to_string(n));
        std::error_code ec;
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(journal, target, ec);
        // Only a taken name leads on to the next number; a rename that fails ends the search at
        // once and leaves the path empty.
        if (ec) {
            out.outcome = FileOutcome::failure(journal.string() + ": " + ec.message());
            return out;
        }
        out.path = std::move(target);
        return out;
    }
    out.outcome = FileOutcome::failure(journal.string() + ": every name to keep it aside is taken");
    return out;
}

std::string journalAsideText(const InterruptedRun& run, const AsideOutcome& aside) {
    const std::string what = run.state == State::Foreign ? "не належить цьому тестові" : "пошкоджено";
    std::string text = "Журнал перерваного прогону тесту «" + run.testSet + " / " + run.testName + "» (" +
                       run.journal.filename().string() + ") " + what;
    if (!run.problem.empty()) text += ": " + run.problem;
    text += ". Прогін із нього не продовжено.";
    if (aside.outcome)
        text += " Файл відкладено як " + aside.path.filename().string() + ".";
    else
        text += " Відкласти файл не вдалося: " + aside.outcome.error;
    return text;
}

std::vector<InterruptedRun> SortOutInterruptedRuns(std::vector<InterruptedRun> found,
                                                   std::vector<std::string>& reports) {
    std::vector<InterruptedRun> resumable;
    for (InterruptedRun& run : found) {
        switch (run.state) {
        case State::Resumable:
            resumable.push_back(std::move(run));
            break;
        case State::Written:
        // A failed removal is ignored: the journal stays where it is and is judged again at the
        // next search.
        case State::Empty: {
            std::error_code ec;
            std::filesystem::remove(run.journal, ec);
            break;
        }
        case State::Damaged:
        case State::Foreign:
            // The rename runs first because the report tells how it went; run.journal still holds
            // the old name, which the text quotes.
            reports.push_back(journalAsideText(run, SetJournalAside(run.journal, asideSuffix(run.state))));
            break;
        case State::OtherMachine:
        case State::InUse:
            break;
        }
    }
    // Runs with the same last time keep the order in which they were found.
    std::stable_sort(resumable.begin(), resumable.end(),
                     [](const InterruptedRun& a, const InterruptedRun& b) {
                         return a.replay.run.lastWall > b.replay.run.lastWall;
                     });
    return resumable;
}

} // namespace znannia
