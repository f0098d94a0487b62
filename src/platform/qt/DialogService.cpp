/*
 * Puts the program's questions, messages and file choices to the user in Qt windows, or answers
 * them from prepared queues. QtDialogService blocks in modal boxes for questions and file names,
 * while its message list is a single window that stays open beside the main one, is refilled by
 * later calls and reports an opened row through the stored callback. ScriptedDialogService records
 * what it is asked and takes the next queued answer; when a queue is empty the answer is No,
 * Cancel or no file. DialogService supplies plain defaults for services without their own.
 */
#include "platform/qt/DialogService.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "platform/qt/Win1252.h"

namespace kt {

// The default leads from Unicode to the program's Text. QtDialogService turns the direction round
// and defines both functions, so that the two do not call each other without end.
void DialogService::ShowUnicodeMessage(const QString& message) {
    ShowMessage(FromQStringLossy(message));
}

void QtDialogService::ShowMessage(const Text& message) {
    ShowUnicodeMessage(ToQString(message));
}

void QtDialogService::ShowUnicodeMessage(const QString& message) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), message, QMessageBox::Ok,
                    parent_);
    box.exec();
}

bool QtDialogService::AskQuestion(const Text& question) {
    // The platform's "Yes" and "No" would stay English under a German question.
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), ToQString(question),
                    QMessageBox::NoButton, parent_);
    QPushButton* yes =
        box.addButton(ToQString(Say(language_, Msg::ButtonYes)), QMessageBox::YesRole);
    QPushButton* no = box.addButton(ToQString(Say(language_, Msg::ButtonNo)), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape or closing the box counts as No, while Enter takes the default, Yes.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

namespace {

// The role lets the platform's style order the buttons on screen; which one was clicked is told by
// the index in the array, not by the role.
struct Button {
    QString Text;
    QMessageBox::ButtonRole Role;
};

QString ButtonText(Language language, Msg id) {
    return ToQString(Say(language, id));
}

// Asks question in a warning box with the three buttons; the index of the one clicked (of
// escape when the box is closed otherwise).
int AskWithButtons(QWidget* parent, const Text& question, const std::array<Button, 3>& buttons,
                   int defaultButton, int escape) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), ToQString(question),
                    QMessageBox::NoButton, parent);
    std::array<QPushButton*, 3> added{};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        added[i] = box.addButton(buttons[i].Text, buttons[i].Role);
    }
    // defaultButton and escape are indexes into buttons, 0 to 2.
    box.setDefaultButton(added[static_cast<std::size_t>(defaultButton)]);
    box.setEscapeButton(added[static_cast<std::size_t>(escape)]);
    box.exec();
    // Compared by pointer, so the answer depends neither on the label's language nor on the order
    // on screen.
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i]) {
            return static_cast<int>(i);
        }
    }
    return escape;
}

}  // namespace

SaveChoice QtDialogService::AskSaveChanges(const Text& question, Language language) {
    const int choice = AskWithButtons(
        parent_, question,
        {Button{ButtonText(language, Msg::ButtonSave), QMessageBox::AcceptRole},
         Button{ButtonText(language, Msg::ButtonDiscard), QMessageBox::DestructiveRole},
         Button{ButtonText(language, Msg::ButtonCancel), QMessageBox::RejectRole}},
        0, 2);
    // The numbers are places in the array above: reordering the buttons means changing this line
    // and the default and escape indexes with it.
    return choice == 0 ? SaveChoice::Save : choice == 1 ? SaveChoice::Discard : SaveChoice::Cancel;
}

DiskChoice QtDialogService::AskDiskChange(const Text& question, Language language) {
    // Nothing is lost by a stray Enter: the safe answer is the default.
    const int choice = AskWithButtons(
        parent_, question,
        {Button{ButtonText(language, Msg::ButtonOverwrite), QMessageBox::DestructiveRole},
         Button{ButtonText(language, Msg::ButtonReload), QMessageBox::ResetRole},
         Button{ButtonText(language, Msg::ButtonCancel), QMessageBox::RejectRole}},
        2, 2);
    // Enter and Escape both give index 2, Cancel; the file is overwritten or reloaded only on a
    // click or key aimed at that button.
    return choice == 0   ? DiskChoice::Overwrite
           : choice == 1 ? DiskChoice::Reload
                         : DiskChoice::Cancel;
}

