#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "document/WriteBack.h"

using namespace kt;
using kt::test::RecordingSink;

namespace {

// The document's ListView1 rows with the editor state, as the window holds them.
struct Tables {
    kt::Document doc{nullptr};
    RowTable built;  // the rows given to the document
    const RowTable& list = doc.Rows();
    EditorState state;
    RecordingSink sink;

    // Appends a ListView1 row with its source; the value is what the reader would show.
    RowRef Add(const Text& caption, const Text& value, const Text& source, const Text& mark = "") {
        const std::size_t i = built.AppendRow(caption, value, Contains(source, "yes"));
        if (!mark.empty()) {
            built.At(i).SetMark(mark);
        }
        built.SetRowSource(i, source);
        doc.Assign(built, "model.xml");
        return {ViewKind::List, built.At(i).Id};
    }
    // Removes ListView1 row i.
    void Remove(std::size_t i) {
        built.DeleteRow(i);
        doc.Assign(built, "model.xml");
    }
    // FilterView's reference to ListView1 row i.
    RowRef Filter(std::size_t i) const { return {ViewKind::Filter, list.At(i).Id}; }
    // The editor panel filled for row with value (as the timer fills it).
    void Select(const RowRef& row, const Text& editorValue) {
        state.SelectedRow = row;
        state.EditedRow = row;
        state.EditorValue = editorValue;
    }
    StoreResult Store(const std::vector<Text>& values, bool groupChanged = false,
                      const Text& oldGroup = "", const Text& newGroup = "") {
        return StoreEditedValue(doc, state, values, groupChanged, oldGroup, newGroup, sink);
    }
};

}  // namespace

TEST(StoreEditedValue, ReplacesOnlyTheValueBetweenTheTags) {
    Tables d;
    d.Add("project", "", "<project>");
    const Text source = "  <Radius edit=\"yes\" group=\"1\" tip=\"0.35\">0.35</Radius>";
    const RowRef row = d.Add("Radius", "0.35", source);
    d.Select(row, "0.35");

    const StoreResult r = d.Store({"0.4"});
    EXPECT_TRUE(r.SourceChanged);
    EXPECT_FALSE(r.GroupHintsChanged);
    EXPECT_EQ(d.list.GetRowSource(1),
              "  <Radius edit=\"yes\" group=\"1\" tip=\"0.35\">0.4</Radius>");
    EXPECT_EQ(d.list.At(1).Value(), "0.4");
    EXPECT_EQ(d.state.EditorValue, "0.4");
    EXPECT_EQ(d.list.GetRowSource(0), "<project>");
    EXPECT_TRUE(d.sink.Messages.empty());

    // Leaving the field again without typing finds the stored value and does nothing.
    EXPECT_FALSE(d.Store({"0.4"}).SourceChanged);
    EXPECT_EQ(d.list.GetRowSource(1),
              "  <Radius edit=\"yes\" group=\"1\" tip=\"0.35\">0.4</Radius>");
}

TEST(StoreEditedValue, NothingHappensWithoutARealChange) {
    struct Case {
        const char* name;
        std::vector<Text> values;
        bool noEditedRow;
    };
    const Case cases[] = {
        {"unchanged", {"4.2"}, false},
        {"cleared", {""}, false},
        {"all fields cleared", {"", "", ""}, false},
        {"no edited row", {"5"}, true},
    };
    for (const Case& c : cases) {
        Tables d;
        const Text source = "<Mass edit=\"yes\" group=\"2\">4.2</Mass>";
        const RowRef row = d.Add("Mass", "4.2", source);
        d.Select(row, "4.2");
        if (c.noEditedRow) {
            d.state.EditedRow.reset();
        }
        const StoreResult r = d.Store(c.values);
        EXPECT_FALSE(r.SourceChanged) << c.name;
        EXPECT_EQ(d.list.GetRowSource(0), source) << c.name;
        EXPECT_EQ(d.list.At(0).Value(), "4.2") << c.name;
        EXPECT_EQ(d.state.EditorValue, "4.2") << c.name;
        EXPECT_TRUE(d.sink.Messages.empty()) << c.name;
    }
}

