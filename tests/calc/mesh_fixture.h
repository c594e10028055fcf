// Small meshes of the square [0, 2]^2 for the assembly tests: m x m cells whose interior nodes
// are moved off the grid, split into linear or six-node triangles or taken as bilinear or
// eight-node quadrilaterals (corner-mid-corner order, counter-clockwise, straight sides).
#pragma once

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace quelm::calc::test {

struct TestMesh {
  std::vector<float> x, y;
  std::vector<bool> boundary;
  int type = 1;
  std::vector<std::vector<int>> elements;  // node indices from 0, element order
};

inline TestMesh make_square_mesh(int type, int m, bool irregular) {
  TestMesh mesh;
  mesh.type = type;
  const float h = 2.0f / static_cast<float>(m);
  std::vector<int> corner((m + 1) * (m + 1));
  auto add_node = [&](float x, float y) {
    mesh.x.push_back(x);
    mesh.y.push_back(y);
    const float eps = 1e-6f;
    mesh.boundary.push_back(x < eps || y < eps || x > 2.0f - eps || y > 2.0f - eps);
    return static_cast<int>(mesh.x.size()) - 1;
  };
  for (int r = 0; r <= m; ++r) {
    for (int c = 0; c <= m; ++c) {
      float x = c * h, y = r * h;
      if (irregular && r > 0 && r < m && c > 0 && c < m) {
        // A fixed, uneven displacement of up to a quarter cell.
        x += 0.25f * h * std::sin(1.7f * r + 2.3f * c * c);
        y += 0.25f * h * std::cos(0.9f * r * r + 1.1f * c);
      }
      corner[r * (m + 1) + c] = add_node(x, y);
    }
  }
  std::map<std::pair<int, int>, int> mids;
  auto mid = [&](int a, int b) {
    const auto key = std::minmax(a, b);
    auto it = mids.find(key);
    if (it != mids.end()) return it->second;
    const int k = add_node(0.5f * (mesh.x[a] + mesh.x[b]), 0.5f * (mesh.y[a] + mesh.y[b]));
    mids.emplace(key, k);
    return k;
  };
  for (int r = 0; r < m; ++r) {
    for (int c = 0; c < m; ++c) {
      const int a = corner[r * (m + 1) + c];            // lower left
      const int b = corner[r * (m + 1) + c + 1];        // lower right
      const int d = corner[(r + 1) * (m + 1) + c];      // upper left
      const int e = corner[(r + 1) * (m + 1) + c + 1];  // upper right
      switch (type) {
        case 1:
          mesh.elements.push_back({a, b, e});
          mesh.elements.push_back({a, e, d});
          break;
        case 2:
          mesh.elements.push_back({e, d, a, b});
          break;
        case 3:
          mesh.elements.push_back({a, mid(a, b), b, mid(b, e), e, mid(e, a)});
          mesh.elements.push_back({a, mid(a, e), e, mid(e, d), d, mid(d, a)});
          break;
        case 4:
          mesh.elements.push_back({e, mid(e, d), d, mid(d, a), a, mid(a, b), b, mid(b, e)});
          break;
        default: break;
      }
    }
  }
  return mesh;
}

}  // namespace quelm::calc::test
