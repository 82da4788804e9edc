// Cost of the amount texts: every tap parses, adds and formats a few of them.
#include <benchmark/benchmark.h>

#include <string>

#include "core/DoubleToStringNum.h"
#include "core/NumberText.h"

namespace {

// Shared by the benchmarks below except FormatF0, and const, so they can call only its const
// methods.
const core::DoubleToStringNum dts;

// The text comes from BENCHMARK_CAPTURE, whose second argument names the case in the results, as
// in ParseText/plain. The four cases cover plain digits, an exponent, a one-letter unit and a
// two-letter unit.
void ParseText(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(dts.PanByulGi(text));
  }
}
BENCHMARK_CAPTURE(ParseText, plain, "123456789012345");
BENCHMARK_CAPTURE(ParseText, general_exponent, "1.23456789012346E+17");
BENCHMARK_CAPTURE(ParseText, unit, "123.457E");
BENCHMARK_CAPTURE(ParseText, unit_CX, "100.000CX");

void AddStringDouble(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(dts.AddStringDouble("123456789012345", "987654321"));
  }
}
BENCHMARK(AddStringDouble);

// The first amount is the larger, so the exact difference is positive: 123455801358024.
void SubStringDouble(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(dts.SubStringDouble("123456789012345", "987654321"));
  }
}
BENCHMARK(SubStringDouble);

void UnitTextOfDouble(benchmark::State& state) {
  const double value = static_cast<double>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(dts.fDoubleToStringNumber(value));
  }
}
// The last argument fits a 64-bit integer but has more digits than a double holds, so the cast in
// UnitTextOfDouble rounds it to 1234567890123456768.
BENCHMARK(UnitTextOfDouble)->Arg(999)->Arg(123456789)->Arg(1'234'567'890'123'456'789);

void UnitTextOfText(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    // The string_view selects the text overload; UnitTextOfDouble calls the same name with a
    // number.
    benchmark::DoNotOptimize(dts.fDoubleToStringNumber(std::string_view(text)));
  }
}
BENCHMARK_CAPTURE(UnitTextOfText, plain, "123456789012");
BENCHMARK_CAPTURE(UnitTextOfText, general_exponent, "1.5E+20");

// Takes the same two texts as UnitTextOfText, so the two results can be compared case by case.
void GoldOutPut(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(dts.fDoubleToGoldOutPut(text));
  }
}
BENCHMARK_CAPTURE(GoldOutPut, plain, "123456789012");
BENCHMARK_CAPTURE(GoldOutPut, general_exponent, "1.5E+20");

void Panbyulgi(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(dts.fPanbyulgi(text));
  }
}
BENCHMARK_CAPTURE(Panbyulgi, plain, "123456789012");
BENCHMARK_CAPTURE(Panbyulgi, unit, "123.457E");

// The writer alone: most values decide their rounding from 23 digits, exact halves need
// the full expansion.
void FormatF0(benchmark::State& state, double value) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::FormatF0(value));
  }
}
BENCHMARK_CAPTURE(FormatF0, ordinary, 123456789012.0);
// A double holds 2.5 exactly, midway between 2 and 3, so no further digit can tip the rounding.
BENCHMARK_CAPTURE(FormatF0, exact_half, 2.5);

}  // namespace
