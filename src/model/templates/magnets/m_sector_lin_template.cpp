/*
 * Builds the magnet row in the current model through repeated passes. The public entry keeps the
 * linear-motor words and the remanence, then hands over to msl_call, which runs one MslPass after
 * another. A pass reads the stator's record, derives the dimensions, lays and meshes half a pole,
 * mirrors it and estimates the size of the whole row before copying anything. A pass over the
 * element budget is undone and repeated with a larger node distance in par[13]; any other outcome
 * ends the loop. Only then are the poles copied, the magnets assigned and the ends closed, in that
 * order.
 */
#include "model/templates/magnets/m_sector_lin_template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/magnets/m_sector_lin_layout.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/template_window.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace m_sector_lin_template_detail {

constexpr int kMslHistoryGroup = 3;
constexpr int kMslHistoryEntry = 9;
// In force from the moment a pass has accepted its parameters until MslPickGuard gives the
// caller's value back.
constexpr float kMslPick = 0.0001f;
constexpr int kMslIronColour = 4;
constexpr int kMslIronSrColour = 15;
constexpr float kMslIronMu = 1000.0f;
constexpr int kMslMarkColour = 3;
constexpr int kMslMarkSymbol = 3;
constexpr std::size_t kMslRegionIndex = 5;
// Compared with <=, so a pass may still report over_budget with retries at 0, 1 or 2; at 3 the row
// is built whatever its size.
constexpr int kMslMaxRetries = 2;
// Stands in for the previous pass's element count before there is one; a first pass with exactly
// this many elements already counts as a repeat.
constexpr int kMslFirstLastCount = 31500;

// The caller's pick distance, given back on every way out.
class MslPickGuard {
 public:
  // The value is read at construction, so the guard has to exist before a pass sets kMslPick.
  MslPickGuard() : saved_(grf::view().max_dist) {}
  ~MslPickGuard() { grf::view().max_dist = saved_; }
  // Not copyable: a second guard would write the saved distance back at the end of its own life,
  // possibly in the middle of a build.
  MslPickGuard(const MslPickGuard&) = delete;
  MslPickGuard& operator=(const MslPickGuard&) = delete;

 private:
  float saved_;
};

// The layout works in double precision, while the mesh, material and boundary calls here are given
// single precision.
FloatPoint msl_float(TplPoint p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

void msl_mark(TplPoint p) {
  draw_symbol(static_cast<float>(p.x), static_cast<float>(p.y), kMslMarkColour, kMslMarkSymbol);
}

// What the linear stator left, read in row coordinates. A stator drawn without nodes has no
// corners: its line is then taken from its reference corner and length.
MslStator msl_read_stator(bool rz) {
  const TemplateState& front = *state().model.templates;
  const LinmotGeom& g = front.linmot_geom;
  MslStator s;
  s.ls = g.length;
  s.xs = g.x0;
  s.ys = g.y0;
  s.r = front.linmot_airgap;
  s.cells = ndchn_state().tpl.tpl_counts[1];
  s.airgap_nodes = g.airgap_nodes;
  s.end_nodes = g.edge_nodes;
  // Corner 0 lies on the stator back, corners 1 and 2 are the two ends of the air-gap line; in r-z
  // the stored x and y change places.
  const auto row = [&](std::size_t i) {
    return rz ? TplPoint{g.corner_y[i], g.corner_x[i]} : TplPoint{g.corner_x[i], g.corner_y[i]};
  };
  if (row(2).x > row(1).x) {
    s.x_start = static_cast<float>(row(1).x);
    s.x_end = static_cast<float>(row(2).x);
    s.y_line = static_cast<float>(row(1).y);
    s.y_back = static_cast<float>(row(0).y);
  } else {
    s.x_start = s.xs;
    s.x_end = s.xs + s.ls;
    s.y_line = s.ys;
    // Without corners the back coincides with the air-gap line, so the stator has no height here.
    s.y_back = s.ys;
  }
  return s;
}

// The start of a run: an empty model clears the markers and the air-gap words. A model that
// holds the linear stator keeps its mesh: the row completes it.
int msl_start() {
  TplGeomState& tpl = ndchn_state().tpl;
  const int numel0 = get_numel();
  // Up to two elements still count as an empty model. The zero height reference matters later:
  // run() fills it only when it finds 0, so a value left by an earlier template in a filled model
  // stays.
  if (numel0 <= 2) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_height_ref = 0.0f;
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[1] = 0;
  }
  return numel0;
}

