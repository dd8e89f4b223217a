/*
 * Pins the conversion between CP1251 bytes and Unicode both ways, for whole UTF-8 strings and
 * single code points, along with the '?' and the flag that report input the code page cannot hold.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace znannia;

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    bool ok = false;
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all), &ok), all);
    EXPECT_TRUE(ok);
}

TEST(Cp1251, KnownLettersAndTheUnassignedByte) {
    struct Case {
        unsigned char byte;
        char32_t cp;
    };
    // Byte 0x98 has no character in the code page; giving it the private-use code point U+E098 is
    // what lets all 256 bytes survive the round trip.
    const Case cases[] = {
        {0xC0, U'А'}, {0xFF, U'я'}, {0xB2, U'І'}, {0xB3, U'і'}, {0xAA, U'Є'}, {0xBF, U'ї'},
        {0xA5, U'Ґ'}, {0xB4, U'ґ'}, {0xB9, U'№'}, {0x85, U'…'}, {0xB6, U'¶'}, {0x98, 0xE098},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1251ToUnicode(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(unicodeToCp1251(c.cp), c.byte) << int(c.byte);
    }
}

TEST(Cp1251, UnmappableAndBrokenInputIsReplacedAndReported) {
    bool ok = true;
    // Each stray byte gets its own mark: E2 82 gives two, while the complete three-byte character
    // below gives one.
    EXPECT_EQ(utf8ToCp1251("a\xE2\x82", &ok), "a??"); // truncated sequence
    EXPECT_FALSE(ok);
    EXPECT_EQ(utf8ToCp1251("日", &ok), "?");
    EXPECT_FALSE(ok);
    EXPECT_EQ(utf8ToCp1251("Київ", &ok), "\xCA\xE8\xBF\xE2");
    EXPECT_TRUE(ok);
}
