#include "model/templates/rotor_sr_template.h"

#include "model/templates/template_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_arc.h"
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
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/subregions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/rotor_sr_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_history.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace rotor_sr_template_detail {

constexpr float kRsrPickDistance = 1.0e-4f;
constexpr int kRsrHistoryGroup = 1;
constexpr int kRsrHistoryEntry = 13;

// Sets the template's own pick distance while the part is laid and restores the caller's.
class RsrPick {
 public:
  RsrPick() : saved_(grf::view().max_dist) { grf::view().max_dist = kRsrPickDistance; }
  ~RsrPick() { grf::view().max_dist = saved_; }
  RsrPick(const RsrPick&) = delete;
  RsrPick& operator=(const RsrPick&) = delete;

 private:
  float saved_;
};

// Lays the chains of the half pitch, each turned by rho about the origin; chains of no length
// (up to 1e-6 m) or no nodes are left out. Arcs run the short way between their ends.
struct RsrLay {
  float rho = 0.0f;
  bool straight = false;  // the linear variant lays its arcs about the origin as lines

  static bool skip(RsrPoint a, RsrPoint b, int n) {
    return n <= 0 || std::hypot(b.x - a.x, b.y - a.y) <= 1.0e-6;
  }
  void line(RsrPoint a, RsrPoint b, int n) const {
    if (skip(a, b, n)) return;
    float x2 = static_cast<float>(b.x), y2 = static_cast<float>(b.y);
    ndchn_line(static_cast<float>(a.x), static_cast<float>(a.y), x2, y2, n, rho);
  }
  void polar(RsrPoint a, RsrPoint b, int n) const {
    if (skip(a, b, n)) return;
    ndchn_line_half_first(static_cast<float>(a.x), static_cast<float>(a.y),
                          static_cast<float>(b.x), static_cast<float>(b.y), n, rho);
  }
  // Arc about (xc, yc): the end reached counter-clockwise within half a turn comes second.
  void arc_about(RsrPoint a, RsrPoint b, RsrPoint c, double radius, int n, bool origin) const {
    if (skip(a, b, n)) return;
    double sweep = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
    while (sweep < 0.0) sweep += kTwoPiDouble;
    if (sweep > kPiDouble) std::swap(a, b);
    float r1 = 0.0f, p1 = 0.0f, r2 = 0.0f, p2 = 0.0f;
    cart_to_pol(static_cast<float>(a.x), static_cast<float>(a.y), r1, p1);
    cart_to_pol(static_cast<float>(b.x), static_cast<float>(b.y), r2, p2);
    if (origin) {
      ndchn_arc_center(r1, p1, r2, p2, n, rho);
    } else {
      ndchn_arc(r1, p1, r2, p2, static_cast<float>(c.x), static_cast<float>(c.y),
                static_cast<float>(radius), n, rho);
    }
  }
  void arc0(RsrPoint a, RsrPoint b, int n) const { arc_about(a, b, {}, 0.0, n, true); }
  // An arc about the origin, or in the linear variant a line (or a half-first chain).
  void arc0_or_line(RsrPoint a, RsrPoint b, int n) const {
    straight ? line(a, b, n) : arc0(a, b, n);
  }
  void arc0_or_polar(RsrPoint a, RsrPoint b, int n) const {
    straight ? polar(a, b, n) : arc0(a, b, n);
  }
  RsrPoint turned(RsrPoint p) const {
    const double c = std::cos(rho), s = std::sin(rho);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
  }
};

// The two "YOKE" subregions (pole iron colour 4, layer colour 1), each opened once.
struct RsrIron {
  int curve_key = 0;
  int pole_sr = 0;
  int layer_sr = 0;
};

void rsr_mesh(const RsrLay& lay, RsrPoint ref, int& err) {
  const RsrPoint p = lay.turned(ref);
  int status = 0;
  mesh_se_at_point(static_cast<float>(p.x), static_cast<float>(p.y), status);
  if (status != 0) err = 1;
}

void rsr_iron(const RsrLay& lay, RsrPoint ref, int& sr, int colour, int curve_key, int& err) {
  rsr_mesh(lay, ref, err);
  const RsrPoint p = lay.turned(ref);
  const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
  sel_se_subregion(x, y, 0, sr, "YOKE", colour);
  def_mat_fm_full(x, y, 4, curve_key, 1000.0f);
}

// Chains and areas of the outer pole set (chains 1 to 12, areas A, B, C).
void lay_outer_set(const RsrDims& d, const RsrLayout& lo, const RsrLay& lay, bool nodes,
                   RsrIron& iron, int& err) {
  const auto& P = lo.p;
  auto N = [&lo](int i) { return lo.count(i); };
  lay.arc0_or_line(P[5], P[4], N(4));
  if (d.fr > 0.0) {
    lay.arc_about(P[4], P[3], lo.c1, d.fr, N(3), false);
    if (nodes) {
      const RsrPoint c = lay.turned(lo.c1);
      draw_symbol(static_cast<float>(c.x), static_cast<float>(c.y), 4, 3);
    }
  } else {
    lay.polar(P[4], P[3], N(3));
  }
  lay.polar(P[3], P[2], N(2));
  lay.arc0_or_polar(P[2], P[1], N(1));
  lay.line(P[7], P[22], N(7));
  // Without the layer the slot bottom itself runs along the shaft line.
  if (d.layer) lay.line(P[8], P[22], N(1));
  lay.line(P[8], P[9], N(8));
  lay.line(P[2], P[22], N(8));
  lay.polar(P[5], P[6], N(5));
  lay.line(P[6], P[7], N(8));
  if (nodes) rsr_iron(lay, lo.ref_pole, iron.pole_sr, 4, iron.curve_key, err);
  if (nodes && d.layer) rsr_iron(lay, lo.ref_layer, iron.layer_sr, 1, iron.curve_key, err);
  lay.arc0_or_line(P[3], P[24], N(10));
  lay.polar(P[24], P[9], N(2));
  if (nodes) rsr_mesh(lay, lo.ref_air, err);
}

// Double-sided: the inner pole set on the same flank lines (areas D, E, F).
void lay_inner_set(const RsrDims& d, const RsrLayout& lo, const RsrLay& lay, bool nodes,
                   RsrIron& iron, int& err) {
  const auto& P = lo.p;
  auto N = [&lo](int i) { return lo.count(i); };
  lay.arc0_or_line(P[15], P[14], N(4));
  lay.polar(P[15], P[16], N(5));
  lay.line(P[16], P[17], N(8));
  lay.line(P[12], P[22], N(8));
  if (d.layer) lay.arc0_or_line(P[12], P[11], N(1));
  lay.polar(P[13], P[12], N(2));
  lay.line(P[18], P[19], N(8));
  lay.polar(P[20], P[19], N(2));
  lay.arc0_or_line(P[13], P[20], N(10));
  if (d.fr > 0.0) {
    lay.arc_about(P[14], P[13], lo.c2, d.fr, N(3), false);
  } else {
    lay.polar(P[14], P[13], N(3));
  }
  if (!nodes) return;
  rsr_iron(lay, lo.ref_inner_pole, iron.pole_sr, 4, iron.curve_key, err);
  if (d.layer) rsr_iron(lay, lo.ref_inner_layer, iron.layer_sr, 1, iron.curve_key, err);
  rsr_mesh(lay, lo.ref_inner_air, err);
}

// The F26 line: step text, new and total element counts.
std::string rsr_summary(const std::string& step_text, int new_elements, int total) {
  std::string line = " Airgap mesh width: " + step_text.substr(0, 6) + " [Degr] Elements Model: ";
  std::string n_new = io::fmt_string("( I6 )", new_elements);
  n_new.resize(7, ' ');
  line += n_new + " Elements Total:" + io::fmt_string("( I6 )", total).substr(0, 6) + " ";
  line.resize(80, ' ');
  return line;
}

void rsr_window(const RsrDims& d, float ref_deg) {
  const double r = d.airgap_radius, ry = d.yoke_radius;
  const double sn = std::sin(d.tau / 2.0), cs = std::cos(d.tau / 2.0);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (d.linear()) {
    x0 = -d.lin_pitch / 2.0, y0 = std::min(ry, r), x1 = d.lin_pitch / 2.0, y1 = std::max(ry, r);
  } else if (d.s == 1) {
    x0 = cs * ry, y0 = -sn * r, x1 = r, y1 = 2.0 * sn * r;
  } else {
    const double g = ref_deg * kPiDouble / 180.0 + d.tau / 2.0;
    x0 = std::cos(g) * r, y0 = -std::sin(g) * ry, x1 = ry, y1 = std::sin(g) * ry;
  }
  set_window_extent(static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
                    static_cast<float>(std::max(x0, x1)), static_cast<float>(std::max(y0, y1)), 1);
}

}  // namespace rotor_sr_template_detail

