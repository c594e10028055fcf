// The input files of the loss and commutator runs: operating points (NTBI) and commutator
// currents (cmm).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/commutator_current_file.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/operating_point_file.h"
#include "io/units/fortran_io.h"
#include "model/db/db_subregions_windings.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace loss_input_files_test {

struct Read {
  int status = -1;
  std::string shown;
};

class LossInputFiles : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    quelm::test::write_file(path, text);
    return path;
  }
  Read ntbi(const std::string& text) {
    std::string name = file("points.NTBI", text);
    Read r;
    testing::internal::CaptureStderr();
    r.status = open_ntbi_file(name, points);
    r.shown = testing::internal::GetCapturedStderr();
    return r;
  }
  Read cmm(const std::string& text) {
    std::string name = file("motor.cmm", text);
    Read r;
    message.clear();
    testing::internal::CaptureStderr();
    r.status = read_com_file(name, message);
    r.shown = testing::internal::GetCapturedStderr();
    return r;
  }
  void windings(int n) {
    for (int k = 0; k < n; ++k) {
      int wb = 0;
      model::nxt_wbkey(wb);
      model::WbFields w;
      w.col = 3;
      w.nturns = 12.0f;
      w.cur_re = static_cast<float>(k);
      model::writ_wb(wb, w);
    }
  }
  quelm::test::ScratchDir dir;
  OperatingPoints points;
  std::string message;
};

