#pragma once
// Watches the open file for changes by other programs. The folder is watched too: a program
// that saves by renaming a new file over the old one ends the watch of the old file, and a
// file removed and written again shows only in its folder. A burst of changes (a save writes,
// renames and sets attributes in several steps) is announced once, when it has settled.

#include <QObject>
#include <string>

class QFileSystemWatcher;
class QTimer;

namespace kt {

class DiskWatch : public QObject {
    Q_OBJECT
  public:
    explicit DiskWatch(QObject* parent);

    // Watches path and its folder from now on (again after a save put a new file in place);
    // an empty path watches nothing.
    void Watch(const std::string& path);
    // Announces the change again later (the window is in the middle of something now).
    void Later();

    // A file that could not be read again is not reloaded at every further change (each try
    // would show its refusal again): the window offers the reload instead, until the file has
    // been opened again.
    bool ReloadRefused() const { return reloadRefused_; }
    void SetReloadRefused(bool refused) { reloadRefused_ = refused; }

  signals:
    // The watched file or its folder changed, and the change has settled.
    void Changed();

  private:
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
    bool reloadRefused_ = false;
};

}  // namespace kt
