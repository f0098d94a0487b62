// The editing path through the real window: select a row, type, leave the field.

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
