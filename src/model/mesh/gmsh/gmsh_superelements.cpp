// Superelements from the elementary entities of a Gmsh mesh: the boundary edges chained into
// counter-clockwise loops, the outermost loops made superelements with the loops inside them as
// holes, and each hole joined to the outer boundary by the shortest cut through the mesh.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>

#include "model/mesh/gmsh/gmsh_mesh.h"

namespace quelm::model {

// Casts a ray from the point toward greater x and flips the result at each edge it crosses. The
// flags are not used, so the direction in which the loop is walked does not matter. For the unit
// square and the point (0.5, 0.5), only the side at x = 1 lies to the right: one flip, inside.
bool Loop::contains(const std::vector<Node>& nodes, double x, double y) const {
  bool inside = false;
  for (const Edge& e : edges) {
    const Node& p = nodes[static_cast<std::size_t>(e.a)];
    const Node& q = nodes[static_cast<std::size_t>(e.b)];
    // The half-open range counts a corner shared by a rising and a following rising edge once, not
    // twice, and drops horizontal edges, whose range is empty.
    if (!(std::min(p.y, q.y) <= y && y < std::max(p.y, q.y))) continue;
    const double cross = (q.x - p.x) * (y - p.y) - (x - p.x) * (q.y - p.y);
    if (cross == 0.0) continue;
    // The cross product equals the rise of the edge times the distance from the point to the
    // crossing, so matching signs of rise and product mean the crossing lies to the right of the
    // point.
    if ((q.y > p.y && cross > 0.0) || (q.y < p.y && cross < 0.0)) inside = !inside;
  }
  return inside;
}

// The mean of the corner nodes stands for the element. The division needs at least one node, which
// holds because the reader keeps only triangles and quadrilaterals.
bool element_in_loop(const GmshImport& mesh, const Element& element, const Loop& loop) {
  double x = 0.0, y = 0.0;
  for (std::int32_t n : element.nodes) {
    x += mesh.nodes[static_cast<std::size_t>(n)].x;
    y += mesh.nodes[static_cast<std::size_t>(n)].y;
  }
  const double count = static_cast<double>(element.nodes.size());
  return loop.contains(mesh.nodes, x / count, y / count);
}

namespace {

// Reversing the order and flipping the flags must go together to walk the same line backwards:
// edges {1,2}, {2,5} with flags true, true run 1-2-5; afterwards {2,5}, {1,2} with false, false
// run 5-2-1.
void invert(std::vector<Edge>& edges, std::vector<bool>& flags) {
  std::reverse(edges.begin(), edges.end());
  std::reverse(flags.begin(), flags.end());
  flags.flip();
}

double distance(const GmshImport& mesh, std::int32_t p, std::int32_t q) {
  const Node& a = mesh.nodes[static_cast<std::size_t>(p)];
  const Node& b = mesh.nodes[static_cast<std::size_t>(q)];
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// The cut from the outer boundary to a hole: edges from u back to t along the shortest path
// through the mesh of the taken elements, each flag set when that direction runs from its
// first to its second node. Empty when no path leads there.
std::vector<std::pair<Edge, bool>> shortest_cut(const GmshImport& mesh,
                                                const std::map<std::int32_t, std::vector<std::int32_t>>& adjacent,
                                                std::int32_t t, std::int32_t u) {
  std::map<std::int32_t, double> dist;
  std::map<std::int32_t, std::int32_t> previous;
  using Entry = std::pair<std::int32_t, double>;
  // The standard heap functions keep the largest entry in front; this reversed order puts the
  // nearest node there instead.
  const auto later = [](const Entry& a, const Entry& b) { return a.second > b.second; };
  std::vector<Entry> heap{{t, 0.0}};
  dist[t] = 0.0;
  // When both ends are the same node the path is empty although it exists, so the caller compares
  // t and u before it takes an empty result for a failure.
  bool reached = t == u;
  while (!heap.empty() && !reached) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const Entry top = heap.back();
    heap.pop_back();
    // Edge lengths are never negative, so the distance of a node is final once it leaves the heap
    // and the search can stop here.
    if (top.first == u) {
      reached = true;
      break;
    }
    const auto it = adjacent.find(top.first);
    if (it == adjacent.end()) continue;
    for (std::int32_t v : it->second) {
      const double d = dist[top.first] + distance(mesh, top.first, v);
      const auto known = dist.find(v);
      // A shorter way adds a second heap entry and leaves the old one in place. The old one does
      // no harm when it comes up, since the distance is taken from `dist`, not from the entry.
      if (known == dist.end() || d < known->second) {
        previous[v] = top.first;
        dist[v] = d;
        heap.emplace_back(v, d);
        std::push_heap(heap.begin(), heap.end(), later);
      }
    }
  }
  std::vector<std::pair<Edge, bool>> path;
  if (!reached) return path;
  std::int32_t c = u;
  for (auto p = previous.find(c); p != previous.end() && c != t; p = previous.find(c)) {
    // The edge stores its lower position first, so the flag is true just when the step goes from
    // lower to higher: from 7 to 3 gives {3,7} with false.
    path.emplace_back(Edge::of(c, p->second), c < p->second);
    c = p->second;
  }
  return path;
}

}  // namespace

// Works on `boundary_edges`, which must be filled before the call. Each pass of the main loop uses
// up at least one edge, so it ends; afterwards the loops are turned counter-clockwise and sorted
// into outer ones and those inside them.
void Entity::build_loops(const GmshImport& mesh, std::ostream& out) {
  loops.clear();
  outer_loops.clear();
  std::vector<Edge> work = boundary_edges;
  std::vector<char> used(work.size(), 0);
  std::size_t first_free = 0;
  // Boundary edges at each node, for the scan in list order.
  std::map<std::int32_t, std::vector<std::size_t>> at_node;
  for (std::size_t k = 0; k < work.size(); ++k) {
    at_node[work[k].a].push_back(k);
    at_node[work[k].b].push_back(k);
  }
  while (true) {
    while (first_free < work.size() && used[first_free]) ++first_free;
    if (first_free == work.size()) break;
    auto loop = std::make_shared<Loop>();
    used[first_free] = 1;
    loop->edges.push_back(work[first_free]);
    loop->flags.push_back(true);
    const std::int32_t closing = work[first_free].a;
    std::int32_t current = work[first_free].b;
    while (current != closing) {
      // The first remaining edge in list order that touches the current node.
      std::size_t best = work.size();
      for (std::size_t k : at_node[current]) {
        // Where loops touch, more than two boundary edges meet at a node; taking the lowest free
        // index makes the choice depend on the list order alone.
        if (!used[k] && k < best) best = k;
      }
      if (best == work.size()) break;  // an open chain in a malformed mesh ends here
      used[best] = 1;
      const Edge& e = work[best];
      const bool forward = e.a == current;
      loop->edges.push_back(e);
      loop->flags.push_back(forward);
      current = forward ? e.b : e.a;
    }
    // Twice the signed area by the shoelace sum, negative for a clockwise walk. The cutting step
    // relies on counter-clockwise loops, as it inverts a hole to get it clockwise.
    double area = 0.0;
    for (std::size_t i = 0; i < loop->edges.size(); ++i) {
      const std::int32_t s = loop->start(i);
      const std::int32_t e = loop->flags[i] ? loop->edges[i].b : loop->edges[i].a;
      const Node& p = mesh.nodes[static_cast<std::size_t>(s)];
      const Node& q = mesh.nodes[static_cast<std::size_t>(e)];
      area += p.x * q.y - q.x * p.y;
    }
    if (area < 0.0) invert(loop->edges, loop->flags);
    loops.push_back(loop);
  }
  for (const auto& h : loops) {
    for (const auto& g : loops) {
      if (g == h) continue;
      const Node& p = mesh.nodes[static_cast<std::size_t>(g->edges.front().a)];
      if (h->contains(mesh.nodes, p.x, p.y)) {
        h->inner.push_back(g.get());
        g->containing.push_back(h.get());
      }
    }
  }
  for (const auto& h : loops) {
    if (!h->containing.empty()) continue;
    std::vector<std::shared_ptr<Loop>> holes;
    for (Loop* g : h->inner) {
      for (const auto& owner : loops) {
        // `inner` holds plain pointers into `loops`, so the shared pointer that owns the loop is
        // looked up here for `outer_loops` to share.
        if (owner.get() == g) holes.push_back(owner);
      }
    }
    outer_loops.emplace_back(h, std::move(holes));
  }
  out << elementary << " has " << outer_loops.size() << " SuperElements" << std::endl;
}

// Fills `boundary_edges`, has `build_loops` chain them, then makes one superelement per outer
// loop. Several results can carry the same tag; `build_regions` renumbers those.
std::vector<SuperElement> Entity::build_super_elements(GmshImport& mesh, std::ostream& out) {
  boundary_edges.clear();
  std::map<Edge, int> counts;
  for (std::int32_t k : elements) {
    for (const Edge& e : mesh.elements[static_cast<std::size_t>(k)].edges) ++counts[e];
  }
  for (const auto& [edge, count] : counts) {
    // An edge between two elements of the entity is counted twice and is interior; one counted
    // once is boundary. The map hands them over in sorted order, which fixes the order of the
    // loops.
    if (count == 1) boundary_edges.push_back(edge);
  }
  build_loops(mesh, out);
  std::vector<SuperElement> result;
  for (auto& [outer_ptr, holes] : outer_loops) {
    // A reference, not a copy: each cut is spliced into this loop, so the search for the next hole
    // also sees the nodes of earlier cuts and holes.
    Loop& outer = *outer_ptr;
    SuperElement se;
    for (std::int32_t k : elements) {
      const Element& e = mesh.elements[static_cast<std::size_t>(k)];
      if (!element_in_loop(mesh, e, outer)) continue;
      bool in_hole = false;
      for (const auto& h : holes) in_hole = in_hole || element_in_loop(mesh, e, *h);
      if (!in_hole) se.elements.push_back(k);
    }
    if (!holes.empty()) {
      // Neighbours come from the taken elements only, which keeps a cut on edges of this
      // superelement.
      std::map<std::int32_t, std::vector<std::int32_t>> adjacent;
      for (std::int32_t k : se.elements) {
        for (const Edge& e : mesh.elements[static_cast<std::size_t>(k)].edges) {
          adjacent[e.a].push_back(e.b);
          adjacent[e.b].push_back(e.a);
        }
      }
      for (auto& [node, list] : adjacent) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
      }
      for (const auto& hole_ptr : holes) {
        Loop hole = *hole_ptr;
        double best = std::numeric_limits<double>::infinity();
        std::int32_t t = 0, u = 0;
        for (std::size_t i = 0; i < outer.edges.size(); ++i) {
          for (std::size_t j = 0; j < hole.edges.size(); ++j) {
            const double d = distance(mesh, outer.start(i), hole.start(j));
            // With equal distances the last pair found wins.
            if (d <= best) {
              best = d;
              t = outer.start(i);
              u = hole.start(j);
            }
          }
        }
        out << "closest points in entity " << elementary << ": "
            << mesh.nodes[static_cast<std::size_t>(t)].number << ", "
            << mesh.nodes[static_cast<std::size_t>(u)].number << std::endl;
        const std::vector<std::pair<Edge, bool>> cut = shortest_cut(mesh, adjacent, t, u);
        if (cut.empty() && t != u) {
          out << "no mesh path to a hole of entity " << elementary << ": the hole is not cut"
              << std::endl;
          ++mesh.uncut_holes;
          // The boundary stays without this hole, while the elements inside the hole remain left
          // out of the superelement.
          continue;
        }
        // P runs from U to T; R, the way there, is P reversed.
        std::vector<Edge> p_edges, r_edges;
        std::vector<bool> p_flags, r_flags;
        for (const auto& [edge, flag] : cut) {
          p_edges.push_back(edge);
          p_flags.push_back(flag);
        }
        r_edges = p_edges;
        r_flags = p_flags;
        invert(r_edges, r_flags);
        // The hole walked clockwise from U.
        std::size_t first = 0;
        while (first < hole.edges.size() && hole.start(first) != u) ++first;
        // Edges and flags must be rotated by the same offset. The inversion below keeps U as the
        // start: U-A-B-U becomes U-B-A-U.
        std::rotate(hole.edges.begin(), hole.edges.begin() + static_cast<std::ptrdiff_t>(first),
                    hole.edges.end());
        std::vector<bool> flags(hole.flags.begin() + static_cast<std::ptrdiff_t>(first), hole.flags.end());
        flags.insert(flags.end(), hole.flags.begin(), hole.flags.begin() + static_cast<std::ptrdiff_t>(first));
        hole.flags = flags;
        invert(hole.edges, hole.flags);
        std::size_t at = 0;
        while (at < outer.edges.size() && outer.start(at) != t) ++at;
        std::vector<Edge> edges;
        std::vector<bool> walk;
        for (const auto* part : {&r_edges, &hole.edges, &p_edges}) edges.insert(edges.end(), part->begin(), part->end());
        for (const auto* part : {&r_flags, &hole.flags, &p_flags}) walk.insert(walk.end(), part->begin(), part->end());
        // Inserted before the edge that starts at T, the walk goes T to U, round the hole, back to
        // T and on, so the boundary remains one closed chain. Four outer edges, four hole edges
        // and a cut of one edge give 4 + 1 + 4 + 1 = 10 entries, the cut edge standing twice in
        // opposite directions.
        outer.edges.insert(outer.edges.begin() + static_cast<std::ptrdiff_t>(at), edges.begin(), edges.end());
        outer.flags.insert(outer.flags.begin() + static_cast<std::ptrdiff_t>(at), walk.begin(), walk.end());
      }
    }
    se.boundary = outer.edges;
    se.flags = outer.flags;
    for (std::int32_t k : se.elements) {
      // All elements of an entity share its elementary tag at this point; the physical tag is that
      // of the last element taken.
      se.tag = mesh.elements[static_cast<std::size_t>(k)].elementary;
      se.physical = mesh.elements[static_cast<std::size_t>(k)].physical;
    }
    if (se.elements.empty()) {
      se.tag = elementary;
      se.physical = physical;
    }
    result.push_back(std::move(se));
  }
  return result;
}

}  // namespace quelm::model
