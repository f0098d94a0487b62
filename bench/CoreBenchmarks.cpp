// Benchmarks of the core's hot paths on generated inputs: opening a parameter file (reading,
// normalisation, group headers, new elements), saving it, filling FilterView and loading the
// documentation. The inputs are written into the build folder first (see BenchInputs.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "BenchInputs.h"
#include "BenchSupport.h"
#include "catalogue/Catalogue.h"
#include "catalogue/NewElements.h"
#include "cli/CheckCommand.h"
#include "document/Document.h"
#include "paramfile/Reader.h"
#include "paramfile/Writer.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "table/FilterRules.h"
#include "table/LoadDocument.h"
#include "table/Normalise.h"
#include "tools/ModelCheck.h"

namespace {

using namespace kt;
using bench::BenchFileStore;
using bench::CountingSink;

// The inputs and the tables at each stage of the open pipeline, made once.
struct Inputs {
    // Ends in "/", so file names are appended to it directly.
    std::string Folder;
    std::vector<Text> DocLines;
    std::vector<Text> ParamLines;
    std::vector<Text> FullLines;
    Catalogue Cat;
    std::vector<Text> FilterBoxItems;
    // Each table is the state after one step and the starting point for the benchmark of the next.
    // They are shared by all benchmarks, so one that changes a table has to work on a copy.
    RowTable AfterRead;
    RowTable AfterNormalise;
    RowTable AfterHeaders;
    // Outcome of the complete load of params.xml, with headers and new elements; the saving and
    // filter benchmarks run on it.
    std::unique_ptr<LoadedDocument> Loaded;

    Inputs() {
        // Has to come first, as the three reads below open the files it writes.
        Folder = bench::WriteBenchInputs(KT_BENCH_DATA_DIR);
        DocLines = ReadTextFileLines(Folder + "developer.tex");
        ParamLines = ReadTextFileLines(Folder + "params.xml");
        FullLines = ReadTextFileLines(Folder + "params-full.xml");
        CountingSink sink;
        // Fills Cat, which every step after ReadRows needs to know the order, the groups and the
        // missing elements.
        LoadDocumentationLines(DocLines, DocumentationMode::Latex, Language::German, Cat,
                               FilterBoxItems, sink);
        ReadRows(ParamLines, AfterRead, sink);
        // Copied before the call because NormaliseOrder works in place; the same goes for
        // AfterHeaders below.
        AfterNormalise = AfterRead;
        bool orderChanged = false;
        NormaliseOrder(AfterNormalise, Cat, orderChanged, sink);
        AfterHeaders = AfterNormalise;
        InsertGroupHeaders(AfterHeaders, Cat, sink);
        Loaded = LoadParameterLines(ParamLines, Cat, Language::German, sink);
    }
};

Inputs& In() {
    // Built on the first call and kept until the program ends. main reaches it through
    // DescribeInputs before any benchmark runs, so the set-up does not fall into a measured time.
    static Inputs inputs;
    return inputs;
}

std::size_t CountMarked(const RowTable& table, const Text& mark) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        // A row adds at most one, however many marks it carries.
        n += table.At(i).HasMark(mark) ? 1 : 0;
    }
    return n;
}

// Checks the inputs and prints what they are, so that a changed generator cannot go unseen.
bool DescribeInputs() {
    Inputs& in = In();
    CountingSink sink;
    // The full file is loaded here only to check and describe it; the sink is new, so the message
    // count printed below belongs to this load alone.
    const auto full = LoadParameterLines(in.FullLines, in.Cat, Language::German, sink);
    // AfterHeaders began as a copy of AfterNormalise, so the difference is the number of rows
    // inserted: 17 for the realistic file.
    const std::size_t headers = in.AfterHeaders.Count() - in.AfterNormalise.Count();
    // Goes to the error stream, which leaves standard output to the benchmark report. It is
    // printed before the check so that the figures are there when the check fails.
    std::cerr << "inputs in " << in.Folder << "\n"
              << "  documentation: " << in.DocLines.size() << " lines, " << in.Cat.DescriptionCount
              << " catalogue entries, " << in.FilterBoxItems.size() - 2 << " paragraph groups\n"
              << "  params.xml: " << in.ParamLines.size() << " lines, " << in.AfterRead.Count()
              << " rows read, " << CountMarked(in.AfterNormalise, "pos") << " rows moved, "
              << headers << " headers, " << CountMarked(in.Loaded->Table, "new")
              << " new elements, " << in.Loaded->Table.Count() << " rows in all\n"
              << "  params-full.xml: " << in.FullLines.size() << " lines, "
              << ExpectedReadRows(bench::ParamFileKind::Full) << " rows read, "
              << full->Table.Count() << " rows in all, " << sink.Messages << " message(s)\n";
    // The realistic file must read into as many rows as the generator counted and still fit when
    // complete (658 + 17 + 24 = 699); the full one must end exactly at the table's limit.
    // Otherwise the benchmarks would time other cases than their labels say.
    const bool ok = in.Cat.DescriptionCount == 700 &&
                    in.AfterRead.Count() == ExpectedReadRows(bench::ParamFileKind::Realistic) &&
                    in.Loaded->Table.Count() <= kMaxRows && full->Table.Count() == kMaxRows;
    if (!ok) {
        std::cerr << "the generated inputs are not what the benchmarks expect\n";
    }
    return ok;
}

