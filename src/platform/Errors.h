#pragma once
// Run-time errors that abandon the rest of the current event's work. The event guard
// (qt/EventGuard.h) shows their text in a message box; the batch mode prints it.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Messages.h"

namespace kt {

// A message of the catalogue with its arguments, worded when it is shown.
struct Said {
    Msg Id;
    std::vector<Text> Args;
    Text In(Language language) const { return SayWith(language, Id, Args); }
};

// An error that knows its message by id, so that it can be shown in either language; what()
// is the German text.
class SaidError {
  public:
    virtual ~SaidError() = default;
    const std::optional<Said>& Message() const { return said_; }

  protected:
    SaidError() = default;
    explicit SaidError(Said said) : said_(std::move(said)) {}

  private:
    std::optional<Said> said_;
};

// A position, count or index outside its range (a 16-bit position above 65535, a table slot
// outside the table).
class RangeError : public std::runtime_error, public SaidError {
  public:
    explicit RangeError(const std::string& what = "Range check error") : std::runtime_error(what) {}
    explicit RangeError(Said said)
        : std::runtime_error(said.In(Language::German)), SaidError(std::move(said)) {}
};

// An arithmetic result that does not fit its 16-bit or 8-bit type.
class OverflowError : public std::runtime_error, public SaidError {
  public:
    explicit OverflowError(const std::string& what = "Integer overflow")
        : std::runtime_error(what) {}
    explicit OverflowError(Said said)
        : std::runtime_error(said.In(Language::German)), SaidError(std::move(said)) {}
};

// A failed file operation (open, read, write, copy).
class InOutError : public std::runtime_error, public SaidError {
  public:
    explicit InOutError(const std::string& what) : std::runtime_error(what) {}
    explicit InOutError(Said said)
        : std::runtime_error(said.In(Language::German)), SaidError(std::move(said)) {}
    // what() in language.
    InOutError(Said said, Language language)
        : std::runtime_error(said.In(language)), SaidError(std::move(said)) {}
};

// What went wrong with a file, so that a message can say it in the interface language.
enum class FileProblem {
    Other,           // what() holds the system's text
    NotWritable,     // the file is write-protected (mode, immutable, read-only file system)
    NoPermission,    // the folder may not be written to
    DiskFull,        // no room left (or a file size limit reached)
    NameTooLong,     // a name longer than the file system allows
    NotRegularFile,  // a device, a pipe or a socket where a file should be
    IsFolder,        // a folder where a file should be
    AppendOnly,      // the file only takes appends (chattr +a): it cannot be rewritten
    Locked,          // another program holds the file's lock and did not let go in time
};

// A failed file operation whose cause is known; what() is the system's text.
class FileError : public InOutError {
  public:
    FileError(FileProblem problem, const std::string& what) : InOutError(what), problem_(problem) {}
    FileProblem Problem() const { return problem_; }

  private:
    FileProblem problem_;
};

// The row table is full (701 rows); the row was not added.
class TableFullError : public RangeError {
  public:
    explicit TableFullError(const std::string& what) : RangeError(what) {}
    explicit TableFullError(Said said) : RangeError(std::move(said)) {}
};

// The text of an error in language: its catalogue message when it has one, else what().
inline Text ErrorText(const std::exception& e, Language language) {
    if (const auto* said = dynamic_cast<const SaidError*>(&e); said && said->Message()) {
        return said->Message()->In(language);
    }
    return e.what();
}

}  // namespace kt
