// One node between the node table and the node menu's fields: the constraint choices, the
// partner released, the units of coordinates and potentials, and keys that are no node.
#include "ui/node_mask_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace node_mask_data_test {

class NodeMask : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
  }
  int node(float x, float y, int bc = 0, int partner = 0, float vp = 0.0f) {
    int key = 0;
    model::nxt_nkey(key);
    model::writ_nod(key, 0, bc, partner, 0, x, y, vp, 0.0f);
    return key;
  }
  model::NodFields fields(int key) {
    model::NodFields f;
    model::read_nod_raw(model::kByKey, key, f);
    return f;
  }
  int fetch(NodeMaskRecord& rec) {
    int word = 0, cosys = 0;
    return xchg_nod_mask(kNodeFetch, rec, word, cosys, old_marker, old_partner, message);
  }
  int store(NodeMaskRecord& rec) {
    int word = 0, cosys = 0;
    return xchg_nod_mask(2, rec, word, cosys, old_marker, old_partner, message);
  }
  int old_marker = 0, old_partner = 0;
  std::string message;
};

TEST_F(NodeMask, ConstraintCodesShowAsChoices) {
  struct Case {
    int code, choice;
  };
  const Case cases[] = {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 6}, {8, 8}, {9, 8}, {-9, 8}};
  for (const Case& c : cases) {
    NodeMaskRecord rec;
    rec.key = node(0.01f, 0.02f, c.code, 0);
    ASSERT_EQ(fetch(rec), 0);
    EXPECT_EQ(rec.choice, c.choice) << c.code;
  }
}

TEST_F(NodeMask, StoringNoConstraintReleasesThePartner) {
  const int partner = node(0.03f, 0.0f, 0, 0);
  NodeMaskRecord rec;
  rec.key = node(0.01f, 0.0f, 3, partner);
  model::NodFields pf = fields(partner);
  pf.per_nd = rec.key;
  pf.bc = 0;
  model::rewr_nod(partner, pf);
  ASSERT_EQ(fetch(rec), 0);
  EXPECT_EQ(rec.choice, 4);
  EXPECT_EQ(rec.partner, partner);
  rec.choice = 1;
  ASSERT_EQ(store(rec), 0);
  EXPECT_EQ(fields(rec.key).bc, 0);
  EXPECT_EQ(fields(rec.key).per_nd, 0);
  EXPECT_EQ(fields(partner).per_nd, 0);
  EXPECT_EQ(fields(partner).bc, 0);
}

