#include "platform/qt/QtFileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Errors.h"
#include "platform/qt/Win1252.h"

namespace kt {

void QtFileStore::WriteAllAtomically(const std::string& path, const std::string& bytes) {
    QSaveFile file(PathToQString(path));
    // Never fall back to writing the target in place: that is what would truncate it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        throw InOutError(FromQStringLossy(file.errorString()));
    }
    const qint64 size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        const std::string reason = FromQStringLossy(file.errorString());
        file.cancelWriting();
        throw InOutError(reason);
    }
    if (!file.commit()) {
        throw InOutError(FromQStringLossy(file.errorString()));
    }
}

bool QtFileStore::CopyNoOverwrite(const std::string& from, const std::string& to) {
    const QString target = PathToQString(to);
    if (QFileInfo::exists(target)) {
        return false;
    }
    return QFile::copy(PathToQString(from), target);
}

bool QtFileStore::MakeFolder(const std::string& path) {
    return QDir().mkpath(PathToQString(path));
}

bool QtFileStore::Exists(const std::string& path) {
    return QFileInfo::exists(PathToQString(path));
}

}  // namespace kt
