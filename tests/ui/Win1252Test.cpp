/*
 * Converts Windows-1252 bytes to QString and back, and expects text outside the code page to be
 * refused, not replaced.
 */
#include <gtest/gtest.h>

#include "platform/qt/Win1252.h"

using namespace kt;

TEST(Win1252, RoundTripsEveryByte) {
    std::string all;
    // Includes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves undefined; they must
    // survive too.
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::optional<std::string> back = FromQString(ToQString(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Win1252, KnowsTheHighCharactersAndRefusesOthers) {
    EXPECT_EQ(ToQString("\x80\xE4\x96"), QString::fromUtf8("\u20AC\u00E4\u2013"));
    EXPECT_EQ(FromQString(QString::fromUtf8("\u00DF\u2026")), std::string("\xDF\x85"));
    EXPECT_FALSE(FromQString(QString::fromUtf8("a\u4E2Db")).has_value());
    // U+4E2D occurs twice but is listed once, in order of first appearance.
    EXPECT_EQ(UnencodableCharacters(QString::fromUtf8("a\u4E2Db\u4E2D\u03A9")),
              QString::fromUtf8("\u4E2D\u03A9"));
}
