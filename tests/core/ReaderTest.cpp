/*
 * Follows parameter text on its way into the row table: bytes are accepted or refused, cut into
 * lines, scanned tag by tag and gathered into rows that hold a caption, a value, a check and their
 * source text. The reader tests pass lines to ReadRows and compare the table, the messages in the
 * sink and the depth left at the end. Value and source are checked apart, because a line that
 * opens no row can change the source of the row above without changing its value. Faulty nesting
 * is expected as messages while reading goes on, whereas too many rows or an overlong line must
 * throw.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "RecordingSink.h"
#include "cli/BatchMode.h"
#include "paramfile/Reader.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "table/LoadDocument.h"

using namespace kt;
using kt::test::RecordingSink;

namespace {

// Does the whole read in its constructor, so a test only looks at results. ReadRows fills the
// table and the sink in place and returns the state, whose Depth tells how many groups stayed
// open.
struct Read {
    RowTable table;
    RecordingSink sink;
    ReaderState state;
    explicit Read(const std::vector<Text>& lines) { state = ReadRows(lines, table, sink); }
    // "caption|value|check" per row, for compact expectations.
    std::vector<Text> Rows() const {
        std::vector<Text> out;
        for (std::size_t i = 0; i < table.Count(); ++i) {
            const Row& r = table.At(i);
            out.push_back(r.Caption + "|" + r.Value() + "|" + (r.Checked ? "1" : "0"));
        }
        return out;
    }
};

}  // namespace

// The rest argument is both input and output: each call takes its piece off the front, so the
// second call goes on at "4.2</Mass>" and returns the text before the closing tag together with
// that tag.
TEST(TakeTag, ScanResults) {
    RecordingSink sink;
    Text rest = "<Mass edit=\"yes\">4.2</Mass>";
    Text tag;
    Text text;
    EXPECT_EQ(TakeTag(rest, tag, text, 1, sink), kTagAndMore);
    EXPECT_EQ(tag, "<Mass edit=\"yes\">");
    EXPECT_EQ(TakeTag(rest, tag, text, 1, sink), kTagLineEnd);
    EXPECT_EQ(tag, "</Mass>");
    EXPECT_EQ(text, "4.2");

    // An opening tag followed by text that no tag ends gives kTextTaken and leaves rest whole. The
    // next case gives the same result code but empties rest, so the code alone does not tell
    // whether rest was used up.
    rest = "<Description>start of text";
    EXPECT_EQ(TakeTag(rest, tag, text, 2, sink), kTextTaken);
    EXPECT_EQ(text, "start of text");
    EXPECT_EQ(rest, "<Description>start of text");  // rest stays

    rest = "plain words";
    EXPECT_EQ(TakeTag(rest, tag, text, 3, sink), kTextTaken);
    EXPECT_EQ(tag, "");
    EXPECT_EQ(text, "plain words");
    EXPECT_EQ(rest, "");

    // A ">" with no "<" before it is an error. The number passed in, here 12, appears in the
    // message, so a caller must hand over the line's own number.
    rest = "a > b";
    EXPECT_EQ(TakeTag(rest, tag, text, 12, sink), kTagError);
    ASSERT_EQ(sink.Messages.size(), 1u);
    EXPECT_EQ(sink.Messages[0], "TAG Error in Line 12 a > b");
}

// TagInner drops outer blanks and the brackets but keeps attributes; TagName also cuts at the
// first blank. A slash directly behind the name therefore stays part of it, which is why the
// reader test below expects "Contacts/" for "<Contacts/>" but "Hitch" for "<Hitch />".
TEST(TagNames, InnerNameAndLastPos) {
    EXPECT_EQ(TagInner("  <Rotor edit=\"yes\"> "), "Rotor edit=\"yes\"");
    EXPECT_EQ(TagInner("</Rotor>"), "/Rotor");
    EXPECT_EQ(TagName("<Rotor edit=\"yes\">"), "Rotor");
    EXPECT_EQ(TagName("<?xml version=\"1.0\"?>"), "?xml");
    EXPECT_EQ(TagName("<Rotor/>"), "Rotor/");
    EXPECT_EQ(TagName(""), "");
    // Positions count from 1, so the second slash of "a/b/c" is at 4. A character that does not
    // occur gives 1, not 0, so the result cannot serve as a test for its presence.
    EXPECT_EQ(LastPosOf('/', "a/b/c"), 4);
    EXPECT_EQ(LastPosOf('/', "abc"), 1);
}

// Nineteen lines become fourteen rows: the closing tag of Rotor, the two continuation lines of
// Description, the filter line and the empty line get no row. Face and project do get rows for
// their closing tags.
TEST(Reader, EveryKindOfLine) {
    Read r({
        "<?xml version=\"1.0\" standalone=\"yes\"?>",
        "<project>",
        "<Mass edit=\"yes\" group=\"2\">4.2</Mass>",
        "<Length edit=\"no\">0.6</Length>",
        "<Plain>7</Plain>",
        "<Rotor>",
        "<Radius edit=\"yes\">0.36</Radius>",
        "  </Rotor>",
        "<Description edit=\"yes\">first",
        "second",
        "third</Description>",
        "<Hitch />",
        "<Contacts/>",
        "<filter edit=\"yes\">1</filter>",
        "",
        "<Face>",
        "<CW>0.8</CW>",
        "</Face>",
        "</project>",
    });
    // The streamed Messages[0] is evaluated only when the expectation fails, that is when a
    // message exists, so an empty sink is not indexed.
    EXPECT_TRUE(r.sink.Messages.empty()) << r.sink.Messages[0];
    EXPECT_EQ(r.state.Depth, 0);
    const std::vector<Text> expected = {
        "?xml||1",  // standalone="yes" holds "yes"
        "project||0",
        "Mass|4.2|1",
        "Length|0.6|0",
        "Plain|7|0",
        "Rotor||0",
        "Radius|0.36\r\n  |1",  // the indented closing tag adds its indentation
        "Description|first\r\nsecond\r\nthird|1",
        "Hitch||0",
        "Contacts/||0",
        "Face||0",  // the empty line went into Contacts' source
        "CW|0.8|0",
        "/Face||0",
        "/project||0",
    };
    EXPECT_EQ(r.Rows(), expected);
    // The closing tag of Rotor has no row, so its line is joined with CR LF to the source of the
    // last row before it.
    EXPECT_EQ(r.table.GetRowSource(6), "<Radius edit=\"yes\">0.36</Radius>\r\n  </Rotor>");
    EXPECT_EQ(r.table.GetRowSource(7),
              "<Description edit=\"yes\">first\r\nsecond\r\nthird</Description>");
    // Only the empty line was added here. The filter line between it and Contacts leaves no trace,
    // neither as a row nor in a source.
    EXPECT_EQ(r.table.GetRowSource(9), "<Contacts/>\r\n");
}

// Counterpart to the indented closing tag above: with nothing before "</Rotor>" the value of B
// stays "2", without even a line break, while the source still takes the line.
TEST(Reader, UnindentedClosingTagLeavesValueAlone) {
    Read r({"<project>", "<Rotor>", "<A>1</A>", "<B>2</B>", "</Rotor>", "</project>"});
    EXPECT_EQ(r.Rows(),
              (std::vector<Text>{"project||0", "Rotor||0", "A|1|0", "B|2|0", "/project||0"}));
    EXPECT_EQ(r.table.GetRowSource(3), "<B>2</B>\r\n</Rotor>");
}

// After two lines the value has 75 + 2 + 75 = 152 characters. The third line is replaced by the
// marker, and the fourth adds neither text nor a second marker. The source keeps all four lines,
// so the cut affects only the value.
TEST(Reader, LongMultiLineValueIsCutWithMarker) {
    const Text part(75, 'x');
    Read r(
        {"<project>", "<Notes edit=\"yes\">" + part, part, part, part + "</Notes>", "</project>"});
    const Text& v = r.table.At(1).Value();
    EXPECT_EQ(v, part + "\r\n" + part + "*.*");
    EXPECT_EQ(r.table.GetRowSource(1), "<Notes edit=\"yes\">" + part + "\r\n" + part + "\r\n" +
                                           part + "\r\n" + part + "</Notes>");
}

// A closing tag that does not match leaves the level open, so one misspelt tag gives three
// messages: "</Rotr>" fails against Rotor, "</project>" then fails against the same Rotor, and the
// end of the file reports the 2 levels still open.
TEST(Reader, PathErrors) {
    Read mismatch({"<project>", "<Rotor>", "<A>1</A>", "</Rotr>", "</project>"});
    ASSERT_EQ(mismatch.sink.Messages.size(), 3u);
    // The messages are single-byte text in which \xF6 is the o with umlaut. The escape may stand
    // directly before "sung" because "s" is no hexadecimal digit.
    EXPECT_EQ(mismatch.sink.Messages[0],
              "Gruppenkennzeichen Aufl\xF6sung fehlerhaft \\project\\Rotor </Rotr>");
    EXPECT_EQ(mismatch.sink.Messages[1],
              "Gruppenkennzeichen Aufl\xF6sung fehlerhaft \\project\\Rotor </project>");
    EXPECT_EQ(mismatch.sink.Messages[2],
              "Gruppenende fehlt irgendwo! Rest Ebene:2 \\project\\Rotor");

    // A name with a colon is not recognised by its own closing tag, although both are spelt alike.
    // Only the first message is fixed here, not how many follow.
    Read colon({"<project>", "<a:b>", "</a:b>", "</project>"});
    ASSERT_FALSE(colon.sink.Messages.empty());
    EXPECT_EQ(colon.sink.Messages[0],
              "Gruppenkennzeichen Aufl\xF6sung fehlerhaft \\project\\a:b </a:b>");
}

TEST(Reader, TagErrorInTextLineKeepsTheLineButNotItsText) {
    Read r({"<project>", "<Notes edit=\"yes\">a", "b < c", "d</Notes>", "</project>"});
    ASSERT_EQ(r.sink.Messages.size(), 1u);
    EXPECT_EQ(r.sink.Messages[0], "TAG Error in Line 3 b < c");
    EXPECT_EQ(r.table.At(1).Value(), "a\r\nd");
    EXPECT_EQ(r.table.GetRowSource(1), "<Notes edit=\"yes\">a\r\nb < c\r\nd</Notes>");
}

// A blank behind the closing bracket must not count as text; otherwise the group would stay open
// and Depth would not return to 0.
TEST(Reader, ClosingTagWithTrailingBlankClosesTheElement) {
    Read r({"<project>", "<Rotor>", "<A>1</A>", "</Rotor> ", "</project> "});
    EXPECT_TRUE(r.sink.Messages.empty()) << r.sink.Messages[0];
    EXPECT_EQ(r.state.Depth, 0);
}

// L0 to L10 are eleven nested openings, so row 10 is L10, and Leaf and Other follow as rows 11 and
// 12. Leaf is followed by a row of its own and keeps its dashes; Other is followed by closing
// lines, which are added to it and take the dashes away.
TEST(Reader, DeepNestingGetsDashesThatContinuationsRemove) {
    std::vector<Text> lines;
    for (int i = 0; i < 11; ++i) {
        lines.push_back("<L" + DecimalText(i) + ">");
    }
    lines.push_back("<Leaf>1</Leaf>");
    lines.push_back("<Other>2</Other>");
    for (int i = 10; i >= 0; --i) {
        lines.push_back("</L" + DecimalText(i) + ">");
    }
    Read r(lines);
    EXPECT_TRUE(r.sink.Messages.empty());
    EXPECT_EQ(r.table.At(10).Caption, RepeatText("---", 10) + "L10");  // depth 11 inside L10
    EXPECT_EQ(r.table.At(11).Caption, RepeatText("---", 10) + "Leaf");
    EXPECT_EQ(r.table.At(12).Caption, "Other");  // its closing lines stripped the dashes
}

// Text before the first tag goes into one row with an empty caption. Its source starts with CR LF
// because the first of the two joined lines is empty.
TEST(Reader, LinesBeforeTheFirstRowAreKept) {
    Read r({"", "stray text", "<project>", "<A>1</A>", "</project>"});
    ASSERT_EQ(r.table.Count(), 4u);
    EXPECT_EQ(r.table.At(0).Caption, "");
    EXPECT_EQ(r.table.GetRowSource(0), "\r\nstray text");
    EXPECT_EQ(r.table.At(1).Caption, "project");
}

TEST(Reader, MoreThan701RowsIsRefused) {
    std::vector<Text> lines = {"<project>"};
    for (int i = 0; i < 700; ++i) {
        lines.push_back("<E>1</E>");
    }
    lines.push_back("</project>");
    RecordingSink sink;
    EXPECT_THROW(LoadParameterLines(lines, Catalogue{}, Language::German, sink), TableFullError);
    lines.pop_back();
    EXPECT_NO_THROW(LoadParameterLines(lines, Catalogue{}, Language::German, sink));
}

// The long text stands before the tag on the same line, and the RangeError must pass through
// LoadParameterLines to its caller.
TEST(Reader, SeventyThousandCharacterLineRaisesRangeError) {
    RecordingSink sink;
    const Text line = std::string(70000, 'x') + "<Notes>1</Notes>";
    EXPECT_THROW(
        LoadParameterLines({"<project>", line, "</project>"}, Catalogue{}, Language::German, sink),
        RangeError);
}

// A reading of lines kept in one text (TextLines) must read exactly what a reading of a vector
// of lines reads, also where it refuses a line, whatever the line ends.
TEST(Reader, LinesInOneTextReadAsLinesOfTheirOwn) {
    // The files cover lines before the first row, a wrong closing tag, a group left open, a
    // refused line and a value that is never closed. Each needs at least two lines, since file[1]
    // labels the failures.
    const std::vector<std::vector<Text>> files = {
        {"", "stray text", "<project>", "<A edit=\"yes\">1</A>", "<B>first", "second</B>",
         "<filter>1</filter>", "<C>", "</D>", "</C>", "  </project>"},
        {"<project>", "<Rotor>", "<Radius>0.36</Radius>", "  </Rotor>", "<Open>"},
        {"<project>", std::string(70000, 'x') + "<Notes>1</Notes>", "</project>"},
        {"<project>", "<A>1</A>", "<B>2", "</project>"},
    };
    for (const std::vector<Text>& file : files) {
        for (const Text lineEnd : {"\r\n", "\n", "\r\r\n"}) {
            Text bytes;
            for (const Text& line : file) {
                bytes += line + lineEnd;
            }
            // Each way of reading has its own table, sink and error text. An error text stays
            // empty when nothing is thrown, so comparing the two also catches the case where only
            // one side refuses the file.
            RowTable split;
            RowTable kept;
            RecordingSink splitSink;
            RecordingSink keptSink;
            Text splitError;
            Text keptError;
            try {
                ReadRows(SplitTextLines(bytes), split, splitSink);
            } catch (const RangeError& e) {
                splitError = e.what();
            }
            try {
                ReadRows(TextLines(bytes), kept, keptSink);
            } catch (const RangeError& e) {
                keptError = e.what();
            }
            SCOPED_TRACE(file[1]);
            // The comparison goes on after a refusal too: both readings must have stopped with the
            // same rows and messages already stored.
            EXPECT_EQ(keptError, splitError);
            EXPECT_EQ(keptSink.Messages, splitSink.Messages);
            // Must end the test on a difference, because the loop below uses the row count of
            // split to index kept.
            ASSERT_EQ(kept.Count(), split.Count());
            for (std::size_t i = 0; i < split.Count(); ++i) {
                EXPECT_EQ(kept.At(i).Caption, split.At(i).Caption);
                EXPECT_EQ(kept.At(i).SubItems, split.At(i).SubItems);
                EXPECT_EQ(kept.At(i).Line, split.At(i).Line);
                EXPECT_EQ(kept.GetRowSource(i), split.GetRowSource(i));
            }
        }
    }
}

TEST(LineReader, LineEndsLoneCrAndByte26) {
    // The literal is split after \x1a because the "a" of "after" would otherwise be read as
    // another hexadecimal digit. A lone CR vanishes, so "c" and "d" join, and byte 26 ends the
    // text, so "after" is not read.
    EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd\r\n\x1a"
                             "after\n"),
              (std::vector<Text>{"a", "b", "cd"}));
    EXPECT_EQ(SplitTextLines("a\n\nb"), (std::vector<Text>{"a", "", "b"}));
    EXPECT_TRUE(SplitTextLines("").empty());
    // The lines kept in one text are the same lines.
    for (const std::string_view bytes :
         {"a\r\nb\nc\rd\r\n\x1a"
          "after\n",
          "a\n\nb", "", "\r", "x\r\r", "\r\n\r\n", "a\rb\rc", "last\r\n\r\r", "\x1a\r\n"}) {
        const TextLines kept(bytes);
        const std::vector<Text> split = SplitTextLines(bytes);
        ASSERT_EQ(kept.size(), split.size()) << bytes;
        for (std::size_t i = 0; i < split.size(); ++i) {
            EXPECT_EQ(kept[i], split[i]) << bytes;
        }
    }
}

// The folder keeps its final separator, so folder and file name put together give the path again.
// Forward slashes are expected to work on every platform, backslashes are checked only on Windows.
TEST(OpenPath, FileNameAndFolder) {
    EXPECT_EQ(SplitOpenPath("/home/u/Models/Falke/Falke.xml").FileName, "Falke.xml");
    EXPECT_EQ(SplitOpenPath("/home/u/Models/Falke/Falke.xml").FolderPath, "/home/u/Models/Falke/");
#ifdef _WIN32
    EXPECT_EQ(SplitOpenPath("C:\\Models\\Alpha\\Alpha.xml").FileName, "Alpha.xml");
    EXPECT_EQ(SplitOpenPath("C:\\Models\\Alpha\\Alpha.xml").FolderPath, "C:\\Models\\Alpha\\");
#endif
    EXPECT_EQ(SplitOpenPath("D:/x/m.xml").FileName, "m.xml");
}

// Each row is one line with five tabs between its fields: row number, check, a field empty here,
// caption, value and source. Tabs, line breaks and backslashes inside a field are escaped, since
// raw ones would break up the fields or the line.
TEST(BatchDump, EscapesAndFormat) {
    RecordingSink sink;
    RowTable table;
    ReadRows({"<project>", "<Notes edit=\"yes\">a\tb", "c\\d</Notes>", "</project>"}, table, sink);
    std::ostringstream out;
    DumpTable(table, out);
    EXPECT_EQ(out.str(),
              "0\t0\t\tproject\t\t<project>\n"
              "1\t1\t\tNotes\ta\\tb\\r\\nc\\\\d\t<Notes edit=\"yes\">a\\tb\\r\\nc\\\\d</Notes>\n"
              "2\t0\t\t/project\t\t</project>\n");
}

// Files that the reader would damage at the next save are refused before anything is read:
// UTF-16 (it would be written back undecodable) and text after a byte 26 (it would be lost).
// A byte 26 followed only by line ends and more bytes 26 still just ends the file.
TEST(CheckParameterBytes, RefusesWhatASaveWouldDamage) {
    const std::string xml = "<?xml version=\"1.0\"?>\r\n<project>\r\n</project>\r\n";
    std::string le;
    std::string be;
    for (const char c : xml) {
        // The braces build a string of two characters; parentheses would take the first argument
        // as a count.
        le += std::string{c, '\0'};
        be += std::string{'\0', c};
    }
    std::string leWithEuro = le;
    // The offset must be even, or all later byte pairs would shift by one. 20 lies behind the
    // tenth character, and AC 20 is the euro sign, U+20AC, with its low byte first.
    leWithEuro.insert(20, "\xAC\x20");  // one character beyond Latin-1 among the ASCII ones
    const Text utf16 = "UTF-16";
    // Entries that contain NUL bytes give their length explicitly, because a string built from a
    // plain literal would end at the first NUL.
    const struct {
        const char* name;
        std::string bytes;
        Text refusal;  // part of the message; "" when the file opens
    } cases[] = {
        {"UTF-16 LE with its mark", "\xFF\xFE" + le, utf16},
        {"UTF-16 BE with its mark", "\xFE\xFF" + be, utf16},
        {"UTF-16 LE without a mark", le, utf16},
        {"UTF-16 BE without a mark", be, utf16},
        {"UTF-16 with a character beyond Latin-1", leWithEuro, utf16},
        {"text after a byte 26", xml + "\x1a<Mass>4</Mass>\r\n",
         "in Zeile 4 nach einem Zeichen 26"},
        {"a byte 26 inside the first line", "<project>\x1a</project>", "in Zeile 1 "},
        {"line ends and bytes 26 after a byte 26", xml + "\x1a\r\n\x1a\n\x1a", ""},
        {"a byte 26 at the very end", xml + "\x1a", ""},
        {"plain text", xml, ""},
        {"Windows-1252 text", "<Name>D\xE4mmerung</Name>\r\n", ""},
        {"a binary header with NUL bytes in both halves",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x3E\0\x01\0\0\0",
                     24),
         ""},
        {"a single NUL byte", std::string("a\0b", 3), ""},
        {"an empty file", "", ""},
        // A CR that separates text would join two lines into one.
        {"old Mac line ends (CR alone)",
         "<?xml version=\"1.0\"?>\r<project>\r<Mass>4</Mass>\r</project>\r", "in Zeile 1 ein CR"},
        {"a CR alone inside a line", xml + "<Notes>a\rb</Notes>\r\n", "in Zeile 4 ein CR"},
        {"CR CR LF (dropped, nothing joined)", "<project>\r\r\n</project>\r\n", ""},
        {"a CR at the very end", xml + "\r", ""},
        {"a CR before the final byte 26", xml + "\r\x1a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refusal.empty()) {
            EXPECT_NO_THROW(CheckParameterBytes(c.bytes, Language::German));
            continue;
        }
        try {
            CheckParameterBytes(c.bytes, Language::German);
            // Reached only when nothing was thrown. It records a failure without throwing, so the
            // catch below cannot hide it.
            ADD_FAILURE() << "not refused";
        } catch (const InOutError& e) {
            EXPECT_TRUE(Contains(e.what(), c.refusal)) << e.what();
        }
    }
    // The reason in the interface language.
    try {
        CheckParameterBytes(le, Language::English);
        ADD_FAILURE() << "not refused";
    } catch (const InOutError& e) {
        // Converted to std::string so that the characters are compared and not two pointers. The
        // whole sentence is fixed here, while the table above checks only a part.
        EXPECT_EQ(std::string(e.what()),
                  "The file is written in UTF-16 and is not opened: saved, it would no longer be "
                  "readable.");
    }
    try {
        CheckParameterBytes("<project>\r</project>", Language::English);
        ADD_FAILURE() << "not refused";
    } catch (const InOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The file holds a CR in line 1 that separates text without an LF after it (old "
                  "Mac line ends) and is not opened: the editor would read the lines as one. "
                  "Convert the line ends first (for example with mac2unix).");
    }
    try {
        CheckParameterBytes(xml + "\x1a<Mass>", Language::English);
        ADD_FAILURE() << "not refused";
    } catch (const InOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The file holds more text after a character 26 (Ctrl+Z) in line 4 and is not "
                  "opened: saving it would lose everything after that character.");
    }
}
