#pragma once
// The file operations of the save command, behind an interface so that the core stays free of
// the toolkit: the window passes a Qt implementation (platform/qt/QtFileStore.h), the tests a
// double on a temporary folder. Paths are the program's 8-bit path texts.

#include <string>

namespace kt {

class FileStore {
  public:
    virtual ~FileStore() = default;
    // Replaces the file at path by bytes as one step: either the new content is complete in
    // place, or the old file is untouched. Raises InOutError with the reason on failure.
    virtual void WriteAllAtomically(const std::string& path, const std::string& bytes) = 0;
    // Copies from to to; false when to already exists (it is left alone) or the copy fails.
    virtual bool CopyNoOverwrite(const std::string& from, const std::string& to) = 0;
    // Creates the folder and any missing parents; true when it exists afterwards.
    virtual bool MakeFolder(const std::string& path) = 0;
    // True when a file or folder exists at path.
    virtual bool Exists(const std::string& path) = 0;
};

}  // namespace kt
