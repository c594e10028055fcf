#include "model/templates/stator_asyn_template.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_variants.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/subregions.h"
#include "model/templates/machine_restart.h"
#include "model/templates/stator_asyn_geometry.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/template_airgap.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace {

constexpr std::string_view kStatorBlankName = "                 ";  // 17 blanks
constexpr int kStatorIronColour = 4;
constexpr int kSubregionColour = 15;
constexpr int kMarkerSymbol = 3;
constexpr int kWarnRow = 24;
constexpr int kSummaryRow = 23;

// Restores the pick distance on every return.
class StatorPickDistanceGuard {
 public:
  StatorPickDistanceGuard() : saved_(grf::view().max_dist) {
    grf::view().max_dist = saved_ * 0.001f;
  }
  ~StatorPickDistanceGuard() { grf::view().max_dist = saved_; }
  StatorPickDistanceGuard(const StatorPickDistanceGuard&) = delete;
  StatorPickDistanceGuard& operator=(const StatorPickDistanceGuard&) = delete;

 private:
  float saved_;
};

void warn(std::string_view text) { write_mess_at(kWarnRow, 2, 5, text); }

struct StatorPt {
  float x = 0, y = 0;
};

// The start of a run: an empty model clears the air-gap bookkeeping; a stator built into a model
// that already holds stator and rotor by a script or macro, or at the menus with the designer's
// Yes, starts the model afresh.
void start_of_run(int& numel0) {
  TplGeomState& tpl = ndchn_state().tpl;
  numel0 = get_numel();
  if (numel0 <= 2) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_flags = {0, 0, 0};
    tpl.airgap_angle_step = 0.0f;
  } else if (starts_new_machine(numel0)) {
    del_all_ndchns();
    redraw_pictures();
    tpl.stator_rotor_present = {0, 0};
    numel0 = 0;
    tpl.field_solved_flag = 0;
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[2] = 0;
    tpl.airgap_angle_step = 0.0f;
    CoilRefPoints& cr = windings().coil_ref_points;
    for (std::size_t i = 0; i < 2; ++i) cr.x[i] = cr.y[i] = 0.0f;
  }
  switch_coord_system(kCoordPolar);
}

// The checks that may refuse the parameters, with their warnings and corrections. Returns
// false (after the message) when the template must not build.
bool check_parameters(StatorAsynDims& d, std::span<float> par, std::span<const float> gpar,
                      int& ntot, int ngen) {
  if (d.hkr1 > 0.0f && d.hcuu1 <= 1.05f * d.hkr1)
    warn(" HCUU1 .LE. 1.05*HKR1 -> Mesh problems might occur!");
  if (d.ho1 > 0.0f && d.ho1 < 0.001f) warn(" HO1 .LT. 1mm -> Mesh problems might occur!");
  if (ntot == 0) ntot = static_cast<int>(gpar[0]);
  if (d.layers < 1) {
    warn(kStatorLayersLow);
    par[12] = 1.0f;
    d.layers = 1;
  } else if (d.layers > 2) {
    warn(kStatorLayersHigh);
    par[12] = 2.0f;
    d.layers = 2;
  }
  if (d.hkr1 > 0.99f * d.hcuu1) {
    d.hkr1 = 0.99f * d.hcuu1;
    par[7] = d.hkr1 * 1000.0f;
    warn("HKR1 .GT. 0.99*HCUU1; corrected: HKR1 = 0.99*HCUU1");
  }
  if (d.total >= d.ra - d.ri) {
    write_mess(kStatorTooHigh);
    return false;
  }
  if (d.hcuu1 == 0.0f) {
    write_mess(kStatorNoLowerLayer);
    return false;
  }
  auto drop_intermediate = [&] {
    if (d.hzw1 != 0.0f) {
      d.hzw1 = 0.0f;
      par[10] = 0.0f;
    }
  };
  if (d.layers == 1) {
    if (d.hcuo1 != 0.0f) {
      d.hcuo1 = 0.0f;
      par[9] = 0.0f;
    }
    drop_intermediate();
  } else if (d.hcuo1 == 0.0f) {
    // Two layers without an upper copper height: a single-layer slot.
    par[9] = 0.0f;
    drop_intermediate();
    d.layers = 1;
  }
  if (ntot == 0 || ngen == 0) {
    write_mess(kStatorNoTeeth);
    return false;
  }
  if (ntot < ngen) {
    write_mess(kStatorTooManyTeeth);
    return false;
  }
  if (d.ra < 1e-6f) {
    write_mess("DA1 is to small");
    return false;
  }
  if (d.ri < 1e-6f) {
    write_mess("DI1 is to small");
    return false;
  }
  if (d.hs1 < 1e-5f) {
    d.hs1 = 0.0f;
    par[2] = 0.0f;
  }
  if (d.bs1 < 1e-4f) {
    d.bs1 = 0.0f;
    par[3] = 0.0f;
  }
  if (d.bn1 < 1e-4f) {
    d.bn1 = 0.0f;
    par[5] = 0.0f;
  }
  if (d.ho1 != 0.0f && d.ho1 < 1e-4f)
    warn("HO1 .LT. 0.1mm -> Mesh problems might occur! Better: HO1=0");
  if (d.hcuo1 != 0.0f && d.hcuo1 < 1e-4f) warn("HCUO1 .LT. 0.1mm -> Mesh problems might occur!");
  if (d.hk1 != 0.0f && d.hk1 < 1e-4f)
    warn("HK1 .LT. 0.1mm -> Mesh problems might occur! Better: HK1=0");
  if (d.airgap != 0.0f && d.airgap < 5e-5f)
    warn(" AIRGAP2 .LT. 0.05mm -> Mesh problems might occur!");
  return true;
}

