#include "app/RecentFilesMenu.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <exception>
#include <utility>

#include "platform/IniFile.h"
#include "platform/RecentFiles.h"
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

RecentFilesMenu::RecentFilesMenu(QWidget* window, std::function<IniFile*()> settings,
                                 std::function<Language()> language, bool keep)
    : QObject(window),
      menu_(new QMenu(window)),
      settings_(std::move(settings)),
      language_(std::move(language)),
      keep_(keep) {
    menu_->setObjectName("RecentMenu");
    menu_->setToolTipsVisible(true);
}

std::vector<std::string> RecentFilesMenu::Files() const {
    const IniFile* ini = settings_();
    return ini != nullptr ? ReadRecentFiles(*ini) : std::vector<std::string>();
}

void RecentFilesMenu::Fill() {
    menu_->clear();
    const std::vector<std::string> files = Files();
    const QFontMetrics metrics(menu_->font());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString path = PathToQString(files[i]);
        QAction* entry = menu_->addAction(RecentEntryText(i, path, metrics));
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, [this, file = files[i]] {
            // The handler may refill the menu, which deletes this entry with its copy.
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
            const std::string chosen = file;
            emit FileChosen(chosen);
        });
    }
    if (files.empty()) {
        menu_->addAction(UiText(language_(), Msg::NoRecentFiles))->setEnabled(false);
    }
    menu_->addSeparator();
    for (QAction* action : tail_) {
        menu_->addAction(action);
    }
}

void RecentFilesMenu::Remember(const std::string& path) {
    IniFile* ini = settings_();
    if (!keep_ || ini == nullptr) {
        return;
    }
    try {
        const std::vector<std::string> before = ReadRecentFiles(*ini);
        const std::vector<std::string> after = WithRecentFile(before, path);
        if (after != before) {
            WriteRecentFiles(*ini, after);
        }
    } catch (const std::exception&) {
        // Reported at closing, where the settings are lost (see the header).
    }
}

void RecentFilesMenu::Forget(const std::string& path) {
    IniFile* ini = settings_();
    if (keep_ && ini != nullptr) {
        WriteRecentFiles(*ini, WithoutRecentFile(ReadRecentFiles(*ini), path));
    }
}

}  // namespace kt
