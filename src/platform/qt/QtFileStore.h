#pragma once
// The save command's file operations on Qt: QSaveFile for the atomic write, QFile::copy and
// QDir::mkpath for the backup copy.

#include "platform/FileStore.h"

namespace kt {

class QtFileStore : public FileStore {
  public:
    // Writes into a temporary file beside path and renames it over path only when every byte
    // was written; on failure the temporary file is discarded and InOutError gives the reason.
    void WriteAllAtomically(const std::string& path, const std::string& bytes) override;
    bool CopyNoOverwrite(const std::string& from, const std::string& to) override;
    bool MakeFolder(const std::string& path) override;
    bool Exists(const std::string& path) override;
};

}  // namespace kt