TEST_F(NodeMask, UnitsOfCoordinatesAndPotentials) {
  control().coord_system = kCoordPolar;
  NodeMaskRecord rec;
  rec.key = node(0.0f, 0.05f, 0, 0, 0.005f);
  ASSERT_EQ(fetch(rec), 0);
  EXPECT_NEAR(rec.coord1, 50.0f, 1e-4f);
  EXPECT_NEAR(rec.coord2, 90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(rec.vp_re, 5e-06f);
  ASSERT_EQ(store(rec), 0);
  EXPECT_NEAR(fields(rec.key).vp_re, 0.005f, 1e-9f);
  EXPECT_NEAR(fields(rec.key).y, 0.05f, 1e-7f);

  control().problem_type = kProblemThermal;
  NodeMaskRecord hot;
  hot.key = node(0.01f, 0.0f, 0, 0, 20.0f);
  ASSERT_EQ(fetch(hot), 0);
  EXPECT_FLOAT_EQ(hot.vp_re, 20.0f);
  hot.choice = 2;  // potential 0 clears both fields
  ASSERT_EQ(store(hot), 0);
  EXPECT_EQ(fields(hot.key).vp_re, 0.0f);
}

// A node edited in another field (its constraint) keeps the complex potential of a
// time-harmonic field held, also the one a magnetostatic problem solved at a frequency holds; a
// static field has no imaginary part, which the node gets as 0.
TEST_F(NodeMask, AnEditKeepsTheImaginaryPotentialOfATimeHarmonicField) {
  struct Case {
    const char* name;
    int problem;
    bool harmonic_solution;
    float vp_im;  // stored after the edit
  };
  const Case cases[] = {
      {"time-harmonic problem", kProblemMagnetodynamic, false, 0.002f},
      {"static problem solved at a frequency", kProblemMagnetostatic, true, 0.002f},
      {"static field", kProblemMagnetostatic, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control().problem_type = c.problem;
    control().harmonic_solution = c.harmonic_solution;
    NodeMaskRecord rec;
    rec.key = node(0.01f, 0.02f);
    model::NodFields f = fields(rec.key);
    f.vp_re = 0.005f;
    f.vp_im = 0.002f;
    model::rewr_nod(rec.key, f);
    ASSERT_EQ(fetch(rec), 0);
    rec.choice = 3;  // potential constant, at the potential shown
    ASSERT_EQ(store(rec), 0);
    EXPECT_EQ(fields(rec.key).bc, 2);
    EXPECT_NEAR(fields(rec.key).vp_re, 0.005f, 1e-9f);
    EXPECT_NEAR(fields(rec.key).vp_im, c.vp_im, 1e-9f);
  }
}

// A thermal node of constant temperature is held at its second value (so `def_bcond_tc` and the
// condition menu write it, and the thermal solution takes it); the mask shows and takes that
// temperature in VP_RE.
TEST_F(NodeMask, AConstantTemperatureIsTheValueTheNodeIsHeldAt) {
  control().problem_type = kProblemThermal;
  NodeMaskRecord rec;
  rec.key = node(0.01f, 0.0f, 2, 0, 0.0f);
  model::NodFields f = fields(rec.key);
  f.vp_im = 80.0f;
  model::rewr_nod(rec.key, f);
  ASSERT_EQ(fetch(rec), 0);
  EXPECT_EQ(rec.choice, 3);
  EXPECT_FLOAT_EQ(rec.vp_re, 80.0f);
  ASSERT_EQ(store(rec), 0);  // stored as shown: still held at 80
  EXPECT_FLOAT_EQ(fields(rec.key).vp_im, 80.0f);

  NodeMaskRecord free_node;
  free_node.key = node(0.02f, 0.0f);
  ASSERT_EQ(fetch(free_node), 0);
  free_node.choice = 3;
  free_node.vp_re = 40.0f;  // typed as the set temperature
  ASSERT_EQ(store(free_node), 0);
  EXPECT_EQ(fields(free_node.key).bc, 2);
  EXPECT_FLOAT_EQ(fields(free_node.key).vp_im, 40.0f);
}

TEST_F(NodeMask, KeysThatAreNoNodeAreRefused) {
  const int key = node(0.01f, 0.0f);
  NodeMaskRecord rec;
  rec.key = 77;
  EXPECT_EQ(fetch(rec), kNodeRefused);
  EXPECT_NE(message.find("77"), std::string::npos);
  rec.key = key;
  rec.choice = 4;  // a periodic partner ...
  rec.partner = 99;  // ... that is no node
  EXPECT_EQ(store(rec), kNodeRefused);
  EXPECT_NE(message.find("99"), std::string::npos);
  rec.partner = key;  // the node itself
  EXPECT_EQ(store(rec), kNodeRefused);
  EXPECT_EQ(fields(key).bc, 0);
  EXPECT_EQ(move_nod_to(55, 0.0f, 0.0f, message), kNodeRefused);
  EXPECT_EQ(del_nod_erase(55, message), kNodeRefused);
  EXPECT_EQ(move_nod_to(key, 0.02f, 0.03f, message), 0);
  EXPECT_FLOAT_EQ(fields(key).y, 0.03f);
  EXPECT_EQ(del_nod_erase(key, message), 0);
  EXPECT_EQ(model::get_numnd(), 0);
}

}  // namespace node_mask_data_test
}  // namespace quelm::ui
