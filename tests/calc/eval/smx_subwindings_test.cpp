// The sub-winding table of the SM winding matrix: the conversions with their checks, names
// that follow their windings, and the sub-winding or SM winding at a point.
#include "calc/eval/smx_subwindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/smx_matrix.h"
#include "calc/grid_model.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"

namespace quelm::calc {
namespace smx_subwindings_test {
namespace {

// Converts sub-winding sequences to the global table and back, and looks up table entries by
// position, on a row of four square cells. The fixture gives the cells different owners: a winding
// of two coil sides, a lone subregion and a bare superelement, so the three kinds of entry can be
// told apart. Tests fill a SmxSequences, pass it through smx_seq_to_table and then inspect
// smx().table, the returned sequences or the recorded messages. Both kinds of message go into one
// list, which said() searches from the start of the test.
class Messages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_local(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

// A grid of 4 x 1 cells, each a superelement; cells 0 and 1 the coil sides of winding "A1",
// cell 2 a subregion "S3" of its own.
class SmxSubWindings : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Messages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
    evals::test::Grid g;
    g.type = 2;
    g.nx = 4;
    g.ny = 1;
    g.x1 = 0.04;
    g.y1 = 0.01;
    // Each column is its own superelement, 0.01 wide, so cell 2 covers x from 0.02 to 0.03.
    g.cell_se = [](int i, int) { return i; };
    model = evals::test::make_grid(g);
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.name = "A1";
    w.nturns = 12.0f;
    model::writ_wb(wb, w);
    // Cell 3 is left out and stays a superelement without subregion or winding.
    for (int c = 0; c < 3; ++c) {
      int sr = 0;
      model::nxt_srkey(sr);
      model::SrFields s;
      s.name = c == 2 ? "S3" : "C" + std::to_string(c);
      s.curdir = 1;
      // A winding key of 0 marks a subregion that belongs to no winding.
      s.wbkey = c == 2 ? 0 : wb;
      model::writ_sr(sr, s);
      model::add_se_to_sr(sr, model.se_keys[static_cast<std::size_t>(c)]);
      // The link from the superelement back to its subregion is set here as well, so the relation
      // can be followed in both directions.
      model::db().se_table.srkey[static_cast<std::size_t>(model.se_keys[static_cast<std::size_t>(c)])] =
          static_cast<std::int16_t>(sr);
      if (c < 2) model::add_sr_to_wb(wb, sr);
      if (c == 2) sr3 = sr;
    }
  }
  // The arguments are kind, then key, while the entry stores the key first. The name is empty and
  // the turns are 1, so other values seen later come from the model.
  static SmxSeqEntry entry(int kind, int key) { return {key, kind, "", 1.0f}; }
  bool said(std::string_view text) const {
    for (const std::string& m : messages->messages)
      if (m == text) return true;
    return false;
  }

