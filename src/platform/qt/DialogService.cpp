#include "platform/qt/DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

namespace {

// The next scripted file name; a cancelled dialog when the script is empty.
std::optional<QString> NextFileName(std::deque<std::optional<QString>>& script) {
    if (script.empty()) {
        return std::nullopt;
    }
    std::optional<QString> name = script.front();
    script.pop_front();
    return name;
}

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
    return NextFileName(FileNames);
}

std::optional<QString> ScriptedDialogService::SaveFile(const QString&, const QString&,
                                                       const QString& preset) {
    SaveDialogPresets.append(preset);
    return NextFileName(SaveFileNames);
}

}  // namespace kt
