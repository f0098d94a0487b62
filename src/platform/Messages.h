#pragma once
// The message catalogue: every text that the program shows, by id, in German and in English.
// A text may hold numbered placeholders %1 to %9, filled in by Say; both forms of one id hold
// the same placeholders. German texts are Windows-1252 (the program's text type); the designed
// German texts are kept as they are and the English ones are their twins.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace kt {

// The interface language.
enum class Language { German, English };

// German when german is true.
constexpr Language LanguageOf(bool german) {
    return german ? Language::German : Language::English;
}

enum class Msg : std::size_t {
    // Files
    FileIsFolder,
    FileNotPlain,
    FileCannotOpen,
    FileReadError,
    FileUtf16,
    FileTextAfterEof,
    FileLoneCr,
    IniCannotWrite,
    UnknownError,
    SmokeGroup,
    HelpOverflow,
    // Saving
    SaveFailed,
    SavePreviousUnchanged,
    SaveChangedMeanwhile,
    SaveNoBackupAnyway,
    BackupUnknownReason,
    BackupFileInTheWay,
    BackupNoFolder,
    BackupCopyFailed,
    BackupCopyFailedBecause,
    BackupNameTooLong,
    BackupNamesTaken,
    ProblemNotWritable,
    ProblemNoPermission,
    ProblemDiskFull,
    ProblemNameTooLong,
    ProblemNotRegularFile,
    ProblemIsFolder,
    ProblemAppendOnly,
    ProblemLocked,
    FacesConverted,
    FacesNotConverted,
    InterruptedSaveQuestion,
    InterruptedSaveKept,
    SaveEndMarkDropped,
    // Reader
    ReaderTagError,
    ReaderNesting,
    ReaderUnclosed,
    ReaderTooManyLines,
    ReaderLineTooLong,
    ReaderLineRefused,
    TableFull,
    FileTooManyRows,
    // Window and table texts
    SearchPrompt,
    SearchStop,
    SearchQuestion,
    NoFilterActive,
    FirstGroup,
    ReportNewElements,
    ReportOrderChanged,
    CaptionValueN,
    CaptionX,
    CaptionY,
    CaptionZ,
    CaptionTitle,
    CaptionFile,
    TableValueHeader,
    TipNewElement,
    TipWriteProtected,
    MisfitWholeValue,
    MisfitPartOf,
    MisfitOnePart,
    MisfitParts,
    MisfitNotDecimal,
    MisfitNotInteger,
    MisfitEmpty,
    ValueLineTooLong,
    ValueOldNotFound,
    PasteNoFit,
    PasteTakesCharacters,
    PasteTakesWholeNumbers,
    PasteTakesNumbers,
    CharactersNotStorable,
    // Buttons, history and status
    TipNewElementButton,
    TipExpert,
    TipModellEdit,
    CaptionFolder,
    TipOpen,
    TipSave,
    TipLanguage,
    TipCompare,
    SaveAsCommand,
    SaveAsTip,
    SaveAsTitle,
    NoRecentFiles,
    RecentFileGone,
    KeyCtrl,
    KeyShift,
    HistoryUndo,
    HistoryRedo,
    HistoryValue,
    HistoryWriteProtection,
    HistoryNewElement,
    DiskReloaded,
    DiskChanged,
    DiskMissing,
    StepOutsideView,
    NothingStartedFile,
    NothingStartedFolder,
    // The problem list and its button
    ListClose,
    TipProblems,
    // Dialogs
    ButtonYes,
    ButtonNo,
    ButtonSave,
    ButtonDiscard,
    ButtonCancel,
    ButtonOverwrite,
    ButtonReload,
    ButtonShow,
    ListLine,
    ListMessage,
    ListHint,
    MessagesOpening,
    MessagesSaving,
    TipEditFile,
    TipRecentFiles,
    StatusHide,
    ImageFormat,
    ImageNotWritten,
    ImageIsFolder,
    ImageNoFolder,
    FileNotFound,
    NoDisplay,
    DiskChangedOverwrite,
    AskSaveChanges,
    // Batch command line
    UsageProblem,
    UsageUnknownOption,
    UsageUnknownWord,
    UsageArgumentCount,
    UsageAssignment,
    UsageTwoValues,
    UsageTooMany,
    UsageFormat,
    UsageIgnoreKind,
    UsageNeedsValue,
    NoDocumentation,
    DocumentationUnusable,
    SymlinkSkipped,
    NotOpened,
    NoRootElement,
    ConsoleNoWindow,
    // Model check findings
    CheckTag,
    CheckNesting,
    CheckUnclosed,
    CheckClosingTag,
    CheckUnknownElement,
    CheckDuplicateElement,
    CheckMissingElement,
    // --get, --set
    ValueNoElement,
    ValueNotUtf8,
    ValueNotStorable,
    ValueEmpty,
    ValueLineBreak,
    ValueAngleBrackets,
    ValueWriteProtected,
    ValueNoValue,
    ValueMisfitForce,
    ValueChangesReading,
    ValueNotStored,
    ValueTwice,
    WriteKeepsFile,
    WriteByte26,
    WriteLoneCr,
    WriteLfAlone,
    WriteNoLastLineEnd,
    WriteRewrites,
    DescribeUnknown,
    AddressNotFound,
    AddressMissing,
    AddressHeader,
    AddressAmbiguous,
    AddressLine,
    // Comparing with another version
    CompareTitle,
    CompareWithDisk,
    CompareWithBackup,
    CompareWithOther,
    CompareElement,
    CompareHere,
    CompareThere,
    CompareKind,
    CompareOnlyDiffering,
    CompareTakeValue,
    CompareTakeAll,
    CompareRestore,
    CompareNote,
    CompareNoDifferences,
    CompareTaken,
    CompareOthersListed,
    KindValue,
    KindOnlyHere,
    KindOnlyThere,
    KindMoved,
    KindEdit,
    KindGroup,
    KindColor,
    KindTexture,
    VersionDisk,
    VersionBackup,
    VersionOther,
    TakeOnlyHere,
    TakeNotInTable,
    TakeWriteProtected,
    TakeExpertOnly,
    TakeUnreadable,
    // --diff
    DiffNoBackup,
    DiffComparedWith,
    DiffLine,
    Count
};

// One entry of the catalogue.
struct MessageText {
    Msg Id;
    const char* German;   // Windows-1252
    const char* English;  // ASCII, and the ellipsis "\x85"
};

// Every entry, in the order of Msg.
std::span<const MessageText> AllMessages();

// The text of id in language with %1... replaced by args[0]...; a placeholder without an
// argument stays as it is.
Text Say(Language language, Msg id, std::initializer_list<std::string_view> args = {});

// The same with the arguments in a vector.
Text SayWith(Language language, Msg id, const std::vector<Text>& args);

// pattern with %1... replaced by args[0]...
Text FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args);
Text FillPlaceholders(std::string_view pattern, std::span<const std::string_view> args);

}  // namespace kt
