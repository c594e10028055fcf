// The air-gap ring fixed at a Fourier series: values, codes, periodic partners, the closure
// report and the codes given back.
#include "calc/ident/template/freeze_airgap_field_vp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/ldlqide_models.h"
#include "calc/ident/template/ident_model_setup.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace freeze_airgap_field_vp_test {

using namespace ldlqide_test;

// Five ring nodes over one pole pitch (electrical angles 0 .. pi), the first paired with the
// last as the boundary conditions pair them: the first node carries the pair's code, the last
// links back with code 0. Other nodes start with code 0 and potential 9.
struct Ring {
  // Node keys and their electrical angles, held in parallel: angles[i] belongs to keys[i].
  std::vector<std::int32_t> keys;
  std::vector<float> angles;
};

// Builds the ring in the model's node table and returns its keys and angles. The codes go to the
// first and last node; with closed = false the two are not linked, which leaves a ring whose ends
// have no periodic partner.
Ring sector_ring(int first_code, int last_code, bool closed = true) {
  Ring r;
  for (int i = 0; i < 5; ++i) {
    const float phi = kPi / 8.0f * static_cast<float>(i);
    r.keys.push_back(model::test::add_node(0.05f * std::cos(phi), 0.05f * std::sin(phi)));
    // Two pole pairs make the electrical angle twice the mechanical one: i = 4 lies at pi / 2 in
    // space and at pi electrically.
    r.angles.push_back(2.0f * phi);
  }
  model::NodTable& t = model::db().nod_table;
  // 9 lies outside the series, whose magnitude cannot exceed 2 + 0.5, so a node that was never
  // written is recognised by its potential.
  for (int k : r.keys) t.vp_re[static_cast<std::size_t>(k)] = 9.0f;
  const auto first = static_cast<std::size_t>(r.keys.front());
  const auto last = static_cast<std::size_t>(r.keys.back());
  if (closed) {
    // Linked in both directions, so that either end leads to the other.
    t.per_nd[first] = r.keys.back();
    t.per_nd[last] = r.keys.front();
  }
  t.bc[first] = static_cast<std::int16_t>(first_code);
  t.bc[last] = static_cast<std::int16_t>(last_code);
  return r;
}

const std::vector<float> kAmp{2.0f, 0.5f}, kPhase{0.3f, 1.0f};

// The expected potential, worked out apart from the routine under test: entry 0 is the first
// harmonic of the electrical angle, entry 1 the second. The second, being even, keeps the series
// from merely changing sign over a pole pitch.
float series(float theta) {
  return kAmp[0] * std::cos(theta - kPhase[0]) + kAmp[1] * std::cos(2.0f * theta - kPhase[1]);
}

// One pole of four is modelled, so the ring is a sector and its ends need a periodic link. Call it
// after reset_state(), since it writes into the current state.
void four_pole_sector() {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 2;
  mp.npols_gen = 1;
}

