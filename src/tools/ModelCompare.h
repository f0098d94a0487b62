#pragma once
// Two versions of a parameter file compared element by element. Elements are paired by their
// address (see ElementAddress.h), so rows that only moved pair up as they are; what differs is
// an element's value, an element that only one side has, or one of the attributes that the
// editor shows and changes (edit, group, color, texture). Nothing here writes a file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "paramfile/RowTable.h"
#include "tools/ModelRows.h"

namespace kt {

enum class DifferenceKind {
    Value,      // both have the element, with other values
    OnlyFirst,  // only the first has the element
    OnlySecond,
    Attribute,  // an attribute differs, or only one side has it (Attribute names it)
    Moved,      // the element stands elsewhere among the others (only when asked for)
};

struct ElementDifference {
    DifferenceKind Kind = DifferenceKind::Value;
    Text Address;
    Text Attribute;                        // Attribute: "edit", "group", "color" or "texture"
    std::optional<Text> First;             // the value or attribute in the first; none: not there
    std::optional<Text> Second;            // the same in the second
    std::optional<std::size_t> FirstRow;   // the element's file row in the first
    std::optional<std::size_t> SecondRow;  // the same in the second
    std::uint32_t FirstLine = 0;           // the line its row begins on, 0 when not there
    std::uint32_t SecondLine = 0;
};

struct CompareOptions {
    bool Order = false;  // also report elements that stand elsewhere among the others
};

// The differences between first and second, in the order of second: each element of second
// with its own differences, the elements only first has after the element they follow there
// (those before every shared element first). Rows that begin no element (the declaration, a
// closing tag on its own line) are not compared.
std::vector<ElementDifference> CompareModels(const ModelRows& first, const ModelRows& second,
                                             const CompareOptions& options = {});

// The attributes that a comparison looks at, in the order it reports them.
const std::vector<Text>& ComparedAttributes();

// The value of attribute name in the opening tag of a row source (its text up to the first
// ">"), none when the tag has no such attribute.
std::optional<Text> TagAttribute(std::string_view source, const Text& name);

// The row source of an element here after taking one Value or Attribute difference from the
// element's row source there: a value is taken with everything behind there's opening tag
// (the value and the closing tag, all its lines); an attribute is set to there's value, added
// at the end of here's opening tag, or removed with the blank before it. The rest of here stays
// byte for byte, so taking every difference of an element whose tags differ only in the
// values of these attributes gives there's source. None when a source has no opening tag or the
// difference is of another kind.
std::optional<Text> TakenSource(const Text& here, std::string_view there,
                                const ElementDifference& difference);

// The file at path read as the open command reads it, for a comparison: raises InOutError when
// it cannot be read or the editor refuses it (see CheckParameterBytes), and what ReadModelRows
// raises. The reader's messages are kept in the result; nothing is shown.
ModelRows ReadModelForComparison(const std::string& path, Language language);

// The rows of a table (an open document) as the file its row sources make would read, with
// the table row of each file row; rows that are not written (headers, new elements) are left
// out, as saving leaves them out.
struct TableAsFile {
    ModelRows Model;
    std::vector<std::size_t> TableRow;  // per file row of Model
};
TableAsFile ReadTableForComparison(const RowTable& table, Language language);

}  // namespace kt
