#pragma once
// The Settings command's window side: while the teacher is asked for the password or edits the
// settings, the open test is put aside (the answer area cleared, the clock and diagram blanked,
// OK idle) so that the pupil cannot start it; when the prompt or the dialog closes, the test is
// put back exactly as it was. The settings dialog is created once, filled from the open test
// and placed over the main window when it opens.
#include "config/ui/SettingsDialog.h"
#include "platform/gui/Image24.h"

#include <QObject>

#include <functional>

namespace znannia {

struct MainModel;

class SettingsCommand : public QObject {
    Q_OBJECT

  public:
    /// The dialog belongs to `window` (the main window); failures are shown with `showMessage`.
    SettingsCommand(MainModel& model, QWidget& window, std::function<void(const QString&)> showMessage);

    /// Puts the open test aside (again while it is aside does nothing).
    void pauseTest();
    /// Puts the test back as it was before pauseTest (nothing when it is not aside).
    void resumeTest();
    bool testPaused() const { return m_paused; }

    /// Fills the dialog for the open test, places it over the main window and shows it modally.
    /// When it closes the test is put back and `closed` is called with whether OK wrote
    /// config.ini.
    void openDialog();
    bool dialogOpen() const;
    SettingsDialog& dialog() { return *m_dialog; }

    std::function<void(bool written)> closed;

  private:
    void dialogFinished();

    /// What pauseTest changes, as it was.
    struct PausedTest {
        Image24 answerArea, clock, diagram, okButton;
        bool answerAreaEnabled = false;
        bool awaitingOk = false;
        bool okArmed = false;
        bool resultsOnShow = false;
        int elapsedSeconds = 0;
    };

    MainModel& m_model;
    QWidget& m_window;
    SettingsDialog* m_dialog = nullptr;
    bool m_paused = false;
    PausedTest m_saved;
};

} // namespace znannia
