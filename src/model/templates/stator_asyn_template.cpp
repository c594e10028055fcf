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

// The key points of the half slot by number (the slot axis the y axis, x the half width; the
// tooth middle the ray at pi/2 - tau/2).
enum StatorSlotPoint : int {
  kSaAxisBore = 1,             // the slot axis on the bore
  kSaOpeningBore = 2,          // the opening's edge on the bore
  kSaToothBore = 3,            // the tooth middle on the bore
  kSaToothAtWedge = 4,         // the tooth middle at the wedge's flank start
  kSaWedgeFlank = 5,           // the flank's start above the opening and the wedge's slope
  kSaOpeningTop = 6,           // the opening's edge at HS1
  kSaOpeningBoreAgain = 7,     // the opening's edge on the bore, closing the opening
  kSaAxisOpeningTop = 8,       // the axis at HS1
  kSaUpperFoot = 9,            // the flank where the upper layer begins
  kSaToothAtUpper = 10,        // the tooth middle there
  kSaToothAtZw = 11,           // the tooth middle where the intermediate layer begins
  kSaZwFoot = 12,              // the flank there
  kSaLowerFoot = 13,           // the flank where the lower layer begins
  kSaToothAtLower = 14,        // the tooth middle there
  kSaToothAtBottom = 15,       // the tooth middle at the bottom corner
  kSaBottomCorner = 16,        // the flank's end at the slot bottom (or its rounding's start)
  kSaBottomEnd = 17,           // the rounding's end on the bottom
  kSaAxisBottom = 18,          // the axis at the slot bottom
  kSaAxisOuter = 19,           // the axis on the outer circle
  kSaToothOuter = 20,          // the tooth middle on the outer circle
  kSaBandInner = 21,           // the band's inner circle on the tooth middle
  kSaAxisBandInner = 22,       // and on the axis
  kSaBandMiddle = 23,          // the band's middle circle on the tooth middle
  kSaAxisBandMiddle = 24,      // and on the axis
  kSaToothAtBottomAgain = 25,  // the tooth middle at the bottom corner, closing the yoke
  kSaAxisUpperFoot = 26,       // the axis where the upper layer begins
};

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
    if (nodes_) arc(kSaOpeningBore, kSaAxisBore, n[1]);
    arc(kSaToothBore, kSaOpeningBore, n[2]);
    if (nodes_) {
      if (std::hypot(pt(kSaToothAtWedge).x - pt(kSaToothBore).x,
                     pt(kSaToothAtWedge).y - pt(kSaToothBore).y) > g0_) {
        line_half_first(kSaToothBore, kSaToothAtWedge, n[3]);
      } else {
        line(kSaToothBore, kSaToothAtWedge, n[3]);
      }
      line(kSaToothAtWedge, kSaWedgeFlank, n[4]);
    }
    if (d_.hk1 > 0.0f) {
      line_half_first(kSaOpeningTop, kSaWedgeFlank, n[5]);
    } else {
      line(kSaOpeningTop, kSaWedgeFlank, n[5]);
    }
    line(kSaOpeningTop, kSaOpeningBoreAgain, n[6]);
    if (nodes_) {
      line(kSaOpeningTop, kSaAxisOpeningTop, n[1]);
      line(kSaAxisBore, kSaAxisOpeningTop, n[6]);
      if (d_.bs1 > 0.0f && d_.hs1 > 0.0f) mesh(opening);
    }
    // Beside the free height: one interval, the count shared with the tooth middle.
    float spacing = std::hypot(pt(kSaUpperFoot).x - pt(kSaWedgeFlank).x,
                               pt(kSaUpperFoot).y - pt(kSaWedgeFlank).y);
    int n_free = 0;
    ndchn_line_n(pt(kSaWedgeFlank).x, pt(kSaWedgeFlank).y, pt(kSaUpperFoot).x, pt(kSaUpperFoot).y,
                 spacing, n_free, rho_);
    if (nodes_) {
      int n_tooth = n_free;
      ndchn_line_n(pt(kSaToothAtWedge).x, pt(kSaToothAtWedge).y, pt(kSaToothAtUpper).x,
                   pt(kSaToothAtUpper).y, spacing, n_tooth, rho_);
      if (std::hypot(pt(kSaAxisUpperFoot).x - pt(kSaAxisOpeningTop).x,
                     pt(kSaAxisUpperFoot).y - pt(kSaAxisOpeningTop).y) > 0.0f) {
        int n_axis = n_free + n[5] - 2;
        line_half_first(kSaAxisOpeningTop, kSaAxisUpperFoot, n_axis);
      }
      line(kSaUpperFoot, kSaToothAtUpper, n[4]);
      line(kSaToothAtZw, kSaZwFoot, n[4]);
      line(kSaLowerFoot, kSaToothAtLower, n[4]);
      line(kSaToothAtBottom, kSaBottomCorner, n[4]);
      line(kSaToothAtLower, kSaToothAtBottom, n[14]);
    }
    line(kSaLowerFoot, kSaBottomCorner, n[14]);
    if (nodes_) line(kSaToothAtUpper, kSaToothAtZw, n[14]);
    line(kSaUpperFoot, kSaZwFoot, n[14]);
    if (nodes_) {
      line(kSaToothOuter, kSaToothAtBottomAgain, c_.n_tm);
      line(kSaAxisBottom, kSaAxisOuter, c_.n_ax);
    }
    line(kSaZwFoot, kSaLowerFoot, c_.n_zw);
    if (nodes_) {
      line(kSaToothAtZw, kSaToothAtLower, c_.n_zw);
      line(kSaUpperFoot, kSaAxisUpperFoot, c_.n_up);
    }
    if (d_.hkr1 > 0.0f) {
      float r1 = 0, f1 = 0, r2 = 0, f2 = 0;
      cart_to_pol(pt(kSaBottomCorner).x, pt(kSaBottomCorner).y, r1, f1);
      cart_to_pol(pt(kSaBottomEnd).x, pt(kSaBottomEnd).y, r2, f2);
      ndchn_arc(r1, f1, r2, f2, p_.xr, p_.yr, d_.hkr1, n[16], rho_);
    }
    line(kSaBottomEnd, kSaAxisBottom, n[17]);
    arc(kSaToothOuter, kSaAxisOuter, n[19]);
  }

  // The two element rings of the air-gap band below the bore.
  void lay_band() {
    if (!nodes_) return;
    const int n21 = c_.n[21];
    arc(kSaBandInner, kSaAxisBandInner, n21);
    arc(kSaBandMiddle, kSaAxisBandMiddle, n21);
    line(kSaToothBore, kSaBandMiddle, 2);
    line(kSaAxisBore, kSaAxisBandMiddle, 2);
    line(kSaAxisBandInner, kSaAxisBandMiddle, 2);
    line(kSaBandInner, kSaBandMiddle, 2);
  }

 private:
  const StatorAsynDims& d_;
  const StatorAsynPoints& p_;
  StatorAsynCounts& c_;
  float rho_, g0_;
  bool nodes_;
};

