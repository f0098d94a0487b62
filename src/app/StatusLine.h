#pragma once
// The status line: a strip under the table, shown only while there is something to say. What
// it says is of three kinds: a report of something done, which goes after a while; that the
// open file differs on disk, which holds until the file is as the document again (with a
// reload button when the document could take the file's version); and that a row changed
// outside the view shown, with a button that shows it. The close button hides any of them.

#include <QFrame>
#include <cstddef>
#include <optional>

#include "platform/Messages.h"

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace kt {

class StatusLine : public QFrame {
    Q_OBJECT
  public:
    // The strip is named "StatusPanel"; closeColour is the close button's cross.
    StatusLine(QWidget* parent, const QColor& closeColour);

    void SetLanguage(Language language);

    void ShowReport(const QString& text);
    void ShowFileDiffers(const QString& text, bool offerReload);
    void ShowRowElsewhere(const QString& text, std::size_t row);
    void Hide();

    // True while the line says that the file differs on disk.
    bool SaysFileDiffers() const { return fileDiffers_; }
    // The text shown; empty while the line is hidden.
    QString Text() const;

  signals:
    void ReloadClicked();
    // The show button: row is the document row the line names.
    void ShowRowClicked(std::size_t row);

  private:
    enum class Button { None, Reload, ShowRow };
    void Show(const QString& text, Button button);

    QLabel* text_;
    QPushButton* reload_;
    QPushButton* showRow_;
    QToolButton* close_;
    QTimer* timer_;  // hides a report
    bool fileDiffers_ = false;
    std::optional<std::size_t> row_;
};

}  // namespace kt
