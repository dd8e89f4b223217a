// Rendering into the slots: backgrounds, pictures instead of text, the title's two drawings, and a
// few pixel checks that show the constructs are drawn where the layout put them.
#include "content/typeset/RenderTaskText.h"

#include "TypesetTestSupport.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

// Close to white but not equal to it, so the pixel checks can tell the untouched background from
// the white frame drawn around a picture.
constexpr Rgb kPaper{250, 250, 240};

// Shares one m_state between all render() calls of a test, so a test can draw twice and check what
// the second call kept, replaced or released. The backdrop holds pointers to the fixture's own
// images, which therefore have to stay members.
class RenderTaskTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guiApp();
        m_question = Image24(352, 192, kPaper);
        m_title = Image24(370 * 3, 140 * 3, Rgb(200, 220, 255));
        m_window = Image24(800, 600);
        // Red follows x and green follows y, so a copied pixel tells where on the window it came
        // from: (45, 196) gives Rgb(45, 196, 200). The pattern repeats every 256 pixels.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                m_window.setPixel(x, y, Rgb(x % 256, y % 256, 200));
        m_backdrop.question = &m_question;
        m_backdrop.title = &m_title;
        m_backdrop.window = &m_window;
    }

    TaskTextOutcome render(const std::string& utf8, int slotNumber = slot::kQuestion, int width = 352,
                           int height = 192) {
        // The converted bytes are kept in a member, so they outlive the request whether or not it
        // holds a copy of them.
        m_text = utf8ToCp1251(utf8);
        TaskTextRequest r;
        r.text = m_text;
        r.testFolder = m_folder.path();
        r.width = width;
        r.height = height;
        r.slot = slotNumber;
        r.colour = kBlack;
        r.rowCount = m_rows;
        return RenderTaskText(m_state, m_backdrop, r);
    }
    const Image24& image(int n = slot::kQuestion) const { return m_state.bitmaps.image(n); }

    // The ASSERT here ends only this helper when saving fails; the failure is recorded, but the
    // calling test runs on.
    void writePicture(const std::string& name, QColor colour, QSize size = QSize(40, 30)) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString((m_folder.path() / name).string()), "BMP"));
    }

    TempFolder m_folder{"typeset-render"};
    TypesetState m_state;
    SlotBackdrop m_backdrop;
    Image24 m_question, m_title, m_window;
    std::string m_text;
    int m_rows = 1;
};

} // namespace

TEST_F(RenderTaskTextTest, FractionBarLiesBetweenItsParts) {
    const TaskTextOutcome out = render("{1\\2}");
    ASSERT_GT(out.unit, 0);
    const int u = out.unit;
    const Image24& img = image();
    // The bar is looked for as a run of one and a half units, 30 pixels for a unit of 20. That is
    // longer than a single figure, so the rows of the "1" and the "2" should not be taken for it.
    const std::vector<int> bars = rowsWithRun(img, img.rect(), u + u / 2);
    ASSERT_FALSE(bars.empty());
    const int barTop = bars.front(), barBottom = bars.back();
    EXPECT_LE(barBottom - barTop, 2);
    const QRect above = inkBox(img, QRect(0, 0, img.width(), barTop));
    const QRect below = inkBox(img, QRect(0, barBottom + 1, img.width(), img.height()));
    ASSERT_FALSE(above.isEmpty());
    ASSERT_FALSE(below.isEmpty());
    EXPECT_LT(above.bottom(), barTop - 1); // the "1" clear of the bar
    EXPECT_GT(below.top(), barBottom + 1); // the "2" clear of it too
    EXPECT_LT(above.width(), u + u / 2);   // each part is a single figure, narrower than the bar
}

TEST_F(RenderTaskTextTest, SubscriptInkLiesBelowTheLine) {
    const TaskTextOutcome out = render("H[2]");
    const int u = out.unit;
    const Image24& img = image();
    // The text starts one unit from the left edge and each character gets a column one unit wide.
    // With a unit of 20 the "H" is sought in columns 20 to 39 and the index in 40 to 59.
    const QRect h = inkBox(img, QRect(u, 0, u, img.height()));
    const QRect two = inkBox(img, QRect(2 * u, 0, u, img.height()));
    ASSERT_FALSE(h.isEmpty());
    ASSERT_FALSE(two.isEmpty());
    EXPECT_GT(two.bottom(), h.bottom());
    EXPECT_LT(two.height(), h.height());
}

