#pragma once
// Load-time normalisation: documentation order and group header rows.

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"

namespace kt {

// "<" + next name + ">" of the element the catalogue lists after name; "" when not listed.
Text NextDocumentedElement(const Catalogue& catalogue, const Text& name);

// First row at or after start whose "<" + lower caption + ">" equals lower key; 0 when none.
std::size_t FindRowFrom(const RowTable& table, const Text& key, std::size_t start);

// Moves row from directly behind row after (from >= after), marks it "pos", sets orderChanged.
void MoveRowAfter(RowTable& table, std::size_t from, std::size_t after, bool& orderChanged,
                  MessageSink& sink);

// Pulls each row's documented successor behind it, gathers colour/texture runs, steps over
// face blocks. Sets orderChanged when a row moved.
void NormaliseOrder(RowTable& table, const Catalogue& catalogue, bool& orderChanged,
                    MessageSink& sink);

// Inserts "- Group -" header rows in front of the first element of each group, and a
// "- Rauch -" header before the last row when no row starts the group Rauch.
void InsertGroupHeaders(RowTable& table, const Catalogue& catalogue, MessageSink& sink);

}  // namespace kt
