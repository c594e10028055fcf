#include "model/templates/rotor_hsm_template.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_variants.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/key_point_chains.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace rotor_hsm {

constexpr double kPiHsm = std::numbers::pi;

using P = HsmPoint;

double abs_of(P p) { return std::hypot(p.x, p.y); }
double dist(P a, P b) { return std::hypot(b.x - a.x, b.y - a.y); }
P mirror(P p) { return {-p.x, p.y}; }
P mean3(P a, P b, P c) { return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0}; }

// The point at radius r on the right sector edge of the pitch.
P on_edge(double r, double alpha) { return {r * std::sin(alpha), r * std::cos(alpha)}; }

// The damper profile Q1..Q11 relative to the shoe-arc centre, slot axis on +y.
std::array<P, 11> damper_profile(const HsmDims& d) {
  const double b = d.bdns / 2.0, rb = d.dd / 2.0;
  const double s = std::sqrt(rb * rb - b * b);
  const double ybar = d.rps - d.hdns - s;
  const double beta = std::atan2(b, s);
  const double a1 = beta + (kPiHsm - beta) / 3.0, a2 = (kPiHsm - beta) / 3.0;
  const double top = d.rps - d.hdns;
  return {P{b, top},
          P{rb * std::sin(a1), ybar + rb * std::cos(a1)},
          P{rb * std::sin(a2), ybar - rb * std::cos(a2)},
          P{0.0, ybar - rb},
          P{-rb * std::sin(a2), ybar - rb * std::cos(a2)},
          P{-rb * std::sin(a1), ybar + rb * std::cos(a1)},
          P{-b, top},
          P{b, top},
          P{b, d.rps},
          P{-b, d.rps},
          P{-b, top}};
}

// q turned by psi about the centre (0, yc) of the shoe arc (q given relative to that centre).
P about_centre(P q, double psi, double yc) {
  return {q.x * std::cos(psi) - q.y * std::sin(psi), yc + q.x * std::sin(psi) + q.y * std::cos(psi)};
}

// m points of the arc of radius rs about (0, yc) from a to b, both ends included (two points
// for m <= 2), walked by equal steps of the angle about the centre.
std::vector<P> shoe_arc_points(P a, P b, int m, double yc, double rs) {
  std::vector<P> out{a};
  const double a1 = std::atan2(a.x, a.y - yc), a2 = std::atan2(b.x, b.y - yc);
  if (m >= 3) {
    const double delta = (a1 - a2) / (m - 1);
    for (int j = 1; j <= m - 2; ++j)
      out.push_back({rs * std::sin(a1 - j * delta), yc + rs * std::cos(a1 - j * delta)});
  }
  out.push_back(b);
  return out;
}

int count_for(double length, double d) {
  return length > 1e-6 ? std::max(2, static_cast<int>(length / d) + 1) : 0;
}

}  // namespace rotor_hsm

using namespace rotor_hsm;

HsmDims hsm_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  auto m = [&par](int i) { return static_cast<double>(par.at(static_cast<std::size_t>(i - 1))) * 0.001; };
  HsmDims d;
  d.bsh = m(1), d.dpol = m(2), d.hpk = m(3), d.hpo = m(4), d.rps = m(5), d.bpk2 = m(6);
  d.bpk = m(7), d.bpss = m(8), d.bpsu = m(9), d.bdns = m(10), d.hdns = m(11), d.dd = m(12);
  d.taud = m(13), d.g = m(14), d.db = m(15);
  d.q = ipar[0];
  d.k = ipar[1];
  d.z_deg = gpar[2];
  return d;
}

int hsm_damper_n(const HsmDims& d) {
  if (d.dd == 0.0 || d.taud == 0.0 || d.rps <= 0.0) return -1;
  const double delta = d.taud / d.rps;
  const double gamma = std::atan2(d.bpss / 2.0, d.rps);
  return static_cast<int>(2.0 * gamma / delta);
}

