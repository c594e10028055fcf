/*
 * Checks the arrays that keep flux densities and vector potentials per element and position, on
 * small models built in the model database. The storing tests create their elements first, because
 * allocation takes the first extent from the model, then allocate, set pos_count and call a
 * setter. The setters write at position pos_count, so a second call with the same count replaces
 * the values of the first. Flux densities are kept as integers in thousandths, potentials as
 * reals. The centre weights and the skew factor are checked without the arrays.
 */
#include "calc/multi/loss_arrays.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/fe/shape_functions.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/geometry/tri_shape.h"

namespace quelm::calc {
namespace {

// A triangle (0, 0), (1, 0), (0, 1) whose potentials are A = a y + b x: B1 = a, B2 = -b.
int add_triangle(float a, float b, int se = 0) {
  int keys[3];
  const float xy[3][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
  for (int k = 0; k < 3; ++k) {
    model::nxt_nkey(keys[k]);
    model::writ_nod(keys[k], 0, 0, 0, 0, xy[k][0], xy[k][1], a * xy[k][1] + b * xy[k][0], 0.0f);
  }
  int key;
  model::nxt_ekey(key);
  model::writ_ele(key, 1, se, 1.0f, 1.0f, 0.0f, 0.0f);
  model::writ_ele_nd(key, std::vector<std::int32_t>{keys[0], keys[1], keys[2]});
  // With the default of 0 the triangle joins no superelement. The order of joining matters to the
  // magnet test, which expects the elements numbered in that order.
  if (se > 0) model::add_el_to_se(se, key);
  return key;
}

int add_se(float conductivity) {
  int key;
  model::nxt_sekey(key);
  model::SeFields f;
  f.conduc = conductivity;
  model::writ_se(key, f);
  return key;
}

TEST(LossArrays, AllocationGrowsOnlyAndReportsItsStatus) {
  LossArrays& a = *state().calc.loss_arrays;
  EXPECT_EQ(alloc_loss_arrays(5, 1, 3), kAllocNothing);  // no elements
  EXPECT_FALSE(a.el_fe_induction_1.allocated());
  // The count is set by hand, without creating elements: allocation needs just the number, which
  // becomes the first extent.
  model::db().db_counters[model::NUMEL] = 10;
  EXPECT_EQ(alloc_loss_arrays(0, 1, 3), kAllocNothing);
  EXPECT_EQ(alloc_loss_arrays(5, 1, 3), kAllocDone);
  EXPECT_EQ(a.el_fe_induction_1.extents(), (std::array<int, 4>{10, 5, 1, 3}));
  EXPECT_EQ(a.eddy_cu_vpot.extents(), (std::array<int, 4>{10, 5, 1, 3}));
  EXPECT_EQ(a.el_magn_induction_1.extents(), (std::array<int, 4>{1, 5, 1, 3}));
  a.eddy_cu_vpot.at(10, 5, 1, 3) = 2.5f;
  // Position 5 and last index 3 lie outside the smaller request, so reading 2.5 there shows that
  // neither the extents nor the contents changed.
  EXPECT_EQ(alloc_loss_arrays(3, 1, 2), kAllocDone);  // smaller: the arrays stay
  EXPECT_EQ(a.eddy_cu_vpot.at(10, 5, 1, 3), 2.5f);
  // Going from 5 to 6 positions discards what was stored: the 2.5 reads as 0 afterwards. Arrays
  // must therefore have their full size before they are filled.
  EXPECT_EQ(alloc_loss_arrays(6, 1, 3), kAllocDone);  // one extent larger: all three anew
  EXPECT_EQ(a.el_fe_induction_2.extents(), (std::array<int, 4>{10, 6, 1, 3}));
  EXPECT_EQ(a.eddy_cu_vpot.at(10, 5, 1, 3), 0.0f);
  // A size that cannot be provided comes back as a status, not as an exception.
  EXPECT_EQ(alloc_loss_arrays(INT_MAX, INT_MAX, INT_MAX), kAllocFailed);
}

// Indices count from 1: with two elements 3 is too large, and position 0 is too small.
TEST(LossArrays, AnIndexOutsideTheExtentsIsRefused) {
  model::db().db_counters[model::NUMEL] = 2;
  ASSERT_EQ(alloc_loss_arrays(2, 1, 1), kAllocDone);
  EXPECT_THROW(state().calc.loss_arrays->el_fe_induction_1.at(3, 1, 1, 1), IllegalArgumentException);
  EXPECT_THROW(state().calc.loss_arrays->el_fe_induction_1.at(1, 0, 1, 1), IllegalArgumentException);
}

// After an air gap is meshed anew the element keys run beyond the count of elements: the
// arrays reach the largest key, so that the flux density of its element is kept.
TEST(LossArrays, TheArraysReachTheLargestElementKey) {
  control().coord_system = kCoordCartesian;
  const int first = add_triangle(0.015625f, 0.0f);
  add_triangle(0.015625f, 0.0f);
  const int last = add_triangle(0.03125f, 0.0f);
  model::del_ele(first);
  // Two elements remain but the last one keeps its higher key; without that gap the test would
  // prove nothing about keys beyond the count.
  ASSERT_LT(model::db().db_counters[model::NUMEL], last);
  ASSERT_EQ(alloc_loss_arrays(1, 1, 1), kAllocDone);
  state().calc.loss_lists->pos_count = 1;
  const std::vector<std::int32_t> stator{last};
  set_el_fe_induction(stator, 1, {}, 0, 1, 1, 1, 1);
  // 0.03125 is 31.25 thousandths, truncated to 31.
  EXPECT_EQ(state().calc.loss_arrays->el_fe_induction_1.at(last, 1, 1, 1), 31);
}

// 0.015625 is 15.625 thousandths, which tells the two conversions apart: 15 when truncated, 16
// when rounded. It is also an exact binary fraction, so no representation error blurs the result.
TEST(LossArrays, StatorFluxDensitiesAreTruncatedAndRotorFluxDensitiesRounded) {
  control().coord_system = kCoordCartesian;
  int e1 = add_triangle(0.015625f, 0.0f);
  int e2 = add_triangle(0.015625f, 0.0f);
  int e3 = add_triangle(-0.015625f, 0.0f);
  ASSERT_EQ(alloc_loss_arrays(2, 1, 1), kAllocDone);
  state().calc.loss_lists->pos_count = 2;
  // A zero entry is passed over, and a negative key stands for the element of its absolute value:
  // -e1 fills the cell of e1. The count of 3 passed below includes the zero.
  std::vector<std::int32_t> stator{0, -e1, e3};
  std::vector<std::int32_t> rotor{0, -e3, e2};
  set_el_fe_induction(stator, 3, rotor, 3, 1, 1, 1, 1);
  LossArrays& a = *state().calc.loss_arrays;
  EXPECT_EQ(a.el_fe_induction_1.at(e1, 2, 1, 1), 15);
  EXPECT_EQ(a.el_fe_induction_1.at(e2, 2, 1, 1), 16);
  EXPECT_EQ(a.el_fe_induction_1.at(e3, 2, 1, 1), -15);
  EXPECT_EQ(a.el_fe_induction_2.at(e1, 2, 1, 1), 0);
  // The factors of -1 turn the sign and keep the size, 15 to -15 and 16 to -16, so the rounding
  // does not depend on the direction.
  set_el_fe_induction(stator, 3, rotor, 3, -1, -1, 1, 1);
  EXPECT_EQ(a.el_fe_induction_1.at(e1, 2, 1, 1), -15);
  EXPECT_EQ(a.el_fe_induction_1.at(e2, 2, 1, 1), -16);
  EXPECT_EQ(a.el_fe_induction_1.at(e1, 1, 1, 1), 0);  // other positions untouched
}

TEST(LossArrays, ThePotentialIsKeptForConductingElementsOnly) {
  int copper = add_se(5.8e7f);
  int air = add_se(1.0e-6f);
  int e1 = add_triangle(0.3f, 0.0f, copper);
  int e2 = add_triangle(0.3f, 0.0f, air);
  ASSERT_EQ(alloc_loss_arrays(1, 1, 1), kAllocDone);
  state().calc.loss_lists->pos_count = 1;
  LossArrays& a = *state().calc.loss_arrays;
  // A value left from before: the element in air must be set to 0, not merely skipped, or the old
  // 9 would remain.
  a.eddy_cu_vpot.at(e2, 1, 1, 1) = 9.0f;
  std::vector<std::int32_t> list{e1, 0, -e2};
  set_eddy_cu_vpot(list, 3, -1, 1, 1);
  // Centre weights 0.3334, 0.3333, 0.3333 of the potentials 0, 0, 0.3.
  EXPECT_FLOAT_EQ(a.eddy_cu_vpot.at(e1, 1, 1, 1), -0.3333f * 0.3f);
  EXPECT_EQ(a.eddy_cu_vpot.at(e2, 1, 1, 1), 0.0f);
}

TEST(LossArrays, CentreWeightsOfTheElementTypes) {
  struct Case {
    int type;
    ShapeFn shape;
    int nodes;
    std::vector<float> weights;
  };
  const Case cases[] = {
      {1, model::tri_shape, 3, {0.3334f, 0.3333f, 0.3333f}},
      {2, shape_q4, 4, {0.25f, 0.25f, 0.25f, 0.25f}},
      {3, shape_t6, 6, {-0.1111f, 0.4444f, -0.1111f, 0.4444f, -0.1111f, 0.4444f}},
      {4, shape_q8, 8, {-0.25f, 0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f, 0.5f}},
  };
  for (const Case& c : cases) {
    float xi, eta;
    ele_centre_local(c.type, xi, eta);
    for (int k = 0; k < c.nodes; ++k) {
      // With 1 at one node and 0 at the others, the interpolation returns the weight of that node
      // alone at the centre.
      std::vector<float> unit(static_cast<std::size_t>(c.nodes), 0.0f);
      unit[static_cast<std::size_t>(k)] = 1.0f;
      EXPECT_NEAR(interp_ele_nodes(c.nodes, c.shape, unit, xi, eta),
                  c.weights[static_cast<std::size_t>(k)], 1e-4)
          << "type " << c.type << " node " << k + 1;
    }
  }
  // A type outside the four above gets the local origin.
  float xi, eta;
  ele_centre_local(5, xi, eta);
  EXPECT_EQ(xi, 0.0f);
  EXPECT_EQ(eta, 0.0f);
}

TEST(LossArrays, MagnetElementsGetOneRunningIndex) {
  int se1 = add_se(0.0f), se2 = add_se(0.0f);
  int a1 = add_triangle(0.0f, 0.0f, se1);
  int a2 = add_triangle(0.0f, 0.0f, se1);
  int b1 = add_triangle(0.0f, 0.0f, se2);
  LossLists& l = *state().calc.loss_lists;
  l.magnet_se_count = 2;
  l.magnet_se_keys[0] = se1;
  l.magnet_se_keys[1] = se2;
  // The keys of the superelements must be in place before this call. The index runs on across
  // them: two elements in the first, so the one in the second gets 3 and the next free index is 4.
  set_magnet_ele_lists();
  EXPECT_EQ(l.magnet_ele_count[0], 2);
  EXPECT_EQ(l.magnet_ele_count[1], 1);
  EXPECT_EQ(l.magnet_ele_key[LossLists::magnet_cell(1, 1)], a1);
  EXPECT_EQ(l.magnet_ele_key[LossLists::magnet_cell(1, 2)], a2);
  EXPECT_EQ(l.magnet_ele_key[LossLists::magnet_cell(2, 1)], b1);
  EXPECT_EQ(l.magnet_ele_index[LossLists::magnet_cell(2, 1)], 3);
  EXPECT_EQ(l.magnet_ele_next, 4);
  EXPECT_EQ(magnet_index_extent(l), 3);

  // Their flux densities go to their running index.
  control().coord_system = kCoordCartesian;
  // Allocated after the lists are built, since the magnet array is sized by the running index, not
  // by the element keys; index 3 has to fit.
  ASSERT_EQ(alloc_loss_arrays(1, 1, 1), kAllocDone);
  model::db().nod_table.vp_re[3] = 0.5f;  // node 3 of the first triangle: A = 0.5 y
  l.pos_count = 1;
  set_el_magn_induction(1, 1, 1);
  EXPECT_EQ(state().calc.loss_arrays->el_magn_induction_1.at(1, 1, 1, 1), 500);
  EXPECT_EQ(state().calc.loss_arrays->el_magn_induction_1.at(3, 1, 1, 1), 0);
}

TEST(LossArrays, SkewFactor) {
  EXPECT_EQ(calc_skew_factor(10.0f, 1, 1, 2), 1.0f);
  // No skew angle gives 1 even with five steps, where the quotient of sines used below would be 0
  // / 0.
  EXPECT_EQ(calc_skew_factor(0.0f, 5, 1, 2), 1.0f);
  // Two steps half a turn apart cancel: a is pi, and sin(pi) / (2 sin(pi / 2)) is 0.
  EXPECT_NEAR(calc_skew_factor(180.0f, 2, 1, 1), 0.0f, 1e-6);
  // Five steps over one slot pitch of 10 degrees, fundamental of a 2-pole-pair machine.
  float a = 3.1415927f * 10.0f / 180.0f * 2.0f / 4.0f;
  // Five steps have four gaps, hence the division by 4: a is 5 electrical degrees, and sin(12.5) /
  // (5 sin(2.5)) in degrees is about 0.992.
  float expected = std::fabs(std::sin(5.0f * a / 2.0f) / (5.0f * std::sin(a / 2.0f)));
  EXPECT_NEAR(calc_skew_factor(10.0f, 5, 1, 2), expected, 1e-6);
}

}  // namespace
}  // namespace quelm::calc
