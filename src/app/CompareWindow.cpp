#include "app/CompareWindow.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <set>

#include "platform/qt/DialogService.h"
#include "platform/qt/Win1252.h"
#include "tools/BackupFiles.h"

namespace kt {

namespace {

QString Tr(bool germanUi, const char* german, const char* english) {
    return germanUi ? QString::fromUtf8(german) : QString::fromUtf8(english);
}

QString KindText(const ElementDifference& d, bool germanUi) {
    switch (d.Kind) {
        case DifferenceKind::Value:
            return Tr(germanUi, "Wert", "value");
        case DifferenceKind::OnlyFirst:
            return Tr(germanUi, "nur hier", "only here");
        case DifferenceKind::OnlySecond:
            return Tr(germanUi, "nur dort", "only there");
        case DifferenceKind::Moved:
            return Tr(germanUi, "verschoben", "moved");
        case DifferenceKind::Attribute:
            break;
    }
    if (d.Attribute == "edit") {
        return Tr(germanUi, "Schreibschutz (edit)", "write protection (edit)");
    }
    if (d.Attribute == "group") {
        return Tr(germanUi, "Gruppe (group)", "group");
    }
    if (d.Attribute == "color") {
        return Tr(germanUi, "Farbe (color)", "colour (color)");
    }
    return Tr(germanUi, "Textur (texture)", "texture");
}

// A value on one line: line breaks shown as the pilcrow, none shown as a dash.
QString Shown(const std::optional<Text>& value) {
    if (!value) {
        return QStringLiteral("\u2014");
    }
    QString text = ToQString(*value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" \u00B6 "));
    return text;
}

}  // namespace

std::vector<VersionChoice> VersionChoices(const std::string& path, bool germanUi) {
    std::vector<VersionChoice> choices;
    choices.push_back(
        {VersionKind::Disk, path,
         Tr(germanUi, "Die Datei auf der Festplatte (ungespeicherte \xC3\x84nderungen)",
            "The file on disk (the changes not yet saved)")});
    const QLocale locale = germanUi ? QLocale(QLocale::German) : QLocale(QLocale::English);
    for (const BackupFile& backup : BackupsOf(path)) {
        const QDateTime written = QDateTime::fromSecsSinceEpoch(backup.Written);
        const QString label =
            Tr(germanUi, "Sicherungskopie vom %1, %2 (%3 Bytes)", "Backup of %1, %2 (%3 bytes)")
                .arg(locale.toString(written.date(), QLocale::ShortFormat),
                     locale.toString(written.time(), QStringLiteral("HH:mm:ss")),
                     locale.toString(static_cast<qulonglong>(backup.Size)));
        choices.push_back({VersionKind::Backup, backup.Path, label});
    }
    choices.push_back(
        {VersionKind::Other, std::string(),
         Tr(germanUi, "Eine andere Datei \xE2\x80\xA6", "Another file \xE2\x80\xA6")});
    return choices;
}

