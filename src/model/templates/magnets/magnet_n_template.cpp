#include "model/templates/magnets/magnet_n_template.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/control_state.h"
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
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/magnets/magnet_n_layout.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace magnet_n_template_detail {

constexpr int kMaNHistoryGroup = 3;
constexpr int kMaNHistoryEntry = 18;
constexpr float kMaNIronMu = 1000.0f;
constexpr int kMaNMagnetColour = 1;
constexpr int kMaNIronColour = 4;
constexpr int kMaNShaftColour = 6;
constexpr int kMaNRotorRegion = 2;
constexpr int kMaNStatorRegion = 1;
// The element budget of the whole model: a model that had at most this many elements before
// gets the smaller one.
constexpr int kMaNSmallModel = 9;
constexpr int kMaNBudgetSmall = 24500;
constexpr int kMaNBudgetLarge = 52500;
constexpr int kMaNMaxRetries = 2;

// The caller's pick distance, given back on every way out.
class MaNPickGuard {
 public:
  MaNPickGuard() : saved_(grf::view().max_dist) {}
  ~MaNPickGuard() { grf::view().max_dist = saved_; }
  MaNPickGuard(const MaNPickGuard&) = delete;
  MaNPickGuard& operator=(const MaNPickGuard&) = delete;
  float saved() const { return saved_; }

 private:
  float saved_;
};

enum class MaNOutcome { built, contour, mesh_failed, copy_failed, over_budget };

FloatPoint ma_n_float(TplPoint p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// One build of both parts (repeated with a coarser node distance over the element budget).
struct MaNPass {
  MaNPass(TplPar& p, TplGpar& g, TplIpar& i, const MaNDims& dims)
      : par(p), gpar(g), ipar(i), d(dims) {}
  TplPar& par;
  TplGpar& gpar;
  TplIpar& ipar;
  const MaNDims& d;
  int numel0 = 0;
  float entry_pick = 0.0f;
  bool rotor_marker = false, stator_marker = false;
  int retries = 0;
  long elements = 0;  // the elements the budget was judged on (with the copies still to come)
  std::string step_text;
  MaNSpacing spacing;

  MaNOutcome run();
  bool over_budget(long projected);
  void airgap_step();
  MaNOutcome part(const MaNPart& p);
  bool regions(const MaNPart& p);
  void summary();
};

// The angular node step along the air gap: the model's when it has one; an empty model's is
// made to divide the pole pitch into a multiple of four steps.
void MaNPass::airgap_step() {
  TplGeomState& tpl = ndchn_state().tpl;
  float step = tpl.airgap_angle_step;
  if (step == 0.0f) {
    tpl.airgap_mesh_width = state().model.tpl_params->airgap;
    calc_airgap_mesh_step(tpl.airgap_mesh_width, static_cast<float>(d.rref), step);
  }
  double s = step;
  if (numel0 == 0) s = magnet_n_divided_step(d.tau, s);
  tpl.airgap_angle_step = static_cast<float>(s);
  tpl.airgap_mesh_width = static_cast<float>(s);
  step_text = io::fmt_string("( F7.3 )", tpl.airgap_angle_step * 180.0f / kPi);
  spacing = magnet_n_spacing(d, tpl.airgap_angle_step);
}

// Meshes the regions of the pole and gives them their subregions and materials; false when a
// region could not be meshed.
bool MaNPass::regions(const MaNPart& p) {
  const float br = state().model.magnet->remanence;
  const CtrlWordBlock& words = control().ctrl_word_block;
  const float mu_m = words.real(static_cast<std::size_t>(kWordMagnetPerm));
  const int iron_key = current_curve_key();
  bool ok = true;
  int sr_magnets = 0;
  for (const MaNArea& a : p.areas) {
    const FloatPoint at = ma_n_float(a.at);
    int status = 0;
    status = mesh_se_at_point(at.x, at.y).code;
    if (status != 0) ok = false;
    switch (a.kind) {
      case MaNRegion::magnet: {
        sel_se_subregion(at.x, at.y, 0, sr_magnets, "PMag", kMaNMagnetColour);
        // Magnetised radially outwards; the copies alternate it.
        const float orient = std::atan2(at.y, at.x) * kRadToDegF;
        def_magnet_at(at.x, at.y, kMaNMagnetColour, br, mu_m, orient, 1.0f, 1.0f);
        break;
      }
      case MaNRegion::shaft: {
        int sr = 0;
        sel_se_subregion(at.x, at.y, 0, sr, "Shaf", kMaNShaftColour);
        const MagnetDefaults& m = *state().model.magnet;
        set_se_mat_at(at.x, at.y, kMaNShaftColour, words.integer(kWordConductorCurveKey),
                      m.conrelperm, m.conduct);
        break;
      }
      case MaNRegion::yoke: {
        int sr = 0;
        sel_se_subregion(at.x, at.y, 0, sr, "Iron", kMaNIronColour);
        def_mat_fm_full(at.x, at.y, kMaNIronColour, iron_key, kMaNIronMu);
        break;
      }
      case MaNRegion::pocket:
        break;
    }
  }
  // The region reference of the part: the centre of its last magnet.
  const int index = p.rotor ? kMaNRotorRegion : kMaNStatorRegion;
  SrRefTable& table = ndchn_state().tpl.sr_ref_table;
  const FloatPoint m = ma_n_float(p.last_magnet);
  table.entry(static_cast<std::size_t>(index)) = {0, m.x, m.y, 6, 4, iron_key};
  table.counts = {index, index};
  return ok;
}

// The element budget of the model; a pass over it is built again coarser (not more often than
// the retry limit allows).
bool MaNPass::over_budget(long projected) {
  elements = projected;
  const int budget = numel0 > kMaNSmallModel ? kMaNBudgetLarge : kMaNBudgetSmall;
  return projected > budget && retries <= kMaNMaxRetries;
}

MaNOutcome MaNPass::part(const MaNPart& p) {
  const bool nodes = control().ndchn_with_nodes != 0;
  const int numel_before = get_numel();
  if (!p.rotor) {
    redraw_pictures();
    set_window_sector(d.poles, d.generated, static_cast<float>(d.theta0),
                      static_cast<float>(d.ra), static_cast<float>(d.rref));
  }
  for (const TplChain& c : p.chains) lay_chain(c, 0.0);
  if (nodes) {
    if (!regions(p)) return MaNOutcome::mesh_failed;
    // Value zero on the far circle: the rotor's inner one, the stator's outer one; the pole sides
    // stay free for the periodic coupling.
    FloatPoint a = ma_n_float(p.corners[p.rotor ? 3 : 1]);
    FloatPoint b = ma_n_float(p.corners[p.rotor ? 0 : 2]);
    if (def_bcond_line(a.x, a.y, b.x, b.y) != 0) return MaNOutcome::mesh_failed;
  }
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    const FloatPoint c = ma_n_float(p.corners[i]);
    cx[i] = c.x;
    cy[i] = c.y;
  }
  if (d.generated > 1) {
    // The copies of a pole over the budget are not made: the pass is built again coarser.
    const long pole = get_numel() - numel_before;
    if (nodes && over_budget(get_numel() + pole * (d.generated - 1))) {
      return MaNOutcome::over_budget;
    }
    // The copies close their seams within a distance that grows with the drawing window: the
    // window of the pole alone, so that a large machine does not join nodes of a fine seam.
    if (nodes) {
      WindowBox box;
      for (int i = 0; i <= 8; ++i) {
        const double a = d.theta0 + d.tau * i / 8.0;
        for (double r : {p.r_far, p.r_gap}) {
          box.add(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
        }
      }
      box.frame(1);
    }
    std::array<float, 4> kx = cx, ky = cy;
    int status = 0;
    if (nodes) {
      copy_ndchn_pair(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], d.generated - 1,
                      status, 2);
      if (status != 0) return MaNOutcome::copy_failed;
    } else {
      rotate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], d.generated - 1,
                        status);
    }
  }
  const auto tau = static_cast<float>(d.tau);
  if (!nodes) {
    if (p.rotor && d.generated < d.poles) {
      // The two edges of the generated sector.
      const double end = d.theta0 + d.generated * d.tau;
      for (double side : {d.theta0, end}) {
        const TplPoint a{p.r_far * std::cos(side), p.r_far * std::sin(side)};
        const TplPoint b{d.rr * std::cos(side), d.rr * std::sin(side)};
        lay_chain(tpl_chain(TplChainKind::line, a, b, 2), 0.0);
      }
    }
    set_window_rotated(4, cx.data(), cy.data(), d.generated, tau);
    if (p.rotor) grf_reset_marker();
    return MaNOutcome::contour;
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  save_airgap_corners(cx, cy, tau, static_cast<float>(p.r_far), static_cast<float>(p.r_gap),
                      d.generated);
  leave_outline_area_open(d.generated * p.open_area);
  ndchn_state().tpl.yoke_arc_nodes[p.rotor ? 0 : 1] = (p.far_arc_nodes - 1) * d.generated + 1;
  return MaNOutcome::built;
}