TEST_F(RenderTaskTextTest, APictureNamedByTheTextFillsTheSlotInAWhiteFrame) {
    writePicture("P3-1.bmp", QColor(255, 0, 0));
    const TaskTextOutcome out = render("p3-1.BMP"); // names match whatever their case
    // A unit of 0 is how the outcome shows that a picture was named and no text was set; the error
    // tells whether that picture could be drawn.
    EXPECT_EQ(out.unit, 0);
    EXPECT_TRUE(out.error.empty()) << out.error;
    const Image24& img = image();
    EXPECT_EQ(img.pixel(176, 96), kRed);
    EXPECT_EQ(img.pixel(0, 0), kWhite);
    EXPECT_EQ(img.pixel(351, 191), kWhite);
    // These two neighbours fix the width of the frame: columns 0 and 1 are white, and the picture
    // begins at column 2.
    EXPECT_EQ(img.pixel(1, 100), kWhite);
    EXPECT_EQ(img.pixel(2, 100), kRed);
}

TEST_F(RenderTaskTextTest, InTheTitleAPictureIsDrawnTransparently) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0)); // the key colour (bottom-left)
    // Only the top 10 of the 30 rows are red. Stretched to a height of 420, each row covers 14, so
    // red ends at row 139: the check at row 20 meets red, and the one at row 400 meets the key
    // colour, where the title's background must remain.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixelColor(x, y, QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString((m_folder.path() / "logo.bmp").string()), "BMP"));
    EXPECT_EQ(render("logo.bmp", slot::kTitle, 1110, 420).unit, 0);
    EXPECT_EQ(image(slot::kTitle).pixel(555, 20), kRed);
    EXPECT_EQ(image(slot::kTitle).pixel(555, 400), Rgb(200, 220, 255));
}

TEST_F(RenderTaskTextTest, AnUnreadablePictureLeavesTheBackgroundAndReportsIt) {
    // The file exists, so its name is accepted as a picture, but its content cannot be decoded.
    // This separates a failed load from a text that merely looks like a file name.
    std::ofstream(m_folder.path() / "broken.bmp", std::ios::binary) << "BM not really a picture";
    const TaskTextOutcome out = render("broken.bmp");
    EXPECT_EQ(out.unit, 0);
    EXPECT_NE(out.error.find("broken.bmp"), std::string::npos) << out.error;
    const Image24& img = image();
    ASSERT_FALSE(img.isNull());
    EXPECT_FALSE(inkBox(img, img.rect()).isValid());
    EXPECT_EQ(img.pixel(100, 100), kPaper);
}

TEST_F(RenderTaskTextTest, NamesWithFolderPartsAreText) {
    std::filesystem::create_directories(m_folder.path() / "sub");
    // The picture really exists at this path, so the refusal below comes from the folder part of
    // the name and not from a missing file.
    writePicture("sub/x.bmp", QColor(255, 0, 0));
    EXPECT_FALSE(pictureNamedBy("sub/x.bmp", m_folder.path()));
    EXPECT_FALSE(pictureNamedBy("..", m_folder.path()));
    EXPECT_FALSE(pictureNamedBy("", m_folder.path()));
    EXPECT_FALSE(pictureNamedBy("sub", m_folder.path())); // a folder is no picture
    EXPECT_GT(render("sub/x.bmp").unit, 0);
}

TEST_F(RenderTaskTextTest, MeasureOnlyReleasesTheSlotAndDrawsNothing) {
    // Fills the slot first; without this drawing the later isNull() check would pass even if
    // measuring released nothing.
    render("Текст");
    ASSERT_FALSE(image().isNull());
    // Built by hand because render() has no way to turn drawing off. The slot is left at its
    // default, and the check below looks at the question's slot.
    TaskTextRequest r;
    const std::string text = utf8ToCp1251("Текст");
    r.text = text;
    r.width = 352;
    r.height = 192;
    r.draw = false;
    const int measured = RenderTaskText(m_state, m_backdrop, r).unit;
    EXPECT_TRUE(image().isNull());
    // The measured unit must equal that of a real drawing with the same text and size, so callers
    // can rely on measuring alone.
    EXPECT_EQ(measured, render("Текст").unit);
}

