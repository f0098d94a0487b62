#pragma once
// The main window: every designed component, the main-window state and the event handlers.
// Handlers keep their designed names; each runs inside the event guard (Guarded).

#include <QKeySequence>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "document/Document.h"
#include "document/WriteBack.h"
#include "paramfile/RowRef.h"
#include "paramfile/RowTable.h"
#include "table/EditorRules.h"
#include "table/FilterRules.h"
#include "table/LoadDocument.h"
#include "tools/MaterialFiles.h"
#include "tools/ValueFormat.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QAbstractButton;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeView;

namespace kt {

class DialogService;
class EditorArea;
class ValueField;
class FileStore;
class IniFile;
class ProgramStarter;
class RecentFilesMenu;
class RowViews;
class CompareWindow;
class DiskWatch;
class StatusLine;
struct VersionChoice;

class Form1 : public QWidget {
    Q_OBJECT
  public:
    struct Options {
        std::vector<std::string> Args;  // command-line arguments without the program name
        std::string ProgramFolder;      // folder of the executable, with trailing separator
        DialogService* Dialogs = nullptr;
        ProgramStarter* Starter = nullptr;
        FileStore* Files = nullptr;
        TimeOfDaySource TimeOfDay;  // the backup's time stamp; the locale's time when empty
        // False: the run leaves the recent files in the settings alone (a screenshot).
        bool KeepRecentFiles = true;
    };
    explicit Form1(const Options& options);
    ~Form1() override;

    // --- handlers (designed names) ---
    void FormCreate(bool startMode);
    void FormActivate();
    void Panel2Resize();
    bool FormCloseQuery();
    void FormClose();
    void open_itClick(bool withDialog);
    void save_itClick(bool fromSaveButton);
    void UndoClick();
    void RedoClick();
    void Timer1Timer();
    // A row of a list view changed (selection or check box); clicked is the check box state a
    // click on the row's check box asks for.
    void ListView1Change(ViewKind view, std::optional<std::size_t> row,
                         std::optional<bool> clicked = std::nullopt);
    void ListView1KeyUp(int key);
    void ShowFiltered(const FilterMode& mode);
    void FilterBoxChange();
    void SuchenChange();
    void SearchTimerTimer();
    void ex_ein_ausClick();
    void new_elementClick();
    void Coloshape1Click(int tag);
    void ModellEditClick();
    void MaterialClick(ModelPart part);
    void Ordner1Click();
    void show_editorClick();
    void de_enClick();
    void InfoClick();
    // --- file commands besides open and save (Form1Files.cpp) ---
    // Opens path as the open command does, after the question about unsaved changes.
    void OpenReplacing(const std::string& path);
    // A file chosen from the open button's menu: opened, or taken off the list when it is gone.
    void RecentFileClick(const std::string& path);
    // The compare button (Ctrl+D): the versions to compare with, then the comparison window.
    void compare_itClick();
    void CompareWithVersion(const VersionChoice& version);
    // Save as: the document written in full to a file the user names, and continued there.
    void save_asClick();
    // The files on the open button's menu, newest first.
    std::vector<std::string> RecentFiles() const;
    void edit1valExit();
    void edit3val1Exit();
    void Memo1Exit();
    // The field's key filter: true when the typed character goes in as typed.
    bool edit3val1KeyPress(ValueField& field, QChar c);
    // A key pressed in edit1val or a group field: Ctrl alone arms the field's comma.
    void edit1valKeyDown(ValueField& field, Qt::KeyboardModifiers modifiers);
    void edit3val1KeyUp(int key);
    // The window's save key: Ctrl+S stores a value being typed and saves. It runs when the key
    // is pressed (the window's shortcut), whatever order the keys are released in.
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // The open file changed on disk (DiskWatcher, after DiskTimer has let the other program
    // finish): reloaded at once when nothing would be lost, else a reload is offered.
    void DiskWatcherChange();
    // The status line's reload button: reloads the open file after the unsaved-changes
    // question.
    void ReloadClick();
    // The status line's show button: the full table with the row that an undo or redo changed
    // outside the filtered view selected.
    void ShowRowClick(std::size_t row);
    // The problem button: the list of the messages about the open file, again.
    void problems_itClick();

    // --- state, read by tests and the batch screenshot ---
    bool Busy() const { return busy_; }
    bool ExpertMode() const { return expertMode_; }
    bool GermanUi() const { return germanUi_; }
    const Document& Doc() const { return doc_; }
    const RowTable& ListRows() const { return doc_.Rows(); }
    // FilterView's rows as it shows them (copies, for looking at) and as positions.
    RowTable FilterRows() const;
    const ShownRows& FilterShown() const;
    const Catalogue& Descriptions() const { return catalogue_; }
    const EditorState& Editor() const { return editor_; }
    const std::string& OpenFileName() const { return openFileName_; }
    const Text& ParamFilePath() const { return doc_.ParamFilePath(); }
    const Text& ParamFileName() const { return doc_.ParamFileName(); }
    const std::vector<Text>& SearchList() const { return searchList_; }
    // True once the editor area has been filled for a row (for --screenshot).
    bool EditorFilledOnce() const { return editorFilledOnce_; }
    // The text of the status line; empty while it is hidden.
    QString StatusLineText() const;
    // Runs a handler inside the event guard.
    void Guarded(const std::function<void()>& handler);

