// znannia-typeset-review PROGRAM_FOLDER OUT.png: draws the texts of every task of every test in
// the program folder's test base with the typesetter, at the sizes the program uses on the design
// base (the title at three times its size, reduced), into one sheet, so that the typesetting can
// be looked at as a whole.
#include "content/TestFile.h"
#include "content/typeset/RenderTaskText.h"
#include "content/typeset/RestorationGrid.h"

#include "config/InstallSettings.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/Random.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "run/ui/WindowLayout.h"
#include "shell/MainLayout.h"

#include <QGuiApplication>

#include <cstdio>
#include <vector>

using namespace znannia;

namespace {

// The design base.
constexpr QSize kQuestionWindow = toQRect(kDesignQuestionWindow).size();
constexpr QSize kTitlePanel = toQRect(kDesignTitlePanel).size();
const AnswerGeometry kAnswerGeometry{};
const QSize kAnswerArea = kAnswerGeometry.area.size();
// title() typesets on a panel this many times as wide and as high and then shrinks the picture
// with reduce3x3, so this value and that reduction have to change together.
constexpr int kTitleScale = 3;
constexpr int kMargin = 10;
constexpr int kCaptionHeight = 22;
constexpr int kPanelsPerRow = 2;

constexpr Rgb kSheet{120, 120, 130};
constexpr Rgb kQuestionPaper{250, 240, 210};
constexpr Rgb kAnswerPaper{236, 236, 226};
constexpr Rgb kTitlePaper{200, 215, 240};
constexpr Rgb kQuestionInk{0, 32, 96};
constexpr Rgb kAnswerInk{8, 8, 8};
constexpr Rgb kCaptionInk{255, 255, 255};
constexpr Rgb kRowFrame{170, 170, 170};
constexpr Rgb kGapBox{220, 240, 160};

// One cell of the sheet. A panel made for a test's title leaves `answer` null, and main skips a
// null answer when it lays out the cells.
struct Panel {
    std::string caption; // UTF-8
    Image24 question;
    Image24 answer;
};

// The name goes into the panel's caption. A value outside the listed formats leaves the switch and
// gives "?".
std::string formatName(TaskFormat f) {
    switch (f) {
    case TaskFormat::SingleChoice:
        return "single choice";
    case TaskFormat::MultipleChoice:
        return "multiple choice";
    case TaskFormat::DirectEntry:
        return "direct entry";
    case TaskFormat::Sequence:
        return "sequence";
    case TaskFormat::Matching:
        return "matching";
    case TaskFormat::Restoration:
        return "restoration";
    case TaskFormat::MultipleChoiceCounted:
        return "counted choice";
    case TaskFormat::Completion:
        return "completion";
    }
    return "?";
}

// Renders texts one at a time through a single typesetter state. A text is drawn into a numbered
// slot of m_state.bitmaps, and the picture has to be taken from there before the next render into
// the same slot. The backdrop holds pointers to this object's own paper images, so a copied or
// moved Reviewer would still point at the images of the first one.
class Reviewer {
  public:
    Reviewer() {
        m_questionPaper = Image24(kQuestionWindow, kQuestionPaper);
        m_answerPaper = Image24(kAnswerArea.width(), 500, kAnswerPaper);
        m_titlePaper = Image24(kTitlePanel * kTitleScale, kTitlePaper);
        m_window = Image24(800, 600, kAnswerPaper);
        m_backdrop.question = &m_questionPaper;
        m_backdrop.answer = &m_answerPaper;
        m_backdrop.title = &m_titlePaper;
        m_backdrop.window = &m_window;
    }

    // Typesets at three times the panel's size from the title's own start size, then reduces, so
    // the result is again as large as kTitlePanel.
    Image24 title(const std::string& text, const std::filesystem::path& folder) {
        TaskTextRequest r = request(text, folder, kTitlePanel * kTitleScale, slot::kTitle, kQuestionInk);
        r.startSize = kTitleStartSize;
        report(RenderTaskText(m_state, m_backdrop, r));
        return reduce3x3(m_state.bitmaps.image(slot::kTitle));
    }

    // The picture is returned from the question slot, which the next question or sample draws into
    // again.
    Image24 question(const TaskRecord& task, const std::filesystem::path& folder) {
        report(
            RenderTaskText(m_state, m_backdrop,
                           request(task.question, folder, kQuestionWindow, slot::kQuestion, kQuestionInk)));
        return m_state.bitmaps.image(slot::kQuestion);
    }

