#include "calc/fe/shape_functions.h"

#include "model/geometry/tri_shape.h"

namespace quelm::calc {

float shape_t6(int node, float l1, float l2) {
  const float l3 = 1.0f - l1 - l2;
  switch (node) {
    case 2: return 4.0f * l1 * l3;
    case 3: return 2.0f * l1 * (l1 - 0.5f);
    case 4: return 4.0f * l1 * l2;
    case 5: return 2.0f * l2 * (l2 - 0.5f);
    case 6: return 4.0f * l2 * l3;
    default: return 2.0f * l3 * (0.5f - l1 - l2);
  }
}

float shape_t6_dl1(int node, float l1, float l2) {
  switch (node) {
    case 2: return 4.0f - 8.0f * l1 - 4.0f * l2;
    case 3: return 4.0f * l1 - 1.0f;
    case 4: return 4.0f * l2;
    case 5: return 0.0f;
    case 6: return -4.0f * l2;
    default: return 4.0f * l1 + 4.0f * l2 - 3.0f;
  }
}

float shape_t6_dl2(int node, float l1, float l2) {
  switch (node) {
    case 2: return -4.0f * l1;
    case 3: return 0.0f;
    case 4: return 4.0f * l1;
    case 5: return 4.0f * l2 - 1.0f;
    case 6: return 4.0f - 4.0f * l1 - 8.0f * l2;
    default: return 4.0f * l1 + 4.0f * l2 - 3.0f;
  }
}

float shape_q4(int node, float xi, float eta) {
  switch (node) {
    case 2: return (1.0f - xi) * (1.0f + eta) / 4.0f;
    case 3: return (1.0f - xi) * (1.0f - eta) / 4.0f;
    case 4: return (1.0f + xi) * (1.0f - eta) / 4.0f;
    default: return (1.0f + xi) * (1.0f + eta) / 4.0f;
  }
}

float shape_q4_dl1(int node, float, float eta) {
  switch (node) {
    case 2: return -(1.0f + eta) / 4.0f;
    case 3: return -(1.0f - eta) / 4.0f;
    case 4: return (1.0f - eta) / 4.0f;
    default: return (1.0f + eta) / 4.0f;
  }
}

float shape_q4_dl2(int node, float xi, float) {
  switch (node) {
    case 2: return (1.0f - xi) / 4.0f;
    case 3: return -(1.0f - xi) / 4.0f;
    case 4: return -(1.0f + xi) / 4.0f;
    default: return (1.0f + xi) / 4.0f;
  }
}

float shape_q8(int node, float xi, float eta) {
  switch (node) {
    case 2: return (1.0f - xi * xi) * (1.0f + eta) / 2.0f;
    case 3: return (1.0f - xi) * (1.0f + eta) * (eta - xi - 1.0f) / 4.0f;
    case 4: return (1.0f - xi) * (1.0f - eta * eta) / 2.0f;
    case 5: return (1.0f - xi) * (1.0f - eta) * (-xi - eta - 1.0f) / 4.0f;
    case 6: return (1.0f - xi * xi) * (1.0f - eta) / 2.0f;
    case 7: return (1.0f + xi) * (1.0f - eta) * (xi - eta - 1.0f) / 4.0f;
    case 8: return (1.0f + xi) * (1.0f - eta * eta) / 2.0f;
    default: return (1.0f + xi) * (1.0f + eta) * (xi + eta - 1.0f) / 4.0f;
  }
}

float shape_q8_dl1(int node, float xi, float eta) {
  switch (node) {
    case 2: return -xi * (1.0f + eta);
    case 3: return (1.0f + eta) * (2.0f * xi - eta) / 4.0f;
    case 4: return (eta * eta - 1.0f) / 2.0f;
    case 5: return (1.0f - eta) * (2.0f * xi + eta) / 4.0f;
    case 6: return -xi * (1.0f - eta);
    case 7: return (1.0f - eta) * (2.0f * xi - eta) / 4.0f;
    case 8: return (1.0f - eta * eta) / 2.0f;
    default: return (1.0f + eta) * (2.0f * xi + eta) / 4.0f;
  }
}

float shape_q8_dl2(int node, float xi, float eta) {
  switch (node) {
    case 2: return (1.0f - xi * xi) / 2.0f;
    case 3: return (1.0f - xi) * (2.0f * eta - xi) / 4.0f;
    case 4: return -eta * (1.0f - xi);
    case 5: return (1.0f - xi) * (2.0f * eta + xi) / 4.0f;
    case 6: return (xi * xi - 1.0f) / 2.0f;
    case 7: return (1.0f + xi) * (2.0f * eta - xi) / 4.0f;
    case 8: return -eta * (1.0f + xi);
    default: return (1.0f + xi) * (xi + 2.0f * eta) / 4.0f;
  }
}

float hier_tri_val(int node, float xi, float eta) {
  const float l = 1.0f - xi - eta;
  switch (node) {
    case 2: return xi;
    case 3: return eta;
    case 4: return l * xi;
    case 5: return xi * eta;
    case 6: return l * eta;
    default: return l;
  }
}

float hier_tri_dxi(int node, float xi, float eta) {
  switch (node) {
    case 2: return 1.0f;
    case 3: return 0.0f;
    case 4: return 1.0f - 2.0f * xi - eta;
    case 5: return eta;
    case 6: return -eta;
    default: return -1.0f;
  }
}

float hier_tri_deta(int node, float xi, float eta) {
  switch (node) {
    case 2: return 0.0f;
    case 3: return 1.0f;
    case 4: return -xi;
    case 5: return xi;
    case 6: return 1.0f - xi - 2.0f * eta;
    default: return -1.0f;
  }
}

namespace {
constexpr ShapeSet kLinearTriangle{model::tri_shape, model::tri_shape_dl1, model::tri_shape_dl2};
constexpr ShapeSet kBilinear{shape_q4, shape_q4_dl1, shape_q4_dl2};
constexpr ShapeSet kSixNodeTriangle{shape_t6, shape_t6_dl1, shape_t6_dl2};
constexpr ShapeSet kEightNodeQuad{shape_q8, shape_q8_dl1, shape_q8_dl2};
constexpr ShapeSet kHierTriangle{hier_tri_val, hier_tri_dxi, hier_tri_deta};
}  // namespace

ShapeSet field_shape_set(int type) {
  switch (type) {
    case 2: return kBilinear;
    case 3: return kSixNodeTriangle;
    case 4: return kEightNodeQuad;
    case 5: return kHierTriangle;
    default: return kLinearTriangle;
  }
}

ShapeSet geo_shape_set(int type) {
  switch (type) {
    case 2:
    case 6: return kBilinear;
    case 3:
    case 7: return kSixNodeTriangle;
    case 4: return kEightNodeQuad;
    default: return kLinearTriangle;
  }
}

float shape_val(int type, int node, float xi, float eta) {
  return field_shape_set(type).val(node, xi, eta);
}
float shape_dxi(int type, int node, float xi, float eta) {
  return field_shape_set(type).dxi(node, xi, eta);
}
float shape_deta(int type, int node, float xi, float eta) {
  return field_shape_set(type).deta(node, xi, eta);
}
float geo_shape_val(int type, int node, float xi, float eta) {
  return geo_shape_set(type).val(node, xi, eta);
}
float geo_shape_dxi(int type, int node, float xi, float eta) {
  return geo_shape_set(type).dxi(node, xi, eta);
}
float geo_shape_deta(int type, int node, float xi, float eta) {
  return geo_shape_set(type).deta(node, xi, eta);
}

GeoMapping geo_mapping(int type, const float* x, const float* y, float xi, float eta) {
  const ShapeSet geo = geo_shape_set(type);
  GeoMapping g;
  for (int i = 0; i < ele_geo_nodes(type); ++i) {
    const int node = i + 1;
    const float ds = geo.dxi(node, xi, eta);
    const float dt = geo.deta(node, xi, eta);
    g.xs += x[i] * ds;
    g.xt += x[i] * dt;
    g.ys += y[i] * ds;
    g.yt += y[i] * dt;
    g.r += x[i] * geo.val(node, xi, eta);
  }
  return g;
}

void ele_type_tab(int type, float* xi, float* eta) {
  struct Ref {
    int n;
    float xi[9];
    float eta[9];
  };
  static constexpr Ref kRefs[7] = {
      {3, {0, 1, 0}, {0, 0, 1}},
      {4, {1, -1, -1, 1}, {1, 1, -1, -1}},
      {6, {0, 0.5f, 1, 0.5f, 0, 0}, {0, 0, 0, 0.5f, 1, 0.5f}},
      {8, {1, 0, -1, -1, -1, 0, 1, 1}, {1, 1, 1, 0, -1, -1, -1, 0}},
      {6, {0, 1, 0, 0.5f, 0.5f, 0}, {0, 0, 1, 0, 0.5f, 0.5f}},
      {8, {1, -1, -1, 1, 0, -1, 0, 1}, {1, 1, -1, -1, 1, 0, -1, 0}},
      {9, {0, 0.5f, 1, 0.5f, 0, 0, 0.5f, 0.5f, 0}, {0, 0, 0, 0.5f, 1, 0.5f, 0, 0.5f, 0.5f}},
  };
  if (type < 1 || type > 7) return;
  const Ref& r = kRefs[type - 1];
  for (int i = 0; i < r.n; ++i) {
    xi[i] = r.xi[i];
    eta[i] = r.eta[i];
  }
}

std::string_view ele_type_name(int type) {
  switch (type) {
    case 1: return "linear triangle";
    case 2: return "linear rectangle";
    case 3: return "square triangle";
    case 4: return "square rectangle";
    case 5: return "6 DOF triangle";
    default: return {};
  }
}

}  // namespace quelm::calc
