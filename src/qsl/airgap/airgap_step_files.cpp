/*
 * Samples the solved potentials on the two arcs of an air-gap loop, step by step, and turns them
 * into an annulus field, force and torque. The open result file and the loop's designating point
 * live in `qsl_state().agnp_step`, so init must come before the steps and close after them. Within
 * a step the data go from loop nodes to two lists sorted by angle, to curves completed to the full
 * circle, to Fourier series and last to a coefficient set local to the step. The diagnostic files
 * are replaced each time, while the result file gains a row.
 */
#include "qsl/airgap/airgap_step_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "grf/grf_primitives.h"
#include "io/files/checked_file.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/model_db.h"
#include "qsl/airgap/airgap_node_potentials.h"
#include "qsl/backends/numeric_helpers.h"
#include "qsl/data/dev_access.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace airgap_step_files {

// π/2 as the nearest float, the value atan2 also gives after its cast for a node on the negative y
// axis: −1.5707964 + 1.5707964 is then exactly 0, where a tiny negative rest would be moved up to
// 2π and sort the node last.
constexpr float kStepHalfPiF = 1.5707963705062866f;
constexpr float kStepTwoPiF = 6.2831855f;
constexpr std::size_t kStepNameLength = 50;
constexpr const char* kStepMsgRing =
    "Superelement not suitable for node potential evaluation (ring / ring segment expected)";
constexpr const char* kStepMsgNodes =
    "Superelement not suitable for node potential evaluation (number of nodes)";

AgnpStepFile& step_state() { return qsl_state().agnp_step; }

struct StepNode {
  int key = 0, bc = 0;
  float x = 0, y = 0, r = 0, v = 0, phi = 0, phi_raw = 0;
};

// Sorts the nodes by angle (equal angles keep their order).
void sort_by_angle(std::vector<StepNode>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const StepNode& a, const StepNode& b) { return a.phi < b.phi; });
}

void write_nodes(const char* name, const std::vector<StepNode>& list) {
  io::CheckedFile f;
  if (!f.open(name, io::CheckedFile::Mode::Replace)) return;
  int i = 0;
  for (const StepNode& n : list)
    f.print("%5d %5d %g %g %g %g %g %g\n", i++, n.key, static_cast<double>(n.r), static_cast<double>(n.phi),
            static_cast<double>(n.v), static_cast<double>(n.x), static_cast<double>(n.y),
            static_cast<double>(n.phi_raw));
  f.close();
}

AgnpCurve curve_of(const std::vector<StepNode>& list) {
  AgnpCurve c;
  for (const StepNode& n : list) {
    c.r.push_back(n.r);
    c.theta.push_back(n.phi);
    c.v.push_back(n.v);
  }
  return c;
}

// q is how often the arc fits into the full circle: 45° gives q = 8, while more than 240° rounds
// to 1 and the curve stays as it is. The curve must be sorted and not empty; a span of zero is
// left alone before it becomes a divisor.
void complete(AgnpCurve& c) {
  const double span = static_cast<double>(c.theta.back()) - c.theta.front();
  if (span <= 0.0) return;
  const int q = nearest_int(2.0 * 3.14159265358979323846 / span);
  if (q >= 2) agnp_complete_periods(c, q);
}

void write_curve(const char* name, const AgnpCurve& c) {
  io::CheckedFile f;
  if (!f.open(name, io::CheckedFile::Mode::Replace)) return;
  for (std::size_t i = 0; i < c.v.size(); ++i)
    f.print("%5d %g %g %g\n", static_cast<int>(i), static_cast<double>(c.r[i]), static_cast<double>(c.theta[i]),
            static_cast<double>(c.v[i]));
  f.close();
}

// The angle comes from the row number, not from a running sum, so rounding does not build up; row
// 2880 falls on 2π and repeats the place of row 0.
float file_angle(int k) { return static_cast<float>(k * kAgnpFileStep); }

void write_series(const char* name, double a0, const std::vector<double>& a,
                  const std::vector<double>& b) {
  io::CheckedFile f;
  if (!f.open(name, io::CheckedFile::Mode::Replace)) return;
  for (int k = 0; k < kAgnpFileRows; ++k) {
    const float phi = file_angle(k);
    f.print("%g %g\n", static_cast<double>(phi), agnp_series(a0, a, b, phi));
  }
  f.close();
}

