// The start-up baseline: a bare Qt window with an empty table of 700 rows and two columns,
// pictured as soon as the event loop runs, the way "kovan-tavi --screenshot" pictures the editor.
//   bare_window PNG

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: bare_window PNG\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QStandardItemModel model(700, 2);
    model.setHorizontalHeaderLabels({"Ed.  Key", "Wert"});
    QTableView view;
    view.setModel(&model);
    view.resize(1135, 637);  // the size of the editor's main window
    view.show();
    int status = 1;
    QTimer::singleShot(0, &view, [&] {
        status = view.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        app.exit(status);
    });
    app.exec();
    return status;
}