using namespace rotor_sr_template_detail;

namespace {

// The run itself; a refusal or failure sets ierr 1 and the caller puts the model back.
void build_rsr(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplGeomState& tpl = ndchn_state().tpl;
  RsrPick pick;
  auto fail = [&](const std::string& message) {
    if (!message.empty()) write_mess(message);
    ierr = 1;
  };
  const bool nodes = control().ndchn_with_nodes != 0;

  // Start: an empty model clears the markers, the air gap, the step and the band flags.
  const int numel0 = get_numel();
  tpl.tpl_full_circle = 0;
  if (numel0 <= 2) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_height_ref = 0.0f;
    tpl.airgap_angle_step = 0.0f;
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[1] = 0;
  }

  RsrIntake in = rsr_intake(par, ipar[0], ipar[1]);
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = std::min(ipar[1], ipar[0]);
  if (in.refused && in.silent) {
    fail(" Number of poles not defined ");
    return;
  }
  if (!in.correction.empty()) write_mess(in.correction);
  if (in.refused) {
    fail(in.refusal);
    return;
  }
  const RsrDims& d = in.d;
  tpl.tpl_radii = {static_cast<float>(d.airgap_radius), static_cast<float>(d.yoke_radius)};
  tpl.tpl_full_circle = d.q == d.k ? 1 : 0;
  state().base.machine->num_pol_pair = d.q / 2;

