#include "platform/qt/QtProgramStarter.h"

#include <QProcess>
#include <QStringList>

#include "platform/qt/Win1252.h"

namespace kt {

void QtProgramStarter::Start(const ProgramStart& start) {
    QStringList args;
    for (const std::string& a : start.Arguments) {
        args.append(PathToQString(a));
    }
    QProcess::startDetached(PathToQString(start.Program), args,
                            PathToQString(start.WorkingDirectory));
}

}  // namespace kt
