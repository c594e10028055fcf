#include "model/templates/rotor_1_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model {
namespace rotor_1_test {

constexpr float kDeg = kPi / 180.0f;

// Keeps the texts of the message line and the questions; answers them with `choice` (0: the
// proposal).
class MessageLog : public MessageSink {
 public:
  explicit MessageLog(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_local(std::string_view) override {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    if (choice != 0) answer = choice;
  }
  std::vector<std::string> questions;
  int choice = 0;

 private:
  std::vector<std::string>& texts_;
};

// A universal-motor rotor of 60 mm diameter: slot head under a 2 mm opening, rounded foot.
struct Rotor {
  //             RI1   RI2   RF1    RF2    RH1    RH2    RO     SW    TW    AG    density
  TplPar par{7.8f, 8.0f, 16.0f, 18.0f, 28.0f, 29.0f, 30.0f, 2.0f, 5.0f, 0.6f, 2.0f};
  TplGpar gpar{12.0f, 12.0f, 0.0f};
  TplIpar ipar{12, 12};
  int ierr = -7;

  float mm(int i) const { return par[static_cast<std::size_t>(i - 1)] * 0.001f; }
  float ro() const { return mm(7); }
  float ag() const { return mm(10); }
  float pitch() const { return kTwoPi / static_cast<float>(ipar[0]); }
  float alpha0() const { return gpar[2] * kDeg; }
  Rotor& slots(int total, int generated) {
    ipar[0] = total;
    ipar[1] = generated;
    return *this;
  }
  Rotor1Layout layout(int density) const { return rotor_1_layout(par, gpar, ipar, density); }
  void run() { nodechain_rotor_1(par, gpar, ipar, ierr); }
};

bool near(float a, float b) { return std::abs(a - b) < 1e-6f; }

// The radial chains of the air-gap band at the angle phi.
int band_radials_at(const Rotor1Layout& l, const Rotor& rotor, float phi) {
  int n = 0;
  for (const Rotor1Chain& c : l.chains) {
    if (c.r.size() == 3 && near(c.r[0], rotor.ro()) && near(c.r[2], rotor.ro() + rotor.ag()) &&
        near(c.phi[0], phi) && near(c.phi[2], phi))
      ++n;
  }
  return n;
}

// The half contours of the slots (built with their mirror images), in slot order.
std::vector<const Rotor1Chain*> half_contours(const Rotor1Layout& l) {
  std::vector<const Rotor1Chain*> out;
  for (const Rotor1Chain& c : l.chains)
    if (c.mirrored) out.push_back(&c);
  return out;
}

// The half contour of the first slot (a copy).
Rotor1Chain first_half(const Rotor& rotor, int density) {
  return *half_contours(rotor.layout(density)).front();
}

// The points of a half contour on the tooth flank: half the tooth width off the tooth centre
// line at beta, below the head radius.
std::vector<float> flank_radii(const Rotor1Chain& c, const Rotor& rotor, float beta) {
  std::vector<float> out;
  for (std::size_t i = 0; i < c.r.size(); ++i) {
    const float r = c.r[i];
    if (r < rotor.mm(5) && std::abs(c.phi[i] - beta - std::atan2(rotor.mm(9) / 2, r)) < 1e-6f)
      out.push_back(r);
  }
  return out;
}

class Rotor1 : public ::testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<MessageLog>(messages);
    control().ndchn_with_nodes = 1;
  }
  std::vector<std::string> messages;
};

