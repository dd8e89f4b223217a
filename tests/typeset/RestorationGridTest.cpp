// The restoration grid: cell geometry, the glyph tables, and what the drawn window shows.
#include "content/typeset/RestorationGrid.h"

#include "TypesetTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

// A body: the 90 cells, their raise digits, the closing-up byte and the gap groups.
std::string body(const std::string& cells, const std::string& raises,
                 std::initializer_list<std::tuple<int, char, char>> gaps) {
    // The fixed part is 90 + 90 + 1 = 181 bytes long, and each gap then adds three. The two resize
    // calls pad short strings and also cut longer ones, so the gap groups always start at the same
    // offset.
    std::string b = cells;
    b.resize(90, ' ');
    std::string r = raises;
    r.resize(90, '0');
    b += r + "+";
    for (const auto& [cell, symbol, raise] : gaps) {
        // The cell number is stored with 40 added, so cell 3 becomes byte 43. Cell 91 becomes 131,
        // beyond the range of a signed char, and has to be read back as an unsigned byte.
        b += static_cast<char>(cell + 40);
        b += symbol;
        b += raise;
    }
    return b;
}

// The request points at m_task, so a test changes the task's options and draws again without
// touching the request. The backdrop gets a window but no answer picture, which makes the plain
// window colour the expected background.
class RestorationGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guiApp();
        m_window = Image24(800, 600, Rgb(230, 230, 200));
        m_backdrop.window = &m_window;
        m_request.task = &m_task;
        m_request.testFolder = m_folder.path();
        m_request.answerArea = QSize(385, 545);
        m_request.areaOnWindow = QPoint(15, 25);
        // The text window covers rows 25 to 334 of an answer area 545 high, so there is room below
        // it to check that the background stays untouched.
        m_request.textWindow = QRect(0, 25, 385, 310);
    }
    QRect cellBox(int cell) const {
        // Only the window's left edge is added, because the cell origin already includes the
        // distance from the top. Cells lie 25 pixels apart across and 47 down, so a box of 24 by
        // 40 does not reach into the next cell.
        return QRect(restorationCellOrigin(cell, 1.0) + QPoint(m_request.textWindow.left(), 0),
                     QSize(24, 40));
    }

    TempFolder m_folder{"typeset-grid"};
    Image24 m_window;
    SlotBackdrop m_backdrop;
    TaskRecord m_task;
    RestorationGridRequest m_request;
};

} // namespace

