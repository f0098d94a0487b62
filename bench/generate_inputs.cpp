// Writes the benchmark inputs (developer.tex, params.xml, params-full.xml) into a folder.
//   kt_bench_inputs FOLDER

#include <exception>
#include <iostream>

#include "BenchInputs.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: kt_bench_inputs FOLDER\n";
        return 2;
    }
    try {
        std::cout << kt::bench::WriteBenchInputs(argv[1]) << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
