#include "model/templates/magnets/surface_magnet_template.h"

#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_open_check.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/key_point_chains.h"
#include "model/templates/magnets/surface_magnet_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"

namespace quelm::model {

namespace surface_magnet_template_detail {

constexpr int kSmHistoryGroup = 3;
constexpr int kSmHistoryEntry = 5;
// The value of a side's marker: the macro group, as the template dispatcher writes it.
constexpr int kSmPartMarker = kSmHistoryGroup;
constexpr int kSmRotorSlot = 2;
constexpr int kSmFullCircleBc = 100;

// The caller's pick distance, given back on every way out.
class SmPickGuard {
 public:
  SmPickGuard() : saved_(grf::view().max_dist) {}
  ~SmPickGuard() { grf::view().max_dist = saved_; }
  SmPickGuard(const SmPickGuard&) = delete;
  SmPickGuard& operator=(const SmPickGuard&) = delete;

 private:
  float saved_;
};

void sm_lay(SmOp& o) {
  const int n = static_cast<int>(o.r.size());
  int status = 0;
  switch (o.kind) {
    case SmOpKind::points:
      def_nc_points(n, o.r, o.phi, o.mode, status);
      break;
    case SmOpKind::points_mirror:
      def_nc_points_mirror(n, o.r, o.phi, 0.0f, o.axis);
      break;
    case SmOpKind::line:
      ndchn_line(o.x1, o.y1, o.x2, o.y2, o.nodes, 0.0f);
      break;
  }
}

void sm_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  template_prologue();
  TplGeomState& tpl = ndchn_state().tpl;
  // A complete machine in a script starts afresh, an empty model clears the air-gap words; a
  // model with a part keeps its air-gap height.
  const int numel0 = tpl_start_up_reset();
  const SmDims given = sm_dims(par, gpar, ipar);
  tpl.tpl_counts[2] = given.total;
  tpl.tpl_counts[3] = given.generated;
  if (tpl.airgap_height_ref == 0.0f) tpl.airgap_height_ref = given.h_ag;
  if (given.total > 0 && given.total == given.generated) tpl.tpl_full_circle = 1;

  const SmModelWords words{tpl.airgap_band_flags[0] != 0, tpl.airgap_angle_step};
  SmPlan plan = sm_plan(par, gpar, ipar, words);
  if (!plan.refusal.empty()) {
    write_mess(plan.refusal);
    ierr = 1;
    return;
  }
  const SmDims& d = plan.d;
  control().model_part_idx = kSmRotorSlot;
  save_cad_param_history(kSmHistoryGroup, kSmHistoryEntry, par, gpar, ipar);
  switch_coord_system(kCoordPolar);
  set_window_sector(d.total, d.generated, d.theta0, d.r_i, d.r_out);
  for (const std::string& note : plan.notes) write_mess(note);

  // The air-gap step: the first part with a mesh height builds the layers, a later one
  // keeps the stored step.
  const SmStep& st = plan.step;
  if (st.build_band) tpl.airgap_band_flags[0] = 1;
  tpl.airgap_angle_step = st.stored_step;
  tpl.airgap_mesh_width = st.step;

  bool fine = false;
  for (SmOp& o : plan.ops) {
    if (o.fine_pick && !fine) {
      tpl.airgap_mesh_width = d.tau / static_cast<float>(st.n_ag);
      grf::view().max_dist *= 0.1f;
      fine = true;
    }
    sm_lay(o);
  }
  if (plan.layers) tpl.airgap_mesh_width = d.tau / static_cast<float>(st.n_ag);

  AirgapCorners& corners = tpl.airgap_corners;
  for (std::size_t k = 0; k < plan.corners.size(); ++k) {
    if (!plan.corners[k].set) continue;
    corners.px(static_cast<int>(k)) = plan.corners[k].x;
    corners.py(static_cast<int>(k)) = plan.corners[k].y;
    draw_symbol(plan.corners[k].x, plan.corners[k].y, k % 2 == 0 ? 2 : 4, 3);
  }

  if (control().ndchn_with_nodes != 0) {
    std::string message;
    // Chains with an open end leave the model unmeshed without a failure of the mesh, whose
    // check of them asks the designer (a box that ends a script): refused before it.
    if (check_open_ndchn(0, message) != 0) {
      write_mess(kSmOpenChains);
      ierr = 1;
      return;
    }
    if (mesh_all_regions(message) != 0) {
      write_mess(kSmMeshFailed);
      ierr = 1;
      return;
    }
  }
  tpl.period_bcond_kind = kSmFullCircleBc;
  // The part built marks its side, as every stator and rotor template does: the bounds of the
  // part built next, the join and the menus read it.
  if (plan.stator_side) tpl.stator_rotor_present[0] = kSmPartMarker;
  if (plan.rotor_side) tpl.stator_rotor_present[1] = kSmPartMarker;
  const int numel = get_numel();
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, tpl_summary_line(st.text, numel - numel0, numel, 6));
  tpl.tpl_done_flag = 1;
}

}  // namespace surface_magnet_template_detail

void nodechain_ma(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace surface_magnet_template_detail;
  ierr = 0;
  const SmPickGuard pick;
  run_restoring_on_error([&] { sm_run(par, gpar, ipar, ierr); }, ierr);
}

}  // namespace quelm::model
