// The warning mark of a row whose value does not fit its documented format: shown in the Key
// column of both lists with the finding as tool tip, the row's colours kept, gone once the
// value is corrected.

#include <QIcon>
#include <QLineEdit>

#include "FormFixture.h"
#include "table/RowRules.h"

using namespace kt;
using namespace kt::test;

namespace {

class FormatMarkTest : public FormFixture {
  protected:
    // The sample with Offset given two numbers where the documentation asks for three.
    Form1& StartWithMisfit(const std::vector<std::string>& extraArgs = {}) {
        CopyDocumentation();
        CopySample();
        std::string bytes = ReadBytes(SamplePath());
        const std::string from = ">0,0.05,0</Offset>";
        bytes.replace(bytes.find(from), from.size(), ">0,0.05</Offset>");
        WriteBytes(SamplePath(), bytes);
        std::vector<std::string> args = {SamplePath()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        Form1& form = Start(args);
        EXPECT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
        return form;
    }

    QVariant Data(const char* view, int row, int column, int role) {
        QAbstractItemModel* model = Find<QTreeView>(view)->model();
        return model->data(model->index(row, column), role);
    }

    bool Marked(const char* view, int row) {
        const QVariant mark = Data(view, row, 0, Qt::DecorationRole);
        return mark.canConvert<QIcon>() && !mark.value<QIcon>().isNull();
    }
};

}  // namespace

TEST_F(FormatMarkTest, AMisfitIsMarkedWithItsFindingAndKeepsItsColours) {
    Form1& form = StartWithMisfit();
    const int offset = RowOf("Offset");
    EXPECT_TRUE(Marked("ListView1", offset));
    EXPECT_EQ(Data("ListView1", offset, 0, Qt::ToolTipRole).toString(),
              "Der Wert \"0,0.05\" hat 2 Teile, das Format {f,f,f} verlangt 3");
    // Only the misfit is marked, and in the Key column only.
    EXPECT_FALSE(Marked("ListView1", RowOf("Scale")));
    EXPECT_FALSE(Data("ListView1", offset, 1, Qt::DecorationRole).isValid());
    // The designed colours stay as the colour rule gives them.
    const RowColours colours =
        RowColoursFor(form.ListRows().At(static_cast<std::size_t>(offset)), form.ExpertMode());
    const QVariant foreground = Data("ListView1", offset, 0, Qt::ForegroundRole);
    EXPECT_EQ(foreground.isValid(), colours.Foreground.has_value());
    if (colours.Foreground) {
        EXPECT_EQ(foreground.value<QBrush>().color(),
                  QColor(colours.Foreground->R, colours.Foreground->G, colours.Foreground->B));
    }
    EXPECT_EQ(Data("ListView1", offset, 0, Qt::BackgroundRole).isValid(),
              colours.Background.has_value());

    // The filtered list shows the mark too.
    ChooseFilter(1);
    int filtered = -1;
    for (std::size_t i = 0; i < form.FilterRows().Count(); ++i) {
        if (form.FilterRows().At(i).Caption == "Offset") {
            filtered = static_cast<int>(i);
        }
    }
    ASSERT_GE(filtered, 0);
    EXPECT_TRUE(Marked("FilterView", filtered));
    ChooseFilter(0);

    // Corrected through the editor, the mark goes.
    Select("ListView1", offset);
    auto* third = Find<QLineEdit>("edit3val3");
    ASSERT_TRUE(WaitFor([&] { return third->isVisible() && third->text().isEmpty(); }));
    third->setFocus();
    QTest::keyClicks(third, "0");
    Find<QTreeView>("ListView1")->setFocus();
    EXPECT_EQ(form.ListRows().At(static_cast<std::size_t>(offset)).Value(), "0,0.05,0");
    EXPECT_FALSE(Marked("ListView1", offset));
    EXPECT_FALSE(Data("ListView1", offset, 0, Qt::ToolTipRole).isValid());
}

TEST_F(FormatMarkTest, TheToolTipSpeaksTheInterfaceLanguage) {
    StartWithMisfit({"en"});
    EXPECT_EQ(Data("ListView1", RowOf("Offset"), 0, Qt::ToolTipRole).toString(),
              "The value \"0,0.05\" has 2 parts, the format {f,f,f} asks for 3");
}