namespace {

// "Description|pattern" as the designed dialog filter; Qt wants "Description (pattern)".
QString QtFilter(const QString& filter) {
    // "XML files|*.xml" becomes "XML files (*.xml)"; a filter without a bar is passed on as it is.
    const int bar = filter.indexOf('|');
    return bar < 0 ? filter : filter.left(bar) + " (" + filter.mid(bar + 1) + ")";
}

}  // namespace

std::optional<QString> QtDialogService::OpenFile(const QString& title, const QString& filter,
                                                 const QString& preset) {
    const QString chosen = QFileDialog::getOpenFileName(parent_, title, preset, QtFilter(filter));
    // Qt reports a cancelled dialog as an empty name.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

namespace {

// The next scripted answer, taken from the script; otherwise when the script is empty.
template <class Answer>
Answer NextAnswer(std::deque<Answer>& script, Answer otherwise) {
    if (script.empty()) {
        return otherwise;
    }
    // Copied out first, since pop_front destroys the element.
    Answer answer = script.front();
    script.pop_front();
    return answer;
}

}  // namespace

std::optional<QString> QtDialogService::SaveFile(const QString& title, const QString& filter,
                                                 const QString& preset) {
    QFileDialog dialog(parent_, title, preset, QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added by Qt to a name typed without a suffix. The dialog is built by hand because the static
    // getSaveFileName takes no default suffix.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (!preset.isEmpty()) {
        dialog.selectFile(preset);
    }
    // Both checks come before constFirst, which needs a list with at least one name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

// Without a list window the messages are shown one after another; the heading is left out and the
// callback is not used.
void DialogService::ShowMessageList(const Text&, const std::vector<ListedMessage>& messages,
                                    Language, const LineChosen&) {
    for (const ListedMessage& m : messages) {
        ShowMessage(m.Message);
    }
}

// The row handler connected in ShowMessageList holds this, so the list window must not outlive the
// service. Deleting null, when no list was made, does nothing.
QtDialogService::~QtDialogService() {
    delete list_.data();
}

void QtDialogService::ShowMessageList(const Text& heading,
                                      const std::vector<ListedMessage>& messages, Language language,
                                      const LineChosen& chosen) {
    // The row handler is connected once, when the window is made, and reads this member; replacing
    // it here is enough to make a reused list report to the new caller.
    listChosen_ = chosen;
    // Kept for the end of the function, because list_ is no longer null by then and a new window
    // must still be placed.
    const bool made = list_ == nullptr;
    if (made) {
        // A tool window of the main window: it stays above it without blocking it, so that the
        // table can be worked in while the messages are read.
        auto* box = new QDialog(parent_, Qt::Tool);
        list_ = box;
        box->setObjectName("MessageList");
        box->setModal(false);
        auto* layout = new QVBoxLayout(box);
        listHeading_ = new QLabel(box);
        listHeading_->setWordWrap(true);
        layout->addWidget(listHeading_);
        listView_ = new QTreeWidget(box);
        listView_->setObjectName("MessageListView");
        listView_->setRootIsDecorated(false);
        listView_->setUniformRowHeights(true);
        listView_->header()->setStretchLastSection(true);
        listView_->setMinimumWidth(80);  // narrow beside a wide table: the tips show it all
        layout->addWidget(listView_, 1);
        listHint_ = new QLabel(box);
        listHint_->setWordWrap(true);
        layout->addWidget(listHint_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, box);
        // The findChild call below looks the box up by this name to relabel its button; the two
        // must stay the same.
        buttons->setObjectName("MessageListButtons");
        layout->addWidget(buttons);
        // A Close button has the reject role and so raises rejected. Closing only hides the
        // window, so the next call can fill the same one again.
        QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QWidget::close);
        QObject::connect(listView_, &QTreeWidget::itemActivated, box,
                         [this](QTreeWidgetItem* item) {
                             // The line number comes from the item's data, not from its text,
                             // which is blank for a message without a line. Such a message holds 0
                             // and calls nothing.
                             const std::size_t line = item->data(0, Qt::UserRole).toULongLong();
                             if (line != 0 && listChosen_) {
                                 // The callback may show another list: it works on a copy.
                                 const LineChosen chosenNow = listChosen_;
                                 chosenNow(line);
                             }
                         });
        box->resize(460, 300);
    } else if (list_->parentWidget() != parent_) {
        // The flag has to be given again: setParent without flags would make the list a child
        // drawn inside the main window. Changing the parent also hides the list, so it is placed
        // anew below.
        list_->setParent(parent_, Qt::Tool);
    }
    // From here on the texts are set on each call, since a reused window may come with another
    // heading or language.
    list_->setWindowTitle(QApplication::applicationName());
    listHeading_->setText(ToQString(heading));
    listHint_->setText(ToQString(Say(language, Msg::ListHint)));
    if (auto* close = list_->findChild<QDialogButtonBox*>("MessageListButtons")) {
        close->button(QDialogButtonBox::Close)->setText(ToQString(Say(language, Msg::ListClose)));
    }
    listView_->clear();
    listView_->setHeaderLabels(
        {ToQString(Say(language, Msg::ListLine)), ToQString(Say(language, Msg::ListMessage))});
    for (const ListedMessage& m : messages) {
        // A message may hold any byte of a broken file: shown on one line, whole in its tip.
        const QString text = ToQString(m.Message);
        QString shown = text;
        for (QChar& c : shown) {
            if (c.unicode() < 32) {
                c = QLatin1Char(' ');
            }
        }
        auto* item = new QTreeWidgetItem(
            listView_, {m.Line == 0 ? QString() : QString::number(m.Line), shown.left(500)});
        // Stored as the type that toULongLong in the row handler reads back.
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(m.Line));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        // The tip keeps the line breaks and control characters that the row shows as blanks, and
        // holds up to 2000 characters against the row's 500.
        item->setToolTip(1, text.left(2000));
    }
    listView_->resizeColumnToContents(0);
    if (listView_->topLevelItemCount() > 0) {
        listView_->setCurrentItem(listView_->topLevelItem(0));
    }
    // A list still on screen stays where the user has moved it; a new, closed or reparented one is
    // placed.
    if (made || !list_->isVisible()) {
        PlaceList();
    }
    list_->show();
    list_->raise();
}

