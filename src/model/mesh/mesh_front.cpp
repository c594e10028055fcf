// Front mesh generator: entry, front set-up, primitives and the front loop. The steps that
// shrink the front are in mesh_front_ops.cpp.
#include "model/mesh/mesh_front.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/messages.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_front_internal.h"
#include "model/mesh/mesh_settings.h"
#include "model/draw/model_drawing.h"
#include "base/numbers.h"

namespace quelm::model {

namespace front {

namespace {
constexpr auto kCap = static_cast<std::size_t>(kFrontCapacity) + 1;
// pi/180 in single precision, by which the directions are divided.
constexpr double kDegree = static_cast<double>(kDegToRadF);
}  // namespace

Front::Front()
    : x(kCap),
      y(kCap),
      keys(kCap),
      next(kCap, 0),
      angle(kCap),
      flag(kCap, kMarkInit),
      on_front(kCap),
      in_edge(kCap),
      place(kCap) {
  // The free list in index order, ending at the last index; front_init keeps it so above the
  // indices a mesh has used.
  for (int i = 1; i < kFrontCapacity; ++i) next[static_cast<std::size_t>(i)] = i + 1;
  next[static_cast<std::size_t>(kFrontCapacity)] = 1;
}

float dir_angle(double dy, double dx) {
  if (dx == 0.0) {
    if (dy > 0.0) return 90.0f;
    if (dy < 0.0) return 270.0f;
    return 0.0f;
  }
  double a = std::atan2(dy, dx) / kDegree;
  if (a < 0.0) a += 360.0;
  return static_cast<float>(a);
}

float front_edge_dir(const Front& f, int i) {
  if (i < 1 || i > kFrontCapacity) return 0.0f;
  const int j = f.nx(i);
  const Pt a = f.pt(i), b = f.pt(j);
  return dir_angle(static_cast<float>(b.y - a.y), static_cast<float>(b.x - a.x));
}

float front_edge_len(const Front& f, int i) {
  if (i < 1 || i > kFrontCapacity) return 0.0f;
  const Pt a = f.pt(i), b = f.pt(f.nx(i));
  const double dx = b.x - a.x, dy = b.y - a.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void front_angles(Front& f, int& start, int count) {
  int c = start;
  int sharpest = start;
  float smallest = 10000.0f;
  float dir_c = front_edge_dir(f, c);
  for (int k = 0; k < count; ++k) {
    const int n = f.nx(c);
    const float dir_n = front_edge_dir(f, n);
    float a = dir_n + kHalfTurnDegF - dir_c;
    if (a < 0.0f) a += 360.0f;
    if (a > 360.0f) a -= 360.0f;
    f.set_angle(n, a);
    if (a < smallest) {
      smallest = a;
      sharpest = c;
    }
    c = n;
    dir_c = dir_n;
  }
  start = sharpest;
}

int front_sharpest(Front& f, int start, int count) {
  if (count == f.length) {
    f.order.sync(f);
    return f.order.sharpest(f, start);
  }
  int c = start, sharpest = start;
  float smallest = 10000.0f;
  for (int k = 0; k < count; ++k) {
    const int n = f.nx(c);
    if (f.ang(n) < smallest) {
      smallest = f.ang(n);
      sharpest = c;
    }
    c = n;
  }
  return sharpest;
}

EdgeStats front_edge_stats(Front& f) {
  EdgeStats s;
  if (f.length < 1) return s;
  if (f.stats_version == f.version) {
    s.shortest = f.stats_shortest;
    s.longest = f.stats_longest;
    s.mean = f.stats_mean;
    return s;
  }
  f.order.sync(f);
  if (f.order.stats(f, s)) {
    f.stats_version = f.version;
    f.stats_shortest = s.shortest;
    f.stats_longest = s.longest;
    f.stats_mean = s.mean;
    return s;
  }
  double sum = 0.0;
  float shortest = 1e30f, longest = 0.0f;
  int i = f.nx(f.p);
  for (int k = 0; k < f.length; ++k) {
    const float l = front_edge_len(f, i);
    shortest = std::min(shortest, l);
    longest = std::max(longest, l);
    sum += l;
    i = f.nx(i);
  }
  s.shortest = shortest;
  s.longest = longest;
  s.mean = static_cast<float>(sum / f.length);
  f.stats_version = f.version;
  f.stats_shortest = s.shortest;
  f.stats_longest = s.longest;
  f.stats_mean = s.mean;
  return s;
}

void front_new_node(Front& f, int i, float px, float py) {
  int key;
  nxt_nkey(key);
  writ_nod(key, kCoordCartesian, 0, 0, 0, px, py, 0.0f, 0.0f);
  f.keys[static_cast<std::size_t>(i)] = key;
}

void front_new_tria(Front& f, int a, int b, int c) {
  int key;
  nxt_ekey(key);
  writ_ele(key, 1, f.sign_flag == 0 ? -f.se : f.se, 1.0f, 1.0f, 0.0f, 0.0f);
  const std::int32_t nodes[3] = {a, b, c};
  writ_ele_nd(key, nodes);
  add_el_to_se(f.se, key);
  for (std::int32_t n : nodes) add_el_to_nd(n, key);
  model::draw_ele_outline(
      model::kByKey, key,
      control().ctrl_word_block.integer(static_cast<std::size_t>(kWordMeshColour)));
}

int front_close_tria(Front& f) {
  if (f.length < 3) return 0;
  const int a = f.nx(f.p), b = f.nx(a);
  if (int status = mesh_limit_check(0, 1); status != 0) return status;
  front_new_tria(f, f.keys[static_cast<std::size_t>(b)], f.keys[static_cast<std::size_t>(a)],
                 f.keys[static_cast<std::size_t>(f.p)]);
  f.length -= 3;
  return 0;
}

void front_init(Front& f, int n) {
  f.relax = std::max(0.0f, mesh_settings().gleich_seit_dreieck);
  // Marks, links and front flags are set up again up to the highest index the last mesh used
  // (or this front's length): above it they are as the constructor left them. A region of a
  // few dozen edges then costs no pass over the whole capacity.
  const int top = std::min(std::max(f.top, n) + 1, kFrontCapacity);
  f.top = n;
  std::fill(f.flag.begin(), f.flag.begin() + top + 1, kMarkInit);
  for (int i = 1; i <= top && i < kFrontCapacity; ++i) f.next[static_cast<std::size_t>(i)] = i + 1;
  f.grid.reset();
  std::fill(f.on_front.begin(), f.on_front.begin() + top + 1, 0);
  for (int i = 1; i <= n; ++i) {
    f.on_front[static_cast<std::size_t>(i)] = 1;
    f.in_edge[static_cast<std::size_t>(i)] = i - 1;
  }
  f.in_edge[1] = n;
  f.link(n, 1);
  f.length = n;
  f.spread_places(1);
  f.order.reset();
  f.touched.clear();
  f.length = n;
  f.p = n;
  f.head = n + 1;
  f.area_tol = 0.0f;
  f.apex_flag = 0;
  f.selected = 0;
}

int front_mesh_loop(Front& f, int& last_key) {
  const int n = f.length;
  front_init(f, n);
  last_key = f.keys[static_cast<std::size_t>(n)];
  const EdgeStats stats = front_edge_stats(f);
  f.h = (stats.shortest + stats.mean) / 2.0f;
  f.sizes.build(f.x, f.y, n);
  front_angles(f, f.p, f.length);
  if (f.length == 3) return front_close_tria(f);

  if (int status = front_cut_uneven(f); status != 0) return status;
  front_angles(f, f.p, f.length);

  if (f.length > 3) {
    int new_key = 0;
    if (int status = front_corner_quads(f, new_key); status != 0) return status;
    f.apex_flag = 0;
    for (int cycle = 0;; ++cycle) {
      const int elements_before = get_numel();
      f.area_tol *= 0.6f;
      if (int status = front_merge_pair(f, new_key); status != 0) return status;
      if (new_key != 0) last_key = new_key;
      if (int status = front_cut_ears(f); status != 0) return status;
      f.area_tol = 0.0f;
      if (int status = front_advance(f, kFrontCapacity, new_key); status != 0) return status;
      if (new_key != 0) last_key = new_key;
      f.area_tol *= 0.7f;
      if (int status = front_cut_ears(f); status != 0) return status;
      f.area_tol = 0.0f;
      if (int status = front_cut_ears(f); status != 0) return status;
      if (int status = front_cut_fallback(f); status != 0) return status;
      // Five cycles close the front of an ordinary region; a large one goes on while the
      // cycles still mesh.
      if (f.length <= 3 || (cycle > 3 && get_numel() == elements_before)) break;
    }
  }
  // What the cycles leave is closed by valid ear cuts; a front that has none (a boundary that
  // crosses itself) is not closed by force, since its last triangle could overlap the mesh.
  if (f.length > 3) {
    if (int status = front_close_ears(f); status != 0) return status;
  }
  const int a = f.nx(f.p), b = f.nx(a);
  if (cross3(f.pt(b), f.pt(a), f.pt(f.p)) <= 0.0) return 1;
  return front_close_tria(f);
}

}  // namespace front

namespace {

// The start point: cartesian models take the point that lies left of and below every earlier
// choice; other models the point of smallest radius (within 0.2 per cent of the previous
// choice) with the largest polar angle (within 0.1 per cent).
int choose_start(const BoundaryRing& ring) {
  const int n = ring.size();
  int s = 1;
  if (control().coord_system == kCoordCartesian) {
    float bx = 1e20f, by = 1e20f;
    for (int i = 1; i <= n; ++i) {
      auto u = static_cast<std::size_t>(i - 1);
      if (ring.x[u] < bx && ring.y[u] < by) {
        s = i;
        bx = ring.x[u];
        by = ring.y[u];
      }
    }
    return s;
  }
  float ref_r = 1e20f, ref_phi = -1e20f;
  for (int i = 1; i <= n; ++i) {
    float x = 0.0f, y = 0.0f, r, phi;
    node_xy(ring.keys[static_cast<std::size_t>(i - 1)], x, y);
    cart_to_pol(x, y, r, phi);
    if (phi < 0.0f) phi += kTwoPi;
    if (r <= 1.002f * ref_r) {
      if (phi > 0.999f * ref_phi) {
        s = i;
        ref_phi = phi;
      }
      ref_r = r;
    }
  }
  return s;
}

}  // namespace

int mesh_adv_front(int se, BoundaryRing& ring, int sign_flag, int& last_key) {
  ControlState& control = quelm::control();
  const int saved_coord = control.coord_system;
  const int n = ring.size();
  last_key = 0;
  if (n > front::kFrontCapacity) return 56;
  if (ring_not_clockwise(ring.x, ring.y) != 0) {
    grf::g_flush();
    return 56;
  }
  // Ring positions without a node get one, in ring order, before anything else.
  int status = 0;
  for (int i = 0; i < n && status == 0; ++i) {
    auto u = static_cast<std::size_t>(i);
    if (ring.keys[u] != 0) continue;
    status = mesh_limit_check(1, 0);
    if (status != 0) break;
    int key;
    nxt_nkey(key);
    writ_nod(key, kCoordCartesian, 0, 0, 0, ring.x[u], ring.y[u], 0.0f, 0.0f);
    ring.keys[u] = key;
  }
  if (status == 0) {
    const int s = choose_start(ring);
    if (s != 1) {
      const auto shift = static_cast<std::ptrdiff_t>(s - 1);
      std::rotate(ring.keys.begin(), ring.keys.begin() + shift, ring.keys.end());
      std::rotate(ring.x.begin(), ring.x.begin() + shift, ring.x.end());
      std::rotate(ring.y.begin(), ring.y.begin() + shift, ring.y.end());
    }

    std::shared_ptr<front::Front>& work = mesh_settings().front_work;
    if (!work) work = std::make_shared<front::Front>();
    front::Front& f = *work;
    f.se = se;
    f.sign_flag = sign_flag;
    f.length = n;
    std::copy(ring.x.begin(), ring.x.end(), f.x.begin() + 1);
    std::copy(ring.y.begin(), ring.y.end(), f.y.begin() + 1);
    std::copy(ring.keys.begin(), ring.keys.end(), f.keys.begin() + 1);

    control.coord_system = kCoordCartesian;
    status = front::front_mesh_loop(f, last_key);
  }
  if (status == 1) {
    status = 54;
  } else if (status == 2) {
    write_mess(" Mesh generation not successful !!! Limit of nodes reached 1");
  } else if (status == 3) {
    write_mess(" Mesh generation not successful !!! Limit of elements reached 2");
  }
  grf::g_flush();
  control.coord_system = saved_coord;
  return status;
}

}  // namespace quelm::model
