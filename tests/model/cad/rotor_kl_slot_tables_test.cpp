// The point and link tables of the cage rotor's half slot pitch.
#include "model/cad/rotor_kl_slot_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace quelm::model {
namespace rotor_kl_slot_tables_test {

// OD 100, ID 30, the slot of the reference set, nd 1, g 0.5, Q 28.
TplPar reference_set() {
  return TplPar{100, 30, 1, 0.5, 1, 1, 3, 4, 2, 4, 10, 3, 1, 3, 6, 2, 1.5, 1, 1, 0.5};
}

KlTables tables(const TplPar& par, int q = 28) { return kl_tables(kl_dims(par, q)); }

int chain_count(const KlLinks& l) {
  int n = 0;
  for (int i = 1; i <= kKlPoints; ++i)
    for (int j = i + 1; j <= kKlPoints; ++j)
      if (l.at(i, j).kind != KlLink::none && l.at(i, j).length > 0.0) ++n;
  return n;
}

TEST(RotorKlSlotTables, ReferenceSetCountsAndMerges) {
  const KlDims d = kl_dims(reference_set(), 28);
  EXPECT_EQ(d.nb, 8);
  EXPECT_NEAR(d.h, 0.000701, 5e-7);
  const KlTables t = kl_tables(d);
  struct Count {
    int i, j, nodes;
    KlLink kind;
  };
  const Count counts[] = {
      {1, 2, 3, KlLink::arc},       {2, 3, 14, KlLink::arc},     {1, 4, 4, KlLink::line},
      {4, 7, 6, KlLink::line},      {7, 9, 4, KlLink::line},     {8, 10, 32, KlLink::ellipse},
      {11, 14, 31, KlLink::line},   {14, 16, 4, KlLink::line},   {15, 18, 16, KlLink::ellipse},
      {16, 19, 10, KlLink::line},   {19, 22, 3, KlLink::line},   {21, 22, 12, KlLink::ellipse},
      {22, 23, 11, KlLink::line},   {3, 24, 26, KlLink::line},   {31, 32, 16, KlLink::arc},
      {1, 33, 2, KlLink::line},
  };
  for (const Count& c : counts) {
    SCOPED_TRACE(testing::Message() << c.i << "," << c.j);
    EXPECT_EQ(t.links.at(c.i, c.j).nodes, c.nodes);
    EXPECT_EQ(t.links.at(c.i, c.j).kind, c.kind);
  }
  // b12 = bs2: points 5 and 6 coincide, (6,8) becomes (5,8); b42 = b32: 13 falls on 12, (10,13)
  // becomes (10,12); b52 = bstr52: 18 falls on 17, the rounding (15,18) becomes (15,17).
  EXPECT_EQ(t.merged.at(5, 8).nodes, 6);
  EXPECT_EQ(t.merged.at(6, 8).kind, KlLink::none);
  EXPECT_EQ(t.merged.at(10, 12).nodes, 4);
  EXPECT_EQ(t.merged.at(10, 12).kind, KlLink::line);
  EXPECT_EQ(t.merged.at(15, 17).kind, KlLink::ellipse);
  EXPECT_EQ(t.merged.at(15, 17).nodes, 16);
  EXPECT_EQ(t.merged.at(17, 18).kind, KlLink::none);
  // 35 chains, three of them elliptic quarters of 9, 5 and 4 nodes (count / 4 + 1).
  EXPECT_EQ(chain_count(t.merged), 35);
  std::vector<int> quarters;
  for (int i = 1; i <= kKlPoints; ++i)
    for (int j = i + 1; j <= kKlPoints; ++j)
      if (t.merged.at(i, j).kind == KlLink::ellipse)
        quarters.push_back(t.merged.at(i, j).nodes / 4 + 1);
  EXPECT_EQ(quarters, (std::vector<int>{9, 5, 4}));
  // The tables before the merge are kept for the region test.
  EXPECT_EQ(t.links.at(5, 6).kind, KlLink::line);
  EXPECT_EQ(t.links.at(5, 6).length, 0.0);
  // The ellipse of the shoulder (8,10): centre (r2 - h32/2, b22/2), axes 0.5 and 1 mm.
  const KlEllipse& e = t.links.at(8, 10).ellipse;
  EXPECT_NEAR(e.centre.rho, 0.0475, 1e-9);
  EXPECT_NEAR(e.centre.w, 0.0015, 1e-9);
  EXPECT_NEAR(e.lateral, 0.0005, 1e-9);
  EXPECT_NEAR(e.radial, 0.001, 1e-9);
}

TEST(RotorKlSlotTables, AbsentSectionsTakeTheWidthsAbove) {
  TplPar p = reference_set();
  p[5] = 0.0f;  // h22
  KlDims d = kl_dims(p, 28);
  EXPECT_EQ(d.b12e, d.bs2);
  EXPECT_EQ(d.b22e, d.bs2);
  KlTables t = kl_tables(d);
  EXPECT_EQ(t.p[5].w, t.p[6].w);
  EXPECT_EQ(t.p[6].w, t.p[8].w);

  p = reference_set();
  p[8] = 0.0f;   // h32
  p[10] = 0.0f;  // h42
  d = kl_dims(p, 28);
  EXPECT_EQ(d.b32e, d.b22e);
  EXPECT_EQ(d.b42e, d.b22e);
}

TEST(RotorKlSlotTables, UpperSectionRoundedWhenItsWidthEqualsItsHeight) {
  TplPar p = reference_set();
  p[7] = 2.0f;  // b32 = h32
  KlTables t = tables(p);
  EXPECT_EQ(t.links.at(10, 13).kind, KlLink::none);
  EXPECT_EQ(t.links.at(12, 13).kind, KlLink::none);
  EXPECT_EQ(t.links.at(10, 12).kind, KlLink::ellipse);
  EXPECT_EQ(t.links.at(10, 12).nodes, 4 * t.links.at(7, 9).nodes);
  p[9] = 2.0f;  // b42 = b32: straight
  t = tables(p);
  EXPECT_EQ(t.links.at(10, 12).kind, KlLink::line);
}

// A rounding of no height or no width leaves a flat bottom: point 22 on point 19, point 21 on
// point 20, and no elliptic quarter along the bottom line or the axis.
TEST(RotorKlSlotTables, FlatBottomLeavesNoRounding) {
  for (const auto& [bstr62, h72] : {std::pair{1.5f, 0.0f}, std::pair{0.0f, 1.0f}}) {
    SCOPED_TRACE(bstr62);
    TplPar p = reference_set();
    p[16] = bstr62;
    p[17] = h72;
    const KlTables t = tables(p);
    EXPECT_EQ(t.merged.at(19, 20).kind, KlLink::line);
    EXPECT_EQ(t.links.at(19, 22).length, 0.0);
    EXPECT_EQ(t.links.at(20, 21).length, 0.0);
    for (const auto& [i, j] : {std::pair{19, 21}, std::pair{21, 22}, std::pair{20, 22}})
      EXPECT_EQ(t.merged.at(i, j).kind, KlLink::none) << i << "," << j;
  }
}

TEST(RotorKlSlotTables, CoarserNodeDistanceAndNoAirGap) {
  TplPar p = reference_set();
  p[18] = 2.0f;
  KlDims d = kl_dims(p, 28);
  EXPECT_EQ(d.nb, 4);
  EXPECT_EQ(kl_tables(d).links.at(2, 3).nodes, 2 * 4 - kl_tables(d).links.at(1, 2).nodes + 1);
  p = reference_set();
  p[1] = -30.0f;  // taken by magnitude
  p[19] = 0.0f;
  d = kl_dims(p, 28);
  EXPECT_DOUBLE_EQ(d.ri, 0.015);
  const KlTables t = kl_tables(d);
  EXPECT_EQ(t.links.at(31, 32).kind, KlLink::none);
  EXPECT_EQ(t.links.at(33, 34).kind, KlLink::none);
  // A zero node distance leaves the base step undefined: no links are made.
  p[18] = 0.0f;
  d = kl_dims(p, 28);
  EXPECT_EQ(d.nb, 0);
  EXPECT_EQ(chain_count(kl_tables(d).links), 0);
}

}  // namespace rotor_kl_slot_tables_test
}  // namespace quelm::model
