#include "model/cad/cad_muster1.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "model/draw/chain_drawing.h"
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
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

int muster1_count(double length, double step) {
  if (length <= 1e-6) return 0;
  return std::max(2, static_cast<int>(std::lround(length / step + 1.0)));
}

namespace cad_muster1_detail {
namespace {

constexpr float kYokeMu = 1000.0f;
constexpr int kYokeColour = 4;

// The pick distance while the part is laid; restored on every way out.
class PickDistance {
 public:
  explicit PickDistance(float value) : saved_(grf::view().max_dist) {
    grf::view().max_dist = value;
  }
  ~PickDistance() { grf::view().max_dist = saved_; }
  PickDistance(const PickDistance&) = delete;
  PickDistance& operator=(const PickDistance&) = delete;

 private:
  float saved_;
};

struct Pitch {
  double ra = 0, ri = 0, hm = 0, g = 0;
  double alpha0 = 0, tau = 0;
  // The point r at angle phi of the pitch, turned by alpha0 (once).
  std::array<float, 2> at(double r, double phi) const {
    return {static_cast<float>(r * std::cos(alpha0 + phi)),
            static_cast<float>(r * std::sin(alpha0 + phi))};
  }
};

void line(const Pitch& p, double r1, double phi1, double r2, double phi2, int nodes) {
  // The unturned points and the turn alpha0.
  float x2 = static_cast<float>(r2 * std::cos(phi2)), y2 = static_cast<float>(r2 * std::sin(phi2));
  ndchn_line(static_cast<float>(r1 * std::cos(phi1)), static_cast<float>(r1 * std::sin(phi1)), x2,
             y2, nodes, static_cast<float>(p.alpha0));
}

void arc(const Pitch& p, double r, int nodes) {
  float r1 = static_cast<float>(r), phi1 = 0.0f, r2 = r1, phi2 = static_cast<float>(p.tau);
  ndchn_arc_center(r1, phi1, r2, phi2, nodes, static_cast<float>(p.alpha0));
}

bool mesh_at(std::array<float, 2> q) {
  int status = 0;
  status = mesh_se_at_point(q[0], q[1]).code;
  return status == 0;
}

struct Run {
  std::string& message;
  int& ierr;
  // The value zero of the inner arc was refused: the build stops with the model as built.
  bool bcond_refused = false;
  void fail(std::string_view text) {
    write_mess(text);
    message = blank_pad(text, kMuster1MessageLength);
    ierr = 1;
  }
};

void build(TplPar& par, TplGpar& gpar, TplIpar& ipar, Run& run) {
  const int numel0 = get_numel();
  Pitch p;
  p.ra = par[0] * 0.001;
  p.ri = par[1] * 0.001;
  p.hm = par[2] * 0.001;
  const int orientation = static_cast<int>(std::lround(par[3]));
  const double nd = par[4];
  p.g = par[5] * 0.001;
  const int mesh_gap = static_cast<int>(std::lround(par[6]));
  const int poles = ipar[0];
  const int held = ipar[1];

  TplGeomState& tpl = ndchn_state().tpl;
  MachineParam& machine = *state().base.machine;
  tpl.tpl_radii = {static_cast<float>(p.ra), static_cast<float>(p.ri)};
  tpl.tpl_counts[2] = poles;
  tpl.tpl_counts[3] = held;
  machine.npols_gen = held;
  machine.num_pol_pair = poles / 2;
  tpl.period_bcond_kind = held % 2 != 0 ? 3 : 4;
  p.alpha0 = static_cast<double>(gpar[2]) * kPiD / 180.0;
  p.tau = kTwoPiD / poles;
  const PickDistance pick(1e-4f);

  // The air-gap node step and the element size.
  tpl.airgap_mesh_width = static_cast<float>(0.7 * p.g);
  float delta = 0.0f;
  calc_airgap_mesh_step(tpl.airgap_mesh_width, static_cast<float>(p.ra), delta);
  const double w = p.ra * delta;
  tpl.airgap_mesh_width = static_cast<float>(w);
  const std::string step_text = io::fmt_string("( F6.4 )", delta * 180.0f / kPi);
  const double h = nd <= 1.0 ? 2.8 * w * nd : 2.8 * w * std::pow(nd, 0.6);

  set_window_extent(static_cast<float>(p.ri * std::cos(p.alpha0 + p.tau)),
                    static_cast<float>(p.ri * std::sin(p.alpha0)),
                    static_cast<float>(p.ra * std::cos(p.alpha0)),
                    static_cast<float>(p.ra * std::sin(p.alpha0 + p.tau)), 1);
  redraw_pictures();

  const int n_a = muster1_count(p.ra - p.hm - p.ri, h);
  const int n_m = muster1_count(p.hm, 2.0 * w);
  const int n_r = muster1_count(p.ra * p.tau, w);
  const int n_y = muster1_count(p.ri * p.tau, h);
  const double rm = p.ra - p.hm;

  // The chains of the pitch; the yoke, then the magnet ring.
  line(p, rm, 0.0, p.ri, 0.0, n_a);
  line(p, rm, p.tau, p.ri, p.tau, n_a);
  line(p, rm, 0.0, p.ra, 0.0, n_m);
  line(p, p.ra, p.tau, rm, p.tau, n_m);
  arc(p, p.ra, n_r);
  arc(p, rm, n_r);
  arc(p, p.ri, n_y);
  const std::array<float, 2> p0 = p.at(p.ri, 0.0);
  // The yoke is found in the middle of its ring sector: the centre of the corners P0, P1 and P4
  // falls inside the yoke's inner circle when the pitch is wide (four poles and a shaft of more
  // than half the magnet radius, as the default set has).
  const std::array<float, 2> yoke = p.at((p.ri + rm) / 2.0, p.tau / 2.0);
  const bool nodes = control().ndchn_with_nodes != 0;
  if (nodes && !mesh_at(yoke)) return run.fail(kMuster1MeshFailed);
  int sr = 0;
  sel_se_subregion(yoke[0], yoke[1], 0, sr, "YOKE", kYokeColour);
  def_mat_fm_full(yoke[0], yoke[1], kYokeColour, state().model.tpl_params->mcvkey_yoke, kYokeMu);
  if (nodes && !mesh_at(p.at(p.ra - p.hm / 2.0, p.tau / 2.0))) return run.fail(kMuster1MeshFailed);

  double outer = p.ra;
  if (mesh_gap > 0) {
    arc(p, p.ra + p.g / 2.0, n_r);
    line(p, p.ra, 0.0, p.ra + p.g / 2.0, 0.0, 2);
    line(p, p.ra, p.tau, p.ra + p.g / 2.0, p.tau, 2);
    arc(p, p.ra + p.g, n_r);
    line(p, p.ra + p.g / 2.0, 0.0, p.ra + p.g, 0.0, 2);
    line(p, p.ra + p.g / 2.0, p.tau, p.ra + p.g, p.tau, 2);
    if (nodes && (!mesh_at(p.at(p.ra + 0.75 * p.g, p.tau / 2.0)) ||
                  !mesh_at(p.at(p.ra + 0.25 * p.g, p.tau / 2.0))))
      return run.fail(kMuster1MeshFailed);
    machine.fc_radius = static_cast<float>(p.ra + 0.75 * p.g);
    outer = p.ra + p.g;
  }
  std::array<float, 2> p5 = p.at(p.ri, p.tau), q0 = p0;
  // A refusal fails the build once the pitch has registered its outline, the model left as
  // built: the template's call refuses it by the shortfall of its mesh, which leaves the
  // condition no boundary, or else by the condition (run_template).
  const int inner = def_bcond_line(p5[0], p5[1], q0[0], q0[1]);

  // The pitch copied for the poles the model holds; its corners P0, P9, P10, P5.
  const std::array<std::array<float, 2>, 4> corners{p0, p.at(outer, 0.0), p.at(outer, p.tau),
                                                    p.at(p.ri, p.tau)};
  if (held > 1) {
    auto c = corners;
    int status = 0;
    rotate_copy_ndchn(c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], c[3][0], c[3][1],
                      held - 1, status);
    if (status > 0) return run.fail(kMuster1CopyFailed);
  }
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    cx[i] = corners[i][0];
    cy[i] = corners[i][1];
  }
  save_airgap_corners(cx, cy, static_cast<float>(p.tau), static_cast<float>(p.ri),
                      static_cast<float>(p.ra), held);
  if (inner != 0) {
    run.bcond_refused = true;
    return;
  }

