// The comparison window on the sample: the choices of the compare button, a backup compared
// with the document, one value taken and undone, every value taken as one step, and the file
// saved with the backup's bytes in the rows taken.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>

#include "FormFixture.h"
#include "LooksGerman.h"
#include "app/CompareWindow.h"
#include "tools/ModelCompare.h"

using namespace kt;
using namespace kt::test;

namespace {

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
}

// s with the first occurrence of from replaced by to.
std::string Replaced(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

class CompareFixture : public SampleWindowFixture {
  protected:
    std::string backup;  // the backup copy's bytes
    std::string BackupPath() const {
        return PathFromQString(ModelDir.path() + "/Falke/backup/Falke.xml_120000.xml");
    }

    // The sample with an older backup copy beside it: other values, a group number, a
    // write-protected value and write protection changed.
    Form1& OpenWithBackup() {
        CopySample();
        const std::string sample = ReadBytes(SamplePath());
        backup = Replaced(sample, ">0.82</Mass>", ">0.9</Mass>");
        backup = Replaced(backup, "<GyroGain edit=\"yes\">0.75<",
                          "<GyroGain edit=\"yes\" group=\"2\">0.8<");
        backup = Replaced(backup, "<Length edit=\"no\">0.64<", "<Length edit=\"no\">0.7<");
        backup = Replaced(backup, "<BladeTwist edit=\"yes\">", "<BladeTwist edit=\"no\">");
        QDir().mkpath(ModelDir.path() + "/Falke/backup");
        WriteBytes(BackupPath(), backup);
        return Open();
    }

    CompareWindow* CompareWithBackup() {
        // The button's tip names its key, and the key opens its menu.
        auto* button = Find<QToolButton>("compare_it");
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->toolTip(), QString::fromUtf8("Vergleichen\u2026 (Strg+D)"));
        QTest::keyClick(ListView1, Qt::Key_D, Qt::ControlModifier);
        auto* menu = Find<QMenu>("CompareMenu");
        EXPECT_TRUE(WaitFor([&] { return menu->isVisible(); }));
        menu->hide();
        QStringList names;
        for (QAction* a : menu->actions()) {
            names << a->objectName();
        }
        EXPECT_EQ(names, (QStringList{"CompareDisk", "", "CompareBackup1", "", "CompareOther"}));
        for (QAction* a : menu->actions()) {
            if (a->objectName() == "CompareBackup1") {
                // Its date, time and size, in the window's language (German here).
                const QString size =
                    QLocale(QLocale::German).toString(static_cast<qulonglong>(backup.size()));
                EXPECT_TRUE(a->text().contains("(" + size + " Bytes)")) << a->text().toStdString();
                a->trigger();
            }
        }
        auto* window = Form->findChild<CompareWindow*>("CompareWindow");
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window != nullptr && window->isVisible());
        return window;
    }

    // The line of the compare list whose element is name.
    QTreeWidgetItem* Line(const QString& name) {
        auto* list = Form->findChild<QTreeWidget*>("CompareList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == name) {
                return list->topLevelItem(i);
            }
        }
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }

    QStringList Elements() {
        QStringList out;
        auto* list = Form->findChild<QTreeWidget*>("CompareList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            out << list->topLevelItem(i)->text(0);
        }
        return out;
    }
};

}  // namespace

TEST_F(CompareFixture, AnOpenComparisonFollowsALanguageSwitch) {
    OpenWithBackup();
    CompareWindow* window = CompareWithBackup();
    ASSERT_NE(window, nullptr);
    const auto texts = [&] {
        QStringList out{window->windowTitle(), Find<QLabel>("CompareHeading")->text(),
                        Find<QPushButton>("CompareTakeAll")->text(), Line("Mass")->text(3)};
        for (int i = 0; i < 4; ++i) {
            out << Find<QTreeWidget>("CompareList")->headerItem()->text(i);
        }
        return out;
    };
    EXPECT_EQ(texts().mid(0, 1), QStringList{"Vergleich"});
    EXPECT_TRUE(texts()[1].contains("Sicherungskopie vom")) << texts()[1].toStdString();

    Dialogs.Answers = {true};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    ASSERT_FALSE(Form->GermanUi());
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(texts().mid(0, 1), QStringList{"Compare"});
    EXPECT_TRUE(texts()[1].contains("Backup of")) << texts()[1].toStdString();
    for (const QString& text : texts()) {
        EXPECT_FALSE(test::LooksGerman(FromQStringLossy(text))) << text.toStdString();
    }
}

