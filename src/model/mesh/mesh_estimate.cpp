#include "model/mesh/mesh_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/geometry/polygon_tests.h"

namespace quelm::model {

namespace mesh_estimate_detail {
namespace {

// Area of an equilateral triangle of side 1.
const double kUnitTriangle = std::sqrt(3.0) / 4.0;

struct HalfEdge {
  int from = 0, to = 0;
  double angle = 0.0;  // direction from `from` to `to`
  int twin = 0;
  bool seen = false;
};

// One closed walk of the network with its area on the left.
struct Face {
  double area = 0.0;  // signed: positive for a bounded region, negative round a network
  double length = 0.0;
  int pieces = 0;
  int first = 0;  // a half-edge of the walk
  std::vector<float> x, y;
};

struct Network {
  std::vector<HalfEdge> edges;
  std::vector<std::vector<int>> out;  // outgoing half-edges by node, counter-clockwise
  std::vector<int> at;                // position of each half-edge in the list of its node
  std::vector<int> part;              // by node: the connected piece of the network it is on
};

int root_of(std::vector<int>& up, int a) {
  while (up[static_cast<std::size_t>(a)] != a) {
    up[static_cast<std::size_t>(a)] = up[static_cast<std::size_t>(up[static_cast<std::size_t>(a)])];
    a = up[static_cast<std::size_t>(a)];
  }
  return a;
}

// The connected pieces: nodes joined by chains share their piece.
void find_parts(Network& net) {
  std::vector<int> up(net.out.size());
  for (std::size_t i = 0; i < up.size(); ++i) up[i] = static_cast<int>(i);
  for (const HalfEdge& h : net.edges) {
    const int a = root_of(up, h.from), b = root_of(up, h.to);
    if (a != b) up[static_cast<std::size_t>(a)] = b;
  }
  net.part.resize(up.size());
  for (std::size_t i = 0; i < up.size(); ++i) net.part[i] = root_of(up, static_cast<int>(i));
}

Network build_network() {
  const ModelDb& d = db();
  const NdchnTable& c = d.ndchn_table;
  const NodTable& n = d.nod_table;
  Network net;
  net.out.resize(static_cast<std::size_t>(n.hwm) + 1);
  for (int k = 1; k <= c.hwm; ++k) {
    if (!c.in_use(k)) continue;
    const int a = std::abs(c.ncnod1[static_cast<std::size_t>(k)]);
    const int b = std::abs(c.ncnod2[static_cast<std::size_t>(k)]);
    if (a == b || !n.in_use(a) || !n.in_use(b)) continue;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    const double dx = static_cast<double>(n.x[ub]) - n.x[ua];
    const double dy = static_cast<double>(n.y[ub]) - n.y[ua];
    const int e = static_cast<int>(net.edges.size());
    net.edges.push_back({a, b, std::atan2(dy, dx), e + 1, false});
    net.edges.push_back({b, a, std::atan2(-dy, -dx), e, false});
    net.out[ua].push_back(e);
    net.out[ub].push_back(e + 1);
  }
  net.at.assign(net.edges.size(), 0);
  for (std::vector<int>& list : net.out) {
    std::sort(list.begin(), list.end(),
              [&](int p, int q) { return net.edges[static_cast<std::size_t>(p)].angle <
                                         net.edges[static_cast<std::size_t>(q)].angle; });
    for (std::size_t i = 0; i < list.size(); ++i)
      net.at[static_cast<std::size_t>(list[i])] = static_cast<int>(i);
  }
  find_parts(net);
  return net;
}

// The walk that keeps its face on the left: from the end node of a half-edge, the next
// outgoing half-edge clockwise from the way back.
int next_on_left(const Network& net, int e) {
  const HalfEdge& h = net.edges[static_cast<std::size_t>(e)];
  const std::vector<int>& list = net.out[static_cast<std::size_t>(h.to)];
  const int back = net.at[static_cast<std::size_t>(h.twin)];
  const int deg = static_cast<int>(list.size());
  return list[static_cast<std::size_t>((back - 1 + deg) % deg)];
}

std::vector<Face> walk_faces(Network& net) {
  const NodTable& n = db().nod_table;
  std::vector<Face> faces;
  for (std::size_t s = 0; s < net.edges.size(); ++s) {
    if (net.edges[s].seen) continue;
    Face f;
    f.first = static_cast<int>(s);
    int e = f.first;
    // A walk ends where it began; it cannot be longer than the half-edges there are.
    for (std::size_t step = 0; step <= net.edges.size(); ++step) {
      HalfEdge& h = net.edges[static_cast<std::size_t>(e)];
      if (h.seen) break;
      h.seen = true;
      const auto ua = static_cast<std::size_t>(h.from), ub = static_cast<std::size_t>(h.to);
      const double xa = n.x[ua], ya = n.y[ua], xb = n.x[ub], yb = n.y[ub];
      f.area += (xa * yb - xb * ya) / 2.0;
      f.length += std::hypot(xb - xa, yb - ya);
      ++f.pieces;
      f.x.push_back(n.x[ua]);
      f.y.push_back(n.y[ua]);
      e = next_on_left(net, e);
    }
    faces.push_back(std::move(f));
  }
  return faces;
}

// Whether an element lies just inside the face, beside the middle of its first piece.
bool face_meshed(const Network& net, const Face& f) {
  const NodTable& n = db().nod_table;
  const HalfEdge& h = net.edges[static_cast<std::size_t>(f.first)];
  const auto ua = static_cast<std::size_t>(h.from), ub = static_cast<std::size_t>(h.to);
  const double xm = (static_cast<double>(n.x[ua]) + n.x[ub]) / 2.0;
  const double ym = (static_cast<double>(n.y[ua]) + n.y[ub]) / 2.0;
  // The left normal, a fiftieth of the piece long.
  const double nx = -(static_cast<double>(n.y[ub]) - n.y[ua]) * 0.02;
  const double ny = (static_cast<double>(n.x[ub]) - n.x[ua]) * 0.02;
  int key = 0, status = 1;
  find_ele_at_xy(static_cast<float>(xm + nx), static_cast<float>(ym + ny), key, status);
  return status == 0 && key > 0;
}

}  // namespace
}  // namespace mesh_estimate_detail

MeshEstimate estimate_unmeshed_mesh() {
  using namespace mesh_estimate_detail;  // NOLINT(google-build-using-namespace)
  MeshEstimate e;
  Network net = build_network();
  std::vector<Face> faces = walk_faces(net);
  std::vector<double> area(faces.size(), 0.0);
  for (std::size_t i = 0; i < faces.size(); ++i) area[i] = std::max(faces[i].area, 0.0);
  // A network inside a region of another one is an island: its outline is not that region's.
  // The outline of a network runs round its own regions; their area is not taken off.
  const auto part_of = [&](const Face& f) {
    return net.part[static_cast<std::size_t>(net.edges[static_cast<std::size_t>(f.first)].from)];
  };
  for (const Face& outline : faces) {
    if (outline.area >= 0.0 || outline.x.empty()) continue;
    std::size_t inside = faces.size();
    for (std::size_t i = 0; i < faces.size(); ++i) {
      if (faces[i].area <= 0.0 || part_of(faces[i]) == part_of(outline) ||
          (inside < faces.size() && faces[i].area >= faces[inside].area))
        continue;
      if (pnt_in_poly(faces[i].x, faces[i].y, outline.x[0], outline.y[0]) == 0) inside = i;
    }
    if (inside < faces.size()) area[inside] = std::max(0.0, area[inside] + outline.area);
  }
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const Face& f = faces[i];
    if (area[i] <= 0.0 || f.pieces < 3 || face_meshed(net, f)) continue;
    const double h = f.length / f.pieces;
    if (h <= 0.0) continue;
    e.uniform_elements += area[i] / (kUnitTriangle * h * h);
    ++e.unmeshed_regions;
  }
  return e;
}

}  // namespace quelm::model
