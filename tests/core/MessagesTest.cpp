// The message catalogue: every id has a German and an English text with the same placeholders,
// the English texts hold no German, and placeholders are filled by number.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LooksGerman.h"
#include "platform/Messages.h"

namespace kt {
namespace {

std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') {
            found.push_back(text.substr(i, 2));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(MessagesTest, EveryIdHasBothTextsWithTheSamePlaceholders) {
    const auto all = AllMessages();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(Msg::Count));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i) + ": " + all[i].English);
        EXPECT_EQ(static_cast<std::size_t>(all[i].Id), i) << "entry out of order";
        ASSERT_NE(all[i].German, nullptr);
        ASSERT_NE(all[i].English, nullptr);
        EXPECT_FALSE(std::string(all[i].German).empty());
        EXPECT_FALSE(std::string(all[i].English).empty());
        EXPECT_EQ(Placeholders(all[i].German), Placeholders(all[i].English));
        EXPECT_FALSE(test::LooksGerman(all[i].English));
        // Of the bytes above ASCII only the ellipsis (0x85) belongs to an English text.
        const std::string english = all[i].English;
        EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80 || c == '\x85';
        }));
    }
}

TEST(MessagesTest, SayFillsNumberedPlaceholdersInTheChosenLanguage) {
    EXPECT_EQ(Say(Language::English, Msg::CheckDuplicateElement, {"Radius", "MainRotor", "18"}),
              "The element Radius occurs again in MainRotor (first in line 18)");
    EXPECT_EQ(Say(Language::German, Msg::CheckUnknownElement, {"TipLos"}),
              "Das Element TipLos ist nicht dokumentiert");
    // Placeholders may come in any order; one without an argument stays; "%" alone stays.
    EXPECT_EQ(FillPlaceholders("%2 before %1, %3 and 100%", {"a", "b"}), "b before a, %3 and 100%");
    // An argument that holds a placeholder is not filled again.
    EXPECT_EQ(FillPlaceholders("%1 %2", {"%2", "x"}), "%2 x");
}

}  // namespace
}  // namespace kt
