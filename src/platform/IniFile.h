#pragma once
// The settings file: "[Section]" lines open a section, "key=value" lines hold its values.
// Section and key names compare ignoring ASCII case; lines are trimmed when read, and the first
// occurrence of a key in the first matching section counts. Every write rewrites the file at
// once through the file store, so the file is always either the old or the new whole (and a
// link stays a link); the first write creates it. The lines are kept between the reads and
// writes and read again only when the file has changed on disk, so that each read and each
// write costs one pass over the file whatever its size.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileIdentity.h"
#include "platform/FileStore.h"
#include "platform/MessageSink.h"

namespace kt {

class IniFile {
  public:
    // files serves the writes and must outlive the object.
    IniFile(std::string path, FileStore& files) : path_(std::move(path)), files_(files) {}

    const std::string& Path() const { return path_; }
    // The language of the error that a failed write raises (German by default).
    void SetGermanUi(bool germanUi) { germanUi_ = germanUi; }

    // The value, or def when the file, section or key is missing (or the file unreadable).
    Text ReadString(const Text& section, const Text& key, const Text& def) const;
    // The value as a decimal whole number, or def when missing or not a whole number.
    int ReadInteger(const Text& section, const Text& key, int def) const;
    // ReadInteger != 0, or def when missing or not a whole number.
    bool ReadBool(const Text& section, const Text& key, bool def) const;

    // Sets the key, keeping every other line: an existing key's line is replaced, a new key is
    // added at the end of its section, a new section is appended. A CR or LF in the value
    // becomes a blank, so a value never adds lines. Raises InOutError with the text
    // "In <path> kann nicht geschrieben werden" (English: "Cannot write to <path>") when the
    // file cannot be written; once told, the same failure is not raised again until a write
    // has worked, so that the handlers of one closing report it once.
    void WriteString(const Text& section, const Text& key, const Text& value);
    // Sets several keys of one section in a single rewrite of the file.
    void WriteStrings(const Text& section, const std::vector<std::pair<Text, Text>>& keysAndValues);
    void WriteInteger(const Text& section, const Text& key, int value);
    // Writes "1" or "0".
    void WriteBool(const Text& section, const Text& key, bool value);

  private:
    // The file's lines, read again only when the file is not what it was when they were read or
    // written; none when it cannot be read.
    const std::vector<Text>* Lines() const;

    std::string path_;
    FileStore& files_;
    bool germanUi_ = true;
    bool failureTold_ = false;
    mutable std::optional<std::vector<Text>> lines_;
    mutable std::optional<FileIdentity> linesFrom_;
};

}  // namespace kt
