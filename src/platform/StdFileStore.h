#pragma once
// The file store on the standard library: paths are the program's 8-bit path texts, passed to
// the system as they are.

#include "platform/FileStore.h"

namespace kt {

class StdFileStore : public FileStore {
  public:
    // Writes into a new file beside the target (the file a symbolic link leads to, so that the
    // link stays a link) and renames it over the target only once every byte is written.
    void WriteAllAtomically(const std::string& path, const std::string& bytes) override;
    bool CopyNoOverwrite(const std::string& from, const std::string& to) override;
    bool MakeFolder(const std::string& path) override;
    bool Exists(const std::string& path) override;
};

// The file that path names after following symbolic links (path itself when it is no link or
// leads nowhere).
std::string LinkTarget(const std::string& path);

}  // namespace kt