  // The side boundaries: the end side of the last pitch paired with the start side of the
  // first (outer to inner), value zero on the inner arc.
  const AirgapCorners& ag = tpl.airgap_corners;
  std::array<float, 4> bx{}, by{};
  for (std::size_t i = 0; i < 4; ++i) {
    bx[i] = ag.ag_part_corners.x[i + 2];
    by[i] = ag.ag_part_corners.y[i + 2];
    draw_symbol(bx[i], by[i], 1, 3);
  }
  if (const BcondRefusalWatch refused; def_bcond_segments_2(bx, by, tpl.period_bcond_kind, 1) != 0)
    return run.fail(std::string(kBcondNotSet) + ": " + refused.text());
  draw_bcond_nodes(grf::bcond_colour());

  // The magnets: ceil(N / 2) poles of the first polarity, the others between them.
  const float br = state().model.magnet->remanence;
  const float mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  const int first = tpl_first_group_count(held);
  for (int group = 1; group <= 2; ++group) {
    const int count = group == 1 ? first : held - first;
    const float group_br = group == 2 && orientation <= 2 ? -br : br;
    int magnet_sr = 0;
    for (int j = 1; j <= count; ++j) {
      const double theta = p.tau / 2.0 + (group == 2 ? p.tau : 0.0) + 2.0 * p.tau * (j - 1);
      const std::array<float, 2> q = p.at(p.ra - p.hm / 2.0, theta);
      sel_se_subregion(q[0], q[1], 0, magnet_sr, "PMag", group);
      float parameter = 0.0f;
      if (orientation == 1) parameter = static_cast<float>((p.alpha0 + theta) * 180.0 / kPiD);
      if (orientation == 3) parameter = static_cast<float>(poles / 2);
      def_magnet_at(q[0], q[1], group, group_br, mu_r, parameter, 1.0f,
                    static_cast<float>(orientation));
    }
  }

  // The closing message.
  const int total = get_numel();
  std::string text = " Airgap mesh width: " + step_text.substr(0, 6) + " [Degr] " +
                     "Elements Model: " + io::fmt_string("( I6 )", total - numel0) + " " +
                     " Elements Total:" + io::fmt_string("( I6 )", total) + " ";
  text.resize(80, ' ');
  write_mess_at(23, 1, -80, " ");
  write_mess_at(23, 1, 5, text);
}

}  // namespace
}  // namespace cad_muster1_detail

void nodechain_cad_muster1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                           std::string& message) {
  ierr = 0;
  message.assign(kMuster1MessageLength, ' ');
  cad_muster1_detail::Run run{message, ierr};
  const ChainRoomWatch room;
  run_restoring_on_error([&] { cad_muster1_detail::build(par, gpar, ipar, run); }, ierr);
  // A refused condition leaves the model as built to the template's call, which refuses the part
  // by its outline or its condition and puts the model back (run_template).
  if (run.bcond_refused) ierr = 1;
  // Chains the node or node-chain table had no room for: the model is as it was, and the
  // refusal, not the mesh that failed after it, is the message.
  if (room.hit()) message = blank_fill(room.reached_text(), kMuster1MessageLength);
}

}  // namespace quelm::model
