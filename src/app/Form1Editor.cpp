// The editor area: panels, help pane, key handling and write-back.

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "app/BusyScope.h"
#include "app/Form1.h"
#include "app/RowViews.h"
#include "platform/Ttunit.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"
#include "table/qt/RowTableModel.h"

namespace kt {

namespace {

QLineEdit* ValueField(QWidget* parent, const char* name, int x, int y, int width, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, width, 24);
    e->setMaxLength(maxLength);
    e->setFrame(false);
    QFont f = e->font();
    f.setPixelSize(15);
    e->setFont(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    e->setPalette(p);
    // Text dragged onto a value field would pass the key filter; a dropped file goes to the
    // window instead.
    e->setAcceptDrops(false);
    return e;
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(x, y);
    return l;
}

constexpr int kNoLimit = 32767;

// The maximum length for a field about to show text: the planned limit only stops typing, so a
// filled value longer than it is shown (and stored) whole, never cut to the limit.
int MaxLengthFor(int plannedLimit, const QString& text) {
    return plannedLimit == 0 ? kNoLimit : std::max(plannedLimit, static_cast<int>(text.size()));
}

// Field i of a single- or multi-value plan: limit (set before the text), text, width (designed
// pixels, at scale) and read-only state.
void FillValueField(QLineEdit* field, const EditorPlan& plan, std::size_t i, int width) {
    const QString text = ToQString(plan.FieldTexts[i]);
    field->setMaxLength(MaxLengthFor(plan.FieldMaxLengths[i], text));
    field->setText(text);
    field->setFixedWidth(width);
    field->setReadOnly(plan.ReadOnly);
}

// A panel caption in the room it has beside the group field: on one line at oneLineTop where it
// fits, else broken before its format hint into two lines that end above fieldsTop (a line is
// cut with "..." only when even it is too long); the whole text in its tool tip. A caption in a
// layout (place false) keeps the place the layout gives it.
void SetCaption(QLabel* label, const Text& caption, int room, bool place, int oneLineTop,
                int fieldsTop) {
    const QString text = ToQString(caption);
    const QFontMetrics metrics = label->fontMetrics();
    QString shown = text;
    int lines = 1;
    // A label wants a pixel or two beyond its text's advance.
    const int usable = room - 2;
    if (metrics.horizontalAdvance(text) > usable) {
        const int hint = text.lastIndexOf(QLatin1String(" {"));
        shown = metrics.elidedText(hint > 0 ? text.left(hint) : text, Qt::ElideRight, usable);
        if (hint > 0) {
            shown += '\n' + metrics.elidedText(text.mid(hint + 1), Qt::ElideRight, usable);
            lines = 2;
        }
    }
    label->setFixedWidth(room);
    label->setText(shown);
    label->setToolTip(text);
    if (place) {
        const int height = lines * metrics.lineSpacing() + 2;
        label->setFixedHeight(height);
        label->move(label->x(), lines == 1 ? oneLineTop : std::max(0, fieldsTop - height - 1));
    }
}

}  // namespace

void Form1::BuildEditorPanels() {
    edit1valpanel = new QFrame(Panel2);
    edit1valpanel->setObjectName("edit1valpanel");
    edit1valpanel->setFixedHeight(79);
    edit1valpanel->setAutoFillBackground(true);
    l11 = Caption(edit1valpanel, "l11", "", 11, 15);
    l11->setFixedWidth(148);
    group1label = Caption(edit1valpanel, "group1label", "group", 162, 15);
    edit1val = ValueField(edit1valpanel, "edit1val", 11, 37, 181, 5);
    group1edit = ValueField(edit1valpanel, "group1edit", 162, 37, 32, 5);

    edit3valpanel = new QFrame(Panel2);
    edit3valpanel->setObjectName("edit3valpanel");
    edit3valpanel->setFixedHeight(204);
    l31 = Caption(edit3valpanel, "l31", "", 11, 15);
    l31->setFixedWidth(108);
    const int tops[5] = {37, 68, 98, 128, 159};
    const int labelTops[5] = {42, 73, 103, 133, 164};
    const int widths[5] = {98, 98, 98, 92, 92};
    const int limits[5] = {5, 5, 8, 5, 5};
    const char* labelNames[5] = {"Wert1", "Wert2", "Wert3", "Wert4", "Wert5"};
    const char* fieldNames[5] = {"edit3val1", "edit3val2", "edit3val3", "edit3val4", "edit3val5"};
    for (int i = 0; i < 5; ++i) {
        Wert[i] = Caption(edit3valpanel, labelNames[i], labelNames[i], 11, labelTops[i]);
        Wert[i]->setFixedWidth(86);
        edit3val[i] = ValueField(edit3valpanel, fieldNames[i], 100, tops[i], widths[i], limits[i]);
    }
    group3label = Caption(edit3valpanel, "group3label", "group", 122, 4);
    group3edit = ValueField(edit3valpanel, "group3edit", 165, 1, 32, 5);

    memopanel = new QFrame(Panel2);
    memopanel->setObjectName("memopanel");
    memopanel->setFixedHeight(314);
    auto* memoLayout = new QVBoxLayout(memopanel);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    auto* strip = new QWidget(memopanel);
    strip->setObjectName("memostrip");
    strip->setFixedHeight(49);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 0, 4, 0);
    mempanel = new QLabel(strip);
    mempanel->setObjectName("mempanel");
    mempanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gruppelabel = new QLabel("group", strip);
    gruppelabel->setObjectName("gruppelabel");
    groupedit = ValueField(strip, "groupedit", 0, 0, 32, 5);
    groupedit->setFixedWidth(32);
    stripLayout->addWidget(mempanel, 1);
    stripLayout->addWidget(gruppelabel);
    stripLayout->addWidget(groupedit);
    memoLayout->addWidget(strip);
    Memo1 = new QPlainTextEdit(memopanel);
    Memo1->setObjectName("Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box, as in the other panels: a TAB would end up in the file.
    Memo1->setTabChangesFocus(true);
    memoLayout->addWidget(Memo1, 1);

    // A group field shows the five characters it takes: at the designed 32 pixels "12.34"
    // showed as "2.34".
    for (QLineEdit* group : {group1edit, group3edit, groupedit}) {
        const int fits = group->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8;
        group->setFixedWidth(std::max(group->width(), fits));
    }

    edit1valpanel->hide();
    edit3valpanel->hide();
    memopanel->hide();
}

void Form1::ShowNoEditor() {
    edit1valpanel->hide();
    edit3valpanel->hide();
    memopanel->hide();
    nothing_panel1->show();
}

void Form1::Timer1Timer() {
    Timer1->stop();
    // Whatever happens below, the fill never leaves the table ignoring the user.
    const BusyScope busy(busy_);

    const std::optional<Row> row =
        editor_.SelectedRow ? BothViews().Find(*editor_.SelectedRow) : std::nullopt;
    if (!row) {
        ShowNoEditor();
        RichEdit->setPlainText(" ");
        return;
    }
    const std::optional<std::size_t> sourcePos = BothViews().SourcePosition(*editor_.SelectedRow);
    const Text source = sourcePos ? doc_.Rows().GetRowSource(*sourcePos) : Text();
    const QLocale locale = QLocale::system();
    const QString separator = locale.decimalPoint();
    const char decimal = separator.size() == 1 ? static_cast<char>(separator[0].toLatin1()) : '.';
    const EditorPlan plan = PlanEditor(catalogue_, *row, source, LanguageOf(germanUi_),
                                       decimal == 0 ? '.' : decimal, [&locale](const Text& t) {
                                           bool ok = false;
                                           locale.toDouble(ToQString(t), &ok);
                                           return ok;
                                       });
    editor_.EditedRow = editor_.SelectedRow;
    editor_.EditorValue = plan.EditorValue;
    ApplyPlan(plan);
    if (!editorFilledOnce_) {
        editorFilledOnce_ = true;
        emit EditorFilled();
    }
}

void Form1::ApplyPlan(const EditorPlan& plan) {
    nothing_panel1->hide();
    RichEdit->setPlainText(ToQString(plan.HelpText));
    if (plan.ExtraKeyChars) {
        extraKeyChars_ = *plan.ExtraKeyChars;
    }
    QLineEdit* groupField = nullptr;
    QLabel* groupLabel = nullptr;
    QWidget* focusTarget = nullptr;
    switch (plan.Panel) {
        case EditorPanel::None:
            ShowNoEditor();
            return;
        case EditorPanel::Single:
            edit3valpanel->hide();
            memopanel->hide();
            edit1valpanel->show();
            FillValueField(edit1val, plan, 0, Dp(plan.FieldWidths[0]));
            ShowReadOnly(edit1val, plan.ReadOnly, &plan.ReadOnlyTip);
            SetCaption(l11, plan.CaptionLabel, Dp(plan.GroupVisible ? 148 : 235), true, Dp(15),
                       Dp(37));
            groupField = group1edit;
            groupLabel = group1label;
            focusTarget = edit1val;
            break;
        case EditorPanel::Multi:
            edit1valpanel->hide();
            memopanel->hide();
            edit3valpanel->show();
            for (int i = 0; i < 5; ++i) {
                FillValueField(edit3val[i], plan, static_cast<std::size_t>(i),
                               Dp(plan.FieldWidths[static_cast<std::size_t>(i)]));
                ShowReadOnly(edit3val[i], plan.ReadOnly, &plan.ReadOnlyTip);
                edit3val[i]->setVisible(plan.FieldVisible[i]);
                Wert[i]->setVisible(plan.FieldVisible[i]);
                Wert[i]->setText(ToQString(plan.FieldCaptions[i]));
            }
            if (plan.PanelHeight) {
                edit3valpanel->setFixedHeight(Dp(*plan.PanelHeight));
            }
            SetCaption(l31, plan.CaptionLabel, Dp(plan.GroupVisible ? 108 : 235), true, Dp(15),
                       Dp(37));
            groupField = group3edit;
            groupLabel = group3label;
            focusTarget = edit3val[0];
            break;
        case EditorPanel::Memo: {
            edit1valpanel->hide();
            edit3valpanel->hide();
            memopanel->show();
            QString text = ToQString(plan.FieldTexts[0]);
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            Memo1->setPlainText(text);
            Memo1->setReadOnly(plan.ReadOnly);
            ShowReadOnly(Memo1, plan.ReadOnly, &plan.ReadOnlyTip);
            SetCaption(mempanel, plan.CaptionLabel, Dp(plan.GroupVisible ? 150 : 235), false, 0, 0);
            groupField = groupedit;
            groupLabel = gruppelabel;
            focusTarget = Memo1;
            break;
        }
    }
    groupField->setVisible(plan.GroupVisible);
    groupLabel->setVisible(plan.GroupVisible);
    groupField->setReadOnly(plan.ReadOnly);
    ShowReadOnly(groupField, plan.ReadOnly, &plan.ReadOnlyTip);
    if (focusEditor_ && focusTarget != nullptr && QApplication::focusWidget() != focusTarget) {
        focusTarget->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(focusTarget)) {
            line->deselect();
            line->setCursorPosition(0);
        }
    }
    focusEditor_ = false;
    if (plan.GroupVisible) {
        groupField->setText(ToQString(plan.GroupText));
    }
    editor_.EditorGroup = plan.GroupVisible ? plan.GroupText : Text();
}

