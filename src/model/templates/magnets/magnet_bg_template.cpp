/*
 * Builds a magnet machine pole by pole, over one call or several. A call computes the pole
 * geometry once in its local frame, then turns it to each pole axis, lays the chains, meshes the
 * areas, assigns iron and magnet data and sets the inner boundary condition. The pole count, the
 * machine dimensions and the ray points stay in the model state between calls, and the angle in
 * gpar[2] tells the next call where to go on. The entry point copies that progress first and puts
 * it back on an error, so a failed call does not count its poles.
 */
#include "model/templates/magnets/magnet_bg_template.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_settings.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/machine_restart.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace magnet_bg_template_detail {
namespace {

constexpr int kMbtSubregionColour = 15;
constexpr int kMbtIronColour = 4;
constexpr float kMbtIronMu = 1000.0f;
constexpr int kMbtMagnetSubregionColour = 2;
constexpr double kMbtRadToDeg = 180.0 / 3.1415927;

// The pick distance while the poles are laid; given back on every return.
class MbtPick {
 public:
  // The value is set back in the destructor, so the early returns of mbt_run need no clean-up of
  // their own. Copying is deleted because a copy would restore the value a second time.
  MbtPick() : saved_(grf::view().max_dist) { grf::view().max_dist = 1e-4f; }
  ~MbtPick() { grf::view().max_dist = saved_; }
  MbtPick(const MbtPick&) = delete;
  MbtPick& operator=(const MbtPick&) = delete;

 private:
  float saved_;
};

TplPoint mbt_mirror(TplPoint p) { return {p.x, -p.y}; }

// The constant false lets a caller report and leave in one statement; ierr = 1 is what later makes
// nodechain_magnet_bg put the old progress back.
bool mbt_fail(int& ierr, const char* message) {
  write_mess(message);
  ierr = 1;
  return false;
}

// Meshes the area at the turned point; false (message, ierr) when no superelement results.
bool mbt_mesh(FloatPoint q, int& ierr) {
  int status = 0;
  status = mesh_se_at_point(q.x, q.y).code;
  if (status == 0) return true;
  return mbt_fail(ierr, kMbgMesh);
}

// One pole at the pole-axis angle phi (rad); `number` counts the machine's poles from 1.
bool mbt_pole(const MagnetBgPole& p, const MagnetBgMagnet& g, double phi, int number,
              int curve_key, int& ierr) {
  const bool odd = number % 2 == 1;
  for (const TplChain& c : p.chains) lay_chain(c, phi);
  // The loop variable is a copy on purpose: the same pole geometry serves every pole of the call,
  // so mirroring in place would put the hole of the next pole on the wrong side.
  for (TplChain c : p.hole_chains) {
    // An even pole's hole lies on the other side: mirrored, its arcs then run the other way.
    if (!odd) {
      c.a = mbt_mirror(c.a), c.b = mbt_mirror(c.b), c.centre = mbt_mirror(c.centre);
      // An arc from +10 to +30 degrees mirrors to one from -10 to -30; with its ends swapped it
      // runs from -30 to -10, in the same sense as before.
      if (c.kind == TplChainKind::arc) std::swap(c.a, c.b);
    }
    lay_chain(c, phi);
  }
  // Without nodes there is nothing to mesh, so the pole ends with its contour and gets no
  // materials or boundary condition.
  if (control().ndchn_with_nodes == 0) return true;

  // Air beyond the chords and above the corners, then the horns and the yoke halves.
  int sr_air = 0, sr_iron = 0;
  for (const MagnetBgArea& a : p.areas) {
    const FloatPoint q = turn_point(a.ref, phi);
    if (!mbt_mesh(q, ierr)) return false;
    // Horns and yoke halves hand over the same variable and the air areas another; both start at 0
    // for each pole, so no number is carried over to the next one.
    int& sr = a.iron ? sr_iron : sr_air;
    sel_se_subregion(q.x, q.y, 0, sr, "Iron", kMbtSubregionColour);
    if (a.iron) def_mat_fm_full(q.x, q.y, kMbtIronColour, curve_key, kMbtIronMu);
  }
  for (const TplPoint& y : p.yoke) {
    const FloatPoint q = turn_point(odd ? y : mbt_mirror(y), phi);
    if (!mbt_mesh(q, ierr)) return false;
    sel_se_subregion(q.x, q.y, 0, sr_iron, "Iron", kMbtSubregionColour);
    def_mat_fm_full(q.x, q.y, kMbtIronColour, curve_key, kMbtIronMu);
  }

  ndchn_state().tpl.sr_ref_table.counts[1] = 0;
  // This setting holds for the magnet mesh alone. The result is kept in meshed and tested only
  // after the setting is back at 0, so that a failed mesh does not leave it switched on.
  mesh_settings().gleich_seit_dreieck = 1.0f;
  const FloatPoint m = turn_point(p.magnet, phi);
  const bool meshed = mbt_mesh(m, ierr);
  mesh_settings().gleich_seit_dreieck = 0.0f;
  if (!meshed) return false;
  int sr_magnet = 0;
  sel_se_subregion(m.x, m.y, 0, sr_magnet, "PMag", kMbtMagnetSubregionColour);
  const float br = std::abs(state().model.magnet->remanence);
  const auto mu = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  // The magnetisation angle is relative to the pole axis, so the axis angle is added in degrees.
  // With 4 poles from angle 0 and AM = 0, the first magnet gets 45 degrees with +br and the second
  // 135 degrees with -br.
  const auto angle = static_cast<float>(g.am + phi * kMbtRadToDeg);
  def_magnet_at(m.x, m.y, odd ? 1 : 2, odd ? br : -br, mu, angle,
                static_cast<float>(g.rel_length), 1.0f);

  // Value zero along the inner circle of the pole.
  FloatPoint from = turn_point(p.rays.a6, phi);
  FloatPoint to = turn_point({p.rays.a6.x, -p.rays.a6.y}, phi);
  if (def_bcond_line(from.x, from.y, to.x, to.y) == 0) return true;
  ierr = 1;
  return false;
}

// gpar[2] is the lower ray of the first pole to build, in degrees, and ipar[1] the number of poles
// wanted. The machine dimensions and ipar[0] are read only while no pole is counted, whereas the
// magnet dimensions are read anew on each call.
void mbt_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplGeomState& tpl = ndchn_state().tpl;
  MagnetBgProgress& progress = magnet_bg_progress();
  const double theta0 = gpar[2];
  // A call that continues the machine keeps the model its poles join: the start-up may not take
  // it for a complete machine and remove it.
  const TemplateCallScope call;
  if (magnet_bg_continues(theta0)) state().model.templates->new_machine_answer = kAnswerNo;
  if (theta0 < 1e-6) {
    progress = MagnetBgProgress{};
    state().model.templates->magnet_bg_state = 0;
  }
  // The result serves as the element count before this call: 0 lets the step be fitted below, and
  // the summary subtracts it from the new total.
  const int numel0 = tpl_start_up_reset();

