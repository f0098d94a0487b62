// The main window: components, start-up, settings, activation and closing.

#include "app/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/BusyScope.h"
#include "app/CompareWindow.h"
#include "app/DesignScale.h"
#include "app/DiskWatch.h"
#include "app/EditorArea.h"
#include "app/Icons.h"
#include "app/RowViews.h"
#include "app/StatusLine.h"
#include "app/ValueColumnStretch.h"
#include "app/ValueField.h"
#include "cli/CommandLine.h"
#include "platform/IniFile.h"
#include "platform/LineReader.h"
#include "platform/ProgramStarter.h"
#include "platform/TimeOfDay.h"
#include "platform/Ttunit.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/EventGuard.h"
#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"
#include "table/qt/RowTableModel.h"
#include "tools/SearchRules.h"

namespace kt {

namespace {

constexpr int kDesignedWidth = 1135;
constexpr int kDesignedHeight = 637;
constexpr int kPanel1Height = 41;
constexpr int kPanel2Width = 214;
constexpr int kColumn0Width = 270;
constexpr int kColumn1Width = 201;

const QColor kWindowBack(0, 0, 0);
const QColor kWindowText(255, 255, 0);

QToolButton* PictureButton(QWidget* parent, const char* name, const QIcon& icon, int x) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // picture buttons never take the focus from an editor
    b->setGeometry(x, 4, 33, 33);
    return b;
}

}  // namespace

Form1::Form1(const Options& options)
    : dialogs_(options.Dialogs),
      starter_(options.Starter),
      files_(options.Files),
      args_(options.Args),
      programFolder_(options.ProgramFolder),
      doc_(options.TimeOfDay ? options.TimeOfDay : TimeOfDaySource(TimeOfDayNow)) {
    setObjectName("Form1");
    setWindowTitle("Kovan Tavi");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    designScale_ = DesignScaleFor(font());
    resize(Dp(kDesignedWidth), Dp(kDesignedHeight));
    BuildComponents();
    BuildFileCommands(options.KeepRecentFiles);
    ScaleDesign(this, designScale_);
    toolBarPlace_ = topleftpanel->x();
    LayoutToolBar();
    // The problem list opens beside the table, not over it.
    dialogs_->SetListAnchor(Splitter1->widget(1));
    // F2 in a list moves into the editor (ListView1KeyUp).
    ListView1->installEventFilter(this);
    FilterView->installEventFilter(this);
    Guarded([this] { FormCreate(true); });
}

Form1::~Form1() {
    // The fields outlive the window's own part while its children are taken down: from here on
    // they report to nobody.
    for (const EditorArea::Field& field : Panel2->Fields()) {
        Panel2->SetHandlers(field, {});
    }
    Panel2->disconnect(this);
}

void Form1::Guarded(const std::function<void()>& handler) {
    RunGuarded(*dialogs_, busy_, handler, LanguageOf(germanUi_));
}

