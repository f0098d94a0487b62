// Program entry: batch modes run without a window; otherwise the main window Form1.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <iostream>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/Icons.h"
#include "app/ScreenshotChecks.h"
#include "cli/BatchMode.h"
#include "cli/CommandLine.h"
#include "platform/Messages.h"
#include "platform/ProgramEnvironment.h"
#include "platform/ProgramStarter.h"
#include "platform/StdFileStore.h"
#include "platform/TimeOfDay.h"
#include "platform/Utf8.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/QtProgramStarter.h"
#include "platform/qt/Win1252.h"

namespace {

std::string ProgramFolder() {
    return kt::PathFromQString(QCoreApplication::applicationDirPath() + "/");
}

// Dialogs of an unattended run: messages and questions go to stderr, every question is
// answered No and every file dialog cancelled.
class UnattendedDialogs : public kt::DialogService {
  public:
    void ShowMessage(const kt::Text& message) override { sink_.ShowMessage(message); }
    bool AskQuestion(const kt::Text& question) override { return sink_.AskQuestion(question); }
    kt::SaveChoice AskSaveChanges(const kt::Text& question, kt::Language) override {
        sink_.AskQuestion(question);
        return kt::SaveChoice::Cancel;
    }
    kt::DiskChoice AskDiskChange(const kt::Text& question, kt::Language) override {
        sink_.AskQuestion(question);
        return kt::DiskChoice::Cancel;
    }
    // No one is there to look for a missing file: say which file it was.
    std::optional<QString> OpenFile(const QString&, const QString&,
                                    const QString& preset) override {
        sink_.ShowMessage(kt::Say(language_, kt::Msg::FileNotFound, {kt::PathFromQString(preset)}));
        return std::nullopt;
    }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }

  private:
    kt::BatchSink sink_{std::cerr};
};

// --screenshot PNG [FILE [en]]: the editor as started with FILE, pictured once the editor
// panel of row 0 has been filled (or after a few seconds without a file).
int Screenshot(QApplication& app, const kt::CommandLine& command) {
    UnattendedDialogs dialogs;
    const kt::Language language = kt::LanguageOf(command.GermanUi.value_or(true));
    dialogs.SetLanguage(language);
    if (const kt::Text problem = kt::ScreenshotProblem(command.Png, command.Operands, language);
        !problem.empty()) {
        dialogs.ShowMessage(problem);
        return 1;
    }
    kt::RecordingProgramStarter starter;
    kt::StdFileStore files;
    kt::Form1::Options options;
    options.Args = command.Operands;
    options.ProgramFolder = ProgramFolder();
    options.Dialogs = &dialogs;
    options.Starter = &starter;
    options.Files = &files;
    options.KeepRecentFiles = false;  // a picture changes no settings
    kt::Form1 form(options);
    form.show();
    int status = 1;
    bool taken = false;
    const auto take = [&](bool ready) {
        if (!taken) {
            taken = true;
            status = ready ? 0 : 1;
            const kt::Text failed = kt::SavePicture(form.grab(), command.Png, language);
            if (!failed.empty()) {
                dialogs.ShowMessage(failed);
                status = 1;
            }
            app.exit(status);
        }
    };
    if (command.Operands.empty()) {
        QTimer::singleShot(300, &app, [&] { take(true); });
    } else {
        // Pictured as soon as the first row's editor is filled, once the events posted until
        // then are handled: start-up is timed with this mode, so nothing waits longer.
        QObject::connect(&form, &kt::Form1::EditorFilled, &app,
                         [&] { QTimer::singleShot(0, &app, [&] { take(true); }); });
        QTimer::singleShot(10000, &app, [&] { take(false); });
    }
    app.exec();
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    const kt::CommandLine command = kt::ParseCommandLine(kt::ProgramArguments(argc, argv));
    if (kt::IsBatchCommand(command)) {
        kt::KeepFreedMemory();  // the batch commands read file after file, as the console program
        QCoreApplication core(argc, argv);
        kt::StdFileStore files;
        const kt::BatchEnvironment env{ProgramFolder(), files, kt::TimeOfDayNow, &std::cin};
        return kt::RunBatch(command, env, std::cout, std::cerr);
    }
    const bool screenshot = command.Kind == kt::Command::Screenshot;
    if (screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // a picture needs no display
    }
#ifdef Q_OS_LINUX
    // Without a display Qt ends the program with an abort; say why instead.
    if (!screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::cerr << kt::Utf8FromWin1252(kt::Say(kt::LanguageOf(command.GermanUi.value_or(true)),
                                                 kt::Msg::NoDisplay))
                  << '\n';
        return 1;
    }
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kovan Tavi");
    QApplication::setWindowIcon(kt::Icons::Application());
    QGuiApplication::setDesktopFileName("org.kovantavi.KovanTavi");
    if (screenshot) {
        return Screenshot(app, command);
    }
    kt::QtDialogService dialogs;
    kt::QtProgramStarter starter;
    kt::StdFileStore files;
    kt::Form1::Options options;
    options.Args = command.Operands;
    options.ProgramFolder = ProgramFolder();
    options.Dialogs = &dialogs;
    options.Starter = &starter;
    options.Files = &files;
    kt::Form1 form(options);
    dialogs.SetParent(&form);
    form.show();
    return app.exec();
}
