// Form1's part of comparing the document with another version: the compare button's menu and
// the comparison window beside the table.

#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "app/CompareWindow.h"
#include "app/Form1.h"
#include "app/RowViews.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/Win1252.h"
#include "table/qt/RowTableModel.h"

namespace kt {

// Places by outer frame, so the two windows stand edge to edge. With the frame at x 100 and 900
// wide, x starts at 1000; a window 600 wide stays there on a screen 1920 wide but moves back to
// 766 on one 1366 wide.
void Form1::PlaceBeside(QWidget& window) const {
    // Right of this window where the screen has room for it, else as far right as it allows.
    const QRect frame = frameGeometry();
    const QScreen* shown = screen();
    const QRect room = shown != nullptr ? shown->availableGeometry() : frame;
    // Not QRect::right(), which is one less than x plus width.
    const int right = room.x() + room.width();
    int x = frame.x() + frame.width();
    if (x + window.width() > right) {
        // A window wider than the free area starts at its left edge.
        x = std::max(room.x(), right - window.width());
    }
    window.move(x, std::max(room.y(), frame.y()));
}

void Form1::compare_itClick() {
    if (!doc_.IsOpen()) {
        return;
    }
    if (CompareMenu == nullptr) {
        CompareMenu = new QMenu(this);
        CompareMenu->setObjectName("CompareMenu");
    }
    // Deletes the last click's entries with their connections, so the reused menu holds only the
    // current choices.
    CompareMenu->clear();
    int backups = 0;
    for (const VersionChoice& choice : VersionChoices(doc_.FilePath(), LanguageOf(germanUi_))) {
        if (choice.Kind == VersionKind::Other) {
            CompareMenu->addSeparator();
        }
        QAction* entry = CompareMenu->addAction(choice.Label);
        // The counter advances only in the last branch, so backups are numbered from 1 whatever
        // else is listed.
        entry->setObjectName(choice.Kind == VersionKind::Disk ? QStringLiteral("CompareDisk")
                             : choice.Kind == VersionKind::Other
                                 ? QStringLiteral("CompareOther")
                                 : QStringLiteral("CompareBackup%1").arg(++backups));
        // The choice is captured by value: popup() returns at once, and an entry is triggered
        // after the loop variable is gone.
        connect(entry, &QAction::triggered, this,
                [this, choice] { Guarded([&] { CompareWithVersion(choice); }); });
        if (choice.Kind == VersionKind::Disk) {
            CompareMenu->addSeparator();
        }
    }
    CompareMenu->popup(compare_it->mapToGlobal(QPoint(0, compare_it->height())));
}

void Form1::CompareWithVersion(const VersionChoice& chosen) {
    VersionChoice version = chosen;
    if (version.Kind == VersionKind::Other) {
        const std::optional<QString> file = dialogs_->OpenFile(
            QString(), "Modellparameterdatei|*.xml", PathToQString(doc_.FilePath()));
        // Cancelling leaves an earlier comparison as it was.
        if (!file) {
            return;
        }
        version.Path = PathFromQString(*file);
    }
    // Built on first use and kept, so later comparisons reuse the window and its hooks.
    if (compare_ == nullptr) {
        CompareWindow::Hooks hooks;
        hooks.SelectRow = [this](std::size_t row) {
            Guarded([&] {
                SelectTableRow(row);
                activateWindow();
            });
        };
        hooks.Changed = [this](const HistoryStep& step) { ShowHistoryStep(step); };
        hooks.LimitTable = [this](const std::optional<std::vector<std::size_t>>& rows) {
            Rows->LimitList(rows);
        };
        // Asked at each call, so a later change of mode is seen.
        hooks.ExpertMode = [this] { return expertMode_; };
        compare_ = new CompareWindow(this, doc_, *dialogs_, std::move(hooks));
        // Undo and redo by their keys in the comparison window too.
        compare_->addActions({UndoAction, RedoAction});
    }
    if (compare_->Compare(version, LanguageOf(germanUi_))) {
        // Placed only while hidden: a window already open stays where the user moved it.
        if (!compare_->isVisible()) {
            PlaceBeside(*compare_);
        }
        compare_->show();
        compare_->raise();
    }
}

}  // namespace kt