std::optional<Text> Form1::FieldText(QWidget* field) {
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        text = line->text();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
        text = memo->toPlainText();
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    }
    std::optional<std::string> bytes = FromQString(text);
    if (!bytes) {
        // Never write a character as something else: the field keeps what was typed. The
        // characters are named with their code points, which survive where they cannot.
        const QString named = NamedCharacters(UnencodableCharacters(text));
        dialogs_->ShowUnicodeMessage(
            UiText(LanguageOf(germanUi_), Msg::CharactersNotStorable).arg(named));
    }
    return bytes;
}

void Form1::StoreFromPanel(const std::vector<Text>& values, QLineEdit* groupField) {
    const std::optional<Text> group = FieldText(groupField);
    if (!group) {
        return;
    }
    const Text oldGroup = editor_.EditorGroup;
    const bool groupChanged = groupField->isVisible() && *group != oldGroup;
    const StoreResult result = StoreEditedValue(doc_, editor_, values, groupChanged, oldGroup,
                                                *group, *dialogs_, LanguageOf(germanUi_));
    if (result.GroupHintsChanged) {
        editor_.EditorGroup = result.NewGroup;
    }
    if (result.SourceChanged) {
        Rows->Repaint();
        UpdateDocumentState();
    }
}

void Form1::StoreSingleField(QWidget* field, QLineEdit* groupField) {
    if (busy_) {
        return;
    }
    const std::optional<Text> value = FieldText(field);
    if (value) {
        StoreFromPanel({*value}, groupField);
    }
}