CompareWindow::CompareWindow(QWidget* parent, Document& doc, DialogService& dialogs, Hooks hooks)
    : QWidget(parent, Qt::Window), doc_(doc), dialogs_(dialogs), hooks_(std::move(hooks)) {
    setObjectName("CompareWindow");
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName("CompareHeading");
    heading_->setWordWrap(true);
    layout->addWidget(heading_);
    list_ = new QTreeWidget(this);
    list_->setObjectName("CompareList");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list_, 1);
    onlyDiffering_ = new QCheckBox(this);
    onlyDiffering_->setObjectName("CompareOnlyDiffering");
    layout->addWidget(onlyDiffering_);
    auto* buttons = new QHBoxLayout;
    takeValue_ = new QPushButton(this);
    takeValue_->setObjectName("CompareTakeValue");
    takeAll_ = new QPushButton(this);
    takeAll_->setObjectName("CompareTakeAll");
    restore_ = new QPushButton(this);
    restore_->setObjectName("CompareRestore");
    buttons->addWidget(takeValue_);
    buttons->addWidget(takeAll_);
    buttons->addWidget(restore_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    note_ = new QLabel(this);
    note_->setObjectName("CompareNote");
    note_->setWordWrap(true);
    layout->addWidget(note_);
    status_ = new QLabel(this);
    status_->setObjectName("CompareStatus");
    status_->setWordWrap(true);
    layout->addWidget(status_);
    resize(760, 420);

    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const std::size_t i = item->data(0, Qt::UserRole).toULongLong();
        if (const std::optional<std::size_t> row = TableRowOf(doc_, comparison_, i)) {
            hooks_.SelectRow(*row);
        }
    });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        const std::optional<std::size_t> i = SelectedDifference();
        const TakeRefusal refusal =
            i ? CanTake(doc_, comparison_, *i, hooks_.ExpertMode()) : TakeRefusal::Unreadable;
        takeValue_->setEnabled(i && refusal == TakeRefusal::None);
        Say(i ? ToQString(TakeRefusalText(refusal, germanUi_)) : QString());
    });
    connect(onlyDiffering_, &QCheckBox::toggled, this, [this] { LimitTable(); });
    connect(takeValue_, &QPushButton::clicked, this, [this] { TakeSelected(); });
    connect(takeAll_, &QPushButton::clicked, this, [this] { TakeAll(); });
    connect(restore_, &QPushButton::clicked, this, [this] { TakeAll(); });
}

bool CompareWindow::Compare(const VersionChoice& version, bool germanUi) {
    germanUi_ = germanUi;
    try {
        there_ = ReadModelForComparison(version.Path, germanUi);
    } catch (const std::exception& e) {
        dialogs_.ShowUnicodeMessage(PathToQString(version.Path) + "\n" + ToQString(e.what()));
        return false;
    }
    version_ = version;
    ApplyTexts();
    Refresh();
    return true;
}

void CompareWindow::ApplyTexts() {
    const bool g = germanUi_;
    setWindowTitle(Tr(g, "Vergleich", "Compare"));
    const QString path = PathToQString(version_.Path);
    switch (version_.Kind) {
        case VersionKind::Disk:
            heading_->setText(Tr(g, "Hier: das Dokument. Dort: die Datei auf der Festplatte, %1",
                                 "Here: the document. There: the file on disk, %1")
                                  .arg(path));
            break;
        case VersionKind::Backup:
            heading_->setText(
                Tr(g, "Hier: das Dokument. Dort: %1, %2", "Here: the document. There: %1, %2")
                    .arg(version_.Label, path));
            break;
        case VersionKind::Other:
            heading_->setText(
                Tr(g, "Hier: das Dokument. Dort: %1", "Here: the document. There: %1").arg(path));
            break;
    }
    list_->setHeaderLabels({Tr(g, "Element", "Element"), Tr(g, "Hier", "Here"),
                            Tr(g, "Dort", "There"), Tr(g, "Art", "Kind")});
    onlyDiffering_->setText(Tr(g, "Tabelle auf die abweichenden Zeilen beschr\xC3\xA4nken",
                               "Limit the table to the differing rows"));
    takeValue_->setText(Tr(g,
                           "Diesen Wert \xC3\xBC"
                           "bernehmen",
                           "Take this value"));
    takeAll_->setText(Tr(g,
                         "Alle \xC3\xBC"
                         "bernehmen",
                         "Take all"));
    restore_->setText(Tr(g, "Diese Version wiederherstellen", "Restore this version"));
    restore_->setVisible(version_.Kind == VersionKind::Backup);
    note_->setText(Tr(g,
                      "\xC3\x9C"
                      "bernehmen \xC3\xA4ndert das Dokument wie eine Eingabe, jeweils ein Schritt "
                      "zum R\xC3\xBC"
                      "ckg\xC3\xA4ngigmachen (Strg+Z). Elemente, die es nur hier gibt, werden nie "
                      "gel\xC3\xB6scht.",
                      "A take changes the document as typing does, one step to undo (Ctrl+Z) "
                      "each. Elements only here are never deleted."));
}

void CompareWindow::Refresh() {
    if (version_.Path.empty()) {
        return;
    }
    comparison_ = CompareWithVersion(doc_, there_, germanUi_);
    Fill();
    LimitTable();
}

