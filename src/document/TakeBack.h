#pragma once
// Another version of the open file (the file on disk, a backup copy, any other parameter file)
// compared with the document, and its values taken back into the document. A take changes the
// document as the user's own edits do, one step of the history each; it never deletes an
// element, and it keeps every byte of a row that it does not take.

#include <cstddef>
#include <vector>

#include "document/Document.h"
#include "tools/ModelCompare.h"

namespace kt {

struct VersionComparison {
    TableAsFile Here;  // the document as the file its rows make ("first")
    ModelRows There;   // the other version ("second")
    std::vector<ElementDifference> Differences;
};

// The document's rows compared with there, in the order of there.
VersionComparison CompareWithVersion(const Document& doc, ModelRows there, Language language);

// Why a difference is not taken.
enum class TakeRefusal {
    None,            // it can be taken
    OnlyHere,        // an element only the document has: a take never deletes
    NotInTable,      // an element only there that the table has no row for
    WriteProtected,  // the element is write-protected here (as for typing a value)
    ExpertOnly,      // write protection changes in expert mode only
    Unreadable,      // a row without an opening tag
};

// The refusal in the interface language.
Text TakeRefusalText(TakeRefusal refusal, Language language);

// The table row that difference i concerns (for an element only there, the row that would
// take it); none when the table has no such row.
std::optional<std::size_t> TableRowOf(const Document& doc, const VersionComparison& comparison,
                                      std::size_t i);

// Whether difference i can be taken now (expertMode: write protection may change).
TakeRefusal CanTake(const Document& doc, const VersionComparison& comparison, std::size_t i,
                    bool expertMode);

// Takes difference i as one change of the history; the refusal when it cannot be taken (the
// document is unchanged then).
TakeRefusal TakeDifference(Document& doc, const VersionComparison& comparison, std::size_t i,
                           bool expertMode);

// Takes every difference that can be taken, all as one change of the history.
struct TakeAllResult {
    std::size_t Taken = 0;
    std::size_t Refused = 0;
};
TakeAllResult TakeAllDifferences(Document& doc, const VersionComparison& comparison,
                                 bool expertMode);

}  // namespace kt
