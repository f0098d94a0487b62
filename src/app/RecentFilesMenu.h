#pragma once
// The open button's menu of the files opened last: filled from the settings each time it drops
// down, newest first, and followed by the window's own commands (save as). A chosen entry is
// announced, not opened: opening belongs to the window.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "platform/Messages.h"

class QAction;
class QMenu;
class QWidget;

namespace kt {

class IniFile;

class RecentFilesMenu : public QObject {
    Q_OBJECT
  public:
    // The settings file may come and go with the window's session (none: an empty list); the
    // language is asked for each time the menu is filled. With keep false the run changes
    // nothing in the settings (a screenshot).
    RecentFilesMenu(QWidget* window, std::function<IniFile*()> settings,
                    std::function<Language()> language, bool keep);

    // The menu, named "RecentMenu"; its owner is the window.
    QMenu* Menu() const { return menu_; }
    // Commands shown below the list, after a separator.
    void AddTail(QAction* action) { tail_.push_back(action); }

    // The files on the menu, newest first.
    std::vector<std::string> Files() const;
    // Rebuilds the menu's entries from the settings ("RecentFile1", ...).
    void Fill();
    // Puts path first on the list. The list only saves the user a search: a settings file that
    // cannot be written is reported where it loses settings, at closing, not here.
    void Remember(const std::string& path);
    // Takes path off the list (a file that is gone); raises what the settings file raises.
    void Forget(const std::string& path);

  signals:
    // An entry was chosen.
    void FileChosen(const std::string& path);

  private:
    QMenu* menu_;
    std::function<IniFile*()> settings_;
    std::function<Language()> language_;
    bool keep_;
    std::vector<QAction*> tail_;
};

}  // namespace kt
