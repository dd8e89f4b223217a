// Typed answers and typed names: the entry key filter, tidying and look-alike matching, the name
// field's rules and the short form of a listed name.
#include "run/formats/entry/TypedAnswer.h"
#include "platform/Cp1251.h"
#include "run/PupilName.h"

#include <gtest/gtest.h>

using namespace znannia;

namespace {

// The functions under test work on Cp1251, one byte to a letter, while the literals here are
// UTF-8.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Offers the keys one at a time, so each decision sees the field as built so far; a refused key is
// simply dropped. An accepted key is appended as it is, so Backspace can't be tried through this
// helper.
std::string typeInto(std::string field, const std::string& keys) {
    for (char key : keys) {
        if (EntryKeyAccepted(field, static_cast<std::uint8_t>(key))) field += key;
    }
    return field;
}

} // namespace

// The space left at the end in the first case matters: TypedAnswerMatches refuses "Київ " for
// "Київ".
TEST(TypedAnswer, NormaliseTrimsOneSpaceAtEachEndAndFoldsInnerRuns) {
    struct Case {
        const char* typed;
        const char* normalised;
    };
    const Case cases[] = {
        {"  Київ  ", "Київ "}, // two spaces on each side keep one at the end
        {" Київ ", "Київ"},    {"a   b", "a b"}, {"", ""}, {" ", ""}, {"Київ", "Київ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseTypedAnswer(cp(c.typed)), cp(c.normalised)) << c.typed;
}

TEST(TypedAnswer, LookAlikeLettersMatchButCaseDoesNot) {
    struct Case {
        // Held as Cp1251 bytes already, so that a Latin letter can be put in front of converted
        // Cyrillic ones; the accepted text is converted only at the call.
        std::string typed;
        const char* accepted;
        bool matches;
    };
    const Case cases[] = {
        {"K" + cp("иїв"), "Київ", true}, // Latin K for Cyrillic К
        {cp("кИЇВ"), "Київ", false},     // no case folding
        {cp("київ"), "Київ", false},
        {"H2O", "Н2О", true}, // Latin H and O against Cyrillic ones
        {"ABC", "АВС", true},
        {"abc", "аbс", true},
        {"Київ ", "Київ", false}, // lengths differ
        {"d", "д", false},        // not a pair
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedAnswerMatches(c.typed, cp(c.accepted)), c.matches) << cp1251ToUtf8(c.typed);
}

TEST(TypedAnswer, EntryFieldDropsSpacesByItsRulesAndHoldsTwentySixCharacters) {
    // The leading space is refused, the first one after "a" is taken and the second refused.
    EXPECT_EQ(typeInto("", " a  b"), "a b");
    EXPECT_EQ(typeInto("", "a. b c"), "a. bc"); // after ". " no space is taken any more
    EXPECT_EQ(typeInto("", "a.. b"), "a..b");
    // At 25 characters one more fits; at 26 only Backspace still passes, or a full field could not
    // be corrected.
    const std::string full(26, 'x');
    EXPECT_FALSE(EntryKeyAccepted(full, 'y'));
    EXPECT_TRUE(EntryKeyAccepted(full, kBackspace));
    EXPECT_TRUE(EntryKeyAccepted(std::string(25, 'x'), 'y'));
}

TEST(PupilName, TypedNameCapitalisesWordsAndRefusesBadSeparators) {
    auto type = [](const std::string& keys) {
        std::string text;
        for (char key : keys) {
            // The returned byte is appended, not the key, because the filter may have turned it
            // into a capital.
            if (auto byte = TypedNameKey(text, static_cast<std::uint8_t>(key)))
                text += static_cast<char>(*byte);
        }
        return text;
    };
    EXPECT_EQ(cp1251ToUtf8(type(cp("петренко іван"))), "Петренко Іван");
    EXPECT_EQ(cp1251ToUtf8(type(cp(" .єва  їжак"))), "Єва Їжак");
    EXPECT_EQ(cp1251ToUtf8(type(cp("ів. с. к"))), "Ів. С.К"); // a blank after ". " is refused
    EXPECT_FALSE(TypedNameKey("", 13));
    EXPECT_FALSE(TypedNameKey(std::string(23, 'x'), 'y'));
    // Backspace comes back unchanged even at the 23-character limit that stops a letter.
    EXPECT_EQ(TypedNameKey(std::string(23, 'x'), 8), 8);
}

TEST(PupilName, NameReadyFromFourCharactersAndListedNamesAreAbbreviated) {
    RunState run;
    run.registrationPending = true;
    // Three characters already end the pending registration, yet the name becomes ready only with
    // the fourth.
    SetTypedName(run, "abc");
    EXPECT_FALSE(run.registrationPending);
    EXPECT_FALSE(run.nameReady);
    SetTypedName(run, "abcd");
    EXPECT_TRUE(run.nameReady);

    struct Case {
        const char* entry;
        const char* name;
        bool ready;
    };
    const Case cases[] = {
        {"Петренко Іван Степанович", "Петренко І.С.", true},
        {"Коваль", "Коваль ", true},
        {"Шевченко  Тарас", "Шевченко Т.", true},
        {"Дуб", "", false},
    };
    // One RunState serves all cases, so "Дуб" also shows that a refused entry wipes the name and
    // the ready flag left by "Шевченко Т.".
    for (const Case& c : cases) {
        AbbreviateName(run, cp(c.entry));
        EXPECT_EQ(cp1251ToUtf8(run.pupilName), c.name) << c.entry;
        EXPECT_EQ(run.nameReady, c.ready) << c.entry;
    }
    // A blank letter leaves the bare number; otherwise number and letter are joined by a hyphen.
    RecordClass(run, "10", " ");
    EXPECT_EQ(run.pupilClass, "10");
    RecordClass(run, "10", cp("Б"));
    EXPECT_EQ(cp1251ToUtf8(run.pupilClass), "10-Б");
}