void Form1::edit1valExit() {
    StoreSingleField(edit1val, group1edit);
}

void Form1::edit3val1Exit() {
    if (busy_) {
        return;
    }
    int last = 1;  // fields 1 and 2 always count
    for (int i = 2; i < 5; ++i) {
        if (!edit3val[i]->isHidden()) {
            last = i;
        }
    }
    std::vector<Text> values;
    for (int i = 0; i <= last; ++i) {
        const std::optional<Text> v = FieldText(edit3val[i]);
        if (!v) {
            return;
        }
        values.push_back(*v);
    }
    StoreFromPanel(values, group3edit);
}

void Form1::Memo1Exit() {
    StoreSingleField(Memo1, groupedit);
}

bool Form1::edit3val1KeyPress(QWidget* field, QChar c) {
    auto* line = qobject_cast<QLineEdit*>(field);
    if (line == nullptr) {
        return true;
    }
    // The typed character replaces the selection: a "-" or "." typed over a selected value is
    // judged by the text without it, so typing -4 over a selected -3 gives -4, not 4.
    QString text = line->text();
    int selectionStart = line->cursorPosition();
    if (line->hasSelectedText()) {
        selectionStart = line->selectionStart();
        text.remove(selectionStart, line->selectedText().size());
    }
    const Text extra = KeyCharsOf(line);
    const std::optional<std::string> bytes = FromQString(QString(c));
    if (!bytes || bytes->size() != 1) {
        return extra == kAcceptAllKeys;
    }
    const char typed = TypedChar((*bytes)[0], extra, commaArmed_);
    const bool accepted =
        AcceptKey(typed, extra, commaArmed_, FromQStringLossy(text), selectionStart);
    if (accepted && typed != (*bytes)[0]) {
        // A decimal comma: the field takes the decimal point in its place.
        line->insert(QString(QLatin1Char(typed)));
        return false;
    }
    return accepted;
}

