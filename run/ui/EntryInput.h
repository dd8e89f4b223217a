#pragma once
// The input side of a DirectEntry task: three one-line entry fields, placed under the caption rows
// of the task's windows. Every key typed into a field passes the entry key filter first (and is
// dropped while the task takes no input); what the pupil typed is passed on through `edited`
// (the run engine records it). Verdicts and hints colour the fields and may replace their texts.
#include "content/TaskTable.h"
#include "platform/Rgb.h"
#include "run/ui/AnswerGeometry.h"
#include "run/ui/WindowLayout.h"

#include <QLineEdit>

#include <array>
#include <functional>
#include <string>

namespace znannia {

inline constexpr int kEntryFontSize = 19; // points on the design base, times the horizontal scale

/// One entry field: "Courier New" bold on a background of its own. It takes typed keys only:
/// pasting, dropping and the context menu are refused, so that nothing passes the filter by.
class EntryField : public QLineEdit {
    Q_OBJECT

  public:
    explicit EntryField(QWidget* parent);

    /// Whether the field takes keys now; none while it returns false.
    std::function<bool()> takesInput;

    /// The field's text in cp1251, and setting it (no `edited` follows).
    std::string bytes() const;
    void setBytes(const std::string& cp1251);

    void setBackground(Rgb colour);
    Rgb background() const { return m_background; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Rgb m_background{255, 255, 255};
};

class EntryInput {
  public:
    /// The fields are children of `parent` (the main window's client area, whose coordinates
    /// AnswerGeometry uses), which outlives this object.
    explicit EntryInput(QWidget* parent);

    /// Field k (1..3) was edited by the pupil: its text in cp1251.
    std::function<void(int field, const std::string& text)> edited;
    /// Whether the fields take keys now.
    std::function<bool()> takesInput;

    /// Hides the fields, empties them, makes them writable and gives them the neutral colour
    /// (every presentation does).
    void reset();

    /// Fields 1..n (at most three) under caption rows 1..n of `layout`, shown.
    void place(int n, const WindowLayout& layout, const AnswerGeometry& geometry);
    /// Field 1 takes the keyboard focus.
    void focusFirst();

    /// Field k shows a text (cp1251) on a background.
    void show(int k, const std::string& text, Rgb background);
    void setBackground(int k, Rgb background);
    void setReadOnly(bool on);

    int count() const { return m_count; }
    EntryField& field(int k) { return *m_fields[static_cast<std::size_t>(k)]; }

  private:
    std::array<EntryField*, kMaxEntryFields + 1> m_fields{};
    int m_count = 0;
};

} // namespace znannia
