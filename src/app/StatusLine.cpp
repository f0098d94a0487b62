/*
 * A bar that shows one message at a time, with at most one action button beside it. The three
 * public ways to show a message go through Show, which wipes what the previous one left, and then
 * add their own part: a running timer, the mark that the file differs, or a row number. Hide wipes
 * the same state, whether it is called by the close button, the timer or the row button.
 */
#include "app/StatusLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "platform/qt/UiText.h"

namespace kt {

namespace {

constexpr int kStatusHeight = 28;
// How long a report (a reload done) stays.
constexpr int kReportMs = 10000;

// The button starts hidden and without a caption: Show decides when it appears, and SetLanguage
// gives it its text.
QPushButton* LineButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);  // the field being typed in keeps the focus
    button->hide();
    return button;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent, const QColor& closeColour) : QFrame(parent) {
    setObjectName("StatusPanel");
    setFixedHeight(kStatusHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(8);
    text_ = new QLabel(this);
    text_->setObjectName("StatusText");
    // Plain text keeps characters such as "<" in a file name from being read as markup.
    text_->setTextFormat(Qt::PlainText);
    layout->addWidget(text_, 1);
    reload_ = LineButton(this, "ReloadButton");
    layout->addWidget(reload_);
    showRow_ = LineButton(this, "ShowRowButton");
    layout->addWidget(showRow_);
    close_ = new QToolButton(this);
    close_->setObjectName("StatusClose");
    close_->setText(QStringLiteral("\u00D7"));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    QPalette palette = close_->palette();
    palette.setColor(QPalette::ButtonText, closeColour);
    close_->setPalette(palette);
    layout->addWidget(close_);
    timer_ = new QTimer(this);
    timer_->setObjectName("StatusTimer");
    timer_->setSingleShot(true);
    timer_->setInterval(kReportMs);

    connect(reload_, &QPushButton::clicked, this, &StatusLine::ReloadClicked);
    connect(showRow_, &QPushButton::clicked, this, [this] {
        // The line has said what it had to; the row is shown instead.
        const std::optional<std::size_t> row = row_;
        // Hide() resets row_, so the number is copied before it. Hiding before the signal also
        // means that a message shown by the handler is not wiped again.
        Hide();
        if (row) {
            emit ShowRowClicked(*row);
        }
    });
    connect(close_, &QToolButton::clicked, this, &StatusLine::Hide);
    connect(timer_, &QTimer::timeout, this, &StatusLine::Hide);
    QFrame::hide();
}

void StatusLine::SetLanguage(Language language) {
    reload_->setText(UiText(language, Msg::ButtonReload));
    showRow_->setText(UiText(language, Msg::ButtonShow));
    close_->setToolTip(UiText(language, Msg::StatusHide));
}

void StatusLine::ShowReport(const QString& text) {
    Show(text, Button::None);
    // Started after Show, which stops the timer; a second report therefore gets its full 10
    // seconds.
    timer_->start();
}

void StatusLine::ShowFileDiffers(const QString& text, bool offerReload) {
    Show(text, offerReload ? Button::Reload : Button::None);
    // Set after Show, which clears it. No timer runs here, so the message stays until it is closed
    // or replaced.
    fileDiffers_ = true;
}

void StatusLine::ShowRowElsewhere(const QString& text, std::size_t row) {
    Show(text, Button::ShowRow);
    row_ = row;
}

void StatusLine::Show(const QString& text, Button button) {
    // Without this stop, a message that follows a report after 4 seconds would be hidden by the
    // report's timer 6 seconds later.
    timer_->stop();
    fileDiffers_ = false;
    row_.reset();
    text_->setText(text);
    reload_->setVisible(button == Button::Reload);
    showRow_->setVisible(button == Button::ShowRow);
    QFrame::show();
}

void StatusLine::Hide() {
    timer_->stop();
    fileDiffers_ = false;
    row_.reset();
    reload_->hide();
    showRow_->hide();
    text_->clear();
    QFrame::hide();
}

// isVisible also depends on the parents, so the result is empty while the window is not shown,
// even if a message is set.
QString StatusLine::Text() const {
    return isVisible() ? text_->text() : QString();
}

}  // namespace kt
