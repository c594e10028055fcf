/*
 * Builds the whole motor in one pass: lim4_dims turns the parameters into dimensions, lim4_check
 * may refuse them, and lim4_layout supplies the chains and regions that are laid, meshed and given
 * materials here. Results go into shared program state: the template record, the machine data, the
 * node-chain state and the winding reference points. Chains must lie before regions are meshed,
 * and regions must be meshed before they get a subregion and a material; the boundary conditions
 * come last. The entry point wraps the run so that an error code restores the model.
 */
#include "model/templates/linmot4_template.h"

#include <array>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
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
#include "model/templates/linmot4_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace linmot4_template_detail {

constexpr int kLim4HistoryGroup = 1;
constexpr int kLim4HistoryEntry = 17;
constexpr float kLim4Pick = 0.01f;
constexpr float kLim4IronMu = 1000.0f;

// The caller's pick distance, given back on every way out.
class Lim4PickGuard {
 public:
  Lim4PickGuard() : saved_(grf::view().max_dist) {}
  ~Lim4PickGuard() { grf::view().max_dist = saved_; }
  // A copy would write the saved distance back a second time, at the end of its own life.
  Lim4PickGuard(const Lim4PickGuard&) = delete;
  Lim4PickGuard& operator=(const Lim4PickGuard&) = delete;

 private:
  float saved_;
};

// Subregion name, subregion colour and material colour of each kind of region.
struct Lim4RegionStyle {
  const char* name;
  int sr_colour;
  int mat_colour;
};

// Air yields an empty name and zero colours; lim4_run skips air before it looks up a style.
Lim4RegionStyle lim4_style(Lim4Region kind) {
  switch (kind) {
    case Lim4Region::stator_yoke: return {"Stjo", 3, 3};
    case Lim4Region::tooth: return {"StZa", 15, 4};
    case Lim4Region::end_piece: return {"end ", 5, 5};
    case Lim4Region::mover_yoke: return {"R-j ", 4, 4};
    case Lim4Region::magnet_odd: return {"P-PO", 1, 1};
    case Lim4Region::magnet_even: return {"N-PO", 2, 2};
    case Lim4Region::air: break;
  }
  return {"", 0, 0};
}

// The parameters into the template record and the machine (lengths in m).
void lim4_intake(const TplPar& par, const TplIpar& ipar, const Lim4Dims& d) {
  TplParamRec& rec = *state().model.tpl_params;
  rec.slot_height = d.h;
  rec.slot_width = d.sw;
  rec.slot_h1 = d.h1;
  rec.yoke_height = d.hj;
  rec.tooth_width = d.tw;
  rec.t_width_end = d.twe;
  rec.length_end = d.le;
  rec.height_end = d.he;
  rec.inside_diam = d.da;
  rec.magn_height = d.hm;
  rec.magn_p_width = d.tp;
  // The width is stored as entered, percent or millimetres, while most lengths here come from d in
  // metres. The node distance below is also the raw parameter.
  rec.magn_width = par[12];
  rec.magn_y_height = d.hjm;
  rec.magn_i_diam = d.di;  // reduced when the air gap was negative
  rec.magn_fill = d.fill;
  rec.nodedist = par[16];
  rec.airgap = d.gt;
  rec.npols_gen = static_cast<float>(d.poles);
  MachineParam& machine = *state().base.machine;
  machine.arm_length = d.iron_length;
  machine.tot_num_slot = ipar[0];
  machine.npols_gen = d.poles;
  machine.num_pol_pair = nint(static_cast<float>(d.poles) / 2.0f);
  TplGeomState& tpl = ndchn_state().tpl;
  // One layer is the starting value; lim4_run raises it to 2 once two coil references have been
  // set.
  tpl.slot_layer_count = 1;
  tpl.airgap_mesh_width = d.s;
  // An odd number of alternating poles repeats with opposite sign, an even number with the same
  // sign, so the two ends need different conditions: 5 poles give 3, 6 poles give 4.
  tpl.period_bcond_kind = d.poles % 2 != 0 ? 3 : 4;
}

// The 80-character summary line: the air-gap node distance and the elements of the model.
std::string lim4_summary(const std::string& dist_text, int elements) {
  // Both numbers are cut or padded to fixed widths, so the text after them stays in its column
  // whatever their length.
  std::string dist6 = dist_text.substr(0, 6);
  dist6.resize(6, ' ');
  std::string count = io::fmt_string("( I6 )", elements);
  count.resize(7, ' ');
  std::string line = " Airgap mesh width: " + dist6 + " [mm]   Elements Model: " + count;
  line.resize(80, ' ');
  return line;
}

