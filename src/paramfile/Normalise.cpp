#include "paramfile/Normalise.h"

// Placeholder until the load-time normalisation lands.
namespace kt {
Text NextDocumentedElement(const Catalogue&, const Text&) { return {}; }
std::size_t FindRowFrom(const RowTable&, const Text&, std::size_t) { return 0; }
void MoveRowAfter(RowTable&, std::size_t, std::size_t, bool&, MessageSink&) {}
void NormaliseOrder(RowTable&, const Catalogue&, bool&, MessageSink&) {}
void InsertGroupHeaders(RowTable&, const Catalogue&, MessageSink&) {}
}  // namespace kt
