#include "tools/SearchRules.h"

#include "platform/Messages.h"
#include "platform/Ttunit.h"

namespace kt {

Text SearchPromptEntry(bool germanUi) {
    return Say(LanguageOf(germanUi), Msg::SearchPrompt);
}

Text SearchStopEntry(bool germanUi) {
    return Say(LanguageOf(germanUi), Msg::SearchStop);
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

Text SearchQuestion(const Text& term, bool germanUi) {
    return Say(LanguageOf(germanUi), Msg::SearchQuestion, {term});
}

SearchChangeAction SuchenChangeAction(const std::vector<Text>& list, const Text& text) {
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
