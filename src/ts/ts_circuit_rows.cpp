#include "ts/ts_circuit_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/field_status.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_coupling.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::ts {

namespace {


// The group positions up to the end mark. A group without windings (defined, its windings
// never added or deleted since) has nothing to write, but the groups behind it have: they are
// numbered (`ts_wdg_numbering`) and must get their rows.
int cr_group_positions(const TsGroups& g) {
  int np = 0;
  while (np < kTsGroupSlots && g.list[ts_at(np)] != -1) ++np;
  return np;
}

std::string cr_wdg_name(int w) {
  const model::WbTable& wt = model::db().wb_table;
  if (!wt.in_use(w)) return std::to_string(w);
  return std::string(trimmed(std::string_view(wt.name[ts_at(w)].data(), wt.name[ts_at(w)].size())));
}

// The circuit rows of one assembly.
class CrCircuitRows {
 public:
  CrCircuitRows(TsSysStore& st, const TsCircuitStep& step, const TsWdgNumbers& num,
              const TsWdgCurrents& cur)
      : st_(st), step_(step), num_(num), cur_(cur), n_(st.n) {
    const MachineParam& mp = *state().base.machine;
    const bool rz = control().coord_system == kCoordRz;
    e_ = rz ? 2.0 * kPiDouble : mp.arm_length / 1000.0;
  }

  int status() const { return status_; }

  void rhs_add(int row, double v) {
    if (row >= 1 && row <= n_ + 1) st_.rhs[ts_at(row - 1)] += v;
  }
  double& rhs(int row) { return st_.rhs[ts_at(row - 1)]; }
  void entry(int a, int b, double v) {
    if (a < 1 || b < 1) return;
    if (a == b) {
      if (a <= n_) add_sys_entry_ts(st_, TsSysValues::a, a, a, v, status_);
      return;
    }
    // The store's full status stays once set, as the diagonals' does.
    if (const Status added = add_sys_entry_sym(st_, TsSysValues::a, a, b, v); !added.ok())
      status_ = added.code;
  }
  double wcur(int w) const { return w >= 1 ? cur_.wcur_last[ts_at(w)] : 0.0; }
  double ibar(int w, int j) const {
    const int i = num_.cbase[ts_at(w)] + j;
    return i >= 1 && ts_at(i - 1) < cur_.bar_cur.size() ? cur_.bar_cur[ts_at(i - 1)] : 0.0;
  }
  int eqw(int w) const { return num_.eqw[ts_at(w)]; }
  // The unknown and coefficient factor of a coupling node (0: the node adds nothing; a node
  // of given potential adds nothing either, since its constant potential cancels in the
  // carried difference of the flux linkage).
  static int node_unknown(int node, double c, double& a) {
    const model::NodTable& nt = model::db().nod_table;
    if (!nt.in_range(node)) return 0;
    const int code = model::bcond_class(nt.bc[ts_at(node)]);
    int q = 0;
    switch (code) {
      case 0: q = nt.sv_pntr[ts_at(node)]; a = -c; break;
      case 3:
      case 4: {
        const int partner = std::abs(nt.per_nd[ts_at(node)]);
        q = nt.sv_pntr[ts_at(node)] != 0 ? std::abs(nt.sv_pntr[ts_at(node)])
            : nt.in_range(partner)    ? nt.sv_pntr[ts_at(partner)]
                                      : 0;
        a = code == 3 ? c : -c;
        break;
      }
      default: return 0;
    }
    return q;
  }

  // Step 4: the coupling of a wire winding.
  void wire_coupling(int w, int pred, bool star, int begin, int end) {
    const TsDcurCoupling& dc = ts_system().dcur;
    for (int i = begin; i < end; ++i) {
      double a = 0.0;
      const int q = node_unknown(dc.node[ts_at(i)], dc.coef[ts_at(i)], a);
      if (q < 1 || q > n_) continue;
      if (!star) {
        entry(q, eqw(w), a);
        continue;
      }
      if (eqw(w) <= n_) entry(q, eqw(w), a);
      if (pred >= 1 && eqw(pred) >= 1 && eqw(pred) <= n_) entry(q, eqw(pred), -a);
    }
  }

