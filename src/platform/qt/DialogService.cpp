#include "platform/qt/DialogService.h"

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

#include "platform/qt/Win1252.h"

namespace kt {

void QtDialogService::ShowMessage(const Text& message) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), ToQString(message),
                    QMessageBox::Ok, parent_);
    box.exec();
}

bool QtDialogService::AskQuestion(const Text& question) {
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), ToQString(question),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice QtDialogService::AskSaveChanges(const Text& question, bool germanUi) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), ToQString(question),
                    QMessageBox::NoButton, parent_);
    QPushButton* save = box.addButton(
        germanUi ? QStringLiteral("Speichern") : QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(germanUi ? QStringLiteral("Verwerfen") : QStringLiteral("Discard"),
                      QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(
        germanUi ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveChoice::Save;
    }
    return box.clickedButton() == discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

std::optional<QString> QtDialogService::OpenFile(const QString& title, const QString& filter,
                                                 const QString& preset) {
    // "Description|pattern" as the designed dialog filter; Qt wants "Description (pattern)".
    QString qtFilter = filter;
    const int bar = filter.indexOf('|');
    if (bar >= 0) {
        qtFilter = filter.left(bar) + " (" + filter.mid(bar + 1) + ")";
    }
    const QString chosen = QFileDialog::getOpenFileName(parent_, title, preset, qtFilter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

void DialogService::ShowMessageList(const Text&, const std::vector<ListedMessage>& messages, bool,
                                    const LineChosen&) {
    for (const ListedMessage& m : messages) {
        ShowMessage(m.Message);
    }
}

void QtDialogService::ShowMessageList(const Text& heading,
                                      const std::vector<ListedMessage>& messages, bool germanUi,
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
    list->setHeaderLabels(germanUi ? QStringList{"Zeile", "Meldung"}
                                   : QStringList{"Line", "Message"});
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
    auto* hint =
        new QLabel(germanUi ? QStringLiteral("Doppelklick auf eine Meldung w\u00E4hlt ihre Zeile "
                                             "in der Tabelle.")
                            : QStringLiteral("Double-click a message to select its row in the "
                                             "table."),
                   &box);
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
    if (Answers.empty()) {
        return false;
    }
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
}

SaveChoice ScriptedDialogService::AskSaveChanges(const Text& question, bool) {
    SaveQuestions.push_back(question);
    if (SaveChoices.empty()) {
        return SaveChoice::Cancel;
    }
    const SaveChoice choice = SaveChoices.front();
    SaveChoices.pop_front();
    return choice;
}

std::optional<QString> ScriptedDialogService::OpenFile(const QString& title, const QString& filter,
                                                       const QString&) {
    FileDialogTitles.append(title);
    FileDialogFilters.append(filter);
    if (FileNames.empty()) {
        return std::nullopt;
    }
    std::optional<QString> name = FileNames.front();
    FileNames.pop_front();
    return name;
}

void ScriptedDialogService::ShowMessageList(const Text& heading,
                                            const std::vector<ListedMessage>& messages, bool,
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