TEST(StoreEditedValue, JoinsTheFieldsOfAMultiValuePanel) {
    struct Case {
        std::vector<Text> values;
        const char* written;
    };
    const Case cases[] = {
        {{"1", "2", "3"}, "1,2,3"},
        {{"", "2", "3"}, "2,3"},
        {{"1", ""}, "1,"},
        {{"1", "", "3"}, "1,,3"},
    };
    for (const Case& c : cases) {
        Tables d;
        const RowRef row = d.Add("Pos", "0,0,0", "<Pos edit=\"yes\">0,0,0</Pos>");
        d.Select(row, "0,0,0");
        EXPECT_TRUE(d.Store(c.values).SourceChanged) << c.written;
        EXPECT_EQ(d.list.GetRowSource(0), "<Pos edit=\"yes\">" + Text(c.written) + "</Pos>");
        EXPECT_EQ(d.list.At(0).Value(), c.written);
    }
}

TEST(StoreEditedValue, EditingANewRowRemovesItsMark) {
    Tables d;
    const RowRef row = d.Add("Gyro", "1", "<Gyro edit=\"no\" group=\"5\">1</Gyro>", "new");
    d.Select(row, "1");
    EXPECT_TRUE(d.Store({"2"}).SourceChanged);
    EXPECT_EQ(d.list.At(0).SubItems, (std::vector<Text>{"2"}));
    EXPECT_EQ(d.list.GetRowSource(0), "<Gyro edit=\"no\" group=\"5\">2</Gyro>");
}

TEST(StoreEditedValue, GroupChangeRewritesTheAttribute) {
    Tables d;
    const RowRef row = d.Add("Mass", "4.2", "<Mass edit=\"yes\" group=\"0\">4.2</Mass>");
    d.Select(row, "4.2");
    const StoreResult r = d.Store({"4.2"}, true, "0", "2");
    EXPECT_TRUE(r.SourceChanged);
    EXPECT_TRUE(r.GroupHintsChanged);
    EXPECT_EQ(r.NewGroup, "2");
    EXPECT_EQ(d.list.GetRowSource(0), "<Mass edit=\"yes\" group=\"2\">4.2</Mass>");
    EXPECT_EQ(d.list.At(0).Value(), "4.2");

    // Without a group attribute the source keeps its attributes, the value is still stored
    // and the hints still move.
    Tables e;
    const RowRef plain = e.Add("Mass", "4.2", "<Mass edit=\"yes\">4.2</Mass>");
    e.Select(plain, "4.2");
    const StoreResult s = e.Store({"5"}, true, "0", "2");
    EXPECT_TRUE(s.GroupHintsChanged);
    EXPECT_EQ(e.list.GetRowSource(0), "<Mass edit=\"yes\">5</Mass>");
}

TEST(StoreEditedValue, OldValueNotInSourceShowsTheMessage) {
    struct Case {
        const char* source;
        const char* editorValue;
    };
    const Case cases[] = {
        {"<Name edit=\"yes\"></Name>", ""},  // an empty value never counts as found
        {"<Mass edit=\"yes\">4.2</Mass>", "7"},
    };
    for (const Case& c : cases) {
        Tables d;
        const RowRef row = d.Add("X", "", c.source, "new");
        d.Select(row, c.editorValue);
        const StoreResult r = d.Store({"1"}, true, "0", "2");
        EXPECT_FALSE(r.SourceChanged);
        EXPECT_FALSE(r.GroupHintsChanged);
        ASSERT_EQ(d.sink.Messages.size(), 1u);
        EXPECT_EQ(d.sink.Messages[0],
                  "Old Value:" + Text(c.editorValue) + " nicht in " + c.source + " gefunden!");
        EXPECT_EQ(d.list.GetRowSource(0), c.source);
        EXPECT_EQ(d.list.At(0).SubItems, (std::vector<Text>{"", "new"}));
        EXPECT_EQ(d.state.EditorValue, c.editorValue);
    }
}

// A value that would make its line longer than the reader takes is not stored: read again, the
// line would be cut off and the element's closing tag with it.
TEST(StoreEditedValue, AValueTooLongForItsLineIsRefusedWithAMessage) {
    for (const bool german : {true, false}) {
        Tables d;
        const Text source = "<ModelName edit=\"yes\">Falke</ModelName>";
        const RowRef row = d.Add("ModelName", "Falke", source);
        d.Select(row, "Falke");
        const StoreResult r = StoreEditedValue(d.doc, d.state, {Text(6000, 'x')}, false, "", "",
                                               d.sink, LanguageOf(german));
        EXPECT_FALSE(r.SourceChanged);
        EXPECT_EQ(d.list.GetRowSource(0), source);
        EXPECT_EQ(d.sink.Messages, std::vector<Text>{LineTooLongText(LanguageOf(german))});
        EXPECT_TRUE(Contains(LineTooLongText(LanguageOf(german)), "5000"));
        EXPECT_FALSE(d.doc.Unsaved());
        // Up to the limit the value is stored.
        const Text longest(5000 - std::string("</ModelName>").size(), 'y');
        EXPECT_TRUE(
            StoreEditedValue(d.doc, d.state, {longest}, false, "", "", d.sink, LanguageOf(german))
                .SourceChanged);
    }
}

