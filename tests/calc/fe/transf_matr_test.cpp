// The transformation matrix of the hierarchical triangle and its inversion.
#include <gtest/gtest.h>

#include "calc/fe/shape_functions.h"
#include "calc/fe/transf_matr.h"

namespace quelm::model {
namespace {

struct Element {
  // Corners come first, at (0,0), (1,0) and (0,1), counter-clockwise; the midpoints of the sides
  // follow as nodes 3 to 5.
  float x[6] = {0, 1, 0, 0.5f, 0.5f, 0};
  float y[6] = {0, 0, 1, 0, 0.5f, 0.5f};
  float xi[6], eta[6];
  float s[6] = {1, 1, 1, 1, 1, 1};
  Element() { calc::ele_type_tab(5, xi, eta); }
};

int run(Element& e, float r, float* t) {
  return transf_matr(6, 3, 3, e.x, e.y, e.xi, e.eta, r, 5, calc::field_shape_set(5),
                     calc::field_shape_set(1), e.s, t, 0)
      .code;
}

TEST(TransformationMatrix, VertexRowsOfTheInverseAreUnitRows) {
  Element e;
  float t[81] = {};
  ASSERT_EQ(run(e, 2.0f, t), 0);
  for (int i = 0; i < 3; ++i) {
    // The matrices here are stored with a stride of 9 even when fewer rows are in use, and t[l * 9
    // + i] is row i, column l.
    for (int l = 0; l < 6; ++l) EXPECT_NEAR(t[l * 9 + i], i == l ? 1.0f : 0.0f, 1e-6f) << i << l;
  }
}

TEST(TransformationMatrix, SignOfAnEdgeTurnsItsRow) {
  Element e;
  float t1[81] = {}, t2[81] = {};
  ASSERT_EQ(run(e, 1.0f, t1), 0);
  e.s[4] = -1.0f;
  ASSERT_EQ(run(e, 1.0f, t2), 0);
  // Inverse of a matrix with one row negated: the matching column is negated.
  for (int r = 0; r < 6; ++r) EXPECT_NEAR(t2[4 * 9 + r], -t1[4 * 9 + r], 1e-5f);
}

TEST(TransformationMatrix, ClockwiseOrZeroScaleFailsWithItsMessage) {
  Element e;
  // Exchanging corners 1 and 2 reverses the sense of rotation, which makes the determinant
  // negative.
  std::swap(e.x[1], e.x[2]);
  std::swap(e.y[1], e.y[2]);
  float t[81] = {};
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(e, 1.0f, t), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "NEGATIVE DETERM. OCCURED IN \"TRANSF_MATR\". CHECK ELEMENT SHAPE\n");
  // A fresh element with sound geometry, so that the zero scale alone causes the second failure.
  Element z;
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(z, 0.0f, t), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " TRANSFORMATIONMATRIX SINGULAR\n");
}

TEST(TransformationMatrix, InversionOfAGeneralMatrix) {
  float a[81] = {};
  // [[2, 1], [1, 3]] -> 1/5 [[3, -1], [-1, 2]]
  a[0] = 2;
  a[1] = 1;
  a[9] = 1;
  a[10] = 3;
  EXPECT_TRUE(calc::inv_transf_matr(a, 2).ok());
  // The inverse replaces the input: the determinant is 2 * 3 - 1 * 1 = 5, so a[0] becomes 3 / 5.
  EXPECT_FLOAT_EQ(a[0], 0.6f);
  EXPECT_FLOAT_EQ(a[9], -0.2f);
  EXPECT_FLOAT_EQ(a[10], 0.4f);
  float b[81] = {};
  b[0] = 1;
  b[1] = 1;
  b[9] = 1;
  // The increment is far below the float spacing at 1, so the entry is stored as exactly 1 and
  // both rows are equal.
  b[10] = 1.0f + 1e-9f;  // singular in single precision
  EXPECT_EQ(calc::inv_transf_matr(b, 2).code, 1);
}

}  // namespace
}  // namespace quelm::model
