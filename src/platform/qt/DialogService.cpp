#include "platform/qt/DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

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