TEST_F(Rotor1, DensitySwitchHighOnlyForOneAndAsksOnlyWhenNegativeWithNodes) {
  struct Case {
    float density_switch;
    int with_nodes, batch, choice;
    int expected;
    bool asked;
  } cases[] = {
      {1.0f, 1, 0, 2, 1, false},  {1.0f, 0, 0, 2, 1, false},
      {1.4f, 1, 0, 2, 1, false},  // nearest integer 1: high
      {-1.0f, 0, 0, 1, 2, false},  // would ask, but chains are contours only: low
      {0.0f, 1, 0, 1, 2, false},  {2.0f, 1, 0, 1, 2, false},  {0.4f, 1, 0, 1, 2, false},
      {1.6f, 0, 0, 1, 2, false},  {-0.4f, 1, 0, 1, 2, false},
      {-1.0f, 1, 0, 1, 1, true},   // asked: high chosen
      {-1.0f, 1, 0, 2, 2, true},   // asked: low chosen
      {-3.0f, 1, 0, 0, 2, true},   // the proposal is low
      {-1.0f, 1, 1, 1, 2, false},  // a batch run takes the proposal without asking
  };
  for (const Case& c : cases) {
    auto sink = std::make_unique<MessageLog>(messages);
    MessageLog& log = *sink;
    state().base.messages = std::move(sink);
    log.choice = c.choice;
    control().ndchn_with_nodes = c.with_nodes;
    control().batch_mode = c.batch;
    EXPECT_EQ(rotor_1_density(c.density_switch), c.expected)
        << c.density_switch << " with nodes " << c.with_nodes << " choice " << c.choice;
    ASSERT_EQ(log.questions.size(), c.asked ? 1U : 0U) << c.density_switch;
    if (c.asked) {
      EXPECT_NE(log.questions[0].find("Density of node-chains ?"), std::string::npos);
      EXPECT_NE(log.questions[0].find("high"), std::string::npos);
      EXPECT_NE(log.questions[0].find("Low"), std::string::npos);
    }
  }
}

TEST_F(Rotor1, AirGapBandStepsOnTheFullCircleAndOnAPartialModel) {
  struct Case {
    int total, generated, density;
    float airgap_mm;
    int steps;
    float step_deg;
  } cases[] = {
      {36, 36, 2, 0.6f, 180, 2.0f},   // low density: 2 degree steps round the circle
      {36, 36, 1, 0.6f, 360, 1.0f},   // high: RO x 1 deg = 0.52 mm is below 1.5 AG
      {36, 36, 1, 0.2f, 720, 0.5f},   // high on a narrow gap: the step is halved
      {14, 1, 2, 0.6f, 13, 360.0f / 14 / 13},    // one pitch of 12.86 steps: 13 steps
      {14, 3, 2, 0.6f, 36, 3 * 360.0f / 14 / 36},  // 12 whole steps per pitch
  };
  for (const Case& c : cases) {
    Rotor rotor;
    rotor.slots(c.total, c.generated).par[9] = c.airgap_mm;
    rotor.par[7] = 1.0f;
    rotor.par[8] = 2.0f;
    rotor.gpar[2] = 5.0f;
    ASSERT_TRUE(rotor_1_check(rotor.par, rotor.ipar).empty());
    const Rotor1Layout l = rotor.layout(c.density);
    EXPECT_EQ(l.band_steps, c.steps) << c.total << "/" << c.generated;
    EXPECT_NEAR(l.band_step / kDeg, c.step_deg, 1e-4) << c.total << "/" << c.generated;
    // The two arcs come first, at the middle and the outer radius of the band.
    ASSERT_GE(l.chains.size(), 2U);
    for (int k = 0; k < 2; ++k) {
      const Rotor1Chain& arc = l.chains[static_cast<std::size_t>(k)];
      EXPECT_FLOAT_EQ(arc.r.front(), rotor.ro() + rotor.ag() * static_cast<float>(k + 1) / 2);
      EXPECT_EQ(arc.r.size(), static_cast<std::size_t>(c.steps + 1));
      EXPECT_FLOAT_EQ(arc.phi.front(), rotor.alpha0());
      EXPECT_NEAR(arc.phi.back(), rotor.alpha0() + c.generated * rotor.pitch(), 1e-5);
    }
  }
}