Text Form1::KeyCharsOf(const QLineEdit* field) const {
    // A group is a whole number, whatever the value fields of its panel take.
    if (field == group1edit || field == group3edit || field == groupedit) {
        return Text();
    }
    return extraKeyChars_;
}

void Form1::edit1valKeyDown(Qt::KeyboardModifiers modifiers) {
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                      Qt::MetaModifier)) == Qt::ControlModifier) {
        commaArmed_ = true;
    }
}

void Form1::edit3val1KeyUp(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return;
    }
    QTreeView* view = FilterView->isVisible() ? FilterView : ListView1;
    const int count = view->model()->rowCount();
    const int current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    if (current >= count - 1) {
        return;
    }
    // What was typed is stored while the editor still belongs to the row it was filled for.
    QWidget* focus = QApplication::focusWidget();
    if (focus == edit1val) {
        edit1valExit();
    } else if (std::find(std::begin(edit3val), std::end(edit3val), focus) != std::end(edit3val)) {
        edit3val1Exit();
    }
    int next = current + 1;
    const QString caption = view->model()->index(next, 0).data().toString();
    if (next < count - 1 && caption.startsWith(QLatin1String("- "))) {
        ++next;
    }
    SelectRow(view, next);
    focusEditor_ = true;
    // The editor follows at once: what is typed next belongs to the row now highlighted.
    Timer1Timer();
}

void Form1::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    const auto mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_S && mods == Qt::ControlModifier) {
        // A value still being typed is stored first: it may be the only change there is.
        StorePendingValue();
        if (doc_.IsOpen() && doc_.Unsaved()) {
            save_itClick(true);
        }
    }
}

void Form1::ListView1KeyUp(int key) {
    if (key != Qt::Key_F2) {
        return;
    }
    if (edit1valpanel->isVisible()) {
        edit1val->setFocus();
    } else if (edit3valpanel->isVisible()) {
        edit3val[0]->setFocus();
    } else if (memopanel->isVisible()) {
        Memo1->setFocus();
    }
}

bool Form1::IsEditorField(const QObject* watched) const {
    return watched == edit1val || watched == group1edit || watched == group3edit ||
           watched == groupedit || watched == Memo1 || watched == edit3val[0] ||
           watched == edit3val[1] || watched == edit3val[2] || watched == edit3val[3] ||
           watched == edit3val[4];
}

QLineEdit* Form1::FilteredField(const QObject* watched) const {
    for (QLineEdit* field : {edit1val, group1edit, group3edit, groupedit, edit3val[0], edit3val[1],
                             edit3val[2], edit3val[3], edit3val[4]}) {
        if (watched == field) {
            return field;
        }
    }
    return nullptr;
}

bool Form1::FieldHasHistory(const QObject* field, bool undo) const {
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(field)) {
        return undo ? memo->document()->isUndoAvailable() : memo->document()->isRedoAvailable();
    }
    return false;
}

