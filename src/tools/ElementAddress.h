#pragma once
// How scripted edits and comparisons name an element of a file.
//
// Every element has an address: the names of the elements it lies in and its own, separated by
// "/", below the file's root element ("RotorHead/Hinge", "Mass"). A name that its parent holds
// more than once carries which one it is, from 1 in file order ("Color[2]", "Face[3]/Position").
// The address depends only on the nesting and on the order of elements of the same name, so it
// stays when rows move or other elements come and go. Where the file has more than one
// top-level element, addresses start at the top ("/project/Mass", "/Extra").
//
// An element can also be named by a shorter or longer path: its name alone or a tail of its
// path, when that names one element ("Hinge", "TailRotor/Position"), a path from the top with
// a leading "/" ("/project/Mass"), or its row in the editor's table as --dump numbers it
// ("#12"). "[1]" may be given for a name that occurs once. Names are compared ignoring ASCII
// case.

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

// The address of every file row, in file order; "" for a row that begins no element (the
// declaration, a closing tag on a line of its own, text before the first tag).
std::vector<Text> ElementAddresses(const std::vector<FileRow>& rows);

// The element that name names: its address first, then a tail of a path (see above).
AddressResult FindElement(const ModelRows& model, const Text& name);

// Why name found no single element, in the interface language; for Ambiguous one line per
// candidate follows, each "  ADDRESS  #N  (line L)" (the address, and the row to name it by).
Text AddressProblem(const ModelRows& model, const Text& name, const AddressResult& result,
                    Language language);

}  // namespace kt