  const bool first = progress.counter == 0;
  if (first) progress.machine = magnet_bg_machine_of(par, ipar[0]);
  const MagnetBgMachine& mc = progress.machine;
  const int generate = ipar[1];
  // Provisional; a call that lays its poles with nodes replaces it below according to the poles
  // really built.
  tpl.period_bcond_kind = generate % 2 == 0 ? 4 : 3;
  tpl.tpl_counts[3] = generate;
  if (mc.poles <= 0 || generate <= 0) {
    mbt_fail(ierr, kMbgCounts);
    return;
  }
  if (mc.ra < 1e-6 && mc.ri < 1e-6) {
    mbt_fail(ierr, kMbgRadius);
    return;
  }
  // A start angle near 0 has already cleared the counter, so this refuses only a complete machine
  // that is called with a larger angle.
  if (progress.counter >= mc.poles) {
    mbt_fail(ierr, kMbgComplete);
    return;
  }

  // A rotor part.
  tpl.stator_rotor_present[1] = 3;
  control().model_part_idx = 2;
  tpl.yoke_arc_nodes[0] = 0;
  save_cad_param_history(3, 15, par, gpar, ipar);
  state().base.machine->npols_gen = generate;
  state().base.machine->num_pol_pair = mc.poles / 2;
  const double h = kPiDouble / mc.poles;
  const MbtPick pick;

  // The air-gap step: the model's, else one for the radius; an empty model fits it to the
  // pole pitch.
  float step = tpl.airgap_angle_step;
  if (step == 0.0f) {
    float width = tpl.airgap_mesh_width;
    calc_airgap_mesh_step(width, static_cast<float>(mc.ra), step);
  }
  const int n = static_cast<int>(std::lround(2.0 * h / step));
  // With a pitch of 90 degrees and a step of 1.1, n is 82 and the step becomes 90 / 82 = 1.0976
  // degrees, so whole steps fill the pole. A model that already has elements keeps its step. n is
  // 0 when the step exceeds twice the pitch, and the test avoids that division.
  if (numel0 == 0 && n > 0) step = static_cast<float>(2.0 * h / n);
  tpl.airgap_angle_step = step;
  tpl.airgap_mesh_width = static_cast<float>(mc.ra * step);
  const std::string step_text = io::fmt_string("( F7.3 )", static_cast<float>(step * kMbtRadToDeg));

