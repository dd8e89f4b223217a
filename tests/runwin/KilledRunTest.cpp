// The program killed with SIGKILL in the middle of a run and started again: a child process runs
// the real main window offscreen through a scripted Training run and is killed at a scripted
// point (after a step, or half-way through an answer); a fresh process finds the journal, resumes
// the run and finishes it. Its result file and monitoring file are byte for byte those of the run
// without a kill. And SIGTERM on the end screen of a finished run writes its results.
//
// The children are this test program itself, started with the KilledRunChild test and told what
// to do by the environment variable ZNANNIA_KILLED_RUN.
#include "RunWindowSupport.h"

#include "run/formats/choice/ChoiceFormat.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace znannia::runwin {
namespace {

constexpr const char* kChildVariable = "ZNANNIA_KILLED_RUN";
constexpr const char* kKillPoint = "KILL-POINT";
constexpr int kChildTimeoutMs = 60000;

std::vector<ComposedTask> sixTasks() {
    return {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2),
            single("Столиця України?", {"Київ", "Львів"}, 1),
            choice(TaskFormat::MultipleChoice, "Метали?", {"залізо", "сірка", "мідь", "кисень"}, {1, 3}),
            single("Скільки днів у тижні?", {"сім", "шість", "вісім", "п'ять"}, 1),
            single("Найбільша планета?", {"Марс", "Юпітер", "Земля"}, 2),
            choice(TaskFormat::MultipleChoice, "Парні числа?", {"2", "3", "4"}, {1, 3})};
}

TestSettings killedRunSettings() {
    TestSettings s = settingsFor(WorkMode::Training);
    s.sorting = true;        // a served order of its own, which the resumed run must keep
    s.delayAfterTask = true; // a result held on screen until OK
    return s;
}

/// Marks the windows of the current task (the right ones, or one wrong one).
void mark(RunWindow& w, bool right) {
    const TaskRecord& task = w.session().current();
    for (int i = 1; i <= task.itemCount; ++i) {
        if (windowIsRight(task, i) == right) {
            w.clickWindow(i);
            if (!right) return;
        }
    }
}

/// One step of the script: what the pupil does, and for an answer the part before OK.
struct Step {
    const char* name;
    std::function<void(RunWindow&)> whole;
    std::function<void(RunWindow&)> firstHalf; // empty: the step has no middle to be killed in
};

std::vector<Step> script() {
    const auto answer = [](bool right) {
        return Step{right ? "right" : "wrong",
                    [right](RunWindow& w) {
                        mark(w, right);
                        w.ok();
                    },
                    [right](RunWindow& w) { mark(w, right); }};
    };
    const auto seconds = [](int n) { return Step{"clock", [n](RunWindow& w) { w.seconds(n); }, {}}; };
    const Step ok{"ok", [](RunWindow& w) { w.ok(); }, {}};
    return {
        {"open and register",
         [](RunWindow& w) {
             w.openTest("Хімія");
             w.registerPupil();
         },
         {}},
        answer(true), // held by the delay switch
        ok,
        seconds(3),
        {"jump",
         [](RunWindow& w) {
             w.clickPetal(5);
             w.run().settle();
         },
         {}},
        answer(false),
        ok,
        {"skip",
         [](RunWindow& w) {
             w.pressSkip();
             w.run().settle();
         },
         {}},
        answer(true),
        ok,
        seconds(2),
        answer(false),
        ok,
        answer(true),
        ok, // the last task passed: the end screen, the mode sign turning
    };
}

/// Where a child is killed: after step `step`, or in its middle.
struct KillPoint {
    int step;
    bool midway;
};

std::vector<KillPoint> killPoints() {
    std::vector<KillPoint> points;
    const std::vector<Step> steps = script();
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        if (steps[static_cast<std::size_t>(i)].firstHalf) points.push_back({i, true});
        points.push_back({i, false});
    }
    return points;
}

