// The main window's editing aids and external programs, language switch and version box.

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

#include "app/BusyScope.h"
#include "app/Form1.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/ProgramStarter.h"
#include "platform/Ttunit.h"
#include "platform/qt/DialogService.h"
#include "table/qt/RowTableModel.h"
#include "tools/NewColourElement.h"

namespace kt {

void Form1::new_elementClick() {
    PopupMenu2->popup(Panel1->mapToGlobal(new_element->pos() + QPoint(20, 5)));
}

void Form1::Coloshape1Click(int tag) {
    StorePendingValue();
    if (doc_.Rows().Count() >= kMaxRows) {
        throw TableFullError(TableFullMessage());
    }
    std::optional<std::size_t> added;
    {
        const BusyScope busy(busy_);
        added = doc_.AddColourElement(tag, *dialogs_);
    }
    UpdateDocumentState();
    if (!added) {
        return;
    }
    // The new element is what the user fills in next: selected, with its panel open and the
    // focus in its first field. A filtered view is filled anew and shows it when it belongs
    // there; otherwise the full table does.
    focusEditor_ = true;
    if (!FilterView->isHidden()) {
        const int entry = FilterBox->currentIndex();
        ShowFiltered(entry == 0 ? kSearchFilter : FilterModeForEntry(entry));
        if (const std::optional<std::size_t> row = FilterShown().IndexOfPosition(*added)) {
            SelectRow(FilterView, static_cast<int>(*row));
            Timer1Timer();
            return;
        }
    }
    SelectTableRow(*added);
}

void Form1::ModellEditClick() {
    PopupMaterial->popup(Panel1->mapToGlobal(ModellEdit->pos() + QPoint(20, 5)));
}

void Form1::MaterialClick(ModelPart part) {
    const Text& folder = doc_.ParamFilePath();
    const Text name = ReadMaterialLibrary(GeometryFilePath(part, folder, doc_.ParamFileName()));
    if (!name.empty()) {
        StartOrOpen(MaterialFileStartFor(name, folder, Host()), MaterialFilePath(name, folder));
    }
}

void Form1::Ordner1Click() {
    // The desktop's own file manager, whichever it is.
    const std::string folder = doc_.ParamFilePath().empty() ? "." : doc_.ParamFilePath();
    if (!starter_->OpenWithDesktop(folder)) {
        ShowNothingStarted(folder, true);
    }
}

void Form1::show_editorClick() {
    StartOrOpen(ParameterFileStart(doc_.FilePath(), Host()), doc_.FilePath());
}

void Form1::de_enClick() {
    StorePendingValue();
    const bool german = !AskYesNo(*dialogs_, "language english");
    // An open file is opened again in the new language, so that its group headers, the groups
    // of its new elements and the filter box speak the same language; unsaved changes are
    // asked about first, and Cancel leaves everything as it was.
    const bool reload = doc_.IsOpen() && german != germanUi_;
    if (reload && !MayReplaceDocument()) {
        return;
    }
    germanUi_ = german;
    // The window takes the new language before the setting is stored: settings that cannot be
    // written must not leave it speaking the old language while GermanUi holds the new one.
    FormCreate(false);
    appIni_->SetGermanUi(germanUi_);
    Guarded([this] { appIni_->WriteBool("Appl", "language", germanUi_); });
    UpdateDocumentState();
    if (!FilterView->isHidden()) {
        // The filter box is back on its first entry: the full table goes with it, also when
        // the file cannot be opened again below.
        editor_.SelectedRow.reset();
        Timer1Timer();
        ShowFiltered(FilterModeForEntry(0));
    }
    if (reload) {
        OpenDocument(doc_.FilePath(), false);
        UpdateDocumentState();
    }
}

void Form1::InfoClick() {
    dialogs_->ShowMessage("Version 1.1 vom 28.M\xE4rz 2010, incl. Anpassung Kovan V3");
}

}  // namespace kt