std::string hsm_refusal(const HsmDims& d) {
  if (d.q < 1) return " TOT_TOOTH = 0 ";
  if (d.k < 1) return " NUM_GEN = 0 ";
  if (d.rps == 0.0 || d.db == 0.0) return "Input data are inconsistent ";
  if (d.rps < d.bpss / 2.0) return " Pole radius RPS < BPSS/2 ";
  if (d.dd == 0.0) return {};
  if (d.taud == 0.0) return " Damper bars without slot division TAUD ";
  if (d.dd < d.bdns) return " Damper bar diameter DD < slot width BDNS ";
  const double b = d.bdns / 2.0, rb = d.dd / 2.0;
  if (rb - std::sqrt(rb * rb - b * b) >= d.hdns) return " Damper bar reaches the pole surface ";
  const int n = hsm_damper_n(d);
  if (n >= 1 && d.taud <= d.dd) return " Damper bars overlap: TAUD <= DD ";
  // The outer slot mouths must stay on the shoe arc.
  const double gamma = std::atan2(d.bpss / 2.0, d.rps);
  if (n >= 0 && n * d.taud / d.rps / 2.0 + std::atan2(b, d.rps) >= gamma)
    return " Damper slots reach the pole edge ";
  return {};
}

HsmLayout hsm_layout(const HsmDims& d, double step, bool band) {
  HsmLayout L;
  L.tau = 2.0 * kPiHsm / d.q;
  L.alpha = L.tau / 2.0;
  L.ri = d.bsh / 2.0;
  L.rp = d.db / 2.0 - d.g;
  L.rw = L.ri != 0.0 ? L.ri : L.rp - d.hpo - d.hpk - d.dpol;
  L.theta0 = d.z_deg * kPiHsm / 180.0 - kPiHsm / 2.0 + L.alpha;
  L.y_sb = L.rp - d.hpo;
  L.y_cd = L.y_sb - d.hpk;
  L.y_cb = L.y_cd - d.dpol;
  L.yc = L.rp - d.rps;
  L.band = band;
  L.h = d.db / 2.0 * step;
  const double a = L.alpha;
  auto& p = L.p;
  p[1] = {0.0, L.ri};
  p[2] = on_edge(L.ri, a);
  p[6] = p[10] = {d.bpk2 / 2.0, L.y_cb};
  p[3] = p[5] = on_edge(abs_of(p[6]), a);
  p[7] = {0.0, L.y_cb};
  p[8] = {0.0, L.y_cd};
  p[9] = p[11] = p[15] = {d.bpk2 / 2.0, L.y_cd};
  p[12] = p[19] = {d.bpk / 2.0, L.y_sb};
  p[13] = p[16] = {d.bpsu / 2.0, L.y_sb};
  p[14] = {d.bpk2 / 2.0 + (d.bpsu - d.bpk) / 2.0, L.y_cd};
  p[17] = {d.bpss / 2.0, L.yc + std::sqrt(d.rps * d.rps - d.bpss * d.bpss / 4.0)};
  p[18] = {0.0, L.rp};
  p[20] = {0.0, L.y_sb};
  p[4] = d.g > 0.0 ? on_edge(d.db / 2.0 - 2.0 * d.g / 3.0, a) : on_edge(abs_of(p[17]), a);
  // A shoe wider than the pitch: the flank of the field-coil space ends on the edge.
  if (std::atan2(p[14].x, L.y_cd) > a) {
    p[14] = p[3] = {std::tan(a) * L.y_cd, L.y_cd};
    p[5] = p[6];
  }

  // Node counts: iron and air chains at 2.5 h, the shoe side and surface at h.
  const double dn = 2.5 * L.h;
  auto& n = L.n;
  for (int i = 1; i <= 17; ++i) n[i] = count_for(dist(p[i], p[i + 1]), dn);
  n[16] = count_for(dist(p[16], p[17]), L.h);
  n[17] = count_for(dist(p[17], p[18]), L.h);
  n[20] = nint(static_cast<float>(dist(p[17], p[4]) / L.h)) + 1;
  if (L.ri == 0.0) n[2] = 0;
  if (L.ri <= 0.98 * L.y_cb) {
    n[1] *= 2;  // the chord P1-P2 covers half of the inner arc
  } else {
    n[1] = 0;
    n[2] = 0;
  }
  n[19] = n[8];
  if (d.dpol < 0.001) {
    // The rim meets the pole core: no air layer.
    n[6] = n[9] = 0;
    p[6] = p[11];
    p[7] = p[8];
  }
  L.rim = n[1] > 0;

  if (band) {
    L.nb = nint(static_cast<float>(L.tau / step)) + 1;
    if (L.nb < 2) L.nb = 2;
    if (L.nb > 900) L.nb = 899;
  }

  // Shoe surface with damper slots: bars symmetric about the pole axis, bar 1 on the right.
  L.damper_n = hsm_damper_n(d);
  if (L.damper_n >= 0) {
    const double delta = d.taud / d.rps;
    const std::array<P, 11> prof = damper_profile(d);
    P start = p[17];
    for (int k = 1; k <= L.damper_n + 1; ++k) {
      const double psi = -L.damper_n * delta / 2.0 + (k - 1) * delta;
      HsmDamperSlot s;
      for (std::size_t i = 0; i < 11; ++i) s.q[i] = about_centre(prof[i], psi, L.yc);
      const P mouth_right = s.q[8];
      const int m = std::max(2, static_cast<int>(dist(start, mouth_right) / L.h) + 1);
      s.surface = shoe_arc_points(start, mouth_right, m, L.yc, d.rps);
      start = s.q[9];
      L.slots.push_back(std::move(s));
    }
    const P end = mirror(p[17]);
    const int m = std::max(2, static_cast<int>(3.0 * dist(end, start) / L.h) + 1);
    L.last_surface = shoe_arc_points(start, end, m, L.yc, d.rps);
  }

  L.shoe_ref = mean3(p[12], p[13], p[17]);
  L.rim_ref = {0.0, (L.y_cb + L.ri) / 2.0};
  L.core_ref = {0.0, L.y_sb - d.hpk / 2.0};
  L.interpole_ref = mean3(p[13], p[17], p[4]);
  L.layer_ref = {p[6].x / 3.0, (p[6].y + 2.0 * p[9].y) / 3.0};
  L.coil_ref = {(d.bpk / 2.0 + d.bpsu / 2.0) / 2.0, L.y_sb - d.hpk / 2.0};
  const double r17 = abs_of(p[17]);
  const double r_above = (L.rp + r17) / 2.0;
  L.above_ref = {r_above * p[17].x / r17, r_above * p[17].y / r17};
  // Without a rim the part ends at the rim top on the edge.
  const P inner = L.rim ? p[2] : p[3];
  L.corners = {inner, on_edge(d.db / 2.0 - d.g / 3.0, a), mirror(on_edge(d.db / 2.0 - d.g / 3.0, a)),
               mirror(inner)};
  return L;
}

