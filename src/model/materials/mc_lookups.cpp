#include "model/materials/mc_lookups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "model/db/db_access.h"
#include "model/db/db_curves.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_spline.h"

namespace quelm::model {

namespace mc_lookups_detail {

constexpr std::size_t kListedName = 25;
constexpr int kAboveIntervals = 64;  // Simpson intervals of the density above the table

// ∫ nu_r dB² / (2 mu0) from B² = x0 to x1 (J/m³) with the relative reluctivity of the
// calculation's lookup of curve `row` of the key (its spline, Froehlich's law above it). Where
// the store holds no record of the key, the spline the calculation's load builds from the
// key's points stands for it, rather than the vacuum a lookup without one gives.
double energy_above(int key, int row, double x0, double x1) {
  const McCurveRecord* record = mc_spline_record(key, row);
  std::optional<McCurveRecord> own;
  if (record == nullptr) {
    const McKeyCurves& c = mc_key_curves();
    const McKeyEntry& e = *c.key(key);
    const McKeyCurve& m = e.curves[static_cast<std::size_t>(row - 1)];
    own = mc_spline_make(m.npts, m.b.data(), m.h.data(), e.kind,
                         c.mck_js_all[static_cast<std::size_t>(key)]);
    record = &*own;
  }
  auto nu = [&](double x) {
    float v = 1.0f, dv = 0.0f;
    mc_nu_of(*record, static_cast<float>(x), v, dv);
    return static_cast<double>(v);
  };
  const double h = (x1 - x0) / kAboveIntervals;
  double sum = nu(x0) + nu(x1);
  for (int k = 1; k < kAboveIntervals; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * nu(x0 + k * h);
  return sum * h / 3.0 / (2.0 * kMu0);
}

}  // namespace mc_lookups_detail

using namespace mc_lookups_detail;

void get_mc_names_losses(McNamesLosses& out, int name_length) {
  out.keys.fill(0);
  const auto length = static_cast<std::size_t>(std::max(name_length, 0));
  if (length > 0) out.names.fill(std::string(length, ' '));
  std::vector<std::int32_t> keys;
  out.count = get_mc_keys(keys);
  const McKeyCurves& c = mc_key_curves();
  for (std::size_t i = 0; i < keys.size() && i < out.keys.size(); ++i) {
    int key = keys[i];
    out.keys[i] = key;
    std::string name, name2, text3;
    read_mc(kByKey, key, name, name2, text3);
    if (length > 0) out.names[i] = blank_pad(first_chars(name, kListedName), length);
    const auto K = static_cast<std::size_t>(std::abs(key));
    if (K >= 1 && K <= kMaxCurves) out.losses[i] = c.mck_ch[K] + c.mck_cw[K];
  }
}

float mc_energy_density(int key, int& row, float b_squared, int& status) {
  status = 0;
  if (key < 1 || key > kMaxCurves) return 0.0f;
  const McKeyCurves::EnergyTable& t = mc_key_curves().energy;
  const auto K = static_cast<std::size_t>(key);
  const int rows = t.rows[K];
  if (rows <= 0) return 0.0f;
  const double s = row >= 1 && row <= kMcCurves ? t.step[static_cast<std::size_t>(row - 1)][K] : 0.0;
  row = std::min(row, rows);
  // Keys above 8 have no samples in a row; a step below 0.001 T² is no table.
  if (key > kEnergyKeys || row > kMcCurves || row < 1 || s < 0.001) {
    status = 1;
    return 0.0f;
  }
  // Sample m (1..50) of the key in its row, standing for B² = (m - 1) s.
  const auto& w = t.w[static_cast<std::size_t>(row - 1)];
  auto sample = [&](long m) {
    return static_cast<double>(w[static_cast<std::size_t>(kMcPoints * (key - 1) + m - 1)]);
  };
  const int samples = std::clamp(t.samples[static_cast<std::size_t>(row - 1)][K], 0, kMcPoints);
  if (samples < 1) {
    status = 1;
    return 0.0f;
  }
  const double b2 = std::max(b_squared, 0.0f);
  const double top = (samples - 1) * s;
  if (b2 > top) {
    // Beyond the last sample: saturated. The density keeps rising by ∫H dB = ∫nu dB²/(2 mu0)
    // with the reluctivity the field solution takes for the curve there, so that energy and
    // reluctivity agree.
    status = 1;
    return static_cast<float>(sample(samples) + energy_above(key, row, top, b2));
  }
  const long i = std::min(static_cast<long>(b2 / s), static_cast<long>(samples - 1));
  if (i + 1 >= samples) return static_cast<float>(sample(samples));
  if (sample(i + 2) == 0.0) {
    status = 1;
    return 0.0f;
  }
  // Linear in B² between the samples, which the table spaces evenly in B²: exact for a
  // linear stretch of the curve (a rise in B over the width sqrt(step) read the first
  // interval at twice the density, and every later one low, by 8 % at 0.5 T of a 1.8 T
  // table, with a jump at each sample).
  const double within = b2 / s - static_cast<double>(i);
  return static_cast<float>(sample(i + 1) + within * (sample(i + 2) - sample(i + 1)));
}

}  // namespace quelm::model
