// The main window's editing aids and external programs, language switch and version box.

#include <QAction>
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
    if (listRows_.Count() >= kMaxRows) {
        throw TableFullError(TableFullMessage());
    }
    BusyScope busy(busy_);
    busy.BeginInsert(*listModel_, static_cast<int>(ColourElementPosition(listRows_)));
    AddColourElement(listRows_, tag, *dialogs_);
}

void Form1::ModellEditClick() {
    PopupMaterial->popup(Panel1->mapToGlobal(ModellEdit->pos() + QPoint(20, 5)));
}

void Form1::MaterialClick(ModelPart part) {
    const std::optional<ProgramStart> start =
        MaterialFileStart(part, paramFilePath_, paramFileName_, Host());
    if (start) {
        starter_->Start(*start);
    }
}

void Form1::Ordner1Click() {
    starter_->Start(FolderStart(paramFilePath_, Host()));
}

void Form1::show_editorClick() {
    starter_->Start(ParameterFileStart(openFileName_, Host()));
}

void Form1::de_enClick() {
    germanUi_ = !AskYesNo(*dialogs_, "language english");
    // The window takes the new language before the setting is stored: settings that cannot be
    // written must not leave it speaking the old language while GermanUi holds the new one.
    FormCreate(false);
    appIni_->WriteBool("Appl", "language", germanUi_);
}

void Form1::InfoClick() {
    dialogs_->ShowMessage("Version 1.1 vom 28.M\xE4rz 2010, incl. Anpassung Kovan V3");
}

}  // namespace kt
