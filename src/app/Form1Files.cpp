// The main window's file commands besides open and save: the files opened last on the open
// button's menu, a parameter file dropped on the window, and save as.

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QToolButton>

#include "app/FileDrop.h"
#include "app/Form1.h"
#include "platform/IniFile.h"
#include "platform/LineReader.h"
#include "platform/RecentFiles.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"

namespace kt {

namespace {

// How wide a recent file's entry may grow before its path is shortened in the middle.
constexpr int kRecentEntryWidth = 520;

// "&N path" with the path shortened in the middle; "&" in the path shown as itself.
QString RecentEntryText(std::size_t index, const QString& path, const QFontMetrics& metrics) {
    QString shown = metrics.elidedText(path, Qt::ElideMiddle, kRecentEntryWidth);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1  %2").arg(index + 1).arg(shown);
}

}  // namespace

void Form1::BuildFileCommands() {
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
    RecentMenu = new QMenu(this);
    RecentMenu->setObjectName("RecentMenu");
    RecentMenu->setToolTipsVisible(true);
    connect(RecentMenu, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { FillRecentMenu(); }); });
    open_it->setMenu(RecentMenu);
    open_it->setPopupMode(QToolButton::DelayedPopup);
    open_it->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(open_it, &QToolButton::customContextMenuRequested, this,
            [this](const QPoint& at) { RecentMenu->popup(open_it->mapToGlobal(at)); });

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
    return appIni_ ? ReadRecentFiles(*appIni_) : std::vector<std::string>();
}

void Form1::FillRecentMenu() {
    RecentMenu->clear();
    const std::vector<std::string> files = RecentFiles();
    const QFontMetrics metrics(RecentMenu->font());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString path = PathToQString(files[i]);
        QAction* entry = RecentMenu->addAction(RecentEntryText(i, path, metrics));
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setToolTip(path);
        const std::string& file = files[i];  // the lambda keeps its own copy
        connect(entry, &QAction::triggered, this,
                [this, file] { Guarded([&] { RecentFileClick(file); }); });
    }
    if (files.empty()) {
        RecentMenu->addAction(UiText(LanguageOf(germanUi_), Msg::NoRecentFiles))->setEnabled(false);
    }
    RecentMenu->addSeparator();
    RecentMenu->addAction(SaveAsAction);
}

void Form1::RememberRecentFile(const std::string& path) {
    if (!keepRecentFiles_ || !appIni_) {
        return;
    }
    try {
        const std::vector<std::string> before = ReadRecentFiles(*appIni_);
        const std::vector<std::string> after = WithRecentFile(before, path);
        if (after != before) {
            WriteRecentFiles(*appIni_, after);
        }
    } catch (const std::exception&) {
        // The list only saves the user a search: a settings file that cannot be written is
        // reported where it loses settings, at closing, not at every file opened.
    }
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
        if (keepRecentFiles_ && appIni_) {
            WriteRecentFiles(*appIni_, WithoutRecentFile(ReadRecentFiles(*appIni_), path));
        }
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
