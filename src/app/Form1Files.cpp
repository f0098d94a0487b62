// The main window's file commands besides open and save: the files opened last on the open
// button's menu, a parameter file dropped on the window, and save as.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include "app/FileDrop.h"
#include "app/Form1.h"
#include "app/RecentFilesMenu.h"
#include "platform/IniFile.h"
#include "platform/LineReader.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"

namespace kt {

void Form1::BuildFileCommands(bool keepRecentFiles) {
    // Save as writes a variant of the model: on Ctrl+Shift+S anywhere in the window and on
    // the open button's menu.
    SaveAsAction = new QAction(this);
    SaveAsAction->setObjectName("SaveAsAction");
    SaveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    SaveAsAction->setEnabled(false);
    addAction(SaveAsAction);
    connect(SaveAsAction, &QAction::triggered, this,
            [this] { Guarded([this] { save_asClick(); }); });

    // A click on the button still opens the dialog; holding it down or a right click shows the
    // files opened last, as a browser's back button shows its history. The picture keeps its
    // size: only a small arrow in the button's corner shows that there is a menu.
    RecentMenu = new RecentFilesMenu(
        this, [this] { return appIni_.get(); }, [this] { return LanguageOf(germanUi_); },
        keepRecentFiles);
    RecentMenu->AddTail(SaveAsAction);
    connect(RecentMenu->Menu(), &QMenu::aboutToShow, this,
            [this] { Guarded([this] { RecentMenu->Fill(); }); });
    connect(RecentMenu, &RecentFilesMenu::FileChosen, this,
            [this](const std::string& path) { Guarded([&] { RecentFileClick(path); }); });
    open_it->setMenu(RecentMenu->Menu());
    open_it->setPopupMode(QToolButton::DelayedPopup);
    open_it->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(open_it, &QToolButton::customContextMenuRequested, this,
            [this](const QPoint& at) { RecentMenu->Menu()->popup(open_it->mapToGlobal(at)); });

    setAcceptDrops(true);
    auto* drops = new FileDropFilter(
        this,
        // Another file is opened where the open button is offered: a window started on a file
        // edits only that file.
        [this] { return !open_it->isHidden(); },
        [this](const QString& file) { Guarded([&] { OpenReplacing(PathFromQString(file)); }); });
    qApp->installEventFilter(drops);
}

void Form1::ApplyFileCommandTexts() {
    SaveAsAction->setText(UiText(LanguageOf(germanUi_), Msg::SaveAsCommand));
    SaveAsAction->setToolTip(UiText(LanguageOf(germanUi_), Msg::SaveAsTip));
}

std::vector<std::string> Form1::RecentFiles() const {
    return RecentMenu->Files();
}

void Form1::OpenReplacing(const std::string& path) {
    if (!MayReplaceDocument()) {
        return;
    }
    const std::string previousFileName = openFileName_;
    openFileName_ = path;
    try {
        OpenDocument(openFileName_);
    } catch (...) {
        // A file that cannot be read leaves the window describing the document it had, under
        // that document's file name.
        openFileName_ = previousFileName;
        throw;
    }
}

void Form1::RecentFileClick(const std::string& path) {
    if (!FileExists(path)) {
        const Text shown = FromQStringLossy(PathToQString(path));
        dialogs_->ShowMessage(Say(LanguageOf(germanUi_), Msg::RecentFileGone, {shown}));
        RecentMenu->Forget(path);
        return;
    }
    OpenReplacing(path);
}

void Form1::save_asClick() {
    StorePendingValue();
    if (!doc_.IsOpen()) {
        return;
    }
    const std::optional<QString> chosen =
        dialogs_->SaveFile(UiText(LanguageOf(germanUi_), Msg::SaveAsTitle),
                           "Modellparameterdatei|*.xml", PathToQString(doc_.FilePath()));
    if (!chosen) {
        return;
    }
    const std::string path = PathFromQString(*chosen);
    RunSave([&](MessageSink& sink) { return doc_.SaveAs(path, *files_, Settings(), sink); }, true);
}

}  // namespace kt
