// A closed polygon cut into horizontal strips for many point-in-polygon tests against it: each
// strip lists the edges whose height range meets it, so that a test looks at the edges that can
// cross the horizontal through its point instead of all of them. The answers are those of
// `pnt_in_poly` on the same vertex list.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

class PolygonStrips {
 public:
  // The polygon of the vertex lists (closed implicitly, n = the shorter list); the lists are
  // copied.
  void build(std::span<const float> xs, std::span<const float> ys);
  // As pnt_in_poly: -2 fewer than 3 vertices, 0 inside, 1 on the boundary, 2 outside.
  int locate(float px, float py) const;

 private:
  int strip_of(double y) const;

  std::vector<float> xs_, ys_;
  double y0_ = 0.0, inv_ = 0.0;
  int strips_ = 0;
  std::vector<std::int32_t> offsets_, edges_;  // edges of strip s: edges_[offsets_[s] .. [s + 1])
};

}  // namespace quelm::model