  signals:
    // The editor area has been filled for a row for the first time (see EditorFilledOnce).
    void EditorFilled();

  protected:
    // The key release of the lists (F2).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void BuildComponents();
    // Each editor field reports to its handlers, each run in the event guard.
    void ConnectEditorFields();
    void ApplyLanguageTexts();
    void LoadDocumentationFiles();
    // keepRecentFiles: see Options::KeepRecentFiles.
    void BuildFileCommands(bool keepRecentFiles);
    void ApplyFileCommandTexts();
    // The window's caption names the open file.
    void ShowFileName();
    void ReadSettings();
    // The check box of a row changed by a click or a selection: the check-box rule decides.
    void ApplyCheckBoxRule(ViewKind view, std::size_t row, std::optional<bool> clicked);
    // Stores a value still being typed in an editor field (as leaving the field does).
    void StorePendingValue();
    // Before the open document is replaced or closed: asks Save, Discard or Cancel when it has
    // unsaved changes; false when the user cancels (or the save fails).
    bool MayReplaceDocument();
    // Opens path into the document and the views; the document is unchanged when it fails.
    // With report, what loading did (new elements, order) is reported.
    void OpenDocument(const std::string& path, bool report = true);
    // The views, caption and buttons after the document was opened (or opened again).
    void ShowOpenedDocument(bool report = true);
    // save_it, the title's unsaved marker and the undo and redo actions follow the document.
    void UpdateDocumentState();
    // Before a save: when another program changed the file, asks Overwrite, Reload or
    // Cancel; true when the save may go on (Overwrite).
    bool MayOverwriteDisk();
    // Opens the open file again (after the unsaved-changes question when withQuestion),
    // keeping the selected row where it can; false when the user cancelled.
    bool ReloadFromDisk(bool withQuestion);
    // Watches the open file and its folder (again: a save renames a new file over it).
    void WatchOpenFile();
    // What the status line says about the open file: reloaded after another program changed
    // it, changed by another program (with the reload button), or gone from the disk.
    enum class DiskNotice { Reloaded, Changed, Missing };
    void ShowDiskNotice(DiskNotice notice);
    // A save (or a save under a new name): messages of a re-open gathered, the file watched,
    // the views, title and recent list following what was written.
    void RunSave(const std::function<Document::SaveOutcome(MessageSink&)>& save, bool newName);
    // Takes back the last change (undo) or makes the last undone one again.
    void StepHistory(bool undo);
    // After an undo or redo: the views and the editor show the document as it is now.
    void ShowHistoryStep(const HistoryStep& step);
    // An undo or redo changed a row that the filtered view does not show: the status line
    // names it, with a button that shows it.
    void ShowStepOutsideView(const HistoryStep& step);
    OpenSettings Settings() const {
        return OpenSettings{catalogue_, LanguageOf(germanUi_), expertMode_, shapePlan_.get()};
    }
    void ShowNoEditor();
    void ApplyPlan(const EditorPlan& plan);
    // Leaving a field of panel: edit1valExit, edit3val1Exit or Memo1Exit.
    void PanelExit(EditorPanel panel);
    void StoreFromPanel(const std::vector<Text>& values, QLineEdit* groupField);
    // The exit of a one-field panel (edit1val, Memo1): does nothing while Busy is set.
    void StoreSingleField(QWidget* field, QLineEdit* groupField);
    std::optional<Text> FieldText(QWidget* field);
    // One of the editor panels' value or group fields.
    bool IsEditorField(const QObject* watched) const;
    QTreeView* ViewOf(ViewKind view) const;
    Views BothViews() { return Views{doc_.Rows(), FilterShown()}; }
    void SelectRow(QTreeView* view, int row);
    HostSystem Host() const;
    // The format warning of a row of a view (the Key column's mark), none when its value fits.
    std::optional<Text> FormatWarning(std::size_t row);
    std::optional<Text> SelectedCaption() const;

