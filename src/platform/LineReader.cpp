#include "platform/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/Errors.h"
#include "platform/SystemPath.h"

namespace kt {

std::vector<Text> SplitTextLines(std::string_view bytes) {
    const std::size_t eof = bytes.find('\x1a');
    if (eof != std::string_view::npos) {
        bytes = bytes.substr(0, eof);
    }
    std::vector<Text> lines;
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) {
            end = bytes.size();
        }
        const std::string_view part = bytes.substr(start, end - start);
        // The pieces between the CRs, copied at once (a CR LF file has one CR per line).
        Text line;
        std::size_t cr = part.find('\r');
        if (cr == std::string_view::npos) {
            line.assign(part);
        } else {
            line.reserve(part.size() - 1);
            std::size_t from = 0;
            while (cr != std::string_view::npos) {
                line.append(part.substr(from, cr - from));
                from = cr + 1;
                cr = part.find('\r', from);
            }
            line.append(part.substr(from));
        }
        if (!lastLine || !line.empty()) {
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

namespace {

// InOutError for a folder and anything that is no plain file.
void CheckPlainFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(SystemPath(path), ec);
    if (std::filesystem::is_directory(status)) {
        throw InOutError(Said{Msg::FileIsFolder, {path}});
    }
    // A pipe would block the reading until some other program writes into it, and a device
    // such as /dev/zero never ends: only plain files are read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw InOutError(Said{Msg::FileNotPlain, {path}});
    }
}

[[noreturn]] void ThrowNotOpened(const std::string& path, int err) {
    throw InOutError(
        Said{Msg::FileCannotOpen,
             {path, err != 0 ? " (" + std::string(std::strerror(err)) + ")" : std::string()}});
}

// Opens a plain file for reading; InOutError for a folder, anything that is no plain file, and a
// file that cannot be opened.
std::ifstream OpenPlainFile(const std::string& path) {
    CheckPlainFile(path);
    std::ifstream in(SystemPath(path), std::ios::binary);
    if (!in) {
        ThrowNotOpened(path, errno);
    }
    return in;
}

// A C file, closed when it goes.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void CheckReadableFile(const std::string& path) {
    OpenPlainFile(path);
}

std::string ReadFileBytes(const std::string& path) {
    // Read through a C file straight into the text: a stream costs more to set up than a
    // model file costs to read, and the check reads thousands of them.
    CheckPlainFile(path);
    errno = 0;
#ifdef _WIN32
    const std::unique_ptr<std::FILE, FileCloser> file(_wfopen(SystemPath(path).c_str(), L"rb"));
#else
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
#endif
    if (!file) {
        ThrowNotOpened(path, errno);
    }
    std::string bytes;
    std::size_t size = 0;
    std::size_t room = 16384;
    for (;;) {
        bytes.resize(size + room);
        const std::size_t got = std::fread(bytes.data() + size, 1, room, file.get());
        size += got;
        if (got < room) {
            break;
        }
        room = std::min<std::size_t>(2 * room, 1 << 24);
    }
    bytes.resize(size);
    if (std::ferror(file.get()) != 0) {
        throw InOutError(Said{Msg::FileReadError, {path}});
    }
    return bytes;
}

std::vector<Text> ReadTextFileLines(const std::string& path) {
    return SplitTextLines(ReadFileBytes(path));
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(SystemPath(path), ec);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(SystemPath(path), ec);
    if (ec) {
        return path;
    }
    // "." steps go; ".." steps stay, since a step back from a link leads elsewhere than its
    // name says.
    std::filesystem::path clean;
    for (const std::filesystem::path& part : whole) {
        if (part != ".") {
            clean /= part;
        }
    }
    return PathText(clean);
}

}  // namespace kt
