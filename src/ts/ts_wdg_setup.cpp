/*
 * Gathers what the time stepping needs to know of the windings and leaves it in `ts_system()`:
 * resistances in `r_w` and `r1bar`, and the groups with their members in order.
 * `get_wdg_resist_ts` lists the windings itself, then takes `calc_wdg_resist` for them; its bar
 * part reads the areas and lengths in `dcur`, so the conductor set-up has to run first. The
 * helpers between them supply one effective conductivity and one turn length, which the
 * conductances build on. `def_wdg_groups_ts` uses no resistances and starts from cleared group
 * lists, so it can be run again.
 */
#include "ts/ts_wdg_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_groups.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/turn_length.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_coupling.h"
#include "ts/wdg_groups.h"

namespace quelm::ts {

namespace {

constexpr std::size_t kWsMessageField = 60;

// Pads in two steps: to the 60-character message field, then to the caller's length. A negative
// length counts as 0, since the cast to an unsigned size would turn it into a huge one.
std::string ws_message(std::string_view text, int length) {
  std::string m = blank_pad(text, kWsMessageField);
  return blank_pad(m, static_cast<std::size_t>(std::max(0, length)));
}

constexpr std::string_view kWsDummyName = "dummy";

// Whether group `grp` bears the name of the ungrouped windings' group (as far as its 4 stored
// characters hold it).
bool ws_is_dummy(int grp) {
  const model::Name4& n = model::db().grp_table.name[static_cast<std::size_t>(grp)];
  return std::string_view(n.data(), n.size()) == kWsDummyName.substr(0, n.size());
}

// The scan runs upwards to the table's high-water mark and skips unused slots, so the keys come
// out ascending. The member order of open and star groups and the starting winding of a cage
// follow from this.
std::vector<int> ws_windings() {
  std::vector<int> keys;
  const model::WbTable& t = model::db().wb_table;
  for (int wb = 1; wb <= t.hwm; ++wb)
    if (t.in_use(wb)) keys.push_back(wb);
  return keys;
}

}  // namespace

// With no windings, `n_rec_wdg` and `rec_wdg` keep what the caller had in them; only the status
// and message tell of it.
int get_wdg_list_ts(int& n_rec_wdg, std::vector<int>& rec_wdg, std::string& message,
                    int message_length) {
  message.clear();
  const std::vector<int> keys = ws_windings();
  if (keys.empty()) {
    message = ws_message(kTsNoWindingsMsg, message_length);
    write_mess(std::string(" ") + kTsNoWindingsMsg);
    return 1;
  }
  rec_wdg = keys;
  n_rec_wdg = static_cast<int>(keys.size());
  return 0;
}

int get_wdg_resist_ts(int& n_rec_wdg, std::vector<int>& rec_wdg, std::string& message,
                      int message_length) {
  const int status = get_wdg_list_ts(n_rec_wdg, rec_wdg, message, message_length);
  if (status != 0) return status;
  TsSystem& sys = ts_system();
  for (int wb : rec_wdg) {
    const auto W = static_cast<std::size_t>(wb);
    sys.r_w[W] = calc_wdg_resist(wb);
    if (ts_wdg_kind(wb) != model::kWdgBarVoltage) continue;
    // A winding without bar elements may have a negative or too large start index here. Its area
    // then counts as 0 and R1bar becomes 0 instead of a division by zero.
    const int first = sys.dcur.first_ele[W];
    const double a1 = first >= 0 && first < static_cast<int>(sys.dcur.ele_area.size())
                          ? sys.dcur.ele_area[static_cast<std::size_t>(first)]
                          : 0.0;
    // The winding's resistance belongs to its whole section; one strand has the smaller section
    // A_1 and so the larger resistance. With R_W = 2e-4, S_W = 4 A_1 and a length ratio of 1,
    // R1bar is 8e-4 ohm.
    sys.r1bar[W] = a1 > 0.0 ? static_cast<float>(sys.r_w[W] * sys.dcur.total_area[W] / a1 *
                                                  ts_strand_length(wb, 1))
                            : 0.0f;
  }
  return 0;
}

double ts_conductor_fill(int se) {
  const model::SeTable& st = model::db().se_table;
  if (!st.in_range(se)) return 1.0;
  const double f = st.fill_factor[static_cast<std::size_t>(se)];
  return f > 0.0 ? f : 1.0;
}

double ts_conductivity(int se) {
  const model::SeTable& st = model::db().se_table;
  if (!st.in_range(se)) return 0.0;
  return st.conduc[static_cast<std::size_t>(se)] * ts_conductor_fill(se);
}

// Weights the turn length at the element centres by element area: areas 1 and 3 with lengths 2 and
// 4 give (2 + 12) / 4 = 3.5. Without any area, the turn length at radius 0 stands in.
double ts_mean_turn_length(int se) {
  double la = 0.0, area = 0.0;
  for (const int ele : model::se_element_keys(se)) {
    const double a = std::fabs(model::calc_ele_area(model::db().ele_table.type[static_cast<std::size_t>(ele)], ele));
    la += a * ts_element_turn_length(ele);
    area += a;
  }
  return area > 0.0 ? la / area : model::turn_length(0.0);
}

double ts_element_turn_length(int ele) {
  float r = 0.0f, z = 0.0f;
  model::ele_center(ele, r, z);
  return model::turn_length(r);
}

double ts_strand_length(int w, int j) {
  const TsDcurCoupling& dc = ts_system().dcur;
  if (w < 0 || static_cast<std::size_t>(w) >= dc.first_ele.size() || j < 1) return 1.0;
  const int first = dc.first_ele[static_cast<std::size_t>(w)];
  const auto k = static_cast<std::size_t>(first + j - 1);
  // The sign of `first` is tested before `k` is used, as a negative sum would have wrapped to a
  // huge index. The upper limit is that of the whole array, so j must stay within the winding's
  // own bars.
  return first >= 0 && k < dc.ele_length.size() ? dc.ele_length[k] : 1.0;
}

std::vector<int> ts_conducting_ses(int sr) {
  const model::ModelDb& d = model::db();
  std::vector<int> out;
  if (!d.sr_table.in_range(sr)) return out;
  std::vector<std::int32_t> ses;
  int key = sr;
  model::get_sr_se(model::kByKey, key, ses);
  for (const std::int32_t se_signed : ses) {
    // List entries can be signed; the magnitude is the key.
    const int se = std::abs(se_signed);
    if (d.se_table.in_use(se) && ts_conductivity(se) > 0.0) out.push_back(se);
  }
  return out;
}

double ts_massive_conductance(int sr) {
  const model::ModelDb& d = model::db();
  double g = 0.0;
  for (const int se : ts_conducting_ses(sr)) {
    const double sigma = ts_conductivity(se);
    for (const int ele : model::se_element_keys(se)) {
      const double l = ts_element_turn_length(ele);
      const double a = std::fabs(model::calc_ele_area(d.ele_table.type[static_cast<std::size_t>(ele)], ele));
      // An element whose turn length is 0, as can happen on the axis of an r-z model, is left out,
      // since its conductance would be infinite.
      if (l > 0.0) g += sigma * a / l;
    }
  }
  return g;
}

// Each superelement adds sigma f A / (g N^2 l) to the conductance of its subregion, and the
// inverses of those sums are added up. With sigma f = 5e7, A = 1e-4, g = 1, N = 10 and l = 0.2,
// the conductance is 5000 / 20 = 250 S, so that subregion adds 0.004 ohm.
float calc_wdg_resist(int key) {
  const model::ModelDb& d = model::db();
  if (!d.wb_table.in_use(key)) return 0.0f;
  const float wturns = d.wb_table.nturns[static_cast<std::size_t>(key)];
  double r = 0.0;
  std::vector<std::int32_t> list;
  model::get_wb_sr_list(key, list);
  for (const int sr_signed : list) {
    const int sr = std::abs(sr_signed);
    if (!d.sr_table.in_use(sr)) continue;
    const double n = model::coil_side_turns(wturns, d.sr_table.nturns[static_cast<std::size_t>(sr)]);
    std::vector<std::int32_t> ses;
    int k = sr;
    model::get_sr_se(model::kByKey, k, ses);
    double g_sum = 0.0;
    for (const int se_signed : ses) {
      const int se = std::abs(se_signed);
      if (!d.se_table.in_use(se)) continue;
      const auto S = static_cast<std::size_t>(se);
      const double g = d.se_table.rlength[S];
      const double denom = g * n * n * ts_mean_turn_length(se);
      // One superelement without turns, length or relative length voids its whole subregion: -1
      // fails the test below, whatever the superelements before it had summed up. That test also
      // keeps a sum of 0 from being inverted.
      if (denom == 0.0) {
        g_sum = -1.0;
        break;
      }
      g_sum += d.se_table.conduc[S] * ts_conductor_fill(se) * model::calc_se_area(se) / denom;
    }
    if (g_sum > 0.0) r += 1.0 / g_sum;
  }
  return static_cast<float>(r);
}

int def_wdg_groups_ts(std::string& message, int message_length) {
  message.clear();
  TsGroups& g = ts_system().groups;
  // The member slots are not cleared; `nwdg` tells how many of them count at a position.
  g.list.fill(-1);
  g.type.fill(0);
  g.nwdg.fill(0);
  g.extra_eq = 0;
  const model::ModelDb& d = model::db();
  const std::vector<int> windings = ws_windings();
  int p = 0;
  // The open group "dummy" that a run before made for the ungrouped windings, empty now (no
  // winding names it): it takes them again, so that runs on one model do not fill its group
  // table.
  int spare_dummy = 0;
  // Positions p count from 1 and are stored at p - 1. The loop stops one slot short so that the
  // group of loose windings still finds a place.
  for (int grp = 1; grp <= d.grp_table.hwm && p < kTsGroupSlots - 1; ++grp) {
    if (!d.grp_table.in_use(grp)) continue;
    const int type = d.grp_table.type[static_cast<std::size_t>(grp)];
    std::vector<int> members;
    for (int wb : windings)
      if (model::get_wb_group(wb) == grp && members.size() < kTsGroupWindings) members.push_back(wb);
    if (type == 0 && members.empty() && ws_is_dummy(grp)) {
      if (spare_dummy == 0) spare_dummy = grp;
      continue;
    }
    ++p;
    g.list[static_cast<std::size_t>(p - 1)] = grp;
    g.type[static_cast<std::size_t>(p - 1)] = type;
    int& count = g.nwdg[static_cast<std::size_t>(p - 1)];
    count = static_cast<int>(members.size());
    if (type == 2) {
      // The two ring currents, when the cage has bars that they join.
      if (count > 0) g.extra_eq += 2;
      // Ring order: each place holds the successor of the winding before.
      std::vector<char> placed(members.size(), 0);
      // Starts at the cage's lowest key and asks each placed winding for its successor. For
      // members 3, 5, 7 with 3 to 5 and 5 to 7 the order is 3, 5, 7; were 5 to lead back to 3, the
      // third step would meet a placed winding and fail.
      for (int k = 1; k <= count; ++k) {
        int next = 0;
        if (k == 1) {
          next = members.front();
        } else {
          int end_key = 0;
          float r1, l1, r2, l2;
          model::get_cage_resist(g.at(p, k - 1), end_key, r1, l1, r2, l2);
          next = end_key;
        }
        auto it = std::find(members.begin(), members.end(), next);
        const auto at = static_cast<std::size_t>(it - members.begin());
        // The end test has to come before `placed[at]`, which would otherwise be read past its
        // end. On this return the groups gathered so far remain stored.
        if (next <= 0 || it == members.end() || placed[at]) {
          message = ws_message(kTsCageErrorMsg, message_length);
          return 1;
        }
        placed[at] = 1;
        g.at(p, k) = next;
      }
    } else {
      for (int k = 1; k <= count; ++k) g.at(p, k) = members[static_cast<std::size_t>(k - 1)];
    }
    // In a voltage-fed star or cage the currents are tied together, so one winding needs no
    // unknown of its own. A voltage-fed cage thus ends at +2 - 1 = +1, a star at -1. The first
    // member's kind decides for the group.
    if ((type == 1 || type == 2) && count > 0) {
      const int kind = ts_wdg_kind(g.at(p, 1));
      if (kind == model::kWdgWiresVoltage || kind == model::kWdgBarVoltage) g.extra_eq -= 1;
    }
  }
  std::vector<int> loose;
  for (int wb : windings)
    if (model::get_wb_group(wb) == 0 && loose.size() < kTsGroupWindings) loose.push_back(wb);
  if (loose.empty()) return 0;
  ++p;
  int key = spare_dummy, status = 0;
  std::string create_msg;
  if (key == 0) status = lua_def_new_grp(kWsDummyName, 0, 8, key, create_msg).code;
  // If the group cannot be made, its key is stored as 0, yet the loose windings are still entered
  // at this position and the creation's status goes back to the caller.
  g.list[static_cast<std::size_t>(p - 1)] = status == 0 ? key : 0;
  g.type[static_cast<std::size_t>(p - 1)] = 0;
  g.nwdg[static_cast<std::size_t>(p - 1)] = static_cast<int>(loose.size());
  for (std::size_t k = 0; k < loose.size(); ++k) g.at(p, static_cast<int>(k + 1)) = loose[k];
  if (status != 0) message = ws_message(create_msg, message_length);
  return status;
}

}  // namespace quelm::ts
