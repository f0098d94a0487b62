/*
 * Holds the search box's decisions apart from the window, as functions of the term list and the
 * text passed in. Entries 0 and 1 of the list are the fixed ones, and confirmed terms are appended
 * behind them.
 */
#include "tools/SearchRules.h"

#include "platform/Messages.h"
#include "platform/Ttunit.h"

namespace kt {

Text SearchPromptEntry(Language language) {
    return Say(language, Msg::SearchPrompt);
}

Text SearchStopEntry(Language language) {
    return Say(language, Msg::SearchStop);
}

bool SearchListContains(const std::vector<Text>& list, const Text& term) {
    const Text k = Trim(LowerAscii(term));
    for (const Text& entry : list) {
        if (LowerAscii(entry) == k) {
            return true;
        }
    }
    return false;
}

Text SearchQuestion(const Text& term, Language language) {
    return Say(language, Msg::SearchQuestion, {term});
}

SearchChangeAction SuchenChangeAction(const std::vector<Text>& list, const Text& text) {
    // The size tests come first so that a list without its fixed entries is not indexed past its
    // end.
    if (list.size() > 1 && text == list[1]) {
        return SearchChangeAction::LeaveSearch;
    }
    if (!list.empty() && text == list[0]) {
        return SearchChangeAction::Nothing;
    }
    if (Trim(text).empty()) {
        return SearchChangeAction::StopTimer;
    }
    return SearchChangeAction::StartTimer;
}

bool ShouldAppendSearchTerm(const std::vector<Text>& list, const Text& term) {
    // The term is stored untrimmed, although the containment test trims and lower-cases it: "MASS
    // " is refused when "Mass" is listed.
    return list.size() < kMaxSearchListEntries && !SearchListContains(list, term);
}

bool AppendSearchTerm(std::vector<Text>& list, const Text& term) {
    if (!ShouldAppendSearchTerm(list, term)) {
        return false;
    }
    list.push_back(term);
    return true;
}

}  // namespace kt
