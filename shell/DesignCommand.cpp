/*
 * Passes the design settings from the model to one reusable dialog and brings the outcome back.
 * armOpen stores a guard and starts a single-shot timer; the tick asks the guard and calls
 * openDialog, which gathers the input and returns while the dialog is still open. The dialog's
 * finished signal then runs dialogFinished, which updates the model and the pending test set
 * before it calls `closed`.
 */
#include "DesignCommand.h"

#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "results/GeneralResultFile.h"
#include "shell/ClassListUse.h"
#include "shell/MainWindow.h"

#include <algorithm>
#include <system_error>

namespace znannia {

namespace {

constexpr int kOpenTick = 1; // ms

/// The names (cp1251, without the extension) of the files of a folder matching a pattern, in
/// alphabetical order; a name the code page cannot hold cannot be stored and is left out.
std::vector<std::string> namesWithout(const std::filesystem::path& folder, std::string_view pattern) {
    std::vector<std::string> names;
    for (const std::string& file : listEntries(folder, pattern, EntryKind::Files)) {
        bool ok = true;
        std::string name = utf8ToCp1251(std::filesystem::path(file).stem().string(), &ok);
        if (ok) names.push_back(std::move(name));
    }
    // Compares the cp1251 bytes, so "Z" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> inCp1251(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const std::string& name : utf8) {
        bool ok = true;
        std::string bytes = utf8ToCp1251(name, &ok);
        if (ok) out.push_back(std::move(bytes));
    }
    return out;
}

} // namespace

DesignCommand::DesignCommand(MainModel& model, MainWindow& window)
    : QObject(&window), m_model(model), m_window(window) {
    m_dialog = new DesignDialog(
        &window, model.scale().min, [&window](const QString& text) { window.showMessage(text); },
        model.keyboard.get());
    connect(m_dialog, &QDialog::finished, this, &DesignCommand::dialogFinished);
    m_open.setSingleShot(true);
    m_open.setInterval(kOpenTick);
    connect(&m_open, &QTimer::timeout, this, [this] {
        if (!m_opening || m_opening()) openDialog();
    });
}

// Arming again before the tick replaces the guard and restarts the timer, so one opening results;
// an empty guard opens without asking.
void DesignCommand::armOpen(std::function<bool()> opening) {
    m_opening = std::move(opening);
    m_open.start();
}

void DesignCommand::openDialog() {
    MainModel& m = m_model;
    const std::filesystem::path& folder = m.programFolder();
    DesignDialogInput in;
    in.decor = m.decor;
    in.screen.screenWidth = m.shell.screenWidth;
    in.screen.scaled = m.scale().x != 1.0 || m.scale().y != 1.0;
    in.screen.desktopLocked = m.shell.desktopLocked;
    in.choices =
        designChoices(namesWithout(m.decorPath("Fon1"), "*.bmp"), namesWithout(m.decorPath("Fon2"), "*.bmp"),
                      inCp1251(ListTestSets(folder)), namesWithout(generalResultFolder(folder), "*.db"));
    in.classLists = m.shell.classLists;
    in.decorFile = decorFilePath(folder);
    in.classListFile = classListsPath(folder);
    // Runs after openDialog has returned, so it holds its own copy of the folder path. Success
    // means that the file is gone: a file that was already missing also gives true.
    in.clearResultFile = [folder](const std::string& name) {
        const std::filesystem::path file = generalResultFilePath(folder, name);
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return !std::filesystem::exists(file, ec);
    };
    m_dialog->load(in);
    m_dialog->placeOver(m_window.mapToGlobal(QPoint(0, 0)), m.scale().x, m.scale().y,
                        m.layout.answerArea.width);
    m_dialog->open();
}

bool DesignCommand::dialogOpen() const {
    return m_dialog->isVisible();
}

void DesignCommand::dialogFinished() {
    MainModel& m = m_model;
    // Done whether or not OK was pressed, since the lists are saved or deleted apart from the
    // design.
    if (m_dialog->classListsChanged()) {
        m.shell.classLists = m_dialog->classLists();
        updateClassListOption(m);
    }
    // A cancelled dialog leaves an earlier confirmed test set pending until designApplied clears
    // it.
    const bool confirmed = m_dialog->confirmed();
    if (confirmed) {
        m_confirmedSet = m_dialog->confirmation().settings.testSet;
        if (m_dialog->confirmation().lockDesktop) m_window.lockDesktop();
    }
    // Called last, so the listener already finds the new class lists and test set.
    if (closed) closed(confirmed);
}

} // namespace znannia
