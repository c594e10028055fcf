/*
 * Derives the contact pressure in press-fit joints from a finished mechanical solution and
 * delivers it as script queries or as an arrow plot. `calc_joint_compr` takes the contact pairs
 * apart, multiplies the stiffness matrix by the stored displacements and turns the resulting nodal
 * forces into pressures; `eval_joint_compr` scales them and gathers the figures per joint. Queries
 * and plot both go through `eval_joint_compr`, so each call repeats the whole evaluation. The work
 * is done on the shared model, loaded from the mechanical work buffer, so each stage keeps the
 * current model first and restores it at its end.
 */
#include "qsl/backends/lua_joint_compr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "base/solver_flag.h"
#include "calc/fieldplot/colour_legend.h"
#include "calc/mech/mech_assembly.h"
#include "calc/mech/mech_records.h"
#include "calc/mech/mech_strength.h"
#include "calc/solver/sparse_store.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/materials/mech_model_data.h"
#include "model/pressfit/press_fit_joints.h"
#include "model/pressfit/press_fit_run.h"
#include "qsl/backends/lua_picture_export.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/model_keep.h"

namespace quelm::qsl {

namespace joint_compr_detail {

constexpr const char* kNoJointNode = "No press fit node";
constexpr const char* kNoResults = " No results, execute first calculation!!";
// 26 levels bound 25 colour classes, matching the 25 steps that `joint_compr_range` lays above its
// lower end.
constexpr int kLevels = 26;

// Node numbers start at 1 and index the arrays directly, hence the extra slot; 0 means no node.
std::size_t node_slots() { return static_cast<std::size_t>(model::kMaxNodes) + 1; }

void size_compression(JointCompression& c) {
  const std::size_t n = node_slots();
  c.px.assign(n, 0.0f);
  c.py.assign(n, 0.0f);
  c.sign.assign(n, 0);
  // Unlike the other arrays, `value` keeps its old contents when the size already fits;
  // `eval_joint_compr` overwrites only the slots of joint nodes.
  if (c.value.size() != n) c.value.assign(n, 0.0f);
  c.mean.assign(64, 0.0f);
  // The extremes start beyond any real pressure so that the first node replaces both. A joint
  // without nodes keeps these seeds, which `joint_compr_range` relies on to recognise that there
  // is nothing to show.
  c.max.assign(64, -1.0e32f);
  c.min.assign(64, 1.0e32f);
}

// Holds the solver flag at 0 for the length of a scope and puts the previous value back on every
// way out. Copying is barred because a second object would restore the flag a second time.
class SolverIterative {
 public:
  SolverIterative() : saved_(get_solver_flag()) { set_solver_flag(0); }
  ~SolverIterative() { set_solver_flag(saved_); }
  SolverIterative(const SolverIterative&) = delete;
  SolverIterative& operator=(const SolverIterative&) = delete;