    // --- messages, keys, look and layout (Form1Desktop.cpp) ---
    // The report of what loading did, when there is one.
    void ShowLoadReport();
    // The messages that one open or save of path gathered: a single message without a line in
    // a plain box, else all in one list whose double-click selects the row of the line.
    void ShowGathered(const std::vector<ListedMessage>& messages, const std::string& path,
                      bool opening);
    // What a list of the messages gathered for path says it is about.
    Text GatheredHeading(const std::string& path, bool opening) const;
    // The messages about the open file (as read by an open or the re-open after a save) are
    // kept for the problem button, which shows their count while there are any.
    void KeepProblems(const std::vector<ListedMessage>& messages, const std::string& path,
                      bool opening);
    void ShowProblemsButton();
    // Selects the row that holds line `line` of the open file, in the full table.
    void SelectFileLine(std::size_t line);
    // Selects a row of the document in the full table (leaving a filtered view), with its
    // editor filled.
    void SelectTableRow(std::size_t row);
    // Moves a window that opens beside this one to where it covers little of the table.
    void PlaceBeside(QWidget& window) const;
    // A window shortcut that clicks button while the button is shown and enabled (with
    // withAction false, a key that the window handles itself); SetButtonTip names the key.
    void AddShortcut(QAbstractButton* button, const QKeySequence& key, bool withAction = true);
    void SetButtonTip(QAbstractButton* button, const Text& tip);
    // Escape in an editor field: back to the visible list (leaving the field stores it).
    void EditorEscape();
    // A paste into field that its key filter would have changed was refused: says what the
    // field takes.
    void ShowPasteRefused(const ValueField& field, const QString& clip);
    // A designed pixel length grown with the interface font (unchanged at the designed font).
    int Dp(int designed) const;
    // Keeps topleftpanel inside the window; sets the smallest window that shows it whole.
    void LayoutToolBar();
    // Puts the window where the settings say, brought back onto a screen when needed.
    void PlaceWindow(int left, int top, int width, int height);
    // Once shown: when the window's frame does not lie whole on a screen, places it again.
    void PlaceWindowWithFrame();
    // Starts the planned program; when it cannot start, opens file in the desktop's program for
    // it; says so when nothing could be started.
    void StartOrOpen(const ProgramStart& plan, const std::string& file);
    void ShowNothingStarted(const std::string& path, bool folder);

    // --- designed components ---
    QFrame* Panel1 = nullptr;
    QToolButton* open_it = nullptr;
    QToolButton* save_it = nullptr;
    QToolButton* show_editor = nullptr;
    QToolButton* ModellEdit = nullptr;
    QToolButton* new_element = nullptr;
    QToolButton* undo_it = nullptr;
    QToolButton* redo_it = nullptr;
    QToolButton* compare_it = nullptr;
    QToolButton* problems_it = nullptr;  // reopens the problem list, showing its count
    QMenu* CompareMenu = nullptr;
    CompareWindow* compare_ = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QFrame* topleftpanel = nullptr;
    QToolButton* ex_ein_aus = nullptr;
    QComboBox* FilterBox = nullptr;
    QComboBox* Suchen = nullptr;
    QPushButton* de_en = nullptr;
    QToolButton* Info = nullptr;
    QToolButton* ex_ein = nullptr;
    QToolButton* ex_aus = nullptr;
    QLabel* orange = nullptr;
    // The editor area, with its panels and fields (Panel2->edit1val, ...).
    EditorArea* Panel2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    RowViews* Rows = nullptr;  // ListView1 and FilterView, views of the document's rows
    QTreeView* ListView1 = nullptr;
    QTreeView* FilterView = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* SearchTimer = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMaterial = nullptr;
    QAction* Ordner1 = nullptr;
    StatusLine* StatusPanel = nullptr;      // under the table: the file on disk, a row elsewhere
    DiskWatch* Disk = nullptr;              // the open file, changed by other programs
    RecentFilesMenu* RecentMenu = nullptr;  // the open button's menu: recent files and save as
    QAction* SaveAsAction = nullptr;
    std::vector<std::pair<QAbstractButton*, QKeySequence>> shortcuts_;
    double designScale_ = 1.0;
    int toolBarPlace_ = 0;  // topleftpanel's place by the pane rule, before it is kept inside
    bool placedWithFrame_ = false;

    // --- services ---
    DialogService* dialogs_;
    ProgramStarter* starter_;
    FileStore* files_;
    std::unique_ptr<IniFile> appIni_;
    std::vector<std::string> args_;
    std::string programFolder_;

    // --- main-window state ---
    Document doc_;
    Catalogue catalogue_;
    FormatHints formatHints_;  // the catalogue's hints, for the rows' format warnings
    // What an open takes from the catalogue, made again with every documentation loaded.
    std::unique_ptr<ShapePlan> shapePlan_;
    EditorState editor_;
    bool busy_ = false;
    bool expertMode_ = false;
    bool firstActivation_ = false;
    bool germanUi_ = true;
    bool focusEditor_ = false;
    bool runningOnLinux_ = false;  // "/bin/bash" exists: Linux paths and programs
    bool editorFilledOnce_ = false;
    Text filterText_;
    QString baseCaption_;
    Text modelPath_;
    std::string openFileName_;  // OpenDialog1's file name: last chosen or opened
    std::vector<Text> searchList_;
    // The messages about the open file, and the read that gathered them.
    std::vector<ListedMessage> problems_;
    std::string problemsPath_;
    bool problemsOpening_ = true;
};

}  // namespace kt