  const MagnetBgMagnet g = magnet_bg_magnet_of(par);
  if (first) {
    std::string refusal;
    // Computed for the first pole only and then kept, so that later poles meet their neighbours in
    // the same ray points even if the magnet dimensions change between calls.
    progress.rays = magnet_bg_rays(mc, g, refusal);
    if (!refusal.empty()) {
      mbt_fail(ierr, refusal.c_str());
      return;
    }
  }
  const MagnetBgPole pole = magnet_bg_pole(mc, g, step, progress.rays);
  if (!pole.refusal.empty()) {
    mbt_fail(ierr, pole.refusal.c_str());
    return;
  }
  redraw_pictures();
  const auto ra = static_cast<float>(mc.ra);
  set_window_extent(-ra, -ra, ra, ra, 1);

  const int curve_key = state().model.tpl_params->mcvkey_yoke;
  const bool nodes = control().ndchn_with_nodes != 0;
  // The start angle is a ray, and the axis lies half a pitch further: with 4 poles, 90 degrees
  // gives an axis at 135 and an upper ray at 180.
  double phi = theta0 * kPiDouble / 180.0 + h;
  double last_upper = phi;
  // The checks above guarantee at least one pass. A request beyond the machine is cut short: with
  // 3 of 4 poles built and 4 wanted, one pole is laid.
  for (int built = 0; progress.counter < mc.poles && built < generate; ++built) {
    // Raised before laying because poles are numbered from 1, and the parity of this number sets
    // polarity and hole side. It runs on across calls, so the alternation does not restart with a
    // new call.
    ++progress.counter;
    if (!mbt_pole(pole, g, phi, progress.counter, curve_key, ierr)) return;
    last_upper = phi + h;
    // Without nodes a call draws the contour of one pole only.
    if (!nodes) return;
    phi += 2.0 * h;
  }

  state().model.magnet->remanence = std::abs(state().model.magnet->remanence);
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  draw_all_se(4);
  tpl.period_bcond_kind = magnet_bg_period_kind(progress.counter, mc.poles);

  // Corners for the join: the machine's first lower ray (angle 0) and the last pole's upper ray.
  const auto r24 = static_cast<float>(std::hypot(progress.rays.a24.x, progress.rays.a24.y));
  // The kept points lie on the local ray at +h, so they are turned by the last axis angle,
  // last_upper - h; turning by last_upper would put them half a pitch too far.
  const FloatPoint c3 = turn_point(progress.rays.a29, last_upper - h);
  const FloatPoint c4 = turn_point(progress.rays.a6, last_upper - h);
  AirgapCorners& ag = tpl.airgap_corners;
  ag.ag_part_corners.set(5, static_cast<float>(mc.ri), 0.0f);
  // The first lower ray is the x axis, so a radius serves directly as x and y is 0.
  ag.ag_part_corners.set(6, r24, 0.0f);
  ag.ag_pair_rotor.set(2, r24, 0.0f);
  ag.ag_part_corners.set(3, c3.x, c3.y);
  ag.ag_pair_rotor.set(1, c3.x, c3.y);
  ag.ag_part_corners.set(4, c4.x, c4.y);

  gpar[2] = static_cast<float>(magnet_bg_next_angle(last_upper * kMbtRadToDeg));
  const int total = get_numel();
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, tpl_summary_line(step_text, total - numel0, total, 7));
  // Reached only after all poles of the call are laid with nodes; errors and contour-only calls
  // return earlier.
  tpl.tpl_done_flag = 1;
}

}  // namespace
}  // namespace magnet_bg_template_detail

MagnetBgProgress& magnet_bg_progress() { return state().model.templates->magnet_bg_progress; }

// For a machine of 4 poles this holds with 1 to 3 poles built and a start angle of at least 1e-6
// degrees; mbt_run must ask before the start-up runs.
bool magnet_bg_continues(double theta0_deg) {
  const MagnetBgProgress& p = magnet_bg_progress();
  return theta0_deg >= 1e-6 && p.counter > 0 && p.counter < p.machine.poles;
}

// The percentage is taken without its sign and the result is in metres: 50 percent of a 200 mm arm
// gives 0.1. An arm length of 1 mm or less leaves the control word as it is.
void magnet_bg_segment_length(float magnet_length_percent) {
  const float arm_length = state().base.machine->arm_length;  // mm
  if (arm_length <= 1.0f) return;
  const float relative = std::fabs(magnet_length_percent) / 100.0f;
  control().ctrl_word_block.set_real(kWordMagnLength, relative * arm_length / 1000.0f);
}

void nodechain_magnet_bg(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  // This must be a copy, not a reference, since mbt_run changes the progress in place.
  const MagnetBgProgress before = magnet_bg_progress();
  run_restoring_on_error([&] { magnet_bg_template_detail::mbt_run(par, gpar, ipar, ierr); },
                         ierr);
  if (ierr != 0) magnet_bg_progress() = before;
}

}  // namespace quelm::model
