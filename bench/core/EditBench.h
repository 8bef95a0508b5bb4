// Benchmarks of the editing commands (EditBench.cpp).
#pragma once

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <string>

// Registers "editing/<command>/<suffix>" on the song song() gives, nIterations runs each.
void RegisterEditBenchmarks(const std::string& suffix, const QByteArray& (*song)(),
                            int nIterations);
