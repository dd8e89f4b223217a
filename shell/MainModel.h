#pragma once
// The main window's model object: the single owner of the program's state, from start-up to exit.
// It holds the domain session (the open test, its settings and run, the installation constants
// and the random generator), the appearance settings, the picture list, the window's pictures
// and the scale factors. Operations are plain procedures on it (StartUp, ApplyDecor, ...); the
// window shows what it holds.
#include "config/ClassLists.h"
#include "config/DecorSettings.h"
#include "content/TestPackage.h"
#include "content/typeset/RenderTaskText.h"
#include "platform/gui/Image24.h"
#include "platform/gui/KeyboardLayouts.h"
#include "platform/gui/PackedPicture.h"
#include "results/ResultState.h"
#include "run/Session.h"
#include "shell/ControlCanvases.h"
#include "shell/ExitConfirmationState.h"
#include "shell/MainLayout.h"
#include "shell/MainView.h"
#include "shell/MenuCaptions.h"
#include "shell/MenuState.h"
#include "shell/PictureList.h"
#include "shell/RunPictures.h"
#include "shell/SoundState.h"
#include "shell/TitleState.h"
#include "shell/WindowAppearance.h"
#include "shell/WindowGeometry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace znannia {

/// Values of start-up and the shell's own flags.
struct ShellState {
    int screenWidth = 0; // the screen at start-up
    int screenHeight = 0;
    bool fullScreenAtStartup = false; // copy of the setting (the keyboard indicator uses it)
    Image24 desktopSnapshot;          // the desktop's top-left corner: the "leave" thumbnail
    PackedPicture wallpaper;          // the whole desktop as it was before the windows showed
    Image24 desktopCapture;           // the window's area of it: the background "Прозорий"
    std::vector<std::string> fontList;
    bool wingdingsAvailable = false;
    bool deferredStart = false; // "Прозорий": the first screen is built on the first paint
    bool desktopLocked = false; // the design dialog locked the desktop
    bool ending = false;        // ExitProgram was called: loops stop
    int titleStep = 0;          // 0 before the first screen, 1 when the title may start (TitleScreen.h)
    bool keyboardOption = false;
    bool classListOption = false;      // the card offers the names of the chosen class list
    bool pupilListShown = false;       // ... and shows them now
    std::vector<ClassList> classLists; // School.dbs as read or as the design dialog saved it
    std::string chosenResultsEntry;
    bool resultsUnlocked = false;
    bool skipButtonShown = true; // the "=>" button exists for the open test
};

inline constexpr int kSnapshotWidth = 784; // the main window's designed client size
inline constexpr int kSnapshotHeight = 653;

struct MainModel {
    MainModel();

    Session session;
    ResultState result; // the figures of the run written or on display beside the session's
    DecorSettings decor;
    PictureList pictures;
    ShellState shell;
    WindowGeometry geometry;
    MainLayout layout;
    WindowAppearance appearance;
    StartCardPictures startCard;
    TitleState title; // the title animation's pictures
    Image24 keyFace;  // the restoration keyboard's key face
    ControlCanvases controls;
    MenuCaptions captions;
    TestSetCaption testSetCaption;
    ExitConfirmationState exitConfirmation;
    MenuState menu;
    TypesetState typeset;
    std::unique_ptr<KeyboardLayouts> keyboard;
    SoundState sound;        // the one media player of the window
    RunPictures runPictures; // the diagram, banner, clock, question transition, grade animation

    MainView* view = nullptr; // the window showing the model; none in tests

    const ScaleFactors& scale() const { return geometry.scale; }
    /// The window is busy: a blocking cross-fade (of the question window or of the title's start
    /// card) runs and lets window events through, which neither the menus nor the run's buttons
    /// take then.
    bool uiBusy() const { return runPictures.transition.inputBlocked() || title.fading; }
    const std::filesystem::path& programFolder() const { return session.programFolder; }
    /// program folder / Decor / ... resolved ignoring case.
    std::filesystem::path decorPath(const std::filesystem::path& relative) const;

    void notify(WindowControl control) {
        if (view) view->controlChanged(control);
    }
    /// Only part of the control's canvas changed (its pixels).
    void notify(WindowControl control, const QRegion& area) {
        if (view) view->controlAreaChanged(control, area);
    }
    void notifyWindow() {
        if (view) view->windowChanged();
    }
    void notifyCaptions() {
        if (view) view->captionsChanged();
    }
};

/// Draws a picture on a control: the control's canvas becomes a copy of it.
void ShowOnControl(MainModel& model, WindowControl control, const Image24& picture);

} // namespace znannia
