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

#include <sys/stat.h>

namespace kt {

namespace {

// The number of LFs in bytes, found a block at a time.
std::size_t CountLineEnds(std::string_view bytes) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos;
         at = bytes.find('\n', at + 1)) {
        ++count;
    }
    return count;
}

// Calls take(line) for every line of bytes by the rule above: the line without its line end,
// but still with any CR inside it, which ForEachPiece drops.
template <class Take>
void ForEachLine(std::string_view bytes, Take take) {
    const std::size_t eof = bytes.find('\x1a');
    if (eof != std::string_view::npos) {
        bytes = bytes.substr(0, eof);
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) {
            end = bytes.size();
        }
        std::string_view part = bytes.substr(start, end - start);
        if (!part.empty() && part.back() == '\r') {
            part.remove_suffix(1);
        }
        // A last line without LF counts when something is left of it.
        if (!lastLine || part.find_first_not_of('\r') != std::string_view::npos) {
            take(part);
        }
        start = end + 1;
    }
}

// Calls piece(text) for each run of line between the CRs it drops, in order, so that the pieces
// are copied at once.
template <class Piece>
void ForEachPiece(std::string_view line, Piece piece) {
    std::size_t from = 0;
    for (std::size_t cr = line.find('\r'); cr != std::string_view::npos;
         cr = line.find('\r', from)) {
        piece(line.substr(from, cr - from));
        from = cr + 1;
    }
    piece(line.substr(from));
}

}  // namespace

std::vector<Text> SplitTextLines(std::string_view bytes) {
    std::vector<Text> lines;
    lines.reserve(CountLineEnds(bytes) + 1);
    ForEachLine(bytes, [&lines](std::string_view part) {
        Text& line = lines.emplace_back();
        line.reserve(part.size());
        ForEachPiece(part, [&line](std::string_view piece) { line.append(piece); });
    });
    return lines;
}

TextLines::TextLines(std::string_view bytes) {
    lines_.reserve(CountLineEnds(bytes) + 1);
    const char* const end = bytes.data() + bytes.size();
    ForEachLine(bytes, [this, end](std::string_view part) {
        if (part.find('\r') == std::string_view::npos) {
            lines_.push_back(part);
        } else {
            // A line that drops CRs inside it (rare: a CR LF line drops only its last one).
            // The room is made once, for all the bytes left, so that no view into it moves.
            if (own_.capacity() == 0) {
                own_.reserve(static_cast<std::size_t>(end - part.data()));
            }
            const std::size_t start = own_.size();
            ForEachPiece(part, [this](std::string_view piece) {
                own_.insert(own_.end(), piece.begin(), piece.end());
            });
            lines_.emplace_back(own_.data() + start, own_.size() - start);
        }
        textSize_ += lines_.back().size();
    });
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

// The size of an open file as the system knows it; 0 when it does not say.
std::size_t KnownSize(std::FILE* file) {
#ifdef _WIN32
    struct _stat64 st {};
    if (_fstat64(_fileno(file), &st) != 0 || st.st_size < 0) {
        return 0;
    }
#else
    struct stat st {};
    if (::fstat(fileno(file), &st) != 0 || st.st_size < 0) {
        return 0;
    }
#endif
    return static_cast<std::size_t>(st.st_size);
}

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
    // The reads go straight into the text, without the file's own buffer.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    // Room for the whole file and one byte more, so that a single read ends where the file
    // does; a file that grows meanwhile is read on in larger steps.
    std::string bytes;
    std::size_t size = 0;
    const std::size_t known = KnownSize(file.get());
    std::size_t room = known > 0 ? known + 1 : 16384;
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
