/*
 * Builds the machine in passes: ebm1_call checks the dimensions, then a pass sets the state words,
 * lays and meshes one pitch, copies it round and adds the magnets and the periodic sides. The
 * geometry comes from ebm1_layout in a local frame, and Ebm1Pass::at turns its points to their
 * place in the model. A pitch that would exceed the element budget is undone and laid again with a
 * larger node density value. Restores are nested, one round each pass and one round the whole
 * call. The steps talk through shared state such as chains, element count and pick distance, so
 * their order matters.
 */
#include "model/templates/magnets/magnet_ebm1_template.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/magnets/magnet_ebm1_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/wdg_at_point.h"

namespace quelm::model {

namespace magnet_ebm1_template_detail {

constexpr int kEbm1HistoryGroup = 3;
constexpr int kEbm1HistoryEntry = 13;
constexpr float kEbm1PickDistance = 1e-4f;
constexpr float kEbm1IronMu = 1000.0f;
constexpr int kEbm1IronColour = 4;
constexpr int kEbm1CoilColour = 3;
constexpr int kEbm1CopyReversed = 2;
constexpr float kEbm1WeakMagnetConductivity = 10.0f;
constexpr double kEbm1WeakMagnet = 0.6;
constexpr double kEbm1DegPerRad = 57.295776;
constexpr int kEbm1SmallModel = 9;
constexpr int kEbm1UnchangedPasses = 3;

// The caller's pick distance, given back on every way out.
class Ebm1PickGuard {
 public:
  // Reads the value at construction, so the guard has to exist before anything changes max_dist.
  Ebm1PickGuard() : saved_(grf::view().max_dist) {}
  ~Ebm1PickGuard() { grf::view().max_dist = saved_; }
  Ebm1PickGuard(const Ebm1PickGuard&) = delete;
  Ebm1PickGuard& operator=(const Ebm1PickGuard&) = delete;
  float saved() const { return saved_; }

 private:
  float saved_;
};

// built and contour count as success; the other four make ebm1_call undo the pass. over_budget
// alone leads to another pass, the remaining three end the call with a message.
enum class Ebm1Outcome { built, contour, mesh_failed, coil_failed, copy_failed, over_budget };

// One attempt at the machine. It refers to the dimensions and the budget instead of copying them,
// so d must not change while run works; ebm1_call raises d.nd only between passes.
struct Ebm1Pass {
  const Ebm1Dims& d;
  const Ebm1Budget& budget;
  int numel0 = 0;
  float entry_pick = 0.0f;
  long elements = 0;  // the elements the budget was judged on
  bool check_budget = true;

