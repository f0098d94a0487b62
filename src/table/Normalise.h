#pragma once
// Load-time normalisation: documentation order and group header rows.

#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"
#include "platform/Messages.h"
#include "platform/NameNumbers.h"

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

// What NormaliseOrder reads from a catalogue, worked out once for all the files of a run: a
// number for every name the entries hold, each slot's name and each name's first slot. Holds
// a reference to the catalogue, which must outlive it and stay unchanged.
struct OrderPlan {
    explicit OrderPlan(const Catalogue& catalogue);

    // Numbers a name that no entry holds (a group record's, say), so that Names numbers every
    // name the shaping steps look for; it has no slot. Returns its number.
    int AddName(std::string_view name);

    const Catalogue& Source;
    NameNumbers Names;           // the names of the entries; a file's captions are added to a copy
    std::vector<int> SlotName;   // the number of each slot's name; -1 for none
    std::vector<int> FirstSlot;  // by name number: the name's first slot, -1 for none
};

// NormaliseOrder with the plan of its catalogue.
void NormaliseOrder(RowTable& table, const OrderPlan& plan, bool& orderChanged);
// The same with the numbers of the rows' captions among plan.Names, which move with the rows.
void NormaliseOrder(RowTable& table, const OrderPlan& plan, bool& orderChanged,
                    CaptionNumbers& captions);

// Inserts one "- Group -" header row in front of the first row that starts each group (by
// GroupStarts; row 0 is never examined), and a header for the smoke group before the last row
// when no row starts it. Tables of fewer than 2 rows are left alone.
void InsertGroupHeaders(RowTable& table, const Catalogue& catalogue, MessageSink& sink,
                        Language language = Language::German);

// What InsertGroupHeaders reads from a catalogue, worked out once for all the files of a run:
// the group that each name's first group record starts, and the smoke group's name. Holds a
// reference to the catalogue, which must outlive it and stay unchanged.
class GroupHeaderPlan {
  public:
    GroupHeaderPlan(const Catalogue& catalogue, Language language);

    // The group that a row of the caption starts; none when it starts none. The view is into
    // the plan, or into found when the group had to be sought in the records.
    std::optional<std::string_view> GroupOf(const Text& caption, Text& found) const;
    // The same for a caption whose number among the plan's record names is known already (name,
    // -1 for none).
    std::optional<std::string_view> GroupOf(const Text& caption, int name, Text& found) const;
    // The number of a name among the record names; -1 for none.
    int NameNumber(std::string_view name) const { return names_.Find(name); }
    // The record names looked up.
    const NameNumbers& Names() const { return names_; }
    const Text& SmokeGroup() const { return smoke_; }

  private:
    // The group of the record name of that number; none for -1.
    std::optional<std::string_view> GroupOfRecord(int name) const;

    const Catalogue& catalogue_;
    bool indexed_ = false;      // GroupStarts fits 16-bit positions
    NameNumbers names_;         // the names of the records, without capitals
    std::vector<Text> groups_;  // by name number: the group its first record names
    Text smoke_;
};

// InsertGroupHeaders with the plan of its catalogue and language.
void InsertGroupHeaders(RowTable& table, const GroupHeaderPlan& plan, MessageSink& sink);
// The same with the numbers of the rows' captions (kept up to date with the header rows put in);
// recordOf gives the number among the plan's record names of each number of captions.Names.
void InsertGroupHeaders(RowTable& table, const GroupHeaderPlan& plan, MessageSink& sink,
                        CaptionNumbers& captions, const std::vector<int>& recordOf);

// The smoke group's name as the documentation in use spells it: "Rauch" or "Smoke", whichever
// of the two is one of its groups; with neither, the name in language.
Text SmokeGroupName(const Catalogue& catalogue, Language language);

}  // namespace kt
