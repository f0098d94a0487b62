#pragma once
// Load-time normalisation: documentation order and group header rows.

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"

namespace kt {

// "<" + next name + ">" of the element the catalogue lists after name; "" when not listed.
Text NextDocumentedElement(const Catalogue& catalogue, const Text& name);

// First row at or after start whose "<" + lower caption + ">" equals lower key; 0 when none.
std::size_t FindRowFrom(const RowTable& table, const Text& key, std::size_t start);

// Moves row from directly behind the row that stands at after, marks it "pos" (check box
// kept) and sets orderChanged. With from == after the row changes places with the row below;
// the last row has none, so then nothing happens. Never loses a row. RangeError when from or
// after is not a row.
void MoveRowAfter(RowTable& table, std::size_t from, std::size_t after, bool& orderChanged,
                  MessageSink& sink);

// Pulls each row's documented successor behind it, gathers colour/texture runs, steps over
// face blocks. Rows 0 to 3 never move. Sets orderChanged when a row moved.
void NormaliseOrder(RowTable& table, const Catalogue& catalogue, bool& orderChanged,
                    MessageSink& sink);

// Inserts one "- Group -" header row in front of the first row that starts each group (by
// GroupStarts; row 0 is never examined), and a "- Rauch -" header before the last row when no
// row starts the group Rauch. Tables of fewer than 2 rows are left alone.
void InsertGroupHeaders(RowTable& table, const Catalogue& catalogue, MessageSink& sink);

}  // namespace kt