TEST_F(Rotor1, WithoutAirGapNoBandAndTheOpeningsFollowTheDensityStep) {
  for (int density : {1, 2}) {
    Rotor rotor;
    rotor.par[9] = 0.0f;
    const Rotor1Layout l = rotor.layout(density);
    EXPECT_EQ(l.band_steps, 0);
    EXPECT_FLOAT_EQ(l.band_step, kTwoPi / static_cast<float>(360 / density));
    for (const Rotor1Chain& c : l.chains)
      for (float r : c.r) EXPECT_LE(r, rotor.ro() * (1 + 1e-6f));
  }
}

TEST_F(Rotor1, RadialBandLinesAtBothEndsOfAPartialModelOnlyAtTheStartOfAFullOne) {
  struct Case {
    int total, generated;
    int at_start, at_end;
  } cases[] = {
      {12, 12, 2, 0},  // built before and after the slots, none at the far end
      {12, 3, 2, 2},
      {12, 1, 2, 2},
  };
  for (const Case& c : cases) {
    Rotor rotor;
    rotor.slots(c.total, c.generated).gpar[2] = 15.0f;
    const Rotor1Layout l = rotor.layout(2);
    const float end = rotor.alpha0() + static_cast<float>(c.generated) * rotor.pitch();
    EXPECT_EQ(band_radials_at(l, rotor, rotor.alpha0()), c.at_start) << c.generated;
    EXPECT_EQ(band_radials_at(l, rotor, end), c.at_end) << c.generated;
    EXPECT_EQ(half_contours(l).size(), static_cast<std::size_t>(c.generated));
  }
}

TEST_F(Rotor1, EachHalfSlotRunsFromTheToothCentreToTheSlotBottomAndIsMirroredAboutTheSlot) {
  Rotor rotor;
  rotor.slots(12, 3).gpar[2] = 20.0f;
  const Rotor1Layout l = rotor.layout(1);
  const auto halves = half_contours(l);
  ASSERT_EQ(halves.size(), 3U);
  for (std::size_t s = 0; s < halves.size(); ++s) {
    const Rotor1Chain& c = *halves[s];
    const float beta = rotor.alpha0() + static_cast<float>(s) * rotor.pitch();
    EXPECT_FLOAT_EQ(c.r.front(), rotor.ro());
    EXPECT_NEAR(c.phi.front(), beta, 1e-6);
    EXPECT_FLOAT_EQ(c.r.back(), rotor.mm(3));
    EXPECT_NEAR(c.phi.back(), beta + rotor.pitch() / 2, 1e-6);
    // The mirror image about the slot centre line: v becomes a + 2 b - v.
    EXPECT_NEAR(c.mirror_a + 2 * c.mirror_b, 2 * beta + rotor.pitch(), 1e-6);
    // The whole half contour stays on its side of the slot centre line.
    for (float phi : c.phi) EXPECT_LE(phi, beta + rotor.pitch() / 2 + 1e-6f);
  }
}

TEST_F(Rotor1, WithoutHeadTheFlankDropsFromTheSurfaceToTheFootInEqualSteps) {
  Rotor rotor;
  rotor.par[4] = 30.0f;  // RH1 = RO
  // RH2 at or above RO: no head.
  for (auto [rh2, density] : {std::pair{30.0f, 1}, {30.0f, 2}, {31.0f, 1}, {31.0f, 2}}) {
    rotor.par[5] = rh2;
    const Rotor1Layout l = rotor.layout(density);
    const Rotor1Chain& c = *half_contours(l).front();
    const float beta = rotor.alpha0();
    // Tooth top at RO, then straight into the flank: no point between RF2 and RO off the flank.
    std::size_t top = 0;
    while (top < c.r.size() && c.r[top] == rotor.ro()) ++top;
    const std::vector<float> flank = flank_radii(c, rotor, beta);
    ASSERT_GE(flank.size(), 2U);
    EXPECT_FLOAT_EQ(c.r[top], flank.front());
    EXPECT_NEAR(flank.back(), rotor.mm(4), 1e-6);
    const float h = (rotor.ro() - rotor.mm(4)) / static_cast<float>(flank.size());
    EXPECT_NEAR(rotor.ro() - flank.front(), h, 1e-6);
    for (std::size_t i = 1; i < flank.size(); ++i)
      EXPECT_NEAR(flank[i - 1] - flank[i], h, 1e-6) << i;
    // The opening is closed at the rotor surface only.
    int opening_arcs = 0;
    const float w = std::asin(rotor.mm(8) / (2 * rotor.ro()));
    for (const Rotor1Chain& k : l.chains) {
      if (!k.needs_nodes || k.r.size() < 2 || !near(k.phi.front(), beta + rotor.pitch() / 2 - w))
        continue;
      ++opening_arcs;
      EXPECT_FLOAT_EQ(k.r.front(), rotor.ro());
      EXPECT_FLOAT_EQ(k.r.back(), rotor.ro());
      EXPECT_NEAR(k.phi.back(), beta + rotor.pitch() / 2 + w, 1e-6);
    }
    EXPECT_EQ(opening_arcs, 1);
    // The slot centre line stops at the rotor surface.
    for (const Rotor1Chain& k : l.chains) {
      if (k.mirrored || k.r.size() < 2 || !near(k.phi.front(), beta + rotor.pitch() / 2))
        continue;
      EXPECT_FLOAT_EQ(k.r.back(), rotor.ro());
      EXPECT_FLOAT_EQ(*std::max_element(k.r.begin(), k.r.end()), rotor.ro());
    }
  }
}