/// A window over `root` whose random generator draws the same every time, answering an offer of
/// an interrupted run with "resume" and counting the offers.
std::unique_ptr<RunWindow> windowOver(const fs::path& root, int* offers) {
    auto w = std::make_unique<RunWindow>(root, QSize(1024, 768), RunWindow::Timers::Manual,
                                         [offers](MainWindow::Options& o) {
                                             o.askResume = [offers](const ResumeOffer&) {
                                                 if (offers) ++*offers;
                                                 return ResumeAnswer{ResumeAnswer::Kind::Resume, {}};
                                             };
                                         });
    w->session().random.pin(20261221);
    return w;
}

void announce(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string fileText(const fs::path& file) {
    return readFileBytes(file).value_or("<none>");
}

std::vector<fs::path> resultFiles(const fs::path& test) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(test))
        if (entry.path().extension() == ".rez") found.push_back(entry.path());
    return found;
}

/// Starts this program as a child with the given task; its standard output is read by the caller.
std::unique_ptr<QProcess> startChild(const std::string& task) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QString::fromStdString(task));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                 {QStringLiteral("--gtest_filter=KilledRunChild.*")});
    EXPECT_TRUE(child->waitForStarted(kChildTimeoutMs));
    return child;
}

/// Reads the child's output until its kill point; returns the rest of that line.
std::optional<std::string> waitForKillPoint(QProcess& child) {
    QByteArray out;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (!child.canReadLine() && !child.waitForReadyRead(kChildTimeoutMs)) break;
        while (child.canReadLine()) {
            const std::string line = child.readLine().trimmed().toStdString();
            if (line.rfind(kKillPoint, 0) == 0) return line.substr(std::strlen(kKillPoint));
        }
    }
    return std::nullopt;
}

/// The run of the whole script in this process, finished with the click: its result file and
/// monitoring file.
std::pair<std::string, std::string> runWithoutAKill(const fs::path& root) {
    auto w = windowOver(root, nullptr);
    for (const Step& step : script())
        step.whole(*w);
    w->finishAtTheSign();
    const fs::path test = root / "Base_M" / "Набір" / "Хімія";
    const std::vector<fs::path> rez = resultFiles(test);
    EXPECT_EQ(rez.size(), 1u);
    return {rez.empty() ? "" : fileText(rez[0]), fileText(test / "Monitor.dm")};
}

/// A program folder with the test "Хімія".
class KilledRunFolder {
  public:
    explicit KilledRunFolder(const std::string& name) : m_folder(name) {
        m_folder.writeDecor();
        m_folder.addTest("Хімія", sixTasks(), killedRunSettings());
    }
    const fs::path& root() const { return m_folder.path(); }
    fs::path test() const { return m_folder.testFolder("Хімія"); }

  private:
    RunFolder m_folder;
};

} // namespace

// The child's side: "run <folder> <step> <midway>" runs the script to its kill point, says so
// (with whether a result was held on screen) and waits to be killed; "resume <folder> <from>"
// resumes the interrupted run and goes on from step <from>; "finish <folder>" runs it all and
// waits on the end screen for SIGTERM.
TEST(KilledRunChild, Run) {
    const char* task = std::getenv(kChildVariable);
    if (!task) GTEST_SKIP() << "only as the child of the KilledRun tests";
    std::istringstream words(task);
    std::string mode;
    std::string folder;
    words >> mode >> folder;
    const std::vector<Step> steps = script();
    int offers = 0;
    std::unique_ptr<RunWindow> w = windowOver(folder, &offers);
    if (mode == "run") {
        int step = 0;
        int midway = 0;
        words >> step >> midway;
        for (int i = 0; i < step; ++i)
            steps[static_cast<std::size_t>(i)].whole(*w);
        const Step& last = steps[static_cast<std::size_t>(step)];
        (midway ? last.firstHalf : last.whole)(*w);
        announce(std::string(kKillPoint) + " " + (w->state().holdForOk ? "1" : "0"));
        for (;;)
            ::pause();
    }
    if (mode == "resume") {
        int from = 0;
        words >> from;
        ASSERT_EQ(offers, 1) << "the interrupted run is offered once";
        ASSERT_TRUE(w->session().testLoaded);
        for (std::size_t i = static_cast<std::size_t>(from); i < steps.size(); ++i)
            steps[i].whole(*w);
        w->finishAtTheSign();
        EXPECT_TRUE(w->messages.empty());
        return;
    }
    ASSERT_EQ(mode, "finish");
    for (const Step& step : steps)
        step.whole(*w);
    ASSERT_TRUE(w->run().endSignTurning());
    ASSERT_TRUE(w->desktop().installSignalHandlers());
    announce(kKillPoint);
    QCoreApplication::exec(); // until the termination signal ends it
}

