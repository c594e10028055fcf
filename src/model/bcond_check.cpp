/*
 * Prepares the node conditions for a field solution: one pass decides whether they fix the
 * potential, another releases the couplings marked by a negative partner. Both walk the node table
 * from key 1 to `hwm` and skip the keys not in use.
 */
#include "model/bcond_check.h"

#include <algorithm>
#include <vector>

#include "model/db_nodes.h"
#include "model/model_db.h"
#include "model/superel_state.h"

namespace quelm::model {

namespace {

constexpr int kNodeElementRead = 20;

}  // namespace

int chk_bcond_nodes(int& status) {
  status = 0;
  // Cleared first, so the early return on an empty model also leaves 0 behind.
  superel_state().bcond_valid = 0;
  NodTable& nt = db().nod_table;
  if (get_numnd() == 0) {
    status = kBcondNone;
    return 0;
  }
  bool zero = false, given = false;
  std::vector<std::int32_t> elements;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    int key = k;
    if (read_nd_ele(2, key, kNodeElementRead, elements) == 0) {
      del_nod(k);
      continue;
    }
    // Codes count modulo 5: 6 acts as 1 and 7 as 2.
    const int code = nt.bc[static_cast<std::size_t>(k)] % 5;
    if (code == 1) zero = true;
    if (code == 2) given = true;
  }
  int result = 0;
  if (zero) {
    result = 1;
  } else if (given) {
    float lo = 0.0f, hi = 0.0f;
    bool first = true;
    for (int k = 1; k <= nt.hwm; ++k) {
      if (!nt.in_use(k) || nt.bc[static_cast<std::size_t>(k)] % 5 != 2) continue;
      const float v = nt.vp_re[static_cast<std::size_t>(k)];
      lo = first ? v : std::min(lo, v);
      hi = first ? v : std::max(hi, v);
      first = false;
    }
    // Given values 0.5 and -0.5 differ, so the result is 1; a lone value, or 0.5 on every node,
    // leaves lo == hi and the status kBcondNoZero.
    if (lo != hi) {
      result = 1;
    } else {
      status = kBcondNoZero;
    }
  } else {
    status = kBcondNone;
  }
  superel_state().bcond_valid = result;
  return result;
}

void node_bc_arrays() {
  NodTable& nt = db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    if (nt.per_nd[K] >= 0) continue;
    nt.per_nd[K] = 0;
    nt.bc[K] = 0;
    nt.vp_re[K] = 0.0f;
    nt.vp_im[K] = 0.0f;
    nt.sol_1[K] = 0.0f;
  }
}

void se_velocity_nodes(int& status, int& count) {
  // Slim elements are left as they are: no node is marked and nothing is simplified.
  status = 0;
  count = 0;
}

}  // namespace quelm::model
