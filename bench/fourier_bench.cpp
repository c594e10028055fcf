// Fourier analysis of sampled curves: `four_coeff` on a curve of 800 samples (the most positions
// of a multi-position run) for 50 orders, and `four_trans_bas_s1` for every element of a
// 70 000-element model over 90 positions with nint(0.4 n) orders, as the per-element iron losses
// analyse each flux-density component.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "calc/fourier/flux_fourier.h"
#include "calc/fourier/sampled_fourier.h"

namespace {

constexpr float kTwoPiF = 6.2831855f;

std::vector<float> positions(int n) {
  std::vector<float> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = kTwoPiF * i / (n - 1);
  return x;
}

void BM_FourCoeff800Samples50Orders(benchmark::State& state) {
  const std::vector<float> x = positions(800);
  std::vector<float> y(x.size());
  for (std::size_t i = 0; i < y.size(); ++i)
    y[i] = 1.2f * std::sin(x[i]) + 0.2f * std::sin(5.0f * x[i]) + 0.05f * std::cos(7.0f * x[i]);
  std::array<float, 50> a{}, b{};
  std::array<float, 51> amp{};
  for (auto _ : state) {
    int orders = 50;
    float mean = 0.0f;
    quelm::calc::four_coeff(800, orders, 0, x, y, mean, a, b, amp);
    benchmark::DoNotOptimize(amp.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FourCoeff800Samples50Orders)->Unit(benchmark::kMicrosecond);

void BM_FourTransBasS1Model70000Elements90Positions(benchmark::State& state) {
  constexpr int kElements = 70000, kPositions = 90;
  const std::vector<float> x = positions(kPositions);
  // Each element's flux density: a fundamental and a third harmonic of its own amplitude and
  // phase.
  std::vector<float> b_elements(static_cast<std::size_t>(kElements) * kPositions);
  for (int e = 0; e < kElements; ++e)
    for (int p = 0; p < kPositions; ++p) {
      const float t = x[static_cast<std::size_t>(p)] + 0.001f * static_cast<float>(e);
      b_elements[static_cast<std::size_t>(e) * kPositions + static_cast<std::size_t>(p)] =
          (0.5f + 1e-5f * static_cast<float>(e)) * std::sin(t) + 0.1f * std::sin(3.0f * t);
    }
  std::array<float, 100> a{}, b{};
  std::array<float, 101> amp{};
  const int request = static_cast<int>(std::lround(0.4 * kPositions));
  for (auto _ : state) {
    for (int e = 0; e < kElements; ++e) {
      const std::span<const float> y(&b_elements[static_cast<std::size_t>(e) * kPositions],
                                     kPositions);
      int orders = request;
      float mean = 0.0f;
      quelm::calc::four_trans_bas_s1(kPositions, orders, 0, x, y, mean, a, b, amp, 1);
      benchmark::DoNotOptimize(amp.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_FourTransBasS1Model70000Elements90Positions)->Unit(benchmark::kMillisecond);

}  // namespace
