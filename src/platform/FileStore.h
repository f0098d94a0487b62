#pragma once
// The file operations of the save command and the settings file, behind an interface so that
// tests can put a double in their place. Paths are the program's 8-bit path texts and reach
// the system as the same bytes (platform/StdFileStore.h serves the window and the batch).

#include <string>

#include "platform/FileLock.h"

namespace kt {

class FileStore {
  public:
    virtual ~FileStore() = default;
    // Replaces the content of the file at path by bytes: either the new content is complete
    // in place, or the old content is untouched. A link is followed and stays a link, and the
    // file stays the same file as far as the system allows (mode, owner, group, extended
    // attributes, other hard links). Raises InOutError (a FileError where the cause is known)
    // on failure.
    virtual void WriteAllAtomically(const std::string& path, const std::string& bytes) = 0;
    // Copies from to to and reads the copy back; false when to already exists (it is left
    // alone) or the copy fails. A store may raise FileError instead to say why it failed.
    virtual bool CopyNoOverwrite(const std::string& from, const std::string& to) = 0;
    // Creates the folder and any missing parents; true when it exists afterwards. A store may
    // raise FileError instead of returning false to say why it failed.
    virtual bool MakeFolder(const std::string& path) = 0;
    // True when a file or folder exists at path.
    virtual bool Exists(const std::string& path) = 0;
    // The advisory lock of the file at path for one read-modify-write (see FileLock): another
    // run of the program that asks for it waits until it is released. A store whose files no
    // other program shares holds nothing. Raises FileError (FileProblem::Locked) when another
    // program keeps it too long.
    virtual FileLock Lock(const std::string& path) {
        (void)path;
        return FileLock();
    }
};

}  // namespace kt
