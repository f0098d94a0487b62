#pragma once
// The open document compared with another version of its file, in a window of its own beside
// the table: one line per difference, the row of a difference selected by a double-click, the
// table limited to the differing rows on request, and values taken back one by one or all at
// once (each take one step of the undo history).

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/TakeBack.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace kt {

class DialogService;

// What the document can be compared with.
enum class VersionKind {
    Disk,    // the file as it is on disk (the changes not yet saved)
    Backup,  // a backup copy in backup/
    Other,   // any other parameter file (chosen in a file dialog when Path is empty)
};

struct VersionChoice {
    VersionKind Kind = VersionKind::Disk;
    std::string Path;
    QString Label;  // the entry of the choice menu
};

// The choices for the document's file at path: the file on disk, its backup copies newest
// first with date, time and size, and another file.
std::vector<VersionChoice> VersionChoices(const std::string& path, Language language);

class CompareWindow : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<void(std::size_t row)> SelectRow;   // a table row to show and select
        std::function<void(const HistoryStep&)> Changed;  // the document changed by a take
        // The table shows only these rows; none: all rows again.
        std::function<void(const std::optional<std::vector<std::size_t>>&)> LimitTable;
        std::function<bool()> ExpertMode;
    };
    CompareWindow(QWidget* parent, Document& doc, DialogService& dialogs, Hooks hooks);

    // Compares the document with the version and shows the result; false (after a message)
    // when the version cannot be read.
    bool Compare(const VersionChoice& version, Language language);
    // Compares again after the document changed.
    void Refresh();
    // Shows the open comparison in the language the window switched to.
    void SetLanguage(Language language);

    // The buttons' work, for the buttons and for tests: the selected difference, every one.
    void TakeSelected();
    void TakeAll();

    const VersionComparison& Comparison() const { return comparison_; }

  protected:
    // Closed, the window gives the table all its rows back.
    void hideEvent(QHideEvent* event) override;

  private:
    void ApplyTexts();
    void Fill();
    void LimitTable();
    std::optional<std::size_t> SelectedDifference() const;
    void Say(const QString& text);

    Document& doc_;
    DialogService& dialogs_;
    Hooks hooks_;
    Language language_ = Language::German;
    VersionChoice version_;
    ModelRows there_;
    VersionComparison comparison_;

    QLabel* heading_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QCheckBox* onlyDiffering_ = nullptr;
    QPushButton* takeValue_ = nullptr;
    QPushButton* takeAll_ = nullptr;
    QPushButton* restore_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace kt