void CompareWindow::Fill() {
    const std::optional<std::size_t> selected = SelectedDifference();
    list_->clear();
    for (std::size_t i = 0; i < comparison_.Differences.size(); ++i) {
        const ElementDifference& d = comparison_.Differences[i];
        QString element = ToQString(d.Address);
        if (d.Kind == DifferenceKind::Attribute) {
            element += "@" + ToQString(d.Attribute);
        }
        auto* item = new QTreeWidgetItem(
            list_, {element, Shown(d.First), Shown(d.Second), KindText(d, germanUi_)});
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(i));
        item->setToolTip(1, ToQString(d.First.value_or(Text())));
        item->setToolTip(2, ToQString(d.Second.value_or(Text())));
    }
    for (int c = 0; c < 4; ++c) {
        list_->resizeColumnToContents(c);
    }
    const std::size_t count = comparison_.Differences.size();
    takeAll_->setEnabled(count > 0);
    restore_->setEnabled(count > 0);
    takeValue_->setEnabled(false);
    if (count == 0) {
        Say(Tr(germanUi_, "Keine Unterschiede.", "No differences."));
    } else if (list_->topLevelItemCount() > 0) {
        const int row = static_cast<int>(std::min(selected.value_or(0), count - 1));
        list_->setCurrentItem(list_->topLevelItem(row));
    }
}

void CompareWindow::LimitTable() {
    if (!hooks_.LimitTable) {
        return;
    }
    if (!onlyDiffering_->isChecked()) {
        hooks_.LimitTable(std::nullopt);
        return;
    }
    std::set<std::size_t> rows;
    for (std::size_t i = 0; i < comparison_.Differences.size(); ++i) {
        if (const std::optional<std::size_t> row = TableRowOf(doc_, comparison_, i)) {
            rows.insert(*row);
        }
    }
    hooks_.LimitTable(std::vector<std::size_t>(rows.begin(), rows.end()));
}

void CompareWindow::hideEvent(QHideEvent* event) {
    onlyDiffering_->setChecked(false);
    QWidget::hideEvent(event);
}

std::optional<std::size_t> CompareWindow::SelectedDifference() const {
    const QTreeWidgetItem* item = list_->currentItem();
    if (item == nullptr) {
        return std::nullopt;
    }
    return item->data(0, Qt::UserRole).toULongLong();
}

void CompareWindow::Say(const QString& text) {
    status_->setText(text);
}

void CompareWindow::TakeSelected() {
    const std::optional<std::size_t> i = SelectedDifference();
    if (!i) {
        return;
    }
    const std::optional<std::size_t> row = TableRowOf(doc_, comparison_, *i);
    const TakeRefusal refusal = TakeDifference(doc_, comparison_, *i, hooks_.ExpertMode());
    if (refusal != TakeRefusal::None) {
        Say(ToQString(TakeRefusalText(refusal, germanUi_)));
        return;
    }
    hooks_.Changed(HistoryStep{ChangeKind::Value, *row, false, false, false});
    Refresh();
}

void CompareWindow::TakeAll() {
    const std::size_t before = comparison_.Differences.size();
    const TakeAllResult result = TakeAllDifferences(doc_, comparison_, hooks_.ExpertMode());
    if (result.Taken > 0) {
        std::size_t first = 0;
        if (const std::optional<std::size_t> row = TableRowOf(doc_, comparison_, 0)) {
            first = *row;
        }
        hooks_.Changed(HistoryStep{ChangeKind::Value, first, false, false, true});
    }
    Refresh();
    const QString taken = Tr(germanUi_,
                             "%1 von %2 \xC3\xBC"
                             "bernommen.",
                             "%1 of %2 taken.")
                              .arg(result.Taken)
                              .arg(before);
    Say(result.Refused == 0
            ? taken
            : taken + " " +
                  Tr(germanUi_,
                     "Die \xC3\xBC"
                     "brigen zeigt die Liste mit dem Grund, wenn sie gew\xC3\xA4hlt sind.",
                     "The list shows the others with the reason when selected."));
}

}  // namespace kt
