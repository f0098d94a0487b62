#include "platform/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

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
        Text line;
        if (part.find('\r') == std::string_view::npos) {
            line.assign(part);
        } else {
            line.reserve(part.size());
            for (char c : part) {
                if (c != '\r') {
                    line.push_back(c);
                }
            }
        }
        if (!lastLine || !line.empty()) {
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

namespace {

// Opens a plain file for reading; InOutError for a folder, anything that is no plain file, and a
// file that cannot be opened.
std::ifstream OpenPlainFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(SystemPath(path), ec);
    if (std::filesystem::is_directory(status)) {
        throw InOutError("Datei kann nicht gelesen werden (ein Ordner): " + path);
    }
    // A pipe would block the reading until some other program writes into it, and a device
    // such as /dev/zero never ends: only plain files are read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw InOutError("Datei kann nicht gelesen werden (keine gew\xF6hnliche Datei): " + path);
    }
    std::ifstream in(SystemPath(path), std::ios::binary);
    if (!in) {
        const int err = errno;
        throw InOutError(
            "Datei kann nicht ge\xF6"
            "ffnet werden: " +
            path + (err != 0 ? " (" + std::string(std::strerror(err)) + ")" : ""));
    }
    return in;
}

}  // namespace

void CheckReadableFile(const std::string& path) {
    OpenPlainFile(path);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in = OpenPlainFile(path);
    std::string bytes;
    char block[65536];
    do {
        in.read(block, sizeof block);
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    } while (in);
    if (in.bad()) {
        throw InOutError("Lesefehler in " + path);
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
