// The editor's keys through the real window: Enter, Tab, Escape, Ctrl then comma, F2 from the
// list, the editing shortcuts and pasting, and characters that the file's code page cannot
// hold.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "FormFixture.h"
#include "platform/Ttunit.h"

using namespace kt;
using namespace kt::test;

class EditorKeysFixture : public FormFixture {
  protected:
    QTreeView* ListView1 = nullptr;
    QLineEdit* edit1val = nullptr;
    QLineEdit* edit3val1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    Form1& Open(const std::vector<std::string>& extraArgs = {}) {
        CopyDocumentation();
        Form1& form = StartOnSample(extraArgs);
        ListView1 = Find<QTreeView>("ListView1");
        edit1val = Find<QLineEdit>("edit1val");
        edit3val1 = Find<QLineEdit>("edit3val1");
        Memo1 = Find<QPlainTextEdit>("Memo1");
        return form;
    }

    void SelectSingle(const Text& caption, const QString& shown) {
        Select("ListView1", RowOf(caption));
        ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == shown; }));
    }

    static void TypeOver(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Types text at the end of the free text of Description; returns the row's position.
    int TypeAtEndOfDescription(const QString& text) {
        const int description = RowOf("Description");
        Select("ListView1", description);
        EXPECT_TRUE(WaitFor([&] { return Memo1->isVisible(); }));
        Memo1->setFocus();
        Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(Memo1, text);
        return description;
    }

    // The editor field has the focus and shows text.
    static bool Focused(QLineEdit* field, const QString& text) {
        return QApplication::focusWidget() == field && field->text() == text;
    }

    // The same, the focus having come from another field: the caret at the start, nothing
    // selected.
    static bool FocusedAtStart(QLineEdit* field, const QString& text) {
        return Focused(field, text) && field->cursorPosition() == 0 && !field->hasSelectedText();
    }
};

TEST_F(EditorKeysFixture, EnterStoresTheValueAndMovesToTheNextRowsEditor) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    SelectSingle("Mass", "0.82");
    TypeOver(edit1val, "0.9");
    QTest::keyClick(edit1val, Qt::Key_Return);
    EXPECT_EQ(form.ListRows().GetRowSource(mass), "<Mass edit=\"yes\" group=\"0\">0.9</Mass>");
    EXPECT_EQ(ListView1->currentIndex().row(), mass + 1);
    ASSERT_TRUE(WaitFor([&] { return FocusedAtStart(edit3val1, "0"); }));

    // The same from the first field of the multi-value panel.
    TypeOver(edit3val1, "1");
    QTest::keyClick(edit3val1, Qt::Key_Return);
    EXPECT_EQ(form.ListRows().At(mass + 1).Value(), "1,-0.02,0.01");
    EXPECT_EQ(ListView1->currentIndex().row(), mass + 2);
    ASSERT_TRUE(WaitFor([&] { return Focused(edit3val1, "0.012"); }));

    // From the multi-value panel into the single-value field of a write-protected row.
    TypeOver(edit3val1, "0.02");
    QTest::keyClick(edit3val1, Qt::Key_Return);
    EXPECT_EQ(form.ListRows().At(mass + 2).Value(), "0.02,0.035,0.028");
    ASSERT_TRUE(WaitFor([&] { return FocusedAtStart(edit1val, "0.64"); }));
    EXPECT_TRUE(edit1val->isReadOnly());

    // A group header row below is skipped.
    const int gain = RowOf("PaddleGain");
    ASSERT_EQ(form.ListRows().At(gain + 1).Caption, "- Heckrotor -");
    SelectSingle("PaddleGain", "0.6");
    TypeOver(edit1val, "0.7");
    QTest::keyClick(edit1val, Qt::Key_Return);
    EXPECT_EQ(form.ListRows().At(gain).Value(), "0.7");
    EXPECT_EQ(ListView1->currentIndex().row(), gain + 2);
    ASSERT_TRUE(WaitFor([&] { return Focused(edit1val, "0.06"); }));
    EXPECT_TRUE(Find<QToolButton>("save_it")->isEnabled());
}