void MaNPass::summary() {
  const int total = get_numel();
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, tpl_summary_line(step_text, total - numel0, total));
}

MaNOutcome MaNPass::run() {
  TplGeomState& tpl = ndchn_state().tpl;
  control().model_part_idx = 2;
  save_cad_param_history(kMaNHistoryGroup, kMaNHistoryEntry, par, gpar, ipar);
  if (tpl.airgap_height_ref == 0.0f) tpl.airgap_height_ref = static_cast<float>(d.ag);
  tpl.tpl_counts[2] = d.poles;
  tpl.tpl_counts[3] = d.generated;
  if (d.poles == d.generated) tpl.tpl_full_circle = 1;
  MachineParam& machine = *state().base.machine;
  machine.npols_gen = d.generated;
  machine.num_pol_pair = d.poles / 2;

  grf::view().max_dist = entry_pick / 100.0f;
  if (rotor_marker) tpl.stator_rotor_present[1] = 3;
  if (stator_marker) tpl.stator_rotor_present[0] = 3;
  set_window_sector(d.poles, d.generated, static_cast<float>(d.theta0),
                    static_cast<float>(1.2 * d.ri), static_cast<float>(1.2 * d.rref));
  airgap_step();

  if (d.nr > 0) {
    const MaNOutcome o = part(magnet_n_rotor(d, spacing));
    if (o != MaNOutcome::built) return o;
  }
  if (d.ns > 0 && d.ra > 0.0) {
    const MaNOutcome o = part(magnet_n_stator(d, spacing));
    if (o != MaNOutcome::built) return o;
  }
  if (over_budget(get_numel())) return MaNOutcome::over_budget;

  tpl.period_bcond_kind = d.generated % 2 != 0 ? 3 : 4;
  draw_all_se(4);
  summary();
  tpl.airgap_band_flags[0] = 0;
  return MaNOutcome::built;
}

