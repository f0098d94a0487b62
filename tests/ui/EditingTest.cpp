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

// The group number the editor was filled with is the editor's own: the group field's tip says
// why a write-protected field cannot be changed, as the value field's does, instead of holding
// the number; a group stored and then typed back is still told from the one stored.
TEST_F(FormFixture, TheGroupFilledIsTheEditorsOwnAndItsTipSaysWhy) {
    CopyDocumentation();
    const std::string path = PathFromQString(ModelDir.path() + "/groups.xml");
    WriteBytes(path,
               "<?xml version=\"1.0\"?>\r\n<project>\r\n"
               "<Mass edit=\"yes\" group=\"0\">0.82</Mass>\r\n"
               "<Length edit=\"no\" group=\"2\">0.64</Length>\r\n</project>\r\n");
    Form1& form = Start({path});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    auto* group1edit = Find<QLineEdit>("group1edit");
    auto* edit1val = Find<QLineEdit>("edit1val");
    const int length = RowOf("Length");
    Select("ListView1", length);
    ASSERT_TRUE(WaitFor([&] { return group1edit->isVisible() && group1edit->text() == "2"; }));
    EXPECT_TRUE(group1edit->isReadOnly());
    EXPECT_EQ(group1edit->toolTip(), edit1val->toolTip());
    EXPECT_TRUE(group1edit->toolTip().startsWith("Schreibgesch"))
        << group1edit->toolTip().toStdString();

    const int mass = RowOf("Mass");
    Select("ListView1", mass);
    ASSERT_TRUE(WaitFor([&] { return group1edit->isVisible() && group1edit->text() == "0"; }));
    EXPECT_EQ(group1edit->toolTip(), "");
    EXPECT_EQ(form.Editor().EditorGroup, "0");
    for (const char* typed : {"5", "0"}) {
        SCOPED_TRACE(typed);
        group1edit->setFocus();
        group1edit->selectAll();
        QTest::keyClicks(group1edit, typed);
        Find<QTreeView>("ListView1")->setFocus();  // leaving the field stores the group
        EXPECT_EQ(form.ListRows().GetRowSource(static_cast<std::size_t>(mass)),
                  "<Mass edit=\"yes\" group=\"" + std::string(typed) + "\">0.82</Mass>");
        EXPECT_EQ(form.Editor().EditorGroup, typed);
        EXPECT_EQ(group1edit->toolTip(), "");
    }
    Discard();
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
