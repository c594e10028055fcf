#include "ts/ts_wdg_integrals.h"

#include "ts/wdg_branches.h"
#include <algorithm>
#include <cstdlib>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/ele_integration.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/bar_driving_field.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/turn_length.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_state.h"
#include "ts/ts_wdg_coupling.h"
#include "ts/ts_wdg_setup.h"
#include "ts/wdg_branches.h"
#include "model/mesh/element_geometry.h"

namespace quelm::ts {

namespace {

// One superelement of a winding subregion with its elements.
struct WiSe {
  int se = 0;
  std::vector<std::int32_t> elements;
};

// One subregion of a winding with its superelements, in winding order.
struct WiSr {
  int sr = 0;
  std::vector<WiSe> ses;
};

std::vector<WiSr> wi_subregions(int wb) {
  std::vector<WiSr> out;
  const model::ModelDb& d = model::db();
  if (!d.wb_table.in_use(wb)) return out;
  std::vector<std::int32_t> list;
  model::get_wb_sr_list(wb, list);
  for (const int s : list) {
    const int sr = std::abs(s);
    if (!d.sr_table.in_use(sr)) continue;
    WiSr r;
    r.sr = sr;
    std::vector<std::int32_t> ses;
    int key = sr;
    model::get_sr_se(model::kByKey, key, ses);
    for (const int e : ses) {
      const int se = std::abs(e);
      if (!d.se_table.in_use(se)) continue;
      r.ses.push_back({se, model::se_element_keys(se)});
    }
    out.push_back(std::move(r));
  }
  return out;
}

// Potential integral and area of an element in the measure of the coordinate system.
void wi_element_integrals(int ele, double& integral, double& area) {
  float i = 0.0f, a = 0.0f;
  calc::calc_ele_int_vp(ele, model::db().ele_table.type[static_cast<std::size_t>(ele)], i, a);
  integral = i;
  area = a;
}

double wi_element_area(int ele) {
  double i, a;
  wi_element_integrals(ele, i, a);
  return a;
}

float& wi_ele_cur_dens(int ele) { return model::db().ele_table.ts_word[static_cast<std::size_t>(ele)]; }

double wi_x(const std::vector<double>& x, int i) {
  return i >= 1 && i <= static_cast<int>(x.size()) ? x[static_cast<std::size_t>(i - 1)] : 0.0;
}

void wi_set_x(std::vector<double>& x, int i, double v) {
  if (i < 1) return;
  if (static_cast<int>(x.size()) < i) x.resize(static_cast<std::size_t>(i), 0.0);
  x[static_cast<std::size_t>(i - 1)] = v;
}

// The group positions of the list (ended by -1, at most 99).
int wi_positions(const TsGroups& g) {
  int p = 0;
  while (p < kTsGroupSlots - 1 && g.list[static_cast<std::size_t>(p)] != -1) ++p;
  return p;
}

float& wi_bar(TsWdgCurrents& cur, int entry) {
  if (static_cast<int>(cur.bar_cur.size()) < entry) cur.bar_cur.resize(static_cast<std::size_t>(entry), 0.0f);
  return cur.bar_cur[static_cast<std::size_t>(entry - 1)];
}

// The field E (V/m) that drives bar subregion `s` fed by current, J = sigma (E - dA/dt) with E
// the same over the bar, into the subregion's conductor words, where the current-density
// evaluations read it; in r-z models as 2 pi r E at the bar's mean radius r.
void wi_store_bar_field(const WiSr& s, double e) {
  if (control().coord_system == kCoordRz) {
    double ra = 0.0, area = 0.0;
    for (const WiSe& se : s.ses)
      for (const int ele : se.elements) {
        float cx = 0.0f, cy = 0.0f;
        model::ele_center(ele, cx, cy);
        const double a = wi_element_area(ele);
        ra += a * cx;
        area += a;
      }
    e *= area > 0.0 ? kTwoPiDouble * ra / area : 0.0;
  }
  model::set_bar_field_transient(s.sr, static_cast<float>(e));
}

// The field of a bar whose elements carry the uniform density `current` / area: that density
// over the conductivity the conductance matrices take (sigma times the fill factor).
double wi_uniform_field(const WiSr& s, double current) {
  double conductance = 0.0;
  for (const WiSe& se : s.ses) {
    const double sigma = ts_conductivity(se.se);
    for (const int ele : se.elements) conductance += sigma * wi_element_area(ele);
  }
  return conductance > 0.0 ? current / conductance : 0.0;
}

// The voltage unknown u of the massive conductor of subregion `sr` (current formulation), 0 for
// a subregion that is none.
double wi_massive_voltage(const std::vector<double>& x, int sr) {
  const std::vector<int>& list = ts_system().massive_sr;
  for (std::size_t c = 0; c < list.size(); ++c)
    if (list[c] == sr) return wi_x(x, ts_state().n_field + static_cast<int>(c) + 1);
  return 0.0;
}

}  // namespace

int ts_wdg_bars(int key) {
  return key >= 1 && key <= model::kMaxWindings
             ? ts_system().dcur.ele_count[static_cast<std::size_t>(key)]
             : 0;
}

void ts_wdg_numbering(const TsGroups& g, TsWdgNumbers& num) {
  const int np = wi_positions(g);
  if (np == 0) return;
  const int n = ts_state().n_eq;
  // The voltages of the massive conductors come first after the node unknowns of the slices.
  int e = ts_state().n_field + ts_system().dims.cond_windings;
  for (int p = 1; p <= np; ++p) {
    const int type = g.type[static_cast<std::size_t>(p - 1)];
    const int count = g.nwdg[static_cast<std::size_t>(p - 1)];
    for (int k = 1; k <= count; ++k) {
      const int w = g.at(p, k);
      if (w < 1 || w > model::kMaxWindings) continue;
      const int kind = ts_wdg_kind(w);
      int& eqw = num.eqw[static_cast<std::size_t>(w)];
      if (kind == model::kWdgWiresVoltage || kind == model::kWdgBarVoltage) {
        eqw = ((type == 1 || type == 2) && k == count) ? n + 1 : ++e;
      } else {
        eqw = -1;
      }
    }
    // The ring currents of a cage; a cage without bars has none.
    if (type == 2 && count > 0) {
      num.ring1[static_cast<std::size_t>(p - 1)] = e + 1;
      num.ring2[static_cast<std::size_t>(p - 1)] = e + 2;
      e += 2;
    } else {
      num.ring1[static_cast<std::size_t>(p - 1)] = n + 1;
      num.ring2[static_cast<std::size_t>(p - 1)] = n + 1;
    }
  }
  const int e_end = e;
  int next = e;
  for (int p = 1; p <= np; ++p) {
    for (int k = 1; k <= g.nwdg[static_cast<std::size_t>(p - 1)]; ++k) {
      const int w = g.at(p, k);
      if (w < 1 || w > model::kMaxWindings) continue;
      num.base[static_cast<std::size_t>(w)] = next;
      num.cbase[static_cast<std::size_t>(w)] = next - e_end;
      if (ts_wdg_bars(w) > 0) next += ts_wdg_bars(w) - 1;
    }
  }
}

void ts_wdg_init_unknowns(std::vector<double>& x, const TsGroups& g, TsWdgNumbers& num,
                          TsWdgCurrents& cur) {
  ts_wdg_numbering(g, num);
  const int n = ts_state().n_eq;
  wi_set_x(x, n + 1, 0.0);
  const model::WbTable& wt = model::db().wb_table;
  const int np = wi_positions(g);
  for (int p = 1; p <= np; ++p) {
    const int type = g.type[static_cast<std::size_t>(p - 1)];
    const int count = g.nwdg[static_cast<std::size_t>(p - 1)];
    double sum = 0.0;
    int before = 0;
    for (int k = 1; k <= count; ++k) {
      const int w = g.at(p, k);
      if (w < 1 || w > model::kMaxWindings) continue;
      const auto W = static_cast<std::size_t>(w);
      const int eqw = num.eqw[W];
      if (eqw != -1) {
        const double current = wt.cur_re[W];
        if (type == 1 || type == 2) {
          const int eqp = before > 0 ? num.eqw[static_cast<std::size_t>(before)] : -1;
          wi_set_x(x, eqw, current + (eqp != -1 ? wi_x(x, eqp) : 0.0));
          cur.wcur_last[W] = static_cast<float>(wi_x(x, eqw));
          sum += wi_x(x, eqw);
        } else {
          wi_set_x(x, eqw, current);
          cur.wcur_last[W] = static_cast<float>(current);
        }
        const int bars = ts_wdg_bars(w);
        if (bars > 0) {
          int j = 0;
          double running = 0.0;
          for (const WiSr& s : wi_subregions(w))
            for (const WiSe& se : s.ses)
              for (const int ele : se.elements) {
                ++j;
                // The densities are out of the plane, the bar currents in the winding's
                // direction.
                running += model::db().sr_table.curdir[static_cast<std::size_t>(s.sr)] *
                           wi_ele_cur_dens(ele) * wi_element_area(ele);
                if (j <= bars - 1) {
                  wi_set_x(x, num.base[W] + j, running);
                  wi_bar(cur, num.cbase[W] + j) = static_cast<float>(running);
                }
              }
        }
      }
      before = w;
    }
    if (type == 2 && count > 0) {
      const double ring = sum / count;
      cur.ring1_cur[static_cast<std::size_t>(p - 1)] = cur.ring2_cur[static_cast<std::size_t>(p - 1)] =
          static_cast<float>(ring);
      wi_set_x(x, num.ring1[static_cast<std::size_t>(p - 1)], ring);
      wi_set_x(x, num.ring2[static_cast<std::size_t>(p - 1)], ring);
    }
  }
}

void ts_wdg_currents(std::vector<double>& x, const TsGroups& g, const TsWdgNumbers& num,
                     TsWdgCurrents& cur, std::vector<float>& i_copy) {
  i_copy = cur.wcur_last;
  const int n = ts_state().n_eq;
  wi_set_x(x, n + 1, 0.0);
  model::ModelDb& d = model::db();
  model::WbTable& wt = d.wb_table;
  const int np = wi_positions(g);
  for (int p = 1; p <= np; ++p) {
    const auto P = static_cast<std::size_t>(p - 1);
    const int type = g.type[P];
    const int count = g.nwdg[P];
    cur.ring1_cur[P] = type == 2 ? static_cast<float>(wi_x(x, num.ring1[P])) : 0.0f;
    cur.ring2_cur[P] = type == 2 ? static_cast<float>(wi_x(x, num.ring2[P])) : 0.0f;
    for (int k = 1; k <= count; ++k) {
      const int w = g.at(p, k);
      if (w < 1 || w > model::kMaxWindings) continue;
      const auto W = static_cast<std::size_t>(w);
      const int before = g.at(p, k == 1 ? count : k - 1);
      const int eqw = num.eqw[W];
      if (eqw == -1) {
        cur.wcur_last[W] = wt.cur_re[W];
      } else if (type == 1 || type == 2) {
        const int eqp = before >= 1 && before <= model::kMaxWindings
                            ? num.eqw[static_cast<std::size_t>(before)]
                            : -1;
        cur.wcur_last[W] = static_cast<float>(wi_x(x, eqw));
        wt.cur_re[W] = static_cast<float>(wi_x(x, eqw) - (eqp != -1 ? wi_x(x, eqp) : 0.0));
      } else {
        cur.wcur_last[W] = wt.cur_re[W] = static_cast<float>(wi_x(x, eqw));
      }
      const double current = wt.cur_re[W];
      const int bars = ts_wdg_bars(w);
      const auto subregions = wi_subregions(w);
      if (bars < 1) {
        for (const WiSr& s : subregions) {
          double area = 0.0;
          for (const WiSe& se : s.ses)
            for (const int ele : se.elements) area += wi_element_area(ele);
          const auto R = static_cast<std::size_t>(s.sr);
          const double turns = model::coil_side_turns(wt.nturns[W], d.sr_table.nturns[R]);
          const double t = turns * d.sr_table.curdir[R];
          const float dens = area > 0.0 ? static_cast<float>(current * t / area) : 0.0f;
          for (const WiSe& se : s.ses) {
            for (const int ele : se.elements) wi_ele_cur_dens(ele) = dens;
            d.se_table.curd_re[static_cast<std::size_t>(se.se)] = dens;
          }
          // A massive conductor's current spreads as its conductance: the voltage u0 = I / G of
          // a turn drives sigma f u0 / L (L the turn length at the element, over a ring 2 pi r),
          // and its eddy currents sigma f (d u / L - dA/dt) sum to nothing. The field word
          // keeps the turn's voltage u0 + d u over the iron length, a ring's whole.
          if (d.sr_table.type[R] == model::kWdgBarCurrent) {
            const double conductance = ts_massive_conductance(s.sr);
            const double u0 = conductance > 0.0 ? current * t / conductance : 0.0;
            for (const WiSe& se : s.ses) {
              const double sigma = ts_conductivity(se.se);
              for (const int ele : se.elements) {
                const double l = ts_element_turn_length(ele);
                wi_ele_cur_dens(ele) = l > 0.0 ? static_cast<float>(sigma * u0 / l) : 0.0f;
              }
            }
            const double u = u0 + d.sr_table.curdir[R] * wi_massive_voltage(x, s.sr);
            if (control().coord_system == kCoordRz) {
              model::set_bar_field_transient(s.sr, static_cast<float>(u));
            } else {
              const double len = model::turn_length(0.0);
              model::set_bar_field_transient(s.sr, len > 0.0 ? static_cast<float>(u / len) : 0.0f);
            }
          }
        }
        continue;
      }
      // The bar currents run in the winding's direction; the densities are out of the plane.
      int j = 0;
      for (const WiSr& s : subregions) {
        const double dir = d.sr_table.curdir[static_cast<std::size_t>(s.sr)];
        double sr_sum = 0.0;
        for (const WiSe& se : s.ses) {
          double se_area = 0.0;
          for (const int ele : se.elements) {
            ++j;
            const double a = wi_element_area(ele);
            se_area += a;
            double i = 0.0;
            if (j == 1) i += current;
            if (j < bars) {
              const double b = wi_x(x, num.base[W] + j);
              wi_bar(cur, num.cbase[W] + j) = static_cast<float>(b);
              i += b;
            }
            if (j > 1) i -= wi_x(x, num.base[W] + j - 1);
            wi_ele_cur_dens(ele) = a > 0.0 ? static_cast<float>(dir * i / a) : 0.0f;
            sr_sum += i;
          }
          d.se_table.curd_re[static_cast<std::size_t>(se.se)] =
              se_area > 0.0 ? static_cast<float>(dir * sr_sum / se_area) : 0.0f;
        }
        d.sr_table.cur_re[static_cast<std::size_t>(s.sr)] = static_cast<float>(sr_sum);
      }
    }
  }
}

void ts_wdg_currents_dvp(const std::vector<double>& x, std::vector<float>& i_now,
                         std::vector<float>& i_before) {
  const TsSystem& sys = ts_system();
  const TsState& ts = ts_state();
  model::ModelDb& d = model::db();
  model::WbTable& wt = d.wb_table;
  std::vector<double> cur(model::kMaxWindings + 1, 0.0), volt(model::kMaxWindings + 1, 0.0);
  const int base = std::max(1, ts.n_slices) * sys.dims.n_node;
  for (std::size_t k = 0; k < sys.circuits.size(); ++k) {
    const int w = sys.circuits[k].key;
    const auto W = static_cast<std::size_t>(w);
    if (ts.lu_flag == 1) {
      const double i = wi_x(x, base + 3 * static_cast<int>(k) + 1);
      const double u = wi_x(x, base + 3 * static_cast<int>(k) + 2);
      int form = 0, type = 0;
      float amp, phase, freq;
      model::get_ext_source(w, form, type, amp, phase, freq);
      if (type == model::kExtSourceCurrent) wt.volt_re[W] = static_cast<float>(u);
      if (type == model::kExtSourceVoltage) wt.cur_re[W] = static_cast<float>(i);
      cur[W] = i;
      volt[W] = u;
    } else {
      cur[W] = wt.cur_re[W];
      volt[W] = wt.volt_re[W];
    }
  }
  // The circuit unknowns of the LU path hold the voltage of a current-fed bar too.
  const bool bar_voltage_known = ts.lu_flag == 1 && !sys.circuits.empty();
  i_before = i_now;
  if (i_now.size() < cur.size()) i_now.resize(cur.size(), 0.0f);
  const double len = state().base.machine->arm_length / 1000.0;
  const bool rz = control().coord_system == kCoordRz;
  for (int w = 1; w <= wt.hwm; ++w) {
    if (!wt.in_use(w)) continue;
    const auto W = static_cast<std::size_t>(w);
    for (const WiSr& s : wi_subregions(w)) {
      const auto R = static_cast<std::size_t>(s.sr);
      const double turns = model::coil_side_turns(wt.nturns[W], d.sr_table.nturns[R]);
      const double dir = d.sr_table.curdir[R];
      const int type = d.sr_table.type[R];
      double sr_area = 0.0;
      for (const WiSe& se : s.ses)
        for (const int ele : se.elements) sr_area += wi_element_area(ele);
      double sr_current = 0.0;
      for (const WiSe& se : s.ses) {
        const double sigma = ts_conductivity(se.se);
        double se_current = 0.0, se_area = 0.0;
        for (const int ele : se.elements) {
          const bool driven =
              type == model::kWdgBarVoltage || (bar_voltage_known && type == model::kWdgBarCurrent);
          double integral, a;
          {
            // A ring's dA/dt is its mean over the section (the plane measure).
            const calc::CoordSystemScope plane(driven && rz ? kCoordCartesian : control().coord_system);
            wi_element_integrals(ele, integral, a);
          }
          // The current density out of the plane: in a bar of known voltage u (along the
          // winding's direction) sigma (dir u / l - dA/dt), sigma the conductivity of the
          // step's conductance (times the fill factor), its skin effect with it; in an r-z
          // model the bar is a ring, driven by u / (2 pi r) at the element's radius r. The
          // winding's current is that density over the bar in the winding's direction.
          double dens = 0.0;
          if (driven) {
            float r = 0.0f, z = 0.0f;
            model::ele_center(ele, r, z);
            const double lt = model::turn_length(r);
            const double field = lt > 0.0 ? dir * volt[W] / lt : 0.0;
            dens = sigma * (field - (a > 0.0 ? integral / a : 0.0));
          } else if (sr_area > 0.0) {
            // A wire current spreads over the whole subregion.
            dens = cur[W] * dir * turns / sr_area;
          }
          wi_ele_cur_dens(ele) = static_cast<float>(dens);
          se_current += dens * a;
          se_area += a;
        }
        d.se_table.curd_re[static_cast<std::size_t>(se.se)] =
            se_area > 0.0 ? static_cast<float>(se_current / se_area) : 0.0f;
        sr_current += se_current;
      }
      if (type == model::kWdgBarCurrent || type == model::kWdgBarVoltage) {
        // The field that drives the bar: its voltage over the iron length where the step
        // solves it or impresses it, else the field of the uniform density it was given.
        const bool known = type == model::kWdgBarVoltage || bar_voltage_known;
        if (known && rz) {
          // A ring keeps its voltage of one turn, 2 pi r E at every radius.
          model::set_bar_field_transient(s.sr, static_cast<float>(dir * volt[W]));
        } else {
          wi_store_bar_field(s, known ? (len > 0.0 ? dir * volt[W] / len : 0.0)
                                      : wi_uniform_field(s, sr_current));
        }
      }
      const double value = turns != 0.0 ? dir * sr_current / turns : 0.0;
      d.sr_table.cur_re[R] = static_cast<float>(value);
      wt.cur_re[W] = static_cast<float>(value);
      i_now[W] = static_cast<float>(value);
    }
  }
}

void ts_voltage_bar_fields(bool rates) {
  const model::ModelDb& d = model::db();
  for (int w = 1; w <= d.wb_table.hwm; ++w) {
    if (!d.wb_table.in_use(w) || ts_wdg_kind(w) != model::kWdgBarVoltage) continue;
    for (const WiSr& s : wi_subregions(w)) {
      // sum sigma f (E - dA/dt) a = sum J a over the bar.
      double current = 0.0, conductance = 0.0, induced = 0.0;
      for (const WiSe& se : s.ses) {
        const double sigma = ts_conductivity(se.se);
        for (const int ele : se.elements) {
          double integral, a;
          wi_element_integrals(ele, integral, a);
          current += wi_ele_cur_dens(ele) * a;
          conductance += sigma * a;
          if (rates) induced += sigma * integral;
        }
      }
      wi_store_bar_field(s, conductance > 0.0 ? (current + induced) / conductance : 0.0);
    }
  }
}

void ts_clear_cond_densities() {
  model::ModelDb& d = model::db();
  for (int w = 1; w <= d.wb_table.hwm; ++w) {
    for (const WiSr& s : wi_subregions(w)) {
      d.sr_table.cur_re[static_cast<std::size_t>(s.sr)] = 0.0f;
      for (const WiSe& se : s.ses) d.se_table.curd_re[static_cast<std::size_t>(se.se)] = 0.0f;
    }
  }
}

void ts_impressed_densities() {
  model::ModelDb& d = model::db();
  model::WbTable& wt = d.wb_table;
  for (int w = 1; w <= wt.hwm; ++w) {
    if (!wt.in_use(w)) continue;
    const int kind = ts_wdg_kind(w);
    if (kind != model::kWdgWiresCurrent && kind != model::kWdgBarCurrent) continue;
    const auto W = static_cast<std::size_t>(w);
    for (const WiSr& s : wi_subregions(w)) {
      const auto R = static_cast<std::size_t>(s.sr);
      const float turns = model::coil_side_turns(wt.nturns[W], d.sr_table.nturns[R]);
      d.sr_table.cur_re[R] = wt.cur_re[W];
      set_sr_current_density(s.sr, wt.cur_re[W] * static_cast<float>(d.sr_table.curdir[R]) * turns, 0.0f);
    }
  }
}

void ts_clear_wdg_current(int w) {
  model::ModelDb& d = model::db();
  if (!d.wb_table.in_use(w)) return;
  d.wb_table.cur_re[static_cast<std::size_t>(w)] = 0.0f;
  for (const WiSr& s : wi_subregions(w)) {
    d.sr_table.cur_re[static_cast<std::size_t>(s.sr)] = 0.0f;
    for (const WiSe& se : s.ses) d.se_table.curd_re[static_cast<std::size_t>(se.se)] = 0.0f;
  }
}

void ts_clear_circuit_currents() {
  const model::WbTable& wt = model::db().wb_table;
  for (int w = 1; w <= wt.hwm; ++w) {
    if (!wt.in_use(w)) continue;
    const int kind = ts_wdg_kind(w);
    if (kind != model::kWdgWiresVoltage && kind != model::kWdgBarVoltage) continue;
    ts_clear_wdg_current(w);
    for (const WiSr& s : wi_subregions(w))
      for (const WiSe& se : s.ses)
        for (const int ele : se.elements) wi_ele_cur_dens(ele) = 0.0f;
  }
}

void ts_wdg_flux(bool ring_bars) {
  model::ModelDb& d = model::db();
  model::WbTable& wt = d.wb_table;
  const MachineParam& mp = *state().base.machine;
  const int cs = control().coord_system;
  for (int w = 1; w <= wt.hwm; ++w) {
    if (!wt.in_use(w)) continue;
    const auto W = static_cast<std::size_t>(w);
    double sum = 0.0;
    for (const WiSr& s : wi_subregions(w)) {
      const auto R = static_cast<std::size_t>(s.sr);
      const double t = model::coil_side_turns(wt.nturns[W], d.sr_table.nturns[R]);
      const double dir = d.sr_table.curdir[R];
      const int type = d.sr_table.type[R];
      // A bar of an r-z model is a ring: its voltage is 2 pi r (J / (sigma f) + dA/dt) at
      // every point, the mean of it over its section.
      const bool ring = ring_bars && cs == kCoordRz &&
                        (type == model::kWdgBarVoltage || type == model::kWdgBarCurrent);
      // psi = t / S (Lw ∫ dir A dS + ∫ L dir J / sigma_c dS): the flux linkage of its turns
      // (Lw the turn length over the integrals' weight) and the resistive part of its voltage
      // (L the turn length at the element's radius, sigma_c the conductivity its densities
      // were made with).
      const double lw = model::turn_length_per_weight();
      double l_sum = 0.0, area = 0.0, m = 0.0;
      for (const WiSe& se : s.ses) {
        const auto S = static_cast<std::size_t>(se.se);
        const double sigma = d.se_table.conduc[S];
        const double fill = ts_conductor_fill(se.se);
        const double rl = d.se_table.rlength[S];
        // A voltage-fed bar's densities are out of the plane, sigma f (dir u / l - dA/dt) with
        // the conductivity of its conductance (sigma times the fill factor): over that
        // conductivity, along its direction, they give the resistive part of its voltage.
        const double bar_sigma =
            type == model::kWdgBarVoltage || ring ? ts_conductivity(se.se) : 0.0;
        for (const int ele : se.elements) {
          double integral, a;
          wi_element_integrals(ele, integral, a);
          l_sum += dir * integral;
          area += a;
          const double j = wi_ele_cur_dens(ele);
          float r = 0.0f, z = 0.0f;
          model::ele_center(ele, r, z);
          const double lt = model::turn_length(r);
          if (ring || type == model::kWdgBarVoltage) {
            // A bar's voltage along its turn length: in an r-z model each of its strands (the
            // elements of a voltage-fed bar of the current formulation) a ring of 2 pi r.
            if (bar_sigma > 0.0) m += lt * a * dir * j / bar_sigma;
          } else if (sigma > 0.0 && lt > 0.001 && fill > 0.0) {
            m += lt * a * dir * (j / fill) * rl / sigma;
          }
        }
      }
      const double psi = area > 0.0 ? t / area * (lw * l_sum + m) : 0.0;
      d.sr_table.volt_re[R] = static_cast<float>(psi);
      sum += psi;
    }
    if (mp.npols_gen > 0) sum *= std::max(1, 2 * mp.num_pol_pair / mp.npols_gen);
    wt.volt_re[W] = static_cast<float>(sum);
  }
}

void ts_wdg_voltage(float dt, const std::vector<float>& i_new, const std::vector<float>& i_old) {
  model::WbTable& wt = model::db().wb_table;
  for (int w = 1; w <= wt.hwm; ++w) {
    if (!wt.in_use(w)) continue;
    const auto W = static_cast<std::size_t>(w);
    const float in = W < i_new.size() ? i_new[W] : 0.0f;
    const float io = W < i_old.size() ? i_old[W] : 0.0f;
    wt.volt_re[W] += wt.extra_1[W] * in + (dt != 0.0f ? wt.extra_2[W] * (in - io) / dt : 0.0f);
  }
}

void ts_add_vector(std::vector<float>& rhs, const std::vector<float>& v) {
  const auto n = std::min({static_cast<std::size_t>(std::max(0, ts_state().n_eq)), rhs.size(), v.size()});
  for (std::size_t i = 0; i < n; ++i) rhs[i] += v[i];
}

}  // namespace quelm::ts
