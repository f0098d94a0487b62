// The editor area's one list of fields, and the rules a value field keeps by itself.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "FormFixture.h"
#include "app/EditorArea.h"
#include "app/ValueField.h"

using namespace kt;
using namespace kt::test;

class EditorAreaFixture : public FormFixture {};

// Every text field of a panel is in the list, with the panel it sits on: a field missing from
// it would neither store its value when left nor keep the focus through a reload.
TEST_F(EditorAreaFixture, TheListHoldsEveryFieldOfEveryPanel) {
    CopyDocumentation();
    StartOnSample();
    auto* area = Find<EditorArea>("Panel2");
    ASSERT_NE(area, nullptr);
    const std::pair<const char*, EditorPanel> panels[] = {{"edit1valpanel", EditorPanel::Single},
                                                          {"edit3valpanel", EditorPanel::Multi},
                                                          {"memopanel", EditorPanel::Memo}};
    std::size_t fields = 0;
    for (const auto& [name, panel] : panels) {
        auto* frame = Find<QWidget>(name);
        std::vector<QWidget*> texts;
        for (QLineEdit* line : frame->findChildren<QLineEdit*>()) {
            texts.push_back(line);
        }
        for (QPlainTextEdit* memo : frame->findChildren<QPlainTextEdit*>()) {
            texts.push_back(memo);
        }
        for (QWidget* w : texts) {
            EXPECT_EQ(area->PanelOf(w), panel) << w->objectName().toStdString();
        }
        fields += texts.size();
        // The field a panel opens with (and F2 goes to) is its first value field.
        EXPECT_EQ(area->FirstField(panel), panel == EditorPanel::Single ? Find<QWidget>("edit1val")
                                           : panel == EditorPanel::Multi
                                               ? Find<QWidget>("edit3val1")
                                               : Find<QWidget>("Memo1"));
    }
    EXPECT_EQ(area->Fields().size(), fields);
    EXPECT_FALSE(area->PanelOf(Find<QWidget>("RichEdit")));
    EXPECT_FALSE(area->PanelOf(Find<QWidget>("ListView1")));
}

// Outside any window a value field keeps its own rules: a paste that would change into another
// number is refused whole and reported, a group field takes no key characters, and only the
// release of a key pressed in the field (not one pressed before it had the focus) is reported.
TEST(ValueFieldTest, AFieldKeepsItsPasteGroupAndKeyReleaseRules) {
    QWidget window;
    auto* value = new ValueField(&window, "value", ValueField::Kind::Value);
    auto* group = new ValueField(&window, "group", ValueField::Kind::Group);
    auto* other = new QPushButton("OK", &window);
    window.show();
    QApplication::setActiveWindow(&window);
    std::vector<QString> refused;
    std::vector<int> released;
    FieldHandlers handlers;
    handlers.PasteRefused = [&](const ValueField&, const QString& clip) {
        refused.push_back(clip);
    };
    handlers.KeyUp = [&](int key) { released.push_back(key); };
    value->SetHandlers(handlers);
    group->SetHandlers(handlers);
    value->SetKeyChars(".");
    group->SetKeyChars(".");
    EXPECT_EQ(value->KeyChars(), ".");
    EXPECT_EQ(group->KeyChars(), "");

    const struct {
        ValueField* field;
        const char* clip;
        const char* shown;  // the field's text after the paste
        bool refused;
    } pastes[] = {{value, "0,85", "0.85", false},
                  {value, "-3.5e2", "0.85", true},
                  {group, "12", "12", false},
                  {group, "1.5", "12", true}};
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.clip);
        p.field->setFocus();
        p.field->selectAll();
        refused.clear();
        QApplication::clipboard()->setText(QString::fromLatin1(p.clip));
        QTest::keyClick(p.field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(p.field->text(), QString::fromLatin1(p.shown));
        EXPECT_EQ(refused.size(), p.refused ? 1U : 0U);
    }

    other->setFocus();
    QTest::keyPress(other, Qt::Key_Return);
    value->setFocus();
    released.clear();
    QTest::keyRelease(value, Qt::Key_Return);
    EXPECT_TRUE(released.empty());
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(released, std::vector<int>{Qt::Key_Return});
    // A key pressed here, released after the focus went elsewhere and came back.
    released.clear();
    QTest::keyPress(value, Qt::Key_Return);
    other->setFocus();
    value->setFocus();
    QTest::keyRelease(value, Qt::Key_Return);
    EXPECT_TRUE(released.empty());
}
