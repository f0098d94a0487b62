// The group filter, FilterView, expert mode and the search, driven through the real window.

#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "FormFixture.h"

using namespace kt;
using namespace kt::test;

namespace {

const QColor kGreyText(128, 128, 128);
const QColor kWhiteText(255, 255, 255);
const QColor kRedText(255, 0, 0);
const QColor kLightRedText(255, 128, 128);

QColor TextColour(QTreeView* view, int row) {
    return view->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
}

}  // namespace

class FilterFixture : public SampleWindowFixture {
  protected:
    // Types text over the whole content of the single-value field and leaves it for the list.
    void TypeValue(const QString& text, QTreeView* leaveTo) {
        edit1val->setFocus();
        edit1val->selectAll();
        QTest::keyClicks(edit1val, text);
        leaveTo->setFocus();
    }

    bool EditorEmpty() {
        return Find<QFrame>("nothing_panel1")->isVisible() &&
               !Find<QFrame>("edit1valpanel")->isVisible() &&
               !Find<QFrame>("edit3valpanel")->isVisible() &&
               !Find<QFrame>("memopanel")->isVisible() &&
               Find<QTextEdit>("RichEdit")->toPlainText() == " ";
    }
};

TEST_F(FilterFixture, GroupFilterShowsOneGroupAndEditsReachTheFullTable) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    const int length = RowOf("Length");
    ASSERT_EQ(Find<QComboBox>("FilterBox")->itemText(3), "Masse, Geometrie etc.");

    ChooseFilter(3);
    EXPECT_FALSE(ListView1->isVisible());
    EXPECT_TRUE(FilterView->isVisible());
    EXPECT_TRUE(EditorEmpty());
    // The header row comes first; the next group's header row ends the group.
    const std::vector<std::string> group = {
        "- Masse, Geometrie etc. -|||" + std::to_string(mass - 1),
        "Mass|0.82||" + std::to_string(mass),
        "CenterOfGravity|0,-0.02,0.01||" + std::to_string(mass + 1),
        "Inertia|0.012,0.035,0.028||" + std::to_string(mass + 2),
        "Length|0.64||" + std::to_string(length),
        "Height|0.21||" + std::to_string(length + 1)};
    EXPECT_EQ(FilterTexts(form), group);

    // Outside expert mode a click on a check box is undone and changes nothing else.
    const Text massSource(form.ListRows().GetRowSource(mass));
    const int current = FilterView->currentIndex().row();
    ClickCheckBox(FilterView, 1);
    ASSERT_EQ(form.Editor().SelectedRow, form.FilterShown().RefAt(1));
    // The highlight goes with the row the editor fills for.
    EXPECT_NE(FilterView->currentIndex().row(), current);
    EXPECT_EQ(FilterView->currentIndex().row(), 1);
    EXPECT_TRUE(form.FilterRows().At(1).Checked);
    EXPECT_EQ(form.ListRows().GetRowSource(mass), massSource);
    EXPECT_FALSE(save_it->isEnabled());

    // An edit typed in FilterView reaches the ListView1 row and its source.
    Select("FilterView", 1);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));
    TypeValue("0.95", FilterView);
    EXPECT_EQ(form.ListRows().GetRowSource(mass), "<Mass edit=\"yes\" group=\"0\">0.95</Mass>");
    EXPECT_EQ(form.ListRows().At(mass).Value(), "0.95");
    EXPECT_EQ(form.FilterRows().At(1).Value(), "0.95");
    EXPECT_TRUE(save_it->isEnabled());

    // Entry 0 brings the full table back and empties the editor.
    ChooseFilter(0);
    EXPECT_TRUE(ListView1->isVisible());
    EXPECT_FALSE(FilterView->isVisible());
    EXPECT_TRUE(EditorEmpty());
    EXPECT_FALSE(form.Editor().SelectedRow.has_value());
    EXPECT_EQ(form.ListRows().At(mass).Value(), "0.95");

    // Choosing the group again rebuilds FilterView from the current table.
    ChooseFilter(3);
    EXPECT_EQ(form.FilterRows().At(1).Value(), "0.95");
}

