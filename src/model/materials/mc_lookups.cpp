#include "model/materials/mc_lookups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/text_helpers.h"
#include "model/db/db_access.h"
#include "model/db/db_curves.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::model {

namespace mc_lookups_detail {

constexpr std::size_t kListedName = 25;
constexpr int kTableEnd = 399;  // the highest first position of a rise in a row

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
  const double q = s > 0.0 ? b_squared / s : 0.0;
  const long i = s < 0.001 || q > 1e6 ? 1000000L : static_cast<long>(q);
  const long p = i + static_cast<long>(kMcPoints) * (key - 1) + 1;
  if (p > kTableEnd || row > kMcCurves || row < 1) {
    status = 1;
    return 0.0f;
  }
  // Sample m of the key in its row; a sample beyond the key's 50 is its last one.
  const auto& w = t.w[static_cast<std::size_t>(row - 1)];
  auto sample = [&](long m) {
    m = std::min<long>(m, kMcPoints);
    return static_cast<double>(w[static_cast<std::size_t>(kMcPoints * (key - 1) + m - 1)]);
  };
  if (sample(i + 2) == 0.0) {
    status = 1;
    return 0.0f;
  }
  const int samples = t.samples[static_cast<std::size_t>(row - 1)][K];
  if (b_squared <= (samples - 1) * s) {
    // Linear in B² between the samples, which the table spaces evenly in B²: exact for a
    // linear stretch of the curve (a rise in B over the width sqrt(step) read the first
    // interval at twice the density, and every later one low, by 8 % at 0.5 T of a 1.8 T
    // table, with a jump at each sample).
    const double within = std::max(b_squared, 0.0f) / s - static_cast<double>(i);
    return static_cast<float>(sample(i + 1) + within * (sample(i + 2) - sample(i + 1)));
  }
  return static_cast<float>(sample(kMcPoints));
}

}  // namespace quelm::model