// Opening.

void BM_ReadTextFileLines(benchmark::State& state) {
    const std::string path = In().Folder + "params.xml";
    for (auto _ : state) {
        // Keeps the compiler from dropping a result that nobody uses; the other benchmarks do the
        // same. Releasing the lines is part of the measured time.
        benchmark::DoNotOptimize(ReadTextFileLines(path));
    }
}
BENCHMARK(BM_ReadTextFileLines)->Unit(benchmark::kMicrosecond);

void BM_ReadRows(benchmark::State& state) {
    CountingSink sink;
    for (auto _ : state) {
        // A new table for each pass, so that no pass starts with the rows of the one before;
        // making and destroying it is timed too.
        RowTable table;
        ReadRows(In().ParamLines, table, sink);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMicrosecond);

// Arg 0: the file as read (shuffled, 471 rows move); 1: the table once normalised (nothing
// moves, every successor is sought).
void BM_NormaliseOrder(benchmark::State& state) {
    const bool ordered = state.range(0) != 0;
    state.SetLabel(ordered ? "in order" : "shuffled");
    CountingSink sink;
    for (auto _ : state) {
        // The copy is kept out of the time. It is needed in each pass, since normalising a table a
        // second time would measure the ordered case whatever the argument says. The copy is
        // destroyed after timing has resumed, so that part does count.
        state.PauseTiming();
        RowTable table = ordered ? In().AfterNormalise : In().AfterRead;
        state.ResumeTiming();
        bool orderChanged = false;
        NormaliseOrder(table, In().Cat, orderChanged, sink);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_NormaliseOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InsertGroupHeaders(benchmark::State& state) {
    CountingSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        // Starts from the table without headers each time; a table kept from the last pass would
        // already have them.
        RowTable table = In().AfterNormalise;
        state.ResumeTiming();
        InsertGroupHeaders(table, In().Cat, sink);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_InsertGroupHeaders)->Unit(benchmark::kMicrosecond);

void BM_Look_for_new_elements(benchmark::State& state) {
    CountingSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        // The table with headers but without new elements, because the step adds them in place and
        // a second run would find them there.
        RowTable table = In().AfterHeaders;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Look_for_new_elements(table, In().Cat, Language::German, sink));
    }
}
BENCHMARK(BM_Look_for_new_elements)->Unit(benchmark::kMicrosecond);

void BM_LoadParameterLines(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    // A reference, so neither file's lines are copied.
    const std::vector<Text>& lines = full ? In().FullLines : In().ParamLines;
    // Fixed text, not measured: when the generator's row counts change, these labels have to be
    // changed by hand.
    state.SetLabel(full ? "701 rows read, table full" : "658 rows read, 699 in all");
    CountingSink sink;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadParameterLines(lines, In().Cat, Language::German, sink));
    }
}
BENCHMARK(BM_LoadParameterLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The open command as the window and the batch commands run it: the document reads the file,
// brings it into shape and selects row 0.
void BM_DocumentOpen(benchmark::State& state) {
    const std::string path = In().Folder + "params.xml";
    CountingSink sink;
    // One document for all passes, so from the second pass on each open replaces a file that is
    // already loaded.
    Document doc(nullptr);
    for (auto _ : state) {
        doc.Open(path, OpenSettings{In().Cat, Language::German, false}, sink);
        benchmark::DoNotOptimize(doc.Rows().Count());
    }
}
BENCHMARK(BM_DocumentOpen)->Unit(benchmark::kMicrosecond);

// The same as the window opens a file: with the shaping plan that it keeps beside its
// documentation (made when the documentation is loaded, not at every open).
void BM_DocumentOpenKeptPlan(benchmark::State& state) {
    const std::string path = In().Folder + "params.xml";
    CountingSink sink;
    Document doc(nullptr);
    const ShapePlan plan(In().Cat, Language::German);
    for (auto _ : state) {
        doc.Open(path, OpenSettings{In().Cat, Language::German, false, &plan}, sink);
        benchmark::DoNotOptimize(doc.Rows().Count());
    }
}
BENCHMARK(BM_DocumentOpenKeptPlan)->Unit(benchmark::kMicrosecond);

// What the shaping steps take from the 700-entry documentation, worked out once.
void BM_ShapePlan(benchmark::State& state) {
    for (auto _ : state) {
        const ShapePlan plan(In().Cat, Language::German);
        benchmark::DoNotOptimize(&plan);
    }
}
BENCHMARK(BM_ShapePlan)->Unit(benchmark::kMicrosecond);

// One stored value taken back and made again: the history restores a row and its source.
void BM_DocumentUndoRedo(benchmark::State& state) {
    CountingSink sink;
    Document doc(nullptr);
    doc.OpenLines(In().Folder + "params.xml", In().ParamLines,
                  OpenSettings{In().Cat, Language::German, false}, sink);
    // A row in the middle of the table, position 349 of 699.
    const std::size_t pos = doc.Rows().Count() / 2;
    RowState changed = doc.StateOf(pos);
    // A changed source text gives the history one step to take back. It is made before the loop,
    // so the making of the change is not measured.
    changed.Source += " ";
    doc.ChangeRow(pos, changed, ChangeKind::Value);
    for (auto _ : state) {
        // Undo has to come first, as nothing has been taken back yet that Redo could restore. The
        // pair returns the document to where the pass began, so all passes do the same work.
        doc.Undo();
        doc.Redo();
    }
    benchmark::DoNotOptimize(doc.Unsaved());
}
BENCHMARK(BM_DocumentUndoRedo)->Unit(benchmark::kNanosecond);

// Saving.

void BM_WriteRows(benchmark::State& state) {
    CountingSink sink;
    for (auto _ : state) {
        // Set anew for each pass, as WriteRows reports through it.
        bool facesConverted = false;
        benchmark::DoNotOptimize(WriteRows(In().Loaded->Table, facesConverted, sink));
    }
}
BENCHMARK(BM_WriteRows)->Unit(benchmark::kMicrosecond);

// The save command without its backup copy: every row written to a new file renamed over the
// target.
void BM_DocumentSave(benchmark::State& state) {
    const std::string target = In().Folder + "saved.xml";
    BenchFileStore files;
    CountingSink sink;
    Document doc(nullptr);
    // The table is handed over once, outside the loop; each pass then saves the same rows over the
    // same target.
    doc.Assign(In().Loaded->Table, target);
    const OpenSettings settings{In().Cat, Language::German, false};
    for (auto _ : state) {
        // Tested in each pass so that a save that wrote nothing is not timed as one. SkipWithError
        // does not leave the loop by itself, hence the break.
        if (!doc.Save(false, files, settings, sink).Written) {
            state.SkipWithError("not written");
            break;
        }
    }
}
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMicrosecond);

