#pragma once
// Helpers of the answer-area tests: the application object, a running session with one task, a
// plain white look (so tints show their own colours) and reading pixels off the pictures.
#include "platform/Cp1251.h"
#include "platform/gui/Image24.h"
#include "platform_gui/GuiTestApp.h"
#include "platform_gui/PixelChecks.h"
#include "run/RunningSession.h"
#include "run/Session.h"
#include "run/ui/AnswerGeometry.h"
#include "run/ui/AnswerLook.h"

#include <QRect>

#include <memory>
#include <string>

namespace znannia::testsupport {

using test::anyPixel;
using test::countPixels;
using test::inkCount;
using test::isInk;
using test::samePixels;

inline std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

inline std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

/// The answer area of a window scaled by (sx, sy).
inline AnswerGeometry geometryAt(double sx, double sy) {
    AnswerGeometry g;
    g.scale = ScaleFactors{sx, sy, std::min(sx, sy)};
    g.area = QRect(g.sx(15), g.sy(25), g.sx(385), g.sy(545));
    g.window = QSize(g.sx(800), g.sy(600));
    return g;
}

/// White pictures for the answer area, its background and the window background.
struct WhiteLook {
    explicit WhiteLook(const AnswerGeometry& g, int tileWidth = 85)
        : area(g.area.size()), answer(g.area.width(), g.sy(500)), window(g.window) {
        look.areaPiece = &area;
        look.answerBackground = &answer;
        look.windowBackground = &window;
        look.answerTileWidth = tileWidth;
    }
    Image24 area, answer, window;
    AnswerLook look;
};

using test::runningWith;

/// A choice task whose windows hold short texts "1".."n" (window centres stay blank); `right`
/// lists the windows whose text is a key.
inline TaskRecord choiceTask(TaskFormat format, int n, std::initializer_list<int> right) {
    TaskRecord t;
    t.format = format;
    t.itemCount = n;
    t.points = static_cast<int>(right.size());
    t.correctCount = static_cast<int>(right.size());
    for (int i = 1; i <= n; ++i) {
        t.options[at(i)] = std::to_string(i);
        t.optionLetters[at(i)] = static_cast<std::uint8_t>('A' + i - 1);
    }
    for (int i : right)
        t.keyTexts[at(i)] = t.options[at(i)];
    return t;
}

} // namespace znannia::testsupport
