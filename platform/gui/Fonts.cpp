#include "platform/gui/Fonts.h"

#include "platform/Cp1251.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <tuple>
#include <vector>

namespace znannia::fonts {
namespace {

struct FamilyMapping {
    const char* family;
    FontEncoding encoding;
    // Families that draw it, best first; Qt takes the first one it has for each character.
    std::array<const char*, 3> faces;
    bool italic = false; // the face is italic by design
};

// The Unicode font that draws the symbol families.
#define ZN_UNICODE_FACES "DejaVu Sans", "DejaVu Serif", "Droid Sans Fallback"

constexpr FamilyMapping kMappings[] = {
    {"Courier New", FontEncoding::Cp1251, {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"}},
    {"Symbol", FontEncoding::Symbol, {ZN_UNICODE_FACES}},
    {"Arial", FontEncoding::Cp1251, {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
    {"Arial Narrow", FontEncoding::Cp1251, {"Liberation Sans Narrow", "Nimbus Sans Narrow", "DejaVu Sans"}},
    {"Tahoma", FontEncoding::Cp1251, {"Tahoma", "DejaVu Sans"}},
    {"Calibri", FontEncoding::Cp1251, {"Carlito", "DejaVu Sans"}},
    {"Comic Sans MS", FontEncoding::Cp1251, {"Comic Neue", "DejaVu Sans"}},
    {"Wingdings", FontEncoding::Wingdings, {ZN_UNICODE_FACES}},
    {"Webdings", FontEncoding::Webdings, {ZN_UNICODE_FACES}},
    {"Monotype Corsiva", FontEncoding::Cp1251, {"Z003", "URW Chancery L", "DejaVu Serif"}, true},
    {"MS Sans Serif", FontEncoding::Cp1251, {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}},
};
#undef ZN_UNICODE_FACES

const FamilyMapping* find(std::string_view family) {
    // Most callers spell the family as the table does.
    for (const FamilyMapping& m : kMappings)
        if (family == m.family) return &m;
    const QString name = QString::fromUtf8(family.data(), qsizetype(family.size()));
    for (const FamilyMapping& m : kMappings)
        if (name.compare(QLatin1String(m.family), Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

// Where Debian's fonts-wine puts its files (outside the font path).
constexpr const char* kWineFontFolder = "/usr/share/wine/fonts";
constexpr const char* kWineFontFiles[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};

// Counts the times fonts were added, so that fonts made before are made again.
std::atomic<int> s_fontsAdded{0};

} // namespace

const std::vector<std::string>& knownFamilies() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const FamilyMapping& m : kMappings)
            out.emplace_back(m.family);
        return out;
    }();
    return names;
}

int registerApplicationFonts() {
    const QStringList present = QFontDatabase::families();
    if (present.contains(QStringLiteral("Tahoma")) && present.contains(QStringLiteral("MS Sans Serif")))
        return 0;
    int added = 0;
    for (const char* file : kWineFontFiles) {
        const std::filesystem::path path = std::filesystem::path(kWineFontFolder) / file;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        if (QFontDatabase::addApplicationFont(QString::fromStdString(path.string())) >= 0) ++added;
    }
    if (added > 0) s_fontsAdded.fetch_add(1, std::memory_order_relaxed);
    return added;
}

std::vector<std::string> installedFamilies() {
    const QStringList present = QFontDatabase::families();
    std::vector<std::string> out;
    for (const FamilyMapping& m : kMappings) {
        const bool drawable = std::any_of(m.faces.begin(), m.faces.end(), [&](const char* face) {
            return face && present.contains(QLatin1String(face), Qt::CaseInsensitive);
        });
        if (drawable || m.encoding != FontEncoding::Cp1251) out.emplace_back(m.family);
    }
    for (const QString& family : present) {
        std::string name = family.toStdString();
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    }
    return out;
}

FontEncoding encodingOf(std::string_view family) {
    const FamilyMapping* m = find(family);
    return m ? m->encoding : FontEncoding::Cp1251;
}

QString displayText(std::string_view family, std::string_view bytes) {
    const FontEncoding encoding = encodingOf(family);
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char c : bytes) {
        const char32_t cp = toUnicode(encoding, static_cast<std::uint8_t>(c));
        if (cp == 0) continue;
        text.append(QChar(char16_t(cp)));
    }
    return text;
}

// A bitmap face (Wine's "MS Sans Serif" has only its 10-point strike) draws just its own sizes;
// at any other size the next face of the mapping takes over instead of a far too small strike.
namespace {
bool drawsAtSize(const QString& face, int points) {
    if (QFontDatabase::isSmoothlyScalable(face) || QFontDatabase::isBitmapScalable(face)) return true;
    const QList<int> sizes = QFontDatabase::pointSizes(face);
    return sizes.isEmpty() || sizes.contains(points);
}
} // namespace

int pixelSizeForPoints(int points) {
    return std::max(1, (points * 96 + 36) / 72);
}

namespace {

// The faces of a mapping that draw at a size, asked of the font database once per thread until
// fonts are added: every glyph measured or drawn makes its font. The font itself is made afresh
// each time: text drawn with a font shared between painters and measurements can come out a shade
// different.
const QStringList& facesAtSize(const FamilyMapping& m, int points) {
    thread_local std::vector<std::tuple<const FamilyMapping*, int, QStringList>> found;
    thread_local int foundFor = 0;
    if (foundFor != s_fontsAdded.load(std::memory_order_relaxed)) {
        found.clear();
        foundFor = s_fontsAdded.load(std::memory_order_relaxed);
    }
    for (const auto& [mapping, size, faces] : found)
        if (mapping == &m && size == points) return faces;
    QStringList faces;
    for (const char* face : m.faces)
        if (face && drawsAtSize(QLatin1String(face), points)) faces << QLatin1String(face);
    found.emplace_back(&m, points, std::move(faces));
    return std::get<2>(found.back());
}

QFont makeQFont(const FontSpec& fontSpec) {
    QFont font;
    const FamilyMapping* m = find(fontSpec.family);
    if (m) {
        font.setFamilies(facesAtSize(*m, fontSpec.size));
    } else {
        font.setFamilies({QString::fromStdString(fontSpec.family), QStringLiteral("DejaVu Sans")});
    }
    font.setPixelSize(pixelSizeForPoints(fontSpec.size));
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic || (m && m->italic));
    font.setUnderline(fontSpec.underline);
    font.setStrikeOut(fontSpec.strikeOut);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont toQFont(const FontSpec& fontSpec) {
    return makeQFont(fontSpec);
}

QFont toQFont(const std::string& family, int points, bool bold) {
    return toQFont(FontSpec{.family = family, .size = points, .bold = bold});
}

int characterAdvance(const QFontMetrics& metrics, const QString& character) {
    if (character.size() != 1) return metrics.horizontalAdvance(character);
    // Shaping gives controls (a tab's stop, no width for line ends) and invisible format
    // characters (the soft hyphen) advances of their own.
    const QChar c = character.front();
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return metrics.horizontalAdvance(character);
    default:
        return metrics.horizontalAdvance(c);
    }
}

QSize unicodeTextExtent(const FontSpec& fontSpec, const QString& text) {
    const QFontMetrics metrics(toQFont(fontSpec));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

QSize textExtent(const FontSpec& fontSpec, std::string_view bytes) {
    return unicodeTextExtent(fontSpec, displayText(fontSpec.family, bytes));
}

QRect textBounds(const FontSpec& fontSpec, QPoint at, const QString& text) {
    return textBounds(QFontMetrics(toQFont(fontSpec)), fontSpec.angleTenths, at, text);
}

QRect textBounds(const QFontMetrics& metrics, int angleTenths, QPoint at, const QString& text) {
    QTransform transform;
    transform.translate(at.x(), at.y());
    if (angleTenths != 0) transform.rotate(-angleTenths / 10.0);
    const QRect cell(0, 0, metrics.horizontalAdvance(text) + metrics.height(), metrics.height());
    return transform.mapRect(cell).adjusted(-2, -2, 2, 2);
}

} // namespace znannia::fonts
