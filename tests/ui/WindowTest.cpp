// What the window shows and how the keyboard reaches it: read-only fields, the table's focus,
// the tool bar's shortcuts and tips, the filter box and the view in step, the layout at any
// window size and font, and the placement from the settings.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>

#include "FormFixture.h"
#include "LooksGerman.h"
#include "platform/IniFile.h"
#include "platform/Ttunit.h"

using namespace kt;
using namespace kt::test;

namespace {

// The application's font scaled by factor until the end of the scope.
class ScaledAppFont {
  public:
    explicit ScaledAppFont(double factor) : normal_(QApplication::font()) {
        QFont big = normal_;
        big.setPointSizeF(normal_.pointSizeF() * factor);
        QApplication::setFont(big);
    }
    ~ScaledAppFont() { QApplication::setFont(normal_); }
    ScaledAppFont(const ScaledAppFont&) = delete;
    ScaledAppFont& operator=(const ScaledAppFont&) = delete;

  private:
    QFont normal_;
};

class WindowFixture : public FormFixture {
  protected:
    QLineEdit* edit1val = nullptr;

    Form1& Open(const std::vector<std::string>& extraArgs = {}) {
        CopyDocumentation();
        Form1& form = StartOnSample(extraArgs);
        edit1val = Find<QLineEdit>("edit1val");
        return form;
    }

    // Selects a row and waits until its editor is filled.
    void SelectAndWait(const char* view, int row) {
        Select(view, row);
        ASSERT_TRUE(WaitFor([&] {
            return Form->Editor().SelectedRow &&
                   Form->Editor().EditedRow == Form->Editor().SelectedRow;
        }));
    }

    Text Ini(const Text& section, const Text& key) {
        return IniFile(IniPath(), Files).ReadString(section, key, "<none>");
    }

    // The widget's rectangle in the window's coordinates.
    QRect InWindow(QWidget* w) { return QRect(w->mapTo(Form.get(), QPoint(0, 0)), w->size()); }
};

}  // namespace

// --- Read-only fields ---------------------------------------------------------------------

TEST_F(WindowFixture, ReadOnlyFieldsLookReadOnlyAndSayWhyInTheInterfaceLanguage) {
    const Text protectedDe =
        "Schreibgesch\xFCtzt: der Schreibschutz l\xE4sst sich nur im Expertenmodus aufheben.";
    const Text protectedEn =
        "Write-protected: the write protection can only be lifted in expert mode.";
    const Text newDe =
        "Aus der Dokumentation hinzugef\xFCgt und noch nicht \xFC"
        "bernommen: im Expertenmodus den Schreibschutz aufheben, dann einen Wert eingeben.";
    const Text newEn =
        "Added from the documentation and not yet accepted: lift the write protection in "
        "expert mode, then enter a value.";
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        Discard();
        Dialogs.Messages.clear();
        Open(english ? std::vector<std::string>{"en"} : std::vector<std::string>{});
        SelectAndWait("ListView1", RowOf("Mass"));
        const QColor writable = edit1val->palette().color(QPalette::Base);
        EXPECT_FALSE(edit1val->isReadOnly());
        EXPECT_EQ(edit1val->toolTip(), "");
        const struct {
            Text caption;
            Text tip;
        } cases[] = {{"Length", english ? protectedEn : protectedDe},
                     {"Shininess", english ? newEn : newDe}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.caption);
            SelectAndWait("ListView1", RowOf(c.caption));
            EXPECT_TRUE(edit1val->isReadOnly());
            EXPECT_NE(edit1val->palette().color(QPalette::Base), writable);
            EXPECT_EQ(edit1val->toolTip(), ToQString(c.tip));
        }
        // Back on a writable row, the field looks and says as before.
        SelectAndWait("ListView1", RowOf("Mass"));
        EXPECT_EQ(edit1val->palette().color(QPalette::Base), writable);
        EXPECT_EQ(edit1val->toolTip(), "");
    }
}

// --- One language at a time ----------------------------------------------------------------