bool Form1::EditorKeyPress(QObject* watched, QKeyEvent* key) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key goes to its receiver first, then climbs to the receiver's parents.
    auto* pressedIn = qobject_cast<QWidget*>(keyPressedIn_.data());
    if (!key->isAutoRepeat() && widget != nullptr &&
        (pressedIn == nullptr || !widget->isAncestorOf(pressedIn))) {
        keyPressedIn_ = watched;
    }
    if (IsEditorField(watched) && key->key() == Qt::Key_Escape &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Guarded([this] { EditorEscape(); });
        return true;
    }
    QLineEdit* filtered = FilteredField(watched);
    if (filtered != nullptr && key->matches(QKeySequence::Paste)) {
        Guarded([&] { PasteFiltered(filtered, QApplication::clipboard()->text()); });
        return true;
    }
    if (watched == edit1val || watched == group1edit || watched == group3edit ||
        watched == groupedit) {
        Guarded([&] { edit1valKeyDown(key->modifiers()); });
    }
    const bool historyKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                            key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
    // Ctrl+A, Ctrl+C, Ctrl+X and the like are the field's editing keys, which insert
    // nothing (a field never takes a character typed with Ctrl).
    // (Ctrl with Alt is AltGr on Windows, which types characters.)
    const auto mods = key->modifiers();
    const bool editingKey =
        (mods & (Qt::ControlModifier | Qt::MetaModifier)) != 0 && (mods & Qt::AltModifier) == 0;
    if (filtered != nullptr && !historyKey && !editingKey && !key->text().isEmpty()) {
        bool accept = true;
        Guarded([&] { accept = edit3val1KeyPress(widget, key->text().at(0)); });
        if (!accept) {
            return true;  // swallowed: the field does not change
        }
    }
    return false;
}

void Form1::EditorKeyRelease(QObject* watched, QKeyEvent* key) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->isAutoRepeat()) {
        return;
    }
    // Only the release of a key pressed here: the Enter that closed a message box is
    // released over the field that gets the focus back, and must not move the editor.
    auto* pressedIn = qobject_cast<QWidget*>(keyPressedIn_.data());
    const bool pressedHere = pressedIn != nullptr && watched == pressedIn;
    if (pressedHere ||
        (widget != nullptr && (pressedIn == nullptr || !widget->isAncestorOf(pressedIn)))) {
        keyPressedIn_ = nullptr;
    }
    if (pressedHere && (watched == edit1val || std::find(std::begin(edit3val), std::end(edit3val),
                                                         watched) != std::end(edit3val))) {
        Guarded([&] { edit3val1KeyUp(key->key()); });
    }
    if (watched == ListView1 || watched == FilterView) {
        Guarded([&] { ListView1KeyUp(key->key()); });
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusOut:
            if (watched == edit1val || watched == group1edit) {
                Guarded([this] { edit1valExit(); });
            } else if (watched == group3edit || watched == edit3val[0] || watched == edit3val[1] ||
                       watched == edit3val[2] || watched == edit3val[3] || watched == edit3val[4]) {
                Guarded([this] { edit3val1Exit(); });
            } else if (watched == Memo1 || watched == groupedit) {
                Guarded([this] { Memo1Exit(); });
            }
            break;
        case QEvent::ShortcutOverride: {
            // Undo and redo keys in an editor field: the field takes back its own typing;
            // once it has none, the keys go to the document's undo and redo.
            auto* key = static_cast<QKeyEvent*>(event);
            const bool undo = key->matches(QKeySequence::Undo);
            const bool redo = key->matches(QKeySequence::Redo) ||
                              key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
            if ((undo || redo) && IsEditorField(watched) && !FieldHasHistory(watched, undo)) {
                event->ignore();
                return true;  // not the field's: the window's shortcut takes it
            }
            break;
        }
        case QEvent::KeyPress:
            if (EditorKeyPress(watched, static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::KeyRelease:
            EditorKeyRelease(watched, static_cast<QKeyEvent*>(event));
            break;
        case QEvent::Resize:
            if (watched == Panel2) {
                Guarded([this] { Panel2Resize(); });
            } else if (watched == this) {
                Guarded([this] { LayoutToolBar(); });
            }
            break;
        case QEvent::ContextMenu:
            // The fields' own menu, with a paste that the key filter sees.
            if (QLineEdit* field = FilteredField(watched)) {
                const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
                Guarded([&] { FieldMenu(field, at); });
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The middle button pastes the selection on X11: filtered like any paste.
            if (QLineEdit* field = FilteredField(watched);
                field != nullptr &&
                static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                QApplication::clipboard()->supportsSelection()) {
                Guarded([&] {
                    PasteFiltered(field, QApplication::clipboard()->text(QClipboard::Selection));
                });
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kt
