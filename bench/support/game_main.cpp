// Main of the game benchmarks: the engine's and the game's types are registered as the game's main does.
#include <benchmark/benchmark.h>

#include "engine/register_types.h"
#include "game/register_types.h"

int main(int argc, char** argv) {
    engine::registerTypes();
    game::registerTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
