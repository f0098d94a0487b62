#include "app/ScreenshotChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <filesystem>

#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/qt/Win1252.h"

namespace kt {

namespace {

Text NotWritten(const std::string& png, const Text& why) {
    return "Das Bild kann nicht geschrieben werden: " + png + " (" + why + ")";
}

}  // namespace

Text ScreenshotProblem(const std::string& png, const std::vector<std::string>& operands) {
    const QFileInfo picture(PathToQString(png));
    const QByteArray suffix = picture.suffix().toLower().toLatin1();
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    if (!formats.contains(suffix)) {
        return "Das Bildformat \"" + suffix.toStdString() + "\" wird nicht unterst\xFCtzt (" + png +
               "); m\xF6glich sind: " + formats.join(", ").toStdString();
    }
    if (picture.isDir()) {
        return NotWritten(png, "ein Ordner");
    }
    if (!picture.absoluteDir().exists()) {
        return NotWritten(png, "der Ordner fehlt");
    }
    if (!operands.empty()) {
        // A name that is on disk is opened as it is; whatever cannot be read is said now, and a
        // pipe is never waited for.
        std::error_code ec;
        if (std::filesystem::exists(operands[0], ec)) {
            try {
                CheckReadableFile(operands[0]);
            } catch (const InOutError& e) {
                return e.what();
            }
        }
    }
    return {};
}

Text SavePicture(const QPixmap& picture, const std::string& png) {
    QImageWriter writer(PathToQString(png));
    if (writer.write(picture.toImage())) {
        return {};
    }
    return NotWritten(png, FromQStringLossy(writer.errorString()));
}

}  // namespace kt