// FilterView.

void BM_FillFilterView_Search(benchmark::State& state) {
    ShownRows view;
    // FilterPositions is given its text in lower case, here and in the group benchmark; the
    // conversion is done once, before timing.
    const Text term = LowerAscii(bench::kSearchTerm);
    for (auto _ : state) {
        const RowTable& table = In().Loaded->Table;
        // The last argument tells the two filter benchmarks apart: true searches for a term, false
        // picks a group by its title.
        view.Assign(table, FilterPositions(table, term, true));
        benchmark::DoNotOptimize(view);
    }
    // Rows shown after the last pass, reported next to the time because the time depends on how
    // many rows match.
    state.counters["rows"] = static_cast<double>(view.Count());
}
BENCHMARK(BM_FillFilterView_Search)->Unit(benchmark::kMicrosecond);

void BM_FillFilterView_Group(benchmark::State& state) {
    ShownRows view;
    const Text group = LowerAscii(bench::kGroupTitle);
    for (auto _ : state) {
        const RowTable& table = In().Loaded->Table;
        view.Assign(table, FilterPositions(table, group, false));
        benchmark::DoNotOptimize(view);
    }
    state.counters["rows"] = static_cast<double>(view.Count());
}
BENCHMARK(BM_FillFilterView_Group)->Unit(benchmark::kMicrosecond);

