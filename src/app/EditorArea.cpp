// The editor area: its panels and fields, filled by the editor plan of a row.

#include "app/EditorArea.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <utility>

#include "app/DesignScale.h"
#include "app/ValueField.h"
#include "platform/qt/Win1252.h"

namespace kt {

namespace {

// Makes a one-line field at a place given in designed pixels. In a parent with a layout, as for
// groupedit, the layout overrides x and y. For the value fields maxLength holds only until
// FillValueField sets the plan's limit; the group fields keep it.
ValueField* LineField(QWidget* parent, const char* name, ValueField::Kind kind, int x, int y,
                      int width, int maxLength) {
    auto* e = new ValueField(parent, name, kind);
    e->setGeometry(x, y, width, 24);
    e->setMaxLength(maxLength);
    e->setFrame(false);
    QFont f = e->font();
    // A size in pixels, not points, is what ScaleDesign looks for when it enlarges fonts.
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
    // A limit of 5 and a text of 8 characters give 8; a limit of 0 means none and gives 32767.
    return plannedLimit == 0 ? kNoLimit : std::max(plannedLimit, static_cast<int>(text.size()));
}

// Field i of a single- or multi-value plan: limit (set before the text), text, width (designed
// pixels, at scale) and read-only state.
void FillValueField(QLineEdit* field, const EditorPlan& plan, std::size_t i, int width) {
    const QString text = ToQString(plan.FieldTexts[i]);
    // setText cuts at the limit in force, so a limit of 5 left from the row before would shorten a
    // longer value.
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
        // For "Name {0.00}" the hint is found at 4, giving the lines "Name" and "{0.00}"; the
        // space between them is dropped. Requiring more than 0 rules out both a caption without a
        // hint (-1) and one with nothing before it.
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
        // With a line spacing of 17 two lines are 36 high, and with fieldsTop at 37 the label
        // starts at 37 - 36 - 1 = 0. A bigger font would give a negative top, which is held at 0.
        const int height = lines * metrics.lineSpacing() + 2;
        label->setFixedHeight(height);
        label->move(label->x(), lines == 1 ? oneLineTop : std::max(0, fieldsTop - height - 1));
    }
}

}  // namespace

// Stacks the panels above the help text in one column. Hidden panels take no room in the layout,
// so the help text, the only part that stretches, gets whatever the shown panel leaves.
EditorArea::EditorArea(QWidget* parent, double scale) : QFrame(parent), scale_(scale) {
    setObjectName("Panel2");
    setMinimumWidth(120);
    auto* left = new QVBoxLayout(this);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    nothing_panel1 = new QFrame(this);
    nothing_panel1->setObjectName("nothing_panel1");
    nothing_panel1->setFixedHeight(112);
    left->addWidget(nothing_panel1);
    // Creates the three panels, so it has to run before they are added to the layout.
    BuildEditorPanels();
    left->addWidget(edit1valpanel);
    left->addWidget(edit3valpanel);
    left->addWidget(memopanel);
    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName("RichEdit");
    RichEdit->setReadOnly(true);
    RichEdit->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit->setFrameShape(QFrame::NoFrame);
    {
        QPalette p = RichEdit->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, Qt::white);
        RichEdit->setPalette(p);
        QFont f("Arial");
        f.setPixelSize(15);
        RichEdit->setFont(f);
    }
    left->addWidget(RichEdit, 1);

    // The order matters: FirstField returns the first entry of a panel, so each group field stands
    // after the value fields of its panel. The last member is true for the group fields. Memo1 is
    // not a ValueField and therefore has no line pointer.
    fields_ = {{edit1val, EditorPanel::Single, edit1val, false},
               {group1edit, EditorPanel::Single, group1edit, true}};
    for (ValueField* field : edit3val) {
        fields_.push_back({field, EditorPanel::Multi, field, false});
    }
    fields_.push_back({group3edit, EditorPanel::Multi, group3edit, true});
    fields_.push_back({Memo1, EditorPanel::Memo, nullptr, false});
    fields_.push_back({groupedit, EditorPanel::Memo, groupedit, true});
}