    // Restoration builds a whole picture of its own and returns it at once. The other formats draw
    // onto `area`, which stays plain answer paper where they draw nothing.
    Image24 answer(const TaskRecord& task, const std::filesystem::path& folder) {
        Image24 area(kAnswerArea, kAnswerPaper);
        const int n = task.itemCount;
        switch (task.format) {
        case TaskFormat::Restoration:
            return restoration(task, folder);
        case TaskFormat::Completion:
            completion(task, folder, area);
            break;
        case TaskFormat::Matching:
            // A matching task has one left item fewer than itemCount: with itemCount 5, four rows
            // are drawn here and five right items in matchingList().
            rows(task.options, n - 1, folder, area);
            break;
        default:
            rows(task.options, n, folder, area);
            break;
        }
        return area;
    }

    // The right items of a matching task, as the list window draws them.
    Image24 matchingList(const TaskRecord& task, const std::filesystem::path& folder) {
        const int n = task.itemCount;
        const int width = kAnswerArea.width() * 9 / 10;
        const int height = kAnswerArea.height() / 2;
        // The letter column on the left takes a twelfth of the list's width, and the text band
        // gets the rest.
        const int letters = width / 12;
        Image24 list(width, height, Rgb(144, 192, 255));
        // Without items the plain list is returned, and the division by n below is never reached.
        if (n < 1) return list;
        // Four pixels of each row are left to the separating stripe. With a list 240 high and 4
        // items a row is 60 and its band 56: the text covers 2 to 58, and the stripe 58 to 62 ends
        // where the next row's text begins.
        const QSize band(width - letters, height / n - 4);
        // The start value only has to exceed the units that the texts come back with, so that the
        // first measured text replaces it.
        int smallest = 1 << 20;
        for (int i = 1; i <= n; ++i) {
            TaskTextRequest r = request(task.rightItems[static_cast<std::size_t>(i)], folder, band,
                                        slot::kMatchingList, kAnswerInk);
            // The first pass only measures. Its outcomes are not passed to report(), so a text
            // with a problem is counted once, in the drawing pass.
            r.draw = false;
            smallest = std::min(smallest, RenderTaskText(m_state, m_backdrop, r).unit);
        }
        Painter painter(list);
        for (int i = 1; i <= n; ++i) {
            TaskTextRequest r = request(task.rightItems[static_cast<std::size_t>(i)], folder, band,
                                        slot::kMatchingList, kAnswerInk);
            // Every item starts from the size that belongs to the smallest unit found, so that one
            // long item brings the whole list down to a common size.
            r.startSize = fontSizeForUnit(smallest);
            r.backgroundOrigin = QPoint(0, 0);
            report(RenderTaskText(m_state, m_backdrop, r));
            const int top = (i - 1) * (height / n);
            // The picture is drawn onto the list inside the loop because all items share one slot,
            // and the next render replaces it.
            painter.drawImage(QPoint(letters, top + 2), m_state.bitmaps.image(slot::kMatchingList));
            FontSpec letter;
            letter.family = "Arial";
            letter.size = width / 16;
            letter.bold = true;
            painter.setFont(letter);
            // Items are lettered with Latin capitals by position: item 1 gets A, item 3 gets C.
            painter.drawUnicodeText(QPoint(2, top + 4), QString(QChar(u'A' + i - 1)));
            // The stripe lies across the boundary of two rows, two pixels on either side, so below
            // the last row part of it can fall outside the list.
            painter.fillRect(QRect(0, top + height / n - 2, width, 4), kRowFrame);
        }
        return list;
    }

    // A sample of the markup in the question window, and in two answer rows: plain and with the
    // bold style.
    Panel sample(const std::string& utf8) {
        // The typesetter is given CP1251, while the caption keeps the UTF-8 text that main later
        // turns into a QString.
        const std::string text = utf8ToCp1251(utf8);
        Panel panel;
        panel.caption = "sample: " + utf8;
        report(RenderTaskText(m_state, m_backdrop,
                              request(text, {}, kQuestionWindow, slot::kQuestion, kQuestionInk)));
        panel.question = m_state.bitmaps.image(slot::kQuestion);
        panel.answer = Image24(kAnswerArea, kAnswerPaper);
        Painter painter(panel.answer);
        // The layout for a single answer window supplies only the left edge and the width; the
        // heights come from the loop below.
        const WindowLayout row = LayoutWindows(1, kAnswerGeometry);
        int top = 25;
        // Each pair is a row's height and whether it is bold. The plain row covers 25 to 165, and
        // after a gap of 20 the bold one covers 185 to 435.
        for (const auto& [height, bold] : {std::pair{140, false}, std::pair{250, true}}) {
            TaskTextRequest r = request(text, {}, QSize(row.width, height), slot::kFirstOption, kAnswerInk);
            r.boldStyle = bold;
            report(RenderTaskText(m_state, m_backdrop, r));
            painter.drawImage(QPoint(row.left, top), m_state.bitmaps.image(slot::kFirstOption));
            painter.setNoBrush();
            painter.setPen(kRowFrame);
            painter.drawRectangle(QRect(QPoint(row.left, top), QSize(row.width, height)));
            top += height + 20;
        }
        return panel;
    }

