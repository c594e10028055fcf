#include "calc/asyn/ele_loss_com.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "calc/ac/ac_element_matrix.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_velocity.h"
#include "calc/fe/shape_functions.h"
#include "io/units/fortran_format.h"
#include "model/db/model_db.h"
#include "model/windings/bar_driving_field.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_state.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::calc {

namespace {

constexpr double kMinSigma = 1e-30;

// What `c_el_loss` integrates besides the element's nodes.
struct LossInput {
  double sigma = 0.0;           // effective conductivity: sigma / lf, in a time step sigma f
  double j0_re = 0.0, j0_im = 0.0;
  double e0_re = 0.0, e0_im = 0.0;  // driving field of a massive conductor
  double vel1 = 0.0, vel2 = 0.0;
  double sw = 0.0;              // slip factor x angular frequency
  float len = 1.0f;
  bool transient = false;       // a time-step state (problem type 3), with its step length dt
  double dt = 1.0;
  bool step_eddy = true;        // in a time-step state: eddy currents (not for wires)
};

void report_negative_det(double det) {
  const io::Format f("(A, G14.5)");
  // The text item is a view: it must outlive the formatting (a temporary string would not).
  static constexpr std::string_view kText = " Element has negative det. in \"EL_CURR \"";
  const io::OutValue items[] = {kText, det};
  for (const std::string& r : io::format_write(f, items).records) std::printf("%s\n", r.c_str());
  std::fflush(stdout);
  write_mess(" Element has negative det. in \"EL_CURR \" !");
}

// `c_el_loss`: the integrals of one element in the model's coordinates (x, y), (r, z) or
// (r, phi); returns loss, current (re, im) before the closing factor sigma. `polar_in_xy`: an
// element of a polar model that touches the origin, given in x and y (the coordinate system
// cartesian for the call): its area element is dx dy, and the motional field -v_phi B_r takes
// r B_r = x Bx + y By.
void c_el_loss(int key, int type, const EleNodeData& nd, const float* x, const float* y,
               const LossInput& in, bool polar_in_xy, double& loss, double& c_re,
               double& c_im) {
  const int cs = control().coord_system;
  const bool polar = cs == kCoordPolar, rz = cs == kCoordRz;
  const GaussRule rule = ac_element_rule(type);
  const ShapeSet field = field_shape_set(type), geo = geo_shape_set(type);
  const int n = nd.n, ng = ele_geo_nodes(type);
  loss = c_re = c_im = 0.0;
  for (int p = 0; p < rule.npts; ++p) {
    const double s = rule.xi[p], t = rule.eta[p];
    double r = 0.0, py = 0.0, xs = 0.0, xt = 0.0, ys = 0.0, yt = 0.0;
    for (int i = 0; i < n; ++i) r += x[i] * field.val(i + 1, s, t);
    if (polar_in_xy) {
      for (int i = 0; i < n; ++i) py += y[i] * field.val(i + 1, s, t);
    }
    for (int i = 0; i < ng; ++i) {
      const double ds = geo.dxi(i + 1, s, t), dt = geo.deta(i + 1, s, t);
      xs += x[i] * ds;
      xt += x[i] * dt;
      ys += y[i] * ds;
      yt += y[i] * dt;
    }
    const double det = xs * yt - xt * ys;
    if (det <= 0.0) report_negative_det(det);
    const double da = det * rule.w[p];
    float b1r = 0, b1i = 0, b2r = 0, b2i = 0;
    induc(n, x, y, nd.vp.data(), nd.vp_im.data(), type, key, static_cast<float>(s),
          static_cast<float>(t), b1r, b1i, b2r, b2i, in.len);
    double a_re = 0.0, a_im = 0.0;
    interp_nodal_pair(n, field.val, nd.vp.data(), nd.vp_im.data(), s, t, a_re, a_im);
    double e_re = in.j0_re / in.sigma + in.sw * a_im, e_im = in.j0_im / in.sigma - in.sw * a_re;
    double g = 1.0, h = 1.0;
    if (polar) {
      // The motional field of the rotation: (v x B)_z = -v_phi B_r with v_phi = omega r.
      e_re += in.e0_re - in.vel2 * r * b1r;
      e_im += in.e0_im - in.vel2 * r * b1i;
      g = h = r;
    } else if (polar_in_xy) {
      e_re += in.e0_re - in.vel2 * (r * b1r + py * b2r);
      e_im += in.e0_im - in.vel2 * (r * b1i + py * b2i);
    } else if (rz) {
      e_re += in.e0_re / r + in.vel2 * b1r;
      e_im += in.e0_im / r + in.vel2 * b1i;
      g = kTwoPiD * r;
    } else {
      // (v x B)_z = vx By - vy Bx.
      e_re += in.e0_re + in.vel1 * b2r - in.vel2 * b1r;
      e_im += in.e0_im + in.vel1 * b2i - in.vel2 * b1i;
    }
    if (in.transient) {
      // A time-step state: the two columns hold the potentials of the step and of the step
      // before it, whose difference over the step is the step's dA/dt (backward difference);
      // the field is E0 - dA/dt as the step solved it (a real field, no motion terms: the
      // step's conductors move with the mesh).
      const double rate = in.step_eddy ? (a_re - a_im) / in.dt : 0.0;
      e_re = in.j0_re / in.sigma + (rz ? in.e0_re / r : in.e0_re) - rate;
      e_im = 0.0;
    }
    loss += (e_re * e_re + e_im * e_im) * da * g;
    c_re += e_re * da * h;
    c_im += e_im * da * h;
  }
}

}  // namespace