TEST_F(FilterFixture, LastGroupRunsToTheLastRow) {
    Form1& form = Open();
    QComboBox* box = Find<QComboBox>("FilterBox");
    const int last = box->count() - 1;
    ASSERT_EQ(box->itemText(last), "Rauch");
    ChooseFilter(last);
    const std::vector<std::string> rows = FilterTexts(form);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front(), "- Rauch -|||" + std::to_string(RowOf("- Rauch -")));
    EXPECT_EQ(rows.back(),
              "/project|||" + std::to_string(static_cast<int>(form.ListRows().Count()) - 1));
}

TEST_F(FilterFixture, ExpertModeRewritesWriteProtectionFromFilterViewAndRepaints) {
    Form1& form = Open();
    const int length = RowOf("Length");
    const int shininess = RowOf("Shininess");  // added from the documentation: marked "new"
    auto* toggle = Find<QToolButton>("ex_ein_aus");
    ChooseFilter(3);
    const int lengthInFilter = 4;
    ASSERT_EQ(form.FilterRows().At(lengthInFilter).Caption, "Length");
    EXPECT_EQ(TextColour(FilterView, lengthInFilter), kGreyText);
    EXPECT_EQ(TextColour(ListView1, shininess), kLightRedText);

    QSignalSpy listRepaint(ListView1->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy filterRepaint(FilterView->model(), &QAbstractItemModel::dataChanged);
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(form.ExpertMode());
    EXPECT_GE(listRepaint.count(), 1);
    EXPECT_GE(filterRepaint.count(), 1);
    EXPECT_EQ(toggle->icon().cacheKey(), Find<QToolButton>("ex_ein")->icon().cacheKey());
    EXPECT_EQ(TextColour(FilterView, lengthInFilter), kWhiteText);
    EXPECT_EQ(TextColour(ListView1, shininess), kRedText);

    // Setting the check box turns edit="no" into edit="yes" in the ListView1 row behind it.
    ClickCheckBox(FilterView, lengthInFilter);
    EXPECT_TRUE(form.FilterRows().At(lengthInFilter).Checked);
    EXPECT_TRUE(form.ListRows().At(length).Checked);
    EXPECT_EQ(form.ListRows().GetRowSource(length), "<Length edit=\"yes\">0.64</Length>");
    EXPECT_TRUE(save_it->isEnabled());

    ClickCheckBox(FilterView, lengthInFilter);
    EXPECT_FALSE(form.ListRows().At(length).Checked);
    EXPECT_EQ(form.ListRows().GetRowSource(length), "<Length edit=\"no\">0.64</Length>");

    // A header row never keeps a set check box, in expert mode either.
    ClickCheckBox(FilterView, 0);
    EXPECT_FALSE(form.FilterRows().At(0).Checked);

    // Switching back brings the first picture and colours back.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(form.ExpertMode());
    EXPECT_EQ(toggle->icon().cacheKey(), Find<QToolButton>("ex_aus")->icon().cacheKey());
    EXPECT_EQ(TextColour(FilterView, lengthInFilter), kGreyText);
    EXPECT_EQ(TextColour(ListView1, shininess), kLightRedText);

    // Outside expert mode the same click is undone: the source keeps edit="no".
    ClickCheckBox(ListView1, length);
    EXPECT_FALSE(form.ListRows().At(length).Checked);
    EXPECT_EQ(form.ListRows().GetRowSource(length), "<Length edit=\"no\">0.64</Length>");
}

class SearchFixture : public FilterFixture {
  protected:
    QComboBox* Suchen = nullptr;

    // Types a term into the search box as the user does, replacing what it shows.
    void TypeSearch(const QString& term) {
        Suchen = Find<QComboBox>("Suchen");
        QLineEdit* line = Suchen->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, term);
    }

    // Waits for the question that comes 2000 ms after the last keystroke.
    bool WaitForQuestions(std::size_t n) {
        return WaitFor([&] { return Dialogs.Questions.size() >= n; }, 5000);
    }
};

