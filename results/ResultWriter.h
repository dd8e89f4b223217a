#pragma once
// Fixing a closed run into its result outputs, reading a stored run back, and clearing a test's
// results. The interactive file replaces any file of its name through a temporary file; the
// monitoring file and the general result file only grow by durable appends (platform/
// DurableAppend.h). A failed output is reported and leaves that file as it was; the other outputs
// are still written, so a run reaches every file that can take it.
#include "config/DecorSettings.h"
#include "platform/Clock.h"
#include "results/InteractiveResultFile.h"
#include "results/ResultServerLink.h"
#include "results/ResultState.h"
#include "run/Session.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace znannia {

/// The result outputs of a run.
enum class ResultOutput { InteractiveFile, MonitorFile, GeneralResultFile };

/// One output that could not be written.
struct ResultFailure {
    ResultOutput output;
    std::filesystem::path path;
    std::string detail; // UTF-8: the system's reason
};

/// The message a failed output shows (cp1251): "Помилка запису файлу " and the file name.
std::string resultFailureText(const ResultFailure& failure);

/// What WriteRunResults did, and what the window shows of it.
struct WriteOutcome {
    std::vector<ResultOutput> written;      // the outputs written, in the order written
    std::vector<ResultFailure> failures;    // each is reported; the other outputs were still written
    std::optional<std::string> redrawnName; // the result name was drawn again: the diagram shows it
    bool creditBestShown = false;           // Credit: the best result of the attempts is shown
    bool gradeShown = false;                // the grading scale's number goes into the mode sign
    std::string gradeSound;                 // the grade's cue (GradeSoundName)
    bool ok() const { return failures.empty(); }
};

/// The folder of the open test (the package's current folder).
std::filesystem::path testFolderOf(const Session& session);

/// Rearranges errorPoints, wrongPicks, countedPoints, points and answerRecord of slots 1..N from
/// served into composed order (slot k then holds task k); servedOrder stays as it is.
void rearrangeIntoComposedOrder(RunState& run, TaskTable& table);

/// WriteRunResults: the steps after the pupil clicks the mode sign of a finished run — the name
/// tested again, score and grade, the interactive file, where the mode stores task records the
/// rearrangement and the monitoring file, the general result file (where the mode writes it, with
/// a pupil's name; REZULT created when missing), the link opened for the send at the end of the
/// grade animation and the test marked closed. The date and time come from `clock`. Draws and
/// plays nothing: the outcome says what the window shows.
WriteOutcome WriteRunResults(Session& session, ResultState& result, DecorSettings& decor, const Clock& clock,
                             ResultServerLink& link);

/// ReadResultFile(name): clears the state and reads <name>.Rez of the test folder (name matched
/// ignoring case, "&" removed). A file that cannot be opened leaves the cleared state and gives
/// CannotOpen ("Ошибка доступа "); the window's redisplay follows in every case. The slots then hold the
/// stored run, and the run state waits for nothing: a new run opens the test again.
StoredRunRead ReadResultFile(Session& session, ResultState& result, std::string name);

/// The message of a failed read (cp1251): "Ошибка доступа " for a file that cannot be opened, an
/// input/output error naming the line for a damaged one.
std::string storedRunMessage(const StoredRunRead& read);

/// What the "Очистка" command did with the test folder's result files: they are moved, not
/// deleted, into a folder of their own beside them, named after the moment of clearing, which the
/// results list and the monitoring do not read. Moving them back restores them.
struct ClearOutcome {
    std::filesystem::path folder;    // the dated folder (empty when there was nothing to move)
    std::vector<std::string> moved;  // file names now in `folder`
    std::vector<std::string> failed; // each is reported with "Помилка"; it stays where it was
    std::string folderError;         // UTF-8: the dated folder could not be made; nothing moved
};

/// Moves one file to its new path (which does not exist yet); false when it cannot be moved.
using FileMover = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;

/// The name of the folder a clearing at `now` moves the results into: "Очищено 2026-12-21 09-30-00".
std::string clearedFolderName(const LocalTime& now);

/// ClearResults: moves every "*.rez" and "*.dm" file of the test folder into a new dated folder
/// inside it (with `move`, a rename unless given). A folder of that name already there gets a
/// number after the name.
ClearOutcome ClearResults(const std::filesystem::path& testFolder, const LocalTime& now,
                          const FileMover& move = {});

/// What the teacher is told after a clearing (UTF-8): how many files went where, how to bring
/// them back, and how many stayed; empty when there was nothing to clear.
std::string clearedResultsMessage(const ClearOutcome& outcome);

} // namespace znannia
