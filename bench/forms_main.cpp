// The main of benchmarks that show windows: the window system on the offscreen platform unless
// told otherwise, started before the benchmarks run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "forms/application.h"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    forms::Application->Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