// The seed points of the half slot's regions in the construction frame; (0, 0) where the
// region does not exist.
struct StatorSeeds {
  StatorPt opening;         // S1: the slot opening (air, open slot only)
  StatorPt tooth_tip;       // S2: the tooth beside the opening and the wedge's slope
  StatorPt tooth_by_wedge;  // S3: the tooth beside the wedge height HO1
  StatorPt tooth_by_upper;  // S4: the tooth beside the upper layer
  StatorPt tooth_by_zw;     // S5: the tooth beside the intermediate layer
  StatorPt tooth_by_lower;  // S6: the tooth beside the lower layer
  StatorPt yoke;            // S7
  StatorPt band_gap_side;   // S8: the band's ring on the rotor side
  StatorPt band_bore_side;  // S9: the band's ring at the bore
  StatorPt wedge;           // S10: the wedge region (air)
  StatorPt upper_coil;      // S11: the upper layer
  StatorPt zw_layer;        // S12: the intermediate layer
  StatorPt lower_coil;      // S13: the lower layer

  std::array<StatorPt*, 13> all() {
    return {&opening,        &tooth_tip, &tooth_by_wedge, &tooth_by_upper, &tooth_by_zw,
            &tooth_by_lower, &yoke,      &band_gap_side,  &band_bore_side, &wedge,
            &upper_coil,     &zw_layer,  &lower_coil};
  }
};