// The chains and regions of one half slot pitch, laid in the construction frame and turned by
// rho. `stat` collects whether a mesh step failed.
class HalfSlotBuilder {
 public:
  HalfSlotBuilder(const StatorAsynDims& d, const StatorAsynPoints& p, StatorAsynCounts& c,
                  float rho, float g0, bool with_nodes)
      : d_(d), p_(p), c_(c), rho_(rho), g0_(g0), nodes_(with_nodes) {}

  bool mesh_failed = false;

  StatorPt pt(int i) const {
    return {p_.x[static_cast<std::size_t>(i)], p_.y[static_cast<std::size_t>(i)]};
  }
  // The point turned by rho.
  StatorPt turned(StatorPt a) const {
    float r = 0.0f, phi = 0.0f;
    cart_to_pol(a.x, a.y, r, phi);
    StatorPt out;
    pol_to_cart(r, phi + rho_, out.x, out.y);
    return out;
  }

  void line(int i, int j, int count) const {
    float x2 = pt(j).x, y2 = pt(j).y;
    ndchn_line(pt(i).x, pt(i).y, x2, y2, count, rho_);
  }
  void line_half_first(int i, int j, int& count) const {
    ndchn_line_half_first(pt(i).x, pt(i).y, pt(j).x, pt(j).y, count, rho_);
  }
  // Arc about the origin, counter-clockwise from Pi to Pj.
  void arc(int i, int j, int count) const {
    float r1 = 0, f1 = 0, r2 = 0, f2 = 0;
    cart_to_pol(pt(i).x, pt(i).y, r1, f1);
    cart_to_pol(pt(j).x, pt(j).y, r2, f2);
    ndchn_arc_center(r1, f1, r2, f2, count, rho_);
  }
  void mesh(StatorPt s) {
    int status = 0;
    status = mesh_se_at_point(s.x, s.y).code;
    if (status != 0) mesh_failed = true;
  }
  void iron(StatorPt s, int curve, float mu) const {
    lua_def_mat_fm(s.x, s.y, kStatorIronColour, curve, mu, d_.iron_length);
  }