TEST_F(EditorKeysFixture, EnterMovesInFilterViewAndStopsAtItsLastRow) {
    Form1& form = Open();
    ChooseFilter(16);  // Sound: its header row and three elements
    auto* filter = Find<QTreeView>("FilterView");
    ASSERT_EQ(form.FilterRows().Count(), 4u);
    Select("FilterView", 2);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.8"; }));
    TypeOver(edit1val, "0.5");
    QTest::keyClick(edit1val, Qt::Key_Return);
    EXPECT_EQ(form.ListRows().At(RowOf("SoundVolume")).Value(), "0.5");
    EXPECT_EQ(filter->currentIndex().row(), 3);
    ASSERT_TRUE(WaitFor([&] { return Focused(edit1val, "elektro"); }));

    QTest::keyClick(edit1val, Qt::Key_Return);
    QTest::qWait(150);
    EXPECT_EQ(filter->currentIndex().row(), 3);
    EXPECT_EQ(QApplication::focusWidget(), edit1val);
}

TEST_F(EditorKeysFixture, CtrlThenCommaAdmitsOneComma) {
    Open();
    SelectSingle("Mass", "0.82");
    edit1val->setFocus();
    edit1val->end(false);
    QTest::keyClicks(edit1val, ",");
    EXPECT_EQ(edit1val->text(), "0.82");
    QTest::keyClick(edit1val, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClicks(edit1val, ",,");
    EXPECT_EQ(edit1val->text(), "0.82,");
}

TEST_F(EditorKeysFixture, F2MovesTheFocusIntoTheShownEditor) {
    Open();
    struct Case {
        Text Caption;
        const char* Panel;
        QWidget* Expected;
    };
    const Case cases[] = {{"Mass", "edit1valpanel", edit1val},
                          {"CenterOfGravity", "edit3valpanel", edit3val1},
                          {"Description", "memopanel", Memo1},
                          {"- Allgemeines -", "nothing_panel1", ListView1}};
    for (const Case& c : cases) {
        Select("ListView1", RowOf(c.Caption));
        ASSERT_TRUE(WaitFor([&] {
            return Find<QWidget>(c.Panel)->isVisible() &&
                   Form->Editor().EditedRow == Form->Editor().SelectedRow;
        })) << c.Caption;
        ListView1->setFocus();
        QTest::keyClick(ListView1, Qt::Key_F2);
        EXPECT_EQ(QApplication::focusWidget(), c.Expected) << c.Caption;
    }
}

TEST_F(EditorKeysFixture, ValuesLongerThanTheFieldLimitAreShownWhole) {
    CopyDocumentation();
    QDir().mkpath(ModelDir.path() + "/Long");
    const std::string path = PathFromQString(ModelDir.path() + "/Long/Long.xml");
    WriteBytes(path,
               "<?xml version=\"1.0\"?>\r\n<project>\r\n"
               "<ModelName edit=\"yes\">Falke 450 Sport</ModelName>\r\n"
               "<Mass edit=\"yes\">0.000123456</Mass>\r\n"
               "<CenterOfGravity edit=\"yes\">0.0123456789,0,-0.001234567</CenterOfGravity>\r\n"
               "</project>\r\n");
    Form1& form = Start({path});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    ListView1 = Find<QTreeView>("ListView1");
    edit1val = Find<QLineEdit>("edit1val");
    edit3val1 = Find<QLineEdit>("edit3val1");
    auto* edit3val3 = Find<QLineEdit>("edit3val3");
    const std::vector<std::string> before = RowTexts(form.ListRows());

    // Visiting each field and leaving it changes nothing.
    SelectSingle("ModelName", "Falke 450 Sport");
    edit1val->setFocus();
    SelectSingle("Mass", "0.000123456");
    edit1val->setFocus();
    Select("ListView1", RowOf("CenterOfGravity"));
    ASSERT_TRUE(WaitFor([&] { return edit3val1->isVisible(); }));
    EXPECT_EQ(edit3val1->text(), "0.0123456789");
    EXPECT_EQ(edit3val3->text(), "-0.001234567");
    edit3val3->setFocus();
    ListView1->setFocus();
    EXPECT_EQ(RowTexts(form.ListRows()), before);
    EXPECT_EQ(form.ListRows().GetRowSource(RowOf("Mass")), "<Mass edit=\"yes\">0.000123456</Mass>");
    EXPECT_FALSE(Find<QToolButton>("save_it")->isEnabled());
}

TEST_F(EditorKeysFixture, CharactersOutsideWindows1252AreRefused) {
    Form1& form = Open();
    auto* save_it = Find<QToolButton>("save_it");
    const QString han(QChar(0x4E2D));
    const Text refused =
        "Diese Zeichen k\xF6nnen in der Datei (Windows-1252) nicht gespeichert werden";

    // A text field takes the character, but leaving it stores nothing.
    const int name = RowOf("ModelName");
    const Text nameSource(form.ListRows().GetRowSource(name));
    SelectSingle("ModelName", "Falke 450");
    edit1val->setFocus();
    edit1val->end(false);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, han);
    QApplication::sendEvent(edit1val, &press);
    ASSERT_EQ(edit1val->text(), "Falke 450" + han);
    Dialogs.Messages.clear();
    ListView1->setFocus();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].rfind(refused, 0), 0u) << Dialogs.Messages[0];
    // The character is named with its code point, which survives where it cannot.
    EXPECT_TRUE(Contains(Dialogs.Messages[0], "? (U+4E2D)")) << Dialogs.Messages[0];
    ASSERT_EQ(Dialogs.UnicodeMessages.size(), 1);
    EXPECT_TRUE(Dialogs.UnicodeMessages[0].contains(han + " (U+4E2D)"))
        << Dialogs.UnicodeMessages[0].toStdString();
    EXPECT_EQ(form.ListRows().GetRowSource(name), nameSource);
    EXPECT_EQ(form.ListRows().At(name).Value(), "Falke 450");
    EXPECT_FALSE(save_it->isEnabled());

    // A number field does not even take it.
    SelectSingle("Mass", "0.82");
    edit1val->setFocus();
    QKeyEvent again(QEvent::KeyPress, 0, Qt::NoModifier, han);
    QApplication::sendEvent(edit1val, &again);
    EXPECT_EQ(edit1val->text(), "0.82");

    // Text put into the memo some other way is refused when the field is left.
    const int description = RowOf("Description");
    const Text descriptionSource(form.ListRows().GetRowSource(description));
    Select("ListView1", description);
    ASSERT_TRUE(WaitFor([&] { return Memo1->isVisible(); }));
    Memo1->setFocus();
    Memo1->setPlainText("Neu " + han);
    Dialogs.Messages.clear();
    ListView1->setFocus();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].rfind(refused, 0), 0u);
    EXPECT_EQ(form.ListRows().GetRowSource(description), descriptionSource);
    EXPECT_FALSE(save_it->isEnabled());
}

