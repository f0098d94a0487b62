#pragma once
// Drives the real main window offscreen: a temporary program folder (documentation, appl.ini),
// a copy of the sample model, scripted dialogs and a recording program starter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "platform/ProgramStarter.h"
#include "platform/StdFileStore.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/Win1252.h"

namespace kt::test {

// A mouse click on a row's check box.
inline void ClickCheckBox(QTreeView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

// Processes events until pred holds or ms have passed; returns pred's last value.
inline bool WaitFor(const std::function<bool()>& pred, int ms = 3000) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (pred()) {
            return true;
        }
        QTest::qWait(10);
    }
    return pred();
}

class FormFixture : public ::testing::Test {
  protected:
    QTemporaryDir ProgramDir;
    QTemporaryDir ModelDir;
    ScriptedDialogService Dialogs;
    RecordingProgramStarter Starter;
    StdFileStore Files;
    std::unique_ptr<Form1> Form;

    std::string ProgramFolder() const { return PathFromQString(ProgramDir.path() + "/"); }
    std::string SamplePath() const { return PathFromQString(ModelDir.path() + "/Falke/Falke.xml"); }

    void CopyDocumentation(bool german = true, bool english = true) {
        const QString docs = QStringLiteral(KT_DOC_DIR);
        if (german) {
            QFile::copy(docs + "developer.tex", ProgramDir.path() + "/developer.tex");
        }
        if (english) {
            QFile::copy(docs + "developer_e.tex", ProgramDir.path() + "/developer_e.tex");
        }
    }

    void CopySample() {
        QDir().mkpath(ModelDir.path() + "/Falke");
        const QDir sample(QStringLiteral(KT_SAMPLE_DIR) + "/Falke");
        for (const QString& name : sample.entryList(QDir::Files)) {
            QFile::copy(sample.filePath(name), ModelDir.path() + "/Falke/" + name);
        }
    }

    // Starts the window with the scripted dialogs, or with dialogs when given.
    Form1& Start(const std::vector<std::string>& args, DialogService* dialogs = nullptr) {
        Form1::Options options;
        options.Args = args;
        options.ProgramFolder = ProgramFolder();
        options.Dialogs = dialogs != nullptr ? dialogs : &Dialogs;
        options.Starter = &Starter;
        options.Files = &Files;
        Form = std::make_unique<Form1>(options);
        Form->show();
        QApplication::setActiveWindow(Form.get());
        return *Form;
    }

    // Starts the window on the copied sample model and waits for row 0's editor.
    Form1& StartOnSample(const std::vector<std::string>& extraArgs = {}) {
        CopySample();
        std::vector<std::string> args = {SamplePath()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        Form1& form = Start(args);
        EXPECT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
        return form;
    }

    template <class T>
    T* Find(const char* name) {
        T* w = Form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Position of the first ListView1 row with this caption.
    int RowOf(const Text& caption) {
        for (std::size_t i = 0; i < Form->ListRows().Count(); ++i) {
            if (Form->ListRows().At(i).Caption == caption) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no row " << caption;
        return -1;
    }

    void Select(const char* viewName, int row) {
        auto* view = Find<QTreeView>(viewName);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 0));
    }

    // Chooses FilterBox entry k as the user does from its drop-down list.
    void ChooseFilter(int k) {
        auto* box = Find<QComboBox>("FilterBox");
        box->setCurrentIndex(k);
        emit box->activated(k);
    }

    // Ends the window (if any) without closing it, so that nothing is written at closing.
    void Discard() {
        if (Form) {
            Form->hide();
            Form.reset();
        }
    }

    std::string IniPath() const { return ProgramFolder() + "appl.ini"; }

    void WriteIni(const std::string& bytes) { WriteBytes(IniPath(), bytes); }

    // Byte for byte, and by the path's own bytes (a name need not be valid UTF-8).
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            ADD_FAILURE() << "cannot read " << path;
            return {};
        }
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        ASSERT_TRUE(out) << path;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The texts of FilterView's rows: caption, value, row mark and the document position the
    // row stands for (0 for a search heading), joined by "|".
    static std::vector<std::string> FilterTexts(const Form1& form) {
        std::vector<std::string> out;
        const RowTable rows = form.FilterRows();
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            const Row& r = rows.At(i);
            const std::optional<std::size_t> pos =
                SourcePositionOf(form.ListRows(), form.FilterShown().RefAt(i));
            out.push_back(r.Caption + "|" + r.Value() + "|" + r.Mark() + "|" +
                          (pos ? std::to_string(*pos) : std::string("?")));
        }
        return out;
    }

    // The texts of a list's rows: caption, value and row mark, joined by "|".
    static std::vector<std::string> RowTexts(const RowTable& rows) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            std::string line = rows.At(i).Caption;
            for (const Text& sub : rows.At(i).SubItems) {
                line += "|" + sub;
            }
            out.push_back(line);
        }
        return out;
    }

    void TearDown() override {
        if (Form) {
            Form->hide();
            Form.reset();
        }
    }
};

// The window on the copied sample with the documentation, and the widgets most tests use.
class SampleWindowFixture : public FormFixture {
  protected:
    QTreeView* ListView1 = nullptr;
    QTreeView* FilterView = nullptr;
    QLineEdit* edit1val = nullptr;
    QToolButton* save_it = nullptr;

    Form1& Open(const std::vector<std::string>& extraArgs = {}) {
        CopyDocumentation();
        Form1& form = StartOnSample(extraArgs);
        ListView1 = Find<QTreeView>("ListView1");
        FilterView = Find<QTreeView>("FilterView");
        edit1val = Find<QLineEdit>("edit1val");
        save_it = Find<QToolButton>("save_it");
        return form;
    }
};

}  // namespace kt::test