TEST_F(Rotor1, SlotHeadRunsFromTheOpeningDownToTheFlankWithACornerOnlyOnATallHead) {
  struct Case {
    float rh2_mm;
    bool corner;
  } cases[] = {{29.0f, false}, {29.5f, true}};  // head height 3.6 % and 5.4 % of RH1
  for (const Case& c : cases) {
    for (int density : {1, 2}) {
      Rotor rotor;
      rotor.par[5] = c.rh2_mm;
      const Rotor1Chain half = first_half(rotor, density);
      const float beta = rotor.alpha0(), rh1 = rotor.mm(5), rh2 = rotor.mm(6);
      std::size_t i = 0;
      while (half.r[i] == rotor.ro()) ++i;
      // The opening point, then down and back towards the tooth.
      EXPECT_FLOAT_EQ(half.r[i], rh2);
      EXPECT_NEAR(half.phi[i], beta + rotor.pitch() / 2 - std::asin(rotor.mm(8) / (2 * rh2)),
                  1e-6);
      const std::vector<float> flank = flank_radii(half, rotor, beta);
      const auto first_flank = static_cast<std::size_t>(
          std::find(half.r.begin(), half.r.end(), flank.front()) - half.r.begin());
      bool corner = false;
      for (std::size_t k = i + 1; k <= first_flank; ++k) {
        EXPECT_LT(half.r[k], half.r[k - 1]) << k;
        if (k < first_flank) {
          EXPECT_LT(half.phi[k], half.phi[k - 1]) << k;
        }
        if (half.r[k] == rh1 && near(half.phi[k], beta + std::asin(rotor.mm(9) / (2 * rh1))))
          corner = true;
      }
      EXPECT_EQ(corner, c.corner) << c.rh2_mm << " density " << density;
    }
  }
}

