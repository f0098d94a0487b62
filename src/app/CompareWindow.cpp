/*
 * Lists how the open document differs from one other version of its file and takes values back
 * from that version. Compare reads the version once into there_, and each Refresh compares the
 * live document with that kept copy, fills the list and renews the table limit. A list line
 * carries its index into comparison_.Differences, which leads from a selected or activated line
 * back to its difference. After a take, hooks_.Changed is told first and Refresh runs second,
 * because the old comparison no longer describes the document.
 */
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
#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"
#include "tools/BackupFiles.h"

namespace kt {

namespace {

// The attribute kind leaves the switch and is told apart by the attribute's name. A name other
// than edit, group and color gets the texture text.
QString KindText(const ElementDifference& d, Language language) {
    switch (d.Kind) {
        case DifferenceKind::Value:
            return UiText(language, Msg::KindValue);
        case DifferenceKind::OnlyFirst:
            return UiText(language, Msg::KindOnlyHere);
        case DifferenceKind::OnlySecond:
            return UiText(language, Msg::KindOnlyThere);
        case DifferenceKind::Moved:
            return UiText(language, Msg::KindMoved);
        case DifferenceKind::Attribute:
            break;
    }
    if (d.Attribute == "edit") {
        return UiText(language, Msg::KindEdit);
    }
    if (d.Attribute == "group") {
        return UiText(language, Msg::KindGroup);
    }
    if (d.Attribute == "color") {
        return UiText(language, Msg::KindColor);
    }
    return UiText(language, Msg::KindTexture);
}

// A value on one line: line breaks shown as the pilcrow, none shown as a dash.
QString Shown(const std::optional<Text>& value) {
    // An absent value and an empty one stay distinguishable: the empty one gives an empty cell.
    if (!value) {
        return QStringLiteral("\u2014");
    }
    QString text = ToQString(*value);
    // Only CR LF pairs are replaced, so a lone line feed stays as it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" \u00B6 "));
    return text;
}

}  // namespace

std::vector<VersionChoice> VersionChoices(const std::string& path, Language language) {
    std::vector<VersionChoice> choices;
    choices.push_back({VersionKind::Disk, path, UiText(language, Msg::VersionDisk)});
    // Dates and sizes follow the language of the interface, not that of the system, so that they
    // match the words around them.
    const QLocale locale =
        language == Language::German ? QLocale(QLocale::German) : QLocale(QLocale::English);
    for (const BackupFile& backup : BackupsOf(path)) {
        const QDateTime written = QDateTime::fromSecsSinceEpoch(backup.Written);
        // One arg call with three values fills the places in a single pass, so nothing inside an
        // inserted date or size can be taken for a place marker.
        const QString label = UiText(language, Msg::VersionBackup)
                                  .arg(locale.toString(written.date(), QLocale::ShortFormat),
                                       locale.toString(written.time(), QStringLiteral("HH:mm:ss")),
                                       locale.toString(static_cast<qulonglong>(backup.Size)));
        choices.push_back({VersionKind::Backup, backup.Path, label});
    }
    choices.push_back({VersionKind::Other, std::string(), UiText(language, Msg::VersionOther)});
    return choices;
}

// Builds the widgets without texts, which depend on the version and language and come with
// ApplyTexts. The document and the dialog service are kept by reference and must outlive the
// window. Of the hooks, only LimitTable may be left empty; the others are called without a check.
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

    // A difference that has no row in the table leaves the table's selection alone.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const std::size_t i = item->data(0, Qt::UserRole).toULongLong();
        if (const std::optional<std::size_t> row = TableRowOf(doc_, comparison_, i)) {
            hooks_.SelectRow(*row);
        }
    });
    // Decides whether the take button is usable and shows the reason when it is not. With no
    // current line, Unreadable only fills the variable: the button is disabled and the status line
    // is cleared.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        const std::optional<std::size_t> i = SelectedDifference();
        const TakeRefusal refusal =
            i ? CanTake(doc_, comparison_, *i, hooks_.ExpertMode()) : TakeRefusal::Unreadable;
        takeValue_->setEnabled(i && refusal == TakeRefusal::None);
        Say(i ? ToQString(TakeRefusalText(refusal, language_)) : QString());
    });
    // Also runs when hideEvent clears the box, which is how closing the window lifts the limit.
    connect(onlyDiffering_, &QCheckBox::toggled, this, [this] { LimitTable(); });
    connect(takeValue_, &QPushButton::clicked, this, [this] { TakeSelected(); });
    connect(takeAll_, &QPushButton::clicked, this, [this] { TakeAll(); });
    // Restoring a backup is the same work as taking every difference; only the label and the
    // visibility of the button differ.
    connect(restore_, &QPushButton::clicked, this, [this] { TakeAll(); });
}

bool CompareWindow::Compare(const VersionChoice& version, Language language) {
    language_ = language;
    try {
        // When reading throws, the assignment does not happen, so there_, version_ and comparison_
        // still belong together from the comparison before.
        there_ = ReadModelForComparison(version.Path, language);
    } catch (const std::exception& e) {
        dialogs_.ShowUnicodeMessage(PathToQString(version.Path) + "\n" + ToQString(e.what()));
        return false;
    }
    version_ = version;
    // The header texts come before the lines, because Fill fits the column widths to both.
    ApplyTexts();
    Refresh();
    return true;
}