TEST_F(CompareFixture, TakesOneValueUndoesItTakesAllAndSavesTheBackupsBytes) {
    Form1& form = OpenWithBackup();
    const std::string opened = ReadBytes(SamplePath());
    CompareWindow* window = CompareWithBackup();
    ASSERT_NE(window, nullptr);
    // In the order of the backup, which is the file's.
    EXPECT_EQ(Elements(),
              (QStringList{"Mass", "Length", "BladeTwist@edit", "GyroGain", "GyroGain@group"}));
    QTreeWidgetItem* mass = Line("Mass");
    ASSERT_NE(mass, nullptr);
    EXPECT_EQ(mass->text(1), "0.82");
    EXPECT_EQ(mass->text(2), "0.9");

    // A double-click selects the row in the table.
    auto* list = Find<QTreeWidget>("CompareList");
    emit list->itemActivated(Line("GyroGain"), 0);
    EXPECT_EQ(ListView1->currentIndex().row(), RowOf("GyroGain"));

    // One value, one step of the history.
    list->setCurrentItem(Line("Mass"));
    auto* takeValue = Find<QPushButton>("CompareTakeValue");
    ASSERT_TRUE(takeValue->isEnabled());
    QTest::mouseClick(takeValue, Qt::LeftButton);
    const int massRow = RowOf("Mass");
    EXPECT_EQ(form.ListRows().At(massRow).Value(), "0.9");
    EXPECT_TRUE(form.isWindowModified());
    EXPECT_EQ(Elements(), (QStringList{"Length", "BladeTwist@edit", "GyroGain", "GyroGain@group"}));
    // Ctrl+Z in the comparison window undoes as it does in the table.
    QApplication::setActiveWindow(window);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QApplication::setActiveWindow(Form.get());
    EXPECT_EQ(form.ListRows().At(massRow).Value(), "0.82");
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(Elements().size(), 5);

    // Refused: a write-protected element, and write protection outside expert mode.
    list->setCurrentItem(Line("Length"));
    EXPECT_FALSE(takeValue->isEnabled());
    EXPECT_FALSE(Find<QLabel>("CompareStatus")->text().isEmpty());

    // The table limited to the differing rows.
    auto* only = Find<QCheckBox>("CompareOnlyDiffering");
    only->setChecked(true);
    EXPECT_FALSE(ListView1->isRowHidden(massRow, {}));
    EXPECT_TRUE(ListView1->isRowHidden(RowOf("Author"), {}));
    only->setChecked(false);
    EXPECT_FALSE(ListView1->isRowHidden(RowOf("Author"), {}));
    // Closing the window gives the table its rows back.
    only->setChecked(true);
    window->close();
    EXPECT_FALSE(ListView1->isRowHidden(RowOf("Author"), {}));
    window->show();

    // Every value at once is one step too.
    QTest::mouseClick(Find<QPushButton>("CompareRestore"), Qt::LeftButton);
    EXPECT_EQ(Elements(), (QStringList{"Length", "BladeTwist@edit"}));
    QTest::keyClick(ListView1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Elements().size(), 5);
    EXPECT_FALSE(form.isWindowModified());
    QTest::keyClick(ListView1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Elements(), (QStringList{"Length", "BladeTwist@edit"}));

    // Saved: the backup's bytes in the rows taken, every other line as it was; what still
    // differs is what was refused.
    QTest::mouseClick(save_it, Qt::LeftButton);
    EXPECT_FALSE(form.isWindowModified());
    const std::string saved = ReadBytes(SamplePath());
    for (const char* line : {"<Mass edit=\"yes\" group=\"0\">0.9</Mass>\r\n",
                             "<GyroGain edit=\"yes\" group=\"2\">0.8</GyroGain>\r\n"}) {
        EXPECT_NE(backup.find(line), std::string::npos) << line;
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    }
    std::vector<std::string> before = Lines(opened);
    std::vector<std::string> after = Lines(saved);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<std::string> changed;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(changed));
    EXPECT_EQ(changed,
              (std::vector<std::string>{"<GyroGain edit=\"yes\" group=\"2\">0.8</GyroGain>",
                                        "<Mass edit=\"yes\" group=\"0\">0.9</Mass>"}));
    std::vector<std::string> left;
    for (const ElementDifference& d :
         CompareModels(ReadModelForComparison(SamplePath(), Language::English),
                       ReadModelForComparison(BackupPath(), Language::English))) {
        left.push_back(d.Address + (d.Attribute.empty() ? "" : "@" + d.Attribute));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"Length", "BladeTwist@edit"}));
}
