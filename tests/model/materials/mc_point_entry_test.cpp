// The point entry of the curve menu on a fake terminal: the questions on the mask screen, the
// answers typed, and what the curve store keeps.
#include "model/materials/mc_point_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/dialogs.h"
#include "base/program_state.h"
#include "model/materials/mc_curve_data.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"

namespace quelm::model {
namespace mc_point_entry_test {
namespace {

constexpr const char* kOk = "\r";
constexpr const char* kCancel = " \r";  // OK is proposed; the space steps to Cancel
constexpr const char* kKey = "\r";      // a message waits for a key

McCurveData& store() { return mc_curve_data(); }

class PointEntry : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  // Curve 1 of the kind from (H, B) pairs.
  void curve(int kind, std::initializer_list<std::pair<float, float>> hb) {
    McCurveData& d = store();
    d.mcrtyp = kind;
    d.mc_ncurv = 1;
    d.mc_b[0].fill(0.0f);
    d.mc_h[0].fill(0.0f);
    std::size_t i = 0;
    for (auto [h, b] : hb) {
      d.mc_h[0][i] = h;
      d.mc_b[0][i] = b;
      ++i;
    }
    d.mc_npts[0] = static_cast<int>(i);
  }
  bool asked(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  float B(int i) const { return store().mc_b[0][static_cast<std::size_t>(i - 1)]; }
  float H(int i) const { return store().mc_h[0][static_cast<std::size_t>(i - 1)]; }

  std::shared_ptr<quelm::test::FakeTerminalData> term;
  McPointCounts counts{};
};

// Soft iron: (0, 0), (100 A/m, 0.5 T), (400 A/m, 1.0 T), (1000 A/m, 1.3 T), then saturated:
// its last three points have the same polarisation, so that the tables built after a change
// add no points.
constexpr float kMu0 = 1.2566371e-6f;
const std::initializer_list<std::pair<float, float>> kSoft = {
    {0, 0},         {100, 0.5f}, {400, 1.0f}, {1000, 1.3f}, {20000, 1.3f + kMu0 * 19000},
    {50000, 1.3f + kMu0 * 49000}};

TEST_F(PointEntry, NewSoftIronPointsAndTheirQuestions) {
  struct Case {
    const char* what;
    int points;  // of kSoft stored before
    int i;
    float h, b;
    const char* keys;
    const char* text;  // question or message
    int status, count;
    float h_after, b_after;
  };
  const Case cases[] = {
      {"B above 100 T is stored as 100", 4, 5, 2000, 100.5f, kKey,
       "Max. value of B must be lower than 100.0 [T]!!", kPointStop, -1, 2000, 100},
      {"equal H", 6, 7, 50000, 1.5f, kOk,
       "Value H(i) must be greather than H(i-1) !! ( OK/Cancel )", kAnswerOk, 6, 50000, 1.5f},
      {"B not above", 4, 5, 2000, 1.2f, kOk,
       "Value B(i+1) must be greather than B(i) !! ( OK/Cancel )", kAnswerOk, 4, 2000, 1.3f},
      {"slope below mu0", 4, 5, 1e6f, 1.31f, kKey,
       "Slope mue=db/dh < mueo, B too small or H too large", kPointAgain, 4, 1e6f, 1.31f},
      {"cancel at point 2", 1, 2, 0, 0.4f, kCancel,
       "Value H(i) must be greather than H(i-1) !! ( OK/Cancel )", kAnswerCancel, 0, 0, 0.4f},
      {"cancel at point 5", 4, 5, 900, 1.5f, kCancel,
       "Value H(i) must be greather than H(i-1) !! ( OK/Cancel )", kAnswerCancel, 4, 1000, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    curve(kCurveSoftIron, kSoft);
    store().mc_npts[0] = c.points;
    term->output.clear();
    term->type(c.keys);
    float h = c.h, b = c.b;
    int status = -1;
    check_new_bh_point(c.i, 1, counts, h, b, status);
    EXPECT_TRUE(asked(c.text));
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(h, c.h_after);
    EXPECT_EQ(b, c.b_after);
    if (c.count >= 0) {
      EXPECT_EQ(store().mc_npts[0], c.count);
    } else {
      EXPECT_EQ(H(c.i), c.h);
      EXPECT_EQ(B(c.i), 100.0f);
    }
    EXPECT_EQ(counts[0], store().mc_npts[0]);
    EXPECT_TRUE(term->input.empty()) << "every question or message took its key";
  }
}

TEST_F(PointEntry, AcceptedSoftIronPointIsStoredWithItsTables) {
  curve(kCurveSoftIron, kSoft);
  float h = 100000.0f, b = 1.3f + kMu0 * 99000;
  int status = -1;
  check_new_bh_point(7, 1, counts, h, b, status);
  EXPECT_EQ(status, kPointStored);
  EXPECT_EQ(H(7), 100000.0f);
  EXPECT_EQ(B(7), b);
  EXPECT_EQ(counts[0], 7);
  EXPECT_GT(store().mc_ntab[0], 0) << "the tables follow the points";
  EXPECT_EQ(term->output.find("( OK/Cancel )"), std::string::npos);
}

const std::initializer_list<std::pair<float, float>> kMagnet = {
    {-900000, 0.0f}, {-600000, 0.4f}, {-300000, 0.8f}};

TEST_F(PointEntry, NewMagnetPoints) {
  struct Case {
    const char* what;
    int i;
    float h, b;
    const char* keys;
    const char* text;
    int status, count;
    bool stored;
  };
  // A stored magnet curve ends at H = 0: the tables close a curve that ends below it.
  const Case cases[] = {
      {"H = 0 closes the curve", 4, 0, 1.2f, kKey, "The curve is extrapolated for H > 0 !!",
       kPointStop, 4, true},
      {"a flat slope is stored after the message", 4, -200000, 0.81f, kKey,
       "Slope mue=db/dh < mueo, B too small or H too large", kPointStored, 5, true},
      {"cancel empties the curve", 4, -400000, 1.0f, kCancel,
       "Value H(i+1) must be greather than H(i) !! ( OK/Cancel )", kAnswerCancel, 0, false},
      {"point 1 needs a negative H", 1, 10, 0.0f, kOk,
       "Value of H(1) must be lower then 0.0 !! ( OK/Cancel )", kAnswerOk, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    curve(kCurveMagnet, kMagnet);
    term->output.clear();
    term->type(c.keys);
    float h = c.h, b = c.b;
    int status = -1;
    check_new_bh_point(c.i, 1, counts, h, b, status);
    EXPECT_TRUE(asked(c.text));
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(store().mc_npts[0], c.count);
    if (c.stored) {
      EXPECT_EQ(H(c.i), c.h);
      EXPECT_EQ(B(c.i), c.b);
    }
    EXPECT_TRUE(term->input.empty());
  }
}

TEST_F(PointEntry, ChangedPoints) {
  // Point 1 of soft iron stays (0, 0) whatever the answer.
  curve(kCurveSoftIron, kSoft);
  term->type(kOk);
  float h = 50.0f, br = -1.0f;
  int status = -1;
  check_change_bh_point(1, 1, counts, h, 0.0f, br, status, 1);
  EXPECT_TRUE(asked(" Value H( 1 ) must be equal 0.0!! ( OK ?)"));
  EXPECT_EQ(status, kPointStop);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(H(1), 0.0f);

  // A last point above 100 T only raises the question; OK stores it.
  term->type(kOk);
  h = 60000.0f;
  check_change_bh_point(6, 1, counts, h, 100.5f, br, status, 1);
  EXPECT_TRUE(asked("Max. value of B should be lower than 100.0 [T]!! ( OK )"));
  EXPECT_EQ(status, kPointStored);
  EXPECT_EQ(B(6), 100.5f);
  EXPECT_EQ(H(6), 60000.0f);

  // A polarisation is turned into an induction with the new H.
  curve(kCurveSoftIron, kSoft);
  h = 450.0f;
  check_change_bh_point(3, 1, counts, h, 1.1f, br, status, 0);
  EXPECT_EQ(status, kPointStored);
  EXPECT_FLOAT_EQ(B(3), 1.1f + 1.2566371e-6f * 450.0f);

  // Magnet: a valid H and a B outside its neighbours; the B question cancelled keeps the old B.
  curve(kCurveMagnet, {{-900000, 0.0f}, {-600000, 0.4f}, {-300000, 0.8f}, {0, 1.2f}});
  term->type(kCancel);
  h = -500000.0f;
  check_change_bh_point(2, 1, counts, h, 0.9f, br, status, 1);
  EXPECT_TRUE(asked(" It is not: B(i-1) < B(i) < B(i+1) ( OK )"));
  EXPECT_EQ(status, kPointStored);
  EXPECT_EQ(B(2), 0.4f);
  EXPECT_EQ(H(2), -500000.0f);
  EXPECT_EQ(br, store().mc_br_last);

  // Magnet: an H outside its neighbours asks again when cancelled.
  term->type(kCancel);
  h = -100000.0f;
  check_change_bh_point(2, 1, counts, h, 0.5f, br, status, 1);
  EXPECT_EQ(status, kPointAgain);
  EXPECT_EQ(h, -500000.0f) << "put back to the stored H";
  EXPECT_EQ(B(2), 0.5f);
  EXPECT_TRUE(term->input.empty());
}

TEST_F(PointEntry, InsertedPoints) {
  // Below the first point of a magnet curve: the new point 1.
  curve(kCurveMagnet, kMagnet);
  int j = 0, status = -1;
  float br = 0.0f;
  insert_bh_point(j, counts, -1000000.0f, -0.2f, br, status);
  EXPECT_EQ(j, 1);
  EXPECT_EQ(status, kPointStored);
  EXPECT_EQ(H(1), -1000000.0f);
  EXPECT_EQ(H(2), -900000.0f);
  // H between two points, B not: it fits nowhere (also where a later point lies above it).
  curve(kCurveSoftIron, kSoft);
  for (float b : {1.1f, 2.0f}) {
    insert_bh_point(j, counts, 200.0f, b, br, status);
    EXPECT_EQ(status, kPointNotPlaced) << b;
    EXPECT_EQ(store().mc_npts[0], 6);
  }
  // Between two points in H and B; Br becomes 0 for soft iron.
  store().mc_br_last = 0.3f;
  insert_bh_point(j, counts, 200.0f, 0.7f, br, status);
  EXPECT_EQ(status, kPointStored);
  EXPECT_EQ(H(3), 200.0f);
  EXPECT_EQ(B(4), 1.0f);
  EXPECT_EQ(br, 0.0f);
  // A soft-iron point at B = 0 is refused with the question's answer.
  term->type(kOk);
  insert_bh_point(j, counts, 500.0f, 0.0f, br, status);
  EXPECT_TRUE(asked("Value B(i) must be greather than 0.0!! ( OK )"));
  EXPECT_EQ(status, kAnswerOk);
}

TEST_F(PointEntry, DeletedPoints) {
  curve(kCurveSoftIron, kSoft);
  float br = 0.0f;
  int answer = 0;
  term->type(" \r");  // No is proposed; the space steps to Yes
  delete_bh_point(6, 1, counts, br, answer);
  EXPECT_TRUE(asked("Delete this point? ( Yes/No/Cancel )"));
  EXPECT_EQ(answer, kAnswerYes);
  EXPECT_EQ(store().mc_npts[0], 5) << "the last point: only the count";
  EXPECT_EQ(H(6), 50000.0f);
  term->type("\r");
  delete_bh_point(2, 1, counts, br, answer);
  EXPECT_EQ(answer, kAnswerNo);
  EXPECT_EQ(store().mc_npts[0], 5);
  term->type(" \r");
  delete_bh_point(2, 1, counts, br, answer);
  EXPECT_EQ(store().mc_npts[0], 4);
  EXPECT_EQ(counts[0], 4);
  EXPECT_EQ(B(2), 1.0f);
}

TEST_F(PointEntry, UnattendedRunsAnswerOneAndKeepTheCurve) {
  msk::msk_set_mode(msk::kRunBatch);
  curve(kCurveSoftIron, kSoft);
  float h = 500.0f, b = 1.5f, br = 0.0f;
  int status = -1;
  check_new_bh_point(7, 1, counts, h, b, status);
  EXPECT_EQ(status, 1) << "a new point that raises a question ends the entry";
  EXPECT_EQ(store().mc_npts[0], 6) << "without cutting the curve";
  h = 2000.0f;
  check_change_bh_point(3, 1, counts, h, 1.5f, br, status, 1);
  EXPECT_EQ(B(3), 1.0f) << "a changed value that raises a question keeps the stored one";
  EXPECT_EQ(H(3), 400.0f);
  EXPECT_EQ(h, 400.0f);
  int answer = 0;
  delete_bh_point(2, 1, counts, br, answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(store().mc_npts[0], 6);
  EXPECT_FALSE(asked("( OK")) << "no question is shown";
  EXPECT_FALSE(asked("Delete this point?"));
}

}  // namespace
}  // namespace mc_point_entry_test
}  // namespace quelm::model
