// Meshes of the mechanical tests, written into the model database: a superelement with its
// mechanical set, and a structured mesh of m x n cells of one element type over the image of
// the unit square under a map (mid-side nodes at the images of the parameter mid-points, so
// that an arc stays an arc).
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "model/db/db_record_change.h"
#include "model/db_test_helpers.h"

namespace quelm::calc::test {

struct MechMaterial {
  float e_modul = 2.1e11f;
  float poisson = 0.3f;
  float density = 7600.0f;
  float expansion = 1.1e-5f;
  float temperature = 20.0f;
};

inline int add_mech_se(const MechMaterial& m) {
  const int se = model::test::add_se(1);
  model::change_se_me(se, [&](model::SeMechFields& f) {
    f.rlength = 1.0f;
    f.e_modul = m.e_modul;
    f.poisson = m.poisson;
    f.spec_weight = m.density;
    f.expansion = m.expansion;
    f.temperature = m.temperature;
  });
  return se;
}

struct GridMesh {
  // Node key by half-grid position (2i, 2j for corners).
  std::map<std::pair<int, int>, int> nodes;
  std::vector<int> elements;
  int key(int i2, int j2) const { return nodes.at({i2, j2}); }
};

using ParamMap = std::function<std::pair<float, float>(double, double)>;

// m cells along the first parameter, n along the second; the map must keep the orientation.
inline GridMesh add_grid_mesh(int type, int se, int m, int n, const ParamMap& map) {
  GridMesh g;
  auto node = [&](int i2, int j2) {
    auto it = g.nodes.find({i2, j2});
    if (it != g.nodes.end()) return it->second;
    const auto [x, y] = map(i2 / (2.0 * m), j2 / (2.0 * n));
    const int k = model::test::add_node(x, y);
    g.nodes.emplace(std::make_pair(i2, j2), k);
    return k;
  };
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < n; ++j) {
      const int i0 = 2 * i, i1 = 2 * i + 1, i2 = 2 * i + 2;
      const int j0 = 2 * j, j1 = 2 * j + 1, j2 = 2 * j + 2;
      switch (type) {
        case 1:
          g.elements.push_back(
              model::test::add_element(1, se, {node(i0, j0), node(i2, j0), node(i2, j2)}));
          g.elements.push_back(
              model::test::add_element(1, se, {node(i0, j0), node(i2, j2), node(i0, j2)}));
          break;
        case 2:
          g.elements.push_back(model::test::add_element(
              2, se, {node(i2, j2), node(i0, j2), node(i0, j0), node(i2, j0)}));
          break;
        case 3:
          g.elements.push_back(model::test::add_element(
              3, se,
              {node(i0, j0), node(i1, j0), node(i2, j0), node(i2, j1), node(i2, j2),
               node(i1, j1)}));
          g.elements.push_back(model::test::add_element(
              3, se,
              {node(i0, j0), node(i1, j1), node(i2, j2), node(i1, j2), node(i0, j2),
               node(i0, j1)}));
          break;
        default:
          g.elements.push_back(model::test::add_element(
              4, se,
              {node(i2, j2), node(i1, j2), node(i0, j2), node(i0, j1), node(i0, j0),
               node(i1, j0), node(i2, j0), node(i2, j1)}));
          break;
      }
    }
  }
  return g;
}

// The quarter ring a <= r <= b, 0 <= phi <= pi/2 (first parameter radial).
inline ParamMap quarter_ring(double a, double b) {
  return [a, b](double s, double t) {
    const double r = a + (b - a) * s, phi = 0.5 * 3.14159265358979323846 * t;
    return std::make_pair(static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)));
  };
}

// The rectangle [x0, x0 + w] x [y0, y0 + h].
inline ParamMap rectangle(double x0, double y0, double w, double h) {
  return [=](double s, double t) {
    return std::make_pair(static_cast<float>(x0 + w * s), static_cast<float>(y0 + h * t));
  };
}

}  // namespace quelm::calc::test
