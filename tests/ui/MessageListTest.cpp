// The reader's messages of one open in one list: each with its line, in the order found; a
// double-click selects the row that holds the line, wherever loading moved it.

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "FormFixture.h"
#include "platform/Ttunit.h"

using namespace kt;
using namespace kt::test;

namespace {

// Three broken lines, a wrong closing tag and no end of the root; the last element is moved
// to its group by loading.
const char* const kBrokenFile =
    "<?xml version=\"1.0\"?>\r\n"
    "<project>\r\n"
    "<Mass edit=\"yes\">0.82</Mass>\r\n"
    "a > b\r\n"
    "</Nothing>\r\n"
    "<Length edit=\"yes\">0.64</Length>\r\n"
    "x > y <\r\n"
    "<Height edit=\"yes\">0.2</Height>\r\n";

const std::vector<ListedMessage> kBrokenFileMessages = {
    {4, "TAG Error in Line 4 a > b"},
    {5, "Gruppenkennzeichen Aufl\xF6sung fehlerhaft \\project </Nothing>"},
    {7, "TAG Error in Line 7 x > y <"},
    {8, "Gruppenende fehlt irgendwo! Rest Ebene:1 \\project"},
};

class MessageListFixture : public FormFixture {
  protected:
    QTemporaryDir Work;

    std::string WriteBroken() {
        const std::string path = PathFromQString(Work.path() + "/broken.xml");
        WriteBytes(path, kBrokenFile);
        return path;
    }

    Text CaptionOfCurrentRow() {
        auto* view = Find<QTreeView>("ListView1");
        const QModelIndex current = view->currentIndex();
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(current.isValid());
        return current.isValid() ? Form->ListRows().At(current.row()).Caption : Text();
    }
};

}  // namespace

TEST_F(MessageListFixture, OneOpenShowsItsMessagesInOneListInOrderWithTheirLines) {
    CopyDocumentation();
    const std::string file = WriteBroken();
    Start({file});
    ASSERT_TRUE(WaitFor([&] { return Form->Doc().IsOpen(); }));
    ASSERT_EQ(Dialogs.MessageLists.size(), 1u);
    EXPECT_EQ(Dialogs.MessageLists[0], kBrokenFileMessages);
    EXPECT_TRUE(Contains(Dialogs.MessageListHeadings[0], "broken.xml"))
        << Dialogs.MessageListHeadings[0];
    // The report of what loading did still comes in its own box, after the list.
    EXPECT_EQ(Dialogs.Messages, std::vector<Text>{"Neue Elemente hinzugef\xFCgt (rot)"});
}

TEST_F(MessageListFixture, ADoubleClickSelectsTheRowThatHoldsTheLine) {
    CopyDocumentation();
    const std::string file = WriteBroken();
    Start({});
    const struct {
        std::size_t choice;
        Text caption;
    } cases[] = {
        {0, "Mass"},    // line 4 continues the row that began at line 3
        {2, "Length"},  // line 7 continues the row of line 6
        {3, "Height"},  // line 8, moved behind the documented elements by loading
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        Dialogs.ListChoices = {c.choice};
        Dialogs.FileNames.push_back(PathToQString(file));
        QTest::mouseClick(Find<QToolButton>("open_it"), Qt::LeftButton);
        EXPECT_EQ(CaptionOfCurrentRow(), c.caption);
        // The editor follows the selection as after a click.
        auto* edit1val = Find<QLineEdit>("edit1val");
        const Text value =
            Form->ListRows().At(Find<QTreeView>("ListView1")->currentIndex().row()).Value();
        EXPECT_TRUE(
            WaitFor([&] { return edit1val->isVisible() && edit1val->text() == ToQString(value); }));
    }
}

TEST_F(MessageListFixture, TheListDialogCallsBackForTheMessageDoubleClicked) {
    QtDialogService dialogs;
    std::vector<std::size_t> chosen;
    std::size_t rows = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* list = box->findChild<QTreeWidget*>("MessageListView");
        ASSERT_NE(list, nullptr);
        rows = static_cast<std::size_t>(list->topLevelItemCount());
        QTest::qWait(20);  // the list lays out its items
        for (int row : {1, 0, 2}) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            const QRect rect = list->visualItemRect(item);
            // A double-click as the platform delivers it: a press, then the double-click.
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        }
        box->accept();
    });
    dialogs.ShowMessageList("3 Meldungen", {{12, "eins"}, {0, "ohne Zeile"}, {3, "drei"}},
                            Language::German, [&](std::size_t line) { chosen.push_back(line); });
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(chosen,
              (std::vector<std::size_t>{12, 3}));  // a message without a line selects nothing
}

// A question has its buttons in the interface language: "Ja" and "Nein" under a German
// question, not the platform's "Yes" and "No".
TEST_F(MessageListFixture, QuestionsHaveTheirButtonsInTheInterfaceLanguage) {
    struct Case {
        Language Lang;
        QStringList Buttons;
        int Click;
        bool Answer;
    };
    const Case cases[] = {{Language::German, {"Ja", "Nein"}, 0, true},
                          {Language::German, {"Ja", "Nein"}, 1, false},
                          {Language::English, {"Yes", "No"}, 0, true}};
    for (const Case& c : cases) {
        QtDialogService dialogs;
        dialogs.SetLanguage(c.Lang);
        QStringList seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            const QList<QAbstractButton*> buttons = box->buttons();
            for (QAbstractButton* b : buttons) {
                seen.push_back(b->text());
            }
            for (QAbstractButton* b : buttons) {
                if (b->text() == c.Buttons[c.Click]) {
                    b->click();
                }
            }
        });
        EXPECT_EQ(dialogs.AskQuestion("Trotzdem?"), c.Answer);
        seen.sort();
        QStringList want = c.Buttons;
        want.sort();
        EXPECT_EQ(seen, want);
    }
}