// Only over_budget makes msl_call try again, and it leaves ierr alone. Both refused and failed
// come with ierr = 1, which makes the entry function put the kept words back.
enum class MslOutcome { built, refused, failed, over_budget };

// One build of the row (repeated with a coarser node distance over the element budget).
struct MslPass {
  // References to the caller's arguments: the corrected magnet width and the error code reach the
  // caller directly.
  TplPar& par;
  TplGpar& gpar;
  TplIpar& ipar;
  int& ierr;
  int numel0 = 0;
  int retries = 0;
  bool no_stator = false;  // refused for want of a linear stator
  int elements = 0;        // the element count the budget was judged on
  MslBudget budget;
  // Handed to sel_se_subregion for each iron area of the pass, so they share one number; a new
  // pass starts from 0 again.
  int iron_sr = 0;

  MslOutcome run();
  MslOutcome fail(std::string_view message) {
    write_mess(message);
    ierr = 1;
    return MslOutcome::failed;
  }
  bool mesh_areas(const MslPole& pole, int curve_key);
  void magnets(const MslDims& d, const MslPole& pole);
  bool ends(const MslEnds& e);
};

// Goes on after an area that fails to mesh and reports the failure at the end. Magnet areas are
// only meshed here, because their polarity differs from pole to pole and is set in magnets() after
// the copying. Iron gets its subregion and material now, before mirroring; no later step of the
// pass assigns iron.
bool MslPass::mesh_areas(const MslPole& pole, int curve_key) {
  bool ok = true;
  for (const MslArea& a : pole.areas) {
    const FloatPoint m = msl_float(a.at);
    int status = 0;
    status = mesh_se_at_point(m.x, m.y).code;
    if (status != 0) ok = false;
    if (a.kind != MslRegion::iron) continue;
    sel_se_subregion(m.x, m.y, 0, iron_sr, "Iron", kMslIronSrColour);
    def_mat_fm_full(m.x, m.y, kMslIronColour, curve_key, kMslIronMu);
  }
  return ok;
}

// The two magnet groups: the odd poles with +Br, the even ones with -Br; each magnet is two
// superelements, one on each side of the pole centre line.
void MslPass::magnets(const MslDims& d, const MslPole& pole) {
  const float mu = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  // Parallel: across the row (the flux-concentration magnets along it, between their iron
  // pieces); Halbach: the pole-pair count with the sign of the orientation word.
  float angle = 0.0f, kind = 1.0f;
  if (d.halbach) {
    // Integer division gives the pole pairs: 10 poles with a negative orientation sign give -5.
    angle = d.ori_sign * static_cast<float>(d.poles / 2);
    kind = 3.0f;
  } else {
    const bool across = d.type == 1;
    // For type 1 this gives 90 in x-y and 0 in r-z, where the coordinates are exchanged; for type
    // 2 it is the reverse, 0 in x-y and 90 in r-z.
    angle = across != d.rz ? 90.0f : 0.0f;
  }
  const int first = tpl_first_group_count(d.generated);
  const std::array<TplPoint, 2> s1 = pole.magnet_samples;
  // MslPole has samples for the first magnet only, so the second magnet is reached from the first
  // sample by one pole width, and its other point lies a third of the magnet width further on.
  const std::array<TplPoint, 2> s2{TplPoint{s1[0].x + d.tp, s1[0].y},
                                   TplPoint{s1[0].x + d.tp + d.bm / 3.0, s1[0].y}};
  int sr1 = 0, sr2 = 0;
  TplPoint last1 = s1[0];
  for (int i = 0; i < d.generated; ++i) {
    const bool group1 = i % 2 == 0;
    const int j = i / 2;
    const std::array<TplPoint, 2>& s = group1 ? s1 : s2;
    if (group1 && j >= first) continue;
    for (const TplPoint& sample : s) {
      // Magnets of one group are two pole widths apart: i = 4 is group 1 with j = 2, shifted by 4
      // tp, which is the fifth pole.
      const TplPoint row{sample.x + 2.0 * j * d.tp, sample.y};
      const FloatPoint m = msl_float(msl_model(d, row));
      sel_se_subregion(m.x, m.y, 0, group1 ? sr1 : sr2, "PMag", group1 ? 1 : 2);
      def_magnet_at(m.x, m.y, group1 ? 1 : 2, group1 ? d.br : -d.br, mu, angle, d.lrel, kind);
    }
    // Remembers a point in the last group 1 magnet assigned; the reference table below stores it
    // with that group's subregion number.
    if (group1) last1 = TplPoint{s1[0].x + 2.0 * j * d.tp, s1[0].y};
  }
  SrRefTable& table = ndchn_state().tpl.sr_ref_table;
  const FloatPoint ref = msl_float(msl_model(d, last1));
  table.entry(kMslRegionIndex) = {sr1, ref.x, ref.y, 6, 1, 0};
  table.counts = {static_cast<int>(kMslRegionIndex), static_cast<int>(kMslRegionIndex)};
}

