// The node distance that the border of a region asks for at a point inside it: the size the
// front generator gives the elements it lays there.
//
// The size at a point depends on the border alone, as seen from the point: the lengths of the
// border's edges near it, in a mean that leans to the coarser ones (each edge weighted by its
// length over its squared distance, within a reach of kReach times the point's distance from
// the border), so that the elements leave a fine stretch of the border for the coarser sizes
// around them within a few layers; and, where the region is wide against that size, a growth
// with the distance from the border, so that a large region is not filled at its border's
// distance throughout. A thin region (an air gap, a magnet, a tooth) keeps its border's size
// across. A region and the same region turned, moved or mirrored have the same sizes at the same
// places relative to them: the mesh the generator lays follows the region and not the axes, and
// its element count stays the same as the region turns.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace quelm::model::front {

class BorderSizeField {
 public:
  // The reach of the mean, in distances from the border; its leaning to the coarser edges (the
  // power of the mean); the growth with the distance from the border, where it begins (in
  // sizes), and the widths of the region (in sizes) below which it has none and beyond which
  // it has all of it.
  static constexpr double kReach = 50.0;
  static constexpr int kPower = 8;
  static constexpr double kGrowth = 0.3;
  static constexpr double kGrowthDelay = 1.0;
  static constexpr double kThinWidth = 12.0;
  static constexpr double kThickWidth = 28.0;

  // The closed border through points 1..n of x and y (index 0 unused), in either sense.
  void build(std::span<const float> x, std::span<const float> y, int n);
  bool empty() const { return edges_.empty(); }
  // The longest edge of the border.
  double longest() const { return longest_; }
  // The size at the point; 0 for an empty border.
  double at(double px, double py) const;
  // The width of the region through the point: its distance from the border (`near`) and from
  // the border on the far side of the point.
  double width(double px, double py, double& near) const;

 private:
  struct Edge {
    double ax, ay, bx, by;
    double length;   // relative to the longest edge (so that its powers stay in range)
    double weight;   // length^(kPower + 1), the share of the edge in the sums of the mean
    // Taken once per edge instead of once per question: b - a, its squared length, and the
    // least squared distance the mean divides by (a quarter of the squared length).
    double dx, dy, l2, floor2;
  };
  // Groups of edges by median splits: the box of their points, and for the far field the sums
  // of their lengths and weights about the centre of their lengths.
  struct Group {
    double x0, y0, x1, y1;
    double cx, cy, radius;
    double lengths, weights;
    std::int32_t begin, end;          // edges order_[begin, end)
    std::int32_t left = -1, right = -1;
  };
  static constexpr int kGroupSize = 8;
  // A group seen from farther than its radius over this share is taken as one edge at its centre.
  static constexpr double kFarRatio = 0.05;

  int build_group(int begin, int end);
  static double box_dist2(const Group& g, double px, double py);
  double edge_dist2(const Edge& e, double px, double py) const;
  // The squared distance of the point from the segment, and its nearest point of it.
  static double edge_nearest(double ax, double ay, double bx, double by, double px, double py,
                             double& qx, double& qy);
  // The same for a whole edge, from its kept difference and squared length.
  static double edge_nearest(const Edge& e, double px, double py, double& qx, double& qy);
  // edge_nearest for the edges [begin, end) of a leaf at once (at most kGroupSize), from the
  // lanes: the squared distances and nearest points, and with `reach2` > 0 also each edge's
  // factor of the mean (its fade over its squared distance).
  void leaf_nearest(int begin, int end, double px, double py, double reach2, double* q2,
                    double* qx, double* qy, double* factor) const;

  // The sizes already asked for, by the bits of the point: the front asks again at the same
  // point each time it comes back to an edge whose apex was refused (about a quarter of the
  // questions), and the answer is the border's alone.
  struct PointBits {
    std::uint64_t x, y;
    bool operator==(const PointBits&) const = default;
  };
  struct PointHash {
    std::size_t operator()(const PointBits& p) const { return p.x * 0x9E3779B97F4A7C15ull ^ p.y; }
  };
  double size_at(double px, double py) const;
  // The squared distance of the point from the border, and the direction (nx, ny) to its
  // nearest point of it.
  double nearest(double px, double py, double& nx, double& ny) const;
  // The squared distance of the point from the border beyond the line through it square to
  // (nx, ny); 1e300 when there is none.
  double far_side(double px, double py, double nx, double ny) const;

  // The edges in the order of the groups' leaves (a leaf's edges side by side).
  std::vector<Edge> edges_;
  // The same edges' numbers the leaves work on, one array each, so that a leaf's edges are
  // taken a few at a time.
  struct Lanes {
    std::vector<double> ax, ay, dx, dy, l2, floor2;
    void assign(const std::vector<Edge>& edges);
  };
  Lanes lanes_;
  mutable std::unordered_map<PointBits, double, PointHash> asked_;
  // While the groups are built, the edges of each group; then the place in edges_ of each edge
  // of the border's order.
  std::vector<std::int32_t> order_;
  std::vector<Group> groups_;
  double longest_ = 0.0;
};

}  // namespace quelm::model::front
