#include "paramfile/Reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Errors.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

constexpr std::size_t kValueGrowthLimit = 100;
const Text kCutMarker = "*.*";

// Pos for one character: the same position, and the same RangeError past 16-bit positions,
// without the search for a text (several per line).
std::uint16_t PosOfChar(char ch, std::string_view hay) {
    const std::size_t at = hay.find(ch);
    return at == std::string_view::npos ? 0 : CheckWord(at + 1);
}

// TagInner and TagName without a copy: the reader asks for them several times per line.
std::string_view InnerView(std::string_view tag) {
    const std::string_view t = TrimView(tag);
    return t.size() < 2 ? std::string_view() : t.substr(1, t.size() - 2);
}

std::string_view NameView(std::string_view tag) {
    const std::string_view inner = InnerView(tag);
    const std::uint16_t blank = PosOfChar(' ', inner);
    return blank == 0 ? inner : inner.substr(0, blank - 1);
}

void Push(ReaderState& state, std::string_view name) {
    state.ElementPath += '\\';
    state.ElementPath += name;
    ++state.Depth;
}

void Pop(ReaderState& state) {
    const std::size_t cut = state.ElementPath.find_last_of("\\:");
    state.ElementPath.resize(cut == Text::npos ? 0 : cut);
    --state.Depth;
}

// A closing tag as first tag: pop when it matches the innermost open element, else report.
void MatchClosingTag(ReaderState& state, MessageSink& sink) {
    const std::size_t cut = state.ElementPath.find_last_of("\\:");
    const std::string_view innermost = cut == Text::npos
                                           ? std::string_view(state.ElementPath)
                                           : std::string_view(state.ElementPath).substr(cut + 1);
    const std::string_view inner = InnerView(state.FirstTag);
    if (ClosesElement(inner, innermost)) {
        Pop(state);
    } else {
        sink.ShowLineMessage(state.LineNumber, Say(state.Lang, Msg::ReaderNesting,
                                                   {state.ElementPath, state.FirstTag}));
    }
}

}  // namespace