  // Turns a local point by theta0 plus extra (radians); extra is a whole number of pitches when
  // the point lies in a copied pitch.
  FloatPoint at(TplPoint p, double extra = 0.0) const { return turn_point(p, d.theta0 + extra); }
  Ebm1Outcome run();
  bool regions(const Ebm1Layout& lay);
  bool coil(const Ebm1Layout& lay);
  void magnets(const Ebm1Layout& lay);
};

// Meshes every region of the pitch; the stator iron and the rotor yoke get their subregions,
// materials and reference entries. False when a region could not be meshed.
bool Ebm1Pass::regions(const Ebm1Layout& lay) {
  TplGeomState& tpl = ndchn_state().tpl;
  const int key = state().model.tpl_params->mcvkey_yoke;
  bool ok = true;
  int sr_stator = 0;
  for (const Ebm1Area& a : lay.areas) {
    const FloatPoint p = at(a.at);
    int status = 0;
    // A failure does not end the loop: the remaining areas are still meshed, and the caller learns
    // of it from the return value. Air and magnet areas get only their mesh here; the magnets are
    // defined after the copying.
    status = mesh_se_at_point(p.x, p.y).code;
    if (status != 0) ok = false;
    if (a.kind == Ebm1Region::stator_iron) {
      // Must be read before the next call, which fills sr_stator. Later iron areas pass that
      // number on and join the same subregion, while the reference entry keeps the point of the
      // first.
      const bool first = sr_stator == 0;
      sel_se_subregion(p.x, p.y, 0, sr_stator, "Iron", kEbm1IronColour);
      def_mat_fm_full(p.x, p.y, kEbm1IronColour, key, kEbm1IronMu);
      if (first) {
        tpl.sr_ref_table.entry(2) = {sr_stator, p.x, p.y, 6, 4, 0};
        tpl.sr_ref_table.counts = {2, 1};
      }
    } else if (a.kind == Ebm1Region::rotor_yoke) {
      int sr = 0;
      sel_se_subregion(p.x, p.y, 0, sr, "Iron", kEbm1IronColour);
      lua_def_mat_fm(p.x, p.y, kEbm1IronColour, key, kEbm1IronMu,
                     static_cast<float>(d.yoke_length));
      tpl.sr_ref_table.entry(1) = {sr, p.x, p.y, 6, 4, 0};
      tpl.sr_ref_table.counts = {1, 1};
    }
  }
  return ok;
}

// One coil round the tooth: the lower side forward, the upper side back.
bool Ebm1Pass::coil(const Ebm1Layout& lay) {
  const FloatPoint lo = at(lay.coil_lower), hi = at(lay.coil_upper);
  const auto turns = static_cast<float>(d.turns), current = static_cast<float>(d.current);
  // Goes in as 0 and comes back as the number of the new coil; handing the same number to the
  // second call makes the upper side the return of this coil rather than a coil of its own.
  int wb = 0;
  def_wdg_at_xy(lo.x, lo.y, wb, kEbm1CoilColour, turns, current, 1);
  if (wb <= 0) return false;
  def_wdg_at_xy(hi.x, hi.y, wb, kEbm1CoilColour, turns, current, -1);
  return wb > 0;
}

// The magnets of both polarities, one subregion each; the first on the axis of the first pole.
void Ebm1Pass::magnets(const Ebm1Layout& lay) {
  const int first = tpl_first_group_count(d.generated);
  const auto br = static_cast<float>(d.br);
  const auto mu_r = static_cast<float>(d.mu_r);
  for (int group = 1; group <= 2; ++group) {
    const int count = group == 1 ? first : d.generated - first;
    const float remanence = group == 2 && d.orientation <= 2 ? -br : br;
    // Back to 0 for each polarity, so the first magnet of the group opens a subregion and the
    // others join it.
    int sr = 0;
    for (int j = 0; j < count; ++j) {
      // 2 alpha is one pitch, so a group steps over every second pole. With four poles alpha is 45
      // degrees: group 1 sits at turns of 0 and 180 degrees, group 2 at 90 and 270.
      const double turn = (group == 1 ? 0.0 : 2.0 * d.alpha) + 4.0 * j * d.alpha;
      const FloatPoint p = at(lay.magnet, turn);
      sel_se_subregion(p.x, p.y, 0, sr, "PMag", group);
      float orient = 0.0f;
      if (d.orientation == 1) {
        orient = static_cast<float>((d.theta0 + turn) * kEbm1DegPerRad);
      } else if (d.orientation == 3 || d.orientation == -3) {
        // For Halbach magnets orient carries a signed pole-pair number, not an angle: 8 poles give
        // -4 for code 3 and +4 for code -3. For code 2 it stays 0.
        orient = -static_cast<float>(d.poles / 2) * static_cast<float>(d.orientation) / 3.0f;
      }
      def_magnet_at(p.x, p.y, group, remanence, mu_r, orient, static_cast<float>(d.lm),
                    static_cast<float>(d.orientation));
    }
  }
  state().model.magnet->remanence = std::fabs(br);
}

// Returns at the first step that fails and removes nothing itself; the restore round the pass in
// ebm1_call does that.
Ebm1Outcome Ebm1Pass::run() {
  TplGeomState& tpl = ndchn_state().tpl;
  const bool nodes = control().ndchn_with_nodes != 0;
  const Ebm1Spacing sp = ebm1_spacing(d, tpl.airgap_height_ref);
  tpl.airgap_mesh_width = static_cast<float>(sp.h_ag);
  const std::string step_text = io::fmt_string("( F7.3 )", static_cast<float>(sp.step_deg));
  const Ebm1Layout lay = ebm1_layout(d, sp);

  // The window of the pitch: the copies close their seams within a distance that grows with it.
  WindowBox box;
  // Nine angles from -alpha to +alpha about the tooth axis, in steps of alpha / 4: the four
  // corners alone would miss the bulge of the outer arc.
  for (int i = 0; i <= 8; ++i) {
    const double phi = d.theta0 - d.alpha + d.alpha * i / 4.0;
    for (double r : {d.ri - 0.75 * d.hj, d.ru}) {
      // The inner radius turns negative when 0.75 HJ exceeds RI, for example 5 mm - 6 mm; it is
      // then taken as the centre.
      const double q = std::max(r, 0.0);
      box.add(static_cast<float>(q * std::cos(phi)), static_cast<float>(q * std::sin(phi)));
    }
  }
  box.frame(1);

  // Holds only while the chains and graded arcs are laid. The caller's distance returns before the
  // meshing and copying, which therefore work with the caller's setting.
  grf::view().max_dist = kEbm1PickDistance;
  for (const TplChain& c : lay.chains) lay_chain(c, d.theta0);
  const auto rho = static_cast<float>(d.theta0);
  for (const Ebm1GradedArc& g : lay.graded) {
    // The ends go in as radius and angle of the local frame and theta0 as a separate argument;
    // turning them with at() first would apply the angle twice.
    ndchn_arc_fine_start(static_cast<float>(std::hypot(g.a.x, g.a.y)),
                         static_cast<float>(std::atan2(g.a.y, g.a.x)),
                         static_cast<float>(std::hypot(g.b.x, g.b.y)),
                         static_cast<float>(std::atan2(g.b.y, g.b.x)),
                         static_cast<float>(g.centre.x), static_cast<float>(g.centre.y), 1.0f,
                         g.nodes, rho);
  }
  grf::view().max_dist = entry_pick;

  const FloatPoint lo_in = at(lay.side_inner_lo), lo_out = at(lay.side_outer_lo);
  const FloatPoint hi_out = at(lay.side_outer_hi), hi_in = at(lay.side_inner_hi);
  // Without nodes there is nothing to mesh: the outline is copied round and the pass ends before
  // materials, coil and magnets.
  if (!nodes) {
    if (d.generated > 1) {
      float x1 = lo_in.x, y1 = lo_in.y, x2 = lo_out.x, y2 = lo_out.y;
      float x3 = hi_out.x, y3 = hi_out.y, x4 = hi_in.x, y4 = hi_in.y;
      int status = 0;
      rotate_copy_ndchn(x1, y1, x2, y2, x3, y3, x4, y4, d.generated - 1, status);
    }
    return Ebm1Outcome::contour;
  }

  if (!regions(lay)) return Ebm1Outcome::mesh_failed;
  // Value zero on the inner and the outer circle.
  {
    float x1 = hi_in.x, y1 = hi_in.y, x2 = lo_in.x, y2 = lo_in.y;
    float x3 = lo_out.x, y3 = lo_out.y, x4 = hi_out.x, y4 = hi_out.y;
    if (def_bcond_line(x1, y1, x2, y2) != 0 || def_bcond_line(x3, y3, x4, y4) != 0)
      return Ebm1Outcome::mesh_failed;
  }
  if (!coil(lay)) return Ebm1Outcome::coil_failed;

  // Counted before the copying, so an oversized model is recognised from one pitch. With an empty
  // model, 2000 elements per pitch and 14 pitches the forecast is 28000, above the default small
  // budget of 24500, and the pass is given up.
  const long pitch = get_numel() - numel0;
  elements = numel0 + pitch * d.generated;
  const long limit = numel0 > kEbm1SmallModel ? budget.large_model : budget.small_model;
  if (check_budget && elements > limit) return Ebm1Outcome::over_budget;

  if (d.generated > 1) {
    box.frame(1);
    float x1 = lo_in.x, y1 = lo_in.y, x2 = lo_out.x, y2 = lo_out.y;
    float x3 = hi_out.x, y3 = hi_out.y, x4 = hi_in.x, y4 = hi_in.y;
    int status = 0;
    copy_ndchn_pair(x1, y1, x2, y2, x3, y3, x4, y4, d.generated - 1, status, kEbm1CopyReversed);
    if (status != 0) return Ebm1Outcome::copy_failed;
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  // Comes after the copying because the sign alternates from pole to pole; a magnet defined in the
  // first pitch could not simply be repeated.
  magnets(lay);
  draw_windings(2);
  // A part of the machine: its two sides are coupled periodically.
  if (d.generated < d.poles) {
    // The turn of the last pitch built. For 2 of 8 poles alpha is 22.5 degrees and last 45, so the
    // far side lies at 67.5 degrees from the first axis and the near side at -22.5: two pitches
    // apart.
    const double last = 2.0 * d.alpha * (d.generated - 1);
    const FloatPoint end_out = at(lay.side_outer_hi, last), end_in = at(lay.side_inner_hi, last);
    std::array<float, 4> x{lo_in.x, lo_out.x, end_out.x, end_in.x};
    std::array<float, 4> y{lo_in.y, lo_out.y, end_out.y, end_in.y};
    if (def_bcond_segments(x, y, tpl.period_bcond_kind) != 0) return Ebm1Outcome::mesh_failed;
  }
  const int total = get_numel();
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, tpl_summary_line(step_text, total - numel0, total));
  tpl.tpl_done_flag = 1;
  return Ebm1Outcome::built;
}

// The words a pass sets before it builds: the magnet data (a weak magnet conducts: the
// magnet-loss evaluation reads the word), the coil current and air gap, the counts, the marker,
// the history of the parameters as this pass builds them and the machine data.
void ebm1_words(const Ebm1Dims& d, TplPar& par, TplGpar& gpar, TplIpar& ipar) {
  TplGeomState& tpl = ndchn_state().tpl;
  TplParamRec& rec = *state().model.tpl_params;
  state().model.magnet->remanence = static_cast<float>(d.br);
  // A remanence of 0.4 T sets the conductivity; 0.6 T or more leaves the word as it was.
  if (d.br < kEbm1WeakMagnet) {
    control().ctrl_word_block.set_real(kWordMagnCond, kEbm1WeakMagnetConductivity);
  }
  rec.current = static_cast<float>(d.current);
  rec.airgap = static_cast<float>(d.delta);
  tpl.stator_rotor_present[1] = 3;
  tpl.tpl_counts[2] = d.poles;
  tpl.tpl_counts[3] = d.generated;
  // Across an odd number of alternating poles the field repeats with opposite sign, across an even
  // number with the same sign, hence two kinds. run hands the value to the condition between the
  // sides.
  tpl.period_bcond_kind = d.generated % 2 != 0 ? 3 : 4;
  control().model_part_idx = 2;
  save_cad_param_history(kEbm1HistoryGroup, kEbm1HistoryEntry, par, gpar, ipar);
  MachineParam& machine = *state().base.machine;
  machine.npols_gen = d.generated;
  machine.num_pol_pair = d.poles / 2;
  // The middle of the air gap: RA 20 mm and RM 21 mm give 20.5 mm.
  machine.fc_radius = static_cast<float>(d.ra + d.delta / 2.0);
}

void ebm1_call(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr, float entry_pick,
               const Ebm1Budget& budget) {
  const int numel0 = tpl_start_up_reset();
  // Has to come before ebm1_dims, which reads the corrected par. The correction stays in par even
  // when the dimensions are then refused.
  ebm1_correct_par(par);
  Ebm1Dims d = ebm1_dims(par, gpar, ipar);
  if (const std::string refusal = ebm1_refusal(d); !refusal.empty()) {
    write_mess(refusal);
    ierr = 1;
    return;
  }
  // Entry 2 of the 1-based list: the caller sees the clamped number, 8 when 12 pitches of an
  // 8-pole machine were asked for.
  ipar[1] = d.generated;
  // A permeability of zero or below means not given; the control word supplies it.
  if (d.mu_r <= 0.0) {
    d.mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  }
  long last_elements = 31500;
  int unchanged = 0;
  for (;;) {
    Ebm1Pass pass{d, budget};
    pass.numel0 = numel0;
    pass.entry_pick = entry_pick;
    // unchanged grows when a pass repeats the element count of the one before. At three the check
    // is dropped, so the loop ends even if a coarser density no longer lowers the count.
    pass.check_budget = unchanged < kEbm1UnchangedPasses;
    Ebm1Outcome outcome = Ebm1Outcome::built;
    int pass_err = 0;
    // Each pass has its own restore, so a rejected pitch is gone before the next is laid;
    // otherwise its elements would enter the next count and its chains would lie under the new
    // ones.
    run_restoring_on_error(
        [&] {
          ebm1_words(d, par, gpar, ipar);
          outcome = pass.run();
          if (outcome != Ebm1Outcome::built && outcome != Ebm1Outcome::contour) pass_err = 1;
        },
        pass_err);
    if (outcome == Ebm1Outcome::over_budget) {
      redraw_pictures();
      if (pass.elements == last_elements) ++unchanged;
      last_elements = pass.elements;
      // From 1.0 the density value goes to 1.25; from 2.5 to 2.75 and then to 3.25. It is written
      // to par 28 as well, so the history saved by the next pass and the caller both hold the
      // value used.
      d.nd += d.nd > 2.5 ? 0.5 : 0.25;
      par[27] = static_cast<float>(d.nd);
      continue;
    }
    if (outcome == Ebm1Outcome::mesh_failed) {
      write_mess(kEbm1MeshFailed);
      ierr = 1;
    } else if (outcome == Ebm1Outcome::coil_failed) {
      write_mess(kEbm1CoilFailed);
      ierr = 1;
    } else if (outcome == Ebm1Outcome::copy_failed) {
      write_mess(kEbm1CopyFailed);
      ierr = 1;
    }
    return;
  }
}

}  // namespace magnet_ebm1_template_detail

void single_magnet_budgeted(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                            const Ebm1Budget& budget) {
  using namespace magnet_ebm1_template_detail;
  ierr = 0;
  // Declared before the restoring call, so its destructor runs after it and the caller's pick
  // distance has the last word.
  const Ebm1PickGuard pick;
  // The magnet data are the model's: a refused or failed build leaves them as they were.
  const MagnetDefaults magnet = *state().model.magnet;
  run_restoring_on_error([&] { ebm1_call(par, gpar, ipar, ierr, pick.saved(), budget); }, ierr);
  if (ierr != 0) *state().model.magnet = magnet;
}

void nodechain_single_magnet(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  single_magnet_budgeted(par, gpar, ipar, ierr, Ebm1Budget{});
}

}  // namespace quelm::model
