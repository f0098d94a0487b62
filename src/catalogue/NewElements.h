#pragma once
// New-element synchronisation: documented elements the file lacks become rows marked "new".

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"

namespace kt {

// Inserts a row for every documented element missing from table; true when any was inserted.
bool Look_for_new_elements(RowTable& table, const Catalogue& catalogue, bool germanUi,
                           MessageSink& sink);

// Inserts one new row for name at the end of group (or before the last row), marked "new".
void InsertNewElement(RowTable& table, const Text& group, const Text& name, MessageSink& sink);

}  // namespace kt
