// The engine's part of the program's composition: the component types, enums and asset kinds scene data can name.
// main (apps/stackmine.cpp), the tests and the benchmarks call it before they load anything; calling it again
// does nothing.
#pragma once

namespace engine {

void registerTypes();

}  // namespace engine
