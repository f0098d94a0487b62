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

// The same lines kept in one text, each line a view into it: a split without a text per line,
// for the readings that look at every line once.
class TextLines {
  public:
    TextLines() = default;
    explicit TextLines(std::string_view bytes);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Line i (from 0); valid while the lines live.
    std::string_view operator[](std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(start, ends_[i] - start);
    }
    // All lines together (without their line ends), for room to copy them into.
    std::size_t TextSize() const { return text_.size(); }

    class Iterator {
      public:
        Iterator(const TextLines& lines, std::size_t i) : lines_(&lines), i_(i) {}
        std::string_view operator*() const { return (*lines_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return i_ != other.i_; }

      private:
        const TextLines* lines_;
        std::size_t i_;
    };
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, size()); }

  private:
    Text text_;                      // the lines one after another
    std::vector<std::size_t> ends_;  // where each line ends in text_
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