StatorSeeds stator_region_seeds(const StatorAsynDims& d, const StatorAsynPoints& p) {
  auto X = [&](int i) { return p.x[static_cast<std::size_t>(i)]; };
  auto Y = [&](int i) { return p.y[static_cast<std::size_t>(i)]; };
  StatorSeeds s;
  s.opening = {d.bs1 / 4.0f, (Y(kSaAxisBore) + Y(kSaOpeningTop)) / 2.0f};
  s.tooth_tip = {(X(kSaOpeningBore) + X(kSaToothBore)) / 2.0f,
                 (Y(kSaToothBore) + Y(kSaToothAtWedge)) / 2.0f};
  s.tooth_by_wedge = {(X(kSaToothAtWedge) + X(kSaWedgeFlank)) / 2.0f,
                      (Y(kSaToothAtWedge) + Y(kSaToothAtUpper)) / 2.0f};
  s.tooth_by_upper = {(X(kSaUpperFoot) + X(kSaToothAtUpper) + X(kSaToothAtZw)) / 3.0f,
                      (Y(kSaUpperFoot) + Y(kSaToothAtUpper) + Y(kSaToothAtZw)) / 3.0f};
  s.tooth_by_zw = {(X(kSaToothAtZw) + X(kSaZwFoot) + X(kSaLowerFoot)) / 3.0f,
                   (Y(kSaToothAtZw) + Y(kSaZwFoot) + Y(kSaLowerFoot)) / 3.0f};
  s.tooth_by_lower = {(X(kSaLowerFoot) + X(kSaToothAtLower) + X(kSaToothAtBottom)) / 3.0f,
                      (Y(kSaLowerFoot) + Y(kSaToothAtLower) + Y(kSaToothAtBottom)) / 3.0f};
  s.yoke = {(X(kSaToothAtBottom) + X(kSaBottomCorner) + X(kSaToothOuter)) / 3.0f,
            (Y(kSaToothAtBottom) + Y(kSaBottomCorner) + Y(kSaToothOuter)) / 3.0f};
  if (d.airgap > 0.0f) {
    float r21 = 0, r23 = 0, phi = 0;
    cart_to_pol(X(kSaBandInner), Y(kSaBandInner), r21, phi);
    cart_to_pol(X(kSaBandMiddle), Y(kSaBandMiddle), r23, phi);
    const float angle = (p.phi_t + kHalfPi) / 2.0f;
    pol_to_cart((r21 + r23) / 2.0f, angle, s.band_gap_side.x, s.band_gap_side.y);
    pol_to_cart((d.ri + r23) / 2.0f, angle, s.band_bore_side.x, s.band_bore_side.y);
  }
  if (d.hk1 > 0.0f || d.ho1 > 0.0f)
    s.wedge = {X(kSaUpperFoot) / 2.0f, (Y(kSaUpperFoot) + Y(kSaOpeningTop)) / 2.0f};
  if (d.hcuo1 > 0.0f) s.upper_coil = {0.0f, (Y(kSaUpperFoot) + Y(kSaZwFoot)) / 2.0f};
  if (d.hzw1 > 0.0f) s.zw_layer = {0.0f, (Y(kSaLowerFoot) + Y(kSaZwFoot)) / 2.0f};
  if (d.hcuu1 > 0.0f) s.lower_coil = {0.0f, (Y(kSaLowerFoot) + Y(kSaBottomCorner)) / 2.0f};
  return s;
}

// The air gap's mesh width: two thirds of the gap, so that each of the band's two rings is
// about as high as its elements are wide.
constexpr float kStatorGapMeshShare = 0.66f;
// A mesh width below this is none: the width is then pi RI / 250, five hundred widths round
// the bore.
constexpr float kStatorLeastMeshWidth = 1e-7f;
constexpr float kStatorBoreWidthsPerHalfTurn = 250.0f;
// A gap thinner than this is none: the band's rings would have no height.
constexpr float kStatorLeastGap = 1e-6f;
// The torque path: in the middle of the band's ring on the rotor side (the band spans the gap
// from the bore in to RI - AIRGAP).
constexpr float kStatorTorquePathDepth = 0.75f;
// The first window, in shares of RA: the first slot pitch at the top of the bore with the
// yoke above it.
constexpr float kStatorWindowLeft = -0.3f;
constexpr float kStatorWindowRight = 0.605f;
constexpr float kStatorWindowTop = 1.01325f;

struct StatorIron {
  int curve = 0;
  float mu = 1000.0f;  // without a curve of its own: the current curve, linear at this mu_r
};

StatorIron stator_iron_of(std::span<const float> iron) {
  StatorIron m;
  if (iron[0] == 0.0f) {
    m.curve = current_curve_key();
  } else {
    m.curve = nint(iron[0]);
    m.mu = iron[1];
  }
  return m;
}