TEST(StoreEditedValue, EditThroughFilterViewReachesTheListRowAndItsSource) {
    Tables d;
    d.Add("project", "", "<project>");
    d.Add("Mass", "4.2", "<Mass edit=\"yes\">4.2</Mass>");
    d.Add("Gyro", "1", "<Gyro edit=\"yes\">1</Gyro>", "new");
    const RowRef filtered = d.Filter(2);
    d.Select(filtered, "1");

    EXPECT_TRUE(d.Store({"3"}).SourceChanged);
    EXPECT_EQ(d.list.GetRowSource(2), "<Gyro edit=\"yes\">3</Gyro>");
    EXPECT_EQ(d.list.At(2).SubItems, (std::vector<Text>{"3"}));
    EXPECT_EQ(d.list.GetRowSource(1), "<Mass edit=\"yes\">4.2</Mass>");
}

TEST(StoreEditedValue, ARowThatIsGoneTakesNoValue) {
    // A FilterView row names its document row, not a position: with a row removed in front
    // of it the value still reaches it, and once it is gone it reaches no other row.
    {
        Tables d;
        d.Add("Mass", "4.2", "<Mass edit=\"yes\">4.2</Mass>");
        d.Add("Gyro", "4.2", "<Gyro edit=\"yes\">4.2</Gyro>");
        d.Add("Tail", "4.2", "<Tail edit=\"yes\">4.2</Tail>");
        d.Select(d.Filter(1), "4.2");
        d.Remove(0);
        EXPECT_TRUE(d.Store({"9"}).SourceChanged);
        EXPECT_EQ(d.list.GetRowSource(0), "<Gyro edit=\"yes\">9</Gyro>");
        EXPECT_EQ(d.list.GetRowSource(1), "<Tail edit=\"yes\">4.2</Tail>");
        d.Remove(0);
        EXPECT_FALSE(d.Store({"7"}).SourceChanged);
        EXPECT_EQ(d.list.GetRowSource(0), "<Tail edit=\"yes\">4.2</Tail>");
    }
    // The ListView1 row itself removed.
    {
        Tables d;
        d.Add("Mass", "4.2", "<Mass edit=\"yes\">4.2</Mass>");
        const RowRef gone = d.Add("Gyro", "4.2", "<Gyro edit=\"yes\">4.2</Gyro>");
        d.Select(gone, "4.2");
        d.Remove(1);
        EXPECT_FALSE(d.Store({"9"}).SourceChanged);
        EXPECT_EQ(d.list.GetRowSource(0), "<Mass edit=\"yes\">4.2</Mass>");
        EXPECT_EQ(d.list.At(0).Value(), "4.2");
    }
}

// The value reaches the row the editor was filled for, never the one selected meanwhile: a
// selection that moved (in either view) before the field was left once took the value.
TEST(StoreEditedValue, TheValueReachesTheEditedRowWhateverIsSelected) {
    for (const bool selectionInFilter : {false, true}) {
        Tables d;
        d.Add("Mass", "4.2", "<Mass edit=\"yes\">4.2</Mass>");
        const RowRef listRow = d.Add("Gyro", "4.2", "<Gyro edit=\"yes\">4.2</Gyro>");
        d.Select(listRow, "4.2");
        d.state.SelectedRow =
            selectionInFilter ? d.Filter(0) : RowRef{ViewKind::List, d.list.At(0).Id};
        const StoreResult stored = d.Store({"9"});
        EXPECT_TRUE(stored.SourceChanged);
        EXPECT_EQ(stored.Position, 1u);
        EXPECT_EQ(d.list.GetRowSource(0), "<Mass edit=\"yes\">4.2</Mass>");
        EXPECT_EQ(d.list.GetRowSource(1), "<Gyro edit=\"yes\">9</Gyro>");
    }
}