TEST(FrozenRing, SeriesValuesCodeTwoAndThePartnerSignByThePairKind) {
  struct Case {
    const char* what;
    int first_code, last_code;
    float sign;
  } cases[] = {
      {"negative periodic pair", model::kBcPeriodicNeg, 0, -1.0f},
      {"positive periodic pair", model::kBcPeriodicPos, 0, 1.0f},
      {"the kind on the partner", 0, model::kBcPeriodicPos, 1.0f},
      {"no kind: negated", 0, 0, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    four_pole_sector();
    const Ring r = sector_ring(c.first_code, c.last_code);
    std::vector<std::int32_t> saved;
    freeze_airgap_field_vp(r.keys, 2, kAmp, kPhase, r.angles, saved, 0);
    const model::NodTable& t = model::db().nod_table;
    // Stops before the last node, whose value comes from its partner and is checked separately
    // below.
    for (std::size_t i = 0; i + 1 < r.keys.size(); ++i) {
      const auto u = static_cast<std::size_t>(r.keys[i]);
      EXPECT_NEAR(t.vp_re[u], series(r.angles[i]), 1e-5f);
      EXPECT_EQ(t.bc[u], kFrozenNodeCode);
    }
    const auto last = static_cast<std::size_t>(r.keys.back());
    // The series gives 2.181 at angle 0 and -1.641 at pi. The partner must therefore hold -2.181
    // or 2.181, depending on the pair's kind, and neither can be mistaken for the series at its
    // own angle.
    EXPECT_NEAR(t.vp_re[last], c.sign * series(0.0f), 1e-5f);  // not from the series at pi
    EXPECT_EQ(t.bc[last], kFrozenNodeCode);
    // The saved codes are indexed by node key, not by position in the ring.
    EXPECT_EQ(saved[static_cast<std::size_t>(r.keys.front())], c.first_code);
    EXPECT_EQ(saved[last], c.last_code);
    // Giving the codes back needs the same keys and the list that the freeze filled; the end nodes
    // return to their pair codes and the middle node to 0.
    rest_node_constraints(r.keys, saved);
    EXPECT_EQ(t.bc[static_cast<std::size_t>(r.keys.front())], c.first_code);
    EXPECT_EQ(t.bc[last], c.last_code);
    EXPECT_EQ(t.bc[static_cast<std::size_t>(r.keys[2])], 0);
  }
}

// The amplitudes passed are not zero, so it is the count of 0 that must empty the series. The
// negated partner may hold -0.0, which still compares equal to 0.
TEST(FrozenRing, NoHarmonicsGivePotentialZeroAndCodeTwo) {
  four_pole_sector();
  const Ring r = sector_ring(model::kBcPeriodicNeg, 0);
  std::vector<std::int32_t> saved;
  freeze_airgap_field_vp(r.keys, 0, kAmp, kPhase, r.angles, saved, 0);
  const model::NodTable& t = model::db().nod_table;
  for (int k : r.keys) {
    EXPECT_EQ(t.vp_re[static_cast<std::size_t>(k)], 0.0f);
    EXPECT_EQ(t.bc[static_cast<std::size_t>(k)], kFrozenNodeCode);
  }
}

TEST(FrozenRing, ARingOfOneNodeIsLeftAsItIs) {
  four_pole_sector();
  const int node = model::test::add_node(0.05f, 0.0f);
  model::db().nod_table.vp_re[static_cast<std::size_t>(node)] = 9.0f;
  const std::vector<std::int32_t> keys{node};
  const std::vector<float> angles{0.0f};
  std::vector<std::int32_t> saved;
  freeze_airgap_field_vp(keys, 2, kAmp, kPhase, angles, saved, 0);
  EXPECT_EQ(model::db().nod_table.vp_re[static_cast<std::size_t>(node)], 9.0f);
  EXPECT_EQ(model::db().nod_table.bc[static_cast<std::size_t>(node)], 0);
  // An empty code list has to be accepted here although the ring has one key.
  rest_node_constraints(keys, {});  // nothing to give back
}

// The lines the routine wrote on a text unit.
std::vector<std::string> report_of(const Ring& r, int n_h) {
  quelm::test::ScratchDir dir;
  int unit = -1;
  io::file_open(dir.file("ring.lis"), io::kFormText, io::kModeNew, unit);
  // EXPECT and not ASSERT: the fatal macros return without a value and do not compile in a
  // function that returns a vector.
  EXPECT_GT(unit, 0);
  std::vector<std::int32_t> saved;
  freeze_airgap_field_vp(r.keys, n_h, kAmp, kPhase, r.angles, saved, unit);
  // Closed before the file is read back, so that buffered lines are in it.
  io::file_close_keep(unit);
  std::istringstream in(quelm::test::read_file(dir.file("ring.lis")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FrozenRing, AnOpenSectorRingIsReportedAndFixedAllTheSame) {
  four_pole_sector();
  const Ring r = sector_ring(0, 0, false);
  const std::vector<std::string> lines = report_of(r, 2);
  // One message line and one line for each of the five nodes.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], " Fehler: Der erste Knoten im Luftspalt ist nicht mit dem letzten ber die "
                      "Periodizitt verbunden.");
  for (std::size_t i = 0; i < r.keys.size(); ++i) {
    char prefix[16];
    // The prefix takes 10 characters as long as the key has at most four digits: 4 for the key,
    // the colon, four blanks and the 0. The angle is read from what follows.
    std::snprintf(prefix, sizeof prefix, "%4d:    0", r.keys[i]);
    EXPECT_EQ(lines[i + 1].substr(0, 10), prefix);
    EXPECT_NEAR(std::stof(lines[i + 1].substr(10)), r.angles[i], 1e-6f);
  }
  // No partner closes the ring: every node, the last one too, from the series.
  const model::NodTable& t = model::db().nod_table;
  // Unlike in the closed ring, the last node is compared with the series at its own angle pi,
  // -1.641.
  for (std::size_t i = 0; i < r.keys.size(); ++i) {
    EXPECT_NEAR(t.vp_re[static_cast<std::size_t>(r.keys[i])], series(r.angles[i]), 1e-5f);
    EXPECT_EQ(t.bc[static_cast<std::size_t>(r.keys[i])], kFrozenNodeCode);
  }
}

// Four modelled poles are the whole circumference of a machine with two pole pairs, so missing
// links are no error. The nodes still span one pole pitch; the pole counts decide whether a report
// is written.
TEST(FrozenRing, AFullMachineRingIsNotReported) {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 2;
  mp.npols_gen = 4;
  const Ring r = sector_ring(0, 0, false);
  EXPECT_TRUE(report_of(r, 2).empty());
}

TEST(FrozenRing, ANodeFixedTwiceKeepsItsFirstCode) {
  four_pole_sector();
  Ring r = sector_ring(model::kBcPeriodicNeg, 0);
  // The second ring node is also the partner of the third.
  model::NodTable& t = model::db().nod_table;
  t.bc[static_cast<std::size_t>(r.keys[1])] = 1;
  // Linked in one direction only: fixing the third node reaches the second again as its partner,
  // after that one was already fixed on its own turn.
  t.per_nd[static_cast<std::size_t>(r.keys[2])] = r.keys[1];
  std::vector<std::int32_t> saved;
  freeze_airgap_field_vp(r.keys, 2, kAmp, kPhase, r.angles, saved, 0);
  // A second save would have stored the frozen code over the 1, and the node would stay fixed
  // after the codes are given back.
  EXPECT_EQ(saved[static_cast<std::size_t>(r.keys[1])], 1);
  rest_node_constraints(r.keys, saved);
  EXPECT_EQ(t.bc[static_cast<std::size_t>(r.keys[1])], 1);
}

}  // namespace freeze_airgap_field_vp_test
}  // namespace quelm::calc
