/*
 * Hands programs and paths to Qt as QStrings and passes its success flag back.
 */
#include "platform/qt/QtProgramStarter.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "platform/qt/Win1252.h"

namespace kt {

bool QtProgramStarter::Start(const ProgramStart& start) {
    QStringList args;
    for (const std::string& a : start.Arguments) {
        args.append(PathToQString(a));
    }
    return QProcess::startDetached(PathToQString(start.Program), args,
                                   PathToQString(start.WorkingDirectory));
}

bool QtProgramStarter::OpenWithDesktop(const std::string& path) {
    // fromLocalFile keeps characters such as # and % part of the file name instead of URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(path)));
}

}  // namespace kt
