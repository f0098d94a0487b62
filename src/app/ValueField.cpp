// The editor's fields: key filter, paste, Escape, the undo keys and leaving the field.

#include "app/ValueField.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocument>
#include <memory>

#include "platform/qt/Win1252.h"

namespace kt {

namespace {

// Escape alone (a keypad Escape too): the field hands the focus back to the table.
bool IsEscape(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsUndoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo);
}

bool IsRedoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Redo) ||
           key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
}

}  // namespace

bool HistoryKeyPassesOn(QEvent* event, bool hasUndo, bool hasRedo) {
    if (event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = IsUndoKey(key);
    if ((undo && !hasUndo) || (!undo && IsRedoKey(key) && !hasRedo)) {
        event->ignore();  // not the field's: the window's shortcut takes it
        return true;
    }
    return false;
}

ValueField::ValueField(QWidget* parent, const char* name, Kind kind)
    : QLineEdit(parent), kind_(kind) {
    setObjectName(name);
}

void ValueField::SetKeyChars(const Text& chars) {
    // A group is a whole number, whatever the value fields of its panel take.
    if (kind_ == Kind::Value) {
        keyChars_ = chars;
    }
}

QString ValueField::TextAroundInsert(int& at) const {
    QString current = text();
    at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        current.remove(at, selectedText().size());
    }
    return current;
}

bool ValueField::FilterKey(QChar c) {
    // The typed character replaces the selection: a "-" or "." typed over a selected value is
    // judged by the text without it, so typing -4 over a selected -3 gives -4, not 4.
    int selection = 0;
    const QString current = TextAroundInsert(selection);
    const std::optional<std::string> bytes = FromQString(QString(c));
    if (!bytes || bytes->size() != 1) {
        return keyChars_ == kAcceptAllKeys;
    }
    const char typed = TypedChar((*bytes)[0], keyChars_, commaArmed_);
    const bool accepted =
        AcceptKey(typed, keyChars_, commaArmed_, FromQStringLossy(current), selection);
    if (accepted && typed != (*bytes)[0]) {
        // A decimal comma: the field takes the decimal point in its place.
        insert(QString(QLatin1Char(typed)));
        return false;
    }
    return accepted;
}

void ValueField::ArmComma(Qt::KeyboardModifiers modifiers) {
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                      Qt::MetaModifier)) == Qt::ControlModifier) {
        commaArmed_ = true;
    }
}

void ValueField::PasteFiltered(const QString& clip) {
    if (isReadOnly() || clip.isEmpty()) {
        return;
    }
    int caret = 0;
    const QString current = TextAroundInsert(caret);
    // A comma needs Ctrl pressed before it; a paste is no such typing.
    commaArmed_ = false;
    std::optional<QString> pasted;
    if (keyChars_ == kAcceptAllKeys) {
        if (current.size() + clip.size() <= maxLength()) {
            pasted = clip;
        }
    } else if (const std::optional<std::string> bytes = FromQString(clip)) {
        if (const std::optional<Text> typed =
                PasteAsTyped(*bytes, keyChars_, FromQStringLossy(current), caret,
                             static_cast<std::size_t>(maxLength()))) {
            pasted = ToQString(*typed);
        }
    }
    if (pasted) {
        insert(*pasted);
    } else if (handlers_.PasteRefused) {
        // Taking only part of it would make another number of it: the field stays as it was.
        handlers_.PasteRefused(*this, clip);
    }
}

bool ValueField::event(QEvent* event) {
    if (HistoryKeyPassesOn(event, isUndoAvailable(), isRedoAvailable())) {
        return true;
    }
    return QLineEdit::event(event);
}

void ValueField::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        keyPressedHere_ = true;
    }
    if (IsEscape(event)) {
        if (handlers_.Escape) {
            handlers_.Escape();
        }
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered(QApplication::clipboard()->text());
        return;
    }
    if (handlers_.KeyDown) {
        handlers_.KeyDown(*this, event->modifiers());
    }
    // Ctrl+A, Ctrl+C, Ctrl+X and the like are the field's editing keys, which insert nothing
    // (a field never takes a character typed with Ctrl). (Ctrl with Alt is AltGr on Windows,
    // which types characters.)
    const auto mods = event->modifiers();
    const bool editingKey =
        (mods & (Qt::ControlModifier | Qt::MetaModifier)) != 0 && (mods & Qt::AltModifier) == 0;
    const bool historyKey = IsUndoKey(event) || IsRedoKey(event);
    if (handlers_.KeyPress && !historyKey && !editingKey && !event->text().isEmpty() &&
        !handlers_.KeyPress(*this, event->text().at(0))) {
        return;  // swallowed: the field does not change
    }
    QLineEdit::keyPressEvent(event);
}

void ValueField::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && keyPressedHere_) {
        keyPressedHere_ = false;
        if (handlers_.KeyUp) {
            handlers_.KeyUp(event->key());
        }
    }
    QLineEdit::keyReleaseEvent(event);
}

void ValueField::focusInEvent(QFocusEvent* event) {
    // A key pressed before the field had the focus was pressed elsewhere.
    keyPressedHere_ = false;
    QLineEdit::focusInEvent(event);
}

void ValueField::focusOutEvent(QFocusEvent* event) {
    // A message box that opens takes the focus: the key that closes it was not pressed here.
    keyPressedHere_ = false;
    // Ctrl arms the comma for the typing that follows it here, not for a later visit.
    commaArmed_ = false;
    if (handlers_.Exit) {
        handlers_.Exit();
    }
    QLineEdit::focusOutEvent(event);
}

void ValueField::contextMenuEvent(QContextMenuEvent* event) {
    // The field's own menu, with a paste that the key filter sees.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The paste item: named so by newer Qt versions, else known by the key its text shows.
    const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") ||
            (!pasteKey.isEmpty() && action->text().endsWith('\t' + pasteKey))) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { PasteFiltered(QApplication::clipboard()->text()); });
        }
    }
    menu->exec(event->globalPos());
}

void ValueField::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection on X11: filtered like any paste.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        PasteFiltered(QApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

MemoField::MemoField(QWidget* parent, const char* name) : QPlainTextEdit(parent) {
    setObjectName(name);
}

bool MemoField::event(QEvent* event) {
    if (HistoryKeyPassesOn(event, document()->isUndoAvailable(), document()->isRedoAvailable())) {
        return true;
    }
    return QPlainTextEdit::event(event);
}

void MemoField::keyPressEvent(QKeyEvent* event) {
    if (IsEscape(event)) {
        if (handlers_.Escape) {
            handlers_.Escape();
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoField::focusOutEvent(QFocusEvent* event) {
    if (handlers_.Exit) {
        handlers_.Exit();
    }
    QPlainTextEdit::focusOutEvent(event);
}

}  // namespace kt
