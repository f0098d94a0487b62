#pragma once
// Parameter files dragged onto a window from a file manager.

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace kt {

// The first local file among the dragged items whose name ends in ".xml" (any case) and that
// is a file; empty when there is none.
QString DroppedParameterFile(const QMimeData* mime);

// Takes a dragged parameter file for a window, whichever of its widgets is under the mouse (a
// text field would otherwise take the file's name as text), while accepts() says yes; the
// window gets the file after the drop has ended, so that its questions do not hold up the
// program the file came from. Other drags go their usual way. Installed on the application.
class FileDropFilter : public QObject {
  public:
    FileDropFilter(QWidget* window, std::function<bool()> accepts,
                   std::function<void(const QString&)> open);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::function<bool()> accepts_;
    std::function<void(const QString&)> open_;
};

}  // namespace kt
