#pragma once
// The value column of a list view fills the width that the columns before it leave. Its own
// width (from the settings, or as the user drags its edge) is the least it gets and is what
// the settings keep, so a stored width never grows just because the window was wide.

#include <QObject>

class QTreeView;

namespace kt {

class ValueColumnStretch : public QObject {
  public:
    // Watches column `column` (the last one) of view; the view owns this object.
    ValueColumnStretch(QTreeView* view, int column);
    // The column's own width.
    int OwnWidth() const { return own_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Apply();

    QTreeView* view_;
    int column_;
    int own_;
    bool applying_ = false;
};

}  // namespace kt
