// Runs every benchmarked operation exactly once, each in a function of its own (Op_...), on the
// generated inputs, so that callgrind counts the instructions of one call of each:
//   valgrind --tool=callgrind --callgrind-out-file=cg.out build-bench/bench/kt_profile_ops
//   callgrind_annotate --inclusive=yes --threshold=100 cg.out | grep Op_
// Instruction counts do not depend on the load of the machine, so they compare builds exactly.

#include <iostream>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "BenchSupport.h"
#include "catalogue/Catalogue.h"
#include "catalogue/NewElements.h"
#include "document/Document.h"
#include "paramfile/Reader.h"
#include "paramfile/Writer.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "table/FilterRules.h"
#include "table/LoadDocument.h"
#include "table/Normalise.h"
#include "tools/ModelCheck.h"
#include "tools/ValueFormat.h"

namespace {

using namespace kt;

// Shared by all operations, so its count at the end covers the whole run.
bench::CountingSink sink;
// Empty until Op_LoadDocumentationLines has run; the table, document and check operations rely on
// it.
Catalogue catalogue;
std::vector<Text> filterBoxItems;
std::vector<Text> docLines;
// Filled by Op_ReadTextFileLines, whereas main reads docLines and fullLines itself, outside any
// counted function.
std::vector<Text> paramLines;
std::vector<Text> fullLines;
std::string folder;

// Never inlined, and with GCC never merged with another function of the same body.
#if defined(__clang__)
#define KT_OP(name) __attribute__((noinline)) void Op_##name
#else
// Supplies only the attribute, the return type and the name; the parameter list follows at the
// place of use. The Op_ prefix keeps the name apart from the function called inside and is what
// the grep above looks for.
#define KT_OP(name) __attribute__((noipa)) void Op_##name
#endif

KT_OP(ReadTextFileLines)() {
    paramLines = ReadTextFileLines(folder + "params.xml");
}
KT_OP(LoadDocumentationLines)() {
    LoadDocumentationLines(docLines, DocumentationMode::Latex, Language::German, catalogue,
                           filterBoxItems, sink);
}
KT_OP(ReadRows)(RowTable& table) {
    ReadRows(paramLines, table, sink);
}
KT_OP(NormaliseOrder)(RowTable& table) {
    bool orderChanged = false;
    NormaliseOrder(table, catalogue, orderChanged, sink);
}
KT_OP(NormaliseOrderInOrder)(RowTable& table) {
    bool orderChanged = false;
    NormaliseOrder(table, catalogue, orderChanged, sink);
}
KT_OP(InsertGroupHeaders)(RowTable& table) {
    InsertGroupHeaders(table, catalogue, sink);
}
KT_OP(Look_for_new_elements)(RowTable& table) {
    Look_for_new_elements(table, catalogue, Language::German, sink);
}
KT_OP(DocumentOpenLines)() {
    Document doc(nullptr);
    doc.OpenLines(folder + "params.xml", paramLines,
                  OpenSettings{catalogue, Language::German, false}, sink);
}
KT_OP(DocumentOpenLinesFull)() {
    Document doc(nullptr);
    doc.OpenLines(folder + "params-full.xml", fullLines,
                  OpenSettings{catalogue, Language::German, false}, sink);
}
KT_OP(DocumentOpen)() {
    Document doc(nullptr);
    doc.Open(folder + "params.xml", OpenSettings{catalogue, Language::German, false}, sink);
}
KT_OP(ShapePlan)() {
    const ShapePlan plan(catalogue, Language::German);
    std::cout << "plan: " << &plan << "\n";
}
KT_OP(DocumentOpenKeptPlan)(const ShapePlan& plan) {
    Document doc(nullptr);
    doc.Open(folder + "params.xml", OpenSettings{catalogue, Language::German, false, &plan}, sink);
}
KT_OP(CheckModelLines)(const FormatHints& hints) {
    const std::vector<Finding> findings =
        CheckModelLines(paramLines, catalogue, hints, Language::German);
    std::cout << "check: " << findings.size() << " findings\n";
}
KT_OP(CheckModelLinesFull)(const FormatHints& hints) {
    const std::vector<Finding> findings =
        CheckModelLines(fullLines, catalogue, hints, Language::German);
    std::cout << "check of the 701-row file: " << findings.size() << " findings\n";
}
KT_OP(WriteRows)(const RowTable& table) {
    bool facesConverted = false;
    const Text bytes = WriteRows(table, facesConverted, sink);
    std::cout << "written: " << bytes.size() << " bytes\n";
}
KT_OP(DocumentSave)(const RowTable& table) {
    bench::BenchFileStore files;
    Document doc(nullptr);
    doc.Assign(table, folder + "saved.xml");
    doc.Save(false, files, OpenSettings{catalogue, Language::German, false}, sink);
}
KT_OP(FillFilterViewSearch)(const RowTable& table) {
    ShownRows view;
    view.Assign(table, FilterPositions(table, LowerAscii(bench::kSearchTerm), true));
}
KT_OP(FillFilterViewGroup)(const RowTable& table) {
    ShownRows view;
    view.Assign(table, FilterPositions(table, LowerAscii(bench::kGroupTitle), false));
}

}  // namespace

int main() {
    folder = bench::WriteBenchInputs(KT_BENCH_DATA_DIR);
    docLines = ReadTextFileLines(folder + "developer.tex");
    fullLines = ReadTextFileLines(folder + "params-full.xml");

    Op_ReadTextFileLines();
    Op_LoadDocumentationLines();
    RowTable table;
    Op_ReadRows(table);
    Op_NormaliseOrder(table);
    RowTable inOrder = table;
    Op_NormaliseOrderInOrder(inOrder);
    Op_InsertGroupHeaders(table);
    Op_Look_for_new_elements(table);
    Op_DocumentOpenLines();
    Op_DocumentOpenLinesFull();
    Op_DocumentOpen();
    Op_ShapePlan();
    {
        const ShapePlan plan(catalogue, Language::German);
        Op_DocumentOpenKeptPlan(plan);
    }
    const FormatHints hints(catalogue);
    Op_CheckModelLines(hints);
    Op_CheckModelLinesFull(hints);
    Op_WriteRows(table);
    Op_DocumentSave(table);
    Op_FillFilterViewSearch(table);
    Op_FillFilterViewGroup(table);
    std::cout << table.Count() << " rows, " << sink.Messages << " message(s)\n";
    return 0;
}