  // Step 5: the coupling and the bar meshes of a bar winding.
  void bar_coupling(int w, int pred, bool star, int begin, int end) {
    const TsSystem& sys = ts_system();
    const TsDcurCoupling& dc = sys.dcur;
    const int nbar = ts_wdg_bars(w);
    const double s_w = dc.total_area[ts_at(w)];
    std::vector<double> rbar(ts_at(std::max(nbar, 1)) + 1, 0.0);
    std::vector<int> order;
    for (int i = begin; i < end; ++i) {
      const int j = dc.tag[ts_at(i)];
      if (j < 1 || j > nbar) continue;
      const int ei = dc.first_ele[ts_at(w)] + j - 1;
      const double area = ei >= 0 && ts_at(ei) < dc.ele_area.size() ? dc.ele_area[ts_at(ei)] : 0.0;
      const double ratio = area > 0.0 ? s_w / area : 0.0;
      rbar[ts_at(j)] = sys.r_w[ts_at(w)] * ratio * ts_strand_length(w, j);
      if (std::find(order.begin(), order.end(), j) == order.end()) order.push_back(j);
      double a = 0.0;
      const int q = node_unknown(dc.node[ts_at(i)], ratio * dc.coef[ts_at(i)], a);
      if (q < 1 || q > n_) continue;
      const int base = num_.base[ts_at(w)];
      if (j == 1) {
        if (!star || eqw(w) <= n_) entry(q, eqw(w), a);
        if (star && pred >= 1 && eqw(pred) >= 1 && eqw(pred) <= n_) entry(q, eqw(pred), -a);
      }
      if (j < nbar) entry(q, base + j, a);
      if (j > 1) entry(q, base + j - 1, -a);
    }
    // The meshes are rows of the winding's scale: resistances over e, as in open_winding.
    const double dt = step_.dt / e_, dtp = step_.dt_prev / e_;
    const int base = num_.base[ts_at(w)];
    for (const int j : order) {
      if (j >= nbar) continue;
      const double rj = rbar[ts_at(j)], rk = rbar[ts_at(j + 1)];
      const int lj = base + j;
      entry(lj, lj, -(rj + rk) * dt);
      rhs_add(lj, (rj + rk) * ibar(w, j) * dtp);
      if (j + 1 < nbar) {
        entry(lj, lj + 1, rk * dt);
        rhs_add(lj + 1, -rk * dtp * ibar(w, j));
        rhs_add(lj, -rk * dtp * ibar(w, j + 1));
      }
      if (j == 1) {
        const double rb = rbar[1];
        entry(eqw(w), base + 1, -rb * dt);
        rhs_add(base + 1, rb * dtp * wcur(w));
        rhs_add(eqw(w), rb * dtp * ibar(w, 1));
        if (star && pred >= 1 && pred != w && eqw(pred) >= 1) {
          entry(eqw(pred), base + 1, rb * dt);
          rhs_add(base + 1, -rb * dtp * wcur(pred));
          rhs_add(eqw(pred), -rb * dtp * ibar(w, 1));
        }
      }
    }
  }