TEST_F(SearchFixture, ConfirmedSearchShowsHitsUnderTheirHeadingsAndEditsReachTheTable) {
    Form1& form = Open();
    const int radius = RowOf("MainRotorRadius");
    ChooseFilter(3);  // a search replaces a group filter and leaves FilterBox on entry 0
    Select("FilterView", 1);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));
    Dialogs.Answers = {true};
    TypeSearch("rotor");
    ASSERT_TRUE(WaitForQuestions(1));
    EXPECT_EQ(Dialogs.Questions, std::vector<Text>{"Nach \"rotor\" suchen?"});
    EXPECT_TRUE(FilterView->isVisible());
    // The editor filled for a row of the old FilterView is emptied: nothing can be written
    // back to a row that the refill removed.
    EXPECT_TRUE(EditorEmpty());
    EXPECT_EQ(Find<QComboBox>("FilterBox")->currentIndex(), 0);
    ASSERT_EQ(form.SearchList().size(), 3u);
    EXPECT_EQ(form.SearchList()[2], "rotor");
    EXPECT_EQ(Suchen->count(), 3);

    // Captions in any case and lower-case row-source text match; header rows never do, but
    // each group with hits gets its header row as heading.
    std::vector<std::string> captions;
    const RowTable shown = form.FilterRows();
    for (std::size_t i = 0; i < shown.Count(); ++i) {
        const Row& r = shown.At(i);
        captions.push_back(r.Caption);
        const ShownPosition at = form.FilterShown().At(i).Shown;
        EXPECT_EQ(at.Heading, r.Caption.rfind("- ", 0) == 0) << r.Caption;
        if (at.Heading) {
            EXPECT_FALSE(r.Checked);
        }
        EXPECT_EQ(form.ListRows().At(at.Position).Caption, r.Caption);
    }
    const std::vector<std::string> expected = {"- Hauptrotor Einstellungen -",
                                               "MainRotorRPM",
                                               "MainRotorRadius",
                                               "MainRotorBlades",
                                               "MainRotorPosition",
                                               "- Hauptrotor Rotorkopf -",
                                               "RotorHead",
                                               "- Heckrotor -",
                                               "TailRotorRadius",
                                               "TailRotorRatio",
                                               "TailRotorPosition",
                                               "TailRotorPitch",
                                               "TailRotorBlades",
                                               "- Sound -",
                                               "SoundFile"};
    EXPECT_EQ(captions, expected);

    // Editing a hit changes the ListView1 row behind it.
    Select("FilterView", 2);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.36"; }));
    TypeValue("0.4", FilterView);
    EXPECT_EQ(form.ListRows().GetRowSource(radius),
              "<MainRotorRadius edit=\"yes\" group=\"3\">0.4</MainRotorRadius>");
    EXPECT_EQ(form.FilterRows().At(2).Value(), "0.4");

    // The stop entry brings the full table back, with the edit in it.
    Suchen->setCurrentIndex(1);
    EXPECT_EQ(Suchen->currentText(), "suchen aus");
    EXPECT_TRUE(ListView1->isVisible());
    EXPECT_FALSE(FilterView->isVisible());
    EXPECT_TRUE(EditorEmpty());
    EXPECT_EQ(form.ListRows().At(radius).Value(), "0.4");
    EXPECT_EQ(Dialogs.Questions.size(), 1u);
}

TEST_F(SearchFixture, AnsweringNoLeavesEverythingAndEnglishAsksInEnglish) {
    Form1& form = Open();
    const std::vector<std::string> table = RowTexts(form.ListRows());
    Dialogs.Answers = {false};
    TypeSearch("gyro");
    ASSERT_TRUE(WaitForQuestions(1));
    EXPECT_EQ(Dialogs.Questions.back(), "Nach \"gyro\" suchen?");
    EXPECT_TRUE(ListView1->isVisible());
    EXPECT_FALSE(FilterView->isVisible());
    EXPECT_EQ(form.SearchList().size(), 2u);
    EXPECT_EQ(Suchen->count(), 2);
    EXPECT_EQ(Suchen->currentText(), "gyro");
    EXPECT_EQ(form.FilterRows().Count(), 0u);
    EXPECT_EQ(RowTexts(form.ListRows()), table);

    // A text of blanks never asks.
    TypeSearch("   ");
    QTest::qWait(2300);
    EXPECT_EQ(Dialogs.Questions.size(), 1u);

    // English: the question has no "suchen", and "stop searching" ends a search.
    Dialogs.Answers = {true};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    ASSERT_FALSE(form.GermanUi());
    Dialogs.Answers = {true};
    TypeSearch("gyro");
    ASSERT_TRUE(WaitForQuestions(3));
    EXPECT_EQ(Dialogs.Questions.back(), "search for \"gyro\"?");
    ASSERT_TRUE(FilterView->isVisible());
    const int gain = RowOf("GyroGain");
    const std::vector<std::string> hits = {"- Gyro settings -|||0",
                                           "GyroGain|0.75||" + std::to_string(gain),
                                           "GyroHeadingHold|1||" + std::to_string(gain + 1),
                                           "GyroDelay|0.02||" + std::to_string(gain + 2)};
    EXPECT_EQ(FilterTexts(form), hits);
    TypeSearch("stop searching");
    EXPECT_TRUE(ListView1->isVisible());
    EXPECT_FALSE(FilterView->isVisible());
}