TEST_F(WindowFixture, TheEnglishWindowShowsNoGermanAndTheGermanOneItsDesignedTexts) {
    const auto valueHeaders = [&] {
        std::vector<QString> headers;
        for (const char* view : {"ListView1", "FilterView"}) {
            headers.push_back(
                Find<QTreeView>(view)->model()->headerData(1, Qt::Horizontal).toString());
        }
        return headers;
    };
    Open({"en"});
    // Every button, label, action and combo box entry of the window, with its tip.
    std::vector<QString> texts;
    for (const auto* button : Form->findChildren<QAbstractButton*>()) {
        texts.insert(texts.end(), {button->text(), button->toolTip()});
    }
    for (const auto* label : Form->findChildren<QLabel*>()) {
        texts.push_back(label->text());
    }
    for (const auto* action : Form->findChildren<QAction*>()) {
        texts.insert(texts.end(), {action->text(), action->toolTip()});
    }
    for (const auto* box : Form->findChildren<QComboBox*>()) {
        for (int i = 0; i < box->count(); ++i) {
            texts.push_back(box->itemText(i));
        }
    }
    const std::vector<QString> headers = valueHeaders();
    texts.insert(texts.end(), headers.begin(), headers.end());
    for (const QString& text : texts) {
        EXPECT_FALSE(test::LooksGerman(FromQStringLossy(text))) << text.toStdString();
    }
    EXPECT_EQ(headers, std::vector<QString>(2, QStringLiteral("Value")));

    // Back in German, the designed texts return.
    Dialogs.Answers = {false};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    ASSERT_TRUE(Form->GermanUi());
    EXPECT_EQ(valueHeaders(), std::vector<QString>(2, QStringLiteral("Wert")));
    EXPECT_EQ(Find<QToolButton>("ModellEdit")->toolTip().section(" (", 0, 0),
              "Material Dateien bearbeiten");
}

// --- The table and the editor agree --------------------------------------------------------

TEST_F(WindowFixture, AfterAFilterChangeTheHighlightAndTheEditorAgree) {
    Form1& form = Open();
    auto* list = Find<QTreeView>("ListView1");
    const int mass = RowOf("Mass");
    SelectAndWait("ListView1", mass);
    ChooseFilter(3);
    ChooseFilter(0);
    ASSERT_TRUE(list->isVisible());
    // Nothing is highlighted that has no editor...
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    EXPECT_FALSE(form.Editor().SelectedRow.has_value());
    // ... and a click on the row the user had shows its editor.
    Select("ListView1", mass);
    EXPECT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));
}

TEST_F(WindowFixture, TheFilterBoxAndTheViewAgreeAfterEveryLanguageSwitch) {
    auto* box = static_cast<QComboBox*>(nullptr);
    const auto agree = [&] {
        // Entry 0 shows the full table; a group entry shows that group.
        const bool full = Find<QTreeView>("ListView1")->isVisible();
        EXPECT_NE(full, Find<QTreeView>("FilterView")->isVisible());
        return full == (box->currentIndex() == 0);
    };

    // No file open.
    CopyDocumentation();
    Start({});
    box = Find<QComboBox>("FilterBox");
    for (const bool english : {true, false}) {
        Dialogs.Answers = {english};
        QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
        EXPECT_TRUE(agree());
    }
    Discard();

    // A file open with a group chosen: De -> En -> De, the same language again, and a file
    // that cannot be opened again.
    Form1& form = Open();
    box = Find<QComboBox>("FilterBox");
    for (const bool english : {true, false, false}) {
        SCOPED_TRACE(english);
        ChooseFilter(3);
        ASSERT_TRUE(Find<QTreeView>("FilterView")->isVisible());
        Dialogs.Answers = {english};
        QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
        EXPECT_TRUE(agree());
        // The groups of the box find their rows in the table.
        ChooseFilter(3);
        EXPECT_GT(form.FilterRows().Count(), 1u);
        EXPECT_TRUE(agree());
    }
    ASSERT_TRUE(QFile::remove(PathToQString(SamplePath())));
    Dialogs.Messages.clear();
    Dialogs.Answers = {true};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(agree());
    EXPECT_FALSE(form.Busy());
}