void QtDialogService::HideMessageList() {
    if (list_ != nullptr) {
        list_->close();
    }
}

// Tries three places in turn: right of the window, left of it, and last over the window beside the
// table. Without an anchor the list's place and size are left alone.
void QtDialogService::PlaceList() {
    if (anchor_ == nullptr || list_ == nullptr) {
        return;
    }
    const QWidget* window = anchor_->window();
    const QRect frame = window->frameGeometry();
    const QScreen* shown = window->screen();
    // Without a screen the window's own frame is the room, which leaves nothing free on either
    // side and leads to the last of the three places.
    const QRect room = shown != nullptr ? shown->availableGeometry() : frame;
    // A list not shown yet has no frame: it will get one like the window's.
    const int edges = list_->isVisible() ? list_->frameGeometry().width() - list_->width()
                                         : frame.width() - window->width();
    // resize() measures a window without its frame, but move() places it with the frame. The edges
    // are therefore taken off before each resize and added again for the fit.
    const QSize frameEdges(edges, frame.height() - window->height());
    // Never larger than the screen's free area (a large font on a small or scaled screen).
    list_->resize(list_->size().boundedTo(room.size() - frameEdges));
    const int listWidth = list_->width() + edges;
    // Level with the window's top, but not above the free area when the window reaches beyond it.
    const int top = std::max(room.y(), frame.y());
    // Beside the window where the screen has room, right or left of it.
    if (frame.right() + listWidth <= room.right()) {
        // right() is the last pixel inside a rectangle, hence the + 1. A frame ending at 899 and a
        // list 300 wide reach 1199; with a room ending at 1279 the list fits and starts at 900.
        list_->move(frame.right() + 1, top);
        return;
    }
    if (frame.left() - listWidth >= room.left()) {
        list_->move(frame.left() - listWidth, top);
        return;
    }
    // Else over the wider part of the window beside the table, as wide as that part, and at
    // its foot: the editor fields at the top of the pane stay in sight.
    const QRect table(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    // Both parts are cut to the screen, so that the hidden strip of a window hanging over the edge
    // does not count. With a window at 100 to 1099 and a table at 300 to 799, the left part is 200
    // wide and the right part 300.
    const int leftPart = table.left() - std::max(room.left(), frame.left());
    const int rightPart = std::min(room.right(), frame.right()) - table.right();
    const int width = std::max(leftPart, rightPart);
    // With edges of 16, a part 300 wide gives a content width of 284. Below 120 the list would be
    // unreadable, so on a narrow part it runs past that part instead.
    list_->resize(std::max(width - edges, 120), list_->height());
    const int listHeight = list_->height() + frameEdges.height();
    // bottom() is the last row inside, so + 1 gives the row below it, and the list's full height
    // is counted up from there.
    const int foot = std::min(room.bottom(), frame.bottom()) + 1 - listHeight;
    // Equal parts go to the left. A list taller than the space starts at top rather than at foot,
    // which keeps its title bar on the screen.
    list_->move(leftPart >= rightPart ? table.left() - width : table.right() + 1,
                std::max(top, foot));
}

bool ScriptedDialogService::AskQuestion(const Text& question) {
    Questions.push_back(question);
    // An unscripted question is answered No.
    return NextAnswer(Answers, false);
}

SaveChoice ScriptedDialogService::AskSaveChanges(const Text& question, Language) {
    SaveQuestions.push_back(question);
    // An unscripted question gets Cancel, the same answer that Escape gives in the Qt box.
    return NextAnswer(SaveChoices, SaveChoice::Cancel);
}

DiskChoice ScriptedDialogService::AskDiskChange(const Text& question, Language) {
    DiskQuestions.push_back(question);
    return NextAnswer(DiskChoices, DiskChoice::Cancel);
}

void ScriptedDialogService::ShowUnicodeMessage(const QString& message) {
    // Kept in both forms, so that a message can be looked up with the characters a Text cannot
    // hold or as the Text itself.
    UnicodeMessages.append(message);
    Messages.push_back(FromQStringLossy(message));
}

std::optional<QString> ScriptedDialogService::OpenFile(const QString& title, const QString& filter,
                                                       const QString&) {
    FileDialogTitles.append(title);
    FileDialogFilters.append(filter);
    // An empty queue acts like a cancelled dialog. A queued empty optional does the same for one
    // call among several.
    return NextAnswer(FileNames, std::optional<QString>());
}

std::optional<QString> ScriptedDialogService::SaveFile(const QString&, const QString&,
                                                       const QString& preset) {
    SaveDialogPresets.append(preset);
    return NextAnswer(SaveFileNames, std::optional<QString>());
}

void ScriptedDialogService::ShowMessageList(const Text& heading,
                                            const std::vector<ListedMessage>& messages, Language,
                                            const LineChosen& chosen) {
    MessageListHeadings.push_back(heading);
    MessageLists.push_back(messages);
    while (!ListChoices.empty()) {
        const std::size_t at = ListChoices.front();
        // Removed before the callback runs: if that shows another list, the nested call takes the
        // remaining choices and must not meet this one again.
        ListChoices.pop_front();
        // A choice beyond the list, or of a message without a line, is used up without a call,
        // just as a row without a line does nothing in the Qt list.
        if (at < messages.size() && messages[at].Line != 0 && chosen) {
            chosen(messages[at].Line);
        }
    }
}

}  // namespace kt