 private:
  int saved_;
};

// A node number outside the array reads 0, so displacement arrays that are empty or shorter than
// the model count as no displacement.
float node_value(const std::vector<float>& v, int node) {
  return node > 0 && static_cast<std::size_t>(node) < v.size() ? v[static_cast<std::size_t>(node)] : 0.0f;
}

// The extreme node of the joint (from 0) in the values; min when `smallest`.
int extreme_joint_node(int joint, const JointCompression& c, bool smallest) {
  float best = smallest ? 1.0e32f : -1.0e32f;
  int node = 0;
  for (std::int32_t n : model::joint_nodes(joint)) {
    const float v = node_value(c.value, n);
    if (smallest ? v < best : v > best) {
      best = v;
      node = n;
    }
  }
  return node;
}

// Serves all three script queries: `which` 0 reports the joint node nearest to the point, a
// negative value the node of lowest pressure in that node's joint, a positive one the highest. The
// comparison is signed, so -5 is lower than 3. The record is reset first, so a failed query does
// not return figures of an earlier one.
int query(float x, float y, int which, JointComprRecord& r, std::string& message) {
  r = JointComprRecord{};
  message.clear();
  if (model::mech_state().results_valid == 0) {
    message = kNoResults;
    return kJointComprNoResults;
  }
  int node = 0, joint = 0;
  float nx = 0.0f, ny = 0.0f;
  if (find_joint_node_near(x, y, node, nx, ny, joint) != 0) {
    message = kNoJointNode;
    return kJointComprNoNode;
  }
  JointCompression c;
  eval_joint_compr(c);
  if (which != 0) {
    // `find_joint_node_near` counts joints from 1, `extreme_joint_node` from 0.
    node = extreme_joint_node(joint - 1, c, which < 0);
    if (node == 0) return 0;
    model::node_xy(node, nx, ny);
  }
  const auto k = static_cast<std::size_t>(node);
  r.x = nx;
  r.y = ny;
  r.value = c.value[k];
  r.px = c.px[k];
  r.py = c.py[k];
  return 0;
}

}  // namespace joint_compr_detail

void calc_joint_compr(JointCompression& c) {
  using namespace joint_compr_detail;
  const SolverIterative solver;
  const store::ModelKeep kept;
  store::rest_wrkbuf_mech();
  size_compression(c);
  // 3., 4. Directions while the contact codes are set, then the pairs taken apart.
  calc::MechRecords r;
  // The directions must be computed before the loop below clears codes 8 and 9, and the equations
  // numbered after it, so that the numbering sees the nodes of a pair without their contact codes.
  calc::calc_node_dir_mech(r);
  model::NodTable& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k)
    if (nt.bc[static_cast<std::size_t>(k)] == 8 || nt.bc[static_cast<std::size_t>(k)] == 9)
      nt.bc[static_cast<std::size_t>(k)] = 0;
  // 5. to 7. r = K u.
  std::string text;
  // The model is the solved one (its work buffer restored above): its numbering, stiffness and
  // loads passed the solution, which refused the model otherwise.
  (void)calc::number_equations_mech(r, text);
  const int n = r.ndof;
  calc::SysStoreIt store(calc::kStaticSlots);
  std::vector<double> rhs(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  int next_free = 0;
  init_sys_it(store, rhs, n, next_free);
  (void)calc::ele_sys_stiff_mech(r, store, next_free);
  std::vector<double> load(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  (void)calc::ele_sys_force_mech(r, load);
  const calc::MechRecords& result = calc::mech_records();
  std::vector<double> u(static_cast<std::size_t>(std::max(n, 1)), 0.0), f(u.size(), 0.0);
  for (int b = 1; b <= n; ++b) {
    const int node = r.eq_node[static_cast<std::size_t>(b)];
    const auto k = static_cast<std::size_t>(node);
    // A node can own two equations; only its first one passes, and the second is filled in the
    // same turn, so the node is handled once.
    if (std::abs(nt.sv_pntr[k]) != b) continue;
    const double ux = node_value(result.displ_x, node), uy = node_value(result.displ_y, node);
    const double cs = r.dir_cos[k], sn = r.dir_sin[k];
    // Turns the displacement from x, y into the node's own directions, in which the equations are
    // written. With cos 0 and sin 1 the first component is uy and the second -ux.
    u[static_cast<std::size_t>(b - 1)] = ux * cs + uy * sn;
    const int b2 = std::abs(nt.eq_word2[k]);
    if (b2 > 0) u[static_cast<std::size_t>(b2 - 1)] = uy * cs - ux * sn;
  }
  calc::mtx_vec_mult(store, u, f, n);
  const bool loaded = model::mech_state().analysis_mode == model::kMechModeLoaded;
  calc::MechRecords& out = calc::mech_records();
  out.size_node_arrays();
  for (int b = 1; b <= n; ++b) {
    const int node = r.eq_node[static_cast<std::size_t>(b)];
    const auto k = static_cast<std::size_t>(node);
    if (std::abs(nt.sv_pntr[k]) != b) continue;
    double first = f[static_cast<std::size_t>(b - 1)];
    if (loaded) first -= load[static_cast<std::size_t>(b - 1)];
    const int b2 = std::abs(nt.eq_word2[k]);
    const double second = b2 > 0 ? f[static_cast<std::size_t>(b2 - 1)] : 0.0;
    const double cs = r.dir_cos[k], sn = r.dir_sin[k];
    // The reverse rotation, back to x and y: with cos 0 and sin 1, x receives -second and y
    // receives first.
    out.joint_x[k] = static_cast<float>(first * cs - second * sn);
    out.joint_y[k] = static_cast<float>(first * sn + second * cs);
  }
  // 10. The pressure of every joint node: the half difference of the reaction forces of the
  // pair along the normal over the contact length the node stands for.
  const model::PressFitRun& run = model::press_fit_run();
  std::vector<std::int32_t> elements;
  for (int j = 0; j < model::joint_count(); ++j) {
    // The nodes of a skipped joint keep the zero pressure and zero sign from `size_compression`,
    // so they evaluate to 0.
    if (loaded && model::joint_overlap(j) == 0.0f) continue;
    const std::vector<std::int32_t> nodes = model::joint_nodes(j);
    std::unordered_set<std::int32_t> members(nodes.begin(), nodes.end());
    members.insert(run.open_nodes[static_cast<std::size_t>(j)].begin(),
                   run.open_nodes[static_cast<std::size_t>(j)].end());
    for (std::int32_t d : nodes) {
      const auto kd = static_cast<std::size_t>(d);
      double h = 0.0;
      model::get_nd_ele_all(d, elements);
      for (std::int32_t e : elements) {
        int key = e;
        model::EleNodes en{};
        const int count = model::read_ele_nd(model::kByKey, key, en);
        for (int i = 0; i < count; ++i) {
          const std::int32_t q = en[static_cast<std::size_t>(i)];
          if (q == d || members.count(q) == 0) continue;
          const auto kq = static_cast<std::size_t>(q);
          // Each neighbour on the joint contributes half its distance. With neighbours 0.002 m
          // away on both sides, each met in one element, h is 0.002; at the end of a joint, with
          // one neighbour, it is 0.001.
          h += std::hypot(0.5 * (nt.x[kd] - nt.x[kq]), 0.5 * (nt.y[kd] - nt.y[kq]));
        }
      }
      // Without a contact edge there is no length to divide by; the large divisor keeps the
      // quotient finite and small.
      if (elements.empty() || h <= 0.0) h = 999.0;
      const int p = std::abs(nt.per_nd[kd]);
      // A node without a partner is paired with itself, so both differences below vanish and its
      // pressure is 0. For a pair with the normal along x and forces 100 and -100, the result is
      // 0.5 x 200 = 100.
      const auto kp = p > 0 ? static_cast<std::size_t>(p) : kd;
      const double cs = r.dir_cos[kd], sn = r.dir_sin[kd];
      const double force = 0.5 * (out.joint_x[kd] - out.joint_x[kp]) * cs +
                           0.5 * (out.joint_y[kd] - out.joint_y[kp]) * sn;
      c.px[kd] = static_cast<float>(cs * force / h);
      c.py[kd] = static_cast<float>(sn * force / h);
      if (kp != kd) {
        c.px[kp] = -c.px[kd];
        c.py[kp] = -c.py[kd];
      }
      // Keeps the direction relative to the normal, which the length taken in `eval_joint_compr`
      // would lose; zero counts as positive.
      c.sign[kd] = cs * c.px[kd] + sn * c.py[kd] >= 0.0 ? 1 : -1;
    }
  }
  kept.restore();
}

void eval_joint_compr(JointCompression& c) {
  using namespace joint_compr_detail;
  const store::ModelKeep kept;
  calc_joint_compr(c);
  for (std::size_t k = 0; k < c.px.size(); ++k) {
    // From N/m^2 to N/mm^2: 50000 becomes 0.05.
    c.px[k] /= 1.0e6f;
    c.py[k] /= 1.0e6f;
  }
  // `calc_joint_compr` has put the kept model back, so the solved one must be loaded again before
  // its joints are read.
  store::rest_wrkbuf_mech();
  for (int j = 0; j < model::joint_count(); ++j) {
    const std::vector<std::int32_t> nodes = model::joint_nodes(j);
    if (nodes.empty()) continue;
    const auto u = static_cast<std::size_t>(j);
    for (std::int32_t d : nodes) {
      const auto k = static_cast<std::size_t>(d);
      const float v = std::hypot(c.px[k], c.py[k]) * static_cast<float>(c.sign[k]);
      c.value[k] = v;
      if (v > c.max[u]) c.max[u] = v;
      if (v < c.min[u]) c.min[u] = v;
      // Summing shares gives the mean without a second pass: 10 and 20 on two nodes add 5 and 10,
      // making 15.
      c.mean[u] += v / static_cast<float>(nodes.size());
    }
  }
  kept.restore();
}

int find_joint_node_near(float x, float y, int& node, float& nx, float& ny, int& joint) {
  float best = 1.0e32f;
  node = 0;
  for (int j = 0; j < model::joint_count(); ++j)
    for (std::int32_t n : model::joint_nodes(j)) {
      float px = 0.0f, py = 0.0f;
      model::node_xy(n, px, py);
      const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      // The strict comparison keeps the first of equally near nodes. If there are no joint nodes,
      // the coordinates and the joint stay as the caller passed them.
      if (d < best) {
        best = d;
        node = n;
        nx = px;
        ny = py;
        joint = j + 1;
      }
    }
  return node == 0 ? 1 : 0;
}

int lua_get_joint_compr(float x, float y, JointComprRecord& r, std::string& message) {
  return joint_compr_detail::query(x, y, 0, r, message);
}

int lua_get_min_joint_compr(float x, float y, JointComprRecord& r, std::string& message) {
  return joint_compr_detail::query(x, y, -1, r, message);
}

int lua_get_max_joint_compr(float x, float y, JointComprRecord& r, std::string& message) {
  return joint_compr_detail::query(x, y, 1, r, message);
}

JointComprRange joint_compr_range(const JointCompression& c, int joints) {
  JointComprRange g;
  float m = -1.0e32f, p = 1.0e32f;
  for (int j = 0; j < joints && static_cast<std::size_t>(j) < c.max.size(); ++j) {
    m = std::max(m, c.max[static_cast<std::size_t>(j)]);
    p = std::min(p, c.min[static_cast<std::size_t>(j)]);
  }
  if (joints == 0 || m <= -1.0e32f) return g;
  // The lower limit keeps the step above zero when all pressures are equal; the plot divides by
  // it.
  g.step = std::max((m - p) / 24.0f, 0.05f);
  const float h = 12.0f * g.step;
  // Values 10 to 34 give step 1 and h 12, so the scale is hung from the maximum: 9 to 34. Values
  // -34 to -10 are set on the minimum instead: -34 to -9. Values -6 to 6 give step 0.5 and the
  // symmetric scale -6 to 6. The spread is at most 2h, so the first two cases exclude each other.
  if (m > h) {
    g.lo = m - 25.0f * g.step;
    g.hi = m;
  } else if (p < -h) {
    g.lo = p;
    g.hi = p + 25.0f * g.step;
  } else {
    g.lo = -h;
    g.hi = h;
  }
  return g;
}

void plot_joint_compr() {
  using namespace joint_compr_detail;
  const store::ModelKeep kept;
  JointCompression c;
  eval_joint_compr(c);
  store::rest_wrkbuf_mech();
  const int joints = model::joint_count();
  const JointComprRange g = joint_compr_range(c, joints);
  std::vector<float> levels(kLevels);
  std::vector<int> colours(kLevels);
  for (int i = 0; i < kLevels; ++i) {
    levels[static_cast<std::size_t>(i)] = g.lo + static_cast<float>(i) * g.step;
    colours[static_cast<std::size_t>(i)] = 46 - i;
  }
  model::redraw_pictures();
  model::draw_ndchn(0);
  const model::NodTable& nt = model::db().nod_table;
  for (int j = 0; j < joints; ++j)
    for (std::int32_t n : model::joint_nodes(j)) {
      const auto k = static_cast<std::size_t>(n);
      // The class starting at `levels[i]` gets colour 46 - i, as in the legend: a value at `lo`
      // gives level 1 and colour 46. A value at the top of a 25-step scale would give 26 and is
      // held at 25, colour 22.
      const int level = std::min(static_cast<int>((c.value[k] - g.lo) / g.step) + 1, 25);
      const int p = std::abs(nt.per_nd[k]);
      float ref = g.hi;
      int colour = 47 - level;
      model::draw_vector_arrow(nt.x[k], nt.y[k], c.px[k], c.py[k], ref, colour, 7);
      // The partner's opposite pressure is drawn from the same point, so a pair shows as two
      // arrows pointing apart.
      if (p > 0) {
        colour = 47 - level;
        model::draw_vector_arrow(nt.x[k], nt.y[k], c.px[static_cast<std::size_t>(p)],
                                 c.py[static_cast<std::size_t>(p)], ref, colour, 7);
      }
    }
  calc::color_scale(0.65f, -0.4f, levels, colours, "Fugenpress. [N/mm^2]");
  kept.restore();
}

// The plot shows what the mechanical work file holds, whatever has been defined since: the
// command has no error of its own but the picture file it names that cannot be written.
int lua_draw_joint_compr(const std::string& file, std::string& message) {
  message.clear();
  plot_joint_compr();
  return save_named_picture(file, message);
}

}  // namespace quelm::qsl
