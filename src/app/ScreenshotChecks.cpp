/*
 * Finds reasons why a picture cannot be made and words them for the user. ScreenshotProblem looks
 * at the target's format, then its folder, then the first operand, and returns the first obstacle
 * without writing anything. SavePicture does the writing and passes on the writer's own reason.
 * Both return an empty text for success.
 */
#include "app/ScreenshotChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <filesystem>

#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Messages.h"
#include "platform/qt/Win1252.h"

namespace kt {

namespace {

Text NotWritten(Language language, const std::string& png, Msg why) {
    return Say(language, Msg::ImageNotWritten, {png, Say(language, why)});
}

}  // namespace

Text ScreenshotProblem(const std::string& png, const std::vector<std::string>& operands,
                       Language language) {
    const QFileInfo picture(PathToQString(png));
    // Lower case because Qt lists its formats that way: "shot.PNG" is looked up as "png". A name
    // without a dot has an empty suffix and is refused here.
    const QByteArray suffix = picture.suffix().toLower().toLatin1();
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    if (!formats.contains(suffix)) {
        return Say(language, Msg::ImageFormat,
                   {suffix.toStdString(), png, formats.join(", ").toStdString()});
    }
    if (picture.isDir()) {
        return NotWritten(language, png, Msg::ImageIsFolder);
    }
    if (!picture.absoluteDir().exists()) {
        return NotWritten(language, png, Msg::ImageNoFolder);
    }
    if (!operands.empty()) {
        // A name that is on disk is opened as it is; whatever cannot be read is said now, and a
        // pipe is never waited for.
        std::error_code ec;
        // With ec a failing query returns false instead of throwing, so such a name, like one that
        // is not on disk, passes without a message.
        if (std::filesystem::exists(operands[0], ec)) {
            try {
                CheckReadableFile(operands[0]);
            } catch (const InOutError& e) {
                return ErrorText(e, language);
            }
        }
    }
    return {};
}

Text SavePicture(const QPixmap& picture, const std::string& png, Language language) {
    QImageWriter writer(PathToQString(png));
    if (writer.write(picture.toImage())) {
        return {};
    }
    return Say(language, Msg::ImageNotWritten, {png, FromQStringLossy(writer.errorString())});
}

}  // namespace kt