    // Counts reported outcomes and restoration errors over the whole run. It goes into the closing
    // line that main prints and does not change the exit code.
    int problems() const { return m_problems; }

  private:
    // Fills in what every text needs. The callers add the rest afterwards, such as the start size,
    // the row count, the measuring pass or the completion flag.
    TaskTextRequest request(const std::string& text, const std::filesystem::path& folder, QSize size,
                            int slotNumber, Rgb colour) {
        TaskTextRequest r;
        r.text = text;
        r.testFolder = folder;
        r.width = size.width();
        r.height = size.height();
        r.slot = slotNumber;
        r.colour = colour;
        return r;
    }

    // The two checks are independent: an outcome that has an error and also does not fit prints
    // two lines and adds two problems.
    void report(const TaskTextOutcome& outcome) {
        if (!outcome.error.empty()) {
            std::fprintf(stderr, "typeset-review: %s\n", outcome.error.c_str());
            ++m_problems;
        }
        if (!outcome.fits) {
            std::fprintf(stderr, "typeset-review: a text does not fit even at the smallest size\n");
            ++m_problems;
        }
    }

    // Option rows with one common size, as the answer layout draws them.
    void rows(const Slots13<std::string>& texts, int n, const std::filesystem::path& folder, Image24& area) {
        // A count outside the range of option slots draws nothing, and `area` keeps its plain
        // paper.
        if (n < 1 || n > kMaxChoiceOptions) return;
        const WindowLayout layout = LayoutWindows(n, kAnswerGeometry);
        const QSize size(layout.width, layout.height);
        // The rows are sized in two passes: the first finds the smallest unit any option needs,
        // and the second draws all of them from that size.
        int smallest = 1 << 20;
        for (int i = 1; i <= n; ++i) {
            TaskTextRequest r = request(texts[static_cast<std::size_t>(i)], folder, size,
                                        slot::kFirstOption + i - 1, kAnswerInk);
            r.draw = false;
            // The row count is the same in both passes, so the drawing is asked for under the
            // conditions that were measured.
            r.rowCount = n;
            smallest = std::min(smallest, RenderTaskText(m_state, m_backdrop, r).unit);
        }
        Painter painter(area);
        for (int i = 1; i <= n; ++i) {
            // Option i has its own slot, counted from kFirstOption: option 1 uses kFirstOption
            // itself and option 4 the slot three further on.
            const int slotNumber = slot::kFirstOption + i - 1;
            TaskTextRequest r =
                request(texts[static_cast<std::size_t>(i)], folder, size, slotNumber, kAnswerInk);
            r.rowCount = n;
            r.startSize = fontSizeForUnit(smallest);
            report(RenderTaskText(m_state, m_backdrop, r));
            const QRect box = layout.window(i);
            painter.drawImage(box.topLeft(), m_state.bitmaps.image(slotNumber));
            painter.setNoBrush();
            painter.setPen(kRowFrame);
            painter.drawRectangle(box);
        }
    }

