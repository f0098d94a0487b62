#include "platform/qt/DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

DiskChoice QtDialogService::AskDiskChange(const Text& question, bool germanUi) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), ToQString(question),
                    QMessageBox::NoButton, parent_);
    QPushButton* overwrite =
        box.addButton(germanUi ? QStringLiteral("\u00DCberschreiben") : QStringLiteral("Overwrite"),
                      QMessageBox::DestructiveRole);
    QPushButton* reload = box.addButton(
        germanUi ? QStringLiteral("Neu laden") : QStringLiteral("Reload"), QMessageBox::ResetRole);
    QPushButton* cancel = box.addButton(
        germanUi ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Nothing is lost by a stray Enter: the safe answer is the default.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite) {
        return DiskChoice::Overwrite;
    }
    return box.clickedButton() == reload ? DiskChoice::Reload : DiskChoice::Cancel;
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

DiskChoice ScriptedDialogService::AskDiskChange(const Text& question, bool) {
    DiskQuestions.push_back(question);
    if (DiskChoices.empty()) {
        return DiskChoice::Cancel;
    }
    const DiskChoice choice = DiskChoices.front();
    DiskChoices.pop_front();
    return choice;
}

void ScriptedDialogService::ShowUnicodeMessage(const QString& message) {
    UnicodeMessages.append(message);
    Messages.push_back(FromQStringLossy(message));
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

}  // namespace kt
