#pragma once
// The editor's fields: a line field that carries its own key filter (ValueField) and the free
// text box (MemoField). Each keeps the rules of its keys, its paste and its focus, and tells the
// window what it has to act on through FieldHandlers.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <utility>

#include "table/EditorRules.h"

namespace kt {

class ValueField;

// What a field reports to the window. A handler left empty is not called; the window wraps each
// one in its event guard.
struct FieldHandlers {
    // Focus left the field: what was typed is stored.
    std::function<void()> Exit;
    // Escape: back to the table.
    std::function<void()> Escape;
    // A key press in a line field, before the field sees it (a pressed Ctrl arms the comma).
    std::function<void(ValueField& field, Qt::KeyboardModifiers modifiers)> KeyDown;
    // A character typed into a line field: true when the field takes it as typed.
    std::function<bool(ValueField& field, QChar c)> KeyPress;
    // The release of a key pressed in this line field (not one pressed elsewhere, such as the
    // Enter that closed a message box and is released over the field that got the focus back).
    std::function<void(int key)> KeyUp;
    // A paste that the key filter would have changed, refused whole: the field kept its text.
    std::function<void(const ValueField& field, const QString& clip)> PasteRefused;
};

// The undo and redo keys are the field's while it has typing of its own to take back or make
// again; then they go to the window's undo and redo of the document.
bool HistoryKeyPassesOn(QEvent* event, bool hasUndo, bool hasRedo);

class ValueField : public QLineEdit {
    Q_OBJECT
  public:
    // A value field takes digits and the key characters of its row's format; a group field is a
    // whole number and takes digits only.
    enum class Kind { Value, Group };
    ValueField(QWidget* parent, const char* name, Kind kind);

    Kind FieldKind() const { return kind_; }
    void SetHandlers(FieldHandlers handlers) { handlers_ = std::move(handlers); }
    // The characters besides digits that the key filter lets in (kAcceptAllKeys: every one). A
    // group field keeps none.
    void SetKeyChars(const Text& chars);
    const Text& KeyChars() const { return keyChars_; }

    // The key filter: true when the typed character c goes in as typed. In a number field a
    // "," is the decimal point, which is inserted in its place (false then).
    bool FilterKey(QChar c);
    // Ctrl pressed alone before a "," lets one comma in as a comma.
    void ArmComma(Qt::KeyboardModifiers modifiers);
    // Pastes clip as if typed, a decimal comma as the point. A paste that the key filter or the
    // field's length would change otherwise is refused whole (PasteRefused); the field keeps its
    // text.
    void PasteFiltered(const QString& clip);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The field's text as what is typed or pasted next meets it: without the selection, which
    // that replaces, and the place it goes in (the selection's start, else the caret).
    QString TextAroundInsert(int& at) const;

    Kind kind_;
    Text keyChars_;
    bool commaArmed_ = false;
    bool keyPressedHere_ = false;  // a key was pressed here and not yet released
    FieldHandlers handlers_;
};

// The free text box: Escape, leaving it and the undo keys as in the line fields.
class MemoField : public QPlainTextEdit {
    Q_OBJECT
  public:
    MemoField(QWidget* parent, const char* name);
    void SetHandlers(FieldHandlers handlers) { handlers_ = std::move(handlers); }

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    FieldHandlers handlers_;
};

}  // namespace kt
