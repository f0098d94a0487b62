/*
 * Checks that a table row and its source text stay together through inserting, deleting, moving,
 * rearranging and editing, and that the limits of the table and of a row's sub-items hold. The
 * main test applies one random change at a time to the table and to a plain vector, then compares
 * the two in full. The remaining tests cover repeated edits of one source, clearing, and the
 * two-entry list.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "paramfile/RowTable.h"
#include "platform/Errors.h"

using namespace kt;
using kt::test::RecordingSink;

namespace {

// Each row as caption=source, in table order.
std::vector<Text> RowsAndSources(const RowTable& t) {
    // Each source is copied into a Text of its own, so the result stays valid when the table
    // changes later.
    std::vector<Text> out;
    for (std::size_t i = 0; i < t.Count(); ++i) {
        out.push_back(t.At(i).Caption + "=" + Text(t.GetRowSource(i)));
    }
    return out;
}

}  // namespace

// Rows and sources are kept apart (the rows where they were made, the sources in one text), so
// every change of the order must carry each row's source with it. A model of the table as a
// vector of pairs is driven through the same random changes.
TEST(RowTable, EveryChangeKeepsEachRowWithItsSource) {
    // The fixed seed repeats the same changes on every run with the same standard library, so a
    // reported step number can be reached again.
    std::mt19937 random(7);
    RowTable table;
    std::vector<Text> model;
    RecordingSink sink;
    // Counts successful inserts only, which gives each row a distinct caption and makes any mix-up
    // of rows visible.
    int made = 0;
    // Returns 0 to n - 1. n must not be 0, because n - 1 would wrap round to the largest value.
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int step = 0; step < 4000; ++step) {
        const std::size_t action = pick(6);
        const Text name = "r" + std::to_string(made);
        const Text source = "<" + name + ">" + Text(pick(40), 'x');
        // An empty model forces an insert, so the branches below can pick a row without checking
        // for one.
        if (model.empty() || action == 0) {
            // One more than the row count, so that inserting behind the last row is tried too.
            const std::size_t at = model.empty() ? 0 : pick(model.size() + 1);
            if (model.size() == kMaxRows) {
                EXPECT_THROW(table.InsertRow(sink, at, name, "1", source), TableFullError);
                continue;
            }
            ASSERT_EQ(table.InsertRow(sink, at, name, "1", source), at);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), name + "=" + source);
            ++made;
        } else if (action == 1) {
            const std::size_t at = pick(model.size());
            table.DeleteRow(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (action == 2 && model.size() >= 2) {
            const std::size_t from = pick(model.size());
            const std::size_t to = pick(model.size());
            table.ReinsertRow(from, to);
            const Text moving = model[from];
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(from));
            // The target index counts after the row was taken out: moving 1 to 3 in a, b, c, d
            // gives a, c, d, b.
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), moving);
        } else if (action == 3) {
            // A new source for a row, also one taken from another row's source.
            const std::size_t at = pick(model.size());
            const std::size_t other = pick(model.size());
            // Copied before the change, because at and other may be the same row and setting a
            // source may alter the text being read.
            const Text taken(table.GetRowSource(other));
            table.SetRowSource(at, table.GetRowSource(other));
            model[at] = table.At(at).Caption + "=" + taken;
        } else if (action == 4) {
            const std::size_t at = pick(model.size());
            table.AppendRowSource(at, "\r\n+");
            model[at] += "\r\n+";
        } else if (action == 5 && model.size() >= 2) {
            std::vector<std::size_t> order(model.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                order[i] = i;
            }
            std::shuffle(order.begin(), order.end(), random);
            // order[i] is the old index of the row that ends up at i: {2, 0, 1} turns a, b, c into
            // c, a, b.
            table.Rearrange(order);
            std::vector<Text> rearranged;
            for (const std::size_t from : order) {
                rearranged.push_back(model[from]);
            }
            model = rearranged;
        }
        // Comparing everything after a step shows damage to rows the change should not have
        // touched.
        ASSERT_EQ(RowsAndSources(table), model) << "step " << step;
    }
    // The slots behind the rows hold nothing.
    for (std::size_t i = table.Count(); i < kMaxRows; ++i) {
        EXPECT_EQ(table.GetRowSource(i), "") << i;
    }
}

TEST(RowTable, ManyEditsOfOneSourceDoNotGrowTheTableWithoutEnd) {
    RowTable table;
    for (int i = 0; i < 50; ++i) {
        table.SetRowSource(table.AppendRow("r", "1", false), "<r>" + Text(100, 'a') + "</r>");
    }
    for (int edit = 0; edit < 100000; ++edit) {
        // Row 7 shrinks from 107 characters to between 8 and 12 and is replaced each time. Row 8
        // must come through unchanged.
        table.SetRowSource(7, "<r>" + std::to_string(edit) + "</r>");
    }
    EXPECT_EQ(table.GetRowSource(7), "<r>99999</r>");
    EXPECT_EQ(table.GetRowSource(8), "<r>" + Text(100, 'a') + "</r>");
    // A copy holds the same sources.
    const RowTable copy = table;
    EXPECT_EQ(RowsAndSources(copy), RowsAndSources(table));
}

TEST(RowTable, ClearEmptiesRowsAndSources) {
    RowTable table;
    table.SetRowSource(table.AppendRow("a", "1", false), "<a>1</a>");
    // Only row 0 exists, yet slot 5 accepts a source. Clear must therefore empty slots beyond the
    // row count as well.
    table.SetRowSource(5, "<stray>");
    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.GetRowSource(0), "");
    EXPECT_EQ(table.GetRowSource(5), "");
    // Valid slots end at kMaxRows - 1, whether or not a row is there.
    EXPECT_THROW(table.GetRowSource(kMaxRows), RangeError);
}

TEST(SubItemList, HoldsTheValueAndTheMarkAndNoMore) {
    SubItemList items;
    EXPECT_TRUE(items.empty());
    items.resize(2);
    EXPECT_EQ(items, (std::vector<Text>{"", ""}));
    items[1] = "pos";
    items.pop_back();
    items.resize(2);
    EXPECT_EQ(items[1], "") << "an entry taken off and grown again is empty";
    items = {"4.2", "new"};
    EXPECT_EQ(items.ToVector(), (std::vector<Text>{"4.2", "new"}));
    EXPECT_THROW(items.push_back("third"), RangeError);
    EXPECT_THROW(items.resize(3), RangeError);
    EXPECT_THROW(items.at(2), RangeError);
    // The refused calls must leave both entries as they were.
    EXPECT_EQ(items, (std::vector<Text>{"4.2", "new"}));
}
