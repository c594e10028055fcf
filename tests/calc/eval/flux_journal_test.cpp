// The flux and inductance journal: line layouts and blocks of titles against the references,
// and the kinds of line that call for a new block.
#include "calc/eval/flux_journal.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "calc/eval/eval_state.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace flux_journal_test {
namespace {

// Gives each test an open journal file to write to. Whether a line gets titles also depends on
// evals().journ_kind, which one journ_flux call leaves for the next, so the order of calls within
// a test matters.
class FluxJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordPolar;
    io::file_open(dir.file("list.tmp"), io::kFormText, io::kModeNew, unit);
  }
  // Closes the journal before reading it, so call it once, after the last journ_flux of a test.
  std::string written() {
    std::string name;
    io::file_close(unit, name, 1, io::kModeNew);
    return quelm::test::read_file(dir.file("list.tmp"));
  }
  // The imaginary parts keep their defaults; time-harmonic tests set them afterwards.
  static FluxJournalValues self(float l, float flux, float cur, float turns) {
    FluxJournalValues v;
    v.self_re = l;
    v.flux_re = flux;
    v.cur1_re = cur;
    v.turns1 = turns;
    return v;
  }
  // Current and turns of winding 2 come before those of winding 1, easy to swap since all are
  // floats.
  static FluxJournalValues mutual(float l, float flux, float cur2, float turns2, float cur1,
                                  float turns1) {
    FluxJournalValues v;
    v.mutual_re = l;
    v.flux_re = flux;
    v.cur2_re = cur2;
    v.turns2 = turns2;
    v.cur1_re = cur1;
    v.turns1 = turns1;
    return v;
  }
  quelm::test::ScratchDir dir;
  int unit = 0;
};

TEST_F(FluxJournal, StaticLinesAndTheirBlocks) {
  journ_flux(unit, kJournalSelf, 7, 5, 7, self(1.234e-5f, 0.0123f, 10.0f, 20.0f));
  // A zero current and a seven-digit flux exercise the layout; the inductance is handed in, not
  // worked out from them here.
  journ_flux(unit, kJournalSelf, 6, 6, 6, self(0.25f, 1234567.0f, 0.0f, 1.0f));
  EXPECT_EQ(evals().journ_kind, kJournalSelfStatic);
  journ_flux(unit, kJournalMutual, 7, 7, 7, mutual(2.5e-6f, 0.5f, 0.0f, 15.0f, 10.0f, 20.0f));
  journ_flux(unit, kJournalMutual, 5, 6, 5, mutual(-3.0e-7f, 0.099f, 5.0f, 123456.0f, 2.0f, 1.0f));
  EXPECT_EQ(evals().journ_kind, kJournalMutualStatic);
  // Back to self after mutual lines, so the reference also covers a second change of kind.
  journ_flux(unit, kJournalSelf, 1, 1, 1, self(1.0f, 2.0f, 3.0f, 4.0f));
  EXPECT_EQ(quelm::test::file_difference(
                written(), quelm::test::read_file(quelm::test::fixture("results/flux_journal.txt"))),
            "");
}

TEST_F(FluxJournal, TimeHarmonicLinesAfterAForceLineAndAChangeOfFrequency) {
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 50.0f;
  evals().journ_kind = 100;  // a force line before
  FluxJournalValues m = mutual(1.5f, 3.0f, 1.0f, 10.0f, 2.0f, 20.0f);
  m.mutual_im = -0.5f;
  m.flux_im = 4.0f;
  journ_flux(unit, kJournalMutual, 7, 6, 7, m);
  EXPECT_EQ(evals().journ_kind, kJournalMutualAc);
  FluxJournalValues s = self(1.0e-3f, 0.1f, 5.0f, 1.0f);
  s.self_im = 2.0e-3f;
  s.flux_im = 0.2f;
  s.cur1_im = -5.0f;
  journ_flux(unit, kJournalSelf, 6, 6, 6, s);
  EXPECT_EQ(evals().journ_kind, kJournalSelfAc);
  // The problem type stays magnetodynamic; frequency 0 alone brings the line back to the static
  // kind.
  control().field_freq = 0.0f;
  journ_flux(unit, kJournalSelf, 5, 5, 5, self(1.0e-3f, 0.1f, 5.0f, 1.0f));
  EXPECT_EQ(evals().journ_kind, kJournalSelfStatic);
  EXPECT_EQ(quelm::test::file_difference(written(), quelm::test::read_file(quelm::test::fixture(
                                                        "results/flux_journal_ac.txt"))),
            "");
}

// Which earlier kind of line gives the next line a block of titles.
TEST_F(FluxJournal, ABlockWhereTheKindOfLineChanges) {
  // One call per case: before is the kind left by the previous line, block whether titles are
  // expected, after the kind the call must leave.
  struct Case {
    int problem_type;
    int before;
    int mode;
    bool block;
    int after;
  };
  // Kind 100, a force line, shows that a changed kind alone does not decide: a static mutual line
  // follows it without titles, while a time-harmonic one gets a block. In both cases the stored
  // kind still moves on, to 30 or 300.
  const Case cases[] = {
      {kProblemMagnetostatic, 0, kJournalSelf, true, 20},
      {kProblemMagnetostatic, 20, kJournalSelf, false, 20},
      {kProblemMagnetostatic, 10, kJournalSelf, true, 20},
      {kProblemMagnetostatic, 30, kJournalMutual, true, 30},
      {kProblemMagnetostatic, 100, kJournalMutual, false, 30},
      {kProblemMagnetodynamic, 100, kJournalMutual, true, 300},
      {kProblemMagnetodynamic, 300, kJournalMutual, false, 300},
      {kProblemMagnetodynamic, 310, kJournalMutual, true, 300},  // the frequency went to 0
  };
  for (const Case& c : cases) {
    // A new file for each case, so the text read back holds the output of this one call.
    quelm::test::ScratchDir here;
    int u = 0;
    io::file_open(here.file("l.tmp"), io::kFormText, io::kModeNew, u);
    control().problem_type = c.problem_type;
    evals().journ_kind = c.before;
    journ_flux(u, c.mode, 5, 5, 5, FluxJournalValues{});
    std::string name;
    io::file_close(u, name, 1, io::kModeNew);
    const std::string text = quelm::test::read_file(here.file("l.tmp"));
    // A block of titles opens with a line holding a single blank, so the start of the text tells
    // whether one was written.
    const bool block = text.starts_with(" \n");
    EXPECT_EQ(block, c.block) << c.before << " mode " << c.mode;
    EXPECT_EQ(evals().journ_kind, c.after) << c.before << " mode " << c.mode;
  }
}

TEST_F(FluxJournal, ANonPositiveKindOrAnotherModeWritesNothing) {
  // A known kind is set first, so the last check can show that rejected calls leave it alone as
  // well as the file.
  evals().journ_kind = 20;
  // The three calls fail for different reasons: a first kind of 0, a second kind of -1, and mode
  // 4, which is neither self nor mutual.
  journ_flux(unit, kJournalSelf, 0, 5, 5, FluxJournalValues{});
  journ_flux(unit, kJournalMutual, 5, -1, 5, FluxJournalValues{});
  journ_flux(unit, 4, 5, 5, 5, FluxJournalValues{});
  EXPECT_EQ(written(), "");
  EXPECT_EQ(evals().journ_kind, 20);
}

}  // namespace
}  // namespace flux_journal_test
}  // namespace quelm::calc
