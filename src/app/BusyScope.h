#pragma once
// Busy around a change that the program makes to its own tables: set for the scope's lifetime
// and cleared when it ends, also through an exception. A model change begun through the scope
// (a reset, a row insertion or removal) is ended with it, so that a failure in between never leaves
// a view waiting for the end of a change.

#include "table/qt/RowTableModel.h"

namespace kt {

class BusyScope {
  public:
    // Sets busy to value (true unless the change must stay visible to the change handler).
    explicit BusyScope(bool& busy, bool value = true) : busy_(busy) { busy_ = value; }
    ~BusyScope() {
        EndModelChange();
        busy_ = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Begins a reset of model; ended by EndModelChange or the end of the scope.
    void BeginReset(RowTableModel& model) {
        EndModelChange();
        model.BeginReset();
        model_ = &model;
        insert_ = false;
        remove_ = false;
    }
    // Begins the insertion of one row at row; ended like a reset.
    void BeginInsert(RowTableModel& model, int row) {
        EndModelChange();
        model.BeginInsert(row);
        model_ = &model;
        insert_ = true;
        remove_ = false;
    }
    // Begins the removal of the row at row; ended like a reset.
    void BeginRemove(RowTableModel& model, int row) {
        EndModelChange();
        model.BeginRemove(row);
        model_ = &model;
        insert_ = false;
        remove_ = true;
    }
    void EndModelChange() {
        if (model_ != nullptr) {
            RowTableModel* model = model_;
            model_ = nullptr;
            if (insert_) {
                model->EndInsert();
            } else if (remove_) {
                model->EndRemove();
            } else {
                model->EndReset();
            }
        }
    }

  private:
    bool& busy_;
    RowTableModel* model_ = nullptr;
    bool insert_ = false;
    bool remove_ = false;
};

}  // namespace kt
