/*
 * Merges the file and folder signals of a QFileSystemWatcher into one Changed signal: each
 * restarts a single-shot timer, and its timeout makes the announcement. Signals at 0, 100 and 250
 * ms thus give one Changed at 550 ms.
 */
#include "app/DiskWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include "platform/qt/Win1252.h"

namespace kt {

namespace {

// How long a change on disk has to settle before it is announced.
constexpr int kSettleMs = 300;

}  // namespace

DiskWatch::DiskWatch(QObject* parent) : QObject(parent) {
    setObjectName("DiskWatch");
    watcher_ = new QFileSystemWatcher(this);
    watcher_->setObjectName("DiskWatcher");
    settle_ = new QTimer(this);
    settle_->setObjectName("DiskTimer");
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, &DiskWatch::Changed);
}

void DiskWatch::Watch(const std::string& path) {
    // Qt warns when removePaths gets an empty list, hence the two checks. The old watches end even
    // when path is empty.
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    if (!watcher_->directories().isEmpty()) {
        watcher_->removePaths(watcher_->directories());
    }
    if (path.empty()) {
        return;
    }
    const QString file = PathToQString(path);
    const QString folder = QFileInfo(file).absolutePath();
    // A missing file cannot be watched; its folder then reports when it appears.
    if (QFileInfo::exists(file)) {
        watcher_->addPath(file);
    }
    if (QFileInfo(folder).isDir()) {
        watcher_->addPath(folder);
    }
}

void DiskWatch::Later() {
    settle_->start();
}

}  // namespace kt