  evals::test::GridModel model;
  Messages* messages = nullptr;
  int wb = 0, sr3 = 0;
};

TEST_F(SmxSubWindings, MoreThanFiveHundredAreRefusedAndTheTableKept) {
  SmxSequences seq;
  seq.areas[2] = {entry(kSubSuperelement, model.se_keys[3])};
  int valid = 0;
  smx_seq_to_table(seq, 0, 1, valid);
  ASSERT_EQ(smx().table.size(), 1u);
  // Three areas of 200 entries make 600, above the limit of 500; the one entry converted before
  // must survive the refusal.
  for (auto& area : seq.areas) area.assign(200, entry(kSubSuperelement, model.se_keys[0]));
  smx_seq_to_table(seq, 0, 1, valid);
  EXPECT_EQ(valid, 0);
  EXPECT_TRUE(said(kTooManySubWindings));
  EXPECT_EQ(smx().table.size(), 1u);
}

TEST_F(SmxSubWindings, AnIncompleteStatorIsValidForTheTableButNotForTheSequences) {
  SmxSequences seq;
  seq.areas[0].assign(12, entry(kSubSuperelement, model.se_keys[0]));
  // One entry short: 12 slots in 2 layers need 24 and only 12 + 11 = 23 are given. The conversion
  // to the table reports this and still succeeds.
  seq.areas[1].assign(11, entry(kSubSuperelement, model.se_keys[1]));
  int valid = 0;
  smx_seq_to_table(seq, 12, 2, valid);
  EXPECT_EQ(valid, 1);
  EXPECT_TRUE(said(kStatorNotComplete));
  EXPECT_EQ(smx().table.size(), 23u);
  SmxSequences back;
  // The way back marks the same 23 entries invalid, yet still fills the sequences, so the counts
  // can be checked.
  smx_table_to_seq({12, 11, 0}, back, 12, 2, valid);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(back.count(1), 12);
  EXPECT_EQ(back.count(2), 11);
}

TEST_F(SmxSubWindings, AWindingEntryFollowsTheWindingsName) {
  SmxSequences seq;
  seq.areas[0] = {entry(kSubWinding, wb), entry(kSubSubregion, sr3)};
  int valid = 0;
  smx_seq_to_table(seq, 2, 1, valid);
  ASSERT_EQ(valid, 1);
  // Names are padded with blanks to six characters.
  EXPECT_EQ(smx().table[0].name, "A1    ");
  model::WbFields w;
  int key = wb;
  // The record is read first so that rewriting it changes the name and keeps the 12 turns; key is
  // a copy, which leaves wb untouched.
  model::read_wb(model::kByKey, key, w);
  w.name = "B7";
  model::rewr_wb(wb, w);
  smx_seq_to_table(seq, 2, 1, valid);
  EXPECT_EQ(smx().table[0].name, "B7    ");
  w.name = "C9";
  model::rewr_wb(wb, w);
  SmxSequences back;
  // No conversion to the table runs after the renaming to "C9", so this call itself has to refresh
  // the name, in the table as well as in the sequence.
  smx_table_to_seq({2, 0, 0}, back, 2, 1, valid);
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(smx().table[0].name, "C9    ");
  EXPECT_EQ(back.areas[0][0].name, "C9    ");
  // The turns are those of the winding, not the 1 given in entry().
  EXPECT_FLOAT_EQ(back.areas[0][0].turns, 12.0f);
  EXPECT_EQ(smx_item_name(kSubSubregion, sr3), "S3    ");
}

TEST_F(SmxSubWindings, ADeletedItemMakesTheSequencesInvalid) {
  SmxSequences seq;
  // No superelement has the key 99, so one missing item is enough to make the whole sequence
  // invalid.
  seq.areas[2] = {entry(kSubSuperelement, model.se_keys[3]), entry(kSubSuperelement, 99)};
  int valid = 1;
  smx_seq_to_table(seq, 0, 1, valid);
  EXPECT_EQ(valid, 0);
  EXPECT_TRUE(said(kItemsMissing));
  SmxSequences none;
  smx().table.clear();
  smx_seq_to_table(none, 0, 1, valid);
  EXPECT_EQ(valid, 0);
  EXPECT_TRUE(said(kNoSequence));
  smx_table_to_seq({0, 0, 0}, none, 0, 1, valid);
  EXPECT_EQ(valid, 0);
}

TEST_F(SmxSubWindings, TheSubWindingAtAPoint) {
  SmxSequences seq;
  // The table order runs against the positions: entry 1 is cell 3, entry 2 is cell 2 and entry 3
  // is the winding over cells 0 and 1.
  seq.areas[0] = {entry(kSubSuperelement, model.se_keys[3]), entry(kSubSubregion, sr3),
                  entry(kSubWinding, wb)};
  int valid = 0;
  smx_seq_to_table(seq, 3, 1, valid);
  struct Case {
    float x;
    int status, index;
  };
  // Indices count from 1. The last two points lie in different coil sides and give the same entry,
  // 3.
  const Case cases[] = {{0.035f, 0, 1}, {0.025f, 0, 2}, {0.005f, 0, 3}, {0.015f, 0, 3}};
  for (const Case& c : cases) {
    int index = -1, status = -1;
    get_smwdg_at_point(c.x, 0.005f, index, status);
    EXPECT_EQ(status, c.status) << c.x;
    EXPECT_EQ(index, c.index) << c.x;
  }
  int index = -1, status = -1;
  get_smwdg_at_point(0.5f, 0.5f, index, status);
  EXPECT_EQ(status, 1);
  // Outside the mesh the index keeps the value it had before the call.
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(messages->messages.empty());
  EXPECT_NE(messages->messages.back().find(" No mesh at pointer location"), std::string::npos);

  int key = -1;
  get_smwdg_key_at_point(0.025f, 0.005f, key, status);
  EXPECT_EQ(status, 1) << "a sub-winding of no SM winding";
  // table[1] is the entry with index 2. The leading 0 is passed over and the first SM winding key,
  // 4, is returned.
  smx().table[1].sm_windings = {0, 4};
  get_smwdg_key_at_point(0.025f, 0.005f, key, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, 4);
}

}  // namespace
}  // namespace smx_subwindings_test
}  // namespace quelm::calc