namespace rotor_hsm {

// The model and the template words as they were when the run began, put back when the run is
// refused or fails, so that no half-built rotor remains.
struct HsmSnapshot {
  std::unique_ptr<ModelDb> model = db().clone();
  TplGeomState tpl = ndchn_state().tpl;
  ControlState control_state = control();
  CadParamHistory history = *state().model.cad_history;
  CoilRefPoints coil_points = windings().coil_ref_points;

  void restore() {
    state().model.db = std::move(model);
    mesh_index_stale();
    ndchn_state().tpl = tpl;
    control() = control_state;
    *state().model.cad_history = history;
    windings().coil_ref_points = coil_points;
  }
};

// Lays the chains of the pitch, each turned by theta0; `pair` lays the mirror image as well.
struct HsmLayer {
  float theta0;
  int store_failures = 0;

  static float fx(double v) { return static_cast<float>(v); }

  void line(P a, P b, int n, bool pair = true) const {
    if (n <= 0) return;
    for (int side = 0; side < (pair ? 2 : 1); ++side) {
      const P s = side ? mirror(a) : a, e = side ? mirror(b) : b;
      float x2 = fx(e.x), y2 = fx(e.y);
      ndchn_line(fx(s.x), fx(s.y), x2, y2, n, theta0);
    }
  }
  void half_first(P a, P b, int n) const {
    if (n <= 0) return;
    for (int side = 0; side < 2; ++side) {
      const P s = side ? mirror(a) : a, e = side ? mirror(b) : b;
      int count = n;
      ndchn_line_half_first(fx(s.x), fx(s.y), fx(e.x), fx(e.y), count, theta0);
    }
  }
  // Arc about the origin, counter-clockwise from a to b.
  void arc0(P a, P b, int n) const {
    float r1 = fx(abs_of(a)), p1 = fx(std::atan2(a.y, a.x));
    float r2 = fx(abs_of(b)), p2 = fx(std::atan2(b.y, b.x));
    ndchn_arc_center(r1, p1, r2, p2, n, theta0);
  }
  // Consecutive points as two-point chains in polar form, turned into place.
  void points(const std::vector<P>& pts) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      std::array<float, 2> r{}, phi{};
      for (std::size_t j = 0; j < 2; ++j) {
        const P q = pts[i + j];
        r[j] = fx(abs_of(q));
        phi[j] = fx(std::atan2(q.y, q.x) + theta0);
      }
      int status = 0;
      def_nc_points(2, r, phi, 2, status);
      if (status == 1) ++store_failures;
    }
  }
};

