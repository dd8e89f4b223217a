/*
 * Draws a restoration task into a shared canvas through layers that are kept apart. m_clean holds
 * the grid without characters, m_under adds characters and keyboard, and the canvas is m_under
 * with the pointer on top. Changes go into m_under first and are copied from there, so taking the
 * pointer off is only a copy back. What the gaps show lives in m_looks and m_deleted; syncContent
 * merges these with the session's state into m_content and has to run before a repaint. present or
 * presentWalkThrough comes first, because they make the pictures and the m_place that the rest
 * draws with.
 */
#include "RestorationBoard.h"

#include "platform/gui/Painter.h"
#include "run/ui/RunColours.h"
#include "run/ui/WindowLayout.h"

#include <algorithm>

namespace znannia {
namespace {

constexpr int kCellPitch = 25; // the pointer starts one cell left of the first gap

// Gaps, cells and keys are numbered from 1 as int; a negative number would turn into a huge index
// here, so the range has to be checked before the call.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// Code 1 is lowered and 2 raised; other values, 0 included, count as normal.
CellRaise raiseOf(int code) {
    return code == 1 ? CellRaise::Lowered : code == 2 ? CellRaise::Raised : CellRaise::Normal;
}

} // namespace

Rgb symbolInkColour(SymbolInk ink) {
    switch (ink) {
    case SymbolInk::Green:
        return kSymbolGreen;
    case SymbolInk::Navy:
        return kSymbolNavy;
    case SymbolInk::Red:
        return kSymbolRed;
    case SymbolInk::None:
        break;
    }
    // None ends here too and gives blue, so showSymbol tests for None before it asks for a colour.
    return kSymbolBlue;
}

RestorationBoard::RestorationBoard(Image24& canvas) : m_canvas(canvas) {}

SymbolKeyboardLook RestorationBoard::keyboardLook() const {
    SymbolKeyboardLook look;
    look.keyFace = m_look.keyFace;
    look.framedPanel = m_look.framedPanels;
    look.panelColour = m_look.windowColour;
    look.frameColour = m_look.frameColour;
    return look;
}

// The request holds only a pointer to the task and must not outlive it; both callers draw with it
// before they return. The geometry is read at this point, so one set later shows only when a task
// is presented again.
RestorationGridRequest RestorationBoard::gridRequest(const TaskRecord& task,
                                                     const std::filesystem::path& testFolder) const {
    RestorationGridRequest request;
    request.task = &task;
    request.testFolder = testFolder;
    request.answerArea = m_geometry.area.size();
    request.areaOnWindow = m_geometry.area.topLeft();
    request.textWindow = LayoutTaskWindows(task, m_geometry).window(1);
    request.scaleMin = m_geometry.scale.min;
    request.frameColour = m_look.frameColour;
    return request;
}

std::string RestorationBoard::drawGrid(const RestorationGridRequest& request) {
    SlotBackdrop backdrop;
    // A background that is set but holds no picture is passed as null, the same as none.
    backdrop.window =
        m_look.windowBackground && !m_look.windowBackground->isNull() ? m_look.windowBackground : nullptr;
    backdrop.answer = m_look.answerBackground;
    RestorationGridOutcome grid = DrawRestorationGrid(backdrop, request);
    // This must be the place that belongs to the grid just drawn: cell repaints, keys and the
    // pointer take their position or scale from it.
    m_place = grid.place;
    m_clean = std::move(grid.clean);
    m_under = std::move(grid.image);
    return grid.error;
}

std::vector<std::string> RestorationBoard::present(const TaskRecord& task, const RestorationState& state,
                                                   WorkMode mode, const std::filesystem::path& testFolder) {
    m_shown = true;
    m_walkThrough = false;
    m_mode = mode;
    m_motion = PointerMotion{};
    m_pointerShown = false;
    m_pointerDrawn = QRect();
    // Keys can be compared only within one mode and scale, since 0 is a valid key in Hint, Credit
    // and Control work alike. Real keys are not negative, so -1 forces a new picture for this
    // task.
    m_pictureKey = -1;
    // Five gaps need six entries. Both vectors get their size before syncContent, which goes no
    // further than m_looks reaches.
    m_looks.assign(at(state.gapTotal + 1), RestorationGapLook{});
    m_deleted.assign(at(state.gapTotal + 1), false);
    syncContent(state);

    RestorationGridRequest request = gridRequest(task, testFolder);
    request.content = &m_content;
    const std::string gridError = drawGrid(request);

    m_keyboard =
        layOutSymbolKeyboard(state.palette, needsSpecialKeys(state), m_geometry, request.textWindow.height());
    // The keyboard is drawn into m_under, so this comes after drawGrid, which replaces that
    // picture and sets the scale, and before the copy to the canvas.
    DrawSymbolKeyboard(m_under, m_keyboard, keyboardLook(), m_place.scaleMin);
    m_canvas = m_under;
    m_changed = m_canvas.rect();
    std::vector<std::string> errors;
    if (!gridError.empty()) errors.push_back(gridError);
    return errors;
}

std::vector<std::string> RestorationBoard::presentWalkThrough(const TaskRecord& task,
                                                              const std::filesystem::path& testFolder) {
    m_shown = true;
    // This makes answering() false, so the calls that press keys, walk the pointer or show symbols
    // return without drawing.
    m_walkThrough = true;
    m_pointerShown = false;
    m_pointerDrawn = QRect();
    m_keyboard = SymbolKeyboardLayout{};
    RestorationGridRequest request = gridRequest(task, testFolder);
    request.enteredSymbols = task.keyTexts[1];
    const std::string gridError = drawGrid(request);
    m_canvas = m_under;
    m_changed = m_canvas.rect();
    std::vector<std::string> errors;
    if (!gridError.empty()) errors.push_back(gridError);
    return errors;
}

void RestorationBoard::clear() {
    m_shown = false;
    m_walkThrough = false;
    m_pointerShown = false;
    // If this rectangle were kept, the next hidePointer would still try to restore a place on a
    // canvas that now shows something else.
    m_pointerDrawn = QRect();
    m_keyboard = SymbolKeyboardLayout{};
    m_clean = Image24();
    m_under = Image24();
}

// Cells, raises and gap positions are taken afresh from the state, since closing up a row shifts
// them, while symbol, colour and hook persist in m_looks. Deleted gaps are left out, so an index
// in m_content.gaps is not a gap number.
void RestorationBoard::syncContent(const RestorationState& state) {
    for (int c = 1; c <= kRestorationCells; ++c) {
        m_content.cells[at(c)] = state.cells[at(c)];
        m_content.raise[at(c)] = raiseOf(state.raise[at(c)]);
    }
    m_content.gaps.clear();
    for (int g = 1; g <= state.gapTotal && g < static_cast<int>(m_looks.size()); ++g) {
        if (m_deleted[at(g)]) continue;
        RestorationGapLook& look = m_looks[at(g)];
        look.cell = state.gaps[at(g)].cell;
        look.raise = raiseOf(state.gaps[at(g)].raise);
        m_content.gaps.push_back(look);
    }
}

// Paints the cells in m_under from m_clean, copies the area to the canvas, then puts back the part
// of the pointer that the copy covered.
void RestorationBoard::repaint(const QRect& area) {
    const QRect a = area.intersected(m_canvas.rect());
    if (a.isEmpty() || m_under.isNull()) return;
    PaintRestorationCells(m_under, m_clean, m_place, m_content, a);
    Painter painter(m_canvas);
    painter.copyRect(a, m_under, a);
    if (m_pointerShown && a.intersects(m_pointerDrawn)) {
        // Outside the area the pointer is still on the canvas; the clip keeps the drawing within
        // the part that is reported as changed.
        painter.setClipRect(a);
        painter.drawImage(m_pointerDrawn.topLeft(), m_pointerPicture);
    }
    m_changed |= a;
}

void RestorationBoard::repaintGap(int gap, const RestorationState& state) {
    if (gap < 1 || gap > state.gapTotal) return;
    repaint(restorationCellReach(m_place, state.gaps[at(gap)].cell));
}

void RestorationBoard::drawKeyboard() {
    if (!answering()) return;
    const SymbolKeyboardLook look = keyboardLook();
    for (int k = 1; k <= static_cast<int>(m_keyboard.keys.size()); ++k) {
        DrawSymbolKey(m_under, m_keyboard, look, m_place.scaleMin, k, false);
        const QRect r = m_keyboard.keys[at(k - 1)].rect;
        Painter(m_canvas).copyRect(r, m_under, r);
        m_changed |= r;
    }
}

void RestorationBoard::pressKey(int key) {
    if (!answering() || key < 1 || key > static_cast<int>(m_keyboard.keys.size())) return;
    // The pressed look goes into m_under as well, so it survives copies from there until
    // drawKeyboard paints the key released.
    DrawSymbolKey(m_under, m_keyboard, keyboardLook(), m_place.scaleMin, key, true);
    const QRect r = m_keyboard.keys[at(key - 1)].rect;
    Painter(m_canvas).copyRect(r, m_under, r);
    m_changed |= r;
}

QRect RestorationBoard::pointerRect() const {
    return QRect(m_motion.at, pointerSize(m_place.scaleMin));
}

// Goes by m_pointerDrawn, not m_pointerShown, and empties it, so a second call in a row does
// nothing. The pointer may reach past the canvas edge, hence the cut before copying.
void RestorationBoard::restoreUnderPointer() {
    if (m_pointerDrawn.isEmpty()) return;
    const QRect r = m_pointerDrawn.intersected(m_canvas.rect());
    Painter(m_canvas).copyRect(r, m_under, r);
    m_changed |= r;
    m_pointerDrawn = QRect();
}

void RestorationBoard::drawPointer() {
    // The old place is restored before the new picture is drawn: the two overlap when the pointer
    // walks a few pixels, and the other order would wipe part of the new picture.
    restoreUnderPointer();
    const double key = pointerLookKey(m_mode, m_motion.frame, m_motion.angle);
    // A new picture is made only when the look changes; Credit, for example, keeps one through
    // frames 10 to 19.
    if (key != m_pictureKey || m_pointerPicture.isNull()) {
        m_pointerPicture =
            restorationPointerPicture(m_mode, m_motion.frame, m_motion.angle, m_place.scaleMin);
        m_pictureKey = key;
    }
    Painter(m_canvas).drawImage(m_motion.at, m_pointerPicture);
    m_pointerDrawn = pointerRect();
    m_changed |= m_pointerDrawn.intersected(m_canvas.rect());
}

void RestorationBoard::startPointer(int cell) {
    if (!answering()) return;
    const QPoint target = pointerPlace(cell, m_place.scaleMin, m_place.textWindow.left());
    m_motion = PointerMotion{};
    // The start has to be set before moveTo, which compares it with the target. At scale 1 and
    // cell 17 the target is 30 pixels right of the text window's left edge and the pointer starts
    // at 5, in the same row.
    m_motion.at = target - QPoint(nearest(kCellPitch * m_place.scaleMin), 0);
    // A new PointerMotion holds the rest frame, 20, but a walk begins at 0.
    m_motion.frame = 0;
    m_motion.moveTo(target);
    m_pointerShown = true;
    drawPointer();
}

// Angle and frame carry on from the last walk; a pointer resting in frame 20 goes to frame 0 with
// its first step.
void RestorationBoard::movePointerTo(int cell) {
    if (!answering()) return;
    m_motion.moveTo(pointerPlace(cell, m_place.scaleMin, m_place.textWindow.left()));
    m_pointerShown = true;
    drawPointer();
}

bool RestorationBoard::pointerTick(int slowness) {
    // Reports arrival when there is nothing to move, so a caller that ticks until true can stop.
    if (!answering()) return true;
    const bool arrived = m_motion.tick(slowness, m_place.scaleMin);
    m_pointerShown = true;
    drawPointer();
    return arrived;
}

void RestorationBoard::hidePointer() {
    restoreUnderPointer();
    m_pointerShown = false;
}

void RestorationBoard::showPointer() {
    if (!answering()) return;
    m_pointerShown = true;
    drawPointer();
}

void RestorationBoard::showSymbol(const SymbolVerdict& v, const RestorationState& state) {
    if (!answering() || !v.accepted || v.gap < 1 || v.gap >= static_cast<int>(m_looks.size())) return;
    RestorationGapLook& look = m_looks[at(v.gap)];
    if (v.closingUp) {
        // The deleted cell's row moved left under it: the row from there on is painted again.
        m_deleted[at(v.gap)] = true;
        // The gap has to be marked deleted before this call, or it would enter the content again.
        syncContent(state);
        repaint(restorationRowBand(m_place, v.closingUp->row, v.closingUp->column));
        return;
    }
    // Without ink the look stays as it was, but a red hook can still be added; once set, later
    // verdicts do not remove it.
    if (v.ink != SymbolInk::None) {
        look.shows = GapShows::Symbol;
        look.symbol = v.symbol;
        look.colour = symbolInkColour(v.ink);
        look.bold = true;
    }
    look.hook = look.hook || v.redHook;
    syncContent(state);
    repaintGap(v.gap, state);
}

void RestorationBoard::showBlink(const BlinkStep& step, const RestorationState& state) {
    const int g = state.currentGap;
    if (!answering() || g < 1 || g >= static_cast<int>(m_looks.size())) return;
    if (step.clearPointer) {
        // Hidden before the repaint, which would otherwise draw the pointer again where it
        // overlaps the gap.
        hidePointer();
        repaintGap(g, state); // the gap as it is: its ellipsis
    } else if (step.drawExpected) {
        // A copy, not a reference: the expected symbol enters the look for one painting only.
        // Afterwards look and content are put back without painting, so the symbol stays on the
        // canvas until the gap's area is next painted.
        const RestorationGapLook kept = m_looks[at(g)];
        RestorationGapLook& look = m_looks[at(g)];
        look.shows = GapShows::Symbol;
        look.symbol = state.gaps[at(g)].symbol;
        look.colour = kSymbolBlue;
        look.bold = true;
        syncContent(state);
        repaintGap(g, state);
        look = kept;
        syncContent(state);
    }
    if (step.finished) {
        // Keys are shown released again, and the pointer returns where m_motion left it.
        drawKeyboard();
        showPointer();
    }
}

void RestorationBoard::showAllSymbols(const RestorationState& state) {
    if (!answering()) return;
    hidePointer();
    for (int g = 1; g <= state.gapTotal && g < static_cast<int>(m_looks.size()); ++g) {
        RestorationGapLook& look = m_looks[at(g)];
        look.shows = GapShows::Symbol;
        look.symbol = state.gaps[at(g)].symbol;
        look.colour = kSymbolBlue;
        look.bold = true;
    }
    // One sync is enough, as the repaints below read the same content. Gaps deleted by closing up
    // were given a symbol too, but are left out here.
    syncContent(state);
    for (int g = 1; g <= state.gapTotal; ++g)
        repaintGap(g, state);
}

// Reading empties the rectangle, so the result has to be used by whoever takes it. Two gaps far
// apart give one rectangle that spans both.
QRect RestorationBoard::takeChanged() {
    const QRect changed = m_changed;
    m_changed = QRect();
    return changed;
}

} // namespace znannia
