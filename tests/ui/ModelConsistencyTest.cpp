// Both list models checked by Qt's model tester through a working session: open, edit, filter,
// search, new elements, expert mode, language switch, another file.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "FormFixture.h"

using namespace kt;
using namespace kt::test;

namespace {

// File scope because a Qt message handler is a plain function pointer and cannot capture a local
// list.
QStringList g_failures;

// While this handler is installed, messages that do not match are dropped, not passed on to the
// previous handler.
void RecordModelTestFailures(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type != QtDebugMsg && QString(context.category).startsWith("qt.modeltest")) {
        g_failures << message;
    }
}

}  // namespace

TEST_F(FormFixture, ListModelsStayConsistentThroughASession) {
    CopyDocumentation();
    CopySample();
    Form1& form = Start({});
    g_failures.clear();
    // Puts the previous handler back even when an ASSERT leaves the test early. Declared before
    // the testers, it is destroyed after them, so it catches whatever they report during their
    // whole life.
    struct RestoreHandler {
        QtMessageHandler previous = qInstallMessageHandler(RecordModelTestFailures);
        ~RestoreHandler() { qInstallMessageHandler(previous); }
    } restore;
    auto* list = Find<QTreeView>("ListView1");
    auto* filter = Find<QTreeView>("FilterView");
    // Warning mode logs a broken model rule instead of failing on the spot, so the session runs on
    // and the failures collect in g_failures. Attached before a file is open, the testers also
    // watch the first load.
    QAbstractItemModelTester listTester(list->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester filterTester(filter->model(),
                                          QAbstractItemModelTester::FailureReportingMode::Warning);

    Dialogs.FileNames = {PathToQString(SamplePath())};
    QTest::mouseClick(Find<QToolButton>("open_it"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    auto* edit1val = Find<QLineEdit>("edit1val");
    Select("ListView1", RowOf("Mass"));
    WaitFor([&] { return edit1val->isVisible(); });
    edit1val->setFocus();
    edit1val->selectAll();
    QTest::keyClicks(edit1val, "0.9");
    // Taking the focus from the field stores the typed 0.9, which leaves the document unsaved.
    list->setFocus();
    ChooseFilter(3);
    QTest::mouseClick(Find<QToolButton>("ex_ein_aus"), Qt::LeftButton);
    Find<QAction>("Coloshape1")->trigger();
    Find<QAction>("Texture1")->trigger();
    ChooseFilter(1);
    // Queued before the search text is set, since the question comes up during the wait below.
    Dialogs.Answers = {true};
    Find<QComboBox>("Suchen")->setEditText("rotor");
    WaitFor([&] { return !Dialogs.Questions.empty(); }, 5000);
    Dialogs.Answers = {true};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    ChooseFilter(0);
    Dialogs.FileNames = {PathToQString(SamplePath())};
    // The stored 0.9 makes opening ask about unsaved changes; Discard lets the models be refilled
    // from disk.
    Dialogs.SaveChoices = {SaveChoice::Discard};
    QTest::mouseClick(Find<QToolButton>("open_it"), Qt::LeftButton);

    EXPECT_TRUE(g_failures.isEmpty()) << g_failures.join("\n").toStdString();
    EXPECT_EQ(form.ListRows().At(RowOf("Mass")).Value(), "0.82");  // opened again, unsaved
}
