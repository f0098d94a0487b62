#pragma once
// Busy around a change that the program makes to its own tables: set for the scope's lifetime
// and cleared when it ends, also through an exception. A model change begun through the scope
// (a reset, a row insertion or removal) is ended with it, so that a failure in between never leaves
// a view waiting for the end of a change.

#include <utility>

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
        Begin(model, Change::Reset);
        model.BeginReset();
    }
    // Begins the insertion of one row at row; ended like a reset.
    void BeginInsert(RowTableModel& model, int row) {
        Begin(model, Change::Insert);
        model.BeginInsert(row);
    }
    // Begins the removal of the row at row; ended like a reset.
    void BeginRemove(RowTableModel& model, int row) {
        Begin(model, Change::Remove);
        model.BeginRemove(row);
    }
    void EndModelChange() {
        RowTableModel* model = std::exchange(model_, nullptr);
        if (model == nullptr) {
            return;
        }
        switch (change_) {
            case Change::Reset:
                model->EndReset();
                break;
            case Change::Insert:
                model->EndInsert();
                break;
            case Change::Remove:
                model->EndRemove();
                break;
        }
    }

  private:
    enum class Change { Reset, Insert, Remove };

    void Begin(RowTableModel& model, Change change) {
        EndModelChange();
        model_ = &model;
        change_ = change;
    }

    bool& busy_;
    RowTableModel* model_ = nullptr;
    Change change_ = Change::Reset;
};

}  // namespace kt
