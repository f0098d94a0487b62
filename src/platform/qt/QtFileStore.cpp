#include "platform/qt/QtFileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <string>

#include "platform/Errors.h"
#include "platform/qt/Win1252.h"

namespace kt {

void QtFileStore::WriteAllAtomically(const std::string& path, const std::string& bytes) {
    QSaveFile file(PathToQString(path));
    // Never fall back to writing the target in place: that is what would truncate it.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a full disk fails the write below. Buffered, the bytes would only
    // reach the temporary file when commit() flushes it, and commit() does not look at a failed
    // flush: it would rename an empty or cut temporary file over the target.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw InOutError(FromQStringLossy(file.errorString()));
    }
    const qint64 size = static_cast<qint64>(bytes.size());
    const qint64 written = file.write(bytes.data(), size);
    if (written != size) {
        // A write cut short without an error (a file size limit) leaves no error text.
        const std::string reason = written >= 0 && file.error() == QFileDevice::NoError
                                       ? "nur " + std::to_string(written) + " von " +
                                             std::to_string(size) + " Bytes geschrieben"
                                       : FromQStringLossy(file.errorString());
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
