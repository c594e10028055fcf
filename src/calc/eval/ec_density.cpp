#include "calc/eval/ec_density.h"

#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/numbers.h"
#include "calc/eval/ele_field_at_point.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_velocity.h"
#include "model/db/model_db.h"
#include "model/materials/material_state.h"
#include "model/windings/bar_driving_field.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_state.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::calc {

double solution_conductivity(int se) {
  if (control().problem_type == kProblemTransient) return ts::ts_conductivity(se);
  const model::SeTable& st = model::db().se_table;
  if (!st.in_range(se)) return 0.0;
  return static_cast<double>(st.conduc[static_cast<std::size_t>(se)]) / relative_length(se);
}

void calc_ec_density(int key, int& kind, float u, float v, float& x_work, float& y_work,
                     float& j_re, float& j_im) {
  j_re = j_im = 0.0f;
  kind = 0;
  EleData e;
  if (!gather_element(key, e)) return;
  const model::ModelDb& d = model::db();
  const auto& st = d.se_table;
  const ControlState& ctl = control();
  const bool transient = ctl.problem_type == kProblemTransient;
  // The static field of a magnetostatic problem (not the time-harmonic one a solution at a
  // frequency left it): no imaginary part, and a massive conductor has no driving field.
  const bool static_field = field_problem_type(ctl) == kProblemMagnetostatic;
  float j0r = 0.0f, j0i = 0.0f, jsr = 0.0f, jsi = 0.0f, vx = 0.0f, vy = 0.0f;
  bool driven = false;
  if (st.in_use(e.se)) {
    const auto s = static_cast<std::size_t>(e.se);
    kind = st.cond_typ[s];
    j0r = st.curd_re[s];
    j0i = st.curd_im[s];
    if (st.vel_sys[s] >= 0) {
      int type = 0;
      calc_velocity_xy(key, type, st.vel_sys[s], st.velo_1[s], st.velo_2[s], vx, vy);
    }
    // A massive conductor is driven by the field E its subregion keeps (V/m: the conductor
    // unknown u of a time-harmonic solution, the bar's field of a transient one; its current
    // in A is no field). In the transient state a bar fed by voltage is driven so too: its
    // superelement's density is the mean of sigma (E - dA/dt), which holds the flux change
    // already.
    driven = kind == model::kWdgBarCurrent || (transient && kind == model::kWdgBarVoltage);
    if (driven) model::bar_driving_field(std::abs(st.srkey[s]), jsr, jsi);
  }
  const float sk = st.in_use(e.se) ? static_cast<float>(solution_conductivity(e.se)) : 0.0f;
  // The second potential column holds the imaginary part, in the transient state the
  // potential of the step before.
  EleNodeData& nd = e.nodes;
  if (static_field) nd.vp_im.fill(0.0f);
  if (transient) fixed_nodes_unchanged(nd);
  float rm = 0.0f;
  for (int i = 0; i < nd.n; ++i) {
    float first = nd.x[static_cast<std::size_t>(i)];
    if (ctl.coord_system == kCoordPolar)
      first = std::hypot(nd.x[static_cast<std::size_t>(i)], nd.y[static_cast<std::size_t>(i)]);
    rm += first;
  }
  if (nd.n > 0) rm /= static_cast<float>(nd.n);
  x_work = nd.n > 0 ? nd.x[0] : 0.0f;
  y_work = nd.n > 0 ? nd.y[0] : 0.0f;
  float b_re[2] = {0.0f, 0.0f}, b_im[2] = {0.0f, 0.0f};
  ele_field_at_point(key, u, v, b_re, b_im);
  if (static_field) b_im[0] = b_im[1] = 0.0f;
  float ar = 0.0f, ai = 0.0f;
  if (e.type >= 1 && e.type <= 4) {
    ele_interp_value(nd.n, nd.vp.data(), e.type, key, u, v, ar);
    ele_interp_value(nd.n, nd.vp_im.data(), e.type, key, u, v, ai);
  }
  // A static solution gives a massive conductor no field: it counts with the density its
  // current impresses, as that solution takes it.
  if (driven && !static_field) {
    j0r = j0i = 0.0f;
    if (ctl.coord_system == kCoordRz) {
      jsr /= kTwoPi;
      jsi /= kTwoPi;
    }
  }
  const float w = model::material_state().loss_freq_factor * harmonic_field_freq(ctl);
  // The step's rate of change dA/dt over it (backward difference): J = sigma (E - dA/dt),
  // without motion terms, as the step solved it (its conductors move with the mesh). Wires
  // carry no eddy currents in a step: their density is the one the step spread over them.
  const float dt = ts::ts_state().dt;
  const float rate = transient && dt != 0.0f && !model::wdg_wires(kind) ? (ar - ai) / dt : 0.0f;
  // The motional part is -sigma v . grad A, as the solution's motion matrix takes it: in x-y
  // sigma (vx By - vy Bx), in r-z with the axial velocity sigma vz Br, in polar form with the
  // angular velocity -sigma omega dA/dphi (v . grad A = omega dA/dphi = omega r Br).
  switch (ctl.coord_system) {
    case kCoordCartesian:
      if (transient) {
        j_re = j0r + sk * (jsr - rate);
      } else {
        j_re = j0r + sk * (w * ai + jsr + b_re[1] * vx - b_re[0] * vy);
        j_im = j0i + sk * (jsi - w * ar + b_im[1] * vx - b_im[0] * vy);
      }
      break;
    case kCoordRz: {
      const float r = rm != 0.0f ? rm : 1.0f;
      // The ring's field jsr / r (its voltage over 2 pi r), less dA/dt of A_phi.
      if (transient) {
        j_re = j0r + sk * (jsr / r - rate);
      } else {
        j_re = j0r + sk * (w * ai + jsr / r + b_re[0] * vy);
        j_im = j0i + sk * (jsi / r - w * ar + b_im[0] * vy);
      }
      break;
    }
    case kCoordPolar:
      if (transient) {
        j_re = j0r + sk * (jsr - rate);
      } else {
        // dA/dphi = r Br: of (Br, Bphi) where the element is computed in (r, phi), of the
        // cartesian (Bx, By) at the point, x Bx + y By, where it touches the origin (at the
        // mean of the nodes for an element whose nodal values are no coordinates).
        float dphi_re = b_re[0] * rm, dphi_im = b_im[0] * rm;
        EleNodeData computed = nd;
        if (element_compute_coords(computed) == kCoordCartesian && nd.n > 0) {
          float xp = 0.0f, yp = 0.0f;
          if (e.type >= 1 && e.type <= 4) {
            ele_interp_value(nd.n, nd.x.data(), e.type, key, u, v, xp);
            ele_interp_value(nd.n, nd.y.data(), e.type, key, u, v, yp);
          } else {
            for (int i = 0; i < nd.n; ++i) {
              xp += nd.x[static_cast<std::size_t>(i)] / static_cast<float>(nd.n);
              yp += nd.y[static_cast<std::size_t>(i)] / static_cast<float>(nd.n);
            }
          }
          dphi_re = xp * b_re[0] + yp * b_re[1];
          dphi_im = xp * b_im[0] + yp * b_im[1];
        }
        j_re = j0r + sk * (jsr + w * ai - dphi_re * vy);
        j_im = j0i + sk * (jsi - w * ar - dphi_im * vy);
      }
      break;
    default:
      j_re = j0r;
      j_im = transient ? 0.0f : j0i;
      break;
  }
}

}  // namespace quelm::calc
