#include <gtest/gtest.h>

#include "platform/Utf8.h"

using namespace kt;

TEST(Utf8, EveryWindows1252ByteComesBackThroughUtf8) {
    Text all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = Utf8FromWin1252(all);
    const Win1252FromUtf8Result back = Win1252FromUtf8(utf8);
    ASSERT_TRUE(back.Complete());
    EXPECT_EQ(back.Converted, all);
    EXPECT_EQ(Utf8FromWin1252("J\xFCrgen \x80"), "J\xC3\xBCrgen \xE2\x82\xAC");
}

TEST(Utf8, MalformedSequencesAreNoUtf8) {
    for (const std::string& bad : {
             std::string("\xFC"),              // a Latin-1 byte alone
             std::string("a\xC3"),             // cut short
             std::string("\xC0\xAF"),          // overlong "/"
             std::string("\xED\xA0\x80"),      // a surrogate
             std::string("\xF4\x90\x80\x80"),  // beyond U+10FFFF
             std::string("\x80"),              // a continuation byte alone
         }) {
        EXPECT_FALSE(Win1252FromUtf8(bad).ValidUtf8) << bad;
    }
}

TEST(Utf8, CharactersWithoutAByteAreNamedOnceInOrder) {
    // U+2603 snowman, U+4E2D, then the snowman again; the euro sign has a byte (80).
    const Win1252FromUtf8Result r =
        Win1252FromUtf8("\xE2\x98\x83 \xE2\x82\xAC \xE4\xB8\xAD \xE2\x98\x83");
    EXPECT_TRUE(r.ValidUtf8);
    EXPECT_FALSE(r.Complete());
    EXPECT_EQ(r.Refused, (std::u32string{U'\u2603', U'\u4E2D'}));
    EXPECT_EQ(CharacterName(U'\u2603'), "\xE2\x98\x83 (U+2603)");
    EXPECT_EQ(CharacterName(U'\n'), "U+000A");
}
