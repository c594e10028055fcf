// The thermal results and definitions on tiny meshes: heat-flow density of an element, hot
// spot order, free and common edges, the heat flow of a two-point line and of lines through
// boundary nodes, the layer width, the region definitions and the air-gap conductivity of
// moving air.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "calc/thermal/airgap_conductivity.h"
#include "calc/thermal/therm_records.h"
#include "calc/thermal/therm_results.h"
#include "calc/thermal/therm_solution.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/materials/therm_definitions.h"
#include "model/mechload/mech_region_defs.h"
#include "therm_mesh.h"

namespace quelm::calc {
namespace therm_results_test {
namespace {

using test::set_code;

float& vp_im(int node) { return model::db().nod_table.vp_im[static_cast<std::size_t>(node)]; }

TEST(HeatFlowDensity, LinearTriangleAndRefusals) {
  const int se = test::add_therm_se({2.0f});
  const int a = model::test::add_node(0, 0), b = model::test::add_node(1, 0),
            c = model::test::add_node(0, 1);
  const int e = model::test::add_element(1, se, {a, b, c});
  vp_im(c) = 1.0f;
  std::array<float, 2> q{9.0f, 9.0f};
  std::string message;
  ASSERT_EQ(calc_heat_flow_dens(e, q, message), 0);
  EXPECT_FLOAT_EQ(q[0], 0.0f);
  EXPECT_FLOAT_EQ(q[1], -2.0f);
  q = {9.0f, 9.0f};
  EXPECT_EQ(calc_heat_flow_dens(e + 1, q, message), kHeatFlowNoElement);
  EXPECT_EQ(message, "Element not found");
  // An element of a type without a thermal formulation has no heat flow: status 0, nothing
  // written, and the densities of all elements go past it.
  const int d = model::test::add_element(1, se, {a, b, c});
  model::db().ele_table.type[static_cast<std::size_t>(e)] = 5;
  EXPECT_EQ(calc_heat_flow_dens(e, q, message), kHeatFlowOk);
  EXPECT_FLOAT_EQ(q[0], 9.0f);  // nothing stale written
  EXPECT_FLOAT_EQ(q[1], 9.0f);
  ASSERT_EQ(calc_heat_flow_dens_all(message), 0);
  const std::vector<float>& dens = therm_records().heat_flow_dens;
  EXPECT_FLOAT_EQ(dens[static_cast<std::size_t>(e)], 0.0f);
  EXPECT_FLOAT_EQ(dens[static_cast<std::size_t>(d)], 2.0f);
}

TEST(ThermResults, EqualTemperaturesGiveTheFirstNodeAndFreeEdgesChain) {
  const int se = test::add_therm_se({});
  const int a = model::test::add_node(0, 0), b = model::test::add_node(1, 0),
            c = model::test::add_node(0, 1), d = model::test::add_node(1, 1);
  const int e1 = model::test::add_element(1, se, {a, b, d});
  model::test::add_element(1, se, {a, d, c});
  for (int n : {a, b, c, d}) vp_im(n) = 5.0f;
  const HotSpot h = lua_hotspot();
  EXPECT_FLOAT_EQ(h.tmax, 5.0f);
  EXPECT_FLOAT_EQ(h.tmin, 5.0f);
  EXPECT_FLOAT_EQ(h.xmax, 0.0f);
  EXPECT_FLOAT_EQ(h.ymax, 0.0f);
  int count = 0;
  std::vector<std::int32_t> chain;
  ele_free_edges(e1, count, chain);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(chain, (std::vector<std::int32_t>{a, b, d}));
  std::array<std::int32_t, 2> pair{};
  EXPECT_EQ(ele_common_edge(e1, e1 + 1, pair), 0);
  EXPECT_EQ(pair, (std::array<std::int32_t, 2>{a, d}));
  float t = 0.0f;
  EXPECT_EQ(lua_temperature_xy(1.0f, 1.0f, t), 0);
  EXPECT_FLOAT_EQ(t, 5.0f);
  EXPECT_EQ(lua_temperature_xy(50.0f, 50.0f, t), 1);
}

// The free edges of a corner triangle chain through their common node (the corner) wherever
// the element's node list starts, also when they are its last and its first edge.
TEST(ThermResults, FreeEdgesChainThroughTheirCommonNode) {
  struct Case {
    int first;  // position in (a, b, d) at which the element's node list starts
  };
  const Case cases[] = {{0}, {1}, {2}};
  const int se = test::add_therm_se({});
  for (const Case& c : cases) {
    const float x0 = 10.0f * static_cast<float>(c.first);
    const int a = model::test::add_node(x0, 0), b = model::test::add_node(x0 + 1, 0),
              cc = model::test::add_node(x0, 1), d = model::test::add_node(x0 + 1, 1);
    const std::array<int, 3> corner{a, b, d};
    const int e = model::test::add_element(
        1, se, {corner[static_cast<std::size_t>(c.first)],
                corner[static_cast<std::size_t>((c.first + 1) % 3)],
                corner[static_cast<std::size_t>((c.first + 2) % 3)]});
    model::test::add_element(1, se, {a, d, cc});
    int count = 0;
    std::vector<std::int32_t> chain;
    ele_free_edges(e, count, chain);
    EXPECT_EQ(count, 3) << "list from position " << c.first;
    ASSERT_EQ(chain.size(), 3u) << "list from position " << c.first;
    EXPECT_EQ(chain[1], b) << "list from position " << c.first;
    EXPECT_EQ(std::min(chain[0], chain[2]), std::min(a, d)) << "list from position " << c.first;
    EXPECT_EQ(std::max(chain[0], chain[2]), std::max(a, d)) << "list from position " << c.first;
  }
}

TEST(ThermResults, TwoPointLineEqualsThreePointsAtEightyPercent) {
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemThermal;
  const int se = test::add_therm_se({10.0f});
  test::GridMesh g = test::add_grid_mesh(2, se, 4, 2, test::rectangle(0, 0, 0.04, 0.02));
  // Node chains along the bottom and the top edge: the path walk enters the mesh across them.
  for (int i = 0; i < 8; i += 2) {
    model::test::add_chain(g.key(i, 0), g.key(i + 2, 0));
    model::test::add_chain(g.key(i, 4), g.key(i + 2, 4));
  }
  for (const auto& [pos, node] : g.nodes)
    vp_im(node) = 100.0f * static_cast<float>(pos.first) / 8.0f;  // 2500 K/m along x
  float two = 0.0f, three = 0.0f;
  std::string message;
  ASSERT_EQ(lua_get_heat_flow_line(0.015f, -0.001f, 0.015f, 0.021f, two, message), 0) << message;
  ASSERT_EQ(calc_heat_flow_polyline({0.015f, 0.015f, 0.015f}, {-0.001f, -0.001f + 0.8f * 0.022f, 0.021f},
                                    false, three, message),
            0);
  EXPECT_FLOAT_EQ(two, three);
  // q = -10 * 2500 W/m^2 along x through 20 mm: the flow to the right of the upward line.
  EXPECT_NEAR(two, -500.0f, 5.0f);
  ASSERT_EQ(lua_get_heat_flow_line(0.015f, 0.021f, 0.015f, -0.001f, three, message), 0);
  EXPECT_NEAR(three, -two, 1e-3f);
}

// The elements the sum takes are filled, and the path through their entry and exit points is
// drawn: a marker at each end of every element's stretch and the line between them.
TEST(ThermResults, HeatFlowOfALineDrawsThePathThroughItsCrossingPoints) {
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemThermal;
  const int se = test::add_therm_se({10.0f});
  test::GridMesh g = test::add_grid_mesh(2, se, 4, 2, test::rectangle(0, 0, 0.04, 0.02));
  for (int i = 0; i < 8; i += 2) {
    model::test::add_chain(g.key(i, 0), g.key(i + 2, 0));
    model::test::add_chain(g.key(i, 4), g.key(i + 2, 4));
  }
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  float flow = 0.0f;
  std::string message;
  ASSERT_EQ(lua_get_heat_flow_line(0.015f, -0.001f, 0.015f, 0.021f, flow, message), 0) << message;
  // The line crosses the two elements of the second column: it enters at the middle of the
  // bottom edge, passes their common edge at its middle and leaves at the middle of the top.
  const std::vector<std::array<float, 2>> stretches[] = {
      {{0.015f, 0.0f}, {0.015f, 0.01f}}, {{0.015f, 0.01f}, {0.015f, 0.02f}}};
  std::vector<std::array<float, 2>> markers, moves, draws;
  for (const std::string& c : calls) {
    const std::vector<float> v = grf::test::logged_numbers(c);
    if (v.size() != 2) continue;
    if (c.starts_with("marker ")) markers.push_back({v[0], v[1]});
    if (c.starts_with("move ")) moves.push_back({v[0], v[1]});
    if (c.starts_with("draw ")) draws.push_back({v[0], v[1]});
  }
  const auto near = [](const std::array<float, 2>& a, const std::array<float, 2>& b) {
    return std::fabs(a[0] - b[0]) < 1e-6f && std::fabs(a[1] - b[1]) < 1e-6f;
  };
  ASSERT_EQ(markers.size(), 4u);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(near(markers[2 * k], stretches[k][0]));
    EXPECT_TRUE(near(markers[2 * k + 1], stretches[k][1]));
    bool line = false;
    for (std::size_t i = 0; i < moves.size() && i < draws.size(); ++i)
      line = line || (near(moves[i], stretches[k][0]) && near(draws[i], stretches[k][1]));
    EXPECT_TRUE(line);
  }
}

// A line that meets the mesh boundary exactly at a node (or runs along the boundary) gives the
// flow of the same line moved a hair to its left (to its right where the mesh ends on its
// left): the walk enters and leaves through the node, and the sum takes the elements round it
// that the moved line crosses. A line beside the nodes keeps its flow; a line that only
// touches the mesh's corner from outside, misses the mesh or has no length is refused.
TEST(ThermResults, LineThroughBoundaryNodesGivesTheFlowOfTheLineBesideThem) {
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemThermal;
  const int se = test::add_therm_se({10.0f});
  // Triangles of 10 mm cells (diagonals lower left to upper right) on 40 x 40 mm, node chains
  // all round.
  test::GridMesh g = test::add_grid_mesh(1, se, 4, 4, test::rectangle(0, 0, 0.04, 0.04));
  for (int i = 0; i < 8; i += 2) {
    model::test::add_chain(g.key(i, 0), g.key(i + 2, 0));
    model::test::add_chain(g.key(i, 8), g.key(i + 2, 8));
    model::test::add_chain(g.key(0, i), g.key(0, i + 2));
    model::test::add_chain(g.key(8, i), g.key(8, i + 2));
  }
  // T = 2500 x + 750 y + 1e5 x^2 (K, x and y in metres): q_y = -7500 W/m^2 everywhere, q_x
  // changes from element to element.
  for (const auto& [pos, node] : g.nodes) {
    const float x = 0.005f * static_cast<float>(pos.first);
    const float y = 0.005f * static_cast<float>(pos.second);
    vp_im(node) = 2500.0f * x + 750.0f * y + 1e5f * x * x;
  }
  struct Line {
    float x1, y1, x2, y2;
  };
  struct Case {
    const char* what;
    Line line;
    Line beside;     // the same line moved a hair to its left (or right), when `expected` is 0
    float expected;  // W/m
  };
  const Case cases[] = {
      {"along a grid line, in and out through side nodes", {-0.001f, 0.01f, 0.041f, 0.01f},
       {-0.001f, 0.01001f, 0.041f, 0.01001f}, 0.0f},
      {"the same line reversed", {0.041f, 0.01f, -0.001f, 0.01f},
       {0.041f, 0.00999f, -0.001f, 0.00999f}, 0.0f},
      {"up through a bottom and a top node", {0.02f, -0.001f, 0.02f, 0.041f},
       {0.01999f, -0.001f, 0.01999f, 0.041f}, 0.0f},
      {"along the top boundary", {-0.001f, 0.04f, 0.041f, 0.04f},
       {-0.001f, 0.03999f, 0.041f, 0.03999f}, 0.0f},
      // The points of the sum all lie at y = 15 mm: -q_y times 40 mm.
      {"beside the nodes", {-0.001f, 0.015f, 0.041f, 0.015f}, {}, 300.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float flow = 0.0f, reference = c.expected;
    std::string message;
    ASSERT_EQ(lua_get_heat_flow_line(c.line.x1, c.line.y1, c.line.x2, c.line.y2, flow, message), 0)
        << message;
    if (c.expected == 0.0f) {
      ASSERT_EQ(lua_get_heat_flow_line(c.beside.x1, c.beside.y1, c.beside.x2, c.beside.y2,
                                       reference, message),
                0)
          << message;
    }
    EXPECT_NE(flow, 0.0f);
    EXPECT_NEAR(flow, reference, 1e-4f * std::fabs(reference));
  }
  // A line that crosses no element is refused with its reason, not answered with a flow of 0.
  struct Refused {
    const char* what;
    Line line;
    const char* reason;
  };
  const Refused refused[] = {
      {"touching the corner (0, 40 mm) from outside", {-0.001f, 0.039f, 0.001f, 0.041f},
       kLineMissesMesh},
      {"passing above the mesh", {-0.001f, 0.05f, 0.041f, 0.05f}, kLineMissesMesh},
      {"wholly left of the mesh", {-0.02f, 0.01f, -0.01f, 0.03f}, kLineMissesMesh},
      {"both ends at one point inside", {0.015f, 0.015f, 0.015f, 0.015f}, kLineWithoutLength},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    float flow = 1.0f;
    std::string message;
    EXPECT_EQ(lua_get_heat_flow_line(r.line.x1, r.line.y1, r.line.x2, r.line.y2, flow, message),
              1);
    EXPECT_EQ(message, r.reason);
    EXPECT_EQ(flow, 0.0f);
  }
}

// A node-chain path that sums over no element is refused with its reason, not answered with a
// flow of 0: a model without node chains, two points nearest to one node, chains that end
// before the second point, and a chain outside the mesh. A chain along the mesh keeps its
// flow. Before, each refusal gave status 0 and 0 W/m, and the path that ended short gave the
// flow of the part it walked.
TEST(ThermResults, ANodeChainPathOverNoElementIsRefused) {
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemThermal;
  const int se = test::add_therm_se({10.0f});
  test::GridMesh g = test::add_grid_mesh(1, se, 4, 4, test::rectangle(0, 0, 0.04, 0.04));
  for (const auto& [pos, node] : g.nodes) vp_im(node) = 750.0f * 0.005f * static_cast<float>(pos.second);
  float flow = 1.0f;
  std::string message;
  EXPECT_EQ(calc_heat_flow_nodechain(0.0f, 0.04f, 0.04f, 0.04f, flow, message), 1);
  EXPECT_EQ(message, kNoNodeChain);
  EXPECT_EQ(flow, 0.0f);
  // Chains along the top of the mesh, and one beyond its right side.
  for (int i = 0; i < 8; i += 2) model::test::add_chain(g.key(i, 8), g.key(i + 2, 8));
  model::test::add_chain(model::test::add_node(0.06f, 0.0f), model::test::add_node(0.08f, 0.0f));
  ASSERT_EQ(calc_heat_flow_nodechain(0.0f, 0.04f, 0.04f, 0.04f, flow, message), 0) << message;
  EXPECT_NE(flow, 0.0f);
  struct Case {
    const char* what;
    float x1, y1, x2, y2;
    const char* reason;
  };
  const Case cases[] = {
      {"both points nearest to one node", 0.02f, 0.041f, 0.0201f, 0.039f, kChainPathWithoutLength},
      {"from the chain beyond the mesh to the top", 0.06f, 0.0f, 0.04f, 0.04f, kNoChainPath},
      {"along the chain beyond the mesh", 0.06f, 0.0f, 0.08f, 0.0f, kChainMissesMesh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flow = 1.0f;
    EXPECT_EQ(calc_heat_flow_nodechain(c.x1, c.y1, c.x2, c.y2, flow, message), 1);
    EXPECT_EQ(message, c.reason);
    EXPECT_EQ(flow, 0.0f);
  }
}

// Along a node chain that leaves the mesh the edges outside it add nothing, and the path's
// last (first) edge in the mesh takes its own flow as at the path's end: the path running on
// beyond the mesh gives the flow of its part in the mesh. A point far off every node chain is
// refused rather than taken to the nearest chain node. Before, the outside edges carried the
// flow density and weight of the edge before them, the edge beside them was weighted with the
// centre (0, 0) of the element they have not, and a far point picked a node all the same.
TEST(ThermResults, ANodeChainPathCountsOnlyItsEdgesInTheMesh) {
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemThermal;
  const int se = test::add_therm_se({10.0f});
  test::GridMesh g = test::add_grid_mesh(1, se, 4, 4, test::rectangle(0, 0, 0.04, 0.04));
  // 750 K/m upwards (7500 W/m^2 up to the top) with a little along x, so that the edges differ.
  for (const auto& [pos, node] : g.nodes)
    vp_im(node) = 0.005f * (750.0f * static_cast<float>(pos.second) +
                            100.0f * static_cast<float>(pos.first * pos.first));
  // Chains along the top of the mesh, and on beyond both of its top corners.
  for (int i = 0; i < 8; i += 2) model::test::add_chain(g.key(i, 8), g.key(i + 2, 8));
  const int left = model::test::add_node(-0.02f, 0.04f), right = model::test::add_node(0.06f, 0.04f);
  model::test::add_chain(left, g.key(0, 8));
  model::test::add_chain(g.key(8, 8), right);
  model::test::add_chain(right, model::test::add_node(0.08f, 0.04f));
  float in_mesh = 0.0f;
  std::string message;
  ASSERT_EQ(calc_heat_flow_nodechain(0.0f, 0.04f, 0.04f, 0.04f, in_mesh, message), 0) << message;
  ASSERT_GT(std::fabs(in_mesh), 1.0f);
  struct Case {
    const char* what;
    float x1, x2;
  };
  const Case longer[] = {
      {"on beyond the right corner", 0.0f, 0.08f},
      {"from beyond the left corner", -0.02f, 0.04f},
      {"beyond both corners", -0.02f, 0.08f},
  };
  for (const Case& c : longer) {
    SCOPED_TRACE(c.what);
    float flow = 0.0f;
    ASSERT_EQ(calc_heat_flow_nodechain(c.x1, 0.04f, c.x2, 0.04f, flow, message), 0) << message;
    EXPECT_NEAR(flow, in_mesh, 1e-5f * std::fabs(in_mesh));
  }
  // Far above the chains (the view spans -1 .. 1: the chains are stored to 4.8 mm).
  struct Far {
    const char* what;
    float x1, y1, x2, y2;
  };
  const Far far[] = {
      {"the first point 60 mm above", 0.02f, 0.1f, 0.04f, 0.04f},
      {"the second point 60 mm above", 0.0f, 0.04f, 0.02f, 0.1f},
      {"the second point 10 mm below the right end", 0.0f, 0.04f, 0.08f, 0.03f},
  };
  for (const Far& c : far) {
    SCOPED_TRACE(c.what);
    float flow = 1.0f;
    EXPECT_EQ(calc_heat_flow_nodechain(c.x1, c.y1, c.x2, c.y2, flow, message), 1);
    EXPECT_EQ(message, kChainPointOffChains);
    EXPECT_EQ(flow, 0.0f);
  }
}

TEST(ThermDefinitions, LossesSpreadAndLayersKeepTheirValues) {
  control().coord_system = kCoordCartesian;
  // A 2 mm layer between two 10 mm blocks, one mesh of 2 mm columns.
  const int left = test::add_therm_se({}), layer = test::add_therm_se({}),
            right = test::add_therm_se({});
  test::GridMesh g = test::add_grid_mesh(2, left, 11, 2, test::rectangle(0, 0, 0.022, 0.01));
  model::EleTable& table = model::db().ele_table;
  for (int e : g.elements) {
    int type = 0;
    float cx = 0.0f, cy = 0.0f;
    model::get_ele_centre(e, type, cx, cy);
    const int to = cx < 0.01f ? left : cx < 0.012f ? layer : right;
    if (to == left) continue;
    model::del_el_to_se(e, left);
    model::add_el_to_se(to, e);
    table.sekey[static_cast<std::size_t>(e)] = static_cast<std::int16_t>(to);
  }
  float width = 0.0f;
  std::string message;
  EXPECT_EQ(model::measure_layer_width(0.011f, 0.005f, width, message), 0) << message;
  EXPECT_NEAR(width, 0.002f, 1e-6f);
  ASSERT_EQ(model::lua_def_insulation(0.011f, 0.005f, 2, 0.002f, 900.0f, 0.2f, 1200.0f, message),
            0)
      << message;
  const model::SeTable& st = model::db().se_table;
  EXPECT_NEAR(st.th_conduct[static_cast<std::size_t>(layer)], 0.2f, 1e-6f);
  EXPECT_NEAR(st.th_capacity[static_cast<std::size_t>(layer)], 1200.0f, 1e-3f);
  ASSERT_EQ(model::lua_def_heat_transfer(0.011f, 0.005f, 2, 50.0f, 1.0f, message), 0);
  EXPECT_FLOAT_EQ(st.th_capacity[static_cast<std::size_t>(layer)], 0.0f);  // stores no heat
  EXPECT_NEAR(st.th_conduct[static_cast<std::size_t>(layer)], 50.0f * 0.002f, 1e-6f);
  EXPECT_EQ(model::lua_def_losses(0.005f, 0.005f, 3, 100.0f), 0);  // 100 W on 1e-4 m^2
  const model::EleTable& et = model::db().ele_table;
  for (int e = 1; e <= et.hwm; ++e) {
    const int se = std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(e)]));
    EXPECT_NEAR(et.loss_density[static_cast<std::size_t>(e)], se == left ? 1e6f : 0.0f, 1.0f);
  }
  EXPECT_EQ(model::lua_def_losses(1.0f, 1.0f, 3, 100.0f), model::kRegionNotFound);
  // Fill factor 0: each region takes its relative length.
  ASSERT_EQ(model::lua_def_mat_therm(0.005f, 0.005f, 2, 7700, 30, 480, 0.0f, message), 0);
  EXPECT_FLOAT_EQ(st.fill_factor[static_cast<std::size_t>(left)], 1.0f);
}

TEST(ThermDefinitions, ConductHelpRowsStandInTheirColumns) {
  const std::vector<std::string> lines = model::therm_conduct_help_lines();
  ASSERT_EQ(lines.size(), 15u);
  const std::string& copper = lines[8];
  EXPECT_EQ(copper.size(), 73u);
  EXPECT_EQ(copper.substr(0, 7), "Copper:");
  EXPECT_EQ(copper.substr(24, 3), "400");
  EXPECT_EQ(copper.substr(46, 3), "385");
  EXPECT_EQ(copper.substr(65, 4), "8.92");
}

TEST(AirgapConductivity, RegimesAndTheirNumbers) {
  float lambda = 0.0f;
  int status = 0;
  testing::internal::CaptureStdout();
  get_airgap_therm_conductivity_lin(20.0f, 0.1f, 0.001f, lambda, status);
  EXPECT_EQ(status, kFlowLaminar);
  EXPECT_NEAR(lambda, 0.106f, 0.0005f);
  EXPECT_NEAR(lambda / (2.0f * 0.0262f), 2.024f, 0.001f);  // Nusselt
  EXPECT_NEAR(calc_reynolds(10.0f, 1.56e-5f, 0.002f), 1282.0f, 0.5f);
  struct Case {
    float re;
    int regime;
  };
  // The speed that gives the Reynolds number in a gap of 1 mm: Re = (v/2) 2 delta / nu.
  for (const Case& c : {Case{2200.0f, kFlowLaminar}, Case{2310.0f, kFlowTransitional},
                        Case{9990.0f, kFlowTransitional}, Case{10010.0f, kFlowTurbulent}}) {
    get_airgap_therm_conductivity_lin(c.re * 1.56e-5f / 0.001f, 0.1f, 0.001f, lambda, status);
    EXPECT_EQ(status, c.regime) << c.re;
  }
  get_airgap_therm_conductivity_rot(0.0f, 0.05f, 0.001f, lambda, status);
  EXPECT_EQ(status, kFlowLaminar);
  EXPECT_NEAR(lambda, 0.0989f, 0.0001f);
  lambda = -1.0f;
  get_airgap_therm_conductivity_lin(20.0f, 0.0f, 0.001f, lambda, status);
  EXPECT_EQ(status, kFlowInvalid);
  EXPECT_FLOAT_EQ(lambda, -1.0f);
  float alpha = 0.0f;
  calc_surface_heat_transfer(500000.0f * 1.56e-5f / 0.1f, 0.1f, alpha, status);
  EXPECT_EQ(status, kFlowTransitional);
  testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace therm_results_test
}  // namespace quelm::calc