void CompareWindow::SetLanguage(Language language) {
    if (language == language_ || !isVisible()) {
        return;  // a hidden window takes the language with its next comparison
    }
    language_ = language;
    // A backup's label contains a date written in the old language, so it is built anew and found
    // again by its path. If the backup is no longer listed, the old label stays.
    if (version_.Kind == VersionKind::Backup) {
        for (const VersionChoice& choice : VersionChoices(doc_.FilePath(), language)) {
            if (choice.Kind == VersionKind::Backup && choice.Path == version_.Path) {
                version_.Label = choice.Label;
            }
        }
    }
    ApplyTexts();
    Refresh();
}

void CompareWindow::ApplyTexts() {
    const Language g = language_;
    setWindowTitle(UiText(g, Msg::CompareTitle));
    const QString path = PathToQString(version_.Path);
    switch (version_.Kind) {
        case VersionKind::Disk:
            heading_->setText(UiText(g, Msg::CompareWithDisk).arg(path));
            break;
        case VersionKind::Backup:
            heading_->setText(UiText(g, Msg::CompareWithBackup).arg(version_.Label, path));
            break;
        case VersionKind::Other:
            heading_->setText(UiText(g, Msg::CompareWithOther).arg(path));
            break;
    }
    list_->setHeaderLabels({UiText(g, Msg::CompareElement), UiText(g, Msg::CompareHere),
                            UiText(g, Msg::CompareThere), UiText(g, Msg::CompareKind)});
    onlyDiffering_->setText(UiText(g, Msg::CompareOnlyDiffering));
    takeValue_->setText(UiText(g, Msg::CompareTakeValue));
    takeAll_->setText(UiText(g, Msg::CompareTakeAll));
    restore_->setText(UiText(g, Msg::CompareRestore));
    restore_->setVisible(version_.Kind == VersionKind::Backup);
    note_->setText(UiText(g, Msg::CompareNote));
}

void CompareWindow::Refresh() {
    // The path is empty until Compare has read a version, so a document change before that has no
    // effect here.
    if (version_.Path.empty()) {
        return;
    }
    comparison_ = CompareWithVersion(doc_, there_, language_);
    Fill();
    LimitTable();
}

void CompareWindow::Fill() {
    // Read before clear() removes the lines that hold the index.
    const std::optional<std::size_t> selected = SelectedDifference();
    list_->clear();
    for (std::size_t i = 0; i < comparison_.Differences.size(); ++i) {
        const ElementDifference& d = comparison_.Differences[i];
        QString element = ToQString(d.Address);
        if (d.Kind == DifferenceKind::Attribute) {
            element += "@" + ToQString(d.Attribute);
        }
        auto* item = new QTreeWidgetItem(
            list_, {element, Shown(d.First), Shown(d.Second), KindText(d, language_)});
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(i));
        // The tool tips show the value with its real line breaks; an absent value gives an empty
        // tip.
        item->setToolTip(1, ToQString(d.First.value_or(Text())));
        item->setToolTip(2, ToQString(d.Second.value_or(Text())));
    }
    for (int c = 0; c < 4; ++c) {
        list_->resizeColumnToContents(c);
    }
    const std::size_t count = comparison_.Differences.size();
    takeAll_->setEnabled(count > 0);
    restore_->setEnabled(count > 0);
    // Starts disabled; selecting a line below runs the handler that enables it again if the take
    // is allowed.
    takeValue_->setEnabled(false);
    if (count == 0) {
        Say(UiText(language_, Msg::CompareNoDifferences));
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
    // Several differences can belong to one row, for instance its value and its group; the set
    // keeps each row once and in ascending order.
    std::set<std::size_t> rows;
    for (std::size_t i = 0; i < comparison_.Differences.size(); ++i) {
        if (const std::optional<std::size_t> row = TableRowOf(doc_, comparison_, i)) {
            rows.insert(*row);
        }
    }
    // With no rows found this passes an empty list, which differs from nullopt: nullopt lifts the
    // limit.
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
    // Looked up before the take, while the comparison still matches the document.
    const std::optional<std::size_t> row = TableRowOf(doc_, comparison_, *i);
    const TakeRefusal refusal = TakeDifference(doc_, comparison_, *i, hooks_.ExpertMode());
    if (refusal != TakeRefusal::None) {
        Say(ToQString(TakeRefusalText(refusal, language_)));
        return;
    }
    hooks_.Changed(HistoryStep{ChangeKind::Value, *row, false, false, false});
    Refresh();
}

void CompareWindow::TakeAll() {
    // Refresh replaces comparison_, so the count for the message is saved first.
    const std::size_t before = comparison_.Differences.size();
    const TakeAllResult result = TakeAllDifferences(doc_, comparison_, hooks_.ExpertMode());
    if (result.Taken > 0) {
        // The history step names the row of the first difference, or row 0 when that has none. If
        // nothing was taken, no step is reported.
        std::size_t first = 0;
        if (const std::optional<std::size_t> row = TableRowOf(doc_, comparison_, 0)) {
            first = *row;
        }
        hooks_.Changed(HistoryStep{ChangeKind::Value, first, false, false, true});
    }
    Refresh();
    // Comes after Refresh, since selecting a line there overwrites the status text. With five
    // differences, three taken and two refused, the message gets 3 and 5 and the sentence about
    // the others is added.
    const QString taken = UiText(language_, Msg::CompareTaken).arg(result.Taken).arg(before);
    Say(result.Refused == 0 ? taken : taken + " " + UiText(language_, Msg::CompareOthersListed));
}

}  // namespace kt
