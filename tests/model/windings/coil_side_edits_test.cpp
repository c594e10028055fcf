// The small edits of coil sides and subregions: a subregion found by its name, the conductor
// factors of a winding's superelements, a coil side taken out of its winding, the direction
// question and the review of a winding's directions. Every refusal leaves the model as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/model_drawing_fixture.h"
#include "model/regions/subregions.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/wdg_edit_services.h"
#include "ring_model.h"
#include "ui/windings/coil_side_polarity.h"

namespace quelm::model {
namespace coil_side_edits_test {

// What the edits can touch: every subregion, winding and superelement record with its lists.
struct Snapshot {
  std::vector<SrFields> sr;
  std::vector<std::vector<std::int32_t>> sr_se;
  std::vector<WbFields> wb;
  std::vector<std::vector<std::int32_t>> wb_sr;
  std::vector<SeFields> se;
  std::vector<SeMechFields> se_me;
  int numsr = 0, numwb = 0;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
  Snapshot s;
  const ModelDb& d = db();
  for (int k = 1; k <= d.sr_table.hwm; ++k) {
    if (!d.sr_table.in_use(k)) continue;
    int key = k;
    s.sr.push_back(read_sr_fields(k));
    s.sr_se.emplace_back();
    get_sr_se(kByKey, key, s.sr_se.back());
  }
  for (int k = 1; k <= d.wb_table.hwm; ++k) {
    if (!d.wb_table.in_use(k)) continue;
    s.wb.push_back(read_wb_fields(k));
    s.wb_sr.emplace_back();
    get_wb_sr_list(k, s.wb_sr.back());
  }
  for (int k = 1; k <= d.se_table.hwm; ++k) {
    if (!d.se_table.in_use(k)) continue;
    s.se.push_back(read_se_fields(k));
    s.se_me.push_back(read_se_me_fields(k));
  }
  s.numsr = get_numsr();
  s.numwb = get_numwb();
  return s;
}

// A winding of coil sides in the given slots of the ring (direction +1, 2 A), in colour `colour`.
int winding_in_slots(const test::Ring& r, std::initializer_list<int> slots, int colour = 2) {
  int wb = 0;
  for (int s : slots) {
    int status = 0;
    std::string text;
    const auto& l = r.slot_label[static_cast<std::size_t>(s)][0];
    def_wdg_se_xy(l.first, l.second, wb, colour, "W", 1.0f, 2.0f, 0.0f, 1, status, text);
    EXPECT_EQ(status, 0) << text;
  }
  return wb;
}

std::vector<std::int32_t> coil_sides(int wb) {
  std::vector<std::int32_t> srs;
  get_wb_sr_list(wb, srs);
  return srs;
}

std::vector<std::int32_t> superelements(int sr) {
  std::vector<std::int32_t> ses;
  int key = sr;
  get_sr_se(kByKey, key, ses);
  return ses;
}

int new_subregion(const char* name, int colour) {
  int sr = 0;
  nxt_srkey(sr);
  SrFields f;
  f.name = name;
  f.col = colour;
  writ_sr(sr, f);
  return sr;
}

TEST(FindSubregionByName, TheFirstFourCharactersBlankPaddedAndTheSmallestKey) {
  {
    int key = 5, colour = 5;
    lua_add_to_subreg("coil", key, colour);  // no subregions at all
    EXPECT_EQ(key, 0);
    EXPECT_EQ(colour, 0);
  }
  const int gone = new_subregion("tmp ", 2);
  new_subregion("ab  ", 4);  // 2
  new_subregion("coil", 5);  // 3
  new_subregion("Coil", 6);  // 4
  del_sr(gone);
  new_subregion("coil", 3);  // takes key 1 again: written last, smallest key
  struct Case {
    const char* name;
    int key, colour;
  };
  const Case cases[] = {
      {"ab", 2, 4},      // ab and two blanks
      {"coil1", 1, 3},   // coil; of the two, the smaller key
      {"coil", 1, 3},
      {"Coil", 4, 6},    // case matters
      {"COIL", 0, 0},
      {"a", 0, 0},
      {"ab  x", 2, 4},
      {"tmp", 0, 0},     // deleted
  };
  for (const Case& c : cases) {
    int key = 99, colour = 99;
    lua_add_to_subreg(c.name, key, colour);
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(colour, c.colour) << c.name;
  }
}

class CoilSideEdits : public testing::Test {
 protected:
  void SetUp() override {
    ring = test::build_ring(test::RingSpec{});
    a = winding_in_slots(ring, {0, 1, 2});
    b = winding_in_slots(ring, {4});
    free_sr = new_subregion("free", 3);  // a subregion of no winding
  }
  test::Ring ring;
  int a = 0, b = 0, free_sr = 0;
};

TEST_F(CoilSideEdits, TakingOutACoilSideClearsItsWindingDataOnly) {
  const std::vector<std::int32_t> sides = coil_sides(a);
  ASSERT_EQ(sides.size(), 3u);
  const Snapshot before = snapshot();
  int wb = a, status = -1;
  std::string message = "old";
  del_sr_from_wb(sides[1], wb, status, message);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(wb, a);  // the winding stays with its two other coil sides
  EXPECT_EQ(coil_sides(a), (std::vector<std::int32_t>{sides[0], sides[2]}));
  const SrFields s = read_sr_fields(sides[1]);
  EXPECT_EQ(s.wbkey, 0);
  EXPECT_EQ(s.name, read_sr_fields(sides[0]).name);
  for (std::int32_t se : superelements(sides[1])) {
    const SeFields f = read_se_fields(se);
    EXPECT_EQ(f.cond_typ, 0);
    EXPECT_EQ(f.curd_re, 0.0f);
    EXPECT_EQ(f.curd_im, 0.0f);
    EXPECT_EQ(f.srkey, sides[1]);  // still the subregion's
  }
  // The other coil sides keep their current.
  for (std::int32_t sr : {sides[0], sides[2]}) {
    for (std::int32_t se : superelements(sr)) EXPECT_NE(read_se_fields(se).curd_re, 0.0f);
  }
  EXPECT_EQ(get_numsr(), before.numsr);
  EXPECT_EQ(get_numwb(), before.numwb);
}

TEST_F(CoilSideEdits, TheLastCoilSideTakesItsWindingAlong) {
  const int sr = coil_sides(b)[0];
  const int windings_before = get_numwb();
  int wb = b, status = -1;
  std::string message;
  del_sr_from_wb(sr, wb, status, message);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(wb, 0);
  EXPECT_FALSE(db().wb_table.in_use(b));
  EXPECT_EQ(get_numwb(), windings_before - 1);
  EXPECT_TRUE(db().sr_table.in_use(sr));  // the subregion stays
  EXPECT_EQ(read_sr_fields(sr).wbkey, 0);
  // The other winding is untouched.
  EXPECT_EQ(coil_sides(a).size(), 3u);
}

TEST_F(CoilSideEdits, ACoilSideOutsideTheWindingOrAMissingWindingIsRefused) {
  const int in_a = coil_sides(a)[0], in_b = coil_sides(b)[0];
  struct Case {
    const char* what;
    int sr, wb, status;
    std::string_view message;
  };
  const Case cases[] = {
      {"no such winding", in_a, 9, 1, kWdgKeyNotExistMsg},
      {"winding 0", in_a, 0, 1, kWdgKeyNotExistMsg},
      {"negative winding", in_a, -a, 1, kWdgKeyNotExistMsg},
      {"winding beyond the table", in_a, kMaxWindings + 5, 1, kWdgKeyNotExistMsg},
      {"coil side of another winding", in_b, a, 2, kSrNotInWdgMsg},
      {"subregion of no winding", free_sr, a, 2, kSrNotInWdgMsg},
      {"subregion 0", 0, a, 2, kSrNotInWdgMsg},
      {"subregion not in use", 500, a, 2, kSrNotInWdgMsg},
  };
  for (const Case& c : cases) {
    const Snapshot before = snapshot();
    int wb = c.wb, status = -1;
    std::string message;
    del_sr_from_wb(c.sr, wb, status, message);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_EQ(wb, c.wb) << c.what;
    EXPECT_TRUE(snapshot() == before) << c.what;
  }
  // Taken out once, the coil side is refused the second time.
  int wb = a, status = 0;
  std::string message;
  del_sr_from_wb(in_a, wb, status, message);
  ASSERT_EQ(status, 0);
  const Snapshot before = snapshot();
  del_sr_from_wb(in_a, wb, status, message);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(snapshot() == before);
}

// The fill factor and relative length of every superelement of a winding.
std::vector<std::pair<float, float>> factors_of(int wb) {
  std::vector<std::pair<float, float>> out;
  std::vector<std::int32_t> ses;
  int key = wb;
  get_wb_se(kByKey, key, ses);
  for (std::int32_t se : ses) {
    const SeMechFields m = read_se_me_fields(se);
    out.emplace_back(m.fill_factor, m.rlength);
    EXPECT_EQ(read_se_fields(se).rlength, m.rlength);  // one column, seen from both sets
  }
  return out;
}

TEST_F(CoilSideEdits, ConductorFactorsAreWrittenReadAndResetOverTheWindingsSuperelements) {
  int status = -1;
  std::string message;
  float factor = 0.6f, rlength = 1.2f;
  wdg_se_rlength_data(2, a, factor, rlength, status, message);
  EXPECT_EQ(status, 0);
  using Pairs = std::vector<std::pair<float, float>>;
  EXPECT_EQ(factors_of(a), Pairs(3, {0.6f, 1.2f}));
  const Pairs of_b = factors_of(b);
  EXPECT_NE(of_b, Pairs(1, {0.6f, 1.2f}));  // another winding's are not touched
  // Mode 1 reads the first superelement of the first coil side.
  const int first = superelements(coil_sides(a)[0])[0];
  change_se_me(first, [](SeMechFields& f) {
    f.fill_factor = 0.3f;
    f.rlength = 0.9f;
  });
  factor = rlength = 0.0f;
  wdg_se_rlength_data(kWdgDataRead, a, factor, rlength, status, message);
  EXPECT_EQ(factor, 0.3f);
  EXPECT_EQ(rlength, 0.9f);
  // Mode 0 gives 1 and 1 and stores them.
  wdg_se_rlength_data(kWdgDataReset, a, factor, rlength, status, message);
  EXPECT_EQ(factor, 1.0f);
  EXPECT_EQ(rlength, 1.0f);
  EXPECT_EQ(factors_of(a), Pairs(3, {1.0f, 1.0f}));
  EXPECT_EQ(factors_of(b), of_b);
}

TEST_F(CoilSideEdits, ConductorFactorsOfNoWindingChangeNothing) {
  struct Case {
    int key, mode, status;
  };
  // Keys that are not positive do nothing; a positive key of no winding is refused.
  const Case cases[] = {{0, 2, 0},  {-1, 2, 0}, {0, kWdgDataRead, 0}, {9, 2, 1},
                        {9, kWdgDataReset, 1}, {9, kWdgDataRead, 1}, {kMaxWindings + 1, 2, 1}};
  for (const Case& c : cases) {
    const Snapshot before = snapshot();
    float factor = 0.5f, rlength = 0.7f;
    int status = -1;
    std::string message;
    wdg_se_rlength_data(c.mode, c.key, factor, rlength, status, message);
    EXPECT_EQ(status, c.status) << c.key << " " << c.mode;
    EXPECT_EQ(message, c.status == 0 ? "" : std::string(kWdgKeyNotExistMsg));
    EXPECT_EQ(factor, 0.5f);
    EXPECT_EQ(rlength, 0.7f);
    EXPECT_TRUE(snapshot() == before) << c.key << " " << c.mode;
  }
}

TEST(WindingPolarityPrompt, OutAndInStoreTheShownDirectionCorrectLeavesIt) {
  // Without a screen the proposed answer is taken.
  struct Case {
    int coord, dir_in, answer, dir_out;
  };
  const Case cases[] = {
      {kCoordCartesian, 0, ui::kAnswerOut, 1},  // shown -1, stored reversed
      {kCoordCartesian, 0, ui::kAnswerIn, -1},
      {kCoordPolar, 1, ui::kAnswerIn, -1},
      {kCoordRz, 0, ui::kAnswerOut, -1},         // r-z: stored as shown
      {kCoordRz, 0, ui::kAnswerIn, 1},
      {kCoordCartesian, -1, ui::kAnswerCorrect, -1},
      {kCoordRz, 1, ui::kAnswerCorrect, 1},
  };
  for (const Case& c : cases) {
    control().coord_system = c.coord;
    int dir = c.dir_in, answer = c.answer;
    ui::wdg_polarity_prompt(dir, answer);
    EXPECT_EQ(dir, c.dir_out) << c.coord << " " << c.answer;
    EXPECT_EQ(answer, c.answer);
  }
}

// The review drawn on the logging device, without a screen: every question takes the present
// direction, so that nothing waits and nothing changes.
class DirectionReview : public drawing_test::ModelDrawingTest {
 protected:
  // The fill colours set for the coil sides, in order: the direction marks, filled in black
  // (8) over coil sides of any other colour, are left out.
  std::vector<int> fill_colours() const {
    std::vector<int> out;
    for (const drawing_test::Call& c : logged("polygattr")) {
      const int colour = static_cast<int>(c.v.at(2));
      if (colour != grf::fill_colour(kMarkColour)) out.push_back(colour);
    }
    return out;
  }
  static constexpr int kMarkColour = 8;
};

TEST_F(DirectionReview, HighlightsInColour7OrIn3ForAWindingOfColour7) {
  const test::Ring r = test::build_ring(test::RingSpec{});
  const int windings[] = {winding_in_slots(r, {0, 1}, 2), winding_in_slots(r, {3, 4}, 7)};
  for (int wb : windings) change_sr(coil_sides(wb)[1], [](SrFields& s) { s.curdir = -1; });
  for (int wb : windings) {
    const int colour = read_wb_fields(wb).col;
    SCOPED_TRACE(colour);
    calls.clear();
    const Snapshot before = snapshot();
    int status = -1;
    std::string message;
    ui::check_wdg_dirs(wb, status, message);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(snapshot() == before);
    // Each coil side is filled in the highlight colour, then in the winding's colour again.
    const int h = grf::fill_colour(colour == 7 ? 3 : 7), c = grf::fill_colour(colour);
    EXPECT_EQ(fill_colours(), (std::vector<int>{h, c, h, c}));
  }
}

TEST_F(DirectionReview, AMissingWindingIsRefusedAndKeyZeroDoesNothing) {
  const test::Ring r = test::build_ring(test::RingSpec{});
  winding_in_slots(r, {0, 1});
  calls.clear();
  const Snapshot before = snapshot();
  for (int key : {0, 5, -1}) {
    int status = -1;
    std::string message;
    ui::check_wdg_dirs(key, status, message);
    EXPECT_EQ(status, key == 0 ? 0 : 1) << key;
    EXPECT_EQ(message, key == 0 ? "" : std::string(kWdgKeyNotExistMsg)) << key;
  }
  EXPECT_TRUE(snapshot() == before);
  EXPECT_TRUE(logged("polygattr").empty());
}

}  // namespace coil_side_edits_test
}  // namespace quelm::model