// The band, the closing chains and regions and the boundary of the whole model.
bool MslPass::ends(const MslEnds& e) {
  // Chains come first because the regions meshed below are bounded by them; the first chain that
  // cannot be laid ends the step.
  for (const TplChain& c : e.chains) {
    if (!lay_chain(c, 0.0)) return false;
  }
  bool ok = true;
  for (const std::vector<TplPoint>* list : {&e.air, &e.band_air}) {
    for (const TplPoint& p : *list) {
      const FloatPoint m = msl_float(p);
      if (list == &e.band_air) msl_mark(p);
      int status = 0;
      status = mesh_se_at_point(m.x, m.y).code;
      if (status != 0) ok = false;
    }
  }
  if (!ok) return false;
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  AirgapCorners& corners = ndchn_state().tpl.airgap_corners;
  for (int i = 0; i < 4; ++i) {
    const FloatPoint g = msl_float(e.gap_corners[static_cast<std::size_t>(i)]);
    // px and py count the corners from 0, set_far counts them from 1.
    corners.px(i) = g.x;
    corners.py(i) = g.y;
    const FloatPoint f = msl_float(e.far_corners[static_cast<std::size_t>(i)]);
    corners.set_far(i + 1, f.x, f.y);
  }
  for (const TplPoint& p : e.gap_corners) msl_mark(p);
  for (const TplPoint& p : e.far_corners) msl_mark(p);

  // Value zero on the yoke bottom and on the stator back; alike ends coupled.
  std::array<float, 4> fx{}, fy{};
  for (std::size_t i = 0; i < 4; ++i) {
    const FloatPoint f = msl_float(e.far_corners[i]);
    fx[i] = f.x;
    fy[i] = f.y;
  }
  {
    float ax = fx[1], ay = fy[1], bx = fx[2], by = fy[2];
    if (def_bcond_line(ax, ay, bx, by) != 0) return false;
    float cx = fx[3], cy = fy[3], qx = fx[0], qy = fy[0];
    if (def_bcond_line(cx, cy, qx, qy) != 0) return false;
  }
  // The kind was chosen in run() from the number of poles in the row, so that word must be set
  // before this point. Ends that are not alike are left uncoupled, which counts as success.
  return !e.periodic || def_bcond_segments(fx, fy, ndchn_state().tpl.period_bcond_kind) == 0;
}