void ma_n_call(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr, float entry_pick) {
  TplParamRec& rec = *state().model.tpl_params;
  MaNDims d = magnet_n_dims(par, ipar[0], ipar[1], gpar[2]);
  rec.airgap = static_cast<float>(d.ag);
  // The whole-model mesh state word starts from its working value.
  CtrlWordBlock& words = control().ctrl_word_block;
  words.words()[20] = words.words()[21];
  const int numel0 = tpl_start_up_reset();

  if (const std::string refusal = magnet_n_refusal(d); !refusal.empty()) {
    write_mess(refusal);
    ierr = 1;
    return;
  }
  // The part with more magnets per pole, as asked for, is marked.
  const bool rotor_marker = par[10] > par[4], stator_marker = par[10] < par[4];
  for (const std::string& said : magnet_n_fit(d)) write_mess(said);
  if (const std::string room = magnet_n_room(d); !room.empty()) {
    write_mess(room);
    ierr = 1;
    return;
  }
  // What is built goes back into the parameters, so that the history shows it.
  if (d.nr > 0) {
    par[7] = static_cast<float>(d.bmr * 1000.0);
    par[10] = static_cast<float>(d.nr);
  }
  if (d.ns > 0) {
    par[2] = static_cast<float>(d.bms * 1000.0);
    par[4] = static_cast<float>(d.ns);
  }

  long last_elements = 31500;
  int retries = 0;
  for (;;) {
    MaNPass pass(par, gpar, ipar, d);
    pass.numel0 = numel0;
    pass.entry_pick = entry_pick;
    pass.rotor_marker = rotor_marker;
    pass.stator_marker = stator_marker;
    pass.retries = retries;
    MaNOutcome outcome = MaNOutcome::built;
    int pass_err = 0;
    run_restoring_on_error(
        [&] {
          outcome = pass.run();
          const bool undone = outcome == MaNOutcome::mesh_failed ||
                              outcome == MaNOutcome::copy_failed ||
                              outcome == MaNOutcome::over_budget;
          if (undone) pass_err = 1;
        },
        pass_err);
    if (outcome == MaNOutcome::over_budget) {
      redraw_pictures();
      if (pass.elements == last_elements) ++retries;
      last_elements = pass.elements;
      rec.inside_diam = 0.0f;
      d.k += d.k > 2.5 ? 0.5 : 0.25;
      par[12] = static_cast<float>(d.k);
      continue;
    }
    if (outcome == MaNOutcome::mesh_failed) {
      write_mess(kMaNMeshFailed);
      ierr = 1;
    } else if (outcome == MaNOutcome::copy_failed) {
      write_mess(kMaNCopyFailed);
      ierr = 1;
    }
    return;
  }
}

}  // namespace magnet_n_template_detail

void nodechain_ma_n(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace magnet_n_template_detail;
  ierr = 0;
  const MaNPickGuard pick;
  run_restoring_on_error([&] { ma_n_call(par, gpar, ipar, ierr, pick.saved()); }, ierr);
}

}  // namespace quelm::model