// In English, with a character beyond the 16-bit range (one character, two UTF-16 units).
TEST_F(EditorKeysFixture, RefusedCharactersAreNamedInTheInterfaceLanguage) {
    Form1& form = Open({"en"});
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const int name = RowOf("ModelName");
    const Text nameSource(form.ListRows().GetRowSource(name));
    SelectSingle("ModelName", "Falke 450");
    edit1val->setFocus();
    edit1val->end(false);
    edit1val->insert(smile + QChar(0x03A9) + smile);
    Dialogs.Messages.clear();
    ListView1->setFocus();
    EXPECT_EQ(
        Dialogs.UnicodeMessages,
        QStringList{"These characters cannot be saved in the file (Windows-1252): " + smile +
                    " (U+1F600), " + QChar(0x03A9) + " (U+03A9)\r\nThe value was not taken over."});
    EXPECT_EQ(form.ListRows().GetRowSource(name), nameSource);
}

TEST_F(EditorKeysFixture, MinusAndPointAreJudgedByTheTextThatTypingLeaves) {
    Form1& form = Open();
    const int pitch = RowOf("CollectivePitch");
    Select("ListView1", pitch);
    ASSERT_TRUE(WaitFor([&] { return edit3val1->isVisible() && edit3val1->text() == "-3"; }));
    auto* second = Find<QLineEdit>("edit3val2");

    // Typed over the selected value, the sign and the point are the new value's own.
    TypeOver(edit3val1, "-4.5");
    EXPECT_EQ(edit3val1->text(), "-4.5");
    TypeOver(second, ".5");
    EXPECT_EQ(second->text(), ".5");
    // Without a selection the rules stay: one "-", only in front; one ".".
    QTest::keyClicks(second, "-.1");
    EXPECT_EQ(second->text(), ".51");
    edit3val1->setFocus();
    edit3val1->setCursorPosition(0);
    QTest::keyClicks(edit3val1, "-");
    EXPECT_EQ(edit3val1->text(), "-4.5");

    ListView1->setFocus();
    EXPECT_EQ(form.ListRows().GetRowSource(pitch),
              "<CollectivePitch edit=\"yes\">-4.5,.51</CollectivePitch>");
}