MslOutcome MslPass::run() {
  TplGeomState& tpl = ndchn_state().tpl;
  TemplateState& front = *state().model.templates;
  TplParamRec& rec = *state().model.tpl_params;
  LinmotGeom& geom = front.linmot_geom;

  // The plane: r-z when asked for or when the model is already in it.
  const bool rz = control().coord_system == kCoordRz || std::abs(par[12]) == 2.0f;
  const MslStator st = msl_read_stator(rz);
  const MslDims d = msl_dims(par, ipar, st, rz);
  rec.pole_width = d.tp;
  rec.airgap = d.ag;
  // A height already recorded by an earlier template is kept as the reference.
  if (tpl.airgap_height_ref == 0.0f) tpl.airgap_height_ref = d.ag;
  redraw_pictures();
  switch_coord_system(rz ? kCoordRz : kCoordCartesian);

  // Checked before the pole counts and dimensions, so a missing stator is the reason reported even
  // when other parameters are bad too.
  if (st.ls <= 1e-6f) {
    no_stator = true;
    write_mess(kMslNoStator);
    ierr = 1;
    return MslOutcome::refused;
  }
  tpl.tpl_counts[2] = d.poles;
  tpl.tpl_counts[3] = d.generated;
  MachineParam& machine = *state().base.machine;
  machine.npols_gen = d.generated;
  machine.num_pol_pair = d.poles / 2;
  // The magnets alternate, so after an odd number of poles the next one would have the opposite
  // polarity to the first, after an even number the same: G = 3 gives kind 3, G = 4 gives kind 4.
  tpl.period_bcond_kind = d.generated % 2 != 0 ? 3 : 4;
  if (d.generated < 1 || d.poles < 1) {
    write_mess(kMslNoPoles);
    ierr = 1;
    return MslOutcome::refused;
  }
  if (d.tp <= 1e-6f || d.hm <= 1e-6f || d.bm <= 1e-6f) {
    write_mess(kMslNoMagnet);
    ierr = 1;
    return MslOutcome::refused;
  }
  geom.period_mm = 2.0f * std::abs(par[4]);
  // Has to come before par[3] is overwritten, since the message quotes the width as entered: a
  // positive value is a percentage, otherwise millimetres.
  if (d.width_cut)
    write_mess(" m.magn_width = " + number_text(std::abs(par[3])) + (par[3] > 0.0f ? " %" : " mm") +
               " wider than the pole: cut to 98 % of m.pole_width ");
  par[3] = d.par4;
  control().model_part_idx = 2;
  // Saved after the correction, so the history holds the width that is built.
  save_cad_param_history(kMslHistoryGroup, kMslHistoryEntry, par, gpar, ipar);
  grf::view().max_dist = kMslPick;

  geom.row_length = d.lg;
  switch (d.gap_case) {
    case MslCase::stator_gap:
      rec.airgap = d.r;
      // The stator's node count is taken over only if the stator is at least as long as the row.
      if (st.ls >= d.lg) geom.airgap_nodes_copy = geom.airgap_nodes;
      break;
    case MslCase::own_gap:
      // msl_read_stator reads this same word, so a later build finds the height as if the stator
      // had left it.
      front.linmot_airgap = d.r;
      break;
    case MslCase::no_gap:
      write_mess(kMslNoAirgap);
      rec.airgap = 0.001f;
      break;
  }
  tpl.airgap_mesh_width = d.a;
  const std::string mesh_text = io::fmt_string("( F6.4 )", 1000.0f * d.a);

  // The half pole, meshed, and its mirror image.
  const MslPole pole = msl_pole(d);
  set_window_extent(pole.win_lo_x, pole.win_lo_y, pole.win_hi_x, pole.win_hi_y, 1);
  // Without nodes only the outline is made: chains, mirror image and copies, but no mesh, budget
  // check, magnets or closed ends.
  const bool nodes = control().ndchn_with_nodes != 0;
  for (const TplChain& c : pole.chains) {
    if (!lay_chain(c, 0.0)) return fail(kMslMeshFailed);
  }
  if (nodes && !mesh_areas(pole, current_curve_key())) return fail(kMslMeshFailed);
  {
    FloatPoint a = msl_float(pole.mirror_axis[0]), b = msl_float(pole.mirror_axis[1]);
    if (nodes) {
      msl_mark(pole.mirror_axis[0]);
      msl_mark(pole.mirror_axis[1]);
    }
    int status = 0;
    mirror_ndchn(a.x, a.y, b.x, b.y, status);
    if (status > 0) return fail(kMslMirrorFailed);
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  if (nodes) {
    FloatPoint a = msl_float(pole.bottom[0]), b = msl_float(pole.bottom[1]);
    // This failure ends the pass without a message from here, unlike the ones that go through
    // fail().
    if (def_bcond_line(a.x, a.y, b.x, b.y) != 0) {
      ierr = 1;
      return MslOutcome::failed;
    }
  }
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    const FloatPoint c = msl_float(pole.corners[i]);
    cx[i] = c.x;
    cy[i] = c.y;
    if (nodes) msl_mark(pole.corners[i]);
  }

  // The copies are made only for a row within the element budget.
  if (nodes) {
    elements = get_numel();
    // One meshed pole stands for all of them: with 5000 elements before and 9000 now, 12 poles
    // project to 5000 + 4000 * 12 = 53000, over the default 52500 for a larger model. The band and
    // the closing regions are not part of the estimate.
    const long projected =
        numel0 + static_cast<long>(elements - numel0) * static_cast<long>(d.generated);
    if (msl_element_budget(numel0, budget) < projected && retries <= kMslMaxRetries)
      return MslOutcome::over_budget;
  }
  if (d.generated > 1) {
    // The call gets its own corner arrays, so cx and cy still describe the first pole for the
    // window below.
    std::array<float, 4> kx = cx, ky = cy;
    int status = 0;
    translate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3],
                         d.generated - 1, status);
    if (status != 0) return fail(kMslCopyFailed);
  }
  if (!nodes) {
    set_window_shifted(4, cx.data(), cy.data(), d.generated);
    grf_reset_marker();
    return MslOutcome::built;
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();

  // Needs the copied poles in place, because each magnet is found by a point inside it.
  magnets(d, pole);
  {
    // The row's corners: the top at the pole edge and the yoke bottom at both ends.
    const float y3 = pole.y3, right = d.x0 + d.lg;
    for (TplPoint p : {TplPoint{d.x0, y3}, TplPoint{d.x0, d.yy}, TplPoint{right, d.yy},
                       TplPoint{right, y3}})
      msl_mark(msl_model(d, p));
  }
  // The same message covers a chain, a region or a boundary condition that failed in ends().
  if (!ends(msl_ends(d, pole, st))) return fail(kMslMeshFailed);

  const int total = get_numel();
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, tpl_summary_line(mesh_text, total - numel0, total));
  return MslOutcome::built;
}