  // The chains of the half slot in the order of their numbers; `opening` is the turned point
  // of the slot opening, meshed once it is closed (open slot only).
  void lay_chains(StatorPt opening) {
    auto& n = c_.n;
    if (nodes_) arc(2, 1, n[1]);
    arc(3, 2, n[2]);
    if (nodes_) {
      if (std::hypot(pt(4).x - pt(3).x, pt(4).y - pt(3).y) > g0_) {
        line_half_first(3, 4, n[3]);
      } else {
        line(3, 4, n[3]);
      }
      line(4, 5, n[4]);
    }
    if (d_.hk1 > 0.0f) {
      line_half_first(6, 5, n[5]);
    } else {
      line(6, 5, n[5]);
    }
    line(6, 7, n[6]);
    if (nodes_) {
      line(6, 8, n[1]);
      line(1, 8, n[6]);
      if (d_.bs1 > 0.0f && d_.hs1 > 0.0f) mesh(opening);
    }
    // Beside the free height: one interval, the count shared with the tooth middle.
    float spacing = std::hypot(pt(9).x - pt(5).x, pt(9).y - pt(5).y);
    int n_free = 0;
    ndchn_line_n(pt(5).x, pt(5).y, pt(9).x, pt(9).y, spacing, n_free, rho_);
    if (nodes_) {
      int n_tooth = n_free;
      ndchn_line_n(pt(4).x, pt(4).y, pt(10).x, pt(10).y, spacing, n_tooth, rho_);
      if (std::hypot(pt(26).x - pt(8).x, pt(26).y - pt(8).y) > 0.0f) {
        int n_axis = n_free + n[5] - 2;
        line_half_first(8, 26, n_axis);
      }
      line(9, 10, n[4]);
      line(11, 12, n[4]);
      line(13, 14, n[4]);
      line(15, 16, n[4]);
      line(14, 15, n[14]);
    }
    line(13, 16, n[14]);
    if (nodes_) line(10, 11, n[14]);
    line(9, 12, n[14]);
    if (nodes_) {
      line(20, 25, c_.n_tm);
      line(18, 19, c_.n_ax);
    }
    line(12, 13, c_.n_zw);
    if (nodes_) {
      line(11, 14, c_.n_zw);
      line(9, 26, c_.n_up);
    }
    if (d_.hkr1 > 0.0f) {
      float r1 = 0, f1 = 0, r2 = 0, f2 = 0;
      cart_to_pol(pt(16).x, pt(16).y, r1, f1);
      cart_to_pol(pt(17).x, pt(17).y, r2, f2);
      ndchn_arc(r1, f1, r2, f2, p_.xr, p_.yr, d_.hkr1, n[16], rho_);
    }
    line(17, 18, n[17]);
    arc(20, 19, n[19]);
  }

  // The two element rings of the air-gap band below the bore.
  void lay_band() {
    if (!nodes_) return;
    const int n21 = c_.n[21];
    arc(21, 22, n21);
    arc(23, 24, n21);
    line(3, 23, 2);
    line(1, 24, 2);
    line(22, 24, 2);
    line(21, 23, 2);
  }

 private:
  const StatorAsynDims& d_;
  const StatorAsynPoints& p_;
  StatorAsynCounts& c_;
  float rho_, g0_;
  bool nodes_;
};

// Inner points S1..S13 in the construction frame (index = number); (0, 0) where the region
// does not exist.
std::array<StatorPt, 14> inner_points(const StatorAsynDims& d, const StatorAsynPoints& p) {
  auto X = [&](int i) { return p.x[static_cast<std::size_t>(i)]; };
  auto Y = [&](int i) { return p.y[static_cast<std::size_t>(i)]; };
  std::array<StatorPt, 14> s{};
  s[1] = {d.bs1 / 4.0f, (Y(1) + Y(6)) / 2.0f};
  s[2] = {(X(2) + X(3)) / 2.0f, (Y(3) + Y(4)) / 2.0f};
  s[3] = {(X(4) + X(5)) / 2.0f, (Y(4) + Y(10)) / 2.0f};
  s[4] = {(X(9) + X(10) + X(11)) / 3.0f, (Y(9) + Y(10) + Y(11)) / 3.0f};
  s[5] = {(X(11) + X(12) + X(13)) / 3.0f, (Y(11) + Y(12) + Y(13)) / 3.0f};
  s[6] = {(X(13) + X(14) + X(15)) / 3.0f, (Y(13) + Y(14) + Y(15)) / 3.0f};
  s[7] = {(X(15) + X(16) + X(20)) / 3.0f, (Y(15) + Y(16) + Y(20)) / 3.0f};
  if (d.airgap > 0.0f) {
    float r21 = 0, r23 = 0, phi = 0;
    cart_to_pol(X(21), Y(21), r21, phi);
    cart_to_pol(X(23), Y(23), r23, phi);
    const float angle = (p.phi_t + kHalfPi) / 2.0f;
    pol_to_cart((r21 + r23) / 2.0f, angle, s[8].x, s[8].y);
    pol_to_cart((d.ri + r23) / 2.0f, angle, s[9].x, s[9].y);
  }
  if (d.hk1 > 0.0f || d.ho1 > 0.0f) s[10] = {X(9) / 2.0f, (Y(9) + Y(6)) / 2.0f};
  if (d.hcuo1 > 0.0f) s[11] = {0.0f, (Y(9) + Y(12)) / 2.0f};
  if (d.hzw1 > 0.0f) s[12] = {0.0f, (Y(13) + Y(12)) / 2.0f};
  if (d.hcuu1 > 0.0f) s[13] = {0.0f, (Y(13) + Y(16)) / 2.0f};
  return s;
}

}  // namespace