double mean_radius(const std::vector<StepNode>& list) {
  double sum = 0.0;
  for (const StepNode& n : list) sum += n.r;
  return sum / static_cast<double>(list.size());
}

}  // namespace airgap_step_files

using namespace airgap_step_files;

int evalAGNP_init(const std::string& name, int method, float x0, float y0) {
  AgnpStepFile& s = step_state();
  s.method = method;
  s.x0 = x0;
  s.y0 = y0;
  if (method != 1) qsl_fatal("evalAGNP_init: fcalmethod unknown");
  if (name.empty() || name[0] == ' ' || name[0] == '\0') return 0;
  if (s.file.is_open()) {
    qsl_fatal("evalAGNP_init: file is already opened");
    s.file.close();  // the user continued: the new file replaces it
  }
  if (!s.file.open(name, io::CheckedFile::Mode::Replace)) {
    qsl_fatal("evalAGNP_init: can't open file for output");
    return 0;
  }
  s.file.print("# QUELM Version: DEV %s\n# \n", qsl_state().build_date.c_str());
  return 1;
}

void eval_agnp_init(const std::string& padded_name, int method, float x0, float y0) {
  std::string name = padded_name;
  if (name.size() > kStepNameLength) {
    qsl_fatal("EVAL_AGNP_INIT: slen exceeds valid range");
    name.resize(kStepNameLength);
  }
  // A name of blanks alone becomes empty here: `find_last_not_of` gives npos, npos + 1 wraps to 0
  // and the whole string is erased, which `evalAGNP_init` takes as no file.
  name.erase(name.find_last_not_of(' ') + 1);
  evalAGNP_init(name, method, x0, y0);
}

