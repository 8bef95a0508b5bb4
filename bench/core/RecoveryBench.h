// Benchmarks of the recovery copy of a modified song (RecoveryBench.cpp).
#pragma once

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>

using SongSource = std::function<const QByteArray&()>;

// Registers "recovery/step/<size>" (the longest step of a copy taken in steps, the whole
// copy's time as a counter), "recovery/whole/<size>" (the copy in one step) and
// "recovery/encode/<size>" (the worker's part) on the song song() gives.
void RegisterRecoveryBenchmarks(const std::string& size, const SongSource& song);
