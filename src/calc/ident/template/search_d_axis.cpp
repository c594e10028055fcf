#include "calc/ident/template/search_d_axis.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/ident/template/daxis_m_file.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/angle_turns.h"
#include "model/materials/material_assignment.h"
#include "model/db/db_snapshots.h"

namespace quelm::calc {

namespace search_d_axis_detail {

float daxis_node_radius(int node) {
  float x = 0.0f, y = 0.0f;
  model::node_xy(node, x, y);
  return std::hypot(x, y);
}

}  // namespace search_d_axis_detail

namespace sdd = search_d_axis_detail;

float outer_gap_radius(int element, float radius) {
  model::EleNodes nodes{};
  int key = element;
  const int count = model::read_ele_nd(model::kByKey, key, nodes);
  float r = 0.0f;
  for (int i = 0; i < count; ++i) {
    r = search_d_axis_detail::daxis_node_radius(nodes[static_cast<std::size_t>(i)]);
    if (r > radius) break;
  }
  return r;
}

void outer_side_ideal_iron(float r_out, float far_limit, int fill_colour) {
  ControlState& c = control();
  SolverControl& sc = *state().calc.solver;
  const int nonlin = c.nonlin_flag;
  const std::int32_t maxit = sc.maxit, watch = sc.watch_element;
  // The superelements and their centres first: reading elements and assigning materials
  // move the cursor.
  struct OuterSe {
    std::int32_t key;
    float cx, cy;
  };
  std::vector<OuterSe> outer;
  const int count = model::get_numse();
  std::vector<std::int32_t> all;
  for (int i = 0; i < count; ++i) {
    int se = 0;
    model::set_septr(i == 0 ? model::kFirstRecord : model::kNextRecord, se);
    if (se <= 0) break;
    all.push_back(se);
  }
  for (std::int32_t se : all) {
    float r = 0.0f, cx = 0.0f, cy = 0.0f;
    mean_radius_se(se, r, cx, cy);
    // A superelement without elements has no centre to put the material at.
    if (r > r_out && r < far_limit && r < kNoElementsRadius) outer.push_back({se, cx, cy});
  }
  for (const OuterSe& o : outer)
    model::def_mat_fm_full(o.cx, o.cy, kIdealIronColour, 0, kIdealIronMuR);
  for (const OuterSe& o : outer) model::draw_se_fill(model::kByKey, o.key, fill_colour, 1);
  c.nonlin_flag = nonlin;
  sc.maxit = maxit;
  sc.watch_element = watch;
}

int search_d_axis(float& phi_d) {
  phi_d = 0.0f;
  const float radius = state().base.machine->fc_radius;
  std::vector<std::int32_t> gap;
  if (find_ele_at_radius(kEleAcross, radius, gap) == 0 || gap.empty()) {
    write_mess(" No air-gap elements at the force-path radius ");
    return kDAxisNoAirgap;
  }
  // The currents, the ideal iron and the solution of the search go again at the end.
  const model::ModelSnapshot kept = model::ModelSnapshot::take();
  std::vector<std::int32_t> windings;
  zero_wdg_currents(windings);
  outer_side_ideal_iron(outer_gap_radius(gap.front(), radius), kNoElementsRadius,
                        kIdealIronColour);

  int status = 0;
  status = calc_field_mag().code;
  int n = 0, m = 1;
  std::vector<std::int32_t> keys;
  float mean = 0.0f, offset = 0.0f;
  std::vector<float> amplitudes, phases, angles, potentials;
  if (status == 0) {
    const int found = calc_airgap_harmonics(radius, n, keys, m, mean, amplitudes, phases, angles,
                                            potentials, offset);
    if (found == 1 || keys.empty() || phases.empty()) status = kDAxisNoAirgap;
  }
  if (status == 0) {
    float phase = phases.front();
    phi_d = model::norm_angle_2pi(phase);
    const float r1 = sdd::daxis_node_radius(keys.front());
    // The analysis may have continued the curve over a whole period: the file holds the nodes.
    // PHI_D is found whether or not the file could be made (its reason is then on the message
    // line): the file only shows the analysed curve, the identification goes on with the angle.
    (void)gen_daxis_m_file(static_cast<int>(keys.size()), angles, potentials, mean,
                           amplitudes.front(), phi_d, offset, r1);
  }
  kept.put_back();
  return status;
}

}  // namespace quelm::calc