TEST_F(RenderTaskTextTest, SeeThroughRowsCopyTheWindowBackgroundUnderThem) {
    m_rows = 7;
    // The empty text leaves only the background in the slot, so its pixels can be compared
    // directly with the window's.
    render("", slot::kFirstOption + 2, 315, 75); // row 3 of 7
    const QPoint origin = seeThroughRowOrigin(7, 3, false, 1.0, 1.0);
    EXPECT_EQ(origin, QPoint(45, 2 * 73 + 50));
    EXPECT_EQ(image(5).pixel(0, 0), m_window.pixel(origin.x(), origin.y()));
    EXPECT_EQ(image(5).pixel(10, 20), m_window.pixel(origin.x() + 10, origin.y() + 20));

    Image24 answer(385, 500, Rgb(10, 200, 10));
    // Once an answer background is set it takes the place of the window copy. It has a single
    // colour, so any pixel of the slot will do for the check.
    m_backdrop.answer = &answer;
    render("", slot::kFirstOption, 315, 75);
    EXPECT_EQ(image(slot::kFirstOption).pixel(5, 5), Rgb(10, 200, 10));
}

TEST(SeeThroughRows, OffsetsByRowCount) {
    struct Case {
        int rows;
        int row;
        bool completion;
        double h, v;
        QPoint origin;
    };
    // At scale 1 the last of five rows lies at 4 * 101 + 55 = 459. In the final case those parts
    // become 101 * 1.7066 = 172.37 and 55 * 1.7066 = 93.86, rounded to 172 and 94.
    const Case cases[] = {
        {1, 1, false, 1.0, 1.0, {45, 120}},
        {1, 1, true, 1.0, 1.0, {45, 60}},
        {2, 2, false, 1.0, 1.0, {45, 320}},
        {3, 3, false, 1.0, 1.0, {45, 405}},
        {4, 4, false, 1.0, 1.0, {45, 445}},
        {5, 5, false, 1.0, 1.0, {45, 459}},
        {6, 6, false, 1.0, 1.0, {45, 475}},
        {7, 7, false, 1.0, 1.0, {45, 488}},
        // Each product is rounded on its own: 73 * 1.28 = 93.44, 50 * 1.28 = 64.
        {7, 2, false, 1.28, 1.28, {58, 93 + 64}},
        {5, 2, false, 1.6, 1.7066, {72, 172 + 94}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seeThroughRowOrigin(c.rows, c.row, c.completion, c.h, c.v), c.origin)
            << c.rows << " " << c.row;
}

TEST_F(RenderTaskTextTest, TheTitleIsDrawnTwiceWithItsFaceUpAndLeft) {
    const TaskTextOutcome out = render("Тест", slot::kTitle, 370 * 3, 140 * 3);
    ASSERT_GT(out.unit, 0);
    const Image24& img = image(slot::kTitle);
    int face = 0, shadow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Exact comparison counts only fully covered pixels; the blended edges of the letters
            // match neither colour.
            const Rgb c = img.pixel(x, y);
            if (c == Rgb(255, 255, 128)) ++face;
            if (c == kBlack) ++shadow;
        }
    EXPECT_GT(face, 100);
    EXPECT_GT(shadow, 100);

    m_backdrop.colourScheme = ColourScheme::Sea;
    EXPECT_EQ(titleFaceColour(m_backdrop.colourScheme), Rgb(240, 240, 240));
    EXPECT_EQ(titleFaceColour(ColourScheme::Pumpkin), Rgb(255, 255, 128));
}

TEST_F(RenderTaskTextTest, GapTableKeepsWhereTheGapsWereDrawn) {
    // Entry 1 of the gap lists belongs to the first option's slot, which is why the same index is
    // read from inUse and gapTable below.
    m_state.gapLists.texts[1] = "abc ";
    const TaskTextOutcome out = render("Мама ‹ раму", slot::kFirstOption, 1000, 100);
    ASSERT_GT(out.unit, 0);
    EXPECT_TRUE(m_state.gapLists.inUse[1]);
    EXPECT_EQ(m_state.gapTable[1].unit, out.unit);
    // One unit of margin and the five characters before the gap mark, "Мама" and a space, make six
    // units: 120 pixels for a unit of 20.
    EXPECT_EQ(m_state.gapTable[1].left, out.unit * 6);
    // A later text without gaps leaves the table as it was.
    render("Питання");
    EXPECT_EQ(m_state.gapTable[1].unit, out.unit);
}

TEST_F(RenderTaskTextTest, TextThatCannotFitDoesNotHang) {
    std::string huge(5000, 'x');
    const TaskTextOutcome out = render(huge, slot::kQuestion, 30, 20);
    EXPECT_FALSE(out.fits);
    // The unit stops at 1 even when the text still does not fit, and a slot of no size gives 1 as
    // well. It must not become 0, which is the result for pictures.
    EXPECT_EQ(out.unit, 1);
    EXPECT_EQ(render("слово", slot::kQuestion, 0, 0).unit, 1);
}
