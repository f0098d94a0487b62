#pragma once
// The rules of the search box Suchen: its list of used terms, the question asked before a
// search, and what a change of its text and the firing of SearchTimer decide.

#include <cstddef>
#include <vector>

#include "platform/MessageSink.h"
#include "platform/Messages.h"

namespace kt {

// The search list never grows beyond this many entries (the prompt, the stop entry and 254
// terms); further terms are searched but not remembered.
constexpr std::size_t kMaxSearchListEntries = 256;

// The fixed entries 0 (prompt) and 1 (stop entry) of the search list.
Text SearchPromptEntry(Language language);  // "neuer Suchbegriff" / "new search string"
Text SearchStopEntry(Language language);    // "suchen aus" / "stop searching"

// True when the term, lower-cased and trimmed, equals an entry of the list lower-cased
// (entries are not trimmed). Only the ASCII letters are folded.
bool SearchListContains(const std::vector<Text>& list, const Text& term);

// The question for the untrimmed term t, without its "?" (AskYesNo adds it):
// Nach "t" suchen / search for "t".
Text SearchQuestion(const Text& term, Language language);

// What SuchenChange does after it has disabled SearchTimer (it always does so first).
enum class SearchChangeAction {
    LeaveSearch,  // text is the stop entry (list entry 1): call FilterBoxChange
    Nothing,      // text is the prompt (list entry 0)
    StopTimer,    // text is blank: the timer stays disabled
    StartTimer,   // any other text: enable SearchTimer
};

// The decision for the box's current text; entries 0 and 1 are compared exactly.
SearchChangeAction SuchenChangeAction(const std::vector<Text>& list, const Text& text);

// For a confirmed search: true when the term is to be appended, untrimmed, to the list (it is
// not contained and the list holds fewer than kMaxSearchListEntries entries).
bool ShouldAppendSearchTerm(const std::vector<Text>& list, const Text& term);

// Appends the term when ShouldAppendSearchTerm; returns whether it did.
bool AppendSearchTerm(std::vector<Text>& list, const Text& term);

}  // namespace kt
