#pragma once
// Helpers the result tests share: a program folder with one test, a session that has opened it,
// a finished run over all eight formats, and fakes of the window and the TCP client.
#include "content/TestComposer.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/TcpClient.h"
#include "results/ResultState.h"
#include "run/Session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace znannia::testsupport {

inline std::string cp(const std::string& utf8) {
    return utf8ToCp1251(utf8);
}

/// A program folder under the temporary directory with Base_M/<set>/<test>/, removed with the
/// object.
class ProgramFolder {
  public:
    explicit ProgramFolder(const std::string& name)
        : m_root(fs::temp_directory_path() / ("znannia-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(m_root);
        fs::create_directories(testFolder());
    }
    ~ProgramFolder() { fs::remove_all(m_root); }
    const fs::path& root() const { return m_root; }
    fs::path testFolder() const { return m_root / "Base_M" / "Набір" / "Тест"; }

  private:
    fs::path m_root;
};

inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline ComposedTask composedTask(TaskFormat format, const std::string& question,
                                 std::vector<std::string> options, std::vector<int> correct = {}) {
    ComposedTask task;
    task.format = format;
    task.question = question;
    task.options = std::move(options);
    task.correct = std::move(correct);
    return task;
}

/// One task of every format, in composed order 1..8.
inline std::vector<ComposedTask> allFormats() {
    std::vector<ComposedTask> tasks(8);
    tasks[0] = composedTask(TaskFormat::SingleChoice, cp("Столиця України?"),
                            {cp("Київ"), cp("Львів"), cp("Одеса")}, {1});
    tasks[1] = composedTask(TaskFormat::MultipleChoice, cp("Прості числа"), {"2", "4", "5", "9"}, {1, 3});
    tasks[2] = composedTask(TaskFormat::DirectEntry, cp("Введіть"), {cp("Сума"), cp("Різниця")});
    tasks[2].accepted = {{"5"}, {"1", cp("один")}};
    tasks[3] = composedTask(TaskFormat::Sequence, cp("Упорядкуйте"), {"a", "b", "c"});
    tasks[4] = composedTask(TaskFormat::Matching, cp("Пари"), {"Fe", "Cu"});
    tasks[4].matches = {cp("залізо"), cp("мідь")};
    tasks[5].format = TaskFormat::Restoration;
    tasks[5].question = cp("Відновіть");
    tasks[5].cells = "2+2=4";
    tasks[5].restorationGaps = {{4, '=', 0}};
    tasks[5].palette = "=+-";
    tasks[6] =
        composedTask(TaskFormat::MultipleChoiceCounted, cp("Два з чотирьох"), {"w", "x", "y", "z"}, {2, 4});
    tasks[7].format = TaskFormat::Completion;
    tasks[7].question = cp("Доповніть");
    tasks[7].gappedText = cp("Я ") + "\x8B" + cp(" і ти ") + "\x8B";
    tasks[7].gaps = {{{cp("бачу"), cp("чую")}, 1}, {{cp("теж"), cp("ні")}, 1}};
    return tasks;
}

/// A session that has opened the test of all eight formats (composed order, a pinned random).
inline std::unique_ptr<Session> openedSession(const ProgramFolder& folder, std::int32_t mode) {
    auto session = std::make_unique<Session>();
    session->random.pin(7);
    session->programFolder = folder.root();
    session->package.currentFolder = folder.testFolder().string() + "/";
    session->package.currentTestName = "Тест";
    session->install.institution = cp("ЗОШ12");
    const ComposeResult composed =
        composeTestFile(cp("Усі формати"), allFormats(), session->install, session->random);
    EXPECT_TRUE(composed.ok) << composed.error;
    writeFile(folder.testFolder() / "test.txt", composed.bytes);
    const LoadResult load =
        LoadTestFile(folder.testFolder() / "test.txt", session->install, session->tasks, session->random);
    EXPECT_EQ(load.taskCount(), 8) << load.detail;
    session->settings.workMode = mode;
    session->run.mode = mode;
    session->run.taskCount = load.taskCount();
    session->testLoaded = true;
    return session;
}

/// The served order the finished run used: position p served composed task kServed[p].
inline constexpr int kServed[9] = {0, 3, 1, 8, 2, 5, 4, 7, 6};
/// The position whose task was not answered (the time ran out).
inline constexpr int kUnanswered = 6;

/// Turns the opened session into a finished run: the records permuted into served order, the
/// pupil's answers, counts and codes filled in, position kUnanswered not done.
inline void finishRun(Session& s, const std::string& pupil = cp("Петренко Олена "),
                      const std::string& pupilClass = "") {
    const TaskTable composed = s.tasks;
    for (int p = 1; p <= 8; ++p) {
        s.tasks[p] = composed[kServed[p]];
        s.tasks[p].servedOrder = kServed[p];
    }
    RunState& run = s.run;
    int u = 0, e = 0;
    for (int p = 1; p <= 8; ++p) {
        TaskRecord& task = s.tasks[p];
        const auto i = static_cast<std::size_t>(p);
        run.done[i] = p != kUnanswered;
        run.errorPoints[i] = p == kUnanswered ? task.points : p % 2; // the time-out took all its points
        run.wrongPicks[i] = p % 3;
        task.answerRecord = "ans" + std::to_string(kServed[p]);
        for (int k = 1; k <= task.itemCount && k <= kTextSlots; ++k)
            run.answerCodes[i][static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k % 2 ? '1' : '0');
        switch (task.format) {
        case TaskFormat::MultipleChoice:
            run.countedPoints[i] = 3;
            break;
        case TaskFormat::DirectEntry:
            task.rightItems[1] = "5";
            task.rightItems[2] = cp("два");
            break;
        case TaskFormat::Sequence:
            task.rightItems[1] = "c";
            task.rightItems[2] = "a";
            task.rightItems[3] = "b";
            break;
        case TaskFormat::Matching:
            run.answerCodes[i][1] = 13; // no letter chosen
            run.answerCodes[i][2] = 14;
            break;
        case TaskFormat::Completion:
            task.rightItems[1] = cp("чую");
            task.rightItems[2] = ""; // no choice: stored as one blank
            break;
        default:
            break;
        }
        u += task.points;
        e += run.errorPoints[i];
    }
    run.attemptedPoints = u;
    run.errorTotal = e;
    run.tasksReached = 7;
    run.position = 9;
    run.elapsedSeconds = 754;
    run.pupilName = pupil;
    run.pupilClass = pupilClass;
    s.settings.sorting = true;
    s.resultName = "k507";
}

/// A run of two tasks as read back from its file: composed order, one error on task 1, the
/// pupil's name with a trailing blank, no class.
inline std::unique_ptr<Session> twoTaskRun(WorkMode mode) {
    auto s = std::make_unique<Session>();
    s->install.institution = cp("ЗОШ12");
    s->package.currentTestName = "Алгебра";
    s->settings.password = 12345;
    RunState& run = s->run;
    run.mode = static_cast<std::int32_t>(mode);
    run.taskCount = 2;
    run.attemptedPoints = 3;
    run.errorTotal = 1;
    run.elapsedSeconds = 95;
    run.score120 = 80;
    run.pupilName = cp("Іван ");
    s->tasks[1].points = 2;
    s->tasks[1].answerRecord = "13";
    s->tasks[2].points = 1;
    s->tasks[2].answerRecord = cp("так");
    run.errorPoints[1] = 1;
    return s;
}

/// The result figures of a stored run on display: k507, shuffled, written 05.09.24 08:03:01.
inline ResultState storedState() {
    ResultState result;
    result.shownName = "k507";
    result.shuffled = true;
    result.date = "05.09.24";
    result.time = "08:03:01";
    result.storedRunShown = true;
    return result;
}

/// A TCP client that records every call; `up` says whether the connection is up.
class RecordingClient : public TcpClient {
  public:
    void setHost(const std::string& h) override { host = h; }
    void setPort(std::uint16_t p) override { port = p; }
    void open() override { ++opens; }
    void send(std::string_view bytes) override {
        if (up) sent.emplace_back(bytes);
    }
    void close() override { ++closes; }
    bool connected() const override { return up; }
    void fail(const std::string& why) { reportError(why); }

    std::string host;
    std::uint16_t port = 0;
    int opens = 0;
    int closes = 0;
    bool up = true;
    std::vector<std::string> sent;
};

} // namespace znannia::testsupport
