#pragma once
// The file store of the program: the standard library and, on POSIX systems, the system's own
// calls. Paths are the program's 8-bit path texts, passed to the system as they are, so a
// name that is no valid UTF-8 names the same file when it is written.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/FileStore.h"

namespace kt {

class StdFileStore : public FileStore {
  public:
    // How long Lock waits for a lock that another program holds. A save of a large file takes
    // well under a second; a lock held longer belongs to a program that is stuck or asking.
    static constexpr std::chrono::milliseconds kLockWait{5000};
    explicit StdFileStore(std::chrono::milliseconds lockWait = kLockWait) : lockWait_(lockWait) {}

    // The normal case: a new file beside the target (the file a link leads to), written and
    // flushed to the disk, given the target's mode, owner, group and extended attributes, and
    // renamed over the target. Where the new file could not be the same file (the target has
    // more than one hard link, or its owner, group or an attribute cannot be given to a new
    // file), the bytes are written into the target itself instead, after a copy of its old
    // content has been made beside it, read back and named as InterruptedSaveCopy finds it; a
    // write that fails part-way is undone, and the copy goes only once the new content is
    // complete and on the disk (a write cut short leaves it; while it is there, no write in
    // place begins: FileProblem::Other). A target that is write-
    // protected is refused (FileProblem::NotWritable), as is one that is no plain file, and one
    // that only takes appends (FileProblem::AppendOnly). The temporary files that earlier,
    // killed writes of the file left beside it go first (see RemoveStaleTemporaries).
    void WriteAllAtomically(const std::string& path, const std::string& bytes) override;
    // Never replaces an existing file (the name is taken as one step); raises FileError with
    // the cause when the copy cannot be made or does not read back the same. The copy is
    // written under a temporary name and takes its own only when it is whole and on the disk;
    // stale temporaries of earlier copies of the same file (to's folder, from's name + "_")
    // go first.
    bool CopyNoOverwrite(const std::string& from, const std::string& to) override;
    // Raises FileError with the cause when the folder cannot be made.
    bool MakeFolder(const std::string& path) override;
    bool Exists(const std::string& path) override;
    FileLock Lock(const std::string& path) override;

  private:
    std::chrono::milliseconds lockWait_;
};

// The file that path names after following symbolic links (path itself when it is no link or
// leads nowhere).
std::string LinkTarget(const std::string& path);

// The name of a temporary file beside the file called name: hidden, recognisable, unique in
// this process, and never longer than nameLimit bytes (the file system's limit for a name).
std::string TemporaryName(const std::string& name, std::size_t nameLimit);

// Removes the temporary files in folder (TemporaryName's pattern) whose name part is stem (with
// stemIsPrefix: begins with it) and that were last written before this process began: what
// writes cut short (a killed program) left behind. Writes of this process and the copy of an
// interrupted write in place are never touched.
void RemoveStaleTemporaries(const std::string& folder, const std::string& stem,
                            std::size_t nameLimit, bool stemIsPrefix);

// The copy of the old content that a write in place of the file at path left behind when it was
// cut short; none when there is none. A file of that name always holds the whole old content.
std::optional<std::string> InterruptedSaveCopy(const std::string& path);
// True when there is no such copy or the file holds the same bytes (the write had not begun).
bool InterruptedSaveChangedNothing(const std::string& path);
// Writes the copy's content back into the file (in place, as the write went) and removes the
// copy. Raises FileError when it cannot.
void PutBackInterruptedSave(const std::string& path);
// Removes the copy: the file as it is counts.
void DropInterruptedSave(const std::string& path);

}  // namespace kt