TEST_F(EditorKeysFixture, TabLeavesTheFreeTextBoxAndStoresItsText) {
    Form1& form = Open();
    const int description = TypeAtEndOfDescription("!");
    QTest::keyClick(Memo1, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), Memo1);
    EXPECT_FALSE(Memo1->toPlainText().contains('\t'));
    const Text source(form.ListRows().GetRowSource(description));
    EXPECT_TRUE(Contains(source, "Einsteiger.!</Description>")) << source;
    EXPECT_FALSE(Contains(source, "\t"));
}

TEST_F(EditorKeysFixture, EnterInEveryValueFieldStoresAndMovesOn) {
    Form1& form = Open();
    const int gains = RowOf("StabiGains");
    const char* names[] = {"edit3val2", "edit3val3", "edit3val4", "edit3val5"};
    const Text stored[] = {"0.4,0.9,0.6,0.1,0.2", "0.4,0.4,0.9,0.1,0.2", "0.4,0.4,0.6,0.9,0.2",
                           "0.4,0.4,0.6,0.1,0.9"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        Select("ListView1", gains);
        auto* field = Find<QLineEdit>(names[k]);
        ASSERT_TRUE(WaitFor([&] {
            return field->isVisible() && form.Editor().EditedRow == form.Editor().SelectedRow;
        }));
        TypeOver(field, "0.9");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(form.ListRows().At(gains).Value(), stored[k]);
        EXPECT_EQ(ListView1->currentIndex().row(), gains + 1);
        ASSERT_TRUE(WaitFor([&] { return Focused(edit1val, "rate"); }));
        // Back to the values before, for the next field.
        Select("ListView1", gains);
        ASSERT_TRUE(WaitFor([&] { return field->isVisible() && field->text() == "0.9"; }));
        TypeOver(field, ToQString(FieldOf("0.4,0.4,0.6,0.1,0.2", ",", k + 2)));
        ListView1->setFocus();
    }
}