// The air-gap step: the mesh width of the gap sets every node distance of the slot; the
// stator builds the band while no template has (then it takes the step anew). `band` tells
// whether it does; the step as the summary line writes it; `h` the mesh width on the bore.
std::string stator_airgap_step(StatorAsynDims& d, TplGeomState& tpl, TplParamRec& rec, bool& band,
                               float& h) {
  tpl.tpl_radii = {d.ri, d.ra};
  float h0 = kStatorGapMeshShare * d.airgap;
  if (h0 < kStatorLeastMeshWidth) h0 = kPi * d.ri / kStatorBoreWidthsPerHalfTurn;
  stator_asyn_absorb(d, h0);
  band = d.airgap >= kStatorLeastGap && d.airgap > 0.0f && tpl.airgap_band_flags[0] == 0;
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
  h = tpl.airgap_mesh_width;
  return io::fmt_string("( F7.3 )", 180.0f * step / kPi);
}

// Regions of the half slot: the tooth parts in one subregion of iron, the yoke in another,
// the wedge region and free height as air, the band's two rings.
void half_slot_regions(HalfSlotBuilder& b, const StatorAsynDims& d, const StatorAsynPoints& p,
                       const StatorSeeds& s, bool band, const StatorIron& iron) {
  int tooth = 0;
  auto tooth_part = [&](const StatorPt& at) {
    b.mesh(at);
    sel_se_subregion(at.x, at.y, 0, tooth, kStatorBlankName, kSubregionColour);
    b.iron(at, iron.curve, iron.mu);
  };
  if (d.bs1 + d.hk1 != 0.0f) tooth_part(s.tooth_tip);
  if (d.ho1 != 0.0f) tooth_part(s.tooth_by_wedge);
  if (d.hcuo1 != 0.0f) tooth_part(s.tooth_by_upper);
  if (d.hzw1 != 0.0f) tooth_part(s.tooth_by_zw);
  tooth_part(s.tooth_by_lower);
  if (p.y[kSaAxisOuter] > p.y[kSaAxisBottom]) {
    b.mesh(s.yoke);
    int yoke = 0;
    sel_se_subregion(s.yoke.x, s.yoke.y, 0, yoke, kStatorBlankName, kSubregionColour);
    b.iron(s.yoke, iron.curve, iron.mu);
  }
  if (d.hk1 > 0.0f || d.ho1 > 0.0f) {
    b.mesh(s.wedge);
    int wedge = 0;
    sel_se_subregion(s.wedge.x, s.wedge.y, 0, wedge, kStatorBlankName, 1);
  }
  if (band) {
    b.mesh(s.band_gap_side);
    b.mesh(s.band_bore_side);
  }
}

// The other half of the slot by a mirror about the slot axis; false when it fails.
bool mirror_half_slot(const HalfSlotBuilder& b, const StatorAsynDims& d) {
  StatorPt axis_out = b.turned({0.0f, d.ra});
  StatorPt axis_in = b.turned({0.0f, d.ri});
  int status = 0;
  mirror_ndchn(axis_out.x, axis_out.y, axis_in.x, axis_in.y, status);
  return status == 0;
}

// The winding regions span the whole slot width: with two layers the chains across the slot
// at the layers' borders, then the layers' regions and their reference points.
void winding_regions(HalfSlotBuilder& b, const StatorAsynDims& d, const StatorAsynPoints& p,
                     const StatorAsynCounts& counts, const StatorSeeds& s, float rho) {
  TplGeomState& tpl = ndchn_state().tpl;
  CoilRefPoints& cr = windings().coil_ref_points;
  if (d.layers == 2) {
    const int across = 2 * counts.n_up - 1;
    for (int i : {kSaZwFoot, kSaLowerFoot}) {
      float x2 = -p.x[static_cast<std::size_t>(i)], y2 = p.y[static_cast<std::size_t>(i)];
      ndchn_line(p.x[static_cast<std::size_t>(i)], y2, x2, y2, across, rho);
    }
    if (d.hzw1 > 0.0f) b.mesh(s.zw_layer);
    b.mesh(s.lower_coil);
    if (d.hcuo1 > 0.0f) b.mesh(s.upper_coil);
    cr.x[0] = cr.x_first[0] = s.upper_coil.x;
    cr.y[0] = cr.y_first[0] = s.upper_coil.y;
    cr.x[1] = cr.x_first[1] = s.lower_coil.x;
    cr.y[1] = cr.y_first[1] = s.lower_coil.y;
  } else {
    if (d.hcuu1 > 0.0f) b.mesh(s.lower_coil);
    if (d.hcuo1 > 0.0f) b.mesh(s.upper_coil);
    cr.x[1] = cr.x_first[0] = s.lower_coil.x;
    cr.y[1] = cr.y_first[0] = s.lower_coil.y;
  }
  tpl.coil_ref_count = 2;
  draw_symbol(s.lower_coil.x, s.lower_coil.y, 1, kMarkerSymbol);
  draw_symbol(s.upper_coil.x, s.upper_coil.y, 2, kMarkerSymbol);
}