P turned(P q, double angle) {
  const double r = abs_of(q), phi = std::atan2(q.y, q.x) + angle;
  return {r * std::cos(phi), r * std::sin(phi)};
}

// The start of a run: an empty model clears the air-gap bookkeeping; a script that builds a part
// into a model that already holds stator and rotor starts the model afresh.
int hsm_start_of_run() {
  TplGeomState& tpl = ndchn_state().tpl;
  int numel0 = get_numel();
  CoilRefPoints& cr = windings().coil_ref_points;
  auto clear_coil_points = [&cr] {
    for (std::size_t i = 0; i < 2; ++i) cr.x[i] = cr.y[i] = 0.0f;
  };
  if (numel0 > 2 && tpl.stator_rotor_present[0] > 0 && tpl.stator_rotor_present[1] > 0 &&
      control().batch_mode != 0) {
    del_all_ndchns();
    grf::g_nop();
    redraw_pictures();
    tpl.stator_rotor_present = {0, 0};
    numel0 = 0;
    tpl.field_solved_flag = 0;
    tpl.airgap_height_ref = 0.0f;
    tpl.airgap_angle_step = 0.0f;
    clear_coil_points();
  } else if (numel0 <= 2) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[1] = 0;
    tpl.airgap_height_ref = 0.0f;
    tpl.airgap_angle_step = 0.0f;
    clear_coil_points();
  }
  switch_coord_system(kCoordPolar);
  return numel0;
}

// The 80-character summary: angular step of the air gap, new elements, elements in total.
std::string hsm_summary_line(const std::string& step_text, int new_elements, int total) {
  std::string line = " Airgap mesh width: ";
  line += step_text.substr(0, 6);
  line += " [Degr] Elements Model: ";
  std::string n_new = io::fmt_string("( I6 )", new_elements);
  n_new.resize(7, ' ');
  line += n_new;
  line += " Elements Total:";
  line += io::fmt_string("( I6 )", total).substr(0, 6);
  line += ' ';
  line.resize(80, ' ');
  return line;
}

