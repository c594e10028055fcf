// Formatted editing throughput: 100 000 reals written with "(3G13.7)" (the program's usual
// table layout) and read back, and the same values through list-directed input and output.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "io/units/fortran_format.h"

namespace {

// Times the conversion of the same 100,000 reals to text records in memory and back, once under a
// format and once list-directed. The write benchmarks convert the sample values in each pass. The
// read benchmarks prepare their records before the loop with the matching writer, so only the
// reading is timed.
constexpr int kValues = 100000;

std::vector<quelm::io::OutValue> sample_values() {
  std::vector<quelm::io::OutValue> values;
  values.reserve(kValues);
  // The exponent cycles from -6 to 6, so G editing meets both its forms: i = 1 gives about
  // 3.6E-06, written with an exponent, and i = 9 about -187, written without one.
  for (int i = 0; i < kValues; ++i) values.emplace_back(std::sin(i * 0.37) * std::pow(10.0, i % 13 - 6));
  return values;
}

void BM_FormatWriteG13(benchmark::State& state) {
  auto values = sample_values();
  // Three values fill a record, so a pass yields 33,334 records, the last holding a single value.
  // The format is constructed once, outside the timing.
  quelm::io::Format format("(3G13.7)");
  for (auto _ : state) {
    auto result = quelm::io::format_write(format, values);
    benchmark::DoNotOptimize(result.records.data());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_FormatWriteG13)->Unit(benchmark::kMillisecond);

void BM_FormatReadG13(benchmark::State& state) {
  auto values = sample_values();
  quelm::io::Format format("(3G13.7)");
  auto records = quelm::io::format_write(format, values).records;
  std::vector<double> back(kValues);
  std::vector<quelm::io::InRef> refs;
  // The references are made from the addresses of the elements of `back`, which therefore has its
  // full size already and must not be resized afterwards.
  for (double& v : back) refs.emplace_back(&v);
  for (auto _ : state) {
    quelm::io::StringSource source(records);
    auto result = quelm::io::format_read(format, source, refs);
    benchmark::DoNotOptimize(result.iostat);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_FormatReadG13)->Unit(benchmark::kMillisecond);

void BM_ListWrite(benchmark::State& state) {
  auto values = sample_values();
  for (auto _ : state) {
    auto result = quelm::io::list_write(values);
    benchmark::DoNotOptimize(result.records.data());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ListWrite)->Unit(benchmark::kMillisecond);

void BM_ListRead(benchmark::State& state) {
  auto values = sample_values();
  auto records = quelm::io::list_write(values).records;
  std::vector<double> back(kValues);
  std::vector<quelm::io::InRef> refs;
  for (double& v : back) refs.emplace_back(&v);
  for (auto _ : state) {
    // A new source for each pass, so that reading starts again at the first record.
    quelm::io::StringSource source(records);
    auto result = quelm::io::list_read(source, refs);
    benchmark::DoNotOptimize(result.iostat);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ListRead)->Unit(benchmark::kMillisecond);

}  // namespace
