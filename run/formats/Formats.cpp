#include "Formats.h"

#include "run/formats/FormatInput.h"
#include "run/formats/FormatTraits.h"
#include "run/formats/choice/ChoiceFormat.h"
#include "run/formats/completion/CompletionFormat.h"
#include "run/formats/entry/EntryFormat.h"
#include "run/formats/matching/MatchingFormat.h"
#include "run/formats/restoration/RestorationFormat.h"
#include "run/formats/sequence/SequenceFormat.h"

namespace znannia {

namespace {

FormatFamily familyOfCurrent(const Session& s) {
    return familyOf(s.current().format);
}

} // namespace

void prepareFormat(Session& s, RunEffects& fx) {
    const FormatTraits& traits = formatTraits(s.current().format);
    s.run.marks[static_cast<std::size_t>(s.run.position)].fill(false);
    s.sequence = SequencePick{};
    s.matching = MatchingChoice{};
    openAnswer(s, fx, traits.completeAsPresented);
    if (!traits.skippable) armSkip(s, fx, false);
    switch (traits.family) {
    case FormatFamily::Entry:
        entry::prepare(s, fx);
        break;
    case FormatFamily::Sequence:
        sequence::prepare(s, fx);
        break;
    case FormatFamily::Restoration:
        restoration::prepare(s, fx);
        break;
    case FormatFamily::Completion:
        completion::prepare(s, fx);
        break;
    case FormatFamily::Choice:
    case FormatFamily::Matching:
        break;
    }
}

void skipFormat(Session& s, RunEffects& fx) {
    switch (familyOfCurrent(s)) {
    case FormatFamily::Choice:
        choice::skip(s, fx);
        break;
    case FormatFamily::Sequence:
        sequence::skip(s, fx);
        break;
    case FormatFamily::Matching:
        matching::skip(s, fx);
        break;
    case FormatFamily::Restoration:
        restoration::skip(s, fx);
        break;
    case FormatFamily::Entry:
    case FormatFamily::Completion:
        break; // never skipped
    }
}

void hintFormat(Session& s, HintShow& hint) {
    switch (familyOfCurrent(s)) {
    case FormatFamily::Choice:
        choice::hint(s, hint);
        break;
    case FormatFamily::Sequence:
        sequence::hint(s, hint);
        break;
    case FormatFamily::Matching:
        matching::hint(s, hint);
        break;
    case FormatFamily::Entry:
        entry::hint(s, hint);
        break;
    case FormatFamily::Completion:
        completion::hint(s, hint);
        break;
    case FormatFamily::Restoration:
        restoration::hint(s, hint);
        break;
    }
}

void judgeFormat(Session& s, Verdict& verdict) {
    switch (familyOfCurrent(s)) {
    case FormatFamily::Choice:
        choice::judge(s, verdict);
        break;
    case FormatFamily::Sequence:
        sequence::judge(s, verdict);
        break;
    case FormatFamily::Matching:
        matching::judge(s, verdict);
        break;
    case FormatFamily::Entry:
        entry::judge(s, verdict);
        break;
    case FormatFamily::Completion:
        completion::judge(s, verdict);
        break;
    case FormatFamily::Restoration:
        restoration::judge(s, verdict);
        break;
    }
}

} // namespace znannia
