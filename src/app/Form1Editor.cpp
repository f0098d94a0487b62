// The editor: its fields connected to the window's handlers, the fill for a row, the keys that
// move on, and the write-back.

#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include "app/BusyScope.h"
#include "app/EditorArea.h"
#include "app/Form1.h"
#include "app/RowViews.h"
#include "app/ValueField.h"
#include "platform/Ttunit.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"
#include "table/qt/RowTableModel.h"

namespace kt {

void Form1::ShowNoEditor() {
    Panel2->ShowPanel(EditorPanel::None);
}

// Each handler captures its panel or key by value or takes it as an argument, so no handler holds
// a reference to the loop's field. Only line fields get the key and paste handlers; the memo has
// exit and escape alone.
void Form1::ConnectEditorFields() {
    for (const EditorArea::Field& field : Panel2->Fields()) {
        FieldHandlers handlers;
        handlers.Exit = [this, panel = field.Panel] { Guarded([&] { PanelExit(panel); }); };
        handlers.Escape = [this] { Guarded([this] { EditorEscape(); }); };
        if (field.Line != nullptr) {
            handlers.KeyPress = [this](ValueField& line, QChar c) {
                // Stays true unless edit3val1KeyPress returns a verdict that replaces it.
                bool accept = true;
                Guarded([&] { accept = edit3val1KeyPress(line, c); });
                return accept;
            };
            // edit1val's key-down handler serves the group fields too; in the fields of a
            // multi-value panel a comma is always the decimal point.
            if (field.Group || field.Panel == EditorPanel::Single) {
                handlers.KeyDown = [this](ValueField& line, Qt::KeyboardModifiers modifiers) {
                    Guarded([&] { edit1valKeyDown(line, modifiers); });
                };
            }
            // Enter moves on from a value field, not from a group field.
            if (!field.Group) {
                handlers.KeyUp = [this](int key) { Guarded([&] { edit3val1KeyUp(key); }); };
            }
            handlers.PasteRefused = [this](const ValueField& line, const QString& clip) {
                Guarded([&] { ShowPasteRefused(line, clip); });
            };
        }
        Panel2->SetHandlers(field, std::move(handlers));
    }
}

// Fills the editor for the selected row. ListView1Change restarts Timer1, so quick row changes end
// in one fill; callers that need the editor to follow at once call this directly, and stopping the
// timer first spares them a second fill.
void Form1::Timer1Timer() {
    Timer1->stop();
    // Whatever happens below, the fill never leaves the table ignoring the user.
    const BusyScope busy(busy_);

    // No selection and a selected row that the views no longer find both end as an empty row,
    // which closes the editor below.
    const std::optional<Row> row =
        editor_.SelectedRow ? BothViews().Find(*editor_.SelectedRow) : std::nullopt;
    if (!row) {
        ShowNoEditor();
        Panel2->RichEdit->setPlainText(" ");
        return;
    }
    const std::optional<std::size_t> sourcePos = BothViews().SourcePosition(*editor_.SelectedRow);
    const Text source = sourcePos ? Text(doc_.Rows().GetRowSource(*sourcePos)) : Text();
    const QLocale locale = QLocale::system();
    const QString separator = locale.decimalPoint();
    // The plan takes a single character. A "," is passed on as it is, a separator of several
    // characters becomes '.', and one outside Latin-1 such as U+066B converts to 0, which the call
    // below also turns into '.'.
    const char decimal = separator.size() == 1 ? static_cast<char>(separator[0].toLatin1()) : '.';
    const EditorPlan plan = PlanEditor(catalogue_, *row, source, LanguageOf(germanUi_),
                                       decimal == 0 ? '.' : decimal, [&locale](const Text& t) {
                                           // Numbers are judged by the same locale that gave the
                                           // separator: where that is a comma, "1,5" counts as a
                                           // number.
                                           bool ok = false;
                                           locale.toDouble(ToQString(t), &ok);
                                           return ok;
                                       });
    // The write-back works from these two, so they change together with the fields and not already
    // when the selection moves.
    editor_.EditedRow = editor_.SelectedRow;
    editor_.EditorValue = plan.EditorValue;
    ApplyPlan(plan);
    if (!editorFilledOnce_) {
        editorFilledOnce_ = true;
        emit EditorFilled();
    }
}

// focusEditor_ is a request for one fill. It is cleared only once a panel is shown, so a row
// without an editor leaves it standing for the next fill.
void Form1::ApplyPlan(const EditorPlan& plan) {
    Panel2->ApplyPlan(plan, focusEditor_);
    if (plan.Panel == EditorPanel::None) {
        return;
    }
    focusEditor_ = false;
    // The group text that StoreFromPanel later compares with the field to see whether the user
    // changed it.
    editor_.EditorGroup = plan.GroupVisible ? plan.GroupText : Text();
}

// Returns the field's text as bytes, or nothing after telling the user which characters cannot be
// stored. Callers must then give up the whole store.
std::optional<Text> Form1::FieldText(QWidget* field) {
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        text = line->text();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
        text = memo->toPlainText();
        // The memo separates lines with a bare line feed, while the stored value uses CR LF:
        // "a\nb" becomes "a\r\nb".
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
    // A group field that is not on screen never counts as changed, whatever text it still holds.
    const bool groupChanged = groupField->isVisible() && *group != oldGroup;
    const StoreResult result = StoreEditedValue(doc_, editor_, values, groupChanged, oldGroup,
                                                *group, *dialogs_, LanguageOf(germanUi_));
    if (result.GroupHintsChanged) {
        // The new group becomes the base for the next comparison; otherwise leaving the field
        // again would report the same change once more.
        editor_.EditorGroup = result.NewGroup;
    }
    if (result.SourceChanged) {
        Rows->Repaint();
        UpdateDocumentState();
    }
}

void Form1::StoreSingleField(QWidget* field, QLineEdit* groupField) {
    // While the editor or table is being filled, a field losing the focus must not write its
    // half-changed content back.
    if (busy_) {
        return;
    }
    const std::optional<Text> value = FieldText(field);
    if (value) {
        StoreFromPanel({*value}, groupField);
    }
}

void Form1::edit1valExit() {
    StoreSingleField(Panel2->edit1val, Panel2->group1edit);
}

void Form1::edit3val1Exit() {
    if (busy_) {
        return;
    }
    int last = 1;  // fields 1 and 2 always count
    // The search runs on past hidden fields, so the last shown one decides: with index 3 hidden
    // and 4 shown, all five values are read. isHidden looks at the field's own state, not at
    // whether its panel is on screen.
    for (int i = 2; i < 5; ++i) {
        if (!Panel2->edit3val[i]->isHidden()) {
            last = i;
        }
    }
    std::vector<Text> values;
    for (int i = 0; i <= last; ++i) {
        const std::optional<Text> v = FieldText(Panel2->edit3val[i]);
        // One unstorable field drops the whole set, so a row never gets only some of its values.
        if (!v) {
            return;
        }
        values.push_back(*v);
    }
    StoreFromPanel(values, Panel2->group3edit);
}

void Form1::Memo1Exit() {
    StoreSingleField(Panel2->Memo1, Panel2->groupedit);
}

void Form1::PanelExit(EditorPanel panel) {
    switch (panel) {
        case EditorPanel::Single:
            edit1valExit();
            break;
        case EditorPanel::Multi:
            edit3val1Exit();
            break;
        case EditorPanel::Memo:
            Memo1Exit();
            break;
        case EditorPanel::None:
            break;
    }
}

// Shortcuts and menu commands can run without the field losing the focus, so its exit handler is
// called here by hand. Nothing happens when the focus is outside the editor's panels.
void Form1::StorePendingValue() {
    if (const std::optional<EditorPanel> panel = Panel2->PanelOf(QApplication::focusWidget())) {
        PanelExit(*panel);
    }
}

bool Form1::edit3val1KeyPress(ValueField& field, QChar c) {
    return field.FilterKey(c);
}

void Form1::edit1valKeyDown(ValueField& field, Qt::KeyboardModifiers modifiers) {
    field.ArmComma(modifiers);
}

void Form1::edit3val1KeyUp(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return;
    }
    QTreeView* view = FilterView->isVisible() ? FilterView : ListView1;
    const int count = view->model()->rowCount();
    // Without a current row this is -1, so Enter goes to row 0. In an empty view -1 >= -1 holds
    // and the method returns.
    const int current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    if (current >= count - 1) {
        return;
    }
    // What was typed is stored while the editor still belongs to the row it was filled for.
    StorePendingValue();
    int next = current + 1;
    const QString caption = view->model()->index(next, 0).data().toString();
    // Steps over one row whose caption starts with "- ", unless it is the last. With 5 rows and
    // current row 1, such a row 2 leads to row 3; from row 3, such a row 4 is selected itself.
    if (next < count - 1 && caption.startsWith(QLatin1String("- "))) {
        ++next;
    }
    SelectRow(view, next);
    focusEditor_ = true;
    // The editor follows at once: what is typed next belongs to the row now highlighted.
    Timer1Timer();
}

void Form1::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    // Other modifier bits, such as the keypad's, are masked out. The exact comparison keeps
    // Ctrl+Shift+S, the shortcut of save as, from saving here too.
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
    // There is no such field while no panel is shown, and F2 then does nothing.
    if (QWidget* field = Panel2->ShownFirstField()) {
        field->setFocus();
    }
}

bool Form1::IsEditorField(const QObject* watched) const {
    return Panel2->PanelOf(watched).has_value();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Acts on release and ignores auto-repeat, so holding a key down counts once. The event is
    // still passed on to the base class.
    if (event->type() == QEvent::KeyRelease && (watched == ListView1 || watched == FilterView) &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        Guarded([&] { ListView1KeyUp(static_cast<QKeyEvent*>(event)->key()); });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kt