// Repeats the pass until it is no longer over budget. numel0 is taken once and stays valid, since
// an over-budget pass is undone before the next starts.
void msl_call(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr, bool& no_stator,
              const MslBudget& budget) {
  const int numel0 = msl_start();
  int retries = 0, last_count = kMslFirstLastCount;
  for (;;) {
    MslPass pass{.par = par, .gpar = gpar, .ipar = ipar, .ierr = ierr, .numel0 = numel0,
                 .retries = retries, .budget = budget};
    MslOutcome outcome = MslOutcome::built;
    // Separate from ierr, so this inner restore acts on an over-budget pass only; refusals and
    // failures are left to the restore in the entry function.
    int pass_err = 0;
    run_restoring_on_error(
        [&] {
          outcome = pass.run();
          if (outcome == MslOutcome::over_budget) pass_err = 1;
        },
        pass_err);
    no_stator = pass.no_stator;
    if (outcome != MslOutcome::over_budget) return;
    // Over the budget: the row is built again with a coarser node distance.
    redraw_pictures();
    // A coarser distance that leaves the element count unchanged uses up a retry, which keeps the
    // loop from running on without progress.
    if (pass.elements == last_count) ++retries;
    last_count = pass.elements;
    // Below 0.2 the entered distance counts as 1, and otherwise it is at least 0.5: 0.1 becomes 1,
    // 0.3 becomes 0.5, 1.4 stays.
    const float k = par[13] < 0.2f ? 1.0f : std::max(0.5f, par[13]);
    par[13] = msl_coarser_k(k);
  }
}

}  // namespace m_sector_lin_template_detail

void nodechain_m_sect_linear(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  nodechain_m_sect_linear_budget(par, gpar, ipar, ierr, MslBudget{});
}

void nodechain_m_sect_linear_budget(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                                    const MslBudget& budget) {
  using namespace m_sector_lin_template_detail;
  ierr = 0;
  // Declared ahead of the restoring call, so the pick distance is given back last, after success
  // and failure alike.
  const MslPickGuard pick;
  // The restore covers the model and the template words; the linear-motor words and the magnet
  // data are kept here.
  TemplateState& front = *state().model.templates;
  const LinmotGeom geom0 = front.linmot_geom;
  const float gap0 = front.linmot_airgap;
  MagnetDefaults& magnet = *state().model.magnet;
  const float br0 = magnet.remanence;
  bool no_stator = false;
  run_restoring_on_error([&] { msl_call(par, gpar, ipar, ierr, no_stator, budget); }, ierr);
  if (ierr != 0) {
    front.linmot_geom = geom0;
    front.linmot_airgap = gap0;
    magnet.remanence = br0;
    if (no_stator) {
      // Nothing to build against: the stator's record is cleared.
      LinmotGeom& g = front.linmot_geom;
      // Done after geom0 has been put back; the other way round, the old length would return and
      // the next call would take it for a stator.
      g.length = 0.0f;
      g.row_length = 0.0f;
      g.airgap_nodes = g.airgap_nodes_copy = g.edge_nodes = g.coord_code = 0;
    }
    return;
  }
  // On success the default remanence is left as a magnitude, whatever sign it had.
  magnet.remanence = std::abs(magnet.remanence);
}

}  // namespace quelm::model