// The first two panels place their parts by fixed coordinates, the memo panel by layouts. All
// numbers here are designed pixels at scale 1; what ApplyPlan sets later goes through Dp.
void EditorArea::BuildEditorPanels() {
    using Kind = ValueField::Kind;
    edit1valpanel = new QFrame(this);
    edit1valpanel->setObjectName("edit1valpanel");
    edit1valpanel->setFixedHeight(79);
    edit1valpanel->setAutoFillBackground(true);
    l11 = Caption(edit1valpanel, "l11", "", 11, 15);
    l11->setFixedWidth(148);
    group1label = Caption(edit1valpanel, "group1label", "group", 162, 15);
    edit1val = LineField(edit1valpanel, "edit1val", Kind::Value, 11, 37, 181, 5);
    group1edit = LineField(edit1valpanel, "group1edit", Kind::Group, 162, 37, 32, 5);

    edit3valpanel = new QFrame(this);
    edit3valpanel->setObjectName("edit3valpanel");
    edit3valpanel->setFixedHeight(204);
    l31 = Caption(edit3valpanel, "l31", "", 11, 15);
    l31->setFixedWidth(108);
    // One entry per value row. Each label starts five pixels below the top of its field, as with
    // 42 and 37 in the first row.
    const int tops[5] = {37, 68, 98, 128, 159};
    const int labelTops[5] = {42, 73, 103, 133, 164};
    const int widths[5] = {98, 98, 98, 92, 92};
    const int limits[5] = {5, 5, 8, 5, 5};
    const char* labelNames[5] = {"Wert1", "Wert2", "Wert3", "Wert4", "Wert5"};
    const char* fieldNames[5] = {"edit3val1", "edit3val2", "edit3val3", "edit3val4", "edit3val5"};
    for (int i = 0; i < 5; ++i) {
        // The name doubles as a first text, until ApplyPlan sets the plan's caption.
        Wert[i] = Caption(edit3valpanel, labelNames[i], labelNames[i], 11, labelTops[i]);
        Wert[i]->setFixedWidth(86);
        edit3val[i] = LineField(edit3valpanel, fieldNames[i], Kind::Value, 100, tops[i], widths[i],
                                limits[i]);
    }
    group3label = Caption(edit3valpanel, "group3label", "group", 122, 4);
    group3edit = LineField(edit3valpanel, "group3edit", Kind::Group, 165, 1, 32, 5);

    memopanel = new QFrame(this);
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
    groupedit = LineField(strip, "groupedit", Kind::Group, 0, 0, 32, 5);
    // The strip's layout does not keep the width given by LineField, so it is fixed here.
    groupedit->setFixedWidth(32);
    stripLayout->addWidget(mempanel, 1);
    stripLayout->addWidget(gruppelabel);
    stripLayout->addWidget(groupedit);
    memoLayout->addWidget(strip);
    Memo1 = new MemoField(memopanel, "Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box, as in the other panels: a TAB would end up in the file.
    Memo1->setTabChangesFocus(true);
    memoLayout->addWidget(Memo1, 1);

    // A group field shows the five characters it takes: at the designed 32 pixels "12.34"
    // showed as "2.34".
    for (QLineEdit* group : {group1edit, group3edit, groupedit}) {
        // Measured in the field's own font. With digits 8 pixels wide this is 5 * 8 + 8 = 48,
        // which replaces the designed 32; a narrower result leaves the designed width.
        const int fits = group->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8;
        group->setFixedWidth(std::max(group->width(), fits));
    }

    // Until the first plan is applied, only the empty panel and the help text are shown.
    edit1valpanel->hide();
    edit3valpanel->hide();
    memopanel->hide();
}

// Compares with the registered fields themselves, so an inner part such as the viewport of Memo1
// belongs to no panel.
std::optional<EditorPanel> EditorArea::PanelOf(const QObject* w) const {
    for (const Field& field : fields_) {
        if (field.Widget == w) {
            return field.Panel;
        }
    }
    return std::nullopt;
}

// Gives null for EditorPanel::None, for which no field is registered.
QWidget* EditorArea::FirstField(EditorPanel panel) const {
    const auto first = std::find_if(fields_.begin(), fields_.end(),
                                    [&](const Field& f) { return f.Panel == panel; });
    return first != fields_.end() ? first->Widget : nullptr;
}

QWidget* EditorArea::ShownFirstField() const {
    for (const auto& [panel, frame] :
         {std::pair{EditorPanel::Single, edit1valpanel},
          std::pair{EditorPanel::Multi, edit3valpanel}, std::pair{EditorPanel::Memo, memopanel}}) {
        // isVisible also needs every parent to be shown, so the result is null while the window is
        // hidden, even if a panel is chosen.
        if (frame->isVisible()) {
            return FirstField(panel);
        }
    }
    return nullptr;
}

// Sets all four frames at each call, so the panel of the row before cannot stay visible beside the
// new one.
void EditorArea::ShowPanel(EditorPanel panel) {
    nothing_panel1->setVisible(panel == EditorPanel::None);
    edit1valpanel->setVisible(panel == EditorPanel::Single);
    edit3valpanel->setVisible(panel == EditorPanel::Multi);
    memopanel->setVisible(panel == EditorPanel::Memo);
}

void EditorArea::SetHandlers(const Field& field, FieldHandlers handlers) {
    // The handlers are moved into the one field that takes them, either a line field or the memo.
    if (field.Line != nullptr) {
        field.Line->SetHandlers(std::move(handlers));
    } else if (field.Widget == Memo1) {
        Memo1->SetHandlers(std::move(handlers));
    }
}

int EditorArea::Dp(int designed) const {
    return Scaled(designed, scale_);
}

// Sets both states in full, because the same field serves one row after another and may have been
// read-only for the last. A writable memo takes the application's text colours, unlike the line
// fields. The tool tip is emptied for a writable field, so that an old reason does not linger.
void EditorArea::ShowReadOnly(QWidget* field, bool readOnly, const Text& why) {
    // Read-only fields take the window's colours, as the platform shows text that cannot be
    // edited; writable ones keep their designed black on white.
    const QPalette app = QApplication::palette();
    QPalette p = field->palette();
    const bool line = qobject_cast<QLineEdit*>(field) != nullptr;
    p.setColor(QPalette::Base, readOnly ? app.color(QPalette::Window)
                                        : (line ? QColor(Qt::white) : app.color(QPalette::Base)));
    p.setColor(QPalette::Text, readOnly ? app.color(QPalette::WindowText)
                                        : (line ? QColor(Qt::black) : app.color(QPalette::Text)));
    field->setPalette(p);
    field->setToolTip(readOnly ? ToQString(why) : QString());
}

// Shows one row's plan: help text and permitted keys first, then the panel with its values, and
// last the group field and the focus, which the three field panels have in common. Fields are
// reused, so what a plan leaves out keeps its state from the plan before.
void EditorArea::ApplyPlan(const EditorPlan& plan, bool focus) {
    nothing_panel1->hide();
    RichEdit->setPlainText(ToQString(plan.HelpText));
    // Goes to every line field, also those of hidden panels. A plan without a set leaves the
    // earlier one in force.
    if (plan.ExtraKeyChars) {
        for (const Field& field : fields_) {
            if (field.Line != nullptr) {
                field.Line->SetKeyChars(*plan.ExtraKeyChars);
            }
        }
    }
    QLineEdit* groupField = nullptr;
    QLabel* groupLabel = nullptr;
    switch (plan.Panel) {
        case EditorPanel::None:
            ShowPanel(EditorPanel::None);
            // Leaves before the common part below, which needs a group field and label; both are
            // still null here.
            return;
        case EditorPanel::Single:
            ShowPanel(EditorPanel::Single);
            FillValueField(edit1val, plan, 0, Dp(plan.FieldWidths[0]));
            ShowReadOnly(edit1val, plan.ReadOnly, plan.ReadOnlyTip);
            // The caption starts at 11, so a room of 148 ends at 159, just before the group label
            // at 162. Without the group it may run on over that place.
            SetCaption(l11, plan.CaptionLabel, Dp(plan.GroupVisible ? 148 : 235), true, Dp(15),
                       Dp(37));
            groupField = group1edit;
            groupLabel = group1label;
            break;
        case EditorPanel::Multi:
            ShowPanel(EditorPanel::Multi);
            // Hidden fields are filled too, so that none keeps a value from the row before.
            for (int i = 0; i < 5; ++i) {
                FillValueField(edit3val[i], plan, static_cast<std::size_t>(i),
                               Dp(plan.FieldWidths[static_cast<std::size_t>(i)]));
                ShowReadOnly(edit3val[i], plan.ReadOnly, plan.ReadOnlyTip);
                edit3val[i]->setVisible(plan.FieldVisible[i]);
                Wert[i]->setVisible(plan.FieldVisible[i]);
                Wert[i]->setText(ToQString(plan.FieldCaptions[i]));
            }
            // Without a height in the plan, the panel keeps the one it has.
            if (plan.PanelHeight) {
                edit3valpanel->setFixedHeight(Dp(*plan.PanelHeight));
            }
            // Here the group label starts at 122, so the room beside it is only 108: 11 + 108 =
            // 119.
            SetCaption(l31, plan.CaptionLabel, Dp(plan.GroupVisible ? 108 : 235), true, Dp(15),
                       Dp(37));
            groupField = group3edit;
            groupLabel = group3label;
            break;
        case EditorPanel::Memo: {
            ShowPanel(EditorPanel::Memo);
            QString text = ToQString(plan.FieldTexts[0]);
            // The text box separates lines by a single line feed and also gives its text back that
            // way, so text read from it has no CR LF pairs.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            Memo1->setPlainText(text);
            Memo1->setReadOnly(plan.ReadOnly);
            ShowReadOnly(Memo1, plan.ReadOnly, plan.ReadOnlyTip);
            // The strip's layout places this caption, so the two heights are not used.
            SetCaption(mempanel, plan.CaptionLabel, Dp(plan.GroupVisible ? 150 : 235), false, 0, 0);
            groupField = groupedit;
            groupLabel = gruppelabel;
            break;
        }
    }
    groupField->setVisible(plan.GroupVisible);
    groupLabel->setVisible(plan.GroupVisible);
    groupField->setReadOnly(plan.ReadOnly);
    ShowReadOnly(groupField, plan.ReadOnly, plan.ReadOnlyTip);
    QWidget* focusTarget = FirstField(plan.Panel);
    // A field that already has the focus is not focused again. The panel was shown above, since a
    // hidden field could not take the focus yet.
    if (focus && focusTarget != nullptr && QApplication::focusWidget() != focusTarget) {
        focusTarget->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(focusTarget)) {
            line->deselect();
            // setText leaves the cursor at the end, which would show the tail of a long value;
            // position 0 shows its beginning.
            line->setCursorPosition(0);
        }
    }
    // A hidden group field keeps the text of an earlier row, so its text means something only
    // while it is visible.
    if (plan.GroupVisible) {
        groupField->setText(ToQString(plan.GroupText));
    }
}

void EditorArea::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Sent after the base class has handled the event, so receivers find the new size in place.
    emit Resized();
}

}  // namespace kt