TEST_F(LossInputFiles, OperatingPoints) {
  const std::string head = "Motor data\nspeed is lower case here\nSpeed Torque Current\n";
  Read r = ntbi(head + "n T I 2\n1500 12,5 40 30 7\n3000\t6\t20\n");
  ASSERT_EQ(r.status, 0) << r.shown;
  EXPECT_EQ(points.count, 2);
  EXPECT_EQ(points.speeds, (std::vector<float>{1500.0f, 3000.0f}));
  EXPECT_EQ(points.torques, (std::vector<float>{12.5f, 6.0f}));
  EXPECT_EQ(points.currents, (std::vector<float>{40.0f, 20.0f}));
  EXPECT_EQ(points.extra1, 30.0f);  // of the first line: the last has no fourth value
  // The current angle of each point: its fourth value, 0 where it has none.
  EXPECT_EQ(points.betas, (std::vector<float>{30.0f, 0.0f}));
  // 150 points announced: 100 are read.
  std::string lines;
  for (int k = 0; k < 120; ++k) lines += "1000 1 1\n";
  r = ntbi(head + "x x x 150\n" + lines);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(points.count, 100);
  EXPECT_EQ(points.speeds.size(), 100u);
  // 3 announced, 2 there: refused; the two read stay.
  r = ntbi(head + "x x x 3\n1 2 3\n4 5 6\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.shown, "Error in File-data, no EOF (end of File)\n");  // shown without trailing blanks
  EXPECT_EQ(points.count, 3);
  EXPECT_EQ(points.speeds.size(), 2u);
  r = ntbi("speed Torque\n1 2 3 4\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.shown, "Error in File-data, word \"speed\" not found\n");
  r = ntbi(head + "x x x 0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(points.count, 0);
  // A count below 0 announces no points and is handed back as written, the lines after it
  // unread.
  r = ntbi(head + "x x x -5\n1500 12 40\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(points.count, -5);
  EXPECT_TRUE(points.speeds.empty());
  r = ntbi(head + "x x x -1e30\n1500 12 40\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(points.count, 0);
  EXPECT_TRUE(points.speeds.empty());
  r = ntbi(head + "x x x 1\n1500 12\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.shown, "Error in File-data, No data\n");
  // A number of more digits than a 4-byte real holds is no operating point, nor a count.
  const std::string huge(60, '9');
  const std::string path = dir.file("points.NTBI");
  r = ntbi(head + "x x x 1\n1500 " + huge + " 40\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.shown, "Error in File-data, a number is not finite (line 5 of " + path + ")\n");
  r = ntbi(head + "x x x " + huge + "\n1500 12 40\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.shown, "Error in File-data, a number is not finite (line 4 of " + path + ")\n");
}

// Numbers are read as numbers, exponents included; what the reading takes as a number and is
// none is refused with its line (a count or a value of "abc" or "nan" was 0 before, and a
// valid 1.5e1 too).
TEST_F(LossInputFiles, OperatingPointsReadAsNumbers) {
  const std::string head = "Speed Torque Current\n";
  Read r = ntbi(head + "n T I 2e0\n1.5e3 1.25E1 4D1 3e1\n3000 6 20\n");
  ASSERT_EQ(r.status, 0) << r.shown;
  EXPECT_EQ(points.count, 2);
  EXPECT_EQ(points.speeds, (std::vector<float>{1500.0f, 3000.0f}));
  EXPECT_EQ(points.torques, (std::vector<float>{12.5f, 6.0f}));
  EXPECT_EQ(points.currents, (std::vector<float>{40.0f, 20.0f}));
  EXPECT_EQ(points.betas, (std::vector<float>{30.0f, 0.0f}));
  struct Case {
    const char* what;
    std::string body;
    int line;
    const char* fault;
  };
  const Case cases[] = {
      {"a count of text", "n T I two\n1500 12 40\n", 2, "\"two\" is not a number"},
      {"a count that is not finite", "n T I nan\n1500 12 40\n", 2, "a number is not finite"},
      {"a speed of text", "n T I 1\nabc 12 40\n", 3, "\"abc\" is not a number"},
      {"a torque that is not finite", "n T I 1\n1500 nan 40\n", 3, "a number is not finite"},
      {"a current that is no number", "n T I 1\n1500 12 4O\n", 3, "\"4O\" is not a number"},
      {"a current angle of text", "n T I 1\n1500 12 40 beta\n", 3, "\"beta\" is not a number"},
      {"an infinite fifth value", "n T I 1\n1500 12 40 30 -inf\n", 3, "a number is not finite"},
  };
  const std::string path = dir.file("points.NTBI");
  for (const Case& c : cases) {
    r = ntbi(head + c.body);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.shown, "Error in File-data, " + std::string(c.fault) + " (line " +
                           std::to_string(c.line) + " of " + path + ")\n")
        << c.what;
  }
}

TEST_F(LossInputFiles, CommutatorFileRefusals) {
  EXPECT_EQ(cmm("3\n1\n2\n3\n").status, 2);
  EXPECT_EQ(message, "No windings defined");
  windings(3);
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"one winding", "1\n1\n0\n360\n", "Number of windings    1less or equal 1"},
      {"too many", "201\n", "Number of windings  201exceeds limits"},
      {"key not integer", "2\n1\nx\n", "Error in File-data, windgs keys not integer"},
      {"short", "3\n1\n", "Error in File-data, no EOF (end of File)"},
      {"missing key", "2\n1\n12\n0\n90\n360\n", "Winding-Key:    12  does not exist"},
      {"period -1", "2\n1\n2\n0\n90\n-1\n", "2X TAUPOL <= 0.0 "},
      // The older layout (period, skew angle, skew steps where the angles stand) holds its
      // period to the same rule, and a file that ends after its keys holds none.
      {"older layout, period -1", "3\n1\n2\n3\n-1\n0\n", "2X TAUPOL <= 0.0 "},
      {"older layout, period 0", "3\n1\n2\n3\n0\n0\n0\n", "2X TAUPOL <= 0.0 "},
      {"no period after the keys", "2\n1\n2\n", "2X TAUPOL <= 0.0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = cmm(c.text);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(r.shown, std::string(trimmed(c.message)) + "\n");
  }
  // 150 windings and 51 extra ones are more than the tables hold.
  std::string text = "150\n";
  for (int k = 0; k < 150; ++k) text += "1\n";
  for (int k = 0; k < 150; ++k) text += "0\n";
  text += "360\n0\n0\n51\n";
  for (int k = 0; k < 51; ++k) text += "2\n";
  EXPECT_EQ(cmm(text).status, 1);
  EXPECT_EQ(message, "Number of windings  201exceeds limits");
  // An extra count at the largest integer: the count of windings does not overflow.
  EXPECT_EQ(cmm("2\n1\n2\n0\n90\n360\n0\n0\n2147483647\n").status, 1);
  EXPECT_EQ(message, io::fmt_string("(A,I5,A)", "Number of windings", 2147483647, "exceeds limits"));
}

// A line longer than the bound of every text read is refused naming the file, the line and the
// bound after the reader's own words, also among the optional lines. Before, the refusal read
// "Error in File-data, No of windgs" alone, and an optional line so long was taken as no line:
// the file was read with status 0.
TEST_F(LossInputFiles, CommutatorFileLinesBeyondTheBoundAreNamed) {
  windings(3);
  const std::string line(3u << 20, '1');
  const std::string path = dir.file("motor.cmm");
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // before the line
    int line;
  };
  const Case cases[] = {
      {"the count", line + "\n", "Error in File-data, No of windgs", 1},
      {"a key", "2\n1\n" + line + "\n", "Error in File-data, windgs keys not integer", 3},
      {"the period", "2\n1\n2\n0\n90\n" + line + "\n", "Error in File-data, tot. period", 6},
      {"the skew angle", "2\n1\n2\n0\n90\n360\n" + line + "\n", "Error in File-data", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = cmm(c.text);
    EXPECT_EQ(r.status, 1);
    const std::string expected = c.message + " (line " + std::to_string(c.line) + " of " + path +
                                 " is longer than 1048576 characters)";
    EXPECT_EQ(message, expected);
    EXPECT_EQ(r.shown, expected + "\n");
  }
}

// So is one of an operating-point file, which read as "Error in File-data, No data" alone.
TEST_F(LossInputFiles, OperatingPointLinesBeyondTheBoundAreNamed) {
  const std::string line(3u << 20, '1');
  const std::string path = dir.file("points.NTBI");
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"before the head", "Motor data\n" + line + "\n", 2},
      {"the count", "Speed Torque Current\n" + line + "\n", 2},
      {"a point", "Speed Torque Current\nn T I 2\n1500 12 40\n" + line + "\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = ntbi(c.text);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.shown, "Error in File-data, No data (line " + std::to_string(c.line) + " of " +
                           path + " is longer than 1048576 characters)\n");
  }
}

TEST_F(LossInputFiles, CommutatorFileNumbersThatAreNotFinite) {
  windings(3);
  const MachineParam kept = *state().base.machine;
  struct Case {
    const char* what;
    const char* text;
    std::string message;
  };
  const std::string at = "Error in File-data, a number is not finite (line ";
  const std::string path = dir.file("motor.cmm");
  const Case cases[] = {
      {"phase angle", "2\n1\n2\nnan\n90\n360\n", at + "4 of " + path + ")"},
      {"period", "2\n1\n2\n0\n90\ninf\n", at + "6 of " + path + ")"},
      {"skew angle", "2\n1\n2\n0\n90\n360\n-inf\n0\n", at + "7 of " + path + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cmm(c.text).status, 1);
    EXPECT_EQ(message, c.message);
    // Nothing of the file is taken.
    EXPECT_EQ(state().base.machine->move_period, kept.move_period);
    EXPECT_EQ(state().calc.multi_wdg->key_count, 0);
  }
}

TEST_F(LossInputFiles, CommutatorFileLayouts) {
  windings(3);
  // Phase angles, period, skew, and one extra winding.
  Read r = cmm("2\n3\n1\n0\n90\n180\n5\n2\n1\n2\n");
  ASSERT_EQ(r.status, 0) << message;
  const MultiWdgTab& t = *state().calc.multi_wdg;
  EXPECT_EQ(t.key_count, 2);
  EXPECT_EQ(loss_state().shape_setup.extra_count, 1);
  EXPECT_EQ(t.keys[0], 3);
  EXPECT_EQ(t.keys[2], 2);
  EXPECT_EQ(t.phases[1], 90.0f);
  EXPECT_EQ(t.amplitude[0], 2.0f);
  EXPECT_EQ(t.turns[0], 12.0f);
  EXPECT_EQ(t.kind[2], kSrcWinding);
  EXPECT_EQ(loss_state().shape_setup.rows[0].colour, 3);
  const MachineParam& mp = *state().base.machine;
  EXPECT_EQ(mp.move_period, 180.0f);
  EXPECT_EQ(mp.skew_angle, 5.0f);
  EXPECT_EQ(mp.nskew, 2);
  // The older layout: period, skew angle and skew steps where the angles stand.
  r = cmm("3\n1\n2\n3\n0.1\n0\n0\n");
  ASSERT_EQ(r.status, 0) << message;
  EXPECT_FLOAT_EQ(mp.move_period, 0.1f);
  EXPECT_EQ(mp.skew_angle, 0.0f);
  EXPECT_EQ(mp.nskew, 0);
  EXPECT_EQ(t.phases[0], 0.0f);
}

// The older layout with the series windings after its skew steps (fewer values than armature
// windings, or as many): their count and keys are read as in the newer layout, so that the
// simulation knows them and the rewritten file keeps them.
TEST_F(LossInputFiles, TheOlderLayoutKeepsItsSeriesWindings) {
  windings(8);
  struct Case {
    const char* text;
    int extra;
    std::vector<int> extra_keys;
  };
  const Case cases[] = {
      {"6\n1\n2\n3\n4\n5\n6\n360\n0\n0\n1\n7\n", 1, {7}},
      {"6\n1\n2\n3\n4\n5\n6\n360\n0\n0\n2\n7\n8\n", 2, {7, 8}},
      {"6\n1\n2\n3\n4\n5\n6\n360\n0\n0\n", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Read r = cmm(c.text);
    ASSERT_EQ(r.status, 0) << message;
    const MultiWdgTab& t = *state().calc.multi_wdg;
    EXPECT_EQ(t.key_count, 6);
    EXPECT_EQ(loss_state().shape_setup.extra_count, c.extra);
    for (std::size_t i = 0; i < c.extra_keys.size(); ++i) EXPECT_EQ(t.keys[6 + i], c.extra_keys[i]);
    EXPECT_FLOAT_EQ(state().base.machine->move_period, 360.0f);
    EXPECT_EQ(t.phases[0], 0.0f);
  }
  // A series winding that does not exist, and more windings than the tables hold, are refused
  // as in the newer layout.
  Read r = cmm("6\n1\n2\n3\n4\n5\n6\n360\n0\n0\n1\n12\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(message, io::fmt_string("(A,I5,A)", "Winding-Key: ", 12, "  does not exist"));
  r = cmm("6\n1\n2\n3\n4\n5\n6\n360\n0\n0\n7000000\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(message, io::fmt_string("(A,I5,A)", "Number of windings", 7000006, "exceeds limits"));
}

// Files the fuzz target of the reader found: a skew-step count beyond the range of a count in
// the older layout (its conversion was undefined), and an extra-winding count of millions that
// the reader walked through before it found it beyond the tables.
TEST_F(LossInputFiles, CommutatorFilesOfTheFuzzTarget) {
  windings(3);
  struct Case {
    const char* fixture;
    std::string message;
  };
  const Case cases[] = {
      {"fuzz/cmm_skew_steps_overflow.cmm", "Error in File-data, skew steps"},
      {"fuzz/cmm_extra_windings_7000000.cmm",
       io::fmt_string("(A,I5,A)", "Number of windings", 7000003, "exceeds limits")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const Read r = cmm(quelm::test::read_file(quelm::test::fixture(c.fixture)));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(state().calc.multi_wdg->key_count, 0);
  }
}

}  // namespace loss_input_files_test
}  // namespace quelm::calc::test
