#pragma once
// The parameter file writer. Every row keeps the exact text of its file lines, so writing is a
// walk over the table: each row source is written as it is, followed by CR LF, except rows
// that are not part of the document (group header rows, new elements not yet given a value)
// and old-style faces lists, which are written as Face elements instead.

#include <exception>
#include <functional>
#include <string>

#include "paramfile/RowTable.h"
#include "platform/FileStore.h"
#include "platform/MessageSink.h"

namespace kt {

// Appends the Face elements (six lines each, CR LF after every line) for the old-style faces
// list of one row source: the text after its first ">" up to its closing tag, fields separated
// by ";", four per face (position; area; cw; normal), each trimmed; an empty normal becomes
// "0,1,0"; a face without position, area or cw is left out. Says that faces are converted
// and returns true when at least one Face element was made; otherwise appends nothing, shows
// nothing and returns false (the caller then writes the row source as it is).
bool ConvertFaces(Text& out, const Text& source, MessageSink& sink, Language language);

// True when the writer writes a row of this caption and these value entries: not a row marked
// "new" (an element not yet given a value), not a group header row.
bool RowIsWritten(const Text& caption, const SubItemList& subItems);

// The file content for the rows of ListView1: every row source followed by CR LF, skipping
// rows marked "new" and group header rows, converting faces rows (facesConverted is set when
// one was converted) and applying the revision stamp rule. A faces list whose lines the reader
// split between the faces row and the row of its closing tag is converted as one list. When
// the converted file would need more than kMaxRows rows (it could not be opened again), every
// list is written unchanged and one message in the interface language says why.
Text WriteRows(const RowTable& table, bool& facesConverted, MessageSink& sink,
               Language language = Language::German);

// Where the save button puts the copy of the previous file.
struct BackupLocation {
    std::string Folder;  // the target's folder + "backup" + separator
    std::string File;    // Folder + file name + "_" + time of day without ":" + ".xml"
};
// The folder part of targetPath reaches up to and including its last "/" (on Windows also its
// last "\" or ":"); the backup folder uses the separator that ends it, else the platform's own.
// timeOfDay is the locale's long time text, e.g. "14:05:33".
BackupLocation BackupLocationFor(const std::string& targetPath, const Text& timeOfDay);

// The name of the n-th backup copy of the same time (n from 2): "_" + n before the ".xml".
std::string NumberedBackupFile(const BackupLocation& backup, int n);

// The reason of a failed file operation in the interface language: the usual causes (not
// writable, no permission, disk full, name too long, not a regular file) in its own words,
// any other the system's text.
Text FileProblemText(const std::exception& error, Language language);

// The message of a save that wrote nothing: the path, the reason and that the file is unchanged.
Text SaveFailedText(const std::string& path, const Text& reason, Language language);

// Said by a save that was refused because another program changed the file after it was read.
Text ChangedMeanwhileText(Language language);

struct SaveResult {
    bool Written = false;         // the file now holds the document
    bool FacesConverted = false;  // written with Face elements: the caller opens it again
};

// The save command's file work: with makeBackup (save button, Ctrl+S) first the backup copy
// of an existing target (folder made as needed; a name already taken gets "_2", "_3", ... so
// that no copy is skipped or overwritten), then the rows written to targetPath through the
// file store. When no backup copy can be made, the user is asked "no backup copy could be
// made (reason); save anyway?"; No leaves the file untouched and Written false. When the
// content cannot be written the old file stays whole, a message names the path and the
// reason, and Written is false. A target that is no plain file (a folder, a device, a pipe;
// also behind a link) is refused the same way before anything is copied or written. Messages
// and questions are in the interface language (German when language).
// The whole save holds the file's lock (FileStore::Lock); a lock that another program keeps is
// told like a write that failed. unchangedOnDisk, when given, is asked right before the file is
// replaced; false refuses the save with ChangedMeanwhileText, the file untouched.
SaveResult SaveDocument(const RowTable& table, const std::string& targetPath, bool makeBackup,
                        const Text& timeOfDay, FileStore& files, MessageSink& sink,
                        Language language = Language::German,
                        const std::function<bool()>& unchangedOnDisk = nullptr);

}  // namespace kt