// The highlighted row, the editor and the row a typed value reaches are always one row.

// A click on another row's check box left the old row highlighted while the editor filled for
// the clicked one.
TEST_F(FilterFixture, ACheckBoxClickMovesTheHighlightWithTheEditor) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    const int scale = RowOf("Scale");
    Select("ListView1", mass);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));
    ClickCheckBox(ListView1, scale);
    EXPECT_EQ(ListView1->currentIndex().row(), scale);
    auto* l11 = Find<QLabel>("l11");
    ASSERT_TRUE(WaitFor([&] { return l11->toolTip().startsWith("Scale"); }));
    TypeValue("1.5", ListView1);
    EXPECT_EQ(form.ListRows().At(scale).Value(), "1.5");
    EXPECT_EQ(form.ListRows().At(mass).Value(), "0.82");
}

// Enter moved the highlight at once but the editor only 100 ms later: what was typed meanwhile
// went into the previous row's field, and from there to the wrong element.
TEST_F(SearchFixture, AfterEnterTheNextKeysReachTheHighlightedHit) {
    Form1& form = Open();
    const int rpm = RowOf("MainRotorRPM");
    const int radius = RowOf("MainRotorRadius");
    Dialogs.Answers = {true};
    TypeSearch("rotor");
    ASSERT_TRUE(WaitForQuestions(1));
    ASSERT_EQ(form.FilterRows().At(1).Caption, "MainRotorRPM");
    Select("FilterView", 1);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "2600"; }));
    Dialogs.Messages.clear();  // the report of the opening
    edit1val->setFocus();
    edit1val->selectAll();
    QTest::keyClicks(edit1val, "2700");
    QTest::keyClick(edit1val, Qt::Key_Return);
    // No waiting: the keys right after Enter.
    EXPECT_EQ(FilterView->currentIndex().row(), 2);
    EXPECT_EQ(edit1val->text(), "0.36");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.ListRows().At(rpm).Value(), "2700");
    EXPECT_EQ(form.ListRows().At(radius).Value(), "0.365");
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

// A term typed into the search box stayed there after a language switch, and its question
// came in the new language for a term of the old one.
TEST_F(SearchFixture, ALanguageSwitchPutsTheSearchPromptBack) {
    Open();
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        TypeSearch("gyro");
        Dialogs.Answers = {english};  // "language english?"
        QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
        EXPECT_EQ(Suchen->currentText(), english ? QStringLiteral("new search string")
                                                 : QStringLiteral("neuer Suchbegriff"));
        QTest::qWait(2200);
        EXPECT_EQ(Dialogs.Questions.size(), english ? 1u : 2u);  // only the language questions
    }
}

// Ctrl+Z in the search box did nothing once a search had run: the box's own typing is taken
// back there, not the document's last change.
TEST_F(SearchFixture, CtrlZInTheSearchBoxTakesBackItsTyping) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    Select("ListView1", mass);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));
    TypeValue("0.9", ListView1);
    Dialogs.Answers = {true};
    TypeSearch("gyro");
    ASSERT_TRUE(WaitForQuestions(1));
    QLineEdit* line = Suchen->lineEdit();
    line->setFocus();
    QTest::keyClicks(line, "x");
    ASSERT_EQ(line->text(), "gyrox");
    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(line->text(), "gyrox");
    EXPECT_EQ(form.ListRows().At(mass).Value(), "0.9");  // the document's change stays
    Find<QTimer>("SearchTimer")->stop();
}
