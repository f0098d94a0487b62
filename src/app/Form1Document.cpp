// The main window's document commands: open and save.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTime>
#include <QToolButton>
#include <QTreeView>

#include "app/BusyScope.h"
#include "app/Form1.h"
#include "paramfile/LoadDocument.h"
#include "paramfile/Writer.h"
#include "platform/Ttunit.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/Win1252.h"
#include "table/qt/RowTableModel.h"

namespace kt {

namespace {

// The time of day in the user's long time format, without a time-zone name (a backup's name
// holds only the time).
Text TimeOfDayText() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return FromQStringLossy(QLocale::system().toString(QTime::currentTime(), format.trimmed()));
}

}  // namespace

void Form1::open_itClick(bool withDialog) {
    const std::string previousFileName = openFileName_;
    if (withDialog) {
        const std::optional<QString> chosen = dialogs_->OpenFile(
            QString(), "Modellparameterdatei|*.xml", PathToQString(openFileName_));
        if (!chosen) {
            return;
        }
        openFileName_ = PathFromQString(*chosen);
    }
    // The file is read into a new table first: a file that cannot be read (or is too big)
    // leaves the window describing the document it had, under that document's file name.
    std::unique_ptr<LoadedDocument> doc;
    try {
        doc = LoadParameterFile(openFileName_, catalogue_, germanUi_, *dialogs_);
    } catch (...) {
        openFileName_ = previousFileName;
        throw;
    }

    newElementsAdded_ = doc->NewElementsAdded;
    orderChanged_ = doc->OrderChanged;
    editor_.SelectedRow.reset();
    editor_.EditedRow.reset();  // the rows the editor knew are gone with the old document
    Timer1Timer();
    {
        BusyScope busy(busy_);
        busy.BeginReset(*filterModel_);
        filterRows_.Clear();
    }
    ShowFiltered(FilterModeForEntry(0));

    {
        BusyScope busy(busy_);
        FilterBox->setCurrentIndex(0);
        const OpenPathParts parts = SplitOpenPath(openFileName_);
        paramFileName_ = parts.FileName;
        paramFilePath_ = parts.FolderPath;
        const Text shown = paramFileName_.size() > 4
                               ? paramFileName_.substr(0, paramFileName_.size() - 4)
                               : Text();
        setWindowTitle(baseCaption_ + "  ..." + PathToQString(shown) + "...");

        busy.BeginReset(*listModel_);
        listRows_ = std::move(doc->Table);
        busy.EndModelChange();

        ex_ein_aus->show();
        FilterBox->setEnabled(true);
        show_editor->show();
        save_it->show();
        Suchen->setEnabled(true);
    }
    save_it->setEnabled(false);

    if (listRows_.Count() > 0) {
        SelectRow(ListView1, 0);
    }
    new_element->show();
    Suchen->show();
    ModellEdit->show();

    const Text report = LoadReport(newElementsAdded_, orderChanged_, germanUi_);
    if (!report.empty()) {
        dialogs_->ShowMessage(report);
    }
}

void Form1::SelectRow(QTreeView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

void Form1::save_itClick(bool fromSaveButton) {
    // A value still being typed is stored first.
    QWidget* focus = QApplication::focusWidget();
    if (focus == edit1val) {
        edit1valExit();
    } else if (focus == edit3val[0] || focus == edit3val[1] || focus == edit3val[2] ||
               focus == edit3val[3] || focus == edit3val[4]) {
        edit3val1Exit();
    } else if (focus == Memo1) {
        Memo1Exit();
    }
    save_it->setEnabled(false);
    SaveResult result;
    try {
        result = SaveDocument(listRows_, openFileName_, fromSaveButton, TimeOfDayText(), *files_,
                              *dialogs_);
    } catch (...) {
        save_it->setEnabled(true);
        throw;
    }
    if (!result.Written) {
        save_it->setEnabled(true);  // the file does not hold the changes: they stay unsaved
        return;
    }
    if (result.FacesConverted) {
        open_itClick(false);
    }
}

}  // namespace kt