int evalAGNP_step(float x, std::string& message) {
  message.clear();
  AgnpStepFile& s = step_state();
  if (!s.file.is_open()) return 0;
  std::vector<std::int32_t> loop;
  int start = 0;
  model::find_ndchn_nearest(s.x0, s.y0, start, loop);
  if (static_cast<int>(loop.size()) > kAgnpMaxLoopNodes) {
    message = kStepMsgNodes;
    return -1;
  }
  std::vector<StepNode> nodes;
  float r_min = 1e6f, r_max = 0.0f;
  for (std::int32_t key : loop) {
    StepNode n;
    n.key = key;
    float vim = 0.0f;
    dev_read_node_xy(key, n.x, n.y);
    dev_read_node_vp(key, n.v, vim);
    n.bc = model::db().nod_table.bc[static_cast<std::size_t>(key)];
    n.r = std::sqrt(n.x * n.x + n.y * n.y);
    r_min = std::min(r_min, n.r);
    r_max = std::max(r_max, n.r);
    nodes.push_back(n);
  }
  // One per cent of the gap width: with radii from 50 mm to 52 mm an outer node must lie above
  // 51.98 mm and an inner one below 50.02 mm; nodes between the arcs fall into neither list. With
  // all radii equal the tolerance is 0, the strict comparisons fail and the step is refused below.
  const float tol = 0.01f * (r_max - r_min);
  std::vector<StepNode> outer, inner;
  for (StepNode& n : nodes) {
    n.phi_raw = static_cast<float>(std::atan2(static_cast<double>(n.y), static_cast<double>(n.x))) + kStepHalfPiF;
    n.phi = n.phi_raw < 0.0f ? n.phi_raw + kStepTwoPiF : n.phi_raw;
    if (n.r > r_max - tol && n.r < r_max + tol) outer.push_back(n);
    else if (n.r > r_min - tol && n.r < r_min + tol) inner.push_back(n);
  }
  // A loop without two arcs has no annulus between them: refused rather than undefined rows.
  if (outer.size() < 2 || inner.size() < 2) {
    message = kStepMsgRing;
    return -1;
  }
  for (const std::vector<StepNode>* list : {&outer, &inner})
    for (const StepNode& n : *list) {
      grf::g_color(n.bc > 0 ? grf::colour_var(grf::kColourBoundary) : 8);
      grf::g_marker_symbol(list == &outer ? 1 : 2);
      grf::g_marker(n.x, n.y);
      grf::g_flush();
    }
  sort_by_angle(outer);
  sort_by_angle(inner);
  write_nodes("BNode_o.dat", outer);
  write_nodes("BNode_i.dat", inner);
  const double r_o = mean_radius(outer), r_i = mean_radius(inner);
  AgnpCurve co = curve_of(outer), ci = curve_of(inner);
  complete(co);
  complete(ci);
  // Checked again since completion multiplies the entries: 400 nodes over a 45° arc become 8 · 399
  // + 1 = 3193, above 2000. The two node files have been rewritten by then, the others not.
  if (co.v.size() > static_cast<std::size_t>(kAgnpMaxListEntries) ||
      ci.v.size() > static_cast<std::size_t>(kAgnpMaxListEntries)) {
    message = kStepMsgNodes;
    return -1;
  }
  write_curve("BNode_oe.dat", co);
  write_curve("BNode_ie.dat", ci);
  double a0_i = 0.0, a0_o = 0.0;
  std::vector<double> a_i, b_i, a_o, b_o;
  agnp_fourier(ci, a0_i, a_i, b_i, false);
  write_series("BNode_ii.dat", a0_i, a_i, b_i);
  agnp_fourier(co, a0_o, a_o, b_o, false);
  write_series("BNode_oi.dat", a0_o, a_o, b_o);
  AgnpCoefficients set;
  // Both series must hold each harmonic up to m − 1, so the shorter curve sets m: 97 and 65
  // entries give m = 32 and harmonics 1 to 31.
  const int m = static_cast<int>(std::min(ci.v.size(), co.v.size()) / 2);
  agnp_annulus(r_i, r_o, a0_i, a_i, b_i, a0_o, a_o, b_o, m, set);

  const auto r_m = static_cast<float>((r_o + r_i) / 2.0);
  if (io::CheckedFile f; f.open("BNode_A.dat", io::CheckedFile::Mode::Replace)) {
    float previous = 0.0f;
    for (int k = 0; k < kAgnpFileRows; ++k) {
      const float phi = file_angle(k);
      const auto a = static_cast<float>(evalAGNP_vecpot(set, r_m, phi));
      // The third column is the backward difference of A over the arc length step · r_m, a
      // numerical B_r to compare with the one from the series in BNode_B.dat; row 0 has no
      // predecessor and gets a dash.
      if (k == 0)
        f.print("%g %g -\n", static_cast<double>(phi), static_cast<double>(a));
      else
        f.print("%g %g %g\n", static_cast<double>(phi), static_cast<double>(a),
                (static_cast<double>(a) - previous) / kAgnpFileStep / r_m);
      previous = a;
    }
    f.close();
  }
  if (io::CheckedFile f; f.open("BNode_B.dat", io::CheckedFile::Mode::Replace)) {
    for (int k = 0; k < kAgnpFileRows; ++k) {
      const float phi = file_angle(k);
      double br = 0.0, bt = 0.0, fn = 0.0, ft = 0.0;
      evalAGNP_induc(set, r_m, phi, br, bt);
      evalAGNP_forcedens(set, r_m, phi, fn, ft);
      f.print("%g %g %g %g %g %g %g\n", static_cast<double>(phi), br, bt, br * br, bt * bt, fn, ft);
    }
    f.close();
  }
  double fx = 0.0, fy = 0.0, torque = 0.0;
  evalAGNP_forcetorq(set, fx, fy, torque);
  if (io::CheckedFile f; f.open("BNode_FT.dat", io::CheckedFile::Mode::Replace)) {
    f.print("%g %g %g\n", fx, fy, torque);
    f.close();
  }
  // BNode_FT.dat holds the values per metre, this row per millimetre, hence the factor 0.001.
  s.file.print("%12g %12g %12g %12g\n", nearest_multiple(x, 0.001), fx * 0.001, fy * 0.001, torque * 0.001);
  return 1;
}

int eval_agnp_step(float x) {
  std::string message;
  const int status = evalAGNP_step(x, message);
  if (status < 0) qsl_fatal(message);
  return status;
}

// The closed file is what marks the end of the sequence: a second call, or a step after it, finds
// no open file and returns 0.
int evalAGNP_close() {
  AgnpStepFile& s = step_state();
  if (!s.file.is_open()) return 0;
  s.file.write("\n");
  s.file.close();
  return 1;
}

void eval_agnp_close() { evalAGNP_close(); }

}  // namespace quelm::qsl
