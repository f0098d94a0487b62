/*
 * Tests how the documentation is turned into a Catalogue and the group filter's items, first from
 * lines written in the tests, then from files in temporary folders, and last from the sample
 * documentation and sample model. Most tests build a Loaded, whose constructor runs the loader,
 * and then compare the entries, the filter items, GroupStarts and the recorded messages. The
 * sample tests find their files through the macros KT_DOC_DIR and KT_SAMPLE_DIR, which the build
 * must define.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RecordingSink.h"
#include "catalogue/Catalogue.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "table/LoadDocument.h"

using namespace kt;
using kt::test::RecordingSink;

namespace {

// Loads the lines on construction and keeps everything the loader fills, so a test can look at the
// results side by side or load again into the same objects.
struct Loaded {
    Catalogue catalogue;
    std::vector<Text> filterBox;
    RecordingSink sink;

    Loaded(const std::vector<Text>& lines, DocumentationMode mode = DocumentationMode::Latex,
           bool germanUi = true) {
        LoadDocumentationLines(lines, mode, LanguageOf(germanUi), catalogue, filterBox, sink);
    }
    // Takes just the first DescriptionCount slots, so whatever lies behind them in the table does
    // not enter a comparison.
    std::vector<Text> Entries() const {
        return {catalogue.DescriptionTable.begin(),
                catalogue.DescriptionTable.begin() + catalogue.DescriptionCount};
    }
};

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
  public:
    // The folder name is fixed by name, so an aborted run may have left files there; they are
    // cleared first. Tests that may run at the same time need different names.
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("kt-catalogue-" + name)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The overload with an error code does not throw on a file system error, which would end
        // the program if it left a destructor. A folder that cannot be removed is left behind.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void Write(const std::string& file, const std::string& bytes) const {
        // Binary mode keeps the bytes as given; in text mode Windows would write each "\n" as CR
        // LF and spoil the line end cases.
        std::ofstream(path_ / file, std::ios::binary) << bytes;
    }
    // The closing "/" is needed because file names are appended to this text directly.
    std::string Folder() const { return path_.string() + "/"; }
    std::filesystem::path Path(const std::string& file) const { return path_ / file; }

  private:
    std::filesystem::path path_;
};

}  // namespace

TEST(DocumentationLoader, WorkedExample) {
    Loaded l({"\\paragraph{Gruppe A}", "\\begin{description}",
              "\\item \\word{<Alpha>} \\format{kg} Erster Teil", "zweiter Teil.",
              "\\end{description}"});
    // The heading becomes an entry of its own, and the second text line is joined to its element
    // with one blank.
    EXPECT_EQ(l.Entries(), (std::vector<Text>{"!Gruppe!Gruppe A",
                                              "<Alpha>\\format{kg} Erster Teil zweiter Teil."}));
    EXPECT_EQ(l.filterBox,
              (std::vector<Text>{"keinen Filter aktiv", "Visuelle Darstellung", "Gruppe A"}));
    // GroupStarts pairs the lower-cased tag of a group's first element with the group's name as
    // written.
    EXPECT_EQ(l.catalogue.GroupStarts, "<alpha>Gruppe A;");
    EXPECT_TRUE(l.sink.Messages.empty());
}

TEST(DocumentationLoader, GroupsAndGroupStarts) {
    // Without any heading the first element starts the first group.
    Loaded none({"\\begin{description}", "\\item \\word{<ColorShape>} \\format{f,f,f} Farbe",
                 "\\item \\word{<Color>} \\format{f,f,f} Farbwert", "\\end{description}"},
                DocumentationMode::Latex, false);
    EXPECT_EQ(none.filterBox, (std::vector<Text>{"no filter active", "visual appearance"}));
    EXPECT_EQ(none.catalogue.GroupStarts, "<colorshape>visual appearance;");
    EXPECT_EQ(none.catalogue.DescriptionCount, 2);

    // Two headings in a row: both are groups, only the second one starts at an element.
    Loaded two({"\\paragraph{Leer}", "\\paragraph{Antrieb}", "\\begin{description}",
                "\\item \\word{<MotorPower>} \\format{f} Leistung", "\\end{description}",
                "\\paragraph{Servos}", "\\begin{description}",
                "\\item \\word{<ServoSpeed>} \\format{f} Stellzeit", "\\end{description}"});
    EXPECT_EQ(two.filterBox, (std::vector<Text>{"keinen Filter aktiv", "Visuelle Darstellung",
                                                "Leer", "Antrieb", "Servos"}));
    EXPECT_EQ(
        two.Entries(),
        (std::vector<Text>{"!Gruppe!Leer", "!Gruppe!Antrieb", "<MotorPower>\\format{f} Leistung",
                           "!Gruppe!Servos", "<ServoSpeed>\\format{f} Stellzeit"}));
    // "Leer" is missing here although it is a filter item: the next heading took its place before
    // any element came. Each remaining group is listed once, at its first element.
    EXPECT_EQ(two.catalogue.GroupStarts, "<motorpower>Antrieb;<servospeed>Servos;");
}

TEST(DocumentationLoader, ListsContinuationAndStop) {
    // Text counts only inside an open list. A list opened and closed on one line leaves nothing
    // open, text before the first \item is dropped, and the airports heading ends the reading for
    // good, so the list behind it yields no Runway entry.
    Loaded l({"Vorwort ohne Klammern wird nicht gelesen", "\\begin{description} \\end{description}",
              "auch nach einer leeren Liste nicht", "\\begin{description}",
              "vor dem ersten Eintrag: verworfen", "\\item \\word{<Beta>} ohne Format",
              "\\paragraph{Rumpf}", "Text unter der \"Uberschrift", "\\item \\word{<Gamma>}",
              "\\end{description}", "\\subsection{Airports}", "\\begin{description}",
              "\\item \\word{<Runway>} \\format{f} nie gelesen"});
    // The literal is split after \xDC because "be" are hexadecimal digits too and would be read as
    // part of the escape. The text below the heading joins the heading's entry, while GroupStarts
    // keeps the bare name "Rumpf".
    EXPECT_EQ(l.Entries(), (std::vector<Text>{"<Beta>ohne Format",
                                              "!Gruppe!Rumpf Text unter der \xDC"
                                              "berschrift",
                                              "<Gamma>"}));
    EXPECT_EQ(l.catalogue.GroupStarts, "<beta>Visuelle Darstellung;<gamma>Rumpf;");
}

struct CleaningCase {
    const char* line;
    const char* entry;
};

TEST(DocumentationLoader, LatexCleaning) {
    // The expected texts pin down exact results, odd ones included. In the T case the first
    // \texttt loses its command and braces, but the second loses only its braces. In the A case,
    // with no blank before \format, the blank behind the format goes too, whereas the Mass case
    // keeps it.
    const CleaningCase cases[] = {
        {"\\item \\word{<Mass>} \\format{f} Gesamtmasse in kg",
         "<Mass>\\format{f} Gesamtmasse in kg"},
        {"  \\item \\word{<A>}\\format{s,s} x", "<A>\\format{s,s}x"},
        // A format command whose closing brace lies beyond 50 characters is ordinary text.
        {"\\item \\word{<Long>} \\format{f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f} y",
         "<Long>\\formatf,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f y"},
        // Up to 50 characters it is still taken.
        {"\\item \\word{<Fits>} \\format{f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f} y",
         "<Fits>\\format{f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f,f} y"},
        {"\\item \\word{<U>} Gr\"o\"se, H\"ohe, Ma\"s, \"Ol, \"Uber, \"Anderung, L\"ange",
         "<U>Gr\xF6\xDF"
         "e, H\xF6he, Ma\xDF, \xD6l, \xDC"
         "ber, \xC4nderung, L\xE4nge"},
        {"\\item \\word{<T>} Datei \\texttt{a.wav} und \\texttt{b.wav}",
         "<T>Datei a.wav und \\textttb.wav"},
        {"\\item \\word{<Q>} \\glqq\\ eins\\grqq, \\glqq zwei, \\glqq{}drei, \\verb|x|",
         "<Q>\" eins\\grqq, \"zwei, \"drei, \"|x|"},
        {"\\item \\word{<Area>} \\format{f} Fl\"ache in $m^2$, Volumen $m^3$",
         "<Area>\\format{f} Fl\xE4"
         "che in m\xB2, Volumen m\xB3"},
        {"\\item \\word{<Hash>} erste Zeile#zweite Zeile", "<Hash>erste Zeile#zweite Zeile"},
    };
    for (const CleaningCase& c : cases) {
        // The list is never closed, so each case also shows that an entry still open at the end of
        // the input is stored.
        Loaded l({"\\begin{description}", c.line});
        // Stops at a wrong count, since slot 0 would then say nothing useful about the cleaning.
        ASSERT_EQ(l.catalogue.DescriptionCount, 1) << c.line;
        EXPECT_EQ(l.catalogue.DescriptionTable[0], c.entry) << c.line;
    }
}

TEST(DocumentationLoader, PlainMode) {
    // Plain mode takes headings and lines that begin with "<" after trimming. Other lines are
    // dropped, not joined to the entry above, and LaTeX spellings such as \"a stay as they are.
    Loaded l({"Hilfe zum Modell", "\\paragraph{Antrieb}", "  <MotorPower>\\format{f} Leistung  ",
              "Fortsetzung ohne Klammer", "<GearRatio> {f} \"a bleibt"},
             DocumentationMode::Plain);
    EXPECT_EQ(l.Entries(), (std::vector<Text>{"!Gruppe!Antrieb", "<MotorPower>\\format{f} Leistung",
                                              "<GearRatio> {f} \"a bleibt"}));
    EXPECT_EQ(l.catalogue.GroupStarts, "<motorpower>Antrieb;");
}

TEST(DocumentationLoader, SevenHundredEntriesAndOverflow) {
    auto lines = [](int n) {
        std::vector<Text> v{"\\begin{description}"};
        for (int i = 0; i < n; ++i) {
            v.push_back("\\item \\word{<E" + std::to_string(i) + ">} Text");
        }
        return v;
    };
    Loaded exact(lines(700));
    EXPECT_EQ(exact.catalogue.DescriptionCount, 700);
    EXPECT_TRUE(exact.sink.Messages.empty());

    // Of 705 elements, E0 to E700 are stored, so the count ends at 701, one more than the 700 that
    // load without a message. E701 to E704 are dropped, and the overflow is reported once, not per
    // element.
    Loaded over(lines(705));
    EXPECT_EQ(over.catalogue.DescriptionCount, 701);
    EXPECT_EQ(over.catalogue.DescriptionTable[700], "<E700>Text");
    EXPECT_EQ(over.sink.Messages, std::vector<Text>{"Help \xFC"
                                                    "berlauf"});
}

TEST(DocumentationLoader, ReloadReplacesEverything) {
    Loaded l(
        {"\\paragraph{A}", "\\begin{description}", "\\item \\word{<X>} x", "\\item \\word{<Y>} y"});
    // The second load goes into the same catalogue and filter list. Group "A" and the entries X
    // and Y must vanish, leaving two filter items, now in English.
    LoadDocumentationLines({"\\begin{description}", "\\item \\word{<Z>} z"},
                           DocumentationMode::Latex, Language::English, l.catalogue, l.filterBox,
                           l.sink);
    EXPECT_EQ(l.Entries(), std::vector<Text>{"<Z>z"});
    EXPECT_EQ(l.catalogue.GroupStarts, "<z>visual appearance;");
    EXPECT_EQ(l.filterBox.size(), 2u);
}

struct ChoiceCase {
    std::vector<std::string> files;
    bool germanUi;
    const char* chosen;  // "" = none
    DocumentationMode mode;
};

TEST(DocumentationLoader, ChoosesFileByLanguage) {
    // The fallback is one-sided: German takes the English LaTeX file when its own is missing, but
    // English does not take the German one. It goes on to help.txt, and with developer.tex alone
    // nothing is chosen.
    const ChoiceCase cases[] = {
        {{"developer.tex", "developer_e.tex", "help.txt"},
         true,
         "developer.tex",
         DocumentationMode::Latex},
        {{"developer.tex", "developer_e.tex", "help.txt"},
         false,
         "developer_e.tex",
         DocumentationMode::Latex},
        {{"developer_e.tex"}, true, "developer_e.tex", DocumentationMode::Latex},
        {{"developer.tex", "help.txt"}, false, "help.txt", DocumentationMode::Plain},
        {{"developer.tex"}, false, "", DocumentationMode::None},
        {{}, true, "", DocumentationMode::None},
    };
    int n = 0;
    for (const ChoiceCase& c : cases) {
        // The counter gives each case its own folder. It is raised here, so the number in a
        // failure message counts the cases from 1.
        TempFolder folder("choice" + std::to_string(n++));
        for (const std::string& f : c.files) {
            folder.Write(f, "\\begin{description}\n");
        }
        const DocumentationChoice choice =
            ChooseDocumentation(folder.Folder(), LanguageOf(c.germanUi));
        EXPECT_EQ(choice.Mode, c.mode) << n;
        // The chosen path includes the folder. An empty name has to be compared with "", since
        // appending it would give the bare folder path.
        EXPECT_EQ(choice.Path, *c.chosen ? folder.Folder() + c.chosen : "") << n;
    }
}

TEST(DocumentationLoader, LoadsFileOrLeavesEverything) {
    TempFolder folder("load");
    Catalogue catalogue;
    std::vector<Text> filterBox = DesignedFilterBoxItems();
    RecordingSink sink;
    // With no file to choose, the load returns false without raising, and the filter items set at
    // design time must still be there.
    EXPECT_FALSE(LoadDocumentation(folder.Folder(), Language::English, catalogue, filterBox, sink));
    EXPECT_EQ(filterBox, DesignedFilterBoxItems());
    EXPECT_EQ(catalogue.DescriptionCount, 0);

    // English with only the German file: the plain help is read, with CR LF and byte 26.
    folder.Write("developer.tex", "\\begin{description}\n\\item \\word{<Nie>} x\n");
    // Byte 26 ends the text as an end-of-file mark: the heading and MotorPower make two entries,
    // and Rest behind the mark is not read. The expected entry also shows that no carriage return
    // stays at the line's end.
    folder.Write("help.txt", "\\paragraph{Antrieb}\r\n<MotorPower> Leistung\r\n\x1a<Rest> y\r\n");
    EXPECT_TRUE(LoadDocumentation(folder.Folder(), Language::English, catalogue, filterBox, sink));
    EXPECT_EQ(filterBox, (std::vector<Text>{"no filter active", "visual appearance", "Antrieb"}));
    ASSERT_EQ(catalogue.DescriptionCount, 2);
    EXPECT_EQ(catalogue.DescriptionTable[1], "<MotorPower> Leistung");
}

TEST(DocumentationLoader, UnreadableFileRaisesAndChangesNothing) {
    TempFolder folder("unreadable");
    folder.Write("developer.tex", "\\begin{description}\n\\item \\word{<X>} x\n");
    // The permissions come back before the folder goes: Windows takes "none" as read-only,
    // which keeps the folder from being removed.
    struct Restore {
        std::string Path;
        ~Restore() {
            std::error_code ec;
            std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ec);
        }
    } restore{folder.Path("developer.tex").string()};
    std::filesystem::permissions(restore.Path, std::filesystem::perms::none);
    // Some accounts, such as root, can read the file whatever its permissions, and the load would
    // then succeed. The skip returns from the test, so restore still runs.
    if (std::ifstream(restore.Path)) {
        GTEST_SKIP() << "file permissions do not stop this user from reading";
    }
    Catalogue catalogue;
    std::vector<Text> filterBox = DesignedFilterBoxItems();
    RecordingSink sink;
    // The file exists and is chosen, so this is a failed read and not a missing documentation: it
    // raises instead of returning false. The checks below show that nothing was cleared before the
    // file could be opened.
    EXPECT_THROW(LoadDocumentation(folder.Folder(), Language::German, catalogue, filterBox, sink),
                 InOutError);
    EXPECT_EQ(filterBox, DesignedFilterBoxItems());
    EXPECT_EQ(catalogue.DescriptionCount, 0);
}

namespace {

Catalogue SampleCatalogue(bool germanUi, std::vector<Text>& filterBox, RecordingSink& sink) {
    Catalogue catalogue;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. After a
    // failed load the caller goes on with the catalogue as it stands.
    EXPECT_TRUE(LoadDocumentation(KT_DOC_DIR, LanguageOf(germanUi), catalogue, filterBox, sink));
    return catalogue;
}

bool Documented(const Catalogue& c, const Text& name) {
    // The closing ">" is part of the key, so "Color" is not taken as documented merely because
    // <ColorShape> is.
    const Text key = "<" + LowerAscii(name) + ">";
    for (std::size_t i = 0; i < c.DescriptionCount; ++i) {
        if (LowerAscii(Copy(c.DescriptionTable[i], 1, key.size())) == key) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(SampleDocumentation, BothLanguagesListTheSameElementsInTheDesignedGroups) {
    RecordingSink sink;
    std::vector<Text> german;
    std::vector<Text> english;
    const Catalogue de = SampleCatalogue(true, german, sink);
    const Catalogue en = SampleCatalogue(false, english, sink);
    EXPECT_TRUE(sink.Messages.empty());

    // The sample's groups are the design-time items with the first one reworded by the loader,
    // plus the smoke group at the end.
    std::vector<Text> designed = DesignedFilterBoxItems();
    designed[0] = "keinen Filter aktiv";
    designed.push_back("Rauch");
    EXPECT_EQ(german, designed);
    EXPECT_EQ(english.size(), german.size());

    // Must be fatal: the loop reads both tables with the German count.
    ASSERT_EQ(de.DescriptionCount, en.DescriptionCount);
    for (std::size_t i = 0; i < de.DescriptionCount; ++i) {
        const Text& d = de.DescriptionTable[i];
        const Text& e = en.DescriptionTable[i];
        // Headings are translated, so each is reduced to "!" and only its position is compared.
        // For an element the text before the first ">" must agree, so both files need the same
        // elements in the same order.
        EXPECT_EQ(StartsWith(d, "!Gruppe!") ? Text("!") : FieldOf(d, ">", 1),
                  StartsWith(e, "!Gruppe!") ? Text("!") : FieldOf(e, ">", 1));
    }
    EXPECT_FALSE(Documented(de, "Runway"));  // behind the airports heading
}

TEST(SampleDocumentation, DescribesEverySampleElement) {
    RecordingSink sink;
    std::vector<Text> filterBox;
    const Catalogue catalogue = SampleCatalogue(true, filterBox, sink);
    const std::unique_ptr<LoadedDocument> doc =
        LoadParameterFile(KT_SAMPLE_DIR "/Falke/Falke.xml", catalogue, Language::German, sink);
    EXPECT_TRUE(sink.Messages.empty());

    std::vector<Text> added;
    std::vector<Text> moved;
    for (std::size_t i = 0; i < doc->Table.Count(); ++i) {
        const Row& row = doc->Table.At(i);
        // Rows marked "new" are documented elements that the sample file lacks, and those marked
        // "pos" were moved by the loader. Both lists keep table order, so a change to the sample
        // or its documentation may have to be followed in the expected lists below.
        if (row.Mark() == "new") {
            added.push_back(row.Caption);
        } else if (row.Mark() == "pos") {
            moved.push_back(row.Caption);
        }
        // Group headers, the XML declaration, the root and closing rows have no documentation
        // entry and are exempt.
        const bool structural = StartsWith(row.Caption, "- ") || row.Caption == "?xml" ||
                                row.Caption == "project" || StartsWith(row.Caption, "/");
        EXPECT_TRUE(structural || Documented(catalogue, row.Caption)) << row.Caption;
    }
    EXPECT_EQ(added, (std::vector<Text>{"Shininess", "TipLoss", "TailRotorBlades", "SmokeColor",
                                        "SmokeRate"}));
    EXPECT_EQ(moved, (std::vector<Text>{"ColorShape", "Color"}));
}

TEST(SampleDocumentation, PlainHelpFile) {
    // The literals are joined at compile time without a separator, so KT_DOC_DIR must end with a
    // "/", while KT_SAMPLE_DIR is used with one added behind it.
    Loaded l(ReadTextFileLines(KT_DOC_DIR "help.txt"), DocumentationMode::Plain, false);
    EXPECT_EQ(l.filterBox.size(), 7u);
    EXPECT_GT(l.catalogue.DescriptionCount, 10);
    for (const Text& e : l.Entries()) {
        EXPECT_TRUE(StartsWith(e, "<") || StartsWith(e, "!Gruppe!")) << e;
    }
}

// The smoke group's header is named as the documentation in use names its group, so that the
// group filter finds it and the smoke elements added for the sample land in their group (value
// "1") in either language, not at the end with the group's name as their value.
TEST(SampleDocumentation, TheSmokeHeaderIsTheGroupOfTheDocumentationInUse) {
    for (const bool german : {true, false}) {
        SCOPED_TRACE(german ? "German" : "English");
        RecordingSink sink;
        std::vector<Text> filterBox;
        const Catalogue catalogue = SampleCatalogue(german, filterBox, sink);
        const std::unique_ptr<LoadedDocument> doc = LoadParameterFile(
            KT_SAMPLE_DIR "/Falke/Falke.xml", catalogue, LanguageOf(german), sink);
        const Text group = german ? "Rauch" : "Smoke";
        EXPECT_NE(std::find(filterBox.begin(), filterBox.end(), group), filterBox.end());
        std::vector<Text> headers;
        std::vector<Text> smokeValues;
        for (std::size_t i = 0; i < doc->Table.Count(); ++i) {
            const Row& row = doc->Table.At(i);
            if (StartsWith(row.Caption, "- ")) {
                headers.push_back(row.Caption);
            }
            // The header "- Smoke -" begins with a dash and is not caught here. What matches are
            // the added elements SmokeColor and SmokeRate, hence two values below.
            if (StartsWith(row.Caption, "Smoke")) {
                smokeValues.push_back(row.Value());
            }
        }
        EXPECT_EQ(std::count(headers.begin(), headers.end(), "- " + group + " -"), 1);
        // In German this is the header already counted above. In English it must be absent, or the
        // table would carry a smoke header that the English filter item does not match.
        EXPECT_EQ(std::count(headers.begin(), headers.end(), Text("- Rauch -")), german ? 1 : 0);
        EXPECT_EQ(smokeValues, (std::vector<Text>{"1", "1"}));
    }
}
