#pragma once
// How scripted edits name an element of a file: by its name, by a path of names separated by
// "/" for a name that occurs more than once ("MainRotor/Position", "/project/Mass" from the
// root), or by its row in the editor's table as --dump numbers it ("#12"). Names are compared
// ignoring ASCII case.

#include <cstddef>
#include <optional>
#include <vector>

#include "tools/ModelRows.h"

namespace kt {

enum class AddressOutcome {
    Found,      // Row is the element
    NotFound,   // no element of that name or path, and no such row
    Ambiguous,  // Candidates are the elements it names
    Missing,    // a documented element that the file lacks (the editor adds it)
    Header,     // "#N" of a group header row
};

struct AddressResult {
    AddressOutcome Outcome = AddressOutcome::NotFound;
    std::size_t Row = 0;                  // Found: the file row
    std::vector<std::size_t> Candidates;  // Ambiguous: the file rows, in file order
};

AddressResult FindElement(const ModelRows& model, const Text& name);

// Why name found no single element, in the interface language; for Ambiguous one line per
// candidate follows, each "  PATH  #N" (the path and the row to name it by).
Text AddressProblem(const ModelRows& model, const Text& name, const AddressResult& result,
                    bool germanUi);

}  // namespace kt