TEST_F(EditorKeysFixture, EditingShortcutsWorkInNumberFields) {
    Open();
    SelectSingle("Mass", "0.82");
    Dialogs.Messages.clear();
    edit1val->setFocus();
    edit1val->setCursorPosition(0);
    QTest::keyClick(edit1val, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit1val->selectedText(), "0.82");
    QTest::keyClick(edit1val, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "0.82");
    QTest::keyClick(edit1val, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit1val->text(), "");
    QTest::keyClick(edit1val, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit1val->text(), "0.82");
    QTest::keyClick(edit1val, Qt::Key_End);
    QTest::keyClick(edit1val, Qt::Key_Backspace);
    QTest::keyClick(edit1val, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit1val, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit1val->text(), "0.82");
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// A paste once kept what the key filter let through: "0,85" became 085 and "-3.5e2" -3.52,
// stored before the message said so. A comma is the decimal point of a number field; any other
// change would make another number, so such a paste is refused whole and nothing is stored.
TEST_F(EditorKeysFixture, APasteIsTakenWholeAsTypedOrRefusedWithAMessage) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    SelectSingle("Mass", "0.82");
    Dialogs.Messages.clear();
    const struct {
        const char* clipboard;
        const char* field;  // nullptr: refused, the field keeps its text
    } cases[] = {
        {"0.9", "0.9"},        {"0,85", "0.85"},    {"-3,5", "-3.5"},       {"-3.5e2", nullptr},
        {"1a2.5.x-", nullptr}, {"-3,5\n", nullptr}, {"123456789", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        Dialogs.Messages.clear();
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        edit1val->setFocus();
        const QString before = edit1val->text();
        edit1val->selectAll();
        QTest::keyClick(edit1val, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit1val->text(), c.field != nullptr ? QString::fromLatin1(c.field) : before);
        EXPECT_EQ(Dialogs.Messages.size(), c.field != nullptr ? 0u : 1u);
    }
    // The message names the refused text; the last value taken is the one stored.
    ListView1->setFocus();
    EXPECT_TRUE(Contains(Dialogs.Messages.at(0), "123456789")) << Dialogs.Messages.at(0);
    EXPECT_EQ(form.ListRows().At(mass).Value(), "-3.5");
    SelectSingle("Mass", "-3.5");

    // The field's context menu pastes the same way.
    QApplication::clipboard()->setText("7b");
    edit1val->selectAll();
    Dialogs.Messages.clear();
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            if (a->text().startsWith("&Paste")) {
                a->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit1val->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit1val, &menuEvent);
    EXPECT_EQ(edit1val->text(), "-3.5");
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    QApplication::setActiveWindow(Form.get());  // the offscreen menu took the activation

    // A text field takes every character.
    SelectSingle("StabiMode", "rate");
    QApplication::clipboard()->setText("att-itude 2");
    edit1val->setFocus();
    edit1val->selectAll();
    Dialogs.Messages.clear();
    QTest::keyClick(edit1val, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit1val->text(), "att-itude 2");
    EXPECT_TRUE(Dialogs.Messages.empty());
    ListView1->setFocus();
    EXPECT_EQ(form.ListRows().At(RowOf("StabiMode")).Value(), "att-itude 2");
}

// "0,85" typed into Mass once stored 085 without a word: the comma was swallowed.
TEST_F(EditorKeysFixture, ATypedCommaIsTheDecimalPointOfANumberField) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    SelectSingle("Mass", "0.82");
    Dialogs.Messages.clear();  // the report of the opening
    TypeOver(edit1val, "0,85");
    EXPECT_EQ(edit1val->text(), "0.85");
    QTest::keyClick(edit1val, Qt::Key_Tab);
    EXPECT_EQ(form.ListRows().GetRowSource(mass), "<Mass edit=\"yes\" group=\"0\">0.85</Mass>");
    // A second decimal point is refused either way; the group is a whole number.
    TypeOver(edit1val, "1,2,3");
    EXPECT_EQ(edit1val->text(), "1.23");
    auto* group1edit = Find<QLineEdit>("group1edit");
    TypeOver(group1edit, "1,2.3");
    EXPECT_EQ(group1edit->text(), "123");
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

// The Enter that closes a message box is released over the field that gets the focus back:
// that release once moved the editor to the next row.
TEST_F(EditorKeysFixture, TheReleaseOfAnEnterPressedElsewhereDoesNotMoveTheEditor) {
    Open();
    const int mass = RowOf("Mass");
    SelectSingle("Mass", "0.82");
    edit1val->setFocus();
    {
        QPushButton box(QStringLiteral("OK"));
        box.show();
        box.setFocus();
        QTest::keyPress(&box, Qt::Key_Return);
    }
    edit1val->setFocus();
    QTest::keyRelease(edit1val, Qt::Key_Return);
    EXPECT_EQ(ListView1->currentIndex().row(), mass);
    EXPECT_EQ(edit1val->text(), "0.82");
    // An Enter of its own still moves on.
    QTest::keyClick(edit1val, Qt::Key_Return);
    EXPECT_EQ(ListView1->currentIndex().row(), mass + 1);
}

TEST_F(EditorKeysFixture, EscapeGoesBackToTheTableAndKeepsTheTypedValue) {
    Form1& form = Open();
    const int mass = RowOf("Mass");
    SelectSingle("Mass", "0.82");
    TypeOver(edit1val, "0.7");
    QTest::keyClick(edit1val, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), ListView1);
    EXPECT_EQ(form.ListRows().At(mass).Value(), "0.7");
    EXPECT_EQ(ListView1->currentIndex().row(), mass);

    const int description = TypeAtEndOfDescription("?");
    QTest::keyClick(Memo1, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), ListView1);
    EXPECT_TRUE(Contains(form.ListRows().GetRowSource(description), "Einsteiger.?</Description>"));

    // In a filtered view the filtered list takes the focus.
    ChooseFilter(3);
    auto* filter = Find<QTreeView>("FilterView");
    Select("FilterView", 1);
    ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible(); }));
    edit1val->setFocus();
    QTest::keyClick(edit1val, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), filter);
}