void lim4_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  const Lim4Dims d = lim4_dims(par, gpar, ipar);
  // The check runs before lim4_intake and the history call, so refused dimensions reach neither
  // the template record nor the history.
  if (const std::string_view fault = lim4_check(d); !fault.empty()) {
    write_mess(fault);
    ierr = 1;
    return;
  }
  lim4_intake(par, ipar, d);
  control().model_part_idx = 1;
  save_cad_param_history(kLim4HistoryGroup, kLim4HistoryEntry, par, gpar, ipar);

  grf::view().max_dist = kLim4Pick;
  control().coord_system = d.rz ? kCoordRz : kCoordCartesian;
  draw_coord_axes(grf::view().background_colour, 1, 0);
  draw_coord_axes(1, 0, 0);
  // d.s is in metres and the summary in millimetres: 0.0005 becomes 0.5000.
  const std::string dist_text = io::fmt_string("( F6.4 )", 1000.0f * d.s);

  const Lim4Layout lo = lim4_layout(d);
  set_window_extent(lo.win_lo_x, lo.win_lo_y, lo.win_hi_x, lo.win_hi_y, 1);
  for (const TplChain& c : lo.chains) lay_chain(c, 0.0);

  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    cx[i] = static_cast<float>(lo.corners[i].x);
    cy[i] = static_cast<float>(lo.corners[i].y);
  }
  // Without nodes on the chains there is nothing to mesh. The outline alone is the result, ierr
  // stays 0, and materials, coil references and boundary conditions are left out.
  if (control().ndchn_with_nodes == 0) {
    set_window_shifted(4, cx.data(), cy.data(), 1);
    grf_reset_marker();
    return;
  }

  // The regions: meshed, each kind gathered into its one subregion with its material.
  const int curve_key = state().model.tpl_params->mcvkey_yoke;
  const float br = state().model.magnet->remanence;
  const float mu_magnet =
      control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  // One subregion key per Lim4Region value, indexed by the enum, so the size must follow the enum.
  // A key starts at 0 and is handed on to the next region of the same kind, which joins them; the
  // air entry stays unused.
  std::array<int, 7> sr{};
  bool failed = false;
  for (const Lim4Area& a : lo.areas) {
    const auto x = static_cast<float>(a.ref.x), y = static_cast<float>(a.ref.y);
    int status = 0;
    status = mesh_se_at_point(x, y).code;
    // A failure is noted and the loop goes on through the remaining regions; the message and the
    // error code follow once, after the loop.
    if (status != 0) failed = true;
    if (a.kind == Lim4Region::air) continue;
    const Lim4RegionStyle st = lim4_style(a.kind);
    sel_se_subregion(x, y, 0, sr[static_cast<std::size_t>(a.kind)], st.name, st.sr_colour);
    if (a.kind == Lim4Region::magnet_odd || a.kind == Lim4Region::magnet_even) {
      // Both magnet kinds share one remanence value and differ in its sign, which gives the
      // alternating poles.
      const float sign = a.kind == Lim4Region::magnet_odd ? 1.0f : -1.0f;
      def_magnet_at(x, y, st.mat_colour, sign * br, mu_magnet, 0.0f, 1.0f, 1.0f);
    } else {
      def_mat_fm_full(x, y, st.mat_colour, curve_key, kLim4IronMu);
    }
  }
  if (failed) {
    write_mess(kLim4MeshFailed);
    ierr = 1;
    return;
  }

  // The slots of the first two pitches carry the coil references.
  CoilRefPoints& refs = windings().coil_ref_points;
  for (int i = 0; i < lo.coil_ref_count; ++i) {
    const auto u = static_cast<std::size_t>(i);
    refs.x[u] = static_cast<float>(lo.coil_refs[u].x);
    refs.y[u] = static_cast<float>(lo.coil_refs[u].y);
    draw_symbol(refs.x[u], refs.y[u], i == 0 ? 1 : 4, 3);
  }
  if (lo.coil_ref_count > 1) ndchn_state().tpl.slot_layer_count = 2;

  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  draw_all_se(2);

  // The two ends in the direction of motion are periodic; the mover side and the back of the
  // stator hold value zero.
  {
    // The corners run (x3, L), (xa, L), (xa, 0), (x3, 0). The first line therefore follows x = xa
    // from y = L down to 0, the second x = x3 from 0 up to L. The calls are chained, so the first
    // failure skips the rest and ends the run with ierr 1.
    float ax = cx[1], ay = cy[1], bx = cx[1], by = cy[2];
    float px = cx[3], py = cy[3], qx = cx[0], qy = cy[0];
    if (def_bcond_segments_2(cx, cy, ndchn_state().tpl.period_bcond_kind, 1) != 0 ||
        def_bcond_line(ax, ay, bx, by) != 0 || def_bcond_line(px, py, qx, qy) != 0) {
      ierr = 1;
      return;
    }
  }

  if (d.slots > 0) {
    write_mess_at(23, 1, -80, " ");
    write_mess_at(23, 1, 5, lim4_summary(dist_text, get_numel()));
  }
}

}  // namespace linmot4_template_detail

void nodechain_lim(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace linmot4_template_detail;
  ierr = 0;
  // Declared ahead of the run, the guard is destroyed after run_restoring_on_error has returned,
  // so the pick distance is put back last, on success and on error alike.
  const Lim4PickGuard pick;
  run_restoring_on_error([&] { lim4_run(par, gpar, ipar, ierr); }, ierr);
}

}  // namespace quelm::model
