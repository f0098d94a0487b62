#pragma once
// File stores for the writer tests: a temporary folder that cleans up after itself, and a
// FileStore on the real file system that can be told to fail part-way through a write.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "platform/Errors.h"
#include "platform/FileStore.h"

namespace kt::test {

class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        static const unsigned run = std::random_device{}();
        path_ = std::filesystem::temp_directory_path() /
                ("kt-writer-" + std::to_string(run) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder path with a trailing "/".
    std::string Path() const { return path_.string() + "/"; }

  private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes a temporary file beside the target and renames it over the target. With FailAfter
// set, the write stops after that many bytes as a full disk would stop it.
class DiskFileStore : public FileStore {
  public:
    std::optional<std::size_t> FailAfter;

    void WriteAllAtomically(const std::string& path, const std::string& bytes) override {
        const std::string temp = path + ".saving";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) {
                throw InOutError("cannot create " + temp);
            }
            if (FailAfter && *FailAfter < bytes.size()) {
                out.write(bytes.data(), static_cast<std::streamsize>(*FailAfter));
                out.close();
                std::filesystem::remove(temp);
                throw InOutError("Auf dem Datentr\xE4ger ist kein Platz mehr");
            }
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                throw InOutError("write error on " + temp);
            }
        }
        std::error_code ec;
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            std::filesystem::remove(temp, ec);
            throw InOutError(ec.message());
        }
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

}  // namespace kt::test
