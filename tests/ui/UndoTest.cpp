// Undo and redo through the real window, in ListView1 and in FilterView; the unsaved marker;
// the questions that keep typed and stored values from being lost.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "FormFixture.h"
#include "platform/Ttunit.h"

using namespace kt;
using namespace kt::test;

class UndoFixture : public SampleWindowFixture {
  protected:
    QToolButton* undo_it = nullptr;
    QToolButton* redo_it = nullptr;

    Form1& Open() {
        Form1& form = SampleWindowFixture::Open();
        undo_it = Find<QToolButton>("undo_it");
        redo_it = Find<QToolButton>("redo_it");
        return form;
    }

    // Selects a single-value row in view, types value over what the editor shows, and leaves
    // the field for the list (which stores the value).
    void Edit(QTreeView* view, int row, const QString& shown, const QString& value) {
        Select(view->objectName().toLatin1().constData(), row);
        ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == shown; }));
        edit1val->setFocus();
        edit1val->selectAll();
        QTest::keyClicks(edit1val, value);
        view->setFocus();
    }

    // Ctrl+key as the user presses it in the focused widget.
    static void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers mods) {
        QTest::keyClick(widget, key, mods);
    }

    // Every row's texts and source, for byte-exact comparisons.
    std::vector<std::string> Table() const {
        std::vector<std::string> out;
        const RowTable& rows = Form->ListRows();
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            const Row& r = rows.At(i);
            out.push_back(r.Caption + "|" + r.Value() + "|" + r.Mark() + "|" +
                          (r.Checked ? "1" : "0") + "|" + Text(rows.GetRowSource(i)));
        }
        return out;
    }
};

TEST_F(UndoFixture, ValueEditsAreUndoneAndRedoneByKeysAndButtons) {
    Form1& form = Open();
    const std::vector<std::string> opened = Table();
    const int mass = RowOf("Mass");
    EXPECT_FALSE(undo_it->isEnabled());
    EXPECT_FALSE(redo_it->isEnabled());

    Edit(ListView1, mass, "0.82", "0.9");
    const std::vector<std::string> edited = Table();
    EXPECT_EQ(form.ListRows().GetRowSource(mass), "<Mass edit=\"yes\" group=\"0\">0.9</Mass>");
    EXPECT_TRUE(form.isWindowModified());
    EXPECT_TRUE(undo_it->isEnabled());
    EXPECT_EQ(undo_it->toolTip(), QString::fromUtf8("R\xC3\xBC"
                                                    "ckg\xC3\xA4ngig: Wert von Mass (Strg+Z)"));

    Press(ListView1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(), opened);
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_FALSE(save_it->isEnabled());
    EXPECT_TRUE(redo_it->isEnabled());
    // The editor shows the value the row holds again.
    EXPECT_TRUE(WaitFor([&] { return edit1val->text() == "0.82"; }));

    Press(ListView1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Table(), edited);
    EXPECT_TRUE(save_it->isEnabled());
    QTest::mouseClick(undo_it, Qt::LeftButton);
    EXPECT_EQ(Table(), opened);
    Press(ListView1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Table(), edited);
    QTest::mouseClick(undo_it, Qt::LeftButton);
    QTest::mouseClick(redo_it, Qt::LeftButton);
    EXPECT_EQ(Table(), edited);
    EXPECT_TRUE(WaitFor([&] { return edit1val->text() == "0.9"; }));
}

TEST_F(UndoFixture, SavingMarksTheCleanState) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    const int rpm = RowOf("MainRotorRPM");
    Edit(ListView1, mass, "0.82", "0.9");
    QTest::mouseClick(save_it, Qt::LeftButton);
    EXPECT_FALSE(form.isWindowModified());
    Edit(ListView1, rpm, "2600", "2700");
    EXPECT_TRUE(form.isWindowModified());

    // Back to the saved state: nothing unsaved. Past it: unsaved again.
    QTest::mouseClick(undo_it, Qt::LeftButton);
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_FALSE(save_it->isEnabled());
    QTest::mouseClick(undo_it, Qt::LeftButton);
    EXPECT_EQ(form.ListRows().At(mass).Value(), "0.82");
    EXPECT_TRUE(form.isWindowModified());
    EXPECT_TRUE(save_it->isEnabled());
    QTest::mouseClick(redo_it, Qt::LeftButton);
    EXPECT_FALSE(form.isWindowModified());

    // Opening a file empties the history.
    Dialogs.FileNames = {PathToQString(SamplePath())};
    Form->open_itClick(true);
    EXPECT_FALSE(undo_it->isEnabled());
    EXPECT_FALSE(redo_it->isEnabled());
}

