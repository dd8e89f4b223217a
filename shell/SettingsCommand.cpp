/*
 * Keeps the open test out of reach while its settings are being changed. pauseTest copies the
 * pictures and session flags it is about to overwrite, and resumeTest writes them back; m_paused
 * pairs the two calls. openDialog does not pause by itself, but closing the dialog, with or
 * without saving, resumes the test and then reports to `closed`.
 */
#include "SettingsCommand.h"

#include "shell/Appearance.h"
#include "shell/MainModel.h"

namespace znannia {

SettingsCommand::SettingsCommand(MainModel& model, QWidget& window,
                                 std::function<void(const QString&)> showMessage)
    : QObject(&window), m_model(model), m_window(window) {
    m_dialog = new SettingsDialog(&window, model.scale().min, std::move(showMessage));
    connect(m_dialog, &QDialog::finished, this, &SettingsCommand::dialogFinished);
}

void SettingsCommand::pauseTest() {
    // A second pause would save the blanked window over the real copy, and the test could not be
    // restored.
    if (m_paused) return;
    MainModel& m = m_model;
    Session& s = m.session;
    const ControlCanvases& c = m.controls;
    // Whole pictures are copied, since the calls below draw over these controls.
    m_saved = PausedTest{c[WindowControl::AnswerArea].copy(c[WindowControl::AnswerArea].rect()),
                         c[WindowControl::Clock].copy(c[WindowControl::Clock].rect()),
                         c[WindowControl::Diagram].copy(c[WindowControl::Diagram].rect()),
                         c[WindowControl::OkButton].copy(c[WindowControl::OkButton].rect()),
                         s.answerAreaEnabled,
                         s.run.awaitingOk,
                         s.run.okArmed,
                         s.resultsOnShow,
                         s.run.elapsedSeconds};
    m_paused = true;
    ShowOnControl(m, WindowControl::AnswerArea, m.appearance.pieces.answerArea);
    s.answerAreaEnabled = false;
    s.run.awaitingOk = false;
    BlankClockAndDiagram(m);
    s.resultsOnShow = false;
    s.run.elapsedSeconds = 0;
    s.run.okArmed = false;
    ShowOkIdle(m);
}

void SettingsCommand::resumeTest() {
    if (!m_paused) return;
    m_paused = false;
    MainModel& m = m_model;
    Session& s = m.session;
    ShowOnControl(m, WindowControl::AnswerArea, m_saved.answerArea);
    ShowOnControl(m, WindowControl::Clock, m_saved.clock);
    ShowOnControl(m, WindowControl::Diagram, m_saved.diagram);
    ShowOnControl(m, WindowControl::OkButton, m_saved.okButton);
    s.answerAreaEnabled = m_saved.answerAreaEnabled;
    s.run.awaitingOk = m_saved.awaitingOk;
    s.run.okArmed = m_saved.okArmed;
    s.resultsOnShow = m_saved.resultsOnShow;
    s.run.elapsedSeconds = m_saved.elapsedSeconds;
    // Drops the saved pictures, which are no longer needed.
    m_saved = PausedTest{};
}

void SettingsCommand::openDialog() {
    const MainModel& m = m_model;
    const Session& s = m.session;
    SettingsDialogInput in;
    in.testName = s.package.currentTestName;
    in.testFolder = s.package.currentFolder;
    in.settings = s.settings;
    in.taskCount = s.run.taskCount;
    // Entry 0 is unused because tasks count from 1: three tasks need four entries. Those beyond
    // kTaskSlots stay 0.
    in.defaultPoints.assign(static_cast<std::size_t>(in.taskCount) + 1, 0);
    for (int i = 1; i <= in.taskCount && i <= kTaskSlots; ++i)
        in.defaultPoints[static_cast<std::size_t>(i)] = s.tasks[i].points;
    in.install = s.install;
    m_dialog->load(in);
    m_dialog->placeOver(m_window.mapToGlobal(QPoint(0, 0)), m.scale().x, m.scale().y,
                        m.layout.answerArea.width);
    m_dialog->open();
}

bool SettingsCommand::dialogOpen() const {
    return m_dialog->isVisible();
}

void SettingsCommand::dialogFinished() {
    // The test is restored first, so `closed` finds the session's run as it was before the pause.
    resumeTest();
    if (closed) closed(m_dialog->written());
}

} // namespace znannia
