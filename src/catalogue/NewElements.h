#pragma once
// New-element synchronisation: documented elements the file lacks become rows marked "new".

#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"
#include "platform/NameNumbers.h"

namespace kt {

// Inserts a row for every documented element missing from table, at the end of its group;
// true when any was inserted. Entries containing " />" are never inserted. Rows are only added.
// Raises TableFullError when the table fills up.
bool Look_for_new_elements(RowTable& table, const Catalogue& catalogue, Language language,
                           MessageSink& sink);

// What Look_for_new_elements reads from a catalogue, worked out once for all the files of a
// run: each entry's group title or element name, and whether it may be added. Holds a
// reference to the catalogue, which must outlive it and stay unchanged.
class NewElementPlan {
  public:
    NewElementPlan(const Catalogue& catalogue, Language language);

    // The number of a name among the element names the plan may add; -1 for none.
    int NameNumber(std::string_view name) const { return names_.Find(name); }
    // The element names the plan may add.
    const NameNumbers& Names() const { return names_; }

  private:
    friend bool Look_for_new_elements(RowTable& table, const NewElementPlan& plan,
                                      MessageSink& sink, const CaptionNumbers* captions,
                                      const std::vector<int>* elementOf);
    enum class Kind : unsigned char {
        Group,    // a group title: the elements after it belong to Name
        Element,  // an element that is added when the file lacks it
        Skip,     // neither (no name, or shown as an empty element)
        AsRead    // worked out file by file, where the reading raises
    };
    struct Entry {
        Kind What = Kind::Skip;
        int Number = -1;  // Element: the number of Name in names_
        Text Name;
    };
    const Catalogue& catalogue_;
    Text firstGroup_;
    std::vector<Entry> entries_;
    NameNumbers names_;  // the names of the Element entries
};

// Look_for_new_elements with the plan of its catalogue and language; with the numbers of the
// rows' captions, elementOf giving the number among the plan's element names of each number of
// captions->Names.
bool Look_for_new_elements(RowTable& table, const NewElementPlan& plan, MessageSink& sink,
                           const CaptionNumbers* captions = nullptr,
                           const std::vector<int>* elementOf = nullptr);

// Inserts one new row for name, marked "new", check box cleared: with value "1" before the
// header row that follows the group's header row (or before the last row when the group is the
// last one); when the group has no header row (or the table has fewer than 6 rows), with value
// group + "!" before the last row (at 0 in an empty table). Colour and texture elements get
// group="1" in their source.
void InsertNewElement(RowTable& table, const Text& group, const Text& name, MessageSink& sink);

// True when a row from index 2 on has the caption name (ASCII case ignored).
bool ElementPresent(const RowTable& table, const Text& name);

// Where a new element of group goes: the index of the next header row after the group's
// header row "- group -" (case ignored, sought from row 3), or of the last row when no header
// follows; none when the table has fewer than 6 rows or the group has no header row.
std::optional<std::size_t> GroupEnd(const RowTable& table, const Text& group);

}  // namespace kt
