#pragma once
// The design command's window side: the design dialog, created once, filled from the model (the
// background pictures of Decor/Fon1 and Fon2, the test sets of Base_M, the result files of REZULT,
// the class lists) and placed over the main window when it opens. When it closes, the class lists
// it saved or deleted become the model's, the desktop is locked when the dialog asked for it, and
// `closed` says whether OK wrote the design (the menu then re-applies it).
#include "config/ui/DesignDialog.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace znannia {

class MainWindow;
struct MainModel;

class DesignCommand : public QObject {
    Q_OBJECT

  public:
    DesignCommand(MainModel& model, MainWindow& window);

    /// Arms the deferred-open tick; its first tick calls `opening` and, when that allows it,
    /// fills, places and opens the dialog (window-modal: the event loop goes on).
    void armOpen(std::function<bool()> opening);
    bool openArmed() const { return m_open.isActive(); }
    /// Fills the dialog from the model, places it and shows it.
    void openDialog();
    bool dialogOpen() const;
    DesignDialog& dialog() { return *m_dialog; }

    /// The test set the dialog confirmed (cp1251) since the design was last re-applied.
    const std::optional<std::string>& confirmedTestSet() const { return m_confirmedSet; }
    void designApplied() { m_confirmedSet.reset(); }

    std::function<void(bool confirmed)> closed;

  private:
    void dialogFinished();

    MainModel& m_model;
    MainWindow& m_window;
    DesignDialog* m_dialog = nullptr;
    QTimer m_open;
    std::function<bool()> m_opening;
    std::optional<std::string> m_confirmedSet;
};

} // namespace znannia
