#pragma once
// Stand-ins for the program's message boxes and file store, shared by the benchmark programs.

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Errors.h"
#include "platform/FileStore.h"
#include "platform/MessageSink.h"

namespace kt::bench {

// Counts the messages instead of showing them; every question is answered No.
class CountingSink : public MessageSink {
  public:
    void ShowMessage(const Text& message) override {
        ++Messages;
        Last = message;
    }
    bool AskQuestion(const Text&) override { return false; }
    int Messages = 0;
    Text Last;
};

// A FileStore on the standard library: writes through a temporary file renamed over the
// target, as the program's own store does.
class StdFileStore : public FileStore {
  public:
    void WriteAllAtomically(const std::string& path, const std::string& bytes) override {
        const std::string temp = path + ".saving";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                throw InOutError("cannot write " + temp);
            }
        }
        std::filesystem::rename(temp, path);
    }
    bool CopyNoOverwrite(const std::string& from, const std::string& to) override {
        std::error_code ec;
        return std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec);
    }
    bool MakeFolder(const std::string& path) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return std::filesystem::is_directory(path, ec);
    }
    bool Exists(const std::string& path) override {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }
};

}  // namespace kt::bench
