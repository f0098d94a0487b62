#pragma once
// The parameter file reader. It is not an XML parser: it scans at most the first two tags of
// each line and decides whether the line starts a new row or belongs to the row before it.
// Every line's exact bytes go into a row source, so the writer can give them back unchanged.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "paramfile/RowTable.h"
#include "platform/LineReader.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"

namespace kt {

// The most characters the reader takes from a line behind its first tag; the rest of the line
// is cut off and lost to the value and the element path.
inline constexpr std::size_t kMaxTakenText = 5000;

// True when the reader takes every line of source whole: no line holds more than kMaxTakenText
// characters behind its first tag.
bool ReaderTakesWholeLines(std::string_view source);

// TakeTag results.
enum TakeTagResult : int {
    kTagAndMore = 0,  // a tag was taken and more text follows it
    kTagError = 1,    // message shown, nothing taken
    kTagLineEnd = 2,  // a tag was taken and the line is used up
    kTextTaken = 4,   // text was taken (no tag, or an opening tag with text and no "</")
};

// State of one reading. Rest, FirstTag, SecondTag, TextPart and FirstName are views into the
// line being read: they hold while the line is read (an observer sees them then), and are
// empty in the state a reading returns.
struct ReaderState {
    Text ElementPath;  // "\project\Rotor"
    int Depth = 0;
    std::uint16_t LineNumber = 0;
    std::optional<std::size_t> LastReadRow;
    std::string_view Rest;
    std::string_view FirstTag;
    std::string_view SecondTag;
    std::string_view TextPart;
    std::string_view FirstName;        // the first tag's name (TagNameView of FirstTag)
    Language Lang = Language::German;  // the language of the reader's messages
};

// Scans rest for one tag; see TakeTagResult. Changes rest, tag and text.
int TakeTag(Text& rest, Text& tag, Text& text, std::uint16_t lineNumber, MessageSink& sink,
            Language language = Language::German);
// The same on views: tag and text become views into rest as it was, rest a part of itself;
// tag stays as it was when the tag is refused.
int TakeTagView(std::string_view& rest, std::string_view& tag, std::string_view& text,
                std::uint16_t lineNumber, MessageSink& sink, Language language = Language::German);

// The tag trimmed, without its first and last character: "Rotor edit=\"yes\"", "/Rotor".
Text TagInner(const Text& tag);

// TagInner cut before its first blank: "Rotor", "/Rotor", "?xml", "Rotor/".
Text TagName(const Text& tag);
// The same as a view into tag.
std::string_view TagNameView(std::string_view tag);
// True when closing, the name in a closing tag ("/Rotor"), closes the element name ("Rotor").
bool ClosesElement(std::string_view closing, std::string_view name);

// 1-based position of the last occurrence of ch in text; 1 when there is none.
std::uint16_t LastPosOf(char ch, const Text& text);

// The per-line path and depth step (one call per line, before BuildRow).
void TrackElementPath(ReaderState& state, MessageSink& sink);

// The per-line row step: a new row, a continuation of LastReadRow, or nothing ("filter").
void BuildRow(ReaderState& state, std::string_view line, RowTable& table);

// Told about every line of a reading, for tools that report by line number: LineStarting before
// the line is scanned (state.LineNumber is its number; a message shown while it is read belongs
// to it), LineRead after it has made a row, joined a row or been dropped. The state is the
// reading's own and lives until ReadRows returns.
class ReadObserver {
  public:
    virtual ~ReadObserver() = default;
    virtual void LineStarting(const ReaderState& state) = 0;
    virtual void LineRead(const ReaderState& state, const RowTable& table) = 0;
};

// The row that holds line `line` (1-based) of the file that was read: the row that began at the
// greatest line at or before it, wherever the row stands now. None when no row began there (an
// empty table, rows that the program made itself).
std::optional<std::size_t> RowOfLine(const RowTable& table, std::size_t line);

// Reads all lines into table (emptied first), showing the reader's messages in language,
// including the closing "Gruppenende fehlt irgendwo!" report. Raises TableFullError past
// kMaxRows rows; a file it refuses raises RangeError or OverflowError with a catalogue message.
ReaderState ReadRows(const std::vector<Text>& lines, RowTable& table, MessageSink& sink,
                     ReadObserver* observer = nullptr, Language language = Language::German);
// The same for lines split into one text.
ReaderState ReadRows(const TextLines& lines, RowTable& table, MessageSink& sink,
                     ReadObserver* observer = nullptr, Language language = Language::German);

}  // namespace kt
