#pragma once
// The attachment window "Додаток": the picture or text a task comes with, shown beside the main
// window on the pupil's click on the format caption. It stays on top, keeps a fixed size and has
// two states: normal and enlarged (the maximise button enlarges it, the minimise button, which
// replaces it while enlarged, brings it back; the window's own button in its top right corner,
// or a double click on the picture, does both). Both states are prepared when the task is
// presented: pictures fitted into their boxes, a .txt line drawn by the typesetter, .rtf lines in
// a text box (Courier New 14, enlarged 21, times the screen scale; a double click makes them bold
// or regular again). The
// window can be dragged by any point of its surface.
#include "content/Attachment.h"
#include "content/typeset/RenderTaskText.h"
#include "platform/gui/Image24.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace znannia {

class AttachmentWindow : public QWidget {
    Q_OBJECT

  public:
    struct Options {
        /// Tells the pupil of an attachment that cannot be shown (a modal box when empty); called
        /// from the event loop after the task is presented, not while it is.
        std::function<void(const QString&)> showMessage;
    };

    /// The window belongs to `mainWindow` and is placed relative to it; the typesetter's state is
    /// the main window's.
    AttachmentWindow(TypesetState& typeset, QWidget* mainWindow, Options options = {});
    ~AttachmentWindow() override;

    /// PrepareAttachment: hides the window and prepares it for composed task n of the test
    /// folder; whether the task has an attachment. A file that cannot be read still counts: the
    /// window then says "Нема даних" and the pupil is told why.
    bool PrepareAttachment(const std::filesystem::path& testFolder, int n, const ScaleFactors& scale);
    /// The format caption's click: shows the prepared window (nothing without an attachment).
    void showAttachment();
    /// The window's maximise and minimise commands.
    void enlarge();
    void restore();

    bool enlarged() const { return m_size == AttachmentSize::Enlarged; }
    AttachmentKind kind() const { return m_file.kind; }
    bool portrait() const { return m_portrait; }
    /// The content that shows now: a picture (the box with the fitted picture or the typeset
    /// text), the text box of an .rtf file, or the "Нема даних" note.
    const Image24& shownPicture() const;
    QPlainTextEdit& textBox() { return *m_text; }
    QToolButton& sizeButton() { return *m_sizeButton; }
    bool showsNoData() const;

  protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void clear();
    void preparePicture();
    void prepareMarkupText();
    void preparePlainLines();
    void noData(const QString& why);
    void applySize();
    void placeSizeButton();
    void setButtons();
    QFont linesFont() const;

    TypesetState& m_typeset;
    QWidget* m_main;
    Options m_options;
    ScaleFactors m_scale;
    std::filesystem::path m_folder;
    AttachmentFile m_file;
    AttachmentSize m_size = AttachmentSize::Normal;
    bool m_portrait = false;
    bool m_bold = false;
    Image24 m_normal; // the prepared pictures of both states
    Image24 m_enlarged;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_noData = nullptr;
    QToolButton* m_sizeButton = nullptr; // enlarges and restores
    QPoint m_dragFrom;                   // where the pointer took hold, relative to the window
};

} // namespace znannia
