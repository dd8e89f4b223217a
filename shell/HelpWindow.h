#pragma once
// The help window "Довідка": a modal dialog with a picture, five section labels that scroll the
// help text to their section, and the text with its lines emphasised by role. The maximise and
// minimise buttons make it taller or shorter by one step (at most two), and its caption scrolls
// once when it opens. It is coloured by the colour scheme and takes the highlight of "?" while
// it shows.
#include "platform/gui/Image24.h"
#include "shell/HelpText.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QFrame;
class QLabel;
class QTextEdit;

namespace znannia {

struct MainModel;
class PictureBox;

class HelpWindow : public QDialog {
    Q_OBJECT

  public:
    HelpWindow(MainModel& model, QWidget* mainWindow);
    ~HelpWindow() override;

    /// Places the window over the answer area, highlights "?", formats the text, colours the
    /// window by the scheme, starts the caption marquee and shows the window modally (it returns
    /// at once; the window stays until it is closed).
    void Open();

    /// A section label's click: the text scrolls so that the section's heading stands near the
    /// top; the label is underlined.
    void jumpTo(HelpSection section);
    /// The maximise button: 95 pixels taller, at most two steps.
    void enlarge();
    /// The minimise button: 95 pixels shorter, down to the first size.
    void reduce();
    /// One tick of the caption marquee (eight ticks, then it stops).
    void marqueeTick();

    int sizeStep() const { return m_sizeStep; }
    QTextEdit& textBox() { return *m_text; }
    QLabel& sectionLabel(HelpSection section) { return *m_labels[static_cast<std::size_t>(section)]; }
    QTimer& marquee() { return m_marquee; }
    /// The caption text as the marquee will show it next.
    const QString& captionText() const { return m_caption; }
    /// What the text resource held when it could not be read (empty normally).
    const std::string& textError() const { return m_textError; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void formatText();
    void colourByScheme();
    void pointerOverLabel(int index);
    void resizeToStep();

    MainModel& m_model;
    QWidget* m_mainWindow;
    HelpText m_lines;
    std::string m_textError;
    Image24 m_picture;
    PictureBox* m_pictureBox = nullptr;
    QFrame* m_sectionPanel = nullptr;
    QFrame* m_textPanel = nullptr;
    QTextEdit* m_text = nullptr;
    std::array<QLabel*, kHelpSections> m_labels{};
    QTimer m_marquee;
    int m_marqueeTicks = 0;
    QString m_caption;
    int m_sizeStep = 0;
    bool m_resizing = false;
};

} // namespace znannia
