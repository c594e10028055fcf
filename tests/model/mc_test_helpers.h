// Helpers of the magnetisation-curve tests: loading and saving the curve store through the
// file layer and the reference curve files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "io/files/file_units.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_prepare.h"
#include "support/test_support.h"

namespace quelm::model::test {

// Reads the curve file into the store (form 1 binary, 2 text); the status of the reader.
inline int load_curve_file(const std::string& path, int form) {
  int unit = -1;
  io::file_open(path, form == kMcFormBinary ? io::kFormBinary : io::kFormText, io::kModeOld, unit);
  EXPECT_GT(unit, 0) << path;
  const int status = manage_mc_data(kMcRead, unit, form);
  std::string name;
  io::file_close(unit, name, 1, 1);
  return status;
}

// Writes the store to a new file.
inline int save_curve_file(const std::string& path, int form) {
  int unit = -1;
  io::file_open(path, form == kMcFormBinary ? io::kFormBinary : io::kFormText, io::kModeNew, unit);
  EXPECT_GT(unit, 0) << path;
  const int status = manage_mc_data(kMcWrite, unit, form);
  std::string name;
  io::file_close(unit, name, 1, 2);
  return status;
}

// The reference curve file of the fixtures.
inline std::string curve_fixture(const std::string& name) {
  return quelm::test::read_file(quelm::test::fixture("curves/" + name));
}

// The steel curve of the fixtures (M330.MC) written to `path` and attached as soft iron: its
// status, the key it took and the refusal's message.
inline int attach_steel_curve(const std::string& path, int& key, std::string& message) {
  quelm::test::write_file(path, curve_fixture("M330.MC"));
  int status = -1;
  float mu_r = 0.0f, br = 0.0f;
  std::string name = path;
  key = 0;
  attach_mc_check(kExpectSoftIron, key, mu_r, br, name, status, message, 60);
  return status;
}

// The record frames of binary files and the readable file comparison of the test support.
using quelm::test::file_difference;
using quelm::test::join_records;
using quelm::test::split_records;

inline void put_i4(std::string& record, std::size_t offset, std::int32_t v) {
  std::memcpy(record.data() + offset, &v, 4);
}

// Curve `k` of the store from (H, B) pairs (the curve kind left as it is).
inline void set_store_curve(int k, std::span<const std::pair<float, float>> hb) {
  McCurveData& d = mc_curve_data();
  const auto c = static_cast<std::size_t>(k - 1);
  d.mc_b[c].fill(0.0f);
  d.mc_h[c].fill(0.0f);
  std::size_t i = 0;
  for (auto [h, b] : hb) {
    d.mc_h[c][i] = h;
    d.mc_b[c][i] = b;
    ++i;
  }
  d.mc_npts[c] = d.mc_npts0[c] = static_cast<int>(i);
  d.mc_ncurv = std::max(d.mc_ncurv, k);
}

// A superelement of one triangle that names the curve key; its key.
inline int curve_region(int key) {
  const int se = add_se();
  const float x = 0.01f * static_cast<float>(se);
  const int n1 = add_node(x, 0.0f), n2 = add_node(x + 0.01f, 0.0f);
  const int n3 = add_node(x, 0.01f);
  add_element(1, se, {n1, n2, n3}, 0.001f);
  int s = se;
  SeFields f;
  read_se(kByKey, s, f);
  f.mcv_typ = key;
  rewr_se(se, f);
  return se;
}

// The energy table of curve key `key` (1..8) as reading a straight soft-iron curve
// B = mu0 mu_r H up to `b_top` fills it: one row, whose densities are B² / (2 mu0 mu_r). The
// key's iron-loss table is left as it is.
inline void set_linear_energy_row(int key, double mu_r, float b_top) {
  constexpr double kMu0 = 1.2566371e-6;
  McCurveData::Curve b{}, h{}, w{};
  constexpr int n = 13;
  for (std::size_t i = 0; i < n; ++i) {
    b[i] = b_top * static_cast<float>(i) / static_cast<float>(n - 1);
    h[i] = static_cast<float>(b[i] / (kMu0 * mu_r));
  }
  McKeyCurves::EnergyTable& t = mc_key_curves().energy;
  const auto K = static_cast<std::size_t>(key);
  float step = 0.0f;
  t.rows[K] = 1;
  t.samples[0][K] = soft_iron_energy_samples(b, h, n, 45, step, w);
  t.step[0][K] = step;
  std::copy(w.begin(), w.end(), t.w[0].begin() + static_cast<std::ptrdiff_t>((K - 1) * kMcPoints));
}

// The curve file attached under the base name "base"; the curve key.
inline int attach_curve(const std::string& path, int kind) {
  int key = 0, status = -1;
  float mu_r = 0.0f, br = 0.0f;
  attach_mc_name(key, "base", path, "", kind, mu_r, br, status);
  EXPECT_EQ(status, 0) << path;
  return key;
}

}  // namespace quelm::model::test
