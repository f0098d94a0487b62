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
    // The problem button shows the same list again.
    auto* button = Form->findChild<QToolButton*>("problems_it");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(Dialogs.MessageLists.size(), 2u);
    EXPECT_EQ(Dialogs.MessageLists[1], kBrokenFileMessages);
    EXPECT_EQ(Dialogs.MessageListHeadings[1], Dialogs.MessageListHeadings[0]);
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

namespace {

// The message list window, when one is open.
QWidget* OpenMessageList() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "MessageList" && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

void DoubleClickMessage(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    const QRect rect = list->visualItemRect(item);
    // A double-click as the platform delivers it: a press, then the double-click.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

// The list stays open without blocking: double-clicks call back, and a second list replaces
// the contents of the first in the same window.
TEST_F(MessageListFixture, TheListWindowCallsBackForTheMessageDoubleClicked) {
    QtDialogService dialogs;
    std::vector<std::size_t> chosen;
    dialogs.ShowMessageList("3 Meldungen", {{12, "eins"}, {0, "ohne Zeile"}, {3, "drei"}},
                            Language::German, [&](std::size_t line) { chosen.push_back(line); });
    QWidget* box = OpenMessageList();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* list = box->findChild<QTreeWidget*>("MessageListView");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 3);
    QTest::qWait(20);  // the list lays out its items
    for (int row : {1, 0, 2}) {
        DoubleClickMessage(list, row);
    }
    EXPECT_EQ(chosen,
              (std::vector<std::size_t>{12, 3}));  // a message without a line selects nothing
    dialogs.ShowMessageList("1 Meldung", {{7, "sieben"}}, Language::German,
                            [&](std::size_t line) { chosen.push_back(line + 100); });
    EXPECT_EQ(OpenMessageList(), box);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTest::qWait(20);
    DoubleClickMessage(list, 0);
    EXPECT_EQ(chosen.back(), 107u);
    dialogs.HideMessageList();
    EXPECT_EQ(OpenMessageList(), nullptr);
}

// The problems of an open stay listed beside the table while the user works in it, and the
// tool bar's problem button (with their count) brings the list back once it was closed.
TEST_F(MessageListFixture, TheProblemListStaysBesideTheTableAndItsButtonReopensIt) {
    CopyDocumentation();
    const std::string file = WriteBroken();
    QtDialogService dialogs;
    // Boxes that do block (the load report) are answered; a blocking message list is noted.
    int blockingLists = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal->findChild<QTreeWidget*>("MessageListView") != nullptr) {
                ++blockingLists;
            }
            modal->close();
        }
    });
    answer.start(20);
    Start({file}, &dialogs);
    dialogs.SetParent(Form.get());
    ASSERT_TRUE(WaitFor([&] { return Form->Doc().IsOpen(); }));
    QTest::qWait(100);
    EXPECT_EQ(blockingLists, 0);

    QWidget* box = OpenMessageList();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isModal());
    auto* list = box->findChild<QTreeWidget*>("MessageListView");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 4);
    auto* table = Find<QTreeView>("ListView1");
    const QRect tableRect(table->mapToGlobal(QPoint(0, 0)), table->size());
    EXPECT_FALSE(box->frameGeometry().intersects(tableRect))
        << "list " << box->frameGeometry().x() << "," << box->frameGeometry().width() << " table "
        << tableRect.x() << "," << tableRect.width();

    auto* button = Form->findChild<QToolButton*>("problems_it");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "4");
    EXPECT_TRUE(button->toolTip().contains("(4)")) << button->toolTip().toStdString();

    box->close();
    ASSERT_EQ(OpenMessageList(), nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(OpenMessageList(), box);
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_FALSE(box->frameGeometry().intersects(tableRect));
    // The reopened list still leads to the rows: line 7 continues the row of Length.
    QTest::qWait(20);
    DoubleClickMessage(list, 2);
    EXPECT_EQ(CaptionOfCurrentRow(), "Length");

    // A file without problems: no button, no list of the other file.
    const std::string clean = PathFromQString(Work.path() + "/clean.xml");
    WriteBytes(clean,
               "<?xml version=\"1.0\"?>\r\n<project>\r\n"
               "<Mass edit=\"yes\">0.82</Mass>\r\n</project>\r\n");
    Form->OpenReplacing(clean);
    ASSERT_TRUE(WaitFor([&] { return Form->Doc().FilePath() == clean; }));
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(OpenMessageList(), nullptr);
    Discard();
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
