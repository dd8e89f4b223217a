/*
 * Takes the program from its idle values to a ready main window. StartUp keeps the desktop
 * picture, resets the flags and reads the installation file, then the appearance settings; the
 * window geometry, start card and layout are worked out from those. It then either calls
 * BuildFirstScreen itself or sets deferredStart, which leaves that call to DeferredFirstPaint. All
 * steps write into the one MainModel and later ones read what earlier ones stored, so their order
 * matters.
 */
#include "StartUp.h"

#include "config/InstallSettings.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "shell/Appearance.h"
#include "shell/PictureLibrary.h"
#include "shell/ProblemLog.h"
#include "shell/SoundCues.h"
#include "shell/TitleScreen.h"

#include <algorithm>
#include <system_error>

namespace znannia {

namespace {

constexpr int kStartPointerSpeed = 1;
constexpr Rgb kStartWindowColour{160, 150, 200};

// Flags and options at their idle values before anything is read.
void resetShellFlags(MainModel& m) {
    Session& s = m.session;
    // Seeded before the other flags because initialMonitoringLetter below is handed this same
    // generator.
    s.random.seedFromClock();
    m.shell.deferredStart = false;
    s.run.skipArmed = true;
    m.shell.chosenResultsEntry.clear();
    m.shell.resultsUnlocked = false;
    s.package.currentFolder = kNoTestFolder;
    s.monitoringLetter = initialMonitoringLetter(s.random);
    s.run.pupilName.clear();
    m.shell.keyboardOption = false;
    m.shell.titleStep = 0;
    m.shell.classListOption = false;
}

} // namespace

void PrepareProgramFolder(const std::filesystem::path& programFolder) {
    for (const char* folder : {"Decor", "Decor/Fon1", "Decor/Fon2"}) {
        std::error_code ignored;
        std::filesystem::create_directories(resolvePath(programFolder / folder), ignored);
    }
    // Only the read-only bit exists here; hidden and system have no counterpart.
    const std::filesystem::path config = resolvePath(programFolder / "Decor" / "config_M.ini");
    // Both calls take an error code and so do not throw: a file that is missing or cannot be
    // examined counts as not regular and is left alone. The `add` option sets the owner's write
    // bit and keeps the other permissions as they are.
    std::error_code ec;
    if (std::filesystem::is_regular_file(config, ec))
        std::filesystem::permissions(config, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
}

void StartUp(MainModel& m, StartupInputs in) {
    ShellState& sh = m.shell;
    Session& s = m.session;

    TakeDesktopPicture(m, in.desktop);
    sh.fontList = std::move(in.installedFonts);
    sh.wingdingsAvailable =
        std::find(sh.fontList.begin(), sh.fontList.end(), "Wingdings") != sh.fontList.end();

    resetShellFlags(m);
    sh.screenWidth = in.screenWidth;
    sh.screenHeight = in.screenHeight;

    m.pictures.clear();
    GetPicturesList(m.pictures);

    m.geometry = WindowGeometry{};
    m.appearance.windowColour = kStartWindowColour;
    m.appearance.frameColour = kFrameColour;

    s.programFolder = in.programFolder;
    PrepareProgramFolder(s.programFolder);
    std::vector<std::string> rejected;
    s.install = ReadInstallSettings(s.programFolder, &rejected);
    for (const std::string& key : rejected)
        logProblem("install.ini: " + key);

    // The set's name is held in cp1251 inside the appearance settings and converted back to UTF-8
    // for the session below. These defaults and the resets after them must precede
    // ReadDecorSettings, or they would overwrite what it reads.
    m.decor = startupDecorSettings(s.install, utf8ToCp1251(FindDefaultTestSet(s.programFolder)));
    m.decor.proportional = false;
    m.decor.onScreenKeyboard = false;
    m.decor.pointerSpeed = kStartPointerSpeed;
    m.decor.clockBackground = false;
    m.decor.clockColour = false;
    m.decor.resultFile.clear();

    // A failed read is only logged, and start-up goes on with whatever m.decor then holds.
    const FileOutcome read = ReadDecorSettings(decorFilePath(s.programFolder), m.decor, true);
    if (!read) logProblem(read.error);
    s.package.currentSet = cp1251ToUtf8(m.decor.testSet);
    s.restoration.slowness = m.decor.pointerSpeed; // the pupil's arrow keys change it from there
    sh.fullScreenAtStartup = m.decor.fullScreen;

    m.geometry =
        ComputeWindowGeometry(sh.screenWidth, sh.screenHeight, m.decor.fullScreen, m.decor.proportional);
    m.startCard.prepare(m.decor.diagramScheme, m.scale());
    m.layout = ComputeMainLayout(m.scale(), m.geometry.window.width, m.geometry.window.height);

    sh.deferredStart = m.decor.programBackground.is(BuiltInBackground::Clear);
    if (!sh.deferredStart) BuildFirstScreen(m);

    m.testSetCaption = testSetCaption(s.package.currentSet, m.scale().min);
    m.notifyCaptions();
    m.keyboard->activate(KeyboardLayouts::kUkrainian);
}

// The thumbnail is copied out first, because the move on the next line gives the picture away. The
// whole desktop is kept as well, since StartUp calls this before the window's place on the screen
// is known.
void TakeDesktopPicture(MainModel& m, PackedPicture desktop) {
    m.shell.desktopSnapshot = desktop.copy(QRect(0, 0, kSnapshotWidth, kSnapshotHeight));
    m.shell.wallpaper = std::move(desktop);
}

void TakeDesktopPicture(MainModel& m, const Image24& desktop) {
    TakeDesktopPicture(m, PackedPicture(desktop));
}

void BuildFirstScreen(MainModel& m) {
    ApplyDecor(m);
    PlayMusicAfterFirstPaint(m, "Start");
    m.session.package.currentFolder = kNoTestFolder;
    m.session.run.taskCount = 0;
    m.shell.titleStep = kTitleArmed; // the title animation starts when the first transition ends
    BuildZoomFrames(m);
    BuildButtonPictures(m);
    BuildQuestionAndAnswerBackgrounds(m);
    m.session.run.okArmed = false;
    ShowOkIdle(m);
    ShowSkipIdle(m);
    // The announcement's transition into the question window is started by the window once its
    // run side exists (MenuCommands::firstScreenBuilt).
    BuildKeyFace(m);
}

void DeferredFirstPaint(MainModel& m) {
    if (!m.shell.deferredStart) return;
    // Cleared before the building starts, so that a further paint returns at the check above and
    // the first screen is built once.
    m.shell.deferredStart = false;
    const Box& w = m.geometry.window;
    m.shell.desktopCapture =
        m.shell.wallpaper.copy(QRect(w.left, w.top, m.scale().sx(kDesignWidth), m.scale().sy(kDesignHeight)));
    BuildFirstScreen(m);
}

} // namespace znannia
