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
/// CannotOpen ("Ошибка доступа "); the window's redisplay follows in every case.
StoredRunRead ReadResultFile(Session& session, ResultState& result, std::string name);

/// The message of a failed read (cp1251): "Ошибка доступа " for a file that cannot be opened, an
/// input/output error naming the line for a damaged one.
std::string storedRunMessage(const StoredRunRead& read);

/// What the "Очистка" command did with the test folder's files.
struct ClearOutcome {
    std::vector<std::string> deleted;
    std::vector<std::string> failed; // each is reported with "Помилка"; the next one is tried
};

/// Deletes one file; false when it cannot be deleted.
using FileRemover = std::function<bool(const std::filesystem::path& file)>;

/// Deletes every "*.rez" and "*.dm" file of the test folder (with `remove`, the file system's
/// own deletion unless given).
ClearOutcome ClearResults(const std::filesystem::path& testFolder, const FileRemover& remove = {});

} // namespace znannia
