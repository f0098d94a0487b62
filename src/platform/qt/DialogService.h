#pragma once
// Every modal dialog of the program goes through one service, so tests can script answers.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/MessageSink.h"
#include "platform/Messages.h"

class QTreeWidget;
class QLabel;
class QWidget;

namespace kt {

// The answers to the question about unsaved changes.
enum class SaveChoice { Save, Discard, Cancel };

// The answers to the question about a file that another program changed.
enum class DiskChoice { Overwrite, Reload, Cancel };

class DialogService : public MessageSink {
  public:
    // The language of the dialogs' own texts (the buttons of a question).
    void SetLanguage(Language language) { language_ = language; }
    // Asks whether to save changes before they would be lost, with the buttons Save, Discard
    // and Cancel in the interface language (German when language). Closing the box cancels.
    virtual SaveChoice AskSaveChanges(const Text& question, Language language) = 0;
    // Asks what to do with a file that another program changed before the document is saved
    // over it, with the buttons Overwrite, Reload and Cancel in the interface language.
    // Closing the box cancels.
    virtual DiskChoice AskDiskChange(const Text& question, Language language) = 0;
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
    // Shows the messages of one operation together, in their order, each with the line of the
    // file it is about; heading says what they are about. A double-click on a message with a
    // line calls chosen with that line while the list stays open. The dialog's own texts are
    // German when language. This base shows them one by one with ShowMessage.
    using LineChosen = std::function<void(std::size_t line)>;
    virtual void ShowMessageList(const Text& heading, const std::vector<ListedMessage>& messages,
                                 Language language, const LineChosen& chosen);
    // Closes the list that ShowMessageList left open (the file it was about is gone).
    virtual void HideMessageList() {}
    // The widget the message list opens beside (the table), so that it covers none of it.
    virtual void SetListAnchor(QWidget* /*anchor*/) {}

  protected:
    Language language_ = Language::German;
};

// The real dialogs: QMessageBox and QFileDialog, texts converted from Windows-1252.
class QtDialogService : public DialogService {
  public:
    explicit QtDialogService(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void ShowMessage(const Text& message) override;
    bool AskQuestion(const Text& question) override;
    SaveChoice AskSaveChanges(const Text& question, Language language) override;
    DiskChoice AskDiskChange(const Text& question, Language language) override;
    void ShowUnicodeMessage(const QString& message) override;
    std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                    const QString& preset) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& preset) override;
    // The list stays open beside the table while the user goes on working (one list, its
    // contents replaced by the next call), and double-clicks call chosen.
    void ShowMessageList(const Text& heading, const std::vector<ListedMessage>& messages,
                         Language language, const LineChosen& chosen) override;
    void HideMessageList() override;
    void SetListAnchor(QWidget* anchor) override { anchor_ = anchor; }
    ~QtDialogService() override;
    QtDialogService(const QtDialogService&) = delete;
    QtDialogService& operator=(const QtDialogService&) = delete;

  private:
    // Beside the anchor's window where the screen has room, else over the wider part of the
    // window beside the anchor.
    void PlaceList();

    QWidget* parent_;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> list_;  // the open message list, made once
    QLabel* listHeading_ = nullptr;
    QLabel* listHint_ = nullptr;
    QTreeWidget* listView_ = nullptr;
    LineChosen listChosen_;
};

// Records every message and question; answers from a script (No when the script is empty).
class ScriptedDialogService : public DialogService {
  public:
    void ShowMessage(const Text& message) override { Messages.push_back(message); }
    bool AskQuestion(const Text& question) override;
    // Answers from SaveChoices; Cancel when the script is empty.
    SaveChoice AskSaveChanges(const Text& question, Language language) override;
    // Answers from DiskChoices; Cancel when the script is empty.
    DiskChoice AskDiskChange(const Text& question, Language language) override;
    // Recorded whole in UnicodeMessages, and in Messages as Windows-1252 with "?".
    void ShowUnicodeMessage(const QString& message) override;
    std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                    const QString& preset) override;
    // Answers from SaveFileNames (cancelled when empty); records the presets.
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& preset) override;
    // Records the list; then double-clicks the messages ListChoices names (positions in the
    // list), as a user would while it is open.
    void ShowMessageList(const Text& heading, const std::vector<ListedMessage>& messages,
                         Language language, const LineChosen& chosen) override;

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
    std::vector<std::vector<ListedMessage>> MessageLists;
    std::vector<Text> MessageListHeadings;
    std::deque<std::size_t> ListChoices;  // next double-clicks in the next list shown
};

}  // namespace kt