// --- Keyboard reach ------------------------------------------------------------------------

TEST_F(WindowFixture, ToolBarButtonsHaveShortcutsThatTheirTipsName) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        Discard();
        CopyDocumentation();
        CopySample();
        Start({});
        if (english) {
            Dialogs.Answers = {true};
            QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
        }
        // The open button with its shortcut.
        Dialogs.FileNames.push_back(PathToQString(SamplePath()));
        QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return Form->EditorFilledOnce(); }));
        const Text ctrl = english ? "Ctrl" : "Strg";
        const Text shift = english ? "Shift" : "Umschalt";
        const struct {
            const char* button;
            Text key;
        } tips[] = {{"open_it", ctrl + "+O"},
                    {"save_it", ctrl + "+S"},
                    {"show_editor", ctrl + "+E"},
                    {"ModellEdit", ctrl + "+M"},
                    {"new_element", ctrl + "+N"},
                    {"undo_it", ctrl + "+Z"},
                    {"redo_it", ctrl + "+Y"},
                    {"ex_ein_aus", ctrl + "+" + shift + "+E"},
                    {"Info", "F1"}};
        for (const auto& t : tips) {
            const QString tip = Find<QToolButton>(t.button)->toolTip();
            // The key closes the tip's first line (the open button's second line names its list).
            EXPECT_TRUE(tip.section('\n', 0, 0).endsWith(ToQString(" (" + t.key + ")")))
                << t.button << ": " << tip.toStdString();
        }
        EXPECT_TRUE(Find<QPushButton>("de_en")->toolTip().endsWith(ToQString(" (" + ctrl + "+L)")));

        // What each shortcut does: what a click does.
        Starter.Started.clear();
        QTest::keyClick(Form.get(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(Starter.Started.size(), 1u);
        QTest::keyClick(Form.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(Form->ExpertMode());
        QTest::keyClick(Form.get(), Qt::Key_F1);
        EXPECT_EQ(Dialogs.Messages.back(),
                  "Version 1.1 vom 28.M\xE4rz 2010, incl. Anpassung Kovan V3");
        const std::size_t questions = Dialogs.Questions.size();
        Dialogs.Answers = {english};
        QTest::keyClick(Form.get(), Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(Dialogs.Questions.size(), questions + 1);
        EXPECT_EQ(Form->GermanUi(), !english);
        QTest::keyClick(Form.get(), Qt::Key_M, Qt::ControlModifier);
        auto* material = Find<QMenu>("PopupMaterial");
        EXPECT_TRUE(WaitFor([&] { return material->isVisible(); }));
        material->hide();
    }
}

TEST_F(WindowFixture, TheTableShowsWhereTheFocusIs) {
    Open();
    auto* list = Find<QTreeView>("ListView1");
    SelectAndWait("ListView1", RowOf("Mass"));
    const QRect row = list->visualRect(list->currentIndex())
                          .united(list->visualRect(list->currentIndex().siblingAtColumn(1)));
    // White pixels along the top of the current row: a frame the eye finds.
    const auto framed = [&] {
        const QImage image = list->viewport()->grab(row).toImage();
        int white = 0;
        for (int x = 0; x < image.width(); ++x) {
            white += image.pixelColor(x, 0) == QColor(Qt::white) ? 1 : 0;
        }
        return white * 10 >= image.width() * 9;
    };
    edit1val->setFocus();
    EXPECT_FALSE(framed());
    list->setFocus();
    EXPECT_TRUE(WaitFor(framed));
}

// --- Layout --------------------------------------------------------------------------------

TEST_F(WindowFixture, TheValueColumnStretchesAndTheStoredWidthsStayTheColumnsOwn) {
    Form1& form = Open();
    auto* list = Find<QTreeView>("ListView1");
    form.resize(1000, 600);
    ASSERT_TRUE(WaitFor([&] { return list->width() > 500; }));
    EXPECT_EQ(list->columnWidth(0), 270);
    EXPECT_EQ(list->columnWidth(1), list->viewport()->width() - 270);
    // Narrower than the two columns: the value column keeps its own width.
    Find<QSplitter>("Splitter1")->setSizes({600, 400});
    ASSERT_TRUE(WaitFor([&] { return list->viewport()->width() < 470; }));
    EXPECT_EQ(list->columnWidth(1), 201);
    // A column width set by the user is the value column's own; it stretches from there.
    list->setColumnWidth(0, 150);
    EXPECT_EQ(list->columnWidth(1), std::max(201, list->viewport()->width() - 150));
    ASSERT_TRUE(form.close());
    EXPECT_EQ(Ini("ListView", "Colum0"), "150");
    EXPECT_EQ(Ini("ListView", "Colum1"), "201");
    EXPECT_EQ(Ini("FilterView", "Colum1"), "201");
}

TEST_F(WindowFixture, EveryToolBarButtonStaysInsideTheSmallestWindow) {
    Form1& form = Open();
    ASSERT_GT(form.minimumWidth(), 0);
    for (const int pane : {214, 700}) {
        SCOPED_TRACE(pane);
        form.resize(1135, 637);
        Find<QSplitter>("Splitter1")->setSizes({pane, 1135 - pane});
        form.resize(form.minimumSize());
        QTest::qWait(20);
        EXPECT_LE(form.width(), 800);
        for (const char* name : {"save_it", "show_editor", "ModellEdit", "new_element", "undo_it",
                                 "redo_it", "compare_it", "ex_ein_aus", "Info"}) {
            EXPECT_TRUE(form.rect().contains(InWindow(Find<QToolButton>(name)))) << name;
        }
        for (QWidget* w : std::initializer_list<QWidget*>{Find<QComboBox>("FilterBox"),
                                                          Find<QComboBox>("Suchen"),
                                                          Find<QPushButton>("de_en")}) {
            EXPECT_TRUE(form.rect().contains(InWindow(w))) << w->objectName().toStdString();
        }
    }
}

// Started with a file, the open button is hidden for the run: the buttons after it close up
// instead of leaving a gap in its place.
TEST_F(WindowFixture, StartedWithAFileTheToolBarHasNoGap) {
    Open();
    auto* open_it = Find<QToolButton>("open_it");
    auto* save_it = Find<QToolButton>("save_it");
    EXPECT_FALSE(open_it->isVisible());
    EXPECT_EQ(save_it->x(), open_it->x());
    EXPECT_LT(Find<QToolButton>("show_editor")->x(), save_it->x() + 2 * save_it->width());
    // The compare button closes up too: it follows redo as every button follows the one before.
    const int step = Find<QToolButton>("show_editor")->x() - save_it->x();
    EXPECT_EQ(Find<QToolButton>("compare_it")->x(), Find<QToolButton>("redo_it")->x() + step);
}

// The 32 pixel group field showed "2.34" for "12.34", and took a "." in a group number.
TEST_F(WindowFixture, AGroupFieldShowsFiveCharactersAndTakesWholeNumbers) {
    Open();
    for (const char* name : {"group1edit", "group3edit", "groupedit"}) {
        auto* group = Find<QLineEdit>(name);
        EXPECT_LE(group->fontMetrics().horizontalAdvance(QStringLiteral("12.34")) + 4,
                  group->width())
            << name;
    }
    SelectAndWait("ListView1", RowOf("Mass"));
    auto* group1edit = Find<QLineEdit>("group1edit");
    ASSERT_TRUE(group1edit->isVisible());
    group1edit->setFocus();
    group1edit->selectAll();
    QTest::keyClicks(group1edit, "1.2");
    EXPECT_EQ(group1edit->text(), "12");
}

TEST_F(WindowFixture, CaptionsAreNotCutWhenTheGroupFieldShows) {
    Open();
    const struct {
        Text caption;
        QString shown;
        const char* label;
        const char* group;
    } cases[] = {{"ColorShape", "ColorShape {f,f,f}", "l31", "group3label"},
                 {"MainRotorRadius", "MainRotorRadius {f}", "l11", "group1label"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        SelectAndWait("ListView1", RowOf(c.caption));
        auto* label = Find<QLabel>(c.label);
        auto* group = Find<QLabel>(c.group);
        ASSERT_TRUE(group->isVisible());
        QString shown = label->text();
        shown.replace('\n', ' ');
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_LE(label->sizeHint().height(), label->height());
        EXPECT_FALSE(InWindow(label).intersects(InWindow(group)));
    }
}

TEST_F(WindowFixture, TheDisabledFilterBoxLooksDisabled) {
    CopyDocumentation();
    Start({});
    auto* box = Find<QComboBox>("FilterBox");
    ASSERT_FALSE(box->isEnabled());
    const QImage disabled = box->grab().toImage();
    box->setEnabled(true);
    const QImage enabled = box->grab().toImage();
    EXPECT_NE(disabled, enabled);
}

TEST_F(WindowFixture, ABigFontGrowsTheLayoutWithIt) {
    const ScaledAppFont big(2);
    Open();
    SelectAndWait("ListView1", RowOf("ColorShape"));
    for (QLabel* label : Form->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_LE(label->sizeHint().width(), label->width())
                << label->objectName().toStdString();
            EXPECT_LE(label->sizeHint().height(), label->height())
                << label->objectName().toStdString();
        }
    }
    for (QWidget* w : Form->findChildren<QWidget*>()) {
        const bool own = !w->objectName().isEmpty() && !w->objectName().startsWith("qt_");
        if (own && w->isVisible() &&
            (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
             qobject_cast<QPushButton*>(w))) {
            EXPECT_GE(w->height(), w->sizeHint().height()) << w->objectName().toStdString();
        }
    }
    // The value fields' text grows with the font as well.
    EXPECT_GE(QFontInfo(Find<QLineEdit>("edit3val1")->font()).pixelSize(), 15 * 3 / 2);
}

// --- Placement -----------------------------------------------------------------------------

TEST_F(WindowFixture, APlacementOffEveryScreenComesBackAtAUsableSize) {
    WriteIni("[Appl]\r\nleft=-100000\r\ntop=-50\r\nwidth=999999999\r\nheight=637\r\n");
    Form1& form = Start({});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form.geometry()))
        << form.geometry().x() << "," << form.geometry().width();
    EXPECT_GE(form.width(), form.minimumWidth());
    ASSERT_TRUE(form.close());
    const int left = std::stoi(Ini("Appl", "left"));
    const int width = std::stoi(Ini("Appl", "width"));
    EXPECT_GE(left, screen.left());
    EXPECT_LE(left + width, screen.left() + screen.width());
    EXPECT_GE(std::stoi(Ini("Appl", "top")), screen.top());
}

