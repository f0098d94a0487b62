/*
 * Runs argument lists through ParseCommandLine and compares the CommandLine that comes back with
 * what is wanted. The first test is driven by a table: each row pairs arguments with a command,
 * operands, interface language and options, and one loop parses and compares them all. Options are
 * folded into a short string of letters so that a row stays on a line or two. The second test
 * covers fields that the table has no column for, and the wording of refusals. Which names count
 * as existing files is decided by a predicate passed to the parser, so the rows need no files on
 * disk.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

using namespace kt;

namespace {

// Filled by position in the table, so reordering these fields breaks or silently changes the rows.
// In rows that want Command::Usage the last three values are only placeholders: the loop stops
// comparing once the parser reports Usage.
struct Expected {
    Command Kind;
    std::vector<std::string> Operands;
    // Empty when the arguments settle no language, as with no arguments, a lone "--" or --help.
    // That differs from true, which is what a file without a language word gives.
    std::optional<bool> GermanUi;
    // the options given: "s" --strict, "e" --expert, "f" --force, "o" --order, "j" json
    std::string Flags;
};

// The letters come out in the fixed order s, e, f, o, j, whatever order the arguments had: --force
// followed later by --expert gives "ef". Only Json adds a letter for the format, so Text and
// Github look the same here and Github needs its own check.
std::string FlagsOf(const CommandLine& c) {
    // The first piece must be a std::string, since two plain string literals cannot be joined with
    // +.
    return std::string(c.Strict ? "s" : "") + (c.Expert ? "e" : "") + (c.Force ? "f" : "") +
           (c.Order ? "o" : "") + (c.Format == OutputFormat::Json ? "j" : "");
}

// The files that exist for the parser's sake.
bool ExistingFiles(const std::string& name) {
    // "-x.xml" is listed so that a leading dash can be seen to pass for a file name, while the
    // unlisted "-V" is refused. Rows such as --dump with f.xml succeed though f.xml is not listed,
    // so batch operands do not depend on this answer.
    return name == "-x.xml" || name == "Falke.xml" || name == "check.xml";
}

}  // namespace

TEST(ParseCommandLine, CommandsOperandsLanguageAndOptions) {
    const bool de = true;
    const bool en = false;
    struct Case {
        std::vector<std::string> Args;
        Expected Want;
    };
    // Watch where "en" ends up. The window and --screenshot keep it among the operands, while
    // other batch commands drop it once it has set the language. It counts as the language only
    // when enough operands remain without it: --get f.xml Mass en leaves f.xml and Mass in
    // English, but --get f.xml en keeps "en" as the second operand and stays German.
    const Case cases[] = {
        // The window: a file or model and the editor's language rule.
        {{}, {Command::Window, {}, std::nullopt, ""}},
        {{"Falke.xml"}, {Command::Window, {"Falke.xml"}, de, ""}},
        {{"Falke.xml", "en"}, {Command::Window, {"Falke.xml", "en"}, en, ""}},
        {{"Falke.xml", "e"}, {Command::Window, {"Falke.xml", "e"}, en, ""}},
        {{"Falke.xml", "x"}, {Command::Window, {"Falke.xml", "x"}, de, ""}},
        {{"-x.xml"}, {Command::Window, {"-x.xml"}, de, ""}},
        {{"--", "--x.xml"}, {Command::Window, {"--x.xml"}, de, ""}},
        {{"--"}, {Command::Window, {}, std::nullopt, ""}},
        {{"Alpha,xyz"}, {Command::Window, {"Alpha,xyz"}, de, ""}},
        {{"", "n"}, {Command::Window, {"", "n"}, en, ""}},
        {{"Falke.xml", "EN"}, {Command::Window, {"Falke.xml", "EN"}, de, ""}},
        {{"--help"}, {Command::Help, {}, std::nullopt, ""}},
        {{"-h"}, {Command::Help, {}, std::nullopt, ""}},
        // Batch commands take English only from a last operand "en".
        {{"--dump", "f.xml"}, {Command::Dump, {"f.xml"}, de, ""}},
        {{"--dump", "f.xml", "en"}, {Command::Dump, {"f.xml"}, en, ""}},
        {{"--dump", "f.xml", "e"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--dump", "--", "--f.xml"}, {Command::Dump, {"--f.xml"}, de, ""}},
        {{"--dump", "en"}, {Command::Dump, {"en"}, de, ""}},
        {{"--normalise", "f.xml", "en"}, {Command::Normalise, {"f.xml"}, en, ""}},
        {{"--catalogue"}, {Command::Catalogue, {}, de, ""}},
        {{"--catalogue", "en"}, {Command::Catalogue, {}, en, ""}},
        {{"--screenshot", "p.png", "f.xml", "en"}, {Command::Screenshot, {"f.xml", "en"}, en, ""}},
        {{"--check", "a.xml", "Models/", "en"}, {Command::Check, {"a.xml", "Models/"}, en, ""}},
        {{"--check", "--strict", "a.xml"}, {Command::Check, {"a.xml"}, de, "s"}},
        {{"--check", "a.xml", "--strict"}, {Command::Check, {"a.xml"}, de, "s"}},
        {{"--check", "--", "--strict"}, {Command::Check, {"--strict"}, de, ""}},
        {{"--get", "f.xml", "Mass", "#12"}, {Command::Get, {"f.xml", "Mass", "#12"}, de, ""}},
        {{"--get", "f.xml", "en"}, {Command::Get, {"f.xml", "en"}, de, ""}},  // en: a NAME
        {{"--get", "f.xml", "Mass", "en"}, {Command::Get, {"f.xml", "Mass"}, en, ""}},
        {{"--set", "f.xml", "Mass=0.9", "Notes=a=b"},
         {Command::Set, {"f.xml", "Mass=0.9", "Notes=a=b"}, de, ""}},
        {{"--set", "--force", "f.xml", "Mass=x", "--expert", "en"},
         {Command::Set, {"f.xml", "Mass=x"}, en, "ef"}},
        {{"--set", "--", "--f.xml", "Mass="}, {Command::Set, {"--f.xml", "Mass="}, de, ""}},
        {{"--diff", "a.xml", "backup", "en"}, {Command::Diff, {"a.xml", "backup"}, en, ""}},
        {{"--diff", "a.xml", "--order", "b.xml"}, {Command::Diff, {"a.xml", "b.xml"}, de, "o"}},
        {{"--diff", "--format", "json", "a.xml", "b.xml"},
         {Command::Diff, {"a.xml", "b.xml"}, de, "j"}},
        {{"--diff", "a.xml", "--format=text", "b.xml"},
         {Command::Diff, {"a.xml", "b.xml"}, de, ""}},
        {{"--diff", "a.xml", "--", "--format"}, {Command::Diff, {"a.xml", "--format"}, de, ""}},
        // Usage errors: unknown options, options of another command, operand counts, forms.
        {{"--chek", "model.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"model.xml", "--chek"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--dump", "--strict", "f.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--check", "--force", "f.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--dump"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--dump", "a.xml", "b.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--catalogue", "x"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--check"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--check", "en"}, {Command::Check, {"en"}, de, ""}},
        {{"--get", "f.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--set", "f.xml", "Mass"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--set", "f.xml", "=1"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--set", "f.xml", "en"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--screenshot"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--diff", "a.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--diff", "a.xml", "b.xml", "c.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--diff", "--format", "xml", "a.xml", "b.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--diff", "a.xml", "b.xml", "--format"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--diff", "--strict", "a.xml", "b.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"a", "b", "c"}, {Command::Usage, {}, std::nullopt, ""}},
        // A mistyped option or a command without its dashes opens no window, unless it names
        // an existing file.
        {{"-V"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"-v", "en"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"Falke.xml", "-e"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"check", "Falke.xml"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"check.xml"}, {Command::Window, {"check.xml"}, de, ""}},
        {{"-", "en"}, {Command::Window, {"-", "en"}, en, ""}},
        // The newer commands.
        {{"--version"}, {Command::Version, {}, de, ""}},
        {{"--version", "x"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--paths", "f.xml", "en"}, {Command::Paths, {"f.xml"}, en, ""}},
        {{"--describe", "Mass"}, {Command::Describe, {"Mass"}, de, ""}},
        {{"--describe"}, {Command::Usage, {}, std::nullopt, ""}},
        {{"--check", "-", "en"}, {Command::Check, {"-"}, en, ""}},
    };
    for (const Case& c : cases) {
        // Used only as the failure message, to tell which row failed. Each argument gets a space
        // in front, so an empty one shows as a doubled space.
        std::string args;
        for (const std::string& a : c.Args) {
            args += " " + a;
        }
        const CommandLine got = ParseCommandLine(c.Args, ExistingFiles);
        EXPECT_EQ(got.Kind, c.Want.Kind) << args;
        // Tests what the parser returned, not what the row wanted. If a row wanted a window and
        // got Usage, the comparison above has already failed and the remaining ones would only add
        // noise.
        if (got.Kind == Command::Usage) {
            // A refusal must give a reason; the table leaves its wording open.
            EXPECT_FALSE(got.Problem.empty()) << args;
            continue;
        }
        EXPECT_EQ(got.Operands, c.Want.Operands) << args;
        EXPECT_EQ(got.GermanUi, c.Want.GermanUi) << args;
        EXPECT_EQ(FlagsOf(got), c.Want.Flags) << args;
    }
    // The message follows the language rule even when the command is unknown: German by default,
    // English with a last "en".
    EXPECT_EQ(ParseCommandLine({"--chek", "model.xml"}).Problem, "unbekannte Option --chek");
    EXPECT_EQ(ParseCommandLine({"--chek", "model.xml", "en"}).Problem, "unknown option --chek");
    // The picture's name goes to Png and not to the operands, so the table's --screenshot row does
    // not cover it.
    EXPECT_EQ(ParseCommandLine({"--screenshot", "p.png"}).Png, "p.png");
}

TEST(ParseCommandLine, FormatsKindsToIgnoreAndTheNameOfStandardInput) {
    // Mixes both ways of giving a value, as the next argument and after "=". The values must not
    // be left among the operands, where only "-" may remain.
    const CommandLine check = ParseCommandLine({"--check", "--format", "github",
                                                "--ignore=missing-element,unknown-element",
                                                "--stdin-name", "Falke.xml", "-"});
    // Stops the test here on a refusal, printing its reason, because the fields below would then
    // say little.
    ASSERT_EQ(check.Kind, Command::Check) << check.Problem;
    EXPECT_EQ(check.Format, OutputFormat::Github);
    // The list is split at the comma and keeps its order.
    EXPECT_EQ(check.Ignore, (std::vector<std::string>{"missing-element", "unknown-element"}));
    EXPECT_EQ(check.StdinName, "Falke.xml");
    EXPECT_EQ(check.Operands, std::vector<std::string>{"-"});
    // The format is accepted before the operands here and after them in the next check.
    EXPECT_EQ(ParseCommandLine({"--get", "--format=json", "f.xml", "Mass"}).Format,
              OutputFormat::Json);
    EXPECT_EQ(ParseCommandLine({"--dump", "f.xml", "--format", "json"}).Format, OutputFormat::Json);

    struct Refused {
        std::vector<std::string> Args;
        // A part of the message that must occur, not the whole of it. The row ending in --format
        // without a value has no "en", so it checks just the option's name and leaves the language
        // open.
        std::string Problem;
    };
    // "github" is accepted for --check above but refused for --get, whose message lists only text
    // and json. "missing" is refused although "missing-element" is a known kind, so a kind must be
    // given in full.
    const Refused refused[] = {
        {{"--get", "--format", "github", "f.xml", "Mass", "en"},
         "unknown format \"github\" (possible: text, json)"},
        {{"--check", "--ignore", "missing", "f.xml", "en"},
         "unknown kind \"missing\" for --ignore"},
        {{"--check", "f.xml", "--format"}, "--format"},
        {{"--set", "--format", "json", "f.xml", "Mass=1", "en"}, "unknown option --format"},
        {{"-V", "en"}, "unknown option -V"},
        {{"check", "f.xml", "en"}, "check is neither a file nor a command"},
    };
    for (const Refused& r : refused) {
        // No name counts as an existing file here, so "-V" and "check" cannot be taken for files
        // to open.
        const CommandLine c = ParseCommandLine(r.Args, [](const std::string&) { return false; });
        EXPECT_EQ(c.Kind, Command::Usage) << r.Problem;
        EXPECT_NE(c.Problem.find(r.Problem), std::string::npos) << c.Problem;
    }
}
