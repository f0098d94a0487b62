// What the main window adds for desktop users: the messages of an open in one list, keyboard
// shortcuts and their tips, Escape and refused pastes in the editor fields, a
// layout that grows with the font and stays inside the window, the window's placement, and
// external programs that fall back on the desktop's own choice.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "app/DesignScale.h"
#include "app/Form1.h"
#include "app/KeyName.h"
#include "app/ValueField.h"
#include "paramfile/Reader.h"
#include "platform/Messages.h"
#include "platform/ProgramStarter.h"
#include "platform/WindowPlacement.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"
#include "tools/MaterialFiles.h"

namespace kt {

namespace {
// The designed height of edit3valpanel, the largest editor panel.
constexpr int kLargestPanelHeight = 204;
}  // namespace

// --- Messages ------------------------------------------------------------------------------

void Form1::ShowLoadReport() {
    const Text text = doc_.LoadReport(LanguageOf(germanUi_));
    if (!text.empty()) {
        dialogs_->ShowMessage(text);
    }
}

void Form1::ShowGathered(const std::vector<ListedMessage>& messages, const std::string& path,
                         bool opening) {
    if (messages.empty()) {
        return;
    }
    if (messages.size() == 1 && messages[0].Line == 0) {
        dialogs_->ShowMessage(messages[0].Message);
        return;
    }
    dialogs_->ShowMessageList(GatheredHeading(path, opening), messages, LanguageOf(germanUi_),
                              [this](std::size_t line) { Guarded([&] { SelectFileLine(line); }); });
}

Text Form1::GatheredHeading(const std::string& path, bool opening) const {
    const Text name = FileNamePart(path);
    return Say(LanguageOf(germanUi_), opening ? Msg::MessagesOpening : Msg::MessagesSaving, {name});
}

void Form1::KeepProblems(const std::vector<ListedMessage>& messages, const std::string& path,
                         bool opening) {
    problems_ = messages;
    problemsPath_ = path;
    problemsOpening_ = opening;
    if (problems_.empty()) {
        // The list of an earlier file says nothing about this one.
        dialogs_->HideMessageList();
    }
    ShowProblemsButton();
}

void Form1::ShowProblemsButton() {
    const bool shown = doc_.IsOpen() && !problems_.empty();
    if (shown) {
        const QString count = QString::number(problems_.size());
        problems_it->setText(count);
        problems_it->setToolTip(
            ToQString(Say(LanguageOf(germanUi_), Msg::TipProblems, {count.toStdString()})));
        // After the compare button, as wide as the count needs.
        const int step = redo_it->x() - undo_it->x();
        problems_it->setGeometry(compare_it->x() + step, problems_it->y(),
                                 std::max(compare_it->width(), problems_it->sizeHint().width()),
                                 problems_it->height());
    }
    problems_it->setVisible(shown);
    LayoutToolBar();
}

void Form1::problems_itClick() {
    if (!doc_.IsOpen() || problems_.empty()) {
        return;
    }
    dialogs_->ShowMessageList(GatheredHeading(problemsPath_, problemsOpening_), problems_,
                              LanguageOf(germanUi_),
                              [this](std::size_t line) { Guarded([&] { SelectFileLine(line); }); });
}

void Form1::SelectFileLine(std::size_t line) {
    if (const std::optional<std::size_t> row = RowOfLine(doc_.Rows(), line)) {
        SelectTableRow(*row);
    }
}

void Form1::SelectTableRow(std::size_t row) {
    if (!FilterView->isHidden()) {
        // The full table holds every row: back to it, with the filter box on its first entry.
        // The editor, filled for a row of the filtered view, is emptied first.
        {
            const QSignalBlocker block(FilterBox);
            FilterBox->setCurrentIndex(0);
        }
        editor_.SelectedRow.reset();
        Timer1Timer();
        ShowFiltered(FilterModeForEntry(0));
    }
    SelectRow(ListView1, static_cast<int>(row));
    // The editor follows at once: what is typed next belongs to the row now highlighted.
    Timer1Timer();
}

// --- Keys ----------------------------------------------------------------------------------

void Form1::AddShortcut(QAbstractButton* button, const QKeySequence& key, bool withAction) {
    shortcuts_.emplace_back(button, key);
    if (!withAction) {
        return;
    }
    auto* action = new QAction(this);
    action->setObjectName(button->objectName() + "Shortcut");
    action->setShortcut(key);
    addAction(action);
    connect(action, &QAction::triggered, this, [button] {
        // A shortcut does what a click does, and only where a click could.
        if (button->isVisible() && button->isEnabled()) {
            button->click();
        }
    });
}

void Form1::SetButtonTip(QAbstractButton* button, const Text& tip) {
    QString text = ToQString(tip);
    for (const auto& [b, key] : shortcuts_) {
        if (b == button) {
            text += " (" + KeyName(key, LanguageOf(germanUi_)) + ")";
        }
    }
    button->setToolTip(text);
}

void Form1::EditorEscape() {
    // Leaving the field stores what was typed, as leaving it with the mouse does.
    QTreeView* view = FilterView->isHidden() ? ListView1 : FilterView;
    view->setFocus(Qt::ShortcutFocusReason);
}

void Form1::ShowPasteRefused(const ValueField& field, const QString& clip) {
    const Text& extra = field.KeyChars();
    const Language language = LanguageOf(germanUi_);
    const QString message = UiText(language, Msg::PasteNoFit);
    const QString takes = extra == kAcceptAllKeys
                              ? UiText(language, Msg::PasteTakesCharacters).arg(field.maxLength())
                          : extra.empty() ? UiText(language, Msg::PasteTakesWholeNumbers)
                                          : UiText(language, Msg::PasteTakesNumbers);
    dialogs_->ShowMessage(FromQStringLossy(message.arg(clip.left(40), takes)));
}

// --- Look ----------------------------------------------------------------------------------

int Form1::Dp(int designed) const {
    return Scaled(designed, designScale_);
}

void Form1::LayoutToolBar() {
    // The panel keeps its place by the pane rule while the window has room for it; in a
    // narrower window it moves left, but never over the buttons before it.
    const int content = Info->x() + Info->width() + Dp(4);
    const QToolButton* last = problems_it->isHidden() ? compare_it : problems_it;
    const int first = last->x() + last->width() + Dp(9);
    const int place = std::max(first, std::min(toolBarPlace_, width() - content));
    topleftpanel->move(place, topleftpanel->y());
    // High enough for the largest editor panel (five values) whole, with a few lines of the
    // help pane below it.
    QSize least(first + content, Panel1->height() + Dp(kLargestPanelHeight + 60));
    // But never larger than the screen's free area (a large font on a small or scaled
    // screen): a window taller than the screen hides its lower edge.
    if (const QScreen* shown = screen()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        least = least.boundedTo(shown->availableGeometry().size() - frame);
    }
    setMinimumSize(least);
}

void Form1::PlaceWindow(int left, int top, int width, int height) {
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        screens.push_back({a.x(), a.y(), a.width(), a.height()});
    }
    // left and top place the frame, width and height are the inside: the frame must fit too
    // (known once the window is shown, nothing before).
    const QRect inside = geometry();
    const QRect outside = frameGeometry();
    const int frameWidth = outside.width() - inside.width();
    const int frameHeight = outside.height() - inside.height();
    const ScreenRect r = PlaceOnScreens(
        {left, top, std::int64_t{width} + frameWidth, std::int64_t{height} + frameHeight}, screens,
        minimumWidth() + frameWidth, minimumHeight() + frameHeight);
    // The result lies on a screen (or holds the stored int values): it fits an int.
    move(static_cast<int>(r.Left), static_cast<int>(r.Top));
    resize(static_cast<int>(r.Width) - frameWidth, static_cast<int>(r.Height) - frameHeight);
}

void Form1::PlaceWindowWithFrame() {
    // The frame is known now: the smallest window leaves room for it on the screen.
    LayoutToolBar();
    const QRect frame = frameGeometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(frame)) {
            return;
        }
    }
    PlaceWindow(frame.x(), frame.y(), width(), height());
}

// --- External programs ---------------------------------------------------------------------

void Form1::StartOrOpen(const ProgramStart& plan, const std::string& file) {
    if (starter_->Start(plan) || starter_->OpenWithDesktop(file)) {
        return;
    }
    ShowNothingStarted(file, false);
}

void Form1::ShowNothingStarted(const std::string& path, bool folder) {
    dialogs_->ShowMessage(Say(LanguageOf(germanUi_),
                              folder ? Msg::NothingStartedFolder : Msg::NothingStartedFile,
                              {path}));
}

}  // namespace kt
