/*
 * Picks the parameter file out of a drag and claims the drag events that carry one. Enter, move
 * and drop pass the same test, because Qt delivers a drop only where the drag was accepted before;
 * only the drop hands the path on.
 */
#include "app/FileDrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace kt {

QString DroppedParameterFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) {
        return QString();
    }
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QFileInfo file(url.toLocalFile());
        // suffix() is the part after the last dot: "a.xml.bak" gives "bak" and is skipped, and a
        // folder named "a.xml" fails isFile().
        if (file.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0 &&
            file.isFile()) {
            return file.absoluteFilePath();
        }
    }
    return QString();
}

FileDropFilter::FileDropFilter(QWidget* window, std::function<bool()> accepts,
                               std::function<void(const QString&)> open)
    : QObject(window), window_(window), accepts_(std::move(accepts)), open_(std::move(open)) {}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_ || !accepts_()) {
        return false;
    }
    // Drag enter and drag move events derive from QDropEvent in Qt, so this cast holds for the
    // three types let through above.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = DroppedParameterFile(drop->mimeData());
    if (file.isEmpty()) {
        return false;
    }
    // Copy, whatever the source proposed: after a move the source might delete its file.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // The lambda owns copies, as the mime data need not outlive the event; with window_ as
        // context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, window_, [open = open_, file] { open(file); });
    }
    return true;
}

}  // namespace kt
