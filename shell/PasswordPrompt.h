#pragma once
// The password prompt on the main window's info strip: the captions "Пароль:" (yellow over red),
// the box that shows every typed digit as a masking symbol, and the "x" that closes it. Keys are
// taken one character at a time into the model's PasswordEntry; editing keys do nothing.
#include <QObject>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace znannia {

struct MainModel;

class PasswordPrompt : public QObject {
    Q_OBJECT

  public:
    /// Creates the prompt's controls on the main window, hidden.
    PasswordPrompt(MainModel& model, QWidget& window);

    /// Places the controls after the layout (they keep their place for the program's life).
    void place();
    /// Shows the prompt with an empty box and the focus in it.
    void show();
    void hide();
    bool isShown() const;

    QLineEdit& box() { return *m_box; }
    QLabel& closeMark() { return *m_close; }

  Q_SIGNALS:
    /// The typed password changed (the caller compares it).
    void changed();
    /// The "x" was clicked.
    void closeClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showTyped();
    /// The two captions, the box and the "x".
    std::array<QWidget*, 4> controls() const;

    MainModel& m_model;
    QLabel* m_shadow = nullptr;
    QLabel* m_caption = nullptr;
    QLineEdit* m_box = nullptr;
    QLabel* m_close = nullptr;
};

} // namespace znannia