void mark(P q, int colour, bool nodes) {
  if (nodes) draw_symbol(static_cast<float>(q.x), static_cast<float>(q.y), colour, 3);
}

}  // namespace rotor_hsm

void nodechain_hsm(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  HsmSnapshot snapshot;
  TplGeomState& tpl = ndchn_state().tpl;
  const bool nodes = control().ndchn_with_nodes != 0;
  auto fail = [&](const std::string& text) {
    snapshot.restore();
    write_mess(text);
    ierr = 1;
  };

  const int numel0 = hsm_start_of_run();
  const HsmDims d = hsm_dims(par, gpar, ipar);
  if (const std::string refusal = hsm_refusal(d); !refusal.empty()) {
    fail(refusal);
    return;
  }
  tpl.tpl_counts[0] = d.q;
  tpl.tpl_counts[1] = d.k;
  if (d.q == d.k) tpl.tpl_full_circle = 1;
  control().model_part_idx = 2;
  tpl.stator_rotor_present[1] = 3;
  save_cad_param_history(2, 10, par, gpar, ipar);
  const bool band = tpl.airgap_band_flags[0] == 0 && d.g > 0.0;

  // The angular step along the air gap: kept from the part built first, else derived from the
  // air gap at the bore radius.
  const double tau = 2.0 * kPiHsm / d.q;
  const double theta0 = d.z_deg * kPiHsm / 180.0 - kPiHsm / 2.0 + tau / 2.0;
  const float rw = d.bsh != 0.0 ? static_cast<float>(d.bsh / 2.0)
                                : static_cast<float>(d.db / 2.0 - d.g - d.hpo - d.hpk - d.dpol);
  set_window_sector(d.q, d.k, static_cast<float>(tau + theta0), rw, static_cast<float>(d.db / 2.0));
  tpl.airgap_mesh_width = static_cast<float>(d.g);
  if (tpl.airgap_angle_step == 0.0f) {
    float step = 0.0f;
    calc_airgap_mesh_step(tpl.airgap_mesh_width, static_cast<float>(d.db / 2.0), step);
    tpl.airgap_angle_step = step;
  }
  const double step = tpl.airgap_angle_step;
  const std::string step_text = io::fmt_string("( F6.4 )", static_cast<float>(step * 180.0 / kPiHsm));
  tpl.airgap_mesh_width = static_cast<float>(d.db / 2.0 * step);

  const HsmLayout L = hsm_layout(d, step, band);
  const auto& p = L.p;
  const auto& n = L.n;
  HsmLayer lay{static_cast<float>(theta0)};

  // Chains of the pitch: rim, edge lines, air layer, core, field-coil space, shoe sides.
  if (n[1] > 0) lay.arc0(p[2], mirror(p[2]), n[1]);
  lay.half_first(p[2], p[3], n[2]);
  lay.half_first(p[4], p[3], n[3]);
  lay.line(p[5], p[6], n[5]);
  lay.line(p[7], p[6], n[6]);
  lay.line(p[8], p[9], n[8]);
  lay.line(p[10], p[9], n[9]);
  lay.line(p[20], p[19], n[19]);
  for (int i = 11; i <= 14; ++i) lay.line(p[i], p[i + 1], n[i]);
  lay.line(p[16], p[17], n[16]);

  // The shoe surface: a plain arc or the damper row.
  if (L.damper_n < 0) {
    const float r1 = static_cast<float>(abs_of(p[17]));
    const float p1 = static_cast<float>(std::atan2(p[17].y, p[17].x));
    float r2 = r1, p2 = static_cast<float>(std::atan2(p[17].y, -p[17].x));
    ndchn_arc(r1, p1, r2, p2, 0.0f,
              static_cast<float>(L.yc), static_cast<float>(d.rps), 2 * n[17], lay.theta0);
  } else {
    for (const HsmDamperSlot& s : L.slots) {
      lay.points(s.surface);
      lay.points(std::vector<P>(s.q.begin(), s.q.end()));
      for (std::size_t i = 1; i <= 3; ++i) mark(turned(s.q[i], theta0), 2, nodes);
    }
    lay.points(L.last_surface);
  }

  // The air gap over the pitch: the two-layer band, or arcs from the shoe edges to the edges.
  if (band) {
    const double r_in = abs_of(p[4]);
    const P outer = on_edge(r_in + d.g / 3.0, L.alpha);
    lay.arc0(p[4], mirror(p[4]), L.nb);
    lay.arc0(outer, mirror(outer), L.nb);
    lay.line(p[4], outer, 2);
  } else {
    lay.arc0(p[4], p[17], n[20]);
    lay.arc0(mirror(p[17]), mirror(p[4]), n[20]);
  }
  if (lay.store_failures > 0) {
    fail(" Error in node chains of the pole shoe ");
    return;
  }

  // Areas: the iron of shoe, rim and core one subregion; the air areas meshed only.
  const int curve_key = state().model.tpl_params->mcvkey_yoke;
  int status = 0;
  int iron_sr = 0;
  auto mesh_at_local = [&](P q) {
    const P t = turned(q, theta0);
    mark(t, 2, nodes);
    mesh_se_at_point(static_cast<float>(t.x), static_cast<float>(t.y), status);
    return t;
  };
  auto iron_at = [&](P q) {
    const P t = mesh_at_local(q);
    const float x = static_cast<float>(t.x), y = static_cast<float>(t.y);
    sel_se_subregion(x, y, 0, iron_sr, std::string(17, ' '), 15);
    def_mat_fm_full(x, y, 4, curve_key, 1000.0f);
  };
  iron_at(L.shoe_ref);
  if (L.rim) iron_at(L.rim_ref);
  iron_at(L.core_ref);
  mesh_at_local(L.interpole_ref);
  mesh_at_local(mirror(L.interpole_ref));
  if (d.dpol >= 0.001) mesh_at_local(L.layer_ref);
  mesh_at_local(L.coil_ref);
  mesh_at_local(mirror(L.coil_ref));
  if (d.g > 0.0) mesh_at_local(L.above_ref);
  std::string mesh_text;
  if (nodes && mesh_all_regions(mesh_text) != 0) {
    fail(" Error in mesh generation ");
    return;
  }

  // Copies round the rotor.
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    const P t = turned(L.corners[i], theta0);
    cx[i] = static_cast<float>(t.x);
    cy[i] = static_cast<float>(t.y);
    mark(t, 1, nodes);
  }
  if (d.k > 1) {
    std::array<float, 4> kx = cx, ky = cy;
    int copy_status = 0;
    rotate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], d.k - 1, copy_status);
    if (copy_status != 0) {
      fail("Error in Rotate, delete all Nd-chains");
      return;
    }
  }
  if (!nodes) {
    set_window_rotated(4, cx.data(), cy.data(), d.k, static_cast<float>(tau));
    return;
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();

  // The corners of the generated sector for the join with the stator, and the value zero along
  // the inner boundary of all generated poles.
  const double last = (d.k - 1) * tau;
  const double r_in = abs_of(L.corners[0]);
  const double r_gap = d.db / 2.0 - d.g / 3.0;
  save_airgap_corners(cx, cy, static_cast<float>(tau), static_cast<float>(r_in),
                      static_cast<float>(r_gap), d.k);
  const P end_in = turned(L.corners[3], theta0 + last), start_in = {cx[0], cy[0]};
  mark(end_in, 1, nodes);
  mark(start_in, 1, nodes);
  float x1 = static_cast<float>(end_in.x), y1 = static_cast<float>(end_in.y);
  float x2 = static_cast<float>(start_in.x), y2 = static_cast<float>(start_in.y);
  def_bcond_line(x1, y1, x2, y2);

  const int numel1 = get_numel();
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, hsm_summary_line(step_text, numel1 - numel0, numel1));
}

}  // namespace quelm::model
