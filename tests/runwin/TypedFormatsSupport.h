#pragma once
// Helpers of the typed-format window tests: direct-entry and completion tasks from plain texts,
// keys typed into the focused field, options picked from a gap's list with the mouse, the colours
// of fields and lists as the window shows them, and a stored run read back by `znannia-tool
// review`.
#include "RunWindowSupport.h"

#include "tools/ToolTestSupport.h"

#include "run/ui/CompletionInput.h"
#include "run/ui/EntryInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QStyleHints>

namespace znannia::runwin {

/// A direct-entry task: one caption and its accepted answers per field (UTF-8).
inline ComposedTask entryTask(const char* question,
                              const std::vector<std::pair<const char*, std::vector<const char*>>>& fields) {
    ComposedTask t;
    t.format = TaskFormat::DirectEntry;
    t.question = cp(question);
    for (const auto& [caption, answers] : fields) {
        t.options.push_back(cp(caption));
        std::vector<std::string> accepted;
        for (const char* a : answers)
            accepted.push_back(cp(a));
        t.accepted.push_back(std::move(accepted));
    }
    return t;
}

/// A completion task: the text with "‹" for each gap, and each gap's options (UTF-8) with the
/// number of the right one.
inline ComposedTask completionTask(const char* question, const char* text,
                                   const std::vector<ComposedGap>& gaps) {
    ComposedTask t;
    t.format = TaskFormat::Completion;
    t.question = cp(question);
    t.gappedText = cp(text);
    for (const ComposedGap& g : gaps) {
        ComposedGap converted;
        for (const std::string& o : g.options)
            converted.options.push_back(cp(o.c_str()));
        converted.correct = g.correct;
        t.gaps.push_back(std::move(converted));
    }
    return t;
}

/// The widget that has the keyboard focus once the window system has caught up.
inline QWidget* focused() {
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

/// Keys typed into the widget that has the keyboard focus; "\b" is backspace.
inline void typeIntoFocus(const QString& keys) {
    QWidget* focus = focused();
    ASSERT_NE(focus, nullptr) << "no widget has the focus";
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b')) {
            QTest::keyClick(focus, Qt::Key_Backspace);
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(focus, &release);
    }
}

/// Clicks row `row` of an open drop-down list, as a pupil does: the pointer moves onto it first.
inline void clickListRow(QComboBox& box, int row) {
    // An open list ignores a release that comes sooner than a double click after it opened.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    QAbstractItemView* view = box.view();
    ASSERT_TRUE(view->isVisible()) << "the list did not open";
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::qWait(20);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(view->isVisible());
}

/// Opens a gap's list with a click and clicks the option (UTF-8) in it.
inline void chooseGapOption(GapDropDown& list, const char* option) {
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.rect().center());
    const int row = list.findText(QString::fromUtf8(option));
    ASSERT_GE(row, 0) << option;
    clickListRow(list, row);
}

inline Rgb windowPixel(RunWindow& w, QPoint at) {
    const QRgb p = w.frame().pixel(at);
    return Rgb(qRed(p), qGreen(p), qBlue(p));
}

/// The background of an entry field as the window shows it, above its letters near the right.
inline Rgb fieldColour(RunWindow& w, const EntryField& field) {
    const QRect r = field.geometry();
    return windowPixel(w, QPoint(r.right() - 4, r.top() + 3));
}

/// The background of a gap's list as the window shows it, inside its frame.
inline Rgb listColour(RunWindow& w, const GapDropDown& list) {
    const QRect r = list.geometry();
    return windowPixel(w, QPoint(r.left() + 1, r.bottom() - 1));
}

/// A dark pixel: text ink on the light answer backgrounds.
inline bool isTextInk(Rgb c) {
    return c.r + c.g + c.b < 200;
}

/// A stored run as `znannia-tool review` reads it back: per slot in composed order the answer
/// record and the right items up to its lines or gaps, and the figures it grades.
struct StoredRun {
    std::vector<std::string> answerRecords;
    std::vector<std::vector<std::string>> rightItems;
    int score120 = -1;
    int grade = -1;
    bool gradeShown = false;
};

inline StoredRun reviewOf(const RunFolder& folder, const std::string& test, RunWindow& w) {
    StoredRun stored;
    tool::testing::ScratchFolder scratch;
    const tool::testing::ToolRun run = tool::testing::runTool(
        scratch, {"review", folder.testFolder(test).string(), cp1251ToUtf8(w.model().result.shownName)});
    EXPECT_EQ(run.status, 0) << run.err;
    const QJsonObject json = tool::testing::parseJsonObject(run.out);
    for (const QJsonValue& value : json["slots"].toArray()) {
        const QJsonObject slot = value.toObject();
        stored.answerRecords.push_back(slot["answerRecord"].toString().toStdString());
        const int format = slot["format"].toInt();
        const int count = format == static_cast<int>(TaskFormat::Completion) ? slot["gapCount"].toInt()
                                                                             : slot["itemCount"].toInt();
        std::vector<std::string> items;
        const QJsonArray right = slot["rightItems"].toArray();
        for (int i = 0; i < count && i < right.size(); ++i)
            items.push_back(right[i].toString().toStdString());
        stored.rightItems.push_back(std::move(items));
    }
    stored.score120 = json["score120"].toInt(-1);
    stored.grade = json["grade"].toInt(-1);
    stored.gradeShown = json["gradeShown"].toBool();
    return stored;
}

} // namespace znannia::runwin