    // The gapped text with each gap's list shown as a box holding its longest option.
    void completion(const TaskRecord& task, const std::filesystem::path& folder, Image24& area) {
        // The lists belong to the shared typesetter state, so they are emptied before this task's
        // gaps are filled in and again at the end. Otherwise gaps of one task would still be there
        // for the next text.
        m_state.gapLists = GapLists{};
        for (int g = 1; g <= task.gapCount && g <= kMaxCompletionGaps; ++g) {
            std::string longest;
            for (int v = 1; v <= kMaxGapOptions; ++v) {
                const std::string& option =
                    task.variants[static_cast<std::size_t>(v)][static_cast<std::size_t>(g)];
                // Length is counted in bytes, and of several equally long options the first is
                // kept.
                if (option.size() > longest.size()) longest = option;
            }
            // This has to be set before the render, which is given the gap texts through m_state.
            m_state.gapLists.texts[static_cast<std::size_t>(g)] = longest;
        }
        // A completion task keeps its whole gapped text in the first option.
        const std::string& text = task.options[1];
        const QRect window = LayoutTaskWindows(task, kAnswerGeometry).window(1);
        TaskTextRequest r = request(text, folder, window.size(), slot::kFirstOption, kAnswerInk);
        r.completion = true;
        report(RenderTaskText(m_state, m_backdrop, r));
        Painter painter(area);
        const QPoint at = window.topLeft();
        painter.drawImage(at, m_state.bitmaps.image(slot::kFirstOption));
        // Only the texts were filled in above. Which gaps are in use and where they lie is read
        // back from the state after the render, so this loop has to follow it, and it goes by
        // inUse, not by the task's gap count.
        for (int g = 1; g <= kMaxCompletionGaps; ++g) {
            const auto k = static_cast<std::size_t>(g);
            if (!m_state.gapLists.inUse[k]) continue;
            const GapEntry& e = m_state.gapTable[k];
            const std::string& option = m_state.gapLists.texts[k];
            // An empty option counts as one character, which gives the box some width and keeps
            // the font size below from dividing by zero.
            const int chars = std::max<int>(1, static_cast<int>(option.size()));
            // The gap's position is relative to the text window, so the window's corner is added.
            // Six characters at unit 10 give a box 72 wide and 20 high.
            const QRect box(at + QPoint(e.left, e.top), QSize(chars * e.unit + 12, 2 * e.unit));
            painter.setBrush(kGapBox);
            painter.setPen(kNavy);
            painter.drawRectangle(box);
            FontSpec font;
            font.family = "Courier New";
            // The size is the box width without 16 pixels, shared among the characters, but at
            // least 8. The box of 72 with six characters gives 56 / 6 = 9; one character at unit
            // 10 gives a box of 22, and the 6 that remain are raised to 8.
            font.size = std::max(8, (box.width() - 16) / chars);
            font.bold = true;
            font.colour = kNavy;
            painter.setFont(font);
            painter.drawText(box.topLeft() + QPoint(3, 1), option);
        }
        m_state.gapLists = GapLists{};
    }

    // The grid is drawn by its own function and not through the slots, so its error is counted
    // here instead of in report().
    Image24 restoration(const TaskRecord& task, const std::filesystem::path& folder) {
        RestorationGridRequest r;
        r.task = &task;
        r.testFolder = folder;
        r.answerArea = kAnswerArea;
        r.areaOnWindow = kAnswerGeometry.area.topLeft();
        r.textWindow = LayoutTaskWindows(task, kAnswerGeometry).window(1);
        // The backdrop is copied so that dropping its answer paper affects this grid only;
        // m_backdrop still serves the other formats.
        SlotBackdrop seeThrough = m_backdrop;
        seeThrough.answer = nullptr;
        RestorationGridOutcome outcome = DrawRestorationGrid(seeThrough, r);
        if (!outcome.error.empty()) {
            std::fprintf(stderr, "typeset-review: %s\n", outcome.error.c_str());
            ++m_problems;
        }
        // The image is a member of a local object, which a plain return would copy, hence the
        // explicit move.
        return std::move(outcome.image);
    }

    TypesetState m_state;
    SlotBackdrop m_backdrop;
    Image24 m_questionPaper, m_answerPaper, m_titlePaper, m_window;
    int m_problems = 0;
};

} // namespace

