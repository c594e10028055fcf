/*
 * Builds one pole of a magnet rotor as node chains, meshes it, assigns iron and magnets and
 * repeats the pole to fill the generated sector. Geometry comes from the layout helpers in a
 * construction frame whose x axis is the pole axis, and each point is turned to its place in the
 * model just before use. Iron is assigned before the pole is copied, magnets afterwards, because
 * their polarity changes from pole to pole. Results for later steps go into the shared template
 * state and the machine record. Failures are reported through ierr, which the public entry clears
 * and hands to the restoring wrapper.
 */
#include "model/templates/magnets/rotor_pm_template.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_variants.h"
#include "model/chains/ndchn_window.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/materials/material_state.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/subregions.h"
#include "model/templates/key_point_chains.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace rotor_pm_tpl_detail {
namespace {

constexpr float kRotorPmPick = 1e-5f;
// Degrees per radian, used both ways: dividing turns the reference angle into radians, multiplying
// gives the magnet direction in degrees.
constexpr float kRotorPmDeg = 57.2957763671875f;
constexpr int kRotorPmIronSrColour = 15;
constexpr int kRotorPmIronColour = 4;
constexpr int kRotorPmMarker = 3;
constexpr const char* kRotorPmSrName = "    ";

// The pick distance of the build, given back on every return.
class RotorPmPick {
 public:
  RotorPmPick() : saved_(grf::view().max_dist) { grf::view().max_dist = kRotorPmPick; }
  ~RotorPmPick() { grf::view().max_dist = saved_; }
  // Copying is barred because a second destructor would write the saved distance back while the
  // build may still need the small one.
  RotorPmPick(const RotorPmPick&) = delete;
  RotorPmPick& operator=(const RotorPmPick&) = delete;