// Copies of the slot pitch round the bore; the sector corners run from the first side inner
// (the band's inner circle or the bore) to the second side inner. False when the copy fails.
bool stator_copy_round(const HalfSlotBuilder& b, const StatorAsynPoints& p, bool band, int ngen,
                       std::array<float, 4>& cx, std::array<float, 4>& cy) {
  const StatorPt inner = band ? b.pt(kSaBandInner) : b.pt(kSaToothBore);
  std::array<StatorPt, 4> corner = {b.turned(inner), b.turned(b.pt(kSaToothOuter)),
                                    b.turned({-p.x[kSaToothOuter], p.y[kSaToothOuter]}),
                                    b.turned({-inner.x, inner.y})};
  if (ngen > 1) {
    std::array<StatorPt, 4> c = corner;  // the copy snaps its points onto nodes
    int status = 0;
    rotate_copy_ndchn(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, ngen - 1,
                      status);
    if (status != 0) return false;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    cx[i] = corner[i].x;
    cy[i] = corner[i].y;
  }
  return true;
}

// Contour only: the sides of a part short of the whole circle and the window over the pitches.
void finish_contour(const StatorAsynDims& d, int ngen, int ntot, float tau, float rho,
                    std::array<float, 4>& cx, std::array<float, 4>& cy) {
  if (ngen < ntot) {
    for (float edge : {rho - tau / 2.0f, static_cast<float>(ngen) * tau + rho - tau / 2.0f}) {
      float x2 = 0.0f, y2 = d.ra;
      ndchn_line(0.0f, d.ri, x2, y2, 2, edge);
    }
  }
  set_window_rotated(4, cx.data(), cy.data(), ngen, tau);
  grf_reset_marker();
}

// With nodes: the drawing, the air-gap corners marked and the summary.
void stator_finish_part(const StatorAsynDims& d, int ngen, float tau,
                        const std::array<float, 4>& cx, const std::array<float, 4>& cy, bool band,
                        const std::string& step_text, int numel0) {
  TplGeomState& tpl = ndchn_state().tpl;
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
  write_mess_at(kSummaryRow, 1, -80, "");
  if (band) write_mess_at(kSummaryRow, 1, 5, airgap_summary_line(step_text, get_numel() - numel0));
  tpl.tpl_done_flag = 1;
  tpl.stator_rotor_present[0] = 1;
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
  const StatorIron soft_iron = stator_iron_of(iron);
  TplParamRec& rec = *state().model.tpl_params;
  bool band = false;
  float h = 0.0f;
  const std::string step_text = stator_airgap_step(d, tpl, rec, band, h);

  redraw_pictures();
  set_window_extent(kStatorWindowLeft * d.ra, kStatorWindowRight * d.ra, 0.0f,
                    kStatorWindowTop * d.ra, 0);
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
  StatorSeeds s = stator_region_seeds(d, p);
  if (d.airgap > 0.0f) {
    rec.airgap = d.airgap;
    state().base.machine->fc_radius = d.ri - kStatorTorquePathDepth * d.airgap;
  }
  for (StatorPt* q : s.all()) {
    if (q->x != 0.0f || q->y != 0.0f) *q = b.turned(*q);
  }

  b.lay_chains(s.opening);
  if (band) {
    tpl.airgap_band_flags[0] = 1;
    tpl.airgap_band_flags[1] = 1;
    b.lay_band();
  }
  if (with_nodes) half_slot_regions(b, d, p, s, band, soft_iron);
  if (!mirror_half_slot(b, d)) {
    ierr = 1;
    return;
  }
  if (with_nodes) winding_regions(b, d, p, counts, s, rho);

  std::array<float, 4> cx{}, cy{};
  if (!stator_copy_round(b, p, band, ngen, cx, cy)) {
    ierr = 1;
    return;
  }
  if (!with_nodes) {
    finish_contour(d, ngen, ntot, tau, rho, cx, cy);
    return;
  }
  stator_finish_part(d, ngen, tau, cx, cy, band, step_text, numel0);
  yoke_nodes = counts.n[19];
  if (b.mesh_failed) ierr = 1;
}

}  // namespace quelm::model