void Form1::BuildComponents() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kWindowText);
    // Black button text on enabled buttons and boxes; disabled ones keep the platform's grey.
    pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(kPanel1Height);
    outer->addWidget(Panel1);
    open_it = PictureButton(Panel1, "open_it", Icons::Open(), 4);
    open_it->setToolTip(
        "Datei \xC3\xB6"
        "ffnen");
    save_it = PictureButton(Panel1, "save_it", Icons::Save(), 40);
    save_it->setToolTip("Speichern (Strg+S)");
    save_it->hide();
    save_it->setEnabled(false);
    show_editor = PictureButton(Panel1, "show_editor", Icons::TextEditor(), 76);
    show_editor->setToolTip("Datei direkt bearbeiten");
    show_editor->hide();
    ModellEdit = PictureButton(Panel1, "ModellEdit", Icons::Material(), 112);
    ModellEdit->hide();
    new_element = PictureButton(Panel1, "new_element", Icons::NewElement(), 148);
    new_element->hide();
    // Undo and redo of the document's changes, also on Ctrl+Z and Ctrl+Y / Ctrl+Shift+Z; a
    // text field that has its own typing to take back takes these keys first.
    UndoAction = new QAction(Icons::Undo(), QString(), this);
    UndoAction->setObjectName("UndoAction");
    UndoAction->setShortcut(QKeySequence::Undo);
    UndoAction->setEnabled(false);
    RedoAction = new QAction(Icons::Redo(), QString(), this);
    RedoAction->setObjectName("RedoAction");
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    RedoAction->setEnabled(false);
    addAction(UndoAction);
    addAction(RedoAction);
    undo_it = PictureButton(Panel1, "undo_it", Icons::Undo(), 184);
    undo_it->setDefaultAction(UndoAction);
    undo_it->hide();
    redo_it = PictureButton(Panel1, "redo_it", Icons::Redo(), 220);
    redo_it->setDefaultAction(RedoAction);
    redo_it->hide();
    compare_it = PictureButton(Panel1, "compare_it", Icons::Compare(), 256);
    compare_it->hide();
    problems_it = PictureButton(Panel1, "problems_it", Icons::Warning(), 292);
    problems_it->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    {
        // The count in the window's text colour: the tool bar is black. The raised look under
        // the mouse stays dark too, or the yellow count could not be read on it.
        QPalette p = problems_it->palette();
        p.setColor(QPalette::ButtonText, kWindowText);
        p.setColor(QPalette::Button, kWindowBack);
        problems_it->setPalette(p);
    }
    problems_it->hide();

    topleftpanel = new QFrame(Panel1);
    topleftpanel->setObjectName("topleftpanel");
    // The filter and search boxes give the compare button its room: the tool bar still fits the
    // designed width.
    topleftpanel->setGeometry(298, 0, 484, kPanel1Height);
    ex_ein_aus = PictureButton(topleftpanel, "ex_ein_aus", Icons::ExpertOff(), 0);
    ex_ein_aus->hide();
    FilterBox = new QComboBox(topleftpanel);
    FilterBox->setObjectName("FilterBox");
    FilterBox->setGeometry(38, 9, 167, 24);
    FilterBox->setEnabled(false);
    Suchen = new QComboBox(topleftpanel);
    Suchen->setObjectName("Suchen");
    Suchen->setEditable(true);
    Suchen->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the list: typing "s" must not turn into the stop entry by itself.
    Suchen->setCompleter(nullptr);
    Suchen->setGeometry(213, 9, 150, 24);
    Suchen->setEnabled(false);
    de_en = new QPushButton("De/En", topleftpanel);
    de_en->setObjectName("de_en");
    de_en->setGeometry(371, 9, 56, 24);
    de_en->setFocusPolicy(Qt::NoFocus);
    Info = PictureButton(topleftpanel, "Info", Icons::Info(), 434);
    ex_ein = PictureButton(Panel1, "ex_ein", Icons::ExpertOn(), 0);
    ex_ein->hide();
    ex_aus = PictureButton(Panel1, "ex_aus", Icons::ExpertOff(), 0);
    ex_aus->hide();
    orange = new QLabel(this);
    orange->setObjectName("orange");
    orange->hide();

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(4);
    outer->addWidget(Splitter1, 1);

    StatusPanel = new StatusLine(this, kWindowText);
    outer->addWidget(StatusPanel);

    Panel2 = new EditorArea(Splitter1, designScale_);
    ConnectEditorFields();
    connect(Panel2, &EditorArea::Resized, this, [this] { Guarded([this] { Panel2Resize(); }); });

    Rows = new RowViews(
        Splitter1, doc_, [this] { return expertMode_; },
        [this](std::size_t row) { return FormatWarning(row); },
        RowViews::Look{kWindowBack, kWindowText, Dp(kColumn0Width), Dp(kColumn1Width)});
    Rows->setObjectName("RowViews");
    ListView1 = Rows->ListView();
    FilterView = Rows->FilterView();
    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(Rows);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({Dp(kPanel2Width), Dp(kDesignedWidth - kPanel2Width)});

    connect(Rows, &RowViews::CurrentRowChanged, this,
            [this](ViewKind kind, std::optional<std::size_t> row) {
                Guarded([&] { ListView1Change(kind, row); });
            });
    connect(Rows, &RowViews::CheckClicked, this, [this](ViewKind kind, std::size_t row, bool on) {
        Guarded([&] {
            // The row whose box is clicked becomes the highlighted one too: the editor that
            // fills for it must never stand beside another row's highlight.
            if (ViewOf(kind)->currentIndex().row() != static_cast<int>(row)) {
                const BusyScope busy(busy_);
                Rows->Select(kind, static_cast<int>(row));
            }
            ListView1Change(kind, row, on);
        });
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    SearchTimer = new QTimer(this);
    SearchTimer->setObjectName("SearchTimer");
    SearchTimer->setSingleShot(true);
    SearchTimer->setInterval(2000);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    const char* kinds[] = {"ColorShape", "Color", "TextureShape", "Texture"};
    const char* itemNames[] = {"Coloshape1", "Color1", "TextureShape1", "Texture1"};
    for (int tag = 0; tag < 4; ++tag) {
        QAction* a = PopupMenu2->addAction(kinds[tag]);
        a->setObjectName(itemNames[tag]);
        connect(a, &QAction::triggered, this,
                [this, tag] { Guarded([&] { Coloshape1Click(tag); }); });
    }
    PopupMaterial = new QMenu(this);
    PopupMaterial->setObjectName("PopupMaterial");
    const std::pair<const char*, ModelPart> parts[] = {{"Model.mtl", ModelPart::Model},
                                                       {"Mainrotor.mtl", ModelPart::Mainrotor},
                                                       {"Tailrotor.mtl", ModelPart::Tailrotor}};
    const char* partNames[] = {"Modelmtl1", "Mainrotormtl1", "Tailrotormtl1"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = PopupMaterial->addAction(parts[i].first);
        a->setObjectName(partNames[i]);
        const ModelPart part = parts[i].second;
        connect(a, &QAction::triggered, this,
                [this, part] { Guarded([&] { MaterialClick(part); }); });
    }
    PopupMaterial->addSeparator()->setObjectName("N1");
    Ordner1 = PopupMaterial->addAction("Ordner");
    Ordner1->setObjectName("Ordner1");
    connect(Ordner1, &QAction::triggered, this, [this] { Guarded([this] { Ordner1Click(); }); });

    connect(open_it, &QToolButton::clicked, this,
            [this] { Guarded([this] { open_itClick(true); }); });
    connect(save_it, &QToolButton::clicked, this,
            [this] { Guarded([this] { save_itClick(true); }); });
    connect(show_editor, &QToolButton::clicked, this,
            [this] { Guarded([this] { show_editorClick(); }); });
    connect(ModellEdit, &QToolButton::clicked, this,
            [this] { Guarded([this] { ModellEditClick(); }); });
    connect(compare_it, &QToolButton::clicked, this,
            [this] { Guarded([this] { compare_itClick(); }); });
    connect(problems_it, &QToolButton::clicked, this,
            [this] { Guarded([this] { problems_itClick(); }); });
    connect(new_element, &QToolButton::clicked, this,
            [this] { Guarded([this] { new_elementClick(); }); });
    for (QToolButton* b : {ex_ein_aus, ex_ein, ex_aus}) {
        connect(b, &QToolButton::clicked, this, [this] { Guarded([this] { ex_ein_ausClick(); }); });
    }
    connect(UndoAction, &QAction::triggered, this, [this] { Guarded([this] { UndoClick(); }); });
    connect(RedoAction, &QAction::triggered, this, [this] { Guarded([this] { RedoClick(); }); });
    connect(de_en, &QPushButton::clicked, this, [this] { Guarded([this] { de_enClick(); }); });
    connect(Info, &QToolButton::clicked, this, [this] { Guarded([this] { InfoClick(); }); });
    connect(FilterBox, &QComboBox::activated, this,
            [this] { Guarded([this] { FilterBoxChange(); }); });
    connect(Suchen, &QComboBox::currentTextChanged, this,
            [this] { Guarded([this] { SuchenChange(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    connect(SearchTimer, &QTimer::timeout, this,
            [this] { Guarded([this] { SearchTimerTimer(); }); });

    Disk = new DiskWatch(this);
    connect(Disk, &DiskWatch::Changed, this, [this] { Guarded([this] { DiskWatcherChange(); }); });
    connect(StatusPanel, &StatusLine::ShowRowClicked, this,
            [this](std::size_t row) { Guarded([&] { ShowRowClick(row); }); });
    connect(StatusPanel, &StatusLine::ReloadClicked, this,
            [this] { Guarded([this] { ReloadClick(); }); });
    // Every tool-bar button has a key; its tip names it (Ctrl+S and the undo keys are the
    // window's own, the undo buttons name theirs in their tips).
    AddShortcut(open_it, QKeySequence(Qt::CTRL | Qt::Key_O));
    AddShortcut(save_it, QKeySequence(Qt::CTRL | Qt::Key_S), false);
    // Ctrl+S saves when it is pressed, like every other key of the window: whichever key is
    // released first, and also while a value is being typed (FormKeyUp stores it first).
    auto* saveKey = new QAction(this);
    saveKey->setObjectName("save_itShortcut");
    saveKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(saveKey);
    connect(saveKey, &QAction::triggered, this,
            [this] { Guarded([this] { FormKeyUp(Qt::Key_S, Qt::ControlModifier); }); });
    AddShortcut(show_editor, QKeySequence(Qt::CTRL | Qt::Key_E));
    AddShortcut(ModellEdit, QKeySequence(Qt::CTRL | Qt::Key_M));
    AddShortcut(new_element, QKeySequence(Qt::CTRL | Qt::Key_N));
    AddShortcut(ex_ein_aus, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    AddShortcut(de_en, QKeySequence(Qt::CTRL | Qt::Key_L));
    AddShortcut(Info, QKeySequence(Qt::Key_F1));
    AddShortcut(compare_it, QKeySequence(Qt::CTRL | Qt::Key_D));
}

void Form1::FormCreate(bool startMode) {
    // Both at start and at a language switch: black window, catalogue emptied.
    setPalette([this] {
        QPalette p = palette();
        p.setColor(QPalette::Window, kWindowBack);
        return p;
    }());
    catalogue_.DescriptionCount = 0;
    catalogue_.GroupStarts.clear();
    formatHints_ = FormatHints();
    shapePlan_.reset();
    focusEditor_ = false;
    if (startMode) {
        // Start only: empty table, settings, layout.
        firstActivation_ = true;
        baseCaption_ = windowTitle();
        expertMode_ = false;
        {
            const BusyScope busy(busy_);
            doc_.Close();
        }
        runningOnLinux_ = RunningOnLinux();
        appIni_ = std::make_unique<IniFile>(programFolder_ + "appl.ini", *files_);
        ReadSettings();
        Panel2->RichEdit->clear();
        editor_.SelectedRow.reset();
        FilterView->hide();
        ShowNoEditor();
        Panel2Resize();
        // The command line chooses the language when it has any argument.
        const std::string first = args_.size() > 0 ? args_[0] : std::string();
        const std::string second = args_.size() > 1 ? args_[1] : std::string();
        germanUi_ =
            WindowLanguage(first, second).value_or(appIni_->ReadBool("Appl", "language", true));
        appIni_->SetGermanUi(germanUi_);
        ex_ein_aus->setIcon(ex_aus->icon());
        {
            const QSignalBlocker block(Suchen);
            Suchen->clear();
            Suchen->addItems({"neuer Suchbegriff", "suchen aus"});
            Suchen->setEditText("neuer Suchbegriff");
        }
        searchList_ = {SearchPromptEntry(Language::German), SearchStopEntry(Language::German)};
        const QSignalBlocker block(FilterBox);
        FilterBox->clear();
        for (const Text& item : DesignedFilterBoxItems()) {
            FilterBox->addItem(ToQString(item));
        }
        FilterBox->setCurrentIndex(0);
    }
    ApplyLanguageTexts();
    LoadDocumentationFiles();
}

void Form1::ApplyLanguageTexts() {
    // The designed German texts come back when the language is switched back to German.
    const Language language = LanguageOf(germanUi_);
    SetButtonTip(new_element, Say(language, Msg::TipNewElementButton));
    SetButtonTip(ex_ein_aus, Say(language, Msg::TipExpert));
    SetButtonTip(ModellEdit, Say(language, Msg::TipModellEdit));
    SetButtonTip(open_it, Say(language, Msg::TipOpen));
    // The recent files wait behind the button: say where.
    open_it->setToolTip(open_it->toolTip() + QStringLiteral("\n") +
                        ToQString(Say(LanguageOf(germanUi_), Msg::TipRecentFiles)));
    SetButtonTip(save_it, Say(language, Msg::TipSave));
    SetButtonTip(show_editor, Say(LanguageOf(germanUi_), Msg::TipEditFile));
    SetButtonTip(de_en, Say(language, Msg::TipLanguage));
    SetButtonTip(Info, "Info");
    SetButtonTip(compare_it, Say(language, Msg::TipCompare));
    ShowProblemsButton();
    Ordner1->setText(UiText(language, Msg::CaptionFolder));
    if (Rows != nullptr) {
        Rows->SetLanguage(language);
    }
    if (compare_ != nullptr) {
        compare_->SetLanguage(language);
    }
    StatusPanel->SetLanguage(LanguageOf(germanUi_));
    dialogs_->SetLanguage(LanguageOf(germanUi_));
    ApplyFileCommandTexts();
    const Text prompt = SearchPromptEntry(LanguageOf(germanUi_));
    const Text stop = SearchStopEntry(LanguageOf(germanUi_));
    // A term typed in the old language is no search of the new one: the box shows its prompt
    // again and its question is not asked any more.
    SearchTimer->stop();
    const QSignalBlocker block(Suchen);
    Suchen->setItemText(0, ToQString(prompt));
    Suchen->setItemText(1, ToQString(stop));
    if (searchList_.size() >= 2) {
        searchList_[0] = prompt;
        searchList_[1] = stop;
    }
    Suchen->setEditText(ToQString(prompt));
}

void Form1::LoadDocumentationFiles() {
    std::vector<Text> items;
    items.reserve(static_cast<std::size_t>(FilterBox->count()));
    for (int i = 0; i < FilterBox->count(); ++i) {
        items.push_back(FromQStringLossy(FilterBox->itemText(i)));
    }
    const bool loaded =
        LoadDocumentation(programFolder_, LanguageOf(germanUi_), catalogue_, items, *dialogs_);
    formatHints_ = FormatHints(catalogue_);
    shapePlan_ = std::make_unique<ShapePlan>(catalogue_, LanguageOf(germanUi_));
    if (loaded) {
        const QSignalBlocker block(FilterBox);
        FilterBox->clear();
        for (const Text& item : items) {
            FilterBox->addItem(ToQString(item));
        }
    }
    const QSignalBlocker block(FilterBox);
    FilterBox->setCurrentIndex(0);
}

void Form1::ReadSettings() {
    IniFile& ini = *appIni_;
    const int left = ini.ReadInteger("Appl", "left", 50);
    const int top = ini.ReadInteger("Appl", "top", 50);
    PlaceWindow(left, top, ini.ReadInteger("Appl", "width", Dp(kDesignedWidth)),
                ini.ReadInteger("Appl", "height", Dp(kDesignedHeight)));
    const int width = this->width();
    openFileName_ = ini.ReadString("appl", "open", openFileName_);
    modelPath_ = ini.ReadString("Kovan", "modelpath", "");
    const int pane = ini.ReadInteger("Appl", "infobereich", Dp(kPanel2Width));
    Splitter1->setSizes({std::max(pane, 120), std::max(width - pane, 200)});
    Rows->ReadColumnWidths(ini);
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Guarded([this] { LayoutToolBar(); });
}

void Form1::Panel2Resize() {
    if (compare_it->x() + compare_it->width() < Panel2->width() - Dp(30)) {
        toolBarPlace_ = Panel2->width() - Dp(30);
    }
    LayoutToolBar();
}

void Form1::FormActivate() {
    if (!firstActivation_) {
        return;
    }
    firstActivation_ = false;
    const std::string first = args_.empty() ? std::string() : args_[0];
    if (first.empty()) {
        return;
    }
    if (appIni_->ReadInteger("appl", "debug", 0) == 1) {
        const std::string second = args_.size() > 1 ? args_[1] : std::string();
        dialogs_->ShowMessage("param1:" + first + "\r\nparam2:" + second);
    }
    const StartFile start = ResolveStartArgument(first, modelPath_, runningOnLinux_, FileExists);
    openFileName_ = start.Path;
    if (!FileExists(start.Path)) {
        const Text& model = start.ModelName;
        const std::optional<QString> chosen = dialogs_->OpenFile(
            "Search for " + ToQString(model), "Modellparameterdatei|" + ToQString(model) + ".xml",
            PathToQString(start.Path));
        if (!chosen || !chosen->contains(PathToQString(model))) {
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        openFileName_ = PathFromQString(*chosen);
        // The folder above the model's folder becomes the model folder of later starts.
        // Settings that cannot be written are reported; the file the user found opens anyway.
        Guarded([&] { appIni_->WriteString("Kovan", "ModelPath", ModelFolderOf(openFileName_)); });
    }
    // A name relative to the current folder is kept as the whole path: the file's folder is
    // where its material files and backups are, and the settings remember the file by it.
    openFileName_ = AbsolutePath(openFileName_);
    open_it->hide();
    // The open button is gone for the run: the buttons after it close up.
    const int step = save_it->x() - open_it->x();
    for (QToolButton* b :
         {save_it, show_editor, ModellEdit, new_element, undo_it, redo_it, compare_it}) {
        b->move(b->x() - step, b->y());
    }
    LayoutToolBar();
    open_itClick(false);
}

bool Form1::FormCloseQuery() {
    bool mayClose = false;
    // A value still being typed counts: it is stored first. Then the question that opening
    // another file asks: Save (the default), Discard or Cancel (Escape), so that a stray Enter
    // never throws the work away.
    Guarded([&] { mayClose = MayReplaceDocument(); });
    // The column widths are stored whether or not the window closes.
    Guarded([this] { Rows->WriteColumnWidths(*appIni_); });
    return mayClose;
}

void Form1::FormClose() {
    if (!appIni_) {
        return;
    }
    // A settings file that cannot be written is reported once; the window closes all the same.
    Guarded([this] {
        appIni_->WriteInteger("Appl", "left", x());
        appIni_->WriteInteger("Appl", "top", y());
        appIni_->WriteInteger("Appl", "width", width());
        appIni_->WriteInteger("Appl", "height", height());
        appIni_->WriteString("appl", "open", openFileName_);
        appIni_->WriteInteger("Appl", "infobereich", Panel2->width());
    });
}

void Form1::closeEvent(QCloseEvent* event) {
    // Both handlers write settings: a settings file that cannot be written is reported once.
    std::optional<IniFile::OneReport> oneReport;
    if (appIni_) {
        oneReport.emplace(*appIni_);
    }
    bool mayClose = true;
    Guarded([&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    // The settings file goes after the report guard that refers to it.
    oneReport.reset();
    appIni_.reset();
    event->accept();
}

bool Form1::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Show && !placedWithFrame_) {
        // Shown, the window knows its frame: a frame that reaches off the screen is placed
        // again with it.
        placedWithFrame_ = true;
        Guarded([this] { PlaceWindowWithFrame(); });
    }
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && firstActivation_) {
        // Handled once the window is up, so that dialogs opened from it have their parent.
        QTimer::singleShot(0, this, [this] { Guarded([this] { FormActivate(); }); });
    }
    return handled;
}

QTreeView* Form1::ViewOf(ViewKind view) const {
    return Rows->ViewOf(view);
}

HostSystem Form1::Host() const {
    return runningOnLinux_ ? HostSystem::Linux : HostSystem::Windows;
}

std::optional<Text> Form1::FormatWarning(std::size_t row) {
    const RowTable& table = doc_.Rows();
    if (row >= table.Count()) {
        return std::nullopt;
    }
    return RowFormatWarning(formatHints_, table.At(row), table.GetRowSource(row),
                            LanguageOf(germanUi_));
}

RowTable Form1::FilterRows() const {
    RowTable rows;
    for (std::size_t i = 0; i < FilterShown().Count(); ++i) {
        rows.AppendCopy(FilterShown().RowAt(doc_.Rows(), i));
    }
    return rows;
}

const ShownRows& Form1::FilterShown() const {
    return Rows->FilterShown();
}

}  // namespace kt
