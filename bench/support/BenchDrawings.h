#pragma once
// The generated project drawings of 1 k, 10 k and 100 k components, and the time
// to load one: the measure every other project benchmark is set beside.
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdint>

QString BenchDrawingPath(int64_t components);

// Reads the drawing of state.range(0) components; registered by each benchmark
// program that wants the figure beside its own.
void BM_LoadDrawing(benchmark::State& state);