  // Step 6: the star and cage meshes. Each mesh runs through winding w and, backwards,
  // through the next winding of the group (a cage: bar w, the end-ring segments beside it and
  // the next bar), its current the mesh unknown of w; a winding's current is the difference of
  // its two meshes. The rows are those of an open winding (the voltage equation integrated by
  // the backward Euler step, as the bar meshes and the eddy currents of the field are), on the
  // winding's scale: resistances and inductances over e, per metre of iron in x-y, per radian
  // in r-z, as the coupling to the potentials is.
  void star_mesh(int w, int next, bool bar, bool cage, int p) {
    if (eqw(w) > n_) return;
    const TsSystem& sys = ts_system();
    const model::WbTable& wt = model::db().wb_table;
    auto rs = [&](int x) {
      return (bar ? sys.r1bar[ts_at(x)] : sys.r_w[ts_at(x)]) + static_cast<double>(wt.extra_1[ts_at(x)]);
    };
    const double dt = step_.dt / e_, dtp = step_.dt_prev / e_;
    const double lw = wt.extra_2[ts_at(w)] / e_, ln = wt.extra_2[ts_at(next)] / e_;
    const double iw = wcur(w), in = wcur(next);
    const int ew = eqw(w);
    entry(ew, ew, -lw - ln - (rs(w) + rs(next)) * dt);
    rhs_add(ew, dtp * iw * (rs(w) + rs(next)));
    if (eqw(next) >= 1 && eqw(next) <= n_ && next != w) {
      entry(ew, eqw(next), rs(next) * dt + ln);
      rhs_add(ew, -dtp * rs(next) * in);
      rhs_add(eqw(next), -dtp * rs(next) * iw);
    }
    // A cage's bars are shorted by its rings: no voltage is impressed on them (the voltage word
    // of a bar holds the one its last step computed, which is no source).
    if (!cage) {
      rhs_add(ew, -dt * (wt.volt_re[ts_at(w)] - wt.volt_re[ts_at(next)]));
      return;
    }
    // The end-ring segments between bar w and the next one, each also in its ring's mesh.
    const auto& seg = wt.cage_values[ts_at(w)];
    const double r1 = seg[0], l1 = seg[1] / e_, r2 = seg[2], l2 = seg[3] / e_;
    const int ring1 = num_.ring1[ts_at(p - 1)], ring2 = num_.ring2[ts_at(p - 1)];
    const double ir1 = cur_.ring1_cur[ts_at(p - 1)], ir2 = cur_.ring2_cur[ts_at(p - 1)];
    entry(ew, ew, -(dt * (r1 + r2) + l1 + l2));
    rhs_add(ew, dtp * (r1 + r2) * iw);
    entry(ew, ring1, dt * r1 + l1);
    rhs_add(ew, -dtp * r1 * ir1);
    rhs_add(ring1, -dtp * r1 * iw);
    entry(ew, ring2, dt * r2 + l2);
    rhs_add(ew, -dtp * r2 * ir2);
    rhs_add(ring2, -dtp * r2 * iw);
  }

  void ring_diagonals(int w, int p) {
    const model::WbTable& wt = model::db().wb_table;
    const auto& seg = wt.cage_values[ts_at(w)];
    const double dt = step_.dt / e_, dtp = step_.dt_prev / e_;
    const double r1 = seg[0], l1 = seg[1] / e_, r2 = seg[2], l2 = seg[3] / e_;
    const int ring1 = num_.ring1[ts_at(p - 1)], ring2 = num_.ring2[ts_at(p - 1)];
    const double ir1 = cur_.ring1_cur[ts_at(p - 1)], ir2 = cur_.ring2_cur[ts_at(p - 1)];
    entry(ring1, ring1, -(l1 + dt * r1));
    rhs_add(ring1, dtp * r1 * ir1);
    entry(ring2, ring2, -(l2 + dt * r2));
    rhs_add(ring2, dtp * r2 * ir2);
  }

  // Steps 7 and 8: an open voltage-fed winding.
  void open_winding(int w, bool bar) {
    const TsSystem& sys = ts_system();
    const model::WbTable& wt = model::db().wb_table;
    const double dt = step_.dt, dtp = step_.dt_prev;
    const double rext = wt.extra_1[ts_at(w)], lext = wt.extra_2[ts_at(w)];
    const double u = wt.volt_re[ts_at(w)];
    const int ew = eqw(w);
    // The row of the first bar (its mesh with the source) or of the wire, divided by e as the
    // coupling to the potentials is: per metre of iron in x-y, per radian in r-z.
    const double r = (bar ? static_cast<double>(sys.r1bar[ts_at(w)]) : sys.r_w[ts_at(w)]) + rext;
    entry(ew, ew, -(lext / e_ + r * dt / e_));
    rhs_add(ew, r * dtp / e_ * wcur(w) - u / e_ * dt);
  }

 private:
  TsSysStore& st_;
  const TsCircuitStep& step_;
  const TsWdgNumbers& num_;
  const TsWdgCurrents& cur_;
  int n_;
  double e_ = 1.0;
  int status_ = 0;
};

// The coupling entries [begin, end) of winding w (0-based positions of the coupling list).
bool cr_coupling_range(int w, int& begin, int& end) {
  const TsSystem& sys = ts_system();
  const int offset = sys.dims.cond_windings;
  int row = 0;
  for (std::size_t i = ts_at(offset); i < sys.source_rows.size(); ++i, ++row) {
    if (sys.source_rows[i].key != w) continue;
    if (ts_at(row) >= sys.dcur.row_end.size()) return false;
    begin = row == 0 ? 0 : sys.dcur.row_end[ts_at(row - 1)] - 1;
    end = sys.dcur.row_end[ts_at(row)] - 1;
    return true;
  }
  return false;
}

void cr_clear_impressed_current(int w) { ts_clear_wdg_current(w); }

}  // namespace