  control().model_part_idx = 2;
  save_cad_param_history(kRsrHistoryGroup, kRsrHistoryEntry, par, gpar, ipar);
  switch_coord_system(kCoordPolar);
  (d.outer_marker ? tpl.stator_rotor_present[0] : tpl.stator_rotor_present[1]) = 1;
  rsr_window(d, gpar[2]);

  // Air-gap step: the first part of the model fixes it, the second takes it over.
  if (tpl.airgap_angle_step == 0.0f) {
    float width = static_cast<float>(0.7 * d.gap), step = 0.0f;
    calc_airgap_mesh_step(width, static_cast<float>(d.airgap_radius), step);
    tpl.airgap_angle_step = step;
  }
  tpl.airgap_mesh_width = static_cast<float>(1.5 * d.airgap_radius * tpl.airgap_angle_step);
  std::string step_text = io::fmt_string("( F6.4 )", tpl.airgap_angle_step * kRadToDegPiF);
  if (d.linear()) {
    tpl.airgap_mesh_width = static_cast<float>(0.7 * d.gap);
    step_text = io::fmt_string("( F6.4 )", tpl.airgap_mesh_width);
  }

  const RsrLayout lo = rsr_layout(d, tpl.airgap_mesh_width, gpar[2]);
  const RsrLay lay{static_cast<float>(lo.start_angle), d.linear()};
  RsrIron iron{current_curve_key()};
  int err = 0;
  lay_outer_set(d, lo, lay, nodes, iron, err);
  if (d.double_sided) lay_inner_set(d, lo, lay, nodes, iron, err);

  std::array<RsrPoint, 2> axis{lay.turned(lo.axis[0]), lay.turned(lo.axis[1])};
  if (nodes) {
    for (const RsrPoint& a : axis) draw_symbol(static_cast<float>(a.x), static_cast<float>(a.y), 1, 3);
  }
  {
    float ax = static_cast<float>(axis[0].x), ay = static_cast<float>(axis[0].y);
    float bx = static_cast<float>(axis[1].x), by = static_cast<float>(axis[1].y);
    int status = 0;
    mirror_ndchn(ax, ay, bx, by, status);
    if (status != 0) err = 1;
  }
  std::array<float, 4> sx{}, sy{};
  for (std::size_t i = 0; i < 4; ++i) {
    const RsrPoint s = lay.turned(lo.side[i]);
    sx[i] = static_cast<float>(s.x);
    sy[i] = static_cast<float>(s.y);
    if (nodes && !d.linear()) draw_symbol(sx[i], sy[i], 1, 3);
  }
  if (err == 0 && d.k > 1) {
    std::array<float, 4> kx = sx, ky = sy;
    int status = 0;
    if (d.linear()) {
      translate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], d.k - 1, status);
    } else {
      rotate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], d.k - 1, status);
    }
    if (status != 0) err = 1;
  }
  if (err != 0) {
    fail("Error in Rotate, delete all Nd-chains");
    return;
  }
  const float pitch = d.linear() ? 0.0f : static_cast<float>(d.tau);
  if (!nodes) {
    if (d.k > 1) set_window_rotated(4, sx.data(), sy.data(), d.k, pitch);
    return;
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  if (!d.linear()) {
    save_airgap_corners(sx, sy, pitch, static_cast<float>(d.yoke_radius),
                        static_cast<float>(d.airgap_radius), d.k);
  }
  const int numel1 = get_numel();
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, rsr_summary(step_text, numel1 - numel0, numel1));
}

}  // namespace

void nodechain_rsr(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  // Everything the run touched goes back as it was at the call when it refuses or fails.
  ierr = 0;
  run_restoring_on_error([&] { build_rsr(par, gpar, ipar, ierr); }, ierr);
}

}  // namespace quelm::model
