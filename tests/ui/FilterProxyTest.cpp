// FilterView's model over the document's rows: it shows positions, so whatever the document
// does shows in the view at once, and a view row always stands for the document row it shows.

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "RecordingSink.h"
#include "document/Document.h"
#include "document/WriteBack.h"
#include "platform/qt/Win1252.h"
#include "table/qt/FilterProxyModel.h"
#include "table/qt/RowTableModel.h"
#include "tools/NewColourElement.h"

using namespace kt;
using kt::test::RecordingSink;

namespace {

struct Proxy {
    RecordingSink sink;
    Document doc{nullptr};
    RowTableModel list{doc.Rows(), [] { return false; }};
    FilterProxyModel filter{&list};

    Proxy() {
        RowTable rows;
        auto add = [&rows](const Text& caption, const Text& value, const Text& source) {
            const std::size_t i = rows.AppendRow(caption, value, !source.empty());
            rows.SetRowSource(i, source);
        };
        add("?xml", "", "<?xml version=\"1.0\"?>");
        add("project", "", "<project>");
        for (int i = 2; i < 10; ++i) {
            const Text name = "E" + std::to_string(i);
            add(name, "1", "<" + name + " edit=\"yes\">1</" + name + ">");
        }
        add("- Motor -", "", "");
        add("Rpm", "1500", "<Rpm edit=\"yes\">1500</Rpm>");
        add("Gear", "8.5", "<Gear edit=\"yes\">8.5</Gear>");
        add("- Tail -", "", "");
        add("Tail", "0.2", "<Tail edit=\"yes\">0.2</Tail>");
        add("/project", "", "</project>");
        doc.Assign(rows, "model.xml");
        doc.AddListener(&list);
    }
    ~Proxy() { doc.RemoveListener(&list); }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    // caption|value|check per view row, as the view shows it.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (int r = 0; r < filter.rowCount(); ++r) {
            const bool checked = filter.index(r, 0).data(Qt::CheckStateRole) == Qt::Checked;
            out.push_back(FromQStringLossy(filter.index(r, 0).data().toString()) + "|" +
                          FromQStringLossy(filter.index(r, 1).data().toString()) +
                          (checked ? "|x" : "|-"));
        }
        return out;
    }
    std::size_t SourceOf(int viewRow) const {
        return *SourcePositionOf(doc.Rows(),
                                 filter.Shown().RefAt(static_cast<std::size_t>(viewRow)));
    }
};

}  // namespace

TEST(FilterProxy, FollowsEditsInsertsAndUndoOfTheDocumentWithoutBeingFilledAgain) {
    Proxy p;
    QAbstractItemModelTester tester(&p.filter);
    p.filter.SetFilter("motor", false);
    ASSERT_EQ(p.Texts(), (std::vector<std::string>{"- Motor -||-", "Rpm|1500|x", "Gear|8.5|x"}));
    const RowRef gear = p.filter.Shown().RefAt(2);

    // A changed document row shows in its view row at once.
    QSignalSpy changed(&p.filter, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(p.doc.EditValue(12, "8.5", {"9"}, std::nullopt, p.sink).Changed);
    EXPECT_EQ(p.Texts().at(2), "Gear|9|x");
    EXPECT_EQ(changed.count(), 1);

    // A row inserted in front of the group: the view shows the same rows, now one further down
    // in the document, and the view row still edits the row it shows.
    const std::optional<std::size_t> added = p.doc.AddColourElement(kColorTag, p.sink);
    ASSERT_EQ(added, std::optional<std::size_t>(10));
    EXPECT_EQ(p.Texts(), (std::vector<std::string>{"- Motor -||-", "Rpm|1500|x", "Gear|9|x"}));
    EXPECT_EQ(p.SourceOf(2), 13u);
    EXPECT_EQ(p.filter.mapToSource(p.filter.index(2, 1)).row(), 13);
    EditorState state{gear, gear, "9", ""};
    EXPECT_TRUE(StoreEditedValue(p.doc, state, {"10"}, false, "", "", p.sink).SourceChanged);
    EXPECT_EQ(p.doc.Rows().GetRowSource(13), "<Gear edit=\"yes\">10</Gear>");
    EXPECT_EQ(p.Texts().at(2), "Gear|10|x");

    // Undo, step by step: the value, the inserted row, the first value.
    p.doc.Undo();
    EXPECT_EQ(p.Texts().at(2), "Gear|9|x");
    p.doc.Undo();
    EXPECT_EQ(p.SourceOf(2), 12u);
    EXPECT_EQ(p.Texts().at(2), "Gear|9|x");
    p.doc.Undo();
    EXPECT_EQ(p.Texts(), (std::vector<std::string>{"- Motor -||-", "Rpm|1500|x", "Gear|8.5|x"}));
    EXPECT_EQ(state.EditedRow, gear);  // the reference outlives every move of its row
    EXPECT_EQ(p.SourceOf(2), 12u);
}

TEST(FilterProxy, AViewRowKeepsItsOwnCheckBoxUntilTheDocumentRowsBoxChanges) {
    Proxy p;
    p.filter.SetFilter("rpm", true);
    ASSERT_EQ(p.Texts(), (std::vector<std::string>{"- Motor -||-", "Rpm|1500|x"}));

    // The view's own box: the document row keeps its own, and a value edit leaves both.
    p.filter.SetChecked(1, false);
    EXPECT_EQ(p.Texts().at(1), "Rpm|1500|-");
    EXPECT_TRUE(p.doc.Rows().At(11).Checked);
    ASSERT_TRUE(p.doc.EditValue(11, "1500", {"1600"}, std::nullopt, p.sink).Changed);
    EXPECT_EQ(p.Texts().at(1), "Rpm|1600|-");

    // A change of the document row's box is taken over.
    RowState off = p.doc.StateOf(11);
    off.Checked = false;
    p.doc.ChangeRow(11, off, ChangeKind::Editable);
    p.doc.Undo();
    EXPECT_EQ(p.Texts().at(1), "Rpm|1600|x");

    // The search heading is the group's header row without value or box.
    EXPECT_EQ(p.SourceOf(0), 0u);
    EXPECT_EQ(p.filter.mapToSource(p.filter.index(0, 0)).row(), 10);
}
