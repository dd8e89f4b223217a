// Every reader of a file from outside, with something else in that file's place: a named pipe (which
// used to block the program in open() for good), a link to /dev/zero (read until memory ran out)
// and a file far above its format's limit. Each gives its format's own failure, promptly.
#include "ResultTestSupport.h"

#include "config/ConfigTestSupport.h"
#include "config/DecorSettings.h"
#include "config/InstallSettings.h"
#include "config/TestSettingsFile.h"
#include "results/MonitorFile.h"
#include "results/MonitoringData.h"
#include "results/ResultWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

enum class Intruder { Pipe, EndlessDevice, Oversized };

/// Puts the intruder where the file belongs.
void plant(Intruder intruder, const fs::path& file, std::size_t limit) {
    fs::remove(file);
    switch (intruder) {
    case Intruder::Pipe:
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        break;
    case Intruder::EndlessDevice:
        fs::create_symlink("/dev/zero", file);
        break;
    case Intruder::Oversized:
        writeFile(file, "");
        fs::resize_file(file, limit + 1); // sparse: no disk is used
        break;
    }
}

struct Reader {
    const char* file; // relative to the program folder
    std::size_t limit;
    /// Reads through the program's reader; true when the outcome is the format's failure.
    std::function<bool(Intruder, const ProgramFolder&)> refuses;
};

} // namespace

TEST(OutsideFiles, EveryReaderRefusesWhatIsNoFileOfItsKind) {
    ProgramFolder folder("outside");
    const Reader readers[] = {
        {"Base_M/Набір/Тест/test.txt", kMaxTestFileBytes,
         [](Intruder intruder, const ProgramFolder& f) {
             const auto table = std::make_unique<TaskTable>();
             Random random;
             const LoadResult load = LoadTestFile(f.testFolder() / "test.txt", {}, *table, random);
             return !load.accepted() &&
                    load.message == (intruder == Intruder::Oversized ? LoadMessage::IncompatibleTest
                                                                     : LoadMessage::NoData);
         }},
        {"Base_M/Набір/Тест/config.ini", kMaxTestSettingsBytes,
         [](Intruder, const ProgramFolder& f) {
             const TestSettingsRead r = ReadTestSettings(f.testFolder(), 3, {});
             return !r.fileRead && r.settings == defaultTestSettings(3, {}); // the defaults, silently
         }},
        {"Base_M/Набір/Тест/Y507.rez", kMaxInteractiveFileBytes,
         [](Intruder, const ProgramFolder& f) {
             auto s = openedSession(f, 1);
             ResultState result;
             return ReadResultFile(*s, result, "Y507").status == StoredRunStatus::CannotOpen;
         }},
        {"Base_M/Набір/Тест/Monitor.dm", kMaxMonitorFileBytes,
         [](Intruder, const ProgramFolder& f) {
             auto s = openedSession(f, 1);
             return ReadMonitoring(f.testFolder(), s->tasks, s->settings, 8, {}, true, "").status ==
                    MonitoringStatus::CannotOpen;
         }},
        {"Decor/install.ini", kMaxIniFileBytes,
         [](Intruder, const ProgramFolder& f) {
             std::vector<std::string> rejected;
             const InstallSettings install = ReadInstallSettings(f.root(), &rejected);
             return install.factoryPassword == kDefaultFactoryPassword && rejected.size() == 1;
         }},
        {"Decor/decorM.ini", kMaxIniFileBytes,
         [](Intruder, const ProgramFolder& f) {
             DecorSettings settings;
             settings.resultFile = "kept";
             const FileOutcome read = ReadDecorSettings(decorFilePath(f.root()), settings, true);
             return !read && settings.resultFile == "kept" &&
                    !WriteDecorSettings(decorFilePath(f.root()), settings); // nor is it replaced
         }},
    };
    for (const Reader& reader : readers) {
        const fs::path file = folder.root() / fs::u8path(reader.file);
        fs::create_directories(file.parent_path());
        for (Intruder intruder : {Intruder::Pipe, Intruder::EndlessDevice, Intruder::Oversized}) {
            plant(intruder, file, reader.limit);
            EXPECT_TRUE(test::finishesInTime([&] { return reader.refuses(intruder, folder); }))
                << reader.file << " with intruder " << static_cast<int>(intruder);
        }
        fs::remove(file);
    }
}
