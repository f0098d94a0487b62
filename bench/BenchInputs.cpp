/*
 * Builds a LaTeX documentation and a parameter file that fits it from a few tables and index
 * rules, and writes both to disk. Names and formats are computed from a group index g and an
 * element index i, so the two generators agree without sharing state; predicates on the same
 * indices decide which elements are nested, span lines or stay out of the parameter file.
 * BuildParameterFile collects units of lines, shuffles them with a fixed seed and sets them
 * between a fixed head and the closing root tag, tallying the expected rows alongside the bytes.
 */
#include "BenchInputs.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Errors.h"

namespace kt::bench {

namespace {

const char* const kCrLf = "\r\n";

// The first group has no heading of its own; the other sixteen are "\paragraph" groups.
struct GroupPlan {
    const char* Title;
    const char* Prefix;  // element names of the group begin with it
};
// Positions in this table are the g of the functions below. IsMissing, IsMultiLine, the two counts
// and kRumpf refer to them by number, so reordering the entries changes which groups those rules
// hit. The prefixes must differ, or two groups would generate the same element names.
const GroupPlan kGroups[] = {
    {"Visuelle Darstellung", "Visual"},
    {"Allgemeines", "General"},
    {"Masse, Geometrie etc.", "Mass"},
    {"Hauptrotor Einstellungen", "MainRotor"},
    {"Hauptrotor Auftrieb", "Lift"},
    {"Hauptrotor Rotorkopf", "RotorHead"},
    {"Bell-Hiller Paddel", "Paddle"},
    {"Heckrotor", "TailRotor"},
    {"Gyro Einstellungen", "Gyro"},
    {"3-Achsen Stabillisierungssystem", "Stabi"},
    {"Antrieb", "Motor"},
    {"Servos", "Servo"},
    {"Rumpf", "Fuselage"},
    {"Leitwerke", "Fin"},
    {"Landegestell", "Gear"},
    {"Sound", "Sound"},
    {"Rauch", "Smoke"},
};
constexpr std::size_t kGroupCount = std::size(kGroups);
// Has to move with the "Rumpf" entry of kGroups: the face elements are tied to element 0 of this
// group in both outputs.
constexpr std::size_t kRumpf = 12;

const char* const kSuffixes[] = {
    "Gain",   "Rate",  "Limit", "Offset", "Pos",   "Scale",  "Delay", "Damping", "Mode",
    "Speed",  "Span",  "Drag",  "Weight", "Angle", "Length", "Width", "Height",  "Ratio",
    "Factor", "Curve", "Min",   "Max",    "Expo",  "Travel", "Trim",  "Level"};
const char* const kFormats[] = {"f", "f,f,f", "f", "f,f", "s", "f,f,f,f", "f"};

// Per group, generated elements 6, 16 and 26 hold the four elements behind them as children.
bool IsGroupElement(std::size_t i) {
    // These indices, the ranges in IsChild and the inner loop of BuildParameterFile must agree, or
    // a child would be written twice or dropped.
    return i == 6 || i == 16 || i == 26;
}
bool IsChild(std::size_t i) {
    return (i >= 7 && i <= 10) || (i >= 17 && i <= 20) || (i >= 27 && i <= 30);
}
// Generated elements the file lacks: 3 in every group and 33 in the first seven (24 in all).
bool IsMissing(std::size_t g, std::size_t i) {
    // In group 0 this leaves out VisualOffset and VisualDamping2: they are documented but absent
    // from the parameter file, which makes them new elements when it is loaded.
    return i == 3 || (i == 33 && g < 7);
}
// Element 12 of groups 1 to 5 has a value of three lines.
bool IsMultiLine(std::size_t g, std::size_t i) {
    return i == 12 && g >= 1 && g <= 5;
}

std::size_t GeneratedCount(std::size_t g) {
    // 17 groups of 38 plus one more in each of the first five: 646 + 5.
    return 38 + (g < 5 ? 1 : 0);
}  // 651 in all
std::size_t EmptyCount(std::size_t g) {
    // Groups 1 to 8 give 16 and groups 9 to 16 give 8.
    return g == 0 ? 0 : (g <= 8 ? 2 : 1);
}  // 24 in all

Text GeneratedName(std::size_t g, std::size_t i) {
    // The suffix table has 26 entries. From index 26 on it is used again with a number behind it,
    // which keeps names unique within a group: element 1 of group 0 is VisualRate, element 27 is
    // VisualRate2.
    Text name = Text(kGroups[g].Prefix) + kSuffixes[i % std::size(kSuffixes)];
    if (i >= std::size(kSuffixes)) {
        name += std::to_string(i / std::size(kSuffixes) + 1);
    }
    return name;
}

Text EmptyName(std::size_t g, std::size_t k) {
    return Text(kGroups[g].Prefix) + "Flag" + std::to_string(k + 1);
}

Text FormatOf(std::size_t g, std::size_t i) {
    // An empty format makes AppendItem leave out the format command; these elements hold children
    // or running text instead of a typed value.
    if (IsGroupElement(i) || IsMultiLine(g, i)) {
        return {};
    }
    // Group 3, element 10: 31 % 7 = 3 picks "f,f".
    return kFormats[(g * 7 + i) % std::size(kFormats)];
}

// One "\item" line (and sometimes a continuation line) of the documentation.
void AppendItem(Text& doc, const Text& name, const Text& format, std::size_t serial) {
    doc += "\\item \\word{<" + name + ">} ";
    if (!format.empty()) {
        doc += "\\format{" + format + "} ";
    }
    // The serial only varies the wording, which brings in umlaut shorthands, math, nested commands
    // and a semicolon. As 4 and 5 have no common factor, the extra line below meets all four
    // wordings: serials 0, 5, 10 and 15 take cases 0, 1, 2 and 3.
    switch (serial % 4) {
        case 0:
            doc += "Einstellwert f\"ur " + name + ", gemessen in $m^2$ bei \\glqq Stand\".";
            break;
        case 1:
            doc += "Gr\"o\"se des Werts " + name + " im \\texttt{Modell}, siehe oben.";
            break;
        case 2:
            doc += "Anteil von " + name + " zwischen 0 und 1; fehlt das Element, gilt 0.";
            break;
        default:
            doc += "Wert " + name + " f\"ur die \"Ubersicht.";
            break;
    }
    doc += kCrLf;
    if (serial % 5 == 0) {
        doc += "Die Angabe wirkt sich erst nach dem n\"achsten Start aus." + Text(kCrLf);
    }
}

// Every ninth element is write-protected, every fifth carries a group attribute.
Text OpenTag(const Text& name, std::size_t serial) {
    // Serial 22 gives edit "no" (22 % 9 = 4) and, as 22 % 5 = 2, also group "4" (22 % 6).
    Text tag = "<" + name + (serial % 9 == 4 ? " edit=\"no\"" : " edit=\"yes\"");
    if (serial % 5 == 2) {
        tag += " group=\"" + std::to_string(serial % 6) + "\"";
    }
    return tag + ">";
}

Text ValueFor(const Text& format, std::size_t serial) {
    // Serial 105 gives 8.5, and with the format "f,f" the value 8.5,1.5. The format "f" falls
    // through to the plain number at the end.
    const Text a = std::to_string(serial % 97) + "." + std::to_string(serial % 10);
    if (format == "s") {
        return "bench_" + std::to_string(serial) + ".wav";
    }
    if (format == "f,f") {
        return a + ",1.5";
    }
    if (format == "f,f,f") {
        return "0," + a + ",-0.25";
    }
    if (format == "f,f,f,f") {
        return "100,100," + a + ",90";
    }
    return a;
}

Text OneLine(const Text& name, const Text& format, std::size_t serial, const char* indent = "") {
    return indent + OpenTag(name, serial) + ValueFor(format, serial) + "</" + name + ">" + kCrLf;
}

Text FaceBlock(int n) {
    // Six lines that count as six rows, closing tag included. The digit is pasted behind "0." and
    // "0.0", so block 2 has position 0.2 and area 0.02.
    const Text k = std::to_string(n);
    return Text("<Face>") + kCrLf + "<Position>0." + k + ",0,0</Position>" + kCrLf +
           "<Normal>1,0,0</Normal>" + kCrLf + "<CW>0." + k + "</CW>" + kCrLf + "<Area>0.0" + k +
           "</Area>" + kCrLf + "</Face>" + kCrLf;
}

// A unit of lines that stays together when the file is shuffled.
struct Unit {
    Text Lines;
    // Rows the reader makes of Lines, which can be fewer than its line ends: a group element has
    // six lines but five rows, a three-line value one row. Units that leave this out count as one.
    std::size_t Rows = 1;
};

// Fisher-Yates on the generator's raw output, so the order does not depend on the library's
// shuffle or distribution algorithms.
void Shuffle(std::vector<Unit>& units, std::uint32_t seed) {
    std::mt19937 random(seed);
    // Stops at 1, so an empty or one-unit list is left alone and i - 1 cannot wrap. j may equal i
    // - 1, which leaves that unit in place.
    for (std::size_t i = units.size(); i > 1; --i) {
        const std::size_t j = random() % i;
        std::swap(units[i - 1], units[j]);
    }
}

struct ParamFile {
    Text Bytes;
    std::size_t Rows = 0;
};

ParamFile BuildParameterFile(ParamFileKind kind) {
    std::vector<Unit> units;
    // Numbers the generated elements, including those skipped below, so that leaving one out does
    // not change the values of the others.
    std::size_t serial = 0;

    // One unit, because the shuffle must not part a shape line from the colour or texture line
    // behind it.
    units.push_back(
        {Text("<ColorShape edit=\"yes\" group=\"1\" color=\"0\">0.8,0.1,0.1</ColorShape>") + kCrLf +
             "<Color edit=\"yes\" group=\"1\">0.9,0.9,0.9</Color>" + kCrLf +
             "<TextureShape edit=\"yes\" group=\"2\" texture=\"0\">canopy</TextureShape>" + kCrLf +
             "<Texture edit=\"yes\" group=\"2\">bench_canopy.bmp</Texture>" + kCrLf +
             "<ColorShape edit=\"yes\" group=\"1\" color=\"1\">0.1,0.1,0.1</ColorShape>" + kCrLf +
             "<Color edit=\"yes\" group=\"1\">0.2,0.2,0.2</Color>" + kCrLf,
         6});
    // The Rumpf group's first element with the face blocks that the documentation lists behind it.
    units.push_back({OneLine(GeneratedName(kRumpf, 0), FormatOf(kRumpf, 0), ++serial) +
                         FaceBlock(1) + FaceBlock(2),
                     13});

    for (std::size_t g = 0; g < kGroupCount; ++g) {
        for (std::size_t i = 0; i < GeneratedCount(g); ++i) {
            ++serial;
            // Written by hand behind the root tag further down, hence kept out of the shuffle.
            const bool fixed = g == 1 && i < 2;  // rows 2 and 3 of the file
            if (fixed || IsMissing(g, i) || IsChild(i) || (g == kRumpf && i == 0)) {
                continue;
            }
            const Text name = GeneratedName(g, i);
            if (IsGroupElement(i)) {
                // Children sit inside their parent's unit and stay in order. They get serials of
                // their own: element 6 of group 0 has serial 8, so its child 7 uses 8 * 7 + 7 = 63
                // and the value 63.3.
                Unit unit{OpenTag(name, serial) + kCrLf, 5};
                for (std::size_t c = i + 1; c <= i + 4; ++c) {
                    unit.Lines +=
                        OneLine(GeneratedName(g, c), FormatOf(g, c), serial * 7 + c, "  ");
                }
                unit.Lines += "</" + name + ">" + kCrLf;
                units.push_back(unit);
            } else if (IsMultiLine(g, i)) {
                // The byte FC is the u umlaut in Windows-1252, the encoding named in the
                // declaration. The escape ends at the "r", which is no hex digit.
                units.push_back({OpenTag(name, serial) + "Erste Zeile des Textes zu " + name +
                                     kCrLf + "zweite Zeile f\xFCr den Leser," + kCrLf +
                                     "dritte und letzte Zeile.</" + name + ">" + kCrLf,
                                 1});
            } else {
                units.push_back({OneLine(name, FormatOf(g, i), serial)});
            }
        }
    }
    for (std::size_t g = 1; g <= 4; ++g) {
        Text line = "<";  // built step by step: GCC 12 misreads "<" + text (-Wrestrict)
        line += EmptyName(g, 0);
        line += " />";
        line += kCrLf;
        units.push_back({line});
    }
    // Everything else adds up to 652 rows, so 6 notes give 658 and 49 give 701. No group prefix
    // starts with "Custom", so the documentation does not know these names. A change to the index
    // rules above shifts the 652 and with it both totals.
    const std::size_t undocumented = kind == ParamFileKind::Realistic ? 6 : 49;
    for (std::size_t k = 1; k <= undocumented; ++k) {
        units.push_back({OneLine("CustomNote" + std::to_string(k), "f", ++serial)});
    }
    Shuffle(units, 20240701);

    ParamFile file;
    file.Bytes = Text("<?xml version=\"1.0\" encoding=\"windows-1252\"?>") + kCrLf + "<project>" +
                 kCrLf + OneLine(GeneratedName(1, 0), "s", 1) +
                 OneLine(GeneratedName(1, 1), "f", 2);
    // The declaration, the root tag and the two fixed elements; the closing root tag adds the last
    // row below.
    file.Rows = 4;
    for (const Unit& unit : units) {
        file.Bytes += unit.Lines;
        file.Rows += unit.Rows;
    }
    file.Bytes += Text("</project>") + kCrLf;
    file.Rows += 1;
    return file;
}

void WriteFile(const std::string& path, const Text& bytes) {
    // Binary mode keeps the CR LF pairs as they are; text mode would expand the LF again on
    // Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers all three steps.
    if (!out.flush()) {
        throw InOutError("cannot write " + path);
    }
}

}  // namespace

Text GenerateDocumentation() {
    Text doc;
    const auto line = [&doc](const Text& text) { doc += text + kCrLf; };
    line("% Kovan Hubschraubersimulator - Entwicklerdokumentation (Benchmark, erzeugt)");
    line("\\documentclass[a4paper,11pt]{article}");
    line("\\usepackage[ngerman]{babel}");
    line("\\newcommand{\\word}[1]{\\textbf{\\texttt{#1}}}");
    line("\\newcommand{\\format}[1]{\\hfill\\texttt{#1}}");
    line("\\begin{document}");
    line("\\section{Die Modellparameterdatei}");
    line("Jedes Element steht in einer eigenen Zeile; die Formatangabe nennt die Art der Werte.");
    line("");
    line("\\subsection{Visuelle Darstellung}");
    std::size_t serial = 0;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        if (g > 0) {
            line("");
            line("\\paragraph{" + Text(kGroups[g].Title) + "}");
        }
        line("\\begin{description}");
        // With these 4, the 651 generated, the 5 face elements and the 24 empty ones there are 684
        // items; the 16 paragraph headings bring the entries to 700. Runway, in its own subsection
        // at the end, is not part of that sum.
        if (g == 0) {
            AppendItem(doc, "ColorShape", "f,f,f", serial++);
            AppendItem(doc, "Color", "f,f,f", serial++);
            AppendItem(doc, "TextureShape", "s", serial++);
            AppendItem(doc, "Texture", "s", serial++);
        }
        for (std::size_t i = 0; i < GeneratedCount(g); ++i) {
            AppendItem(doc, GeneratedName(g, i), FormatOf(g, i), serial++);
            if (g == kRumpf && i == 0) {
                AppendItem(doc, "Face", "", serial++);
                AppendItem(doc, "Position", "f,f,f", serial++);
                AppendItem(doc, "Normal", "f,f,f", serial++);
                AppendItem(doc, "CW", "f", serial++);
                AppendItem(doc, "Area", "f", serial++);
            }
        }
        for (std::size_t k = 0; k < EmptyCount(g); ++k) {
            line("\\item \\word{<" + EmptyName(g, k) +
                 " />} Schalter ohne Wert, nur als leeres "
                 "Element angegeben.");
        }
        line("\\end{description}");
    }
    line("");
    line("\\subsection{Airports}");
    line("\\begin{description}");
    line("\\item \\word{<Runway>} \\format{f,f} L\"ange und Breite der Piste in m.");
    line("\\end{description}");
    line("\\end{document}");
    return doc;
}

Text GenerateParameterFile(ParamFileKind kind) {
    return BuildParameterFile(kind).Bytes;
}

std::size_t ExpectedReadRows(ParamFileKind kind) {
    // Builds the whole file again just to count, so call it outside timed loops.
    return BuildParameterFile(kind).Rows;
}

std::string WriteBenchInputs(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::string base = folder;
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    WriteFile(base + "developer.tex", GenerateDocumentation());
    WriteFile(base + "params.xml", GenerateParameterFile(ParamFileKind::Realistic));
    WriteFile(base + "params-full.xml", GenerateParameterFile(ParamFileKind::Full));
    return base;
}

}  // namespace kt::bench