// A row looked up by its id, as every editor event does; the last row is the longest walk.
void BM_IndexOfId(benchmark::State& state) {
    const RowTable& table = In().Loaded->Table;
    // Count() - 1 needs at least one row, which the generated file provides.
    const std::uint32_t id = table.At(table.Count() - 1).Id;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.IndexOfId(id));
    }
}
BENCHMARK(BM_IndexOfId);

// Documentation.

void BM_LoadDocumentationLines(benchmark::State& state) {
    CountingSink sink;
    for (auto _ : state) {
        // Catalogue and items are new in each pass, so entries do not pile up from one load to the
        // next.
        Catalogue catalogue;
        std::vector<Text> items;
        LoadDocumentationLines(In().DocLines, DocumentationMode::Latex, Language::German, catalogue,
                               items, sink);
        benchmark::DoNotOptimize(catalogue);
    }
}
BENCHMARK(BM_LoadDocumentationLines)->Unit(benchmark::kMicrosecond);

void BM_LoadDocumentation(benchmark::State& state) {
    CountingSink sink;
    for (auto _ : state) {
        Catalogue catalogue;
        std::vector<Text> items;
        // Takes the folder instead of lines in memory, so compared with the benchmark above it
        // includes the file access.
        LoadDocumentation(In().Folder, Language::German, catalogue, items, sink);
        benchmark::DoNotOptimize(catalogue);
    }
}
BENCHMARK(BM_LoadDocumentation)->Unit(benchmark::kMicrosecond);

// The model check.

void BM_CheckModelLines(benchmark::State& state) {
    // Derived from the catalogue once and left out of the time.
    const FormatHints hints(In().Cat);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CheckModelLines(In().ParamLines, In().Cat, hints, Language::German));
    }
}
BENCHMARK(BM_CheckModelLines)->Unit(benchmark::kMicrosecond);

// A folder of 1,000 parameter files (the realistic file, in ten subfolders of 100), written
// once; returns its path.
std::string ThousandFiles() {
    const std::string folder = In().Folder + "check1000/";
    const Text bytes = bench::GenerateParameterFile(bench::ParamFileKind::Realistic);
    for (int sub = 0; sub < 10; ++sub) {
        const std::string subFolder = folder + "models" + std::to_string(sub) + "/";
        std::filesystem::create_directories(subFolder);
        for (int i = 0; i < 100; ++i) {
            const std::string path = subFolder + "model" + std::to_string(i) + ".xml";
            // Files from an earlier run are kept, which spares 1,000 writes. After a change to the
            // generator the folder check1000 has to be deleted, or the old contents are measured.
            if (!FileExists(path)) {
                test::WriteBytes(path, bytes);
            }
        }
    }
    return folder;
}

// kovan-tavi --check FOLDER on 1,000 files: documentation loaded, the folder walked, every file
// read and checked, the findings written (to a stream that keeps them).
void BM_CheckCommand1000Files(benchmark::State& state) {
    const std::string folder = ThousandFiles();
    std::size_t findings = 0;
    for (auto _ : state) {
        // New streams in each pass; a reused output stream would keep the earlier text, and the
        // line count below would grow from pass to pass.
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int status = CheckCommand({folder}, CheckOptions{}, In().Folder, in, out, err);
        benchmark::DoNotOptimize(status);
        const std::string text = out.str();
        // One line of output counts as one finding. Copying and counting the text fall within the
        // measured time.
        findings = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    state.counters["findings"] = static_cast<double>(findings);
}
// At least three seconds instead of the library's shorter default, which gives more passes over an
// operation that reads 1,000 files each time.
BENCHMARK(BM_CheckCommand1000Files)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows from argv, so whatever is left is a mistake; it
    // is reported before any input is generated.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Also builds the shared inputs, so it has to stay in front of the benchmarks.
    if (!DescribeInputs()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