bool ReaderTakesWholeLines(std::string_view source) {
    while (!source.empty()) {
        const std::size_t end = source.find_first_of("\r\n");
        const std::string_view line = source.substr(0, end);
        const std::size_t open = line.find('<');
        const std::size_t close = line.find('>');
        if (open != std::string_view::npos && close != std::string_view::npos && open < close &&
            line.size() - close - 1 > kMaxTakenText) {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        source.remove_prefix(end + 1);
    }
    return true;
}

int TakeTagView(std::string_view& rest, std::string_view& tag, std::string_view& text,
                std::uint16_t lineNumber, MessageSink& sink, Language language) {
    text = {};
    const std::uint16_t a = PosOfChar('<', rest);
    const std::uint16_t b = PosOfChar('>', rest);
    if ((a == 0) != (b == 0) || (a > 0 && b < a)) {
        sink.ShowLineMessage(lineNumber,
                             Say(language, Msg::ReaderTagError, {DecimalText(lineNumber), rest}));
        return kTagError;
    }
    if (a == 0 && b == 0) {
        tag = {};
    } else {
        tag = rest.substr(a - 1, b - a + 1);
    }
    if (a > 1 && StartsWith(tag, "</")) {
        text = rest.substr(0, a - 1);
    } else {
        if (b > 0 && rest.size() > b && !Contains(rest, "</")) {
            text = rest.substr(b, kMaxTakenText);
            return kTextTaken;
        }
        if (a == 0 && b == 0) {
            text = rest;
            rest = {};
            return kTextTaken;
        }
    }
    // What follows the tag, at most kMaxTakenText characters.
    if (static_cast<std::size_t>(b) + 1 > rest.size()) {
        rest = {};
    } else {
        rest = rest.substr(b, kMaxTakenText);
    }
    return rest.empty() ? kTagLineEnd : kTagAndMore;
}

int TakeTag(Text& rest, Text& tag, Text& text, std::uint16_t lineNumber, MessageSink& sink,
            Language language) {
    std::string_view r = rest;
    std::string_view t = tag;
    std::string_view x;
    const int result = TakeTagView(r, t, x, lineNumber, sink, language);
    // The views may point into rest and tag: the new texts are made before either changes.
    Text newTag(t);
    Text newText(x);
    Text newRest(r);
    tag = std::move(newTag);
    text = std::move(newText);
    rest = std::move(newRest);
    return result;
}

Text TagInner(const Text& tag) {
    return Text(InnerView(tag));
}

Text TagName(const Text& tag) {
    return Text(NameView(tag));
}

std::string_view TagNameView(std::string_view tag) {
    return NameView(tag);
}

bool ClosesElement(std::string_view closing, std::string_view name) {
    return closing.size() == name.size() + 1 && closing.front() == '/' && closing.substr(1) == name;
}

std::uint16_t LastPosOf(char ch, const Text& text) {
    const std::size_t at = text.rfind(ch);
    return at == Text::npos ? 1 : CheckWord(at + 1);
}

void TrackElementPath(ReaderState& state, MessageSink& sink) {
    state.FirstTag = {};
    state.SecondTag = {};
    const int r =
        TakeTagView(state.Rest, state.FirstTag, state.TextPart, state.LineNumber, sink, state.Lang);
    state.FirstName = NameView(state.FirstTag);
    if (r == kTagAndMore) {
        const int r2 = TakeTagView(state.Rest, state.SecondTag, state.TextPart, state.LineNumber,
                                   sink, state.Lang);
        // A closing tag with something behind it ("</Rotor> ") closes the element like a
        // closing tag alone; it must never be pushed as if it opened one.
        if (StartsWith(state.FirstTag, "</")) {
            MatchClosingTag(state, sink);
        } else if (r2 != kTagLineEnd && state.SecondTag.empty() &&
                   !Contains(state.FirstTag, "/>")) {
            Push(state, state.FirstName);
        }
        return;
    }
    if (state.FirstTag.empty() || StartsWith(state.FirstTag, "<?xml")) {
        return;
    }
    if (Contains(state.FirstTag, "</")) {
        MatchClosingTag(state, sink);
    } else if (StartsWith(TrimView(state.FirstTag), "<") && !Contains(state.FirstTag, "/>")) {
        Push(state, state.FirstName);
    }
}

namespace {

void BuildRowFrom(ReaderState& state, std::string_view line, RowTable& table) {
    // The tag's text up to its first blank, which is its name.
    const std::string_view name = state.FirstName;
    const bool continuation =
        name.empty() ||
        (StartsWith(name, "/") && !Contains(name, "project") && !Contains(name, "Face"));
    if (continuation && !state.LastReadRow) {
        // Nothing to attach to yet (an empty first line, text before the first tag): the line
        // gets a row of its own with an empty caption, so that no byte of the file is lost.
        const std::size_t index = table.AppendRow("", state.TextPart, false);
        table.SetRowSource(index, line);
        table.At(index).Line = state.LineNumber;
        state.LastReadRow = index;
        return;
    }
    if (continuation) {
        Row& row = table.At(*state.LastReadRow);
        Text v = row.Value();
        Text text(state.TextPart);
        if (v.size() > kValueGrowthLimit) {
            text = Contains(v, kCutMarker) ? Text() : kCutMarker;
        }
        if (!text.empty() && !v.empty() && text != kCutMarker) {
            v += "\r\n";
        }
        row.SetValue(v + text);
        // Appended in place: copying the whole source for every further line would make a
        // long multi-line element load in quadratic time.
        table.AppendRowSource(*state.LastReadRow, "\r\n");
        table.AppendRowSource(*state.LastReadRow, line);
        while (StartsWith(row.Caption, "-")) {
            row.Caption = Copy(row.Caption, 2, 100);
        }
        return;
    }
    if (name == "filter") {
        return;
    }
    Text caption = DepthPrefix(state.Depth);
    caption += name;
    const std::size_t index =
        table.AppendRow(std::move(caption), state.TextPart, Contains(state.FirstTag, "yes"));
    table.SetRowSource(index, line);
    table.At(index).Line = state.LineNumber;
    state.LastReadRow = index;
}

// Empties the state's views into the line read before.
void ForgetLine(ReaderState& state) {
    state.Rest = {};
    state.FirstTag = {};
    state.SecondTag = {};
    state.TextPart = {};
    state.FirstName = {};
}

// The bytes of all lines together, for the row sources' room.
std::size_t LinesTextSize(const std::vector<Text>& lines) {
    std::size_t size = 0;
    for (const Text& line : lines) {
        size += line.size();
    }
    return size;
}

std::size_t LinesTextSize(const TextLines& lines) {
    return lines.TextSize();
}

template <class Lines>
ReaderState ReadLines(const Lines& lines, RowTable& table, MessageSink& sink,
                      ReadObserver* observer, Language language) {
    ReaderState state;
    state.Lang = language;
    table.Clear();
    // Every line goes into a row source, with a line end between the lines of one row.
    table.Reserve(std::min(lines.size(), kMaxRows), LinesTextSize(lines) + 2 * lines.size());
    for (const std::string_view line : lines) {
        if (state.LineNumber == kMaxWord) {
            throw OverflowError(Said{Msg::ReaderTooManyLines, {DecimalText(kMaxWord)}});
        }
        ++state.LineNumber;
        ForgetLine(state);
        state.Rest = line;
        const std::size_t lineSize = line.size();
        if (observer != nullptr) {
            observer->LineStarting(state);
        }
        try {
            TrackElementPath(state, sink);
            BuildRowFrom(state, line, table);
        } catch (const TableFullError&) {
            throw;
        } catch (const RangeError& e) {
            // Text positions are 16-bit, so a line past 65535 characters can end the reading.
            // Say which line it is rather than leaving the user with a bare range error.
            if (lineSize > kMaxWord) {
                throw RangeError(Said{Msg::ReaderLineTooLong,
                                      {DecimalText(state.LineNumber), std::to_string(lineSize),
                                       DecimalText(kMaxWord)}});
            }
            throw RangeError(
                Said{Msg::ReaderLineRefused, {DecimalText(state.LineNumber), e.what()}});
        }
        if (observer != nullptr) {
            observer->LineRead(state, table);
        }
    }
    ForgetLine(state);  // the views of the last line go with the reading
    if (state.Depth > 0) {
        // Found at the end of the file: its last line is the line it is about.
        sink.ShowLineMessage(state.LineNumber, Say(state.Lang, Msg::ReaderUnclosed,
                                                   {DecimalText(state.Depth), state.ElementPath}));
    }
    return state;
}

}  // namespace

void BuildRow(ReaderState& state, std::string_view line, RowTable& table) {
    BuildRowFrom(state, line, table);
}

std::optional<std::size_t> RowOfLine(const RowTable& table, std::size_t line) {
    std::optional<std::size_t> found;
    std::size_t foundLine = 0;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const std::size_t first = table.At(i).Line;
        if (first != 0 && first <= line && first > foundLine) {
            found = i;
            foundLine = first;
        }
    }
    return found;
}

ReaderState ReadRows(const std::vector<Text>& lines, RowTable& table, MessageSink& sink,
                     ReadObserver* observer, Language language) {
    return ReadLines(lines, table, sink, observer, language);
}

ReaderState ReadRows(const TextLines& lines, RowTable& table, MessageSink& sink,
                     ReadObserver* observer, Language language) {
    return ReadLines(lines, table, sink, observer, language);
}

}  // namespace kt