TEST_F(Rotor1, BelowAHeadTheFlankEndsAtTheFootForARoundedFootAndAboveItForAFlatOne) {
  struct Case {
    const char* name;
    float rf1_mm;
    bool flat;
  } cases[] = {{"rounded", 16.0f, false}, {"flat", 18.0f, true}};
  for (const Case& c : cases) {
    for (int density : {1, 2}) {
      Rotor rotor;
      rotor.par[2] = c.rf1_mm;
      const Rotor1Chain half = first_half(rotor, density);
      const float beta = rotor.alpha0(), rf1 = rotor.mm(3), rf2 = rotor.mm(4);
      std::vector<float> flank = flank_radii(half, rotor, beta);
      ASSERT_GE(flank.size(), 3U) << c.name;
      // A flat foot starts on the line of the flank, at RF1.
      if (c.flat) {
        EXPECT_FLOAT_EQ(flank.back(), rf1);
        flank.pop_back();
      }
      // The first flank point lies e below RH1; a flat foot ends the flank e above RF2.
      const float e = rotor.mm(5) - flank.front();
      EXPECT_GT(e, 0.0f);
      EXPECT_NEAR(flank.back() - rf2, c.flat ? e : 0.0f, 1e-6) << c.name;
      // Equal steps down the flank.
      const float h = flank[0] - flank[1];
      for (std::size_t i = 1; i < flank.size(); ++i)
        EXPECT_NEAR(flank[i - 1] - flank[i], h, 1e-6) << c.name << " " << i;
      // The point after the flank and the slot bottom on the slot centre line.
      const auto after = std::find(half.r.begin(), half.r.end(), flank.back()) + 1;
      const std::size_t i = static_cast<std::size_t>(after - half.r.begin());
      if (c.flat) {
        EXPECT_FLOAT_EQ(half.r[i], rf1) << c.name;
        EXPECT_NEAR(half.phi[i], beta + std::atan2(rotor.mm(9) / 2, rf1), 1e-6) << c.name;
      } else {
        EXPECT_NEAR(half.r[i], rf2 - (rf2 - rf1) / 1.41f, 1e-6) << c.name;
      }
      EXPECT_FLOAT_EQ(half.r.back(), rf1);
    }
  }
}

TEST_F(Rotor1, ToothCentreLinesRiseFromTheInnerBoundaryToTheSurface) {
  Rotor rotor;
  rotor.slots(12, 2);
  const Rotor1Layout l = rotor.layout(2);
  std::vector<float> angles;
  for (const Rotor1Chain& c : l.chains) {
    if (c.mirrored || c.r.size() < 4 || !near(c.r.front(), rotor.mm(2)) ||
        !near(c.r.back(), rotor.ro()))
      continue;
    angles.push_back(c.phi.front());
    for (std::size_t i = 1; i < c.r.size(); ++i) {
      EXPECT_GT(c.r[i], c.r[i - 1]);
      EXPECT_EQ(c.phi[i], c.phi[0]);
    }
  }
  // At the start and after every slot.
  std::sort(angles.begin(), angles.end());
  ASSERT_EQ(angles.size(), 3U);
  for (std::size_t k = 0; k < angles.size(); ++k)
    EXPECT_NEAR(angles[k], static_cast<float>(k) * rotor.pitch(), 1e-6);
}

TEST_F(Rotor1, ParametersThatCannotMakeARotorAreRefused) {
  struct Case {
    const char* name;
    int par_index;  // 0: none
    float value;
    int total, generated;
    const char* message;
  } cases[] = {
      {"no slots", 0, 0.0f, 0, 0, " Wrong number of slots !! "},
      {"more built than exist", 0, 0.0f, 12, 13, " Wrong number of slots !! "},
      // The refusal names the dimension at fault, its value and its bound.
      {"opening wider than the rotor", 8, 70.0f, 12, 3,
       " Wrong rotor dimensions !! SW (m.slot_width) = 70 mm above 2 RO "},
      {"opening wider than the pitch", 8, 16.0f, 12, 3,
       " Wrong rotor dimensions !! SW (m.slot_width) = 16 mm wider than the pitch at RO "},
      {"tooth wider than the foot circle", 9, 37.0f, 12, 3,
       " Wrong rotor dimensions !! TW (m.tooth_width) = 37 mm above 2 RF2 "},
      {"negative tooth width", 9, -2.5f, 12, 3,
       " Wrong rotor dimensions !! TW (m.tooth_width) = -2.5 mm not above 0 "},
      {"zero outer radius", 7, 0.0f, 12, 3,
       " Wrong rotor dimensions !! RO (m.rotor_rad) = 0 mm not above 0 "},
      {"foot above the head", 4, 28.5f, 12, 3,
       " Wrong rotor dimensions !! RF2 (m.slot_rf2) = 28.5 mm not below RH1 "},
  };
  for (const Case& c : cases) {
    messages.clear();
    Rotor rotor;
    rotor.slots(c.total, c.generated);
    if (c.par_index > 0) rotor.par[static_cast<std::size_t>(c.par_index - 1)] = c.value;
    control().coord_system = kCoordCartesian;
    rotor.run();
    EXPECT_EQ(rotor.ierr, 1) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(get_numnc(), 0) << c.name;
    EXPECT_EQ(control().coord_system, kCoordCartesian) << c.name;
  }
}

