#include "catalogue/NewElements.h"

// Placeholder until the new-element synchronisation lands.
namespace kt {
bool Look_for_new_elements(RowTable&, const Catalogue&, bool, MessageSink&) { return false; }
void InsertNewElement(RowTable&, const Text&, const Text&, MessageSink&) {}
}  // namespace kt