TEST_F(UndoFixture, EditsInFilterViewAreUndoneThereAndInTheTable) {
    Form1& form = Open();
    const std::vector<std::string> opened = Table();
    const int mass = RowOf("Mass");
    ChooseFilter(3);
    ASSERT_TRUE(FilterView->isVisible());
    int inFilter = -1;
    for (std::size_t i = 0; i < form.FilterRows().Count(); ++i) {
        if (form.FilterRows().At(i).Caption == "Mass") {
            inFilter = static_cast<int>(i);
        }
    }
    ASSERT_GE(inFilter, 0);
    Edit(FilterView, inFilter, "0.82", "0.95");
    EXPECT_EQ(form.FilterRows().At(inFilter).Value(), "0.95");
    EXPECT_EQ(form.ListRows().At(mass).Value(), "0.95");

    Press(FilterView, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(), opened);
    EXPECT_EQ(form.FilterRows().At(inFilter).Value(), "0.82");
    EXPECT_EQ(FilterView->currentIndex().row(), inFilter);
    EXPECT_TRUE(WaitFor([&] { return edit1val->text() == "0.82"; }));
    Press(FilterView, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form.FilterRows().At(inFilter).Value(), "0.95");
    EXPECT_EQ(form.ListRows().GetRowSource(mass), "<Mass edit=\"yes\" group=\"0\">0.95</Mass>");
}

TEST_F(UndoFixture, WriteProtectionAndNewElementsAreUndone) {
    Form1& form = Open();
    const std::vector<std::string> opened = Table();
    const int length = RowOf("Length");
    QTest::mouseClick(Find<QToolButton>("ex_ein_aus"), Qt::LeftButton);
    ClickCheckBox(ListView1, length);
    ASSERT_EQ(form.ListRows().GetRowSource(length), "<Length edit=\"yes\">0.64</Length>");
    EXPECT_TRUE(form.isWindowModified());
    EXPECT_EQ(undo_it->toolTip(),
              QString::fromUtf8("R\xC3\xBC"
                                "ckg\xC3\xA4ngig: Schreibschutz von Length (Strg+Z)"));

    // A new element in the table, while a group filter shows FilterView.
    ChooseFilter(1);
    const std::size_t filtered = form.FilterRows().Count();
    Find<QAction>("Coloshape1")->trigger();
    const std::vector<std::string> withElement = Table();
    ASSERT_EQ(withElement.size(), opened.size() + 1);

    QTest::mouseClick(undo_it, Qt::LeftButton);
    EXPECT_EQ(Table().size(), opened.size());
    EXPECT_EQ(form.FilterRows().Count(), filtered);
    QTest::mouseClick(redo_it, Qt::LeftButton);
    EXPECT_EQ(Table(), withElement);
    EXPECT_EQ(form.FilterRows().Count(), filtered + 1);  // refilled: the new row is in its group
    QTest::mouseClick(undo_it, Qt::LeftButton);
    QTest::mouseClick(undo_it, Qt::LeftButton);
    EXPECT_EQ(Table(), opened);
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_FALSE(undo_it->isEnabled());
}

// Ctrl+Z in a field with typing of its own takes the typing back; the document is untouched.
// Without typing of its own, the same key undoes the document's last change.
TEST_F(UndoFixture, TypingIsUndoneInsideItsFieldFirst) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    const int rpm = RowOf("MainRotorRPM");
    Edit(ListView1, rpm, "2600", "2700");
    Select("ListView1", mass);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));
    edit1val->setFocus();
    edit1val->selectAll();
    QTest::keyClicks(edit1val, "0.9");
    Press(edit1val, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit1val->text(), "0.82");
    EXPECT_EQ(form.ListRows().At(rpm).Value(), "2700");
    while (edit1val->isUndoAvailable()) {
        Press(edit1val, Qt::Key_Z, Qt::ControlModifier);
    }
    Press(edit1val, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.ListRows().At(rpm).Value(), "2600");
    EXPECT_FALSE(form.isWindowModified());
}