 private:
  float saved_;
};

// A construction-frame point turned about the origin by `angle`.
RpmPoint rpm_turned(RpmPoint p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Lays one chain, turned by theta. With `lower` set, both ends are first reflected in the pole
// axis by negating y, so one description serves both halves of the pole.
void rpm_lay(const RpmChain& ch, bool lower, float theta) {
  RpmPoint a = ch.a, b = ch.b;
  if (lower) {
    a.y = -a.y;
    b.y = -b.y;
  }
  switch (ch.kind) {
    case RpmChainKind::line:
      ndchn_line(a.x, a.y, b.x, b.y, ch.nodes, theta);
      return;
    case RpmChainKind::grow:
      ndchn_graded_line(a.x, a.y, b.x, b.y, ch.nodes, theta);
      return;
    case RpmChainKind::arc_origin: {
      // Counter-clockwise: the mirrored arc runs from the mirrored end to the mirrored start.
      if (lower) std::swap(a, b);
      float r1 = 0, f1 = 0, r2 = 0, f2 = 0;
      // The arc call takes its end points as radius and angle about the origin, unlike the two
      // line calls, which take x and y.
      cart_to_pol(a.x, a.y, r1, f1);
      cart_to_pol(b.x, b.y, r2, f2);
      ndchn_arc_center(r1, f1, r2, f2, ch.nodes, theta);
      return;
    }
  }
}

// True when an element lies at the point.
bool rpm_meshed_at(RpmPoint p) {
  // ele starts at 0, so a search that finds nothing and leaves it alone counts as no element.
  int ele = 0, status = 0;
  find_ele_at_xy(p.x, p.y, ele, status);
  return ele > 0;
}

void rpm_ref_entry(std::size_t entry, RpmPoint p, std::int32_t kind, std::int32_t sr) {
  TplGeomState& tpl = ndchn_state().tpl;
  SrRefEntry& e = tpl.sr_ref_table.entry(entry);
  e.x = p.x;
  e.y = p.y;
  e.code = 6;
  e.kind = kind;
  e.sr_key = sr;
  e.word = 0;
  // Both counts become the number of the entry just written, so entries must be written in rising
  // order. With no even poles, entry 6 is skipped and the counts stay at 5.
  tpl.sr_ref_table.counts = {static_cast<std::int32_t>(entry), static_cast<std::int32_t>(entry)};
}

void rotor_pm_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int variant, int& ierr) {
  switch_coord_system(kCoordPolar);
  RpmDims d = rpm_dims(par, gpar, ipar, variant);
  const std::string refusal = rpm_refusal(d);
  if (!refusal.empty()) {
    write_mess(refusal);
    ierr = 1;
    return;
  }
  // The clamp is also written back to the caller's ipar: with 8 poles on the circle and 10 asked
  // for, both values become 8.
  if (d.generated > d.poles) {
    d.generated = d.poles;
    ipar[1] = d.poles;
  }
  TplGeomState& tpl = ndchn_state().tpl;
  MachineParam& machine = *state().base.machine;
  machine.num_pol_pair = d.poles / 2;
  machine.npols_gen = d.generated;
  // Created after the refusal check, so a refused call leaves the pick distance alone; from here
  // each return restores it.
  const RotorPmPick pick;

  RpmLayout lay = rpm_geometry(d);
  set_window_extent(d.di / 2.0f, 0.0f, 0.8f * lay.r, 0.8f * lay.r, 1);
  tpl.airgap_mesh_width = lay.dag;
  tpl.airgap_band_flags[0] = 0;
  if (d.new_list) tpl.tpl_radii = {d.di / 2.0f, d.da / 2.0f};
  const bool nodes = control().ndchn_with_nodes != 0;

  // The growing chain along the pole boundary sets the node distance of the channel region.
  float hs = lay.dag;
  if (nodes) {
    const RpmPoint a = lay.p[23], b = lay.p[24];
    ndchn_graded_last(a.x, a.y, b.x, b.y, lay.n23, 0.0f, hs);
  }
  rpm_chains(d, hs, lay);
  redraw_pictures();

  for (const RpmChain& ch : lay.chains) rpm_lay(ch, false, lay.theta);
  for (const RpmChain& ch : lay.chains)
    if (ch.mirror) rpm_lay(ch, true, lay.theta);
  if (!lay.contour_r.empty()) {
    std::vector<float> r = lay.contour_r, phi = lay.contour_t;
    // The contour angles count from the start boundary of the pole, half a pitch before its axis.
    const float start = lay.theta - lay.h;
    for (float& v : phi) v += start;
    int status = 0;
    def_nc_points(static_cast<int>(r.size()), r, phi, -2, status);
  }

  // Corners of the generated sector, first pitch (start side inner, outer; end side outer,
  // inner).
  const float pitch = 2.0f * lay.h;
  std::array<RpmPoint, 4> corner{rpm_turned(lay.inner_lo, lay.theta),
                                 rpm_turned(lay.outer_lo, lay.theta),
                                 rpm_turned(lay.outer_hi, lay.theta),
                                 rpm_turned(lay.inner_hi, lay.theta)};
  // A build without nodes ends here: the outline is copied round, but no mesh, material, reference
  // entry or done flag follows.
  if (!nodes) {
    if (d.generated > 1) {
      int status = 0;
      rotate_copy_ndchn(corner[0].x, corner[0].y, corner[1].x, corner[1].y, corner[2].x,
                        corner[2].y, corner[3].x, corner[3].y, d.generated - 1, status);
    }
    return;
  }

  std::string message;
  const int mesh_status = mesh_all_regions(message);
  bool meshed = mesh_status == 0;
  // A good mesh status is not enough: each iron and magnet area must also have an element at its
  // probe point, since materials are assigned through these points.
  for (const RpmPoint& q : lay.iron) meshed = meshed && rpm_meshed_at(rpm_turned(q, lay.theta));
  for (const RpmPoint& q : lay.magnets)
    meshed = meshed && rpm_meshed_at(rpm_turned(q, lay.theta));
  if (!meshed) {
    write_mess(kRotorPmMeshFailed);
    ierr = 1;
    return;
  }

  // Iron: one subregion for every iron area of the run.
  const int key = current_curve_key();
  // Without a curve key above 0, the iron gets the fixed value 1000.
  const float mu_iron = key > 0 ? iron_mu_r_default() : 1000.0f;
  int iron_sr = 0;
  for (const RpmPoint& q : lay.iron) {
    const RpmPoint t = rpm_turned(q, lay.theta);
    sel_se_subregion(t.x, t.y, 0, iron_sr, kRotorPmSrName, kRotorPmIronSrColour);
    def_mat_fm_full(t.x, t.y, kRotorPmIronColour, key, mu_iron);
  }
  rpm_ref_entry(3, rpm_turned(lay.shoe, lay.theta), 4, iron_sr);
  // Without channels the entry is still written, with a default point, so that entry 4 is filled.
  rpm_ref_entry(4, lay.channels ? rpm_turned(lay.channel_iron, lay.theta) : RpmPoint{}, 4, 0);

  if (d.generated > 1) {
    // The copy works on `k`, so `corner` keeps the computed values for the join data below.
    std::array<RpmPoint, 4> k = corner;  // the copy snaps its points onto nodes
    int status = 0;
    rotate_copy_ndchn(k[0].x, k[0].y, k[1].x, k[1].y, k[2].x, k[2].y, k[3].x, k[3].y,
                      d.generated - 1, status);
    if (status > 0) {
      write_mess(kRotorPmCopyFailed);
      ierr = 1;
      return;
    }
  }
  set_window_ndchn(1);
  redraw_pictures();
  draw_model();

  // Magnets: the odd poles first (+Br), then the even poles (-Br), radially magnetised.
  const float br = state().model.magnet->remanence;
  const float mu_m = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  const int k1 = tpl_first_group_count(d.generated);
  for (int group = 1; group <= 2; ++group) {
    const int count = group == 1 ? k1 : d.generated - k1;
    const int colour = group;
    const float sign = group == 1 ? 1.0f : -1.0f;
    int sr = 0;
    RpmPoint last;
    for (int i = 0; i < count; ++i) {
      // Axes within a group lie two pitches (4h) apart. With h = 22.5 degrees and a reference of
      // 0, group 1 falls at 22.5 and 112.5, group 2 at 67.5 and 157.5.
      const float axis = d.ref_deg / kRotorPmDeg + lay.h * (group == 1 ? 1.0f : 3.0f) +
                         4.0f * lay.h * static_cast<float>(i);
      for (const RpmPoint& q : lay.magnets) {
        const RpmPoint t = rpm_turned(q, axis);
        sel_se_subregion(t.x, t.y, 0, sr, kRotorPmSrName, colour);
      }
      last = rpm_turned(lay.magnets[0], axis);
      // The direction is the polar angle of the first magnet point, within -180 to 180 degrees: a
      // point at 202.5 gives -157.5. Polarity comes from the sign of Br, not from turning this
      // angle.
      const float dir = std::atan2(last.y, last.x) * kRotorPmDeg;
      if (d.magnets == 3) {
        lua_def_mat_pm(last.x, last.y, colour, sign * br, mu_m, dir, -1.0f, 1.0f, 1.0f);
      } else {
        def_magnet_at(last.x, last.y, colour, sign * br, mu_m, dir, 1.0f, 1.0f);
      }
    }
    // The entry keeps the point of the group's last pole; an empty group has no such point and
    // writes nothing.
    if (count > 0) rpm_ref_entry(group == 1 ? 5 : 6, last, group, sr);
  }

  // Corners for the stator-rotor join.
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    cx[i] = corner[i].x;
    cy[i] = corner[i].y;
    draw_symbol(cx[i], cy[i], 4, kRotorPmMarker);
  }
  save_airgap_corners(cx, cy, pitch, d.di / 2.0f, lay.ro, d.generated);
  // Polarity alternates, so after an odd number of poles the field at the end side is the negative
  // of that at the start side, and after an even number it repeats. Three poles give 3, two give
  // 4.
  tpl.period_bcond_kind = d.generated % 2 != 0 ? 3 : 4;
  // Set last, so a refusal, failed mesh or failed copy returns before reaching it.
  tpl.tpl_done_flag = 1;
}

}  // namespace
}  // namespace rotor_pm_tpl_detail

void nodechain_rotor_pm(TplPar& par, TplGpar& gpar, TplIpar& ipar, int variant, int& ierr) {
  // Cleared first because the run writes ierr only on failure, and the wrapper receives the same
  // variable.
  ierr = 0;
  run_restoring_on_error(
      [&] { rotor_pm_tpl_detail::rotor_pm_run(par, gpar, ipar, variant, ierr); }, ierr);
}

}  // namespace quelm::model