// Returns 1 for a wrong command line or a sheet that cannot be written, and 0 otherwise, even if
// tests were skipped or problems counted.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: znannia-typeset-review PROGRAM_FOLDER OUT.png\n");
        return 1;
    }
    // This has to come before the application object, because Qt chooses its platform while that
    // is constructed.
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QGuiApplication app(argc, argv);
    const std::filesystem::path program = argv[1];
    const std::filesystem::path base = resolvePath(program / "Base_M");
    Random random;
    // The loader takes the random generator, so a fixed seed keeps whatever it draws the same from
    // run to run.
    random.pin(1);
    const InstallSettings install = ReadInstallSettings(program);
    Reviewer reviewer;

    std::vector<Panel> panels;
    for (const std::string& set : listEntries(base, "*", EntryKind::Folders)) {
        for (const std::string& test : listEntries(base / set, "*", EntryKind::Folders)) {
            const std::filesystem::path folder = base / set / test;
            TaskTable table;
            const LoadResult loaded = LoadTestFile(folder / "test.txt", install, table, random);
            // A test that is not accepted is named on stderr and left out of the sheet; the others
            // go on, and the problem count does not change.
            if (!loaded.accepted()) {
                std::fprintf(stderr, "typeset-review: %s: %s\n", folder.c_str(), loaded.detail.c_str());
                continue;
            }
            Panel titlePanel;
            titlePanel.caption = set + " / " + test + ": title";
            titlePanel.question = reviewer.title(table.title, folder);
            panels.push_back(std::move(titlePanel));
            for (int q = 1; q <= loaded.taskCount(); ++q) {
                const TaskRecord& task = table[q];
                Panel panel;
                panel.caption =
                    set + " / " + test + " #" + std::to_string(q) + ": " + formatName(task.format);
                panel.question = reviewer.question(task, folder);
                panel.answer = reviewer.answer(task, folder);
                if (task.format == TaskFormat::Matching) {
                    // The list window goes under the question.
                    const Image24 list = reviewer.matchingList(task, folder);
                    // The list is joined to the question below a margin, so a matching task still
                    // fills one cell. The cell's height comes from the answer area, so the joined
                    // picture has to stay within that.
                    Image24 both(kQuestionWindow.width(), kQuestionWindow.height() + kMargin + list.height(),
                                 kSheet);
                    Painter p(both);
                    p.drawImage(QPoint(0, 0), panel.question);
                    p.drawImage(QPoint(0, kQuestionWindow.height() + kMargin), list);
                    panel.question = both;
                }
                panels.push_back(std::move(panel));
            }
        }
    }

    // Every construct of the markup, beside what the demo tests happen to use.
    const char* samples[] = {
        "Дріб {x+1\\x-1}, корені #3x+1# і #2a]2[+b]2[#, степінь 2]10[ = 1024",
        "Інтеграл $]b[~[a]f(x)dx = F(b) - F(a), ізотоп ]14[~[6]C",
        "2H[2] + O[2] {t\\ } 2H[2]O; N[2] + 3H[2] {кат.\\=} 2NH[3]",
        "Кути `a, `b, `g; `p = 3,14; `р; `и5; x `й 2; `к `л `м `н `о; x>=1, y<=2, `з",
        "Стилі: ¤жирне, џкурсив, ўпідкреслене; відрізок ЎAB, дуга ™AB, наголос ќа; `Ганок, `ганок",
        "Система {2x+y=5^x-y=1}¶і рядок¶після розриву, [[дужки]] _ тверді_пробіли",
    };
    for (const char* text : samples)
        panels.push_back(reviewer.sample(text));

    // The three margins stand left of the question, between question and answer, and right of the
    // answer. The offsets used in the drawing loop rely on the same sum.
    const int panelWidth = kQuestionWindow.width() + kAnswerArea.width() + 3 * kMargin;
    const int panelHeight = kCaptionHeight + kAnswerArea.height() + kMargin;
    // Rounds up, so an incomplete last row gets its space: 5 panels at 2 per row give (5 + 1) / 2
    // = 3 rows.
    const int rowsOfPanels = (static_cast<int>(panels.size()) + kPanelsPerRow - 1) / kPanelsPerRow;
    Image24 sheet(panelWidth * kPanelsPerRow, std::max(1, rowsOfPanels * panelHeight), kSheet);
    Painter painter(sheet);
    FontSpec caption;
    caption.family = "Arial";
    caption.size = 10;
    caption.bold = true;
    caption.colour = kCaptionInk;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // Panels fill the sheet row by row: panel 5, counted from 0, stands in column 1 of row 2.
        const QPoint at(static_cast<int>(i % kPanelsPerRow) * panelWidth,
                        static_cast<int>(i / kPanelsPerRow) * panelHeight);
        painter.setFont(caption);
        painter.drawUnicodeText(at + QPoint(kMargin, 3), QString::fromStdString(panels[i].caption));
        painter.drawImage(at + QPoint(kMargin, kCaptionHeight), panels[i].question);
        if (!panels[i].answer.isNull())
            painter.drawImage(at + QPoint(2 * kMargin + kQuestionWindow.width(), kCaptionHeight),
                              panels[i].answer);
    }
    if (!sheet.savePng(argv[2])) {
        std::fprintf(stderr, "typeset-review: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("typeset-review: %zu panels into %s, %d problems\n", panels.size(), argv[2],
                reviewer.problems());
    return 0;
}
