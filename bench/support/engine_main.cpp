// Main of the engine benchmarks: the engine's types are registered as the game's main registers them.
#include <benchmark/benchmark.h>

#include "engine/register_types.h"

int main(int argc, char** argv) {
    engine::registerTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
