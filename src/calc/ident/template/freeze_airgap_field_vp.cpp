#include "calc/ident/template/freeze_airgap_field_vp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "base/errors.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"

namespace quelm::calc {

namespace freeze_airgap_detail {

// The periodic partner of a node (0 for none or a key outside the node table).
int partner_of(const model::NodTable& t, int node) {
  const int q = std::abs(t.per_nd[static_cast<std::size_t>(node)]);
  return q != 0 && t.in_use(q) ? q : 0;
}

// +1 for a positive periodic pair (the first node of a pair carries the kind), else -1.
float partner_sign(int node_code, int partner_code) {
  const int a = model::bcond_class(node_code), b = model::bcond_class(partner_code);
  if (a == model::kBcPeriodicPos) return 1.0f;
  if (a != model::kBcPeriodicNeg && b == model::kBcPeriodicPos) return 1.0f;
  return -1.0f;
}

void report_open_ring(std::span<const std::int32_t> keys, std::span<const float> angles,
                      int unit, std::string_view text) {
  const model::NodTable& t = model::db().nod_table;
  io::write_list(unit, text);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int key = keys[i];
    const int partner = t.in_use(key) ? t.per_nd[static_cast<std::size_t>(key)] : 0;
    io::write_fmt(unit, "(I4,A,$)", key, ": ");
    io::write_fmt(unit, "(I4,$)", partner);
    io::write_list(unit, i < angles.size() ? angles[i] : 0.0f);
  }
}

}  // namespace freeze_airgap_detail

namespace fad = freeze_airgap_detail;

void freeze_airgap_field_vp(std::span<const std::int32_t> keys, int n_h,
                            std::span<const float> amplitudes, std::span<const float> phases,
                            std::span<const float> angles, std::vector<std::int32_t>& saved,
                            int unit, std::string_view report_text) {
  if (keys.empty()) return;
  model::NodTable& t = model::db().nod_table;
  for (const std::int32_t key : keys) {
    if (!t.in_use(key)) QUELM_THROW(IllegalArgumentException, " Air-gap ring: illegal node key");
  }
  const MachineParam& mp = *state().base.machine;
  const int first = keys.front(), last = keys.back();
  if (fad::partner_of(t, first) != last && 2 * mp.num_pol_pair != mp.npols_gen) {
    fad::report_open_ring(keys, angles, unit, report_text);
  }
  const std::size_t n = keys.size();
  if (n < 2) return;
  // The last node of a ring that closes through the first node's partner gets its value as
  // that partner; any other last node (a full machine's ring, an open ring) from the series.
  const std::size_t visited = fad::partner_of(t, first) == last ? n - 1 : n;
  if (angles.size() < visited) {
    QUELM_THROW(IllegalArgumentException, " Air-gap ring: fewer angles than nodes");
  }
  const auto terms = static_cast<std::size_t>(
      std::clamp<long>(n_h, 0, static_cast<long>(std::min(amplitudes.size(), phases.size()))));
  if (saved.size() < static_cast<std::size_t>(t.hwm) + 1) {
    saved.resize(static_cast<std::size_t>(t.hwm) + 1, 0);
  }
  // The codes before this call: a node fixed twice (a ring node that is also the partner of an
  // earlier one) keeps the code it had first.
  std::vector<char> fixed(static_cast<std::size_t>(t.hwm) + 1, 0);
  auto fix = [&](int node, float v) {
    const auto u = static_cast<std::size_t>(node);
    if (!fixed[u]) {
      saved[u] = t.bc[u];
      fixed[u] = 1;
    }
    t.bc[u] = static_cast<std::int16_t>(kFrozenNodeCode);
    t.vp_re[u] = v;
  };
  auto code_before = [&](int node) {
    const auto u = static_cast<std::size_t>(node);
    return fixed[u] ? saved[u] : static_cast<std::int32_t>(t.bc[u]);
  };
  for (std::size_t i = 0; i < visited; ++i) {
    const int node = keys[i];
    double v = 0.0;
    for (std::size_t k = 0; k < terms; ++k) {
      v += static_cast<double>(amplitudes[k]) *
           std::cos(static_cast<double>(k + 1) * angles[i] - static_cast<double>(phases[k]));
    }
    const int q = fad::partner_of(t, node);
    const float sign = q != 0 ? fad::partner_sign(code_before(node), code_before(q)) : 0.0f;
    fix(node, static_cast<float>(v));
    if (q != 0) fix(q, sign * static_cast<float>(v));
  }
}

}  // namespace quelm::calc
