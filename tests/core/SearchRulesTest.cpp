/*
 * Pins down how a list of search terms grows and what a change of the search text sets off. A list
 * starts with two fixed entries in the chosen language, and a term is appended only if
 * SearchListContains does not find it and the list holds fewer than 256 entries. That lookup trims
 * the term and ignores ASCII case, while SuchenChangeAction takes letter case into account, so a
 * text can start a search and still be refused as a new entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RecordingSink.h"
#include "platform/Ttunit.h"
#include "tools/SearchRules.h"

using namespace kt;

namespace {
// The prompt entry comes first and the stop entry second; the vectors expected further down rely
// on that order.
std::vector<Text> FreshList(bool germanUi = true) {
    return {SearchPromptEntry(LanguageOf(germanUi)), SearchStopEntry(LanguageOf(germanUi))};
}
}  // namespace

TEST(SearchRules, FixedEntries) {
    EXPECT_EQ(FreshList(true), (std::vector<Text>{"neuer Suchbegriff", "suchen aus"}));
    EXPECT_EQ(FreshList(false), (std::vector<Text>{"new search string", "stop searching"}));
}

TEST(SearchRules, SearchListContains) {
    std::vector<Text> list = FreshList();
    list.push_back("Rotor");
    list.push_back("heck ");
    const struct {
        const char* term;
        bool expected;
    } cases[] = {
        {"rotor ", true},        // trimmed and lower-cased term equals the entry lower-cased
        {"ROTOR", true},         //
        {"\t Rotor\r\n", true},  // control characters are trimmed too
        {"Roto", false},         //
        {"heck ", false},      // the stored entry keeps its blank; the trimmed term never equals it
        {"heck", false},       //
        {"Suchen Aus", true},  // the fixed entries take part
        {"NEUER SUCHBEGRIFF", true},
        {"", false},
        {"\xC4rger", false},  // only A..Z are folded: no entry "\xE4rger" matches either
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchListContains(list, c.term), c.expected) << '"' << c.term << '"';
    }
    // The two bytes E4 and C4 are one umlaut in small and capital form. Folding leaves both as
    // they are, so the entry and the term stay different.
    EXPECT_FALSE(SearchListContains({"\xE4rger"}, "\xC4rger"));
    EXPECT_FALSE(SearchListContains({}, "x"));
}

TEST(SearchRules, AppendingTerms) {
    std::vector<Text> list = FreshList();
    EXPECT_TRUE(AppendSearchTerm(list, "Rotor"));
    // Trimmed and lower-cased the term is "rotor", which equals the stored "Rotor" lower-cased, so
    // the list stays at three entries.
    EXPECT_FALSE(AppendSearchTerm(list, "rotor "));
    EXPECT_EQ(list.size(), 3u);

    std::vector<Text> blanks = FreshList();
    EXPECT_TRUE(AppendSearchTerm(blanks, "rotor "));
    // The first call stored "rotor " with its blank. The lookup trims the new term to "rotor",
    // which does not equal that entry, so the same text goes in twice.
    EXPECT_TRUE(AppendSearchTerm(blanks, "rotor "));
    EXPECT_EQ(blanks, (std::vector<Text>{"neuer Suchbegriff", "suchen aus", "rotor ", "rotor "}));

    // A stop entry typed with other letter case is searched but never remembered.
    std::vector<Text> stop = FreshList();
    EXPECT_EQ(SuchenChangeAction(stop, "Suchen aus"), SearchChangeAction::StartTimer);
    EXPECT_FALSE(ShouldAppendSearchTerm(stop, "Suchen aus"));
    EXPECT_FALSE(AppendSearchTerm(stop, "SUCHEN AUS "));
    EXPECT_EQ(stop.size(), 2u);
}

TEST(SearchRules, ListStopsGrowingAt256Entries) {
    std::vector<Text> list = FreshList();
    for (int i = 0; list.size() < kMaxSearchListEntries - 1; ++i) {
        // The assertion also ends the loop: a refused term would leave the size unchanged and the
        // condition true forever. Starting from the 2 fixed entries, 253 terms bring the list to
        // 255, one short of the limit.
        ASSERT_TRUE(AppendSearchTerm(list, "term" + DecimalText(i)));
    }
    EXPECT_TRUE(AppendSearchTerm(list, "last"));
    EXPECT_EQ(list.size(), 256u);
    EXPECT_TRUE(SearchListContains(list, "LAST"));  // entry 255 is still compared
    EXPECT_FALSE(AppendSearchTerm(list, "one more"));
    EXPECT_EQ(list.size(), 256u);
    EXPECT_EQ(list.back(), "last");

    // A longer list (never built by the rules) is compared to its end without wrapping.
    std::vector<Text> longer(300, "x");
    // Index 299 lies beyond 255, so a position counted in 8 bits would never reach it.
    longer[299] = "deep";
    EXPECT_TRUE(SearchListContains(longer, "deep"));
    EXPECT_FALSE(SearchListContains(longer, "y"));
}

TEST(SearchRules, SuchenChangeDecision) {
    const std::vector<Text> german = FreshList(true);
    const std::vector<Text> english = FreshList(false);
    const struct {
        // A pointer lets the rows share the two lists above, which have to outlive the table.
        const std::vector<Text>* list;
        const char* text;
        SearchChangeAction expected;
    } cases[] = {
        {&german, "suchen aus", SearchChangeAction::LeaveSearch},
        {&english, "stop searching", SearchChangeAction::LeaveSearch},
        {&english, "suchen aus", SearchChangeAction::StartTimer},
        {&german, "neuer Suchbegriff", SearchChangeAction::Nothing},
        {&german, "neuer suchbegriff", SearchChangeAction::StartTimer},
        {&english, "new search string", SearchChangeAction::Nothing},
        {&german, "", SearchChangeAction::StopTimer},
        {&german, "   ", SearchChangeAction::StopTimer},
        {&german, " \t\r\n", SearchChangeAction::StopTimer},
        {&german, "Rotor", SearchChangeAction::StartTimer},
        {&german, " rotor ", SearchChangeAction::StartTimer},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SuchenChangeAction(*c.list, c.text), c.expected) << '"' << c.text << '"';
    }
    // With no fixed entries in the list there is nothing to leave or ignore, so a text that is not
    // blank starts the timer.
    EXPECT_EQ(SuchenChangeAction({}, "x"), SearchChangeAction::StartTimer);
}

TEST(SearchRules, Question) {
    // The blank inside the quotes stays, since the question shows the term as typed. The question
    // mark is not part of this text; it is there only once AskYesNo has passed the question to the
    // sink.
    EXPECT_EQ(SearchQuestion("rotor ", Language::German), "Nach \"rotor \" suchen");
    EXPECT_EQ(SearchQuestion("rotor ", Language::English), "search for \"rotor \"");
    test::RecordingSink sink;
    AskYesNo(sink, SearchQuestion("Heck", Language::German));
    ASSERT_EQ(sink.Questions.size(), 1u);
    EXPECT_EQ(sink.Questions[0], "Nach \"Heck\" suchen?");
}