class KilledRun : public ::testing::TestWithParam<KillPoint> {};

TEST_P(KilledRun, StartedAgainTheRunResumesWhereItWasAndEndsAsWithoutTheKill) {
    const KillPoint point = GetParam();
    std::pair<std::string, std::string> reference;
    {
        KilledRunFolder whole("killed-reference");
        reference = runWithoutAKill(whole.root());
    }
    ASSERT_FALSE(reference.first.empty());

    KilledRunFolder folder("killed");
    auto first = startChild("run " + folder.root().string() + " " + std::to_string(point.step) + " " +
                            (point.midway ? "1" : "0"));
    const std::optional<std::string> held = waitForKillPoint(*first);
    ASSERT_TRUE(held) << "the child never reached its kill point";
    first->kill(); // SIGKILL
    ASSERT_TRUE(first->waitForFinished(kChildTimeoutMs));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(resultFiles(folder.test()).empty());

    // The answer half given is not kept: the step comes again. A result held on screen goes with
    // the kill: the OK that would end the hold is not needed.
    const std::vector<Step> steps = script();
    int from = point.midway ? point.step : point.step + 1;
    if (*held == " 1" && from < static_cast<int>(steps.size()) &&
        std::string(steps[static_cast<std::size_t>(from)].name) == "ok")
        ++from;
    auto second = startChild("resume " + folder.root().string() + " " + std::to_string(from));
    ASSERT_TRUE(second->waitForFinished(kChildTimeoutMs));
    const QByteArray output = second->readAllStandardOutput();
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    const std::vector<fs::path> rez = resultFiles(folder.test());
    ASSERT_EQ(rez.size(), 1u);
    EXPECT_EQ(fileText(rez[0]), reference.first);
    EXPECT_EQ(fileText(folder.test() / "Monitor.dm"), reference.second);
    for (const auto& entry : fs::directory_iterator(folder.test()))
        EXPECT_FALSE(entry.path().string().find(".jrn") != std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(AtEveryStep, KilledRun, ::testing::ValuesIn(killPoints()),
                         [](const ::testing::TestParamInfo<KillPoint>& info) {
                             return std::string(info.param.midway ? "midway" : "after") + "Step" +
                                    std::to_string(info.param.step + 1);
                         });

TEST(FinishedRunNobodyClicked, ATerminationSignalOnTheEndScreenWritesItsResults) {
    std::pair<std::string, std::string> reference;
    {
        KilledRunFolder whole("sigterm-reference");
        reference = runWithoutAKill(whole.root());
    }
    KilledRunFolder folder("sigterm");
    auto child = startChild("finish " + folder.root().string());
    ASSERT_TRUE(waitForKillPoint(*child)) << "the child never reached the end screen";
    EXPECT_TRUE(resultFiles(folder.test()).empty());
    ::kill(static_cast<pid_t>(child->processId()), SIGTERM);
    ASSERT_TRUE(child->waitForFinished(kChildTimeoutMs));
    const std::vector<fs::path> rez = resultFiles(folder.test());
    ASSERT_EQ(rez.size(), 1u);
    EXPECT_EQ(fileText(rez[0]), reference.first);
    EXPECT_EQ(fileText(folder.test() / "Monitor.dm"), reference.second);
}

} // namespace znannia::runwin
