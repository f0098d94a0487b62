#pragma once
// A parameter file read for the model check and for scripted edits: its rows in file order as
// the reader makes them (nothing moved, nothing added), where each row stands in the file and
// among the elements, the reader's messages with the lines they belong to, and where each row
// stands in the table that the editor and --dump show.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"
#include "table/LoadDocument.h"

namespace kt {

// A list that is made once and then only read, so that every file row in the same element
// holds the same list instead of a copy of it (a file has hundreds of rows, few elements).
template <class T>
class SharedList {
  public:
    SharedList() = default;
    explicit SharedList(std::vector<T> items)
        : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    const T& back() const { return items_->back(); }
    const T* begin() const { return items_ ? items_->data() : nullptr; }
    const T* end() const { return items_ ? items_->data() + items_->size() : nullptr; }

  private:
    std::shared_ptr<const std::vector<T>> items_;
};

// A row of the file.
struct FileRow {
    std::uint32_t Line = 0;  // the line the row begins on, from 1
    // The tag name of an element's row ("Mass", "Contacts/"); "" for a row that no element's
    // opening tag begins (the declaration, a closing tag of its own, text before the first tag).
    Text Name;
    SharedList<Text> Ancestors;        // the names of the elements around it, outermost first
    std::size_t Parent = 0;            // which element it lies in (the same number: the same one)
    SharedList<std::size_t> Within;    // the numbers of the elements around it, outermost first
    std::size_t Opens = 0;             // the number of the element whose block it opens; 0 for none
    std::optional<std::size_t> Shown;  // its position in the editor's table
};

// A row of the editor's table.
struct ShownRow {
    Text Caption;
    std::optional<std::size_t> File;  // the file row it shows; none for a header or a new row
    bool Header = false;              // a group header row
    bool New = false;                 // a documented element that the file lacks
};

enum class ReaderMessageKind {
    Tag,       // a "<" without ">" or the reverse
    Nesting,   // a closing tag that does not close the open element
    Unclosed,  // elements still open at the end of the file
    Other,
};

// A message of the reader, with its line and in both languages (the window shows the German one
// in either language).
struct ReaderMessage {
    std::uint32_t Line = 0;
    ReaderMessageKind Kind = ReaderMessageKind::Other;
    Text German;   // as the reader shows it
    Text English;  // the same said in English
};

// A one-line element whose closing tag names another element: <Mass>1</Mas>.
struct ClosingTagMismatch {
    std::uint32_t Line = 0;
    Text Opening;  // "<Mass>"
    Text Closing;  // "</Mas>"
};

struct ModelRows {
    RowTable Rows;                // the file's rows in file order, with their row sources
    std::vector<FileRow> File;    // one per row of Rows
    std::vector<ShownRow> Shown;  // the editor's table, row by row
    std::vector<ReaderMessage> Messages;
    std::vector<ClosingTagMismatch> Mismatches;
    std::uint32_t LineCount = 0;
};

// Reads the lines as the open command does and the table it would show. Raises what the open
// command's reading raises for a file it refuses (TableFullError, RangeError, OverflowError);
// refusedAtLine, when given, is then set to the line being read.
ModelRows ReadModelRows(const std::vector<Text>& lines, const Catalogue& catalogue,
                        Language language, std::uint32_t* refusedAtLine = nullptr);
ModelRows ReadModelRows(const TextLines& lines, const Catalogue& catalogue, Language language,
                        std::uint32_t* refusedAtLine = nullptr);
// The same with the shaping plan of the catalogue and language, for a run over many files.
ModelRows ReadModelRows(const TextLines& lines, const ShapePlan& plan,
                        std::uint32_t* refusedAtLine = nullptr);
ModelRows ReadModelRows(const std::vector<Text>& lines, const ShapePlan& plan,
                        std::uint32_t* refusedAtLine = nullptr);

// The element path of a file row as the scripted edits name it: "project/Visual/Offset".
Text ElementPath(const FileRow& row);

}  // namespace kt