int check_circuits_ts(const TsGroups& g, std::string& message) {
  const int np = cr_group_positions(g);
  for (int p = 1; p <= np; ++p) {
    const int type = g.type[ts_at(p - 1)];
    for (int k = 1; k <= g.nwdg[ts_at(p - 1)]; ++k) {
      const int w = g.at(p, k);
      const int kind = ts_wdg_kind(w);
      if (kind == model::kWdgWiresFlux) {
        message = "Flux-fed winding " + cr_wdg_name(w) +
                  " has no circuit unknown: feed it by current or voltage";
        return calc::kStatusCircuitRefused;
      }
      if (kind == model::kWdgBarCurrent && (type == 1 || type == 2)) {
        message = "wrong group type: current-fed bar winding " + cr_wdg_name(w) +
                  " in a star or cage group";
        return calc::kStatusCircuitRefused;
      }
    }
  }
  message.clear();
  return 0;
}

int def_wd_aik_ts(TsSysStore& st, const TsCircuitStep& step, const TsGroups& g,
                  TsWdgNumbers& num, const TsWdgCurrents& cur,
                  const std::vector<double>& rhs_carry, std::vector<double>& rhs_new) {
  ts_wdg_numbering(g, num);
  const int n = st.n;
  CrCircuitRows rows(st, step, num, cur);
  auto carried = [&](int row) { return row >= 1 && ts_at(row - 1) < rhs_carry.size() ? rhs_carry[ts_at(row - 1)] : 0.0; };
  if (rhs_new.size() < ts_at(n) + 1) rhs_new.resize(ts_at(n) + 1, 0.0);
  const int np = cr_group_positions(g);
  for (int p = 1; p <= np; ++p) {
    const int type = g.type[ts_at(p - 1)];
    const int count = g.nwdg[ts_at(p - 1)];
    const bool star = type == 1 || type == 2;
    // The circuit rows of the group.
    std::vector<int> circuit_rows;
    if (type == 2) {
      circuit_rows.push_back(num.ring1[ts_at(p - 1)]);
      circuit_rows.push_back(num.ring2[ts_at(p - 1)]);
    }
    for (int k = 1; k <= count; ++k) {
      const int w = g.at(p, k);
      if (w < 1 || w > model::kMaxWindings) continue;
      if (num.eqw[ts_at(w)] > 0) circuit_rows.push_back(num.eqw[ts_at(w)]);
      for (int j = 1; j < ts_wdg_bars(w); ++j) circuit_rows.push_back(num.base[ts_at(w)] + j);
    }
    for (const int r : circuit_rows) {
      if (r >= 1 && r <= n + 1) st.rhs[ts_at(r - 1)] = carried(r);
    }
    for (int k = 1; k <= count; ++k) {
      const int w = g.at(p, k);
      if (w < 1 || w > model::kMaxWindings) continue;
      const int next = g.at(p, k == count ? 1 : k + 1);
      const int pred = g.at(p, k == 1 ? count : k - 1);
      const int kind = ts_wdg_kind(w);
      const bool voltage = kind == model::kWdgWiresVoltage || kind == model::kWdgBarVoltage;
      if (kind == model::kWdgBarCurrent && star) {
        std::printf("wrong group type\n");
        continue;
      }
      if (!voltage) continue;  // flux-fed wires are refused before the first step
      if (!step.not_init) cr_clear_impressed_current(w);
      int begin = 0, end = 0;
      const bool have = cr_coupling_range(w, begin, end);
      if (kind == model::kWdgWiresVoltage) {
        if (have) rows.wire_coupling(w, pred, star, begin, end);
        if (star) {
          rows.star_mesh(w, next, false, type == 2, p);
        } else {
          rows.open_winding(w, false);
        }
      } else {
        if (have) rows.bar_coupling(w, pred, star, begin, end);
        if (star) {
          rows.star_mesh(w, next, true, type == 2, p);
        } else {
          rows.open_winding(w, true);
        }
      }
      if (type == 2) rows.ring_diagonals(w, p);
      if (rows.status() != 0) return kTsSysFull;
    }
    for (const int r : circuit_rows) {
      if (r >= 1 && r <= n + 1) rhs_new[ts_at(r - 1)] = st.rhs[ts_at(r - 1)];
    }
  }
  return rows.status() != 0 ? kTsSysFull : 0;
}

}  // namespace quelm::ts
