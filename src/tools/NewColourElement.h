#pragma once
// New colour and texture elements: the four kinds offered by the menu of the new_element
// button, the row source of a new element, where it goes, and its insertion into ListView1.
// The caller sets Busy around AddColourElement so that the table's change handler stays quiet.

#include <cstddef>
#include <optional>

#include "paramfile/RowTable.h"
#include "platform/MessageSink.h"

namespace kt {

// The menu items' Tags.
enum ColourElementTag : int {
    kColorShapeTag = 0,
    kColorTag = 1,
    kTextureShapeTag = 2,
    kTextureTag = 3,
};

// Element name and the extra attribute text that follows group="0" (" color=\"0\"" for
// ColorShape, " texture=\"0\"" for TextureShape, "" for the others).
struct ColourElementKind {
    Text Name;
    Text ExtraAttributes;
};

// The kind for a menu item's Tag 0..3; none for any other Tag.
std::optional<ColourElementKind> ColourElementKindForTag(int tag);

// The row source of a new element of this kind, e.g.
// <ColorShape edit="yes" group="0" color="0">ColorShape</ColorShape>.
Text ColourElementSource(const ColourElementKind& kind);

// The smallest color index that no row source of list uses in a color="..." attribute, as
// decimal text: a ColorShape shares the colour of every element with its index, so a new one
// gets an index of its own.
Text FirstFreeColourIndex(const RowTable& list);

// Where a new element is inserted: the first row at position 10 or later whose caption contains
// "-" (in a loaded table the first group header from row 10 on). When there is none, the
// position of the last row (so the element goes in before the root's closing row), and 0 for an
// empty table.
std::size_t ColourElementPosition(const RowTable& list);

// Coloshape1Click: inserts the element of the item's Tag at ColourElementPosition with
// caption and value N, marked "new", check box set; a ColorShape gets FirstFreeColourIndex. Returns
// its position; none for an unknown Tag. Raises TableFullError when the table already holds
// kMaxRows rows.
std::optional<std::size_t> AddColourElement(RowTable& list, int tag, MessageSink& sink);

}  // namespace kt