// Saving marked the file clean; a value typed afterwards and not yet stored was lost at closing
// without a question.
TEST_F(UndoFixture, ClosingAfterASaveStoresATypedValueAndAsks) {
    Form1& form = Open();
    Edit(ListView1, RowOf("Mass"), "0.82", "0.9");
    QTest::mouseClick(save_it, Qt::LeftButton);
    ASSERT_FALSE(save_it->isEnabled());
    Select("ListView1", RowOf("MainRotorRPM"));
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "2600"; }));
    edit1val->setFocus();
    edit1val->selectAll();
    QTest::keyClicks(edit1val, "2700");

    Dialogs.SaveChoices = {SaveChoice::Cancel};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(Dialogs.SaveQuestions.size(), 1u);
    EXPECT_EQ(form.ListRows().At(RowOf("MainRotorRPM")).Value(), "2700");
    EXPECT_TRUE(form.isVisible());
}

// The language switch opens the file again in the new language: unsaved changes are asked
// about first, and Cancel keeps the language and the edit.
TEST_F(UndoFixture, LanguageSwitchAsksBeforeItOpensTheFileAgain) {
    Form1& form = Open();
    Edit(ListView1, RowOf("Mass"), "0.82", "0.9");
    Dialogs.Answers = {true};  // "language english?"
    Dialogs.SaveChoices = {SaveChoice::Cancel};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    EXPECT_EQ(Dialogs.SaveQuestions.size(), 1u);
    EXPECT_TRUE(form.GermanUi());
    EXPECT_EQ(form.ListRows().At(RowOf("Mass")).Value(), "0.9");

    Dialogs.Answers = {true};
    Dialogs.SaveChoices = {SaveChoice::Save};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    EXPECT_FALSE(form.GermanUi());
    EXPECT_NE(ReadBytes(SamplePath()).find("<Mass edit=\"yes\" group=\"0\">0.9</Mass>"),
              std::string::npos);
    EXPECT_EQ(form.ListRows().At(RowOf("Mass")).Value(), "0.9");
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(Find<QComboBox>("FilterBox")->itemText(0), "no filter active");
}

// An undo of a row that the filtered view does not show changed nothing one could see. The
// status line names the element, and its button shows it in the full table.
TEST_F(UndoFixture, AnUndoOutsideTheFilteredViewIsNamedAndCanBeShown) {
    Form1& form = Open();
    const int rpm = RowOf("MainRotorRPM");
    Edit(ListView1, rpm, "2600", "2700");
    ChooseFilter(3);  // Masse, Geometrie etc.: no MainRotorRPM
    ASSERT_TRUE(FilterView->isVisible());
    QTest::mouseClick(undo_it, Qt::LeftButton);
    EXPECT_EQ(form.ListRows().At(rpm).Value(), "2600");
    EXPECT_TRUE(FilterView->isVisible());
    EXPECT_TRUE(Contains(FromQStringLossy(form.StatusLineText()), "\"MainRotorRPM\""))
        << FromQStringLossy(form.StatusLineText());
    auto* show = Find<QPushButton>("ShowRowButton");
    ASSERT_TRUE(show->isVisible());
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_TRUE(ListView1->isVisible());
    EXPECT_EQ(ListView1->currentIndex().row(), rpm);
    EXPECT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "2600"; }));
    EXPECT_TRUE(form.StatusLineText().isEmpty());
}

// The show button takes no focus: a value still being typed in the filtered view's editor is
// stored for its own row before the editor turns to the row shown.
TEST_F(UndoFixture, AValueBeingTypedIsKeptWhenTheStatusLineShowsAnotherRow) {
    Form1& form = Open();
    const int rpm = RowOf("MainRotorRPM");
    const int mass = RowOf("Mass");
    Edit(ListView1, rpm, "2600", "2700");
    ChooseFilter(3);
    QTest::mouseClick(undo_it, Qt::LeftButton);
    const std::vector<std::string> shown = FilterTexts(form);
    const auto massRow = std::find_if(
        shown.begin(), shown.end(), [](const std::string& t) { return t.rfind("Mass|", 0) == 0; });
    ASSERT_NE(massRow, shown.end());
    Select("FilterView", static_cast<int>(massRow - shown.begin()));
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));
    edit1val->setFocus();
    edit1val->selectAll();
    QTest::keyClicks(edit1val, "0.9");
    QTest::mouseClick(Find<QPushButton>("ShowRowButton"), Qt::LeftButton);
    EXPECT_EQ(form.ListRows().At(mass).Value(), "0.9");
    EXPECT_EQ(form.ListRows().At(rpm).Value(), "2600");
    EXPECT_EQ(ListView1->currentIndex().row(), rpm);
    EXPECT_TRUE(WaitFor([&] { return edit1val->text() == "2600"; }));
}