void interp_nodal_pair(int n, double (*shape)(int, double, double), const float* a, const float* b,
                       double xi, double eta, double& pa, double& pb) {
  pa = pb = 0.0;
  for (int i = 0; i < n; ++i) {
    const double v = shape(i + 1, xi, eta);
    pa += a[i] * v;
    pb += b[i] * v;
  }
}

void calc_ele_loss_com(int key, float& loss, float& cur_re, float& cur_im, int& not_conductor) {
  not_conductor = 1;
  loss = cur_re = cur_im = 0.0f;
  EleData e;
  if (!gather_element(key, e)) return;
  const model::ModelDb& d = model::db();
  if (!d.se_table.in_use(e.se)) return;
  const auto S = static_cast<std::size_t>(e.se);
  const ControlState& c = control();
  LossInput in;
  in.len = e.len;
  const bool transient = c.problem_type == kProblemTransient && ts::ts_state().dt != 0.0f;
  // A bar fed by voltage is driven by the field its step kept as one fed by current is.
  const bool bar = d.se_table.cond_typ[S] == model::kWdgBarCurrent ||
                   (transient && d.se_table.cond_typ[S] == model::kWdgBarVoltage);
  // The conductivity the solution took (in a time step sigma times the fill factor); the
  // relative length of a time-harmonic solution also divides the flux density.
  in.sigma = transient ? ts::ts_conductivity(e.se) : d.se_table.conduc[S] / e.len;
  // A bar fed by current is driven by its field E at a frequency and in a time step; its
  // impressed density is then part of E.
  const float omega = harmonic_field_freq(c);
  if (!(bar && (omega != 0.0f || transient))) {
    in.j0_re = e.cur_dens;
    in.j0_im = e.cur_dens_im;
  }
  if (d.se_table.vel_sys[S] >= 0) {
    int type = 0;
    float u1 = 0.0f, u2 = 0.0f;
    calc_velocity_xy(key, type, d.se_table.vel_sys[S], d.se_table.velo_1[S], d.se_table.velo_2[S], u1, u2);
    in.vel1 = u1;
    in.vel2 = u2;
  }
  if (in.sigma <= kMinSigma) return;
  not_conductor = 0;
  if (e.type < 1 || e.type > 4) return;
  const int sr = std::abs(d.se_table.srkey[S]);
  if (bar) {
    const double k = c.coord_system == kCoordRz ? kTwoPiD : 1.0;
    float e_re = 0.0f, e_im = 0.0f;
    model::bar_driving_field(sr, e_re, e_im);
    in.e0_re = e_re / k;
    in.e0_im = e_im / k;
  }
  in.sw = static_cast<double>(c.im_slip_factor) * omega;
  if (transient) {
    in.transient = true;
    in.dt = ts::ts_state().dt;
    in.step_eddy = !model::wdg_wires(d.se_table.cond_typ[S]);
  }
  // (r, phi) on one branch in a polar model; an element that touches the origin, where the
  // angles are not defined and it folds in (r, phi), is integrated in x and y.
  if (transient) fixed_nodes_unchanged(e.nodes);
  EleNodeData at = e.nodes;
  const bool polar = c.coord_system == kCoordPolar;
  CoordSystemScope scope(element_compute_coords(at));
  const bool polar_in_xy = polar && control().coord_system == kCoordCartesian;
  double l = 0.0, ir = 0.0, ii = 0.0;
  c_el_loss(key, e.type, e.nodes, at.x.data(), at.y.data(), in, polar_in_xy, l, ir, ii);
  loss = static_cast<float>(l * in.sigma);
  cur_re = static_cast<float>(ir * in.sigma);
  cur_im = static_cast<float>(ii * in.sigma);
}

}  // namespace quelm::calc
