#include "calc/ident/rotor/rotid_ac_step.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/point_flux.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/ident/rotor/rotid_gap_ring.h"
#include "calc/ident/rotor/rotid_progress.h"
#include "calc/ident/rotor/rotor_response.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multirun/entity_tests.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_conditions.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/draw/model_contour.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"

namespace quelm::calc {

namespace rotid_ac_step_detail {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A node lies on a sector edge within this angle (rad), on the rotor or stator side within
// this distance (m) of r1 or r2.
constexpr double kEdgeAngle = 2.0e-4;
constexpr double kSideDistance = 1.0e-5;
// Flux lines drawn after each solution.
constexpr int kAcFluxLines = 50;
// Solutions below this angular frequency (rad/s) are static.
constexpr double kStaticOmega = 1.0e-5;
// The AC solution takes no angular frequency at or below 0.001 rad/s: a lower one (the
// quasi-static first frequency) is solved at this one, where the rotor's eddy currents are
// still negligible, and its samples are taken with the nominal frequency.
constexpr double kLowestAcOmega = 0.01;

double reduce_2pi(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0.0 ? a + kTwoPi : a;
}

// The outermost rotor node and innermost stator node of one sector edge, with their codes.
struct EdgeNodes {
  int rotor = 0, stator = 0;
  int rotor_code = 0, stator_code = 0;
  double best_rotor = 0.0, best_stator = 1000.0;
  void take(int node, int code, double r, double r1, double r2) {
    if (r < r1 + kSideDistance) {
      if (r > best_rotor) {
        best_rotor = r;
        rotor = node;
        rotor_code = code;
      }
    } else if (r > r2 - kSideDistance && r < best_stator) {
      best_stator = r;
      stator = node;
      stator_code = code;
    }
  }
};

// The outermost rotor node and innermost stator node of the start and of the end edge of
// the gap's sector.
void sector_edges(const RotidGapRec& gap, EdgeNodes& start, EdgeNodes& end) {
  const double r1 = gap.r_rotor, r2 = gap.r_bore;
  const double p1 = reduce_2pi(gap.start_angle), p2 = reduce_2pi(gap.end_angle);
  const int count = model::get_numnd();
  int node = 0;
  model::NodFields f;
  for (int i = 0; i < count; ++i) {
    if (!model::read_nod_raw(i == 0 ? model::kFirstRecord : model::kNextRecord, node, f)) break;
    const double r = std::hypot(f.x, f.y);
    const double alpha = reduce_2pi(std::atan2(f.y, f.x));
    const double d1 = reduce_2pi(std::abs(p1 - alpha)), d2 = reduce_2pi(std::abs(p2 - alpha));
    if (d1 < kEdgeAngle || d1 > kTwoPi - kEdgeAngle) {
      start.take(node, f.bc, r, r1, r2);
    } else if (d2 < kEdgeAngle || d2 > kTwoPi - kEdgeAngle) {
      end.take(node, f.bc, r, r1, r2);
    }
  }
}

// The edges' condition: the first non-zero code of the start edge's rotor and stator node,
// then of the end edge's; 0 when none has one.
int edge_code(const EdgeNodes& start, const EdgeNodes& end) {
  for (const int k : {start.rotor_code, start.stator_code, end.rotor_code, end.stator_code})
    if (k != 0) return k;
  return 0;
}

void chain_between(int node, double r, double angle) {
  float x = 0.0f, y = 0.0f;
  model::node_xy(node, x, y);
  float x2 = static_cast<float>(r * std::cos(angle)), y2 = static_cast<float>(r * std::sin(angle));
  model::ndchn_line(x, y, x2, y2, 2, 0.0f);
}

void draw_solution() {
  model::redraw_pictures();
  model::draw_contour(0);
  int lines = kAcFluxLines;
  draw_flux_lines(lines);
}

}  // namespace rotid_ac_step_detail

using namespace rotid_ac_step_detail;

int ls_make_build(const RotidGapRec& gap, std::string& message) {
  message.clear();
  const int n = gap.n_eval;
  if (n < 1 || n > kRotidMaxEvalPoints) {
    message = " Air-gap ring not built: " + std::to_string(n) + " evaluation points (1 to " +
              std::to_string(kRotidMaxEvalPoints) + ")";
    return kRotidRingNotBuilt;
  }
  if (!(gap.r_bore > gap.r_rotor)) {
    message = " Air-gap ring not built: the bore radius " + number_text(1000.0 * gap.r_bore) +
              " mm is not beyond the rotor radius " + number_text(1000.0 * gap.r_rotor) + " mm";
    return kRotidRingNotBuilt;
  }
  const double phi1 = gap.start_angle, phi2 = gap.end_angle;
  const double r1 = gap.r_rotor, r2 = gap.r_bore, delta = r2 - r1;
  const RotidRing ring = rotid_ring(n, phi1, phi2, r1, r2);
  ControlState& c = control();
  const int with_nodes = c.ndchn_with_nodes;
  c.ndchn_with_nodes = 1;
  // A ring the node or node-chain table has no room for is not laid in part: the model as the
  // build found it, and the refusal.
  model::ChainRoomUndo undo;
  for (int k = 0; k <= n; ++k) {
    const double a = k * ring.step;
    float x2 = static_cast<float>(ring.r_outer * std::cos(a));
    float y2 = static_cast<float>(ring.r_outer * std::sin(a));
    model::ndchn_line(static_cast<float>(ring.r_inner * std::cos(a)),
                      static_cast<float>(ring.r_inner * std::sin(a)), x2, y2, 2,
                      static_cast<float>(phi1));
  }
  for (int layer = 1; layer <= 3; ++layer) {
    float ra = static_cast<float>(r1 + layer * delta / 4.0), rb = ra;
    float a1 = static_cast<float>(phi1), a2 = static_cast<float>(phi2);
    model::ndchn_arc_center(ra, a1, rb, a2, ring.arc_nodes, 0.0f);
  }
  model::redraw_pictures();
  model::draw_model();

  // The sector edges' nodes next to the gap.
  EdgeNodes start, end;
  sector_edges(gap, start, end);
  if (start.rotor != 0) chain_between(start.rotor, ring.r_inner, phi1);
  if (start.stator != 0) chain_between(start.stator, ring.r_outer, phi1);
  if (end.stator != 0) chain_between(end.stator, ring.r_outer, phi2);
  if (end.rotor != 0) chain_between(end.rotor, ring.r_inner, phi2);
  c.ndchn_with_nodes = with_nodes;
  if (undo.put_back()) {
    message = undo.text();
    model::redraw_pictures();
    model::draw_model();
    return model::kStatusModelLimit;
  }

  // A ring the mesher fails on is not laid either: its chains without elements would leave the
  // AC runs a gap with a hole where the ring stands.
  std::string mesh_message;
  if (const int meshed = model::mesh_all_regions(mesh_message); meshed != 0) {
    undo.put_back(true);
    model::redraw_pictures();
    model::draw_model();
    if (meshed == model::kStatusModelLimit) {
      message = model::room_refusal_now(mesh_message);
      return model::kStatusModelLimit;
    }
    message = " Air-gap ring not built: " + std::string(trimmed(mesh_message));
    return kRotidRingNotBuilt;
  }
  model::redraw_pictures();
  model::draw_mesh();

  const int code = edge_code(start, end);
  if (code == 0) write_mess(" BND-COND not set ");
  std::vector<std::int32_t> first, second;
  if (start.rotor != 0 && start.stator != 0)
    model::ndchn_nodes_ordered(start.rotor, start.stator, first);
  if (end.rotor != 0 && end.stator != 0) model::ndchn_nodes_ordered(end.rotor, end.stator, second);
  if (code == model::kBcPeriodicNeg || code == model::kBcPeriodicPos) {
    // The start edge's nodes paired with the end edge's, node by node.
    if (first.size() == second.size() && !first.empty())
      model::set_nccond_nodes(code, first, second, static_cast<int>(second.size()), 0.0f, 0.0f);
  } else {
    std::vector<std::int32_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    model::set_nccond_nodes(code, both, {}, 0, 0.0f, 0.0f);
  }
  return 0;
}

bool rotid_sector_antiperiodic(const RotidGapRec& gap, int poles_in_model) {
  EdgeNodes start, end;
  sector_edges(gap, start, end);
  switch (edge_code(start, end)) {
    case model::kBcPeriodicNeg: return true;
    case model::kBcPeriodicPos: return false;
    default: return poles_in_model % 2 != 0;
  }
}

bool ls_make_eval(const RotidGapRec& gap, int unit) {
  const int n = gap.n_eval;
  if (n + 1 <= 1) return true;
  const RotidRing ring = rotid_ring(n, gap.start_angle, gap.end_angle, gap.r_rotor, gap.r_bore);
  // The flux of an AC solution comes as j w Psi at the solution's angular frequency; the
  // samples hold it at the frequency of the run (the solution's may be raised to the AC limit).
  const double solved = control().field_freq;
  const double scale = gap.frequency > 0.0f && solved > 0.0
                           ? 2.0 * std::numbers::pi * gap.frequency / solved
                           : 1.0;
  std::vector<float> amplitude(static_cast<std::size_t>(n)), phase(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const double a = gap.start_angle + (k + 0.5) * ring.step;
    const RegionPick pick = pick_region_at_point(static_cast<float>(ring.r_eval * std::cos(a)),
                                                 static_cast<float>(ring.r_eval * std::sin(a)),
                                                 0, 1);
    MutualInductance flux;
    if (pick.error == 0) calc_flux_inductance(pick.kind, 0, std::abs(pick.key), 0, flux);
    // j w Psi = (-w Im Psi, w Re Psi), stored turned by pi: -j w Psi.
    const double re = scale * flux.flux_re, im = scale * flux.flux_im;
    double phi = std::atan2(im, re);
    if (phi > 0.0) phi -= std::numbers::pi;
    else if (phi < 0.0) phi += std::numbers::pi;
    amplitude[static_cast<std::size_t>(k)] = static_cast<float>(std::hypot(re, im));
    phase[static_cast<std::size_t>(k)] = static_cast<float>(phi);
  }
  return write_response_samples(unit, amplitude, phase);
}

int ac_calc(RotidGapRec& gap, const std::vector<double>& frequencies, std::size_t* solved) {
  state().calc.solver->maxit = 1;
  if (solved != nullptr) *solved = 0;
  int unit = 0;
  io::file_open(rotid_response_file(gap.axis), io::kFormBinary, io::kModeNew, unit);
  if (unit <= 0) return kRotidResponseFileFailed;
  ControlState& c = control();
  int failed = 0;
  for (const double f : frequencies) {
    const double omega = 2.0 * std::numbers::pi * f;
    const bool ac = omega > kStaticOmega;
    c.field_freq = static_cast<float>(ac ? std::max(omega, kLowestAcOmega) : omega);
    c.problem_type = ac ? kProblemMagnetodynamic : kProblemMagnetostatic;
    const int status = calc_field_mag().code;
    if (status != 0) {
      failed = status;
      break;
    }
    draw_solution();
    gap.frequency = static_cast<float>(f);
    if (!ls_make_eval(gap, unit)) {
      failed = kRotidResponseFileFailed;
      break;
    }
    if (solved != nullptr) ++*solved;
    step_rotid_progress();
  }
  io::file_close_keep(unit);
  return failed;
}

}  // namespace quelm::calc