// A large font on a small or scaled screen (QT_SCALE_FACTOR=2 halves the screen the window
// sees) made the smallest window larger than the screen, so the window stood out below it.
TEST_F(WindowFixture, ALargeFontOnASmallScreenStillFitsTheWindowOnTheScreen) {
    const ScaledAppFont big(2.5);
    Form1& form = Open();
    QTest::qWait(50);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(form.minimumWidth(), screen.width());
    EXPECT_LE(form.minimumHeight(), screen.height());
    EXPECT_TRUE(screen.contains(form.frameGeometry()))
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " on "
        << screen.width() << "x" << screen.height();
    Discard();
}

// At the smallest size the window allowed (769x241), fields 4 and 5 of a five-value panel were
// covered. Every field of the largest panel shows there.
TEST_F(WindowFixture, TheSmallestWindowShowsEveryFieldOfTheLargestPanel) {
    Form1& form = Open();
    SelectAndWait("ListView1", RowOf("StabiGains"));
    form.resize(form.minimumSize());
    QTest::qWait(20);
    auto* panel2 = Find<QFrame>("Panel2");
    const QRect pane = InWindow(panel2);
    for (const char* name : {"edit3val1", "edit3val2", "edit3val3", "edit3val4", "edit3val5"}) {
        auto* field = Find<QLineEdit>(name);
        ASSERT_TRUE(field->isVisible()) << name;
        EXPECT_TRUE(pane.contains(InWindow(field))) << name;
        EXPECT_TRUE(form.rect().contains(InWindow(field))) << name;
    }
}