void nodechain_stator_asyn_main(std::span<float> par, std::span<const float> gpar,
                                std::span<const std::int32_t> ipar, int& ierr, int /*mode*/,
                                int& yoke_nodes, std::span<const float> iron) {
  ierr = 0;
  TplGeomState& tpl = ndchn_state().tpl;
  int numel0 = 0;
  start_of_run(numel0);

  StatorAsynDims d = stator_asyn_dims(par);
  int ntot = std::abs(ipar[0]);
  const int ngen = std::abs(ipar[1]);
  int curve = 0;
  float mu = 1000.0f;
  if (iron[0] == 0.0f) {
    curve = current_curve_key();
  } else {
    curve = nint(iron[0]);
    mu = iron[1];
  }

  // Radii and the mesh width of the air gap, which sets every node distance of the slot.
  tpl.tpl_radii = {d.ri, d.ra};
  float h0 = 0.66f * d.airgap;
  if (h0 < 1e-7f) h0 = kPi * d.ri / 250.0f;
  stator_asyn_absorb(d, h0);
  TplParamRec& rec = *state().model.tpl_params;
  const bool band = d.airgap >= 1e-6f && d.airgap > 0.0f && tpl.airgap_band_flags[0] == 0;
  if (band) {
    tpl.airgap_angle_step = 0.0f;
    rec.airgap = d.airgap;
  }
  tpl.airgap_mesh_width = h0;
  float step = tpl.airgap_angle_step;
  if (step == 0.0f) {
    calc_airgap_mesh_step(tpl.airgap_mesh_width, d.ri, step);
    tpl.airgap_angle_step = step;
  }
  tpl.airgap_mesh_width = d.ri * step;
  const float h = tpl.airgap_mesh_width;
  const std::string step_text = io::fmt_string("( F7.3 )", 180.0f * step / kPi);

  redraw_pictures();
  set_window_extent(-0.3f * d.ra, 0.605f * d.ra, 0.0f, 1.01325f * d.ra, 0);
  const StatorPickDistanceGuard pick_guard;

  if (!check_parameters(d, par, gpar, ntot, ngen)) {
    ierr = 1;
    return;
  }
  tpl.tpl_counts[0] = ntot;
  tpl.tpl_counts[1] = ngen;
  // Slot pitch and the turn that puts the tooth middle of the first pitch on the reference
  // angle (taken once the slot count is known).
  const float tau = kTwoPi / static_cast<float>(ntot);
  const float theta0 = gpar.size() > 2 ? gpar[2] : 0.0f;
  const float rho = (theta0 - 90.0f) * kPi / 180.0f + tau / 2.0f;

  // The machine's air gap (m): the stator's own band height, or where another part laid the
  // band, that part's. The parameter record's cell is no length to take here: the script reader
  // has just put the script's m.airgap into it in millimetres.
  const float g0 = numel0 > 2 && !band ? tpl.airgap_height_ref : d.airgap;
  StatorAsynPoints p;
  stator_asyn_key_points(d, tau, g0, par, p);
  StatorAsynCounts counts = stator_asyn_counts(d, p, h);

  const bool with_nodes = control().ndchn_with_nodes != 0;
  HalfSlotBuilder b(d, p, counts, rho, g0, with_nodes);
  std::array<StatorPt, 14> s = inner_points(d, p);
  if (d.airgap > 0.0f) {
    rec.airgap = d.airgap;
    state().base.machine->fc_radius = d.ri - 0.75f * d.airgap;
  }
  for (StatorPt& q : s) {
    if (q.x != 0.0f || q.y != 0.0f) q = b.turned(q);
  }

  b.lay_chains(s[1]);
  if (band) {
    tpl.airgap_band_flags[0] = 1;
    tpl.airgap_band_flags[1] = 1;
    b.lay_band();
  }

  // Regions of the half slot: the tooth parts in one subregion of iron, the yoke in another,
  // the wedge region and free height as air.
  if (with_nodes) {
    int tooth = 0;
    auto tooth_part = [&](const StatorPt& at) {
      b.mesh(at);
      sel_se_subregion(at.x, at.y, 0, tooth, kStatorBlankName, kSubregionColour);
      b.iron(at, curve, mu);
    };
    if (d.bs1 + d.hk1 != 0.0f) tooth_part(s[2]);
    if (d.ho1 != 0.0f) tooth_part(s[3]);
    if (d.hcuo1 != 0.0f) tooth_part(s[4]);
    if (d.hzw1 != 0.0f) tooth_part(s[5]);
    tooth_part(s[6]);
    if (p.y[19] > p.y[18]) {
      b.mesh(s[7]);
      int yoke = 0;
      sel_se_subregion(s[7].x, s[7].y, 0, yoke, kStatorBlankName, kSubregionColour);
      b.iron(s[7], curve, mu);
    }
    if (d.hk1 > 0.0f || d.ho1 > 0.0f) {
      b.mesh(s[10]);
      int wedge = 0;
      sel_se_subregion(s[10].x, s[10].y, 0, wedge, kStatorBlankName, 1);
    }
    if (band) {
      b.mesh(s[8]);
      b.mesh(s[9]);
    }
  }

  // The other half of the slot by a mirror about the slot axis.
  StatorPt axis_out = b.turned({0.0f, d.ra});
  StatorPt axis_in = b.turned({0.0f, d.ri});
  int status = 0;
  mirror_ndchn(axis_out.x, axis_out.y, axis_in.x, axis_in.y, status);
  if (status != 0) {
    ierr = 1;
    return;
  }

  // The winding regions span the whole slot width.
  if (with_nodes) {
    CoilRefPoints& cr = windings().coil_ref_points;
    if (d.layers == 2) {
      const int across = 2 * counts.n_up - 1;
      for (int i : {12, 13}) {
        float x2 = -p.x[static_cast<std::size_t>(i)], y2 = p.y[static_cast<std::size_t>(i)];
        ndchn_line(p.x[static_cast<std::size_t>(i)], y2, x2, y2, across, rho);
      }
      if (d.hzw1 > 0.0f) b.mesh(s[12]);
      b.mesh(s[13]);
      if (d.hcuo1 > 0.0f) b.mesh(s[11]);
      cr.x[0] = cr.x_first[0] = s[11].x;
      cr.y[0] = cr.y_first[0] = s[11].y;
      cr.x[1] = cr.x_first[1] = s[13].x;
      cr.y[1] = cr.y_first[1] = s[13].y;
    } else {
      if (d.hcuu1 > 0.0f) b.mesh(s[13]);
      if (d.hcuo1 > 0.0f) b.mesh(s[11]);
      cr.x[1] = cr.x_first[0] = s[13].x;
      cr.y[1] = cr.y_first[0] = s[13].y;
    }
    tpl.coil_ref_count = 2;
    draw_symbol(s[13].x, s[13].y, 1, kMarkerSymbol);
    draw_symbol(s[11].x, s[11].y, 2, kMarkerSymbol);
  }

  // Copies of the slot pitch round the bore; the sector corners run from the first side inner
  // to the second side inner.
  const StatorPt inner = band ? b.pt(21) : b.pt(3);
  std::array<StatorPt, 4> corner = {b.turned(inner), b.turned(b.pt(20)),
                              b.turned({-p.x[20], p.y[20]}), b.turned({-inner.x, inner.y})};
  if (ngen > 1) {
    std::array<StatorPt, 4> c = corner;  // the copy snaps its points onto nodes
    rotate_copy_ndchn(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, ngen - 1,
                      status);
    if (status != 0) {
      ierr = 1;
      return;
    }
  }
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    cx[i] = corner[i].x;
    cy[i] = corner[i].y;
  }

  if (!with_nodes) {
    if (ngen < ntot) {
      for (float edge : {rho - tau / 2.0f, static_cast<float>(ngen) * tau + rho - tau / 2.0f}) {
        float x2 = 0.0f, y2 = d.ra;
        ndchn_line(0.0f, d.ri, x2, y2, 2, edge);
      }
    }
    set_window_rotated(4, cx.data(), cy.data(), ngen, tau);
    grf_reset_marker();
    return;
  }

  set_window_ndchn(1);
  redraw_pictures();
  draw_model();
  if (ngen == 1) draw_mesh();
  save_airgap_corners(cx, cy, tau, d.ra, d.ri, ngen);
  // The four corners of the part: the bore corners at the end of the last pitch and at the
  // start of the first, then the yoke corners at the start and at the end; the end side in
  // colour 2, the start side in colour 1.
  const AirgapCorners& ag = tpl.airgap_corners;
  draw_symbol(ag.px(0), ag.py(0), 2, kMarkerSymbol);
  draw_symbol(ag.px(1), ag.py(1), 1, kMarkerSymbol);
  draw_symbol(ag.far_x(4), ag.far_y(4), 1, kMarkerSymbol);
  draw_symbol(ag.far_x(1), ag.far_y(1), 2, kMarkerSymbol);
  yoke_nodes = counts.n[19];
  write_mess_at(kSummaryRow, 1, -80, "");
  if (band) write_mess_at(kSummaryRow, 1, 5, airgap_summary_line(step_text, get_numel() - numel0));
  tpl.tpl_done_flag = 1;
  tpl.stator_rotor_present[0] = 1;
  if (b.mesh_failed) ierr = 1;
}

}  // namespace quelm::model
