// The editing path through the real window: select a row, type, leave the field.

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

#include "FormFixture.h"

using namespace kt;
using namespace kt::test;

TEST_F(FormFixture, TypedValueReachesTheRowSource) {
    CopyDocumentation();
    Form1& form = StartOnSample();
    const int mass = RowOf("Mass");
    Select("ListView1", mass);
    auto* edit1val = Find<QLineEdit>("edit1val");
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));

    edit1val->setFocus();
    edit1val->selectAll();
    QTest::keyClicks(edit1val, "0.9x");  // the letter is filtered out
    EXPECT_EQ(edit1val->text(), "0.9");
    Find<QTreeView>("ListView1")->setFocus();  // leaving the field stores the value

    EXPECT_EQ(form.ListRows().GetRowSource(static_cast<std::size_t>(mass)),
              "<Mass edit=\"yes\" group=\"0\">0.9</Mass>");
    EXPECT_EQ(form.ListRows().At(static_cast<std::size_t>(mass)).Value(), "0.9");
    EXPECT_TRUE(Find<QToolButton>("save_it")->isEnabled());
}

// The window and --dump show row 0 alike: the "yes" of standalone="yes" sets no check box.
TEST_F(FormFixture, RowZeroOfAStandaloneDeclarationHasNoCheckBox) {
    QDir().mkpath(ModelDir.path() + "/S");
    const std::string path = PathFromQString(ModelDir.path() + "/S/S.xml");
    WriteBytes(path,
               "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<project>\r\n"
               "<Mass edit=\"yes\">1</Mass>\r\n</project>\r\n");
    Form1& form = Start({path});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    EXPECT_FALSE(form.ListRows().At(0).Checked);
    EXPECT_EQ(Find<QTreeView>("ListView1")->model()->index(0, 0).data(Qt::CheckStateRole),
              Qt::Unchecked);
    EXPECT_FALSE(form.isWindowModified());
}
