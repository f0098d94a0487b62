#pragma once
// Text files as the program reads them: a line ends at LF, a CR before the LF is not part of
// the line, a lone CR inside a line is dropped, and a byte 26 ends the file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageSink.h"

namespace kt {

// Splits file bytes into lines by the rule above. A last line without LF counts when not empty.
std::vector<Text> SplitTextLines(std::string_view bytes);

// The same lines as views, for the readings that look at every line once: a line is a view into
// bytes, or (a line whose CRs are dropped) into a text of the object's own. bytes must outlive
// the lines. Moved, never copied (the views would point into the copy's source).
class TextLines {
  public:
    TextLines() = default;
    explicit TextLines(std::string_view bytes);
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;
    TextLines(TextLines&&) = default;
    TextLines& operator=(TextLines&&) = default;

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // Line i (from 0); valid while the lines and their bytes live.
    std::string_view operator[](std::size_t i) const { return lines_[i]; }
    // The bytes of all lines together (without their line ends).
    std::size_t TextSize() const { return textSize_; }

    std::vector<std::string_view>::const_iterator begin() const { return lines_.begin(); }
    std::vector<std::string_view>::const_iterator end() const { return lines_.end(); }

  private:
    std::vector<std::string_view> lines_;
    // The lines that lose CRs inside them, one after another; its room is made before any view
    // into it, so that the views stay where they point.
    std::vector<char> own_;
    std::size_t textSize_ = 0;
};

// Reads the whole file as bytes; raises InOutError with a clear text when it cannot be read
// or is no plain file (a folder, a pipe, a device).
std::string ReadFileBytes(const std::string& path);

// Raises what ReadFileBytes raises for a path it cannot read, without reading the file.
void CheckReadableFile(const std::string& path);

// ReadFileBytes followed by SplitTextLines.
std::vector<Text> ReadTextFileLines(const std::string& path);

// True when a file (not a folder) exists at path.
bool FileExists(const std::string& path);

// path as a whole path: a relative one is taken from the current folder, without its "."
// steps. An empty path stays empty.
std::string AbsolutePath(const std::string& path);

}  // namespace kt
