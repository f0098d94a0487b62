// Program entry: batch modes run without a window; otherwise the main window Form1.

#include <QApplication>
#include <QDir>
#include <iostream>
#include <string>
#include <vector>

#include "app/BatchMode.h"
#include "platform/qt/QtFileStore.h"

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (kt::IsBatchCommand(args)) {
        QCoreApplication core(argc, argv);
        const std::string folder =
            QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/").toStdString();
        kt::QtFileStore files;
        return kt::RunBatch(args, folder, files, std::cout, std::cerr);
    }
    QApplication app(argc, argv);
    return 0;
}