TEST(RestorationGeometry, CellsOnTheScaledGrid) {
    struct Case {
        int cell;
        double s;
        QPoint at;
    };
    // Cell 90 is column 15 of row 6: 5 + 14 * 25 = 355 and 24 + 5 * 47 = 259. The scaled position
    // is rounded as a whole: for cell 17 at 1.6, 71 * 1.6 = 113.6 gives 114, while rounding 38.4
    // and 75.2 apart would give 113.
    const Case cases[] = {
        {1, 1.0, {5, 24}},     {15, 1.0, {355, 24}}, {16, 1.0, {5, 71}},
        {90, 1.0, {355, 259}}, {2, 1.28, {38, 31}},  {17, 1.6, {48, 114}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restorationCellOrigin(c.cell, c.s), c.at) << c.cell << " " << c.s;
}

TEST(RestorationGeometry, GlyphTables) {
    struct Case {
        unsigned char code;
        const char* family;
        unsigned char drawn;
        int shift;
    };
    const Case cells[] = {
        {0x60, "Courier New", 0xB4, 0}, {0x7B, "Symbol", 0xBB, -5},      {0x95, "Symbol", 0xA5, -6},
        {0xB6, "Symbol", 0x62, -3},     {0xB7, "Courier New", 0xB7, -3}, {'A', "Courier New", 'A', 0},
    };
    for (const Case& c : cells) {
        const CellGlyph g = restorationCellGlyph(c.code);
        EXPECT_STREQ(g.family, c.family) << int(c.code);
        EXPECT_EQ(g.code, c.drawn) << int(c.code);
        EXPECT_EQ(g.shift, c.shift) << int(c.code);
    }
    // The shift column only fills the struct here; the loop below compares the family and the
    // code.
    const Case symbols[] = {
        {187, "Symbol", 172, 0}, {0xAB, "Symbol", 172, 0},    {' ', "Courier New", '_', 0},
        {164, "Symbol", 97, 0},  {96, "Courier New", 180, 0}, {'x', "Courier New", 'x', 0},
    };
    for (const Case& c : symbols) {
        const CellGlyph g = restorationSymbolGlyph(c.code);
        EXPECT_STREQ(g.family, c.family) << int(c.code);
        EXPECT_EQ(g.code, c.drawn) << int(c.code);
    }
}

TEST_F(RestorationGridTest, CellsInNavyGapsAsBlueEllipsesAndAFrame) {
    // The gap in cell 3 falls on the space of "AB D", so navy there would mean that a cell was
    // drawn under the gap. Cell 20 has raise digit 1, which puts its ellipsis lower.
    m_task.options[2] = body("AB D", "", {{3, 'C', '0'}, {20, 'x', '1'}});
    const RestorationGridOutcome out = DrawRestorationGrid(m_backdrop, m_request);
    ASSERT_EQ(out.image.size(), QSize(385, 545));
    EXPECT_TRUE(out.error.empty());
    EXPECT_GT(countPixels(out.image, cellBox(1), kNavy), 10);
    EXPECT_GT(countPixels(out.image, cellBox(1), kAqua), 0); // no answer picture: the aqua copy shows
    EXPECT_EQ(countPixels(out.image, cellBox(3), kNavy), 0);
    EXPECT_GT(countPixels(out.image, cellBox(3), kBlue), 3);
    const QRect lowered = cellBox(20).translated(0, 7);
    EXPECT_GT(countPixels(out.image, lowered, kBlue), 3);
    EXPECT_EQ(out.image.pixel(200, 25), Rgb(96, 96, 96));     // the frame along the window's top
    EXPECT_EQ(out.image.pixel(200, 500), Rgb(230, 230, 200)); // below the window: the background
}

TEST_F(RestorationGridTest, ReviewShowsTheEnteredSymbols) {
    m_task.options[2] = body("A", "", {{3, 'C', '0'}});
    // Symbols are matched to gaps by their order, so this one goes to the gap in cell 3. It
    // differs from the gap's own 'C', which shows that the entered symbol is drawn and not the
    // expected one.
    const std::string entered = "W";
    m_request.enteredSymbols = entered;
    const RestorationGridOutcome out = DrawRestorationGrid(m_backdrop, m_request);
    const QRect ink = inkBox(out.image, cellBox(3));
    EXPECT_GT(countPixels(out.image, cellBox(3), kBlue), 10);
    EXPECT_GT(ink.width(), 12); // a W, not an ellipsis of dots
}

TEST_F(RestorationGridTest, APictureReplacesTheCells) {
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString((m_folder.path() / "P1-1.bmp").string()), "BMP"));
    m_task.options[1] = "P1-1.bmp";
    // The body is complete and would draw cells and a gap by itself, so the absence of navy shows
    // that the picture in option 1 takes precedence.
    m_task.options[2] = body("ABC", "", {{5, 'C', '0'}});
    const RestorationGridOutcome out = DrawRestorationGrid(m_backdrop, m_request);
    // The middle of the text window: 385 / 2 = 192 across and 25 + 310 / 2 = 180 down.
    EXPECT_EQ(out.image.pixel(192, 180), kRed);
    EXPECT_EQ(countPixels(out.image, out.image.rect(), kNavy), 0);
}

TEST_F(RestorationGridTest, AShortOrEmptyBodyDrawsWhatItHas) {
    // Two cells and nothing else: the raise digits, the closing-up byte and the gap groups are all
    // absent.
    m_task.options[2] = "AB";
    EXPECT_GT(countPixels(DrawRestorationGrid(m_backdrop, m_request).image, cellBox(2), kNavy), 5);
    m_task.options[2] = body("", "", {{0, 'x', '0'}, {91, 'y', '0'}}); // gap cells outside the grid
    EXPECT_TRUE(DrawRestorationGrid(m_backdrop, m_request).error.empty());
    // Byte 43 names cell 3, but its symbol and raise digit are missing; the gap must still show
    // its ellipsis.
    m_task.options[2] = body("A", "", {}) + static_cast<char>(43); // a group cut short after its cell
    EXPECT_GT(countPixels(DrawRestorationGrid(m_backdrop, m_request).image, cellBox(3), kBlue), 3);
}

