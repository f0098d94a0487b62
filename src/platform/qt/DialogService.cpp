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
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "platform/qt/Win1252.h"

namespace kt {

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
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

namespace {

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
    box.setDefaultButton(added[static_cast<std::size_t>(defaultButton)]);
    box.setEscapeButton(added[static_cast<std::size_t>(escape)]);
    box.exec();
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
    return choice == 0   ? DiskChoice::Overwrite
           : choice == 1 ? DiskChoice::Reload
                         : DiskChoice::Cancel;
}

namespace {

// "Description|pattern" as the designed dialog filter; Qt wants "Description (pattern)".
QString QtFilter(const QString& filter) {
    const int bar = filter.indexOf('|');
    return bar < 0 ? filter : filter.left(bar) + " (" + filter.mid(bar + 1) + ")";
}

}  // namespace

std::optional<QString> QtDialogService::OpenFile(const QString& title, const QString& filter,
                                                 const QString& preset) {
    const QString chosen = QFileDialog::getOpenFileName(parent_, title, preset, QtFilter(filter));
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
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (!preset.isEmpty()) {
        dialog.selectFile(preset);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void DialogService::ShowMessageList(const Text&, const std::vector<ListedMessage>& messages,
                                    Language, const LineChosen&) {
    for (const ListedMessage& m : messages) {
        ShowMessage(m.Message);
    }
}

void QtDialogService::ShowMessageList(const Text& heading,
                                      const std::vector<ListedMessage>& messages, Language language,
                                      const LineChosen& chosen) {
    QDialog box(parent_);
    box.setObjectName("MessageList");
    box.setWindowTitle(QApplication::applicationName());
    auto* layout = new QVBoxLayout(&box);
    auto* title = new QLabel(ToQString(heading), &box);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto* list = new QTreeWidget(&box);
    list->setObjectName("MessageListView");
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(
        {ToQString(Say(language, Msg::ListLine)), ToQString(Say(language, Msg::ListMessage))});
    list->header()->setStretchLastSection(true);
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
            list, {m.Line == 0 ? QString() : QString::number(m.Line), shown.left(500)});
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(m.Line));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(1, text.left(2000));
    }
    list->resizeColumnToContents(0);
    layout->addWidget(list, 1);
    auto* hint = new QLabel(ToQString(Say(language, Msg::ListHint)), &box);
    layout->addWidget(hint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(list, &QTreeWidget::itemActivated, &box, [&](QTreeWidgetItem* item) {
        const std::size_t line = item->data(0, Qt::UserRole).toULongLong();
        if (line != 0 && chosen) {
            chosen(line);
        }
    });
    box.resize(720, 360);
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
    }
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    box.exec();
}

bool ScriptedDialogService::AskQuestion(const Text& question) {
    Questions.push_back(question);
    return NextAnswer(Answers, false);
}

SaveChoice ScriptedDialogService::AskSaveChanges(const Text& question, Language) {
    SaveQuestions.push_back(question);
    return NextAnswer(SaveChoices, SaveChoice::Cancel);
}

DiskChoice ScriptedDialogService::AskDiskChange(const Text& question, Language) {
    DiskQuestions.push_back(question);
    return NextAnswer(DiskChoices, DiskChoice::Cancel);
}

void ScriptedDialogService::ShowUnicodeMessage(const QString& message) {
    UnicodeMessages.append(message);
    Messages.push_back(FromQStringLossy(message));
}

std::optional<QString> ScriptedDialogService::OpenFile(const QString& title, const QString& filter,
                                                       const QString&) {
    FileDialogTitles.append(title);
    FileDialogFilters.append(filter);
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
        ListChoices.pop_front();
        if (at < messages.size() && messages[at].Line != 0 && chosen) {
            chosen(messages[at].Line);
        }
    }
}

}  // namespace kt
