#pragma once
// The editor area (Panel2): the panel for nothing, the three editor panels with their fields,
// and the help pane below them. It keeps the one list of its fields; the window asks it which
// panel a field belongs to and which field a panel opens with.

#include <QFrame>
#include <optional>
#include <vector>

#include "table/EditorRules.h"

class QLabel;
class QTextEdit;

namespace kt {

class MemoField;
class ValueField;
struct FieldHandlers;

class EditorArea : public QFrame {
    Q_OBJECT
  public:
    // scale: the design scale the window grows its designed pixel lengths by.
    EditorArea(QWidget* parent, double scale);

    // One value or group field of a panel.
    struct Field {
        QWidget* Widget;
        EditorPanel Panel;
        ValueField* Line;  // the line field, none for Memo1
        bool Group;
    };
    // Every field, each panel's first field first (the one that panel opens with).
    const std::vector<Field>& Fields() const { return fields_; }
    // The panel whose value or group field w is; none for any other widget.
    std::optional<EditorPanel> PanelOf(const QObject* w) const;
    // What field reports to the window (none: nothing).
    void SetHandlers(const Field& field, FieldHandlers handlers);
    // The field that panel opens with; none for EditorPanel::None.
    QWidget* FirstField(EditorPanel panel) const;
    // The field that the shown panel opens with; none while no panel is shown.
    QWidget* ShownFirstField() const;

    // Shows the panel (EditorPanel::None: nothing_panel1) and hides the others.
    void ShowPanel(EditorPanel panel);
    // Fills the help pane and the planned panel; with focus, the panel's first field takes the
    // focus, its caret at the start.
    void ApplyPlan(const EditorPlan& plan, bool focus);

    // --- components (designed names) ---
    QFrame* nothing_panel1 = nullptr;
    QTextEdit* RichEdit = nullptr;
    QFrame* edit1valpanel = nullptr;
    QLabel* l11 = nullptr;
    QLabel* group1label = nullptr;
    ValueField* edit1val = nullptr;
    ValueField* group1edit = nullptr;
    QFrame* edit3valpanel = nullptr;
    QLabel* l31 = nullptr;
    QLabel* Wert[5] = {};
    ValueField* edit3val[5] = {};
    QLabel* group3label = nullptr;
    ValueField* group3edit = nullptr;
    QFrame* memopanel = nullptr;
    QLabel* mempanel = nullptr;
    QLabel* gruppelabel = nullptr;
    ValueField* groupedit = nullptr;
    MemoField* Memo1 = nullptr;

  signals:
    void Resized();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildEditorPanels();
    int Dp(int designed) const;
    // Read-only fields show the platform's read-only look and, as tool tip, why.
    static void ShowReadOnly(QWidget* field, bool readOnly, const Text& why);

    double scale_;
    std::vector<Field> fields_;
};

}  // namespace kt