TEST_F(Rotor1, LeavesThePolarCoordinateSystem) {
  for (int system : {kCoordCartesian, kCoordPolar}) {
    control().coord_system = system;
    Rotor rotor;
    rotor.slots(12, 1);
    rotor.run();
    EXPECT_EQ(rotor.ierr, 0);
    EXPECT_EQ(control().coord_system, kCoordPolar);
  }
}

TEST_F(Rotor1, ContoursOnlyWhileChainsCarryNoNodes) {
  control().ndchn_with_nodes = 0;
  Rotor rotor;
  rotor.slots(12, 3);
  rotor.run();
  EXPECT_EQ(rotor.ierr, 0);
  EXPECT_EQ(get_numnc(), 0);
  EXPECT_EQ(get_numnd(), 0);
}

// The nodes of the model on the circle of radius r.
int nodes_on_circle(float r) {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && std::abs(std::hypot(t.x[u], t.y[u]) - r) < 1e-6f) ++n;
  }
  return n;
}

TEST_F(Rotor1, FullCircleAtLowDensityPutsOneNodeEveryTwoDegreesOnTheBandArcs) {
  Rotor rotor;
  rotor.slots(36, 36);
  rotor.par = {20.0f, 20.5f, 21.0f, 22.0f, 30.0f, 30.0f, 30.0f, 1.5f, 2.5f, 0.6f, 2.0f};
  rotor.run();
  EXPECT_EQ(rotor.ierr, 0);
  // 181 points round the circle: the last one meets the first.
  EXPECT_EQ(nodes_on_circle(rotor.ro() + rotor.ag() / 2), 180);
  EXPECT_EQ(nodes_on_circle(rotor.ro() + rotor.ag()), 180);
}

TEST_F(Rotor1, EveryRegionClosesAndMeshesSoundly) {
  struct Case {
    const char* name;
    int generated, density;
    float rf1_mm, rh1_mm, rh2_mm;
  } cases[] = {
      {"head, rounded foot, high", 3, 1, 16.0f, 28.0f, 29.0f},
      {"head, rounded foot, low", 3, 2, 16.0f, 28.0f, 29.0f},
      {"head, flat foot", 2, 1, 18.0f, 28.0f, 29.0f},
      {"no head, flat foot", 2, 2, 18.0f, 30.0f, 30.0f},
      {"full circle", 12, 2, 16.0f, 28.0f, 29.0f},
  };
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(messages);
    control().ndchn_with_nodes = 1;
    Rotor rotor;
    rotor.slots(12, c.generated).gpar[2] = 10.0f;
    rotor.par[2] = c.rf1_mm;
    rotor.par[4] = c.rh1_mm;
    rotor.par[5] = c.rh2_mm;
    rotor.par[10] = static_cast<float>(c.density);
    rotor.run();
    ASSERT_EQ(rotor.ierr, 0) << c.name;
    int order = 1;
    ASSERT_EQ(mesh_all_se(order, 0, 1), 0) << c.name;
    // A sector: everything between the inner polygon and the outer band arc (a sector of the
    // disk less two triangles per pitch). The full circle closes the polygon round the shaft
    // as well: the whole disk.
    const double p = rotor.pitch(), r_out = rotor.ro() + rotor.ag();
    const double inner = c.generated < 12 ? rotor.mm(1) * rotor.mm(2) * std::sin(p / 2) : 0.0;
    const double area = c.generated * (p / 2 * r_out * r_out - inner);
    SCOPED_TRACE(c.name);
    test::expect_sound_mesh(area, 2e-3);
  }
}

}  // namespace rotor_1_test
}  // namespace quelm::model
