#include "Judging.h"

namespace znannia {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

Shade judgedShade(ItemOutcome outcome, const ModeRules& rules, TaskFormat format, ItemKind kind) {
    const FormatShades& family = familyShades(familyOf(format));
    const ItemShades& shades = kind == ItemKind::Window ? family.windows : family.entries;
    switch (outcome) {
    case ItemOutcome::Right:
        return colourRight(rules, format) ? shades.right : Shade::None;
    case ItemOutcome::Wrong:
        if (rules.showCorrectAndHold && shades.corrected != Shade::None) return shades.corrected;
        return rules.wrongColoured ? shades.wrong : Shade::None;
    case ItemOutcome::Missed:
        return rules.showCorrectAndHold ? shades.missed : Shade::None;
    case ItemOutcome::Unjudged:
        break;
    }
    return Shade::None;
}

Shade showJudged(Session& s, Verdict& verdict, ItemKind kind, int i, ItemOutcome outcome) {
    const Shade shade = judgedShade(outcome, modeRules(s.mode()), s.current().format, kind);
    (kind == ItemKind::Window ? verdict.windows : verdict.entries)[at(i)].shade = shade;
    if (showsCorrectAnswer(shade)) s.run.holdForOk = true;
    return shade;
}

void offerPoints(Session& s, Verdict& verdict, int points) {
    s.run.attemptedPoints += points;
    verdict.attemptedAdded += points;
}

void loseOne(Session& s, Verdict& verdict, bool wrongPick) {
    RunState& run = s.run;
    const auto k = at(run.position);
    run.errorTotal += 1;
    run.errorPoints[k] += 1;
    if (wrongPick) run.wrongPicks[k] += 1;
    verdict.errorsAdded += 1;
}

} // namespace znannia
