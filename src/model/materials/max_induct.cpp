#include "model/materials/max_induct.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "model/db/db_access.h"
#include "model/db/db_curves.h"
#include "model/db/db_superelements.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_spline.h"
#include "model/materials/punch_zones.h"

namespace quelm::model {

namespace max_induct_detail {

constexpr int kMessageLength = 60;

// The entry of one curve record: its name, the loss of its file and the flux-density range of
// the splines the calculation built for it.
CurveInUse record_entry(int key) {
  CurveInUse c;
  c.key = key;
  int k = key;
  std::string name2, text3;
  read_mc(kByKey, k, c.name, name2, text3);
  const McKeyCurves& kc = mc_key_curves();
  const auto K = static_cast<std::size_t>(key);
  c.loss = kc.mck_ch[K] + kc.mck_cw[K];
  c.low = 1e12f;
  c.high = -1e12f;
  mc_print_max_induct(key, c.low, c.high);
  return c;
}

}  // namespace max_induct_detail

using namespace max_induct_detail;

std::vector<CurveInUse> get_max_induct() {
  std::vector<CurveInUse> listed;
  std::vector<std::int32_t> record_keys;
  get_mc_keys(record_keys);
  if (record_keys.empty()) return listed;

  int status = 0;
  std::string message;
  read_mc_file(status, message, kMessageLength);

  std::array<CurveInUse, kMaxCurves + 1> entries{};
  bool punched = false;
  for (std::int32_t signed_key : record_keys) {
    const int key = std::abs(signed_key);
    if (key < 1 || key > kMaxCurves) continue;
    entries[static_cast<std::size_t>(key)] = record_entry(key);
    const McKeyEntry* e = mc_key_curves().key(key);
    if (e != nullptr && std::abs(e->kind) == kCurveSoftIron && e->ncurv >= 2) punched = true;
  }

  const int count = get_numse();
  int se = 0;
  SeFields f;
  for (int i = 0; i < count && static_cast<int>(listed.size()) < kMaxCurvesReported; ++i) {
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    const int key = f.mcv_typ;
    if (key < 1 || key > kMaxCurves || !mc_key_in_use(key)) continue;
    const CurveInUse& c = entries[static_cast<std::size_t>(key)];
    const bool known = std::any_of(listed.begin(), listed.end(),
                                   [&](const CurveInUse& l) { return l.name == c.name; });
    if (!known) listed.push_back(c);
  }
  if (punched) calc_punch_zones();
  return listed;
}

}  // namespace quelm::model
