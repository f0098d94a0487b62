#pragma once
// Every modal dialog of the program goes through one service, so tests can script answers.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "platform/MessageSink.h"

class QWidget;

namespace kt {

// The answers to the question about unsaved changes.
enum class SaveChoice { Save, Discard, Cancel };

// The answers to the question about a file that another program changed.
enum class DiskChoice { Overwrite, Reload, Cancel };

class DialogService : public MessageSink {
  public:
    // Asks whether to save changes before they would be lost, with the buttons Save, Discard
    // and Cancel in the interface language (German when germanUi). Closing the box cancels.
    virtual SaveChoice AskSaveChanges(const Text& question, bool germanUi) = 0;
    // Asks what to do with a file that another program changed before the document is saved
    // over it, with the buttons Overwrite, Reload and Cancel in the interface language.
    // Closing the box cancels.
    virtual DiskChoice AskDiskChange(const Text& question, bool germanUi) = 0;
    // Shows a message whose text may hold characters that Windows-1252 cannot; by default
    // those become "?" (the message should name them in a form that survives).
    virtual void ShowUnicodeMessage(const QString& message);
    // Shows an open-file dialog; none when cancelled. filter is "Description|*.xml".
    virtual std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                            const QString& preset) = 0;
    // Shows a save-file dialog that asks before it replaces a file and adds ".xml" to a name
    // without a suffix; none when cancelled. preset names the folder and file to start from.
    virtual std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                            const QString& preset) = 0;
};

// The real dialogs: QMessageBox and QFileDialog, texts converted from Windows-1252.
class QtDialogService : public DialogService {
  public:
    explicit QtDialogService(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void ShowMessage(const Text& message) override;
    bool AskQuestion(const Text& question) override;
    SaveChoice AskSaveChanges(const Text& question, bool germanUi) override;
    DiskChoice AskDiskChange(const Text& question, bool germanUi) override;
    void ShowUnicodeMessage(const QString& message) override;
    std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                    const QString& preset) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& preset) override;

  private:
    QWidget* parent_;
};

// Records every message and question; answers from a script (No when the script is empty).
class ScriptedDialogService : public DialogService {
  public:
    void ShowMessage(const Text& message) override { Messages.push_back(message); }
    bool AskQuestion(const Text& question) override;
    // Answers from SaveChoices; Cancel when the script is empty.
    SaveChoice AskSaveChanges(const Text& question, bool germanUi) override;
    // Answers from DiskChoices; Cancel when the script is empty.
    DiskChoice AskDiskChange(const Text& question, bool germanUi) override;
    // Recorded whole in UnicodeMessages, and in Messages as Windows-1252 with "?".
    void ShowUnicodeMessage(const QString& message) override;
    std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                    const QString& preset) override;
    // Answers from SaveFileNames (cancelled when empty); records the presets.
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& preset) override;

    std::deque<bool> Answers;            // next answers to questions
    std::deque<SaveChoice> SaveChoices;  // next answers to AskSaveChanges
    std::vector<Text> SaveQuestions;
    std::deque<DiskChoice> DiskChoices;  // next answers to AskDiskChange
    std::vector<Text> DiskQuestions;
    QStringList UnicodeMessages;
    std::deque<std::optional<QString>> FileNames;  // next open-file results (none = cancel)
    std::vector<Text> Messages;
    std::vector<Text> Questions;
    QStringList FileDialogTitles;
    QStringList FileDialogFilters;
    std::deque<std::optional<QString>> SaveFileNames;  // next save-file results
    QStringList SaveDialogPresets;
};

}  // namespace kt