TEST_F(RestorationGridTest, PaintingAPartAgainGivesWhatAWholeDrawingOfTheNewContentGives) {
    // A gap filled, then the row closed up from cell 2: painting only the gap's reach and the
    // row's band over the clean picture must give the same pixels as drawing the grid anew.
    m_task.options[2] = body("AB Dxyz", "0100", {{3, 'C', '0'}, {6, 'q', '2'}, {17, 'r', '1'}});
    RestorationGridContent content = restorationGridContent(m_task.options[2]);
    // The request refers to this same object, so each change made to it below reaches both the
    // partial painting and the full drawing it is compared with.
    m_request.content = &content;
    RestorationGridOutcome drawn = DrawRestorationGrid(m_backdrop, m_request);
    // The lines below index the gaps directly, so a wrong count has to end the test here.
    ASSERT_EQ(content.gaps.size(), 3u);

    content.gaps[0].shows = GapShows::Symbol;
    content.gaps[0].symbol = 'C';
    content.gaps[0].colour = kRed;
    content.gaps[0].hook = true;
    // Painting starts from the clean picture, so the old ellipsis is removed before the symbol
    // goes in. The area is the cell's reach and not just its box, as the hook has to be covered
    // too.
    PaintRestorationCells(drawn.image, drawn.clean, drawn.place, content,
                          restorationCellReach(drawn.place, content.gaps[0].cell));
    EXPECT_TRUE(samePixels(drawn.image, DrawRestorationGrid(m_backdrop, m_request).image));
    EXPECT_GT(countPixels(drawn.image, cellBox(3), kRed), 10) << "the symbol and its hook";

    // Each cell takes over its right neighbour, so the loop must run upwards to read a value
    // before it is overwritten. The "B" of cell 2 is dropped and the last cell of the row is
    // emptied.
    for (int c = 2; c < kGridColumns; ++c)
        content.cells[static_cast<std::size_t>(c)] = content.cells[static_cast<std::size_t>(c + 1)];
    content.cells[kGridColumns] = 0;
    // The gaps keep their own cell numbers and have to be moved along with the row: 3 becomes 2
    // and 6 becomes 5. The gap in cell 17 lies in the second row and stays.
    content.gaps[0].cell = 2;
    content.gaps[1].cell = 5;
    PaintRestorationCells(drawn.image, drawn.clean, drawn.place, content,
                          restorationRowBand(drawn.place, 0, 1));
    EXPECT_TRUE(samePixels(drawn.image, DrawRestorationGrid(m_backdrop, m_request).image));
}

TEST_F(RestorationGridTest, SymbolsInLoweredGapsAreIndexSizedAndOverAPictureOnlySymbolsShow) {
    // Both gaps lie in the second row, so their ink can be compared by height and top directly;
    // only the raise digit differs.
    m_task.options[2] = body("", "", {{17, 'x', '0'}, {19, 'x', '1'}});
    RestorationGridContent content = restorationGridContent(m_task.options[2]);
    for (RestorationGapLook& gap : content.gaps) {
        gap.shows = GapShows::Symbol;
        gap.symbol = '8';
        gap.colour = kNavy;
    }
    m_request.content = &content;
    const Image24 image = DrawRestorationGrid(m_backdrop, m_request).image;
    const QRect normal = inkBox(image, cellBox(17)), lowered = inkBox(image, cellBox(19));
    EXPECT_LT(lowered.height(), normal.height());
    EXPECT_GT(lowered.top(), normal.top());

    QImage picture(50, 40, QImage::Format_RGB32);
    // A white picture adds no navy or blue of its own, so any such pixel counted below comes from
    // a gap.
    picture.fill(QColor(255, 255, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString((m_folder.path() / "P2-1.bmp").string()), "BMP"));
    m_task.options[1] = "P2-1.bmp";
    // Only the second gap goes back to an ellipsis; the first keeps its symbol, so one drawing
    // shows both rules.
    content.gaps[1].shows = GapShows::Ellipsis;
    const RestorationGridOutcome over = DrawRestorationGrid(m_backdrop, m_request);
    EXPECT_TRUE(over.place.overPicture);
    EXPECT_GT(countPixels(over.image, cellBox(17), kNavy), 10);
    EXPECT_EQ(countPixels(over.image, cellBox(19), kBlue), 0);
}

TEST(RestorationGridContent, TheWalkThroughShowsTheSymbolsGivenAndLeavesSkippedGapsOpen) {
    std::string b(90, ' ');
    b += std::string(90, '0') + "+";
    for (int cell : {1, 2, 3}) {
        b += static_cast<char>(cell + 40);
        b += 'a';
        b += '0';
    }
    // The gaps expect 'a', yet the 'x' must appear as entered. The string is shorter than the list
    // of gaps, and a gap without an entry is treated like a skipped one.
    const std::string entered = std::string("x") + '\x98'; // the second gap skipped, the third never reached
    const RestorationGridContent content = restorationGridContent(b, entered);
    ASSERT_EQ(content.gaps.size(), 3u);
    EXPECT_EQ(content.gaps[0].shows, GapShows::Symbol);
    EXPECT_EQ(content.gaps[0].symbol, 'x');
    EXPECT_EQ(content.gaps[0].colour, kBlue);
    EXPECT_TRUE(content.gaps[0].bold);
    EXPECT_EQ(content.gaps[1].shows, GapShows::Ellipsis);
    EXPECT_EQ(content.gaps[2].shows, GapShows::Ellipsis);
}
