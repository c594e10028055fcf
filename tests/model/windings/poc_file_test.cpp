// The current-waveform file: names, the writers against reference files written with gfortran,
// the round trip through the reader, and the reader's messages for bad files.
#include "model/windings/poc_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

// The fixtures are compared with the written files as whole strings, so a changed blank, number
// format or line end in a writer fails the test even when the values are right.
std::string reference(const std::string& name) {
  return quelm::test::read_file(quelm::test::fixture("windings/" + name));
}

// The pole number goes in front of the extension without padding: 8 gives "_8p", 120 gives
// "_120p". Three digits are the limit, so 1000 poles leave the name as it was given.
TEST(PocFileTest, FileNameCarriesThePoleNumber) {
  struct Case {
    int poles;
    const char* name;
  };
  for (const Case& c :
       {Case{8, "./motor_8p.poc"}, Case{10, "./motor_10p.poc"}, Case{120, "./motor_120p.poc"},
        Case{999, "./motor_999p.poc"}, Case{1000, "./motor.poc"}}) {
    EXPECT_EQ(poc_file_name("./motor.poc", c.poles), c.name) << c.poles;
  }
}

// Codes without a name (11 and 15 here) give three blanks, not an empty string. The optional
// second argument is the width of the result: "sin" is filled with blanks to five characters, and
// "re6" is cut to "re" at width 2.
TEST(PocFileTest, ShapeNamesOfTheCodes) {
  const std::vector<std::pair<int, std::string>> names{
      {0, "con"}, {1, "rec"}, {2, "sin"}, {3, "cos"},  {4, "re6"},  {5, "har"}, {6, "fun"},
      {7, "spe"}, {8, "exp"}, {9, "ex2"}, {10, "inf"}, {15, "   "}, {11, "   "}};
  for (const auto& [code, name] : names) EXPECT_EQ(poc_shape_name(code), name) << code;
  EXPECT_EQ(poc_shape_name(2, 5), "sin  ");
  EXPECT_EQ(poc_shape_name(4, 2), "re");
}

// The mask holds, in this order, the poles, the period, the skew angle, the skew steps and the
// shape code. In a polar model the period follows from the poles: 8 poles are 4 pole pairs, and
// 360 / 4 = 90; a given period counts in a cartesian model, with 100 where it is 0. The steps
// become a whole number, 2.6 giving 3. Code 7 has the name "spe" in poc_shape_name, but from the
// mask it comes out as "sin".
TEST(PocFileTest, MaskValuesBecomeMachineData) {
  struct Case {
    const char* name;
    int coord;
    PocMaskValues in;
    int pole_pairs;
    float period;
    float skew;
    int steps;
    std::string shape;
    int linear;
  };
  const Case cases[] = {
      {"eight poles, cosine",
       kCoordPolar,
       {8, 0, 12.5f, 2.6f, 3},
       4,
       90.0f,
       12.5f,
       3,
       "cos",
       0},
      {"no poles become two", kCoordPolar, {0, 0, 0, 0, 0}, 1, 360.0f, 0.0f, 0, "con", 0},
      {"negative skew by magnitude",
       kCoordPolar,
       {4, 0, -5, 0, 1},
       2,
       180.0f,
       5.0f,
       0,
       "rec",
       0},
      {"unknown shape is sine", kCoordPolar, {4, 0, 0, 0, 7}, 2, 180.0f, 0.0f, 0, "sin", 0},
      {"linear machine, period given",
       kCoordCartesian,
       {4, 36, 0, 0, 4},
       2,
       36.0f,
       0.0f,
       0,
       "re6",
       1},
      {"linear machine without period",
       kCoordCartesian,
       {4, 0, 0, 0, 2},
       2,
       100.0f,
       0.0f,
       0,
       "sin",
       1},
  };
  for (const Case& c : cases) {
    // The cases write to the same global machine data and multi_ctrl, so each starts from a fresh
    // state; otherwise a linear_flag of 1 or a period could carry over from the case before.
    reset_state();
    control().coord_system = c.coord;
    PocMaskValues v = c.in;
    EXPECT_EQ(apply_poc_mask_values(v), c.shape) << c.name;
    const MachineParam& mp = *state().base.machine;
    EXPECT_EQ(mp.num_pol_pair, c.pole_pairs) << c.name;
    EXPECT_EQ(mp.move_period, c.period) << c.name;
    EXPECT_EQ(mp.skew_angle, c.skew) << c.name;
    EXPECT_EQ(mp.nskew, c.steps) << c.name;
    EXPECT_EQ(state().calc.multi_ctrl->linear_flag, c.linear) << c.name;
  }
}

// The name given in is replaced, not used: it is built from the model name and twice the pole
// pairs, "motor" and 2 giving motor_4p.poc. The start values 9 and "ignored" make sure that both
// results are really set. Besides the file, the call leaves three saved windings in the winding
// state.
TEST(PocFileTest, DefaultFileOfTheFastCalculations) {
  quelm::test::ScratchDir dir;
  // The writers open the file under a relative name, so the scratch directory has to be the
  // current one before they are called.
  dir.enter();
  state().io.model_file->model_name = "motor";
  state().base.machine->num_pol_pair = 2;
  int status = 9;
  std::string name = "ignored";
  create_poc_file_qsl(status, name);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(name, "motor_4p.poc");
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_4p.poc")), reference("motor_4p.poc"));
  EXPECT_EQ(windings().saved.num_saved_wdgs, 3);
  // Without pole pairs no period can be given: nothing is written.
  state().base.machine->num_pol_pair = 0;
  create_poc_file_qsl(status, name);
  EXPECT_EQ(status, 1);
}

// A 12-slot, 2-pole model with a three-phase single-layer winding.
void wound_model() { test::three_phase_ring(); }

// The wound model named "motor", with one pole pair and a skew of `skew_angle` in three steps.
void wound_motor(float skew_angle) {
  wound_model();
  state().io.model_file->model_name = "motor";
  state().base.machine->num_pol_pair = 1;
  // The sign is kept here on purpose of the callers: one writer test passes 7.5, the other -7.5,
  // and both are held against the same reference file.
  state().base.machine->skew_angle = skew_angle;
  state().base.machine->nskew = 3;
}

// With one pole pair the writer sets the period in the machine data to 360 / 1 = 360. The pole
// number goes into the file name alone; the model name stays "motor", so a second call would not
// build on "motor_2p".
TEST(PocFileTest, ScriptWriterWritesThePhaseAxesOfTheWindings) {
  quelm::test::ScratchDir dir;
  dir.enter();
  wound_motor(7.5f);
  int status = 0;
  std::string msg;
  lua_poc_generation(status, msg);
  EXPECT_EQ(status, 0) << msg;
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_2p.poc")), reference("motor_2p.poc"));
  EXPECT_EQ(state().base.machine->move_period, 360.0f);
  EXPECT_EQ(state().io.model_file->model_name, "motor");
}

// The three refusals build on one state, so their order matters: first there are no windings, then
// the wound model is added and the pole pairs are cleared, and last the node chains are switched
// to contour.
TEST(PocFileTest, ScriptWriterRefusals) {
  quelm::test::ScratchDir dir;
  dir.enter();
  state().io.model_file->model_name = "motor";
  state().base.machine->num_pol_pair = 2;
  // No windings.
  int status = 0;
  std::string msg;
  lua_poc_generation(status, msg);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(msg, " This model has no windings ");
  // Pole pairs 0.
  wound_model();
  // The pole pairs are cleared after the model is built, so that the refusal for missing windings
  // can't answer first.
  state().base.machine->num_pol_pair = 0;
  status = 0;
  lua_poc_generation(status, msg);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(msg, " Number of poles 2p = 0: no poc-file written ");
  // Node chains built as contour only: nothing happens, the status stays.
  control().ndchn_with_nodes = 0;
  // The pole pairs are still 0 at this point, which gave status 1 a moment ago. The 5 that stays
  // shows that the writer looks at the node chains before it looks at the poles.
  status = 5;
  lua_poc_generation(status, msg);
  EXPECT_EQ(status, 5);
}

// The start value 7 shows that the count is set to 0 on a refusal and not left as the caller had
// it. This writer has no status argument; the caller learns of the refusal through the count and
// the text on stderr.
TEST(PocFileTest, InteractiveWriterWithoutWindingsSaysSo) {
  int n = 7;
  testing::internal::CaptureStderr();
  create_poc_file(n);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " This model has no windings\n");
  EXPECT_EQ(n, 0);
}

// The skew of -7.5 gives the file that the script writer makes from 7.5, so the angle is written
// by its magnitude. The count returned is the number of windings written.
TEST(PocFileTest, InteractiveWriterWritesTheSelectedWindings) {
  quelm::test::ScratchDir dir;
  dir.enter();
  wound_motor(-7.5f);
  int n = 0;
  create_poc_file(n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_2p.poc")), reference("motor_2p.poc"));
  // The interactive writer also leaves its inputs in slot 4 of the history and makes that slot the
  // current one through model_part_idx. The value with the label of the poles is 2, twice the one
  // pole pair of the model.
  const auto& h = state().model.cad_history->slot(4);
  EXPECT_EQ(h.name, "gen_pocfile");
  EXPECT_EQ(h.group, 13);
  EXPECT_EQ(h.entry, 2);
  EXPECT_EQ(h.labels[1], " Number of Poles 2p");
  EXPECT_EQ(h.values[1], 2.0f);
  EXPECT_EQ(control().model_part_idx, 4);
}

// What the script writer puts in the file comes back value by value. The three phase axes lie 120
// degrees apart, starting at 30, and the keys are those of the model's windings 1 to 3.
TEST(PocFileTest, RoundTripThroughTheReader) {
  quelm::test::ScratchDir dir;
  dir.enter();
  wound_motor(7.5f);
  int status = 0;
  std::string msg;
  lua_poc_generation(status, msg);
  ASSERT_EQ(status, 0);
  PocFileData d;
  read_poc_file(dir.file("motor_2p.poc"), 0, 0, d, status, msg);
  EXPECT_EQ(status, 0) << msg;
  EXPECT_EQ(d.num_windings, 3);
  EXPECT_EQ(d.keys, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.angles, (std::vector<float>{30.0f, 150.0f, 270.0f}));
  EXPECT_EQ(d.period, 360.0f);
  EXPECT_EQ(d.shape, kShapeSin);
  EXPECT_EQ(d.shape_word, "sin");
  EXPECT_EQ(d.skew_angle, 7.5f);
  EXPECT_EQ(d.nskew, 3);
  // A sine has no point table, yet its count is 1 for each winding, not 0. Code that takes the
  // count as a sign of a table has to allow for this.
  EXPECT_EQ(d.curve_points, (std::vector<int>{1, 1, 1}));
}

// The files of the writers of new files, read and written again through the records' writer
// with their five-character shape line, come back byte for byte.
TEST(PocFileTest, NewFilesAreTheRecordsOfTheirContents) {
  for (const char* name : {"motor_4p.poc", "motor_2p.poc"}) {
    SCOPED_TRACE(name);
    const std::string original = reference(name);
    int status = 9;
    std::string msg;
    PocFileData d;
    read_poc_file(quelm::test::fixture(std::string("windings/") + name), 0, 0, d, status, msg);
    ASSERT_EQ(status, 0) << msg;
    // The field sets the width of the shape line. The references hold the shape filled up to five
    // characters, "sin" with two blanks after it, and a comparison byte for byte depends on those
    // blanks.
    d.shape_line = 5;
    quelm::test::ScratchDir dir;
    const std::string path = dir.file("again.poc");
    int unit = -1;
    io::file_open(path, io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    write_poc_records(unit, d);
    // The file is closed before it is read back: records still held in the unit's buffer would be
    // missing from the comparison.
    io::file_close_keep(unit);
    EXPECT_EQ(quelm::test::read_file(path), original);
  }
}

// Reads the text as a current-waveform file.
PocFileData read_text(const std::string& text, int& status, std::string& msg, int kind = 0,
                      int single = 0) {
  // The scratch directory lasts for this call, so the file is gone when the data is returned; the
  // reader must have put into the result whatever a test looks at. The name test.poc is also what
  // the message tests expect at the end of a message. The status is handed on as the caller set
  // it, while the message is cleared, so a text from an earlier reading can't pass for a new one.
  quelm::test::ScratchDir dir;
  std::string path = dir.file("test.poc");
  quelm::test::write_file(path, text);
  PocFileData d;
  msg.clear();
  read_poc_file(path, kind, single, d, status, msg);
  return d;
}

// Each refusal gives status 1 and the same text twice, in the message and, with a line end, on
// stderr. The texts are compared exactly, with their fixed number fields: 201 stands right-aligned
// in five places, directly followed by the next word. The kind is 0 where no shape is required;
// the one case with kind 2 asks for a sine and is given "cos".
TEST(PocFileReaderTest, BadFilesAreRefusedWithTheirMessage) {
  struct Case {
    const char* name;
    std::string text;
    int kind;
    std::string msg;
  };
  const std::string head = "2\n1\n2\n0.0\n180.0\n";
  const Case cases[] = {
      {"winding count not a number", "x\n", 0, "Error in File-data, No of windgs"},
      {"too many windings", "201\n", 0, "Number of windings  201exceeds limits"},
      {"key not a number", "2\n1\nabc\n", 0, "Error in File-data, windgs keys"},
      {"angle not a number", "2\n1\n2\n0.0\nzz\n", 0,
       "Error File-data,phase of currents, make new in wgdb"},
      {"period not a number", "2\n1\n2\n0.0\n180.0\nper\n", 0, "Error in File-data, tot. period"},
      {"period not positive", "2\n1\n2\n0.0\n180.0\n-360.0\n", 0,
       "2*POLEWITH  smaller than zero in poc-File"},
      {"blank shape", head + "360.0\n          \n", 0,
       "Text on line 9 : \"   \" wrong, <> : sin,cos,fun,rec,re6,har,con,inf,spe"},
      {"shape other than required", head + "360.0\ncos  \n", 2,
       "Kindsin   requested necos  in poc-file"},
      {"harmonic count not a number", head + "360.0\nhar  \nmany\n", 0,
       "Error in File-data, only one per line, numeric"},
      {"too many harmonics", head + "360.0\nhar  \n800\n", 0,
       "Error in File-data, No of harmonics > 119"},
      {"harmonic values not numbers", head + "360.0\nhar  \n2\n1.0 0.0\none two\n", 0,
       "Error in File-data, harmonics values"},
      {"too many table values", head + "360.0\nfun  \n801\n", 0,
       "Number of approx-steps  801 > limit: 800"},
      {"too few table values", head + "360.0\nfun  \n1\n", 0,
       "Number of approx-steps     1too small"},
      {"table values not numbers", head + "360.0\nfun  \n2\n0.0 0.0\nx y\n", 0,
       "Error in File-data, only two per line, numeric"},
  };
  for (const Case& c : cases) {
    int status = 0;
    std::string msg;
    testing::internal::CaptureStderr();
    read_text(c.text, status, msg, c.kind);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << c.name;
    EXPECT_EQ(msg, c.msg) << c.name;
    EXPECT_EQ(shown, c.msg + "\n") << c.name;
  }
}

// A line longer than the bound of every text read is refused naming the file, the line and the
// bound after the reader's own words. Before, the refusal was the reader's words alone ("Error
// in File-data, No of windgs"), as if the line held a value of the wrong kind.
TEST(PocFileReaderTest, LinesBeyondTheBoundAreRefusedNamingTheLineAndTheBound) {
  // The line has 3 * 1048576 = 3145728 characters, three times the bound. It is made of digits, so
  // its length is what gets it refused and not a wrong character.
  const std::string line(3u << 20, '1');
  const std::string head = "2\n1\n2\n0.0\n180.0\n360.0\n";
  struct Case {
    const char* name;
    std::string text;
    std::string msg;  // before the line
    int line;
  };
  const Case cases[] = {
      {"the winding count", line + "\n", "Error in File-data, No of windgs", 1},
      {"a key", "2\n1\n" + line + "\n", "Error in File-data, windgs keys", 3},
      {"the shape", head + line + "\n", "Error in File-data, not format A5", 7},
      {"the skew angle", head + "sin  \n" + line + "\n",
       "Error in File-data, skew angle, steps or phases flag: one value per line", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 0;
    std::string msg;
    testing::internal::CaptureStderr();
    read_text(c.text, status, msg);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    const std::string at = " (line " + std::to_string(c.line) + " of ";
    // The message is checked in two parts, because the path between "of" and the file name belongs
    // to a scratch directory and can't be written down here.
    EXPECT_EQ(msg.rfind(c.msg + at, 0), 0u) << msg;
    EXPECT_TRUE(msg.ends_with("test.poc is longer than 1048576 characters)")) << msg;
    EXPECT_EQ(shown, msg + "\n");
  }
}

TEST(PocFileReaderTest, NumbersThatAreNotFiniteAreRefusedAtTheirLine) {
  // NaN or Inf in a phase angle ended as B = nan in a run that exited 0.
  struct Case {
    const char* name;
    std::string text;
    int line;
  };
  const std::string head = "2\n1\n2\n0.0\n180.0\n";
  const Case cases[] = {
      {"phase angle NaN", "2\n1\n2\n0.0\nnan\n360.0\nsin  \n", 5},
      {"phase angle Inf", "2\n1\n2\ninf\n180.0\n360.0\nsin  \n", 4},
      {"period NaN", head + "nan\nsin  \n", 6},
      {"harmonic amplitude", head + "360.0\nhar  \n2\n1.0 0.0\ninf 0.0\n", 10},
      {"harmonic order", head + "360.0\nhsp  \n1\n1e30 1.0 0.0\n", 9},
      {"table value", head + "360.0\nfun  \n2\n0.0 0.0\n180.0 -nan\n", 10},
      {"skew angle", head + "360.0\nsin  \ninf\n2\n", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 0;
    std::string msg;
    testing::internal::CaptureStderr();
    read_text(c.text, status, msg);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    const std::string at = "(line " + std::to_string(c.line) + " of ";
    // 1e30 is a finite number, but it doesn't fit the int in which an order is kept. It therefore
    // gets the message for wrong harmonic values and not the one for numbers that are not finite.
    if (std::string(c.name) == "harmonic order") {
      EXPECT_EQ(msg.rfind("Error in File-data, harmonics values " + at, 0), 0u) << msg;
    } else {
      EXPECT_EQ(msg.rfind("Error in File-data, a number is not finite " + at, 0), 0u) << msg;
    }
    EXPECT_TRUE(msg.ends_with("test.poc)")) << msg;
  }
}

// A line doubled or deleted shifts every value after it: before, a doubled first line of a
// motor's file was read with the key, angle and period tables shifted (torque 4.16 instead of
// 4.64 N m). Each line holds the one record the counts say, and the shape line holds a shape.
TEST(PocFileReaderTest, ShiftedLinesAreRefusedAtTheirLine) {
  const std::string motor = "3\n1\n2\n3\n0.0\n120.0\n240.0\n180.0\nsin  \n0.0\n0\n";
  const std::string head = "2\n1\n2\n0.0\n180.0\n360.0\n";
  struct Case {
    const char* name;
    std::string text;
    std::string msg;
    int line;  // 0: the message has no line
  };
  const Case cases[] = {
      {"a doubled first line", "3\n" + motor,
       "Error in File-data, the number 180 stands where the current shape is expected", 9},
      {"a doubled key", "3\n1\n1\n2\n3\n0.0\n120.0\n240.0\n180.0\nsin  \n",
       "Error in File-data, the number 180 stands where the current shape is expected", 9},
      {"a deleted angle", "3\n1\n2\n3\n0.0\n120.0\n180.0\nsin  \n",
       "Error in File-data, tot. period", 0},
      {"a count line of two values", "3 1\n1\n2\n3\n", "Error in File-data, No of windgs", 0},
      {"a doubled shape line", head + "sin  \nsin  \n0.0\n0\n",
       "Error in File-data, skew angle, steps or phases flag: one value per line", 8},
      {"a doubled table line", head + "fun  \n2\n0 0\n360 1\n360 1\n0.0\n0\n",
       "Error in File-data, skew angle, steps or phases flag: one value per line", 11},
      {"skew steps that are no count", head + "sin  \n7.5\n2.5\n",
       "Error in File-data, skew angle, steps or phases flag: one value per line", 9},
      {"a phases flag of two values", head + "sin  \n7.5\n3\nT F\n",
       "Error in File-data, skew angle, steps or phases flag: one value per line", 10},
      {"a harmonic line of three values", head + "har  \n1\n1.0 0.0 5\n",
       "Error in File-data, harmonics values", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 0;
    std::string msg;
    testing::internal::CaptureStderr();
    read_text(c.text, status, msg);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    // Messages without a line number are compared whole. The others are checked at their start and
    // end, leaving out the directory in between.
    if (c.line == 0) {
      EXPECT_EQ(msg, c.msg);
    } else {
      EXPECT_EQ(msg.rfind(c.msg + " (line " + std::to_string(c.line) + " of ", 0), 0u) << msg;
      EXPECT_TRUE(msg.ends_with("test.poc)")) << msg;
    }
  }
  // The motor's own file, with blank lines between its records, reads as before.
  int status = 9;
  std::string msg;
  // The blank lines put before the count and after the last record are passed over; they don't use
  // up the place of a value.
  const PocFileData d = read_text("\n" + motor + "\n", status, msg);
  EXPECT_EQ(status, 0) << msg;
  EXPECT_EQ(d.keys, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.angles, (std::vector<float>{0.0f, 120.0f, 240.0f}));
  EXPECT_EQ(d.period, 180.0f);
}

// Three characters after the leading blanks decide the shape: "sinus" is read as sin, and "exp2"
// is read as exp, not as ex2, which has to be written "ex2". A word that is not known is taken as
// a sine with status 0, unlike a blank or a number in its place, which is refused.
TEST(PocFileReaderTest, ShapeWordsAndTheirTables) {
  const std::string head = "3\n1\n2\n3\n";
  struct Case {
    const char* name;
    std::string shape_line;
    int code;
  };
  for (const Case& c :
       {Case{"exp2 after two blanks is exp", "  exp2", kShapeExp}, Case{"ex2", "ex2", kShapeEx2},
        Case{"sinus", "sinus", kShapeSin}, Case{"unknown word", "xyz", kShapeSin},
        Case{"spe", "spe  ", kShapeSpe}, Case{"inf", "inf", kShapeInf}}) {
    int status = 0;
    std::string msg;
    // Of the shapes here, inf is the one that reads a point table. The angles 0, 120, 240 are not
    // all 0, so one table of two points serves the three windings. The other files simply end
    // after the shape line.
    std::string body = c.code == kShapeInf ? "2\n0 1\n360 1\n" : "";
    PocFileData d =
        read_text(head + "0\n120\n240\n360\n" + c.shape_line + "\n" + body, status, msg);
    EXPECT_EQ(status, 0) << c.name << msg;
    EXPECT_EQ(d.shape, c.code) << c.name;
  }
}

// The tables are made from the period, not read. For rec with a period of 120 the edges lie at
// 1/12, 5/12, 7/12 and 11/12: +1 from 10 to 50, 0 up to 70, -1 up to 110. Each edge has its x
// twice, so the current jumps there. For re6 with a period of 180 the edges are narrow ramps
// instead, such as 29.5 to 30.5 around 30, and the last point is exactly the period.
TEST(PocFileReaderTest, RectangularShapesGetTheirPointTables) {
  int status = 0;
  std::string msg;
  PocFileData d = read_text("1\n4\n0\n120\nrec\n", status, msg);
  EXPECT_EQ(d.point_x, (std::vector<float>{0, 10, 10, 50, 50, 70, 70, 110, 110, 120}));
  EXPECT_EQ(d.point_y, (std::vector<float>{0, 0, 1, 1, 0, 0, -1, -1, 0, 0}));
  d = read_text("1\n4\n0\n180\nre6\n", status, msg);
  ASSERT_EQ(d.point_x.size(), 14u);
  EXPECT_FLOAT_EQ(d.point_x[1], 0.5f);
  EXPECT_FLOAT_EQ(d.point_x[2], 29.5f);
  EXPECT_FLOAT_EQ(d.point_x[3], 30.5f);
  EXPECT_FLOAT_EQ(d.point_x[10], 149.5f);
  EXPECT_FLOAT_EQ(d.point_x[12], 179.5f);
  EXPECT_EQ(d.point_x[13], 180.0f);
  EXPECT_EQ(d.point_y[3], 1.0f);
  EXPECT_EQ(d.point_y[9], -1.0f);
}

TEST(PocFileReaderTest, HarmonicsAndTheirOrders) {
  int status = 0;
  std::string msg;
  PocFileData d = read_text("1\n4\n0\n360\nhar\n2\n1.0 0.0\n0.2\n30.0\n5.0\n3\n", status, msg);
  EXPECT_EQ(status, 0) << msg;
  EXPECT_EQ(d.harmonics, 2);
  EXPECT_EQ(d.point_y, (std::vector<float>{1.0f, 0.2f}));
  EXPECT_EQ(d.point_x, (std::vector<float>{0.0f, 30.0f}));
  EXPECT_EQ(d.skew_angle, 5.0f);
  EXPECT_EQ(d.nskew, 3);
  // A count of 0 turns the shape into sin and the skew follows on the next line.
  d = read_text("1\n4\n0\n360\nhar\n0\n2.5\n1\n", status, msg);
  EXPECT_EQ(d.shape, kShapeSin);
  EXPECT_EQ(d.skew_angle, 2.5f);
  d = read_text("1\n4\n0\n360\nhsp\n1\n5.4 0.3 12.0\n", status, msg);
  EXPECT_EQ(d.shape, kShapeHsp);
  EXPECT_EQ(d.harmonic_order, (std::vector<int>{5}));
  EXPECT_EQ(d.point_y, (std::vector<float>{0.3f}));
  EXPECT_EQ(d.point_x, (std::vector<float>{12.0f}));
}

// The angles decide how many tables the reader expects: one for each winding if they are all 0,
// otherwise one that is copied to the windings. In the first case the phases also count as fixed.
// Equal angles are not enough, as 30, 30, 30 shows.
TEST(PocFileReaderTest, FunctionTablesPerWindingOrShared) {
  struct Case {
    const char* name;
    std::string angles;
    int tables;
    bool fixed;
  };
  const Case cases[] = {{"all angles 0: a table per winding", "0\n0\n0\n", 3, true},
                        {"shifted phases: one table for all", "0\n120\n240\n", 1, false},
                        {"equal angles but not 0: one table", "30\n30\n30\n", 1, false}};
  for (const Case& c : cases) {
    std::string text = "3\n1\n2\n3\n" + c.angles + "360\nfun\n2\n0 0\n90 1\n";
    for (int t = 1; t < c.tables; ++t)
      text += "0 " + std::to_string(t) + "\n45 " + std::to_string(t) + "\n";
    // These two lines are the skew angle and the steps. They also guard the number of tables read:
    // a reader that stopped after too few would meet a table row of two values here and refuse the
    // file.
    text += "0\n0\n";
    int status = 0;
    std::string msg;
    PocFileData d = read_text(text, status, msg);
    EXPECT_EQ(status, 0) << c.name << msg;
    ASSERT_EQ(d.curve_x.size(), 3u) << c.name;
    EXPECT_EQ(d.phases_fixed, c.fixed) << c.name;
    EXPECT_EQ(d.curve_points, (std::vector<int>{2, 2, 2})) << c.name;
    // The period comes from the table and replaces the 360 of the file. The later tables of the
    // first case end at 45, and they don't change it.
    EXPECT_EQ(d.period, 90.0f) << c.name;  // the last x of the first table
    if (c.tables == 3) {
      EXPECT_EQ(d.curve_y[2], (std::vector<float>{2.0f, 2.0f})) << c.name;
    } else {
      EXPECT_EQ(d.curve_y[2], d.curve_y[0]) << c.name;
    }
  }
  // 800 values are accepted.
  std::string text = "1\n1\n0\n360\nfun\n800\n";
  // This is the upper end of the range for table points; 801 is refused among the bad files above,
  // as is 1 at the lower end.
  for (int i = 0; i < 800; ++i) text += std::to_string(i) + " 1\n";
  int status = 0;
  std::string msg;
  PocFileData d = read_text(text, status, msg);
  EXPECT_EQ(status, 0) << msg;
  EXPECT_EQ(d.curve_points, (std::vector<int>{800}));
}

// The skew angle and the steps may be missing at the end of a file; they are then 0, with status 0
// and nothing on stderr. The start value 9 shows that the status is set on this path too.
TEST(PocFileReaderTest, ShortFilesEndTheReadingQuietly) {
  int status = 9;
  std::string msg;
  testing::internal::CaptureStderr();
  PocFileData d = read_text("2\n1\n2\n0\n180\n360\nsin  \n", status, msg);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(d.skew_angle, 0.0f);
  EXPECT_EQ(d.nskew, 0);
}

// The texts stop in turn before the count, among the keys, before the period, before the shape,
// within the harmonics and within a table. Up to these places the end of the file is an error, and
// it gets one common message wherever it falls.
TEST(PocFileReaderTest, FilesEndingAtALineThatMustBeThereAreRefused) {
  const std::string head = "2\n1\n2\n0\n180\n360\n";
  for (const std::string& text :
       {std::string(""), std::string("3\n1\n"), std::string("2\n1\n2\n0\n180\n"), head,
        head + "har\n2\n1 0\n", head + "fun\n2\n0 0\n"}) {
    SCOPED_TRACE(text);
    int status = 0;
    std::string msg;
    testing::internal::CaptureStderr();
    read_text(text, status, msg);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), msg + "\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(msg, "Error in File-data, no EOF (end of File)");
  }
}

// The limit of 50 belongs to shapes with tables and is checked apart from the limit on the winding
// count, which 51 windings still pass. The angles are 1 to n, so not all 0, and the last winding
// gets a copy of the first table.
TEST(PocFileReaderTest, TablesHoldFiftyWindings) {
  for (int n : {50, 51}) {
    std::string text = std::to_string(n) + "\n";
    for (int k = 1; k <= n; ++k) text += std::to_string(k) + "\n";
    for (int k = 1; k <= n; ++k) text += std::to_string(k) + "\n";  // one table for all
    text += "360\nfun\n2\n0 0\n360 1\n";
    int status = 0;
    std::string msg;
    testing::internal::CaptureStderr();
    PocFileData d = read_text(text, status, msg);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, n == 50 ? 0 : 1) << n;
    if (n == 50) {
      EXPECT_EQ(d.curve_y[49], d.curve_y[0]);
    } else {
      EXPECT_EQ(msg, "Number of windings   51 with tables > limit: 50");
    }
  }
}

// With the last argument at 1, more than one winding is reported but not refused: the status stays
// 0 and the three keys are read.
TEST(PocFileReaderTest, SingleWindingModeNoticesMoreWindings) {
  int status = 0;
  std::string msg;
  testing::internal::CaptureStderr();
  PocFileData d = read_text("3\n1\n2\n3\n0\n120\n240\n360\nsin\n", status, msg, 0, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Number of windings    3  greater one\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(d.keys.size(), 3u);
}

// A file read and written again by the record writer (the rewrite after a run's phase
// correction) reads back with the waveform it had and its flag of fixed phases: the shape, its harmonics, and its point
// tables, one per winding where the file gave each winding its own. Before, a harmonic file of
// no harmonics (read as sin) was written as "har" without its count and could not be read
// again, and the per-winding tables of a file whose angles were rewritten (10, 130, 250 here,
// as a run finds them) came back as the first winding's table for all three; and the flag of
// fixed phases was not written, so that fixed phases came back free and free ones of a table
// under angles 0 came back fixed.
TEST(PocFileReaderTest, WrittenRecordsReadBackWithTheirWaveform) {
  struct Case {
    const char* name;
    std::string text;
    bool new_angles;  // written with the angles of a phase correction
  };
  const std::string head = "3\n1\n2\n3\n";
  // Each winding has a table of its own here, with end values 1, 2 and 3, so a table given to the
  // wrong winding shows in curve_y.
  const std::string own = "0\n0\n0\n360\nfun\n2\n0 0\n180 1\n0 1\n180 2\n0 2\n180 3\n";
  const Case cases[] = {
      {"sin with skew", head + "0\n120\n240\n360\nsin  \n7.5\n3\n", false},
      {"harmonics", head + "0\n120\n240\n360\nhar\n2\n1.0 0.0\n0.2 30.0\n", true},
      {"no harmonics", head + "0\n120\n240\n360\nhar\n0\n2.5\n1\n", true},
      {"harmonics with orders", head + "0\n120\n240\n360\nhsp\n1\n5 0.3 12.0\n", true},
      {"one table", head + "0\n120\n240\n360\nfun\n2\n0 0\n90 1\n", true},
      {"a table per winding", head + own, false},
      {"a table per winding, new angles", head + own, true},
      {"inf, a table per winding, new angles",
       head + "0\n0\n0\n360\ninf\n2\n0 1\n9 1\n0 2\n9 2\n0 3\n9 3\n", true},
      {"phases fixed", head + "0\n120\n240\n360\nsin\n7.5\n3\nT\n", false},
      {"phases fixed, new angles", head + "0\n120\n240\n360\nhar\n1\n1.0 0.0\n7.5\n3\nT\n",
       true},
      {"tables under angles 0, phases not fixed",
       head + "0\n0\n0\n360\nfun\n2\n0 0\n90 1\n0 0\n90 1\n0 0\n90 1\n7.5\n3\nF\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 9;
    std::string msg;
    const PocFileData read = read_text(c.text, status, msg);
    ASSERT_EQ(status, 0) << msg;
    PocFileData written = read;
    // Angles that are not all 0 would by themselves make the reader expect one shared table. The
    // file written must therefore say more than the angles do, or the second and third tables
    // would be lost.
    if (c.new_angles) written.angles = {10.0f, 130.0f, 250.0f};
    quelm::test::ScratchDir dir;
    const std::string path = dir.file("again.poc");
    int unit = -1;
    io::file_open(path, io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    write_poc_records(unit, written);
    io::file_close_keep(unit);
    PocFileData again;
    read_poc_file(path, 0, 0, again, status, msg);
    // A file that can't be read back is shown with its text, and the loop goes on with the next
    // case; an ASSERT here would end the whole test.
    if (status != 0) {
      ADD_FAILURE() << msg << "\n" << quelm::test::read_file(path);
      continue;
    }
    // The comparison is with the data first read, not with the changed copy. The angles are left
    // out, since the cases with new angles differ there by intent.
    EXPECT_EQ(again.shape, read.shape);
    EXPECT_EQ(again.harmonics, read.harmonics);
    EXPECT_EQ(again.harmonic_order, read.harmonic_order);
    EXPECT_EQ(again.point_x, read.point_x);
    EXPECT_EQ(again.point_y, read.point_y);
    EXPECT_EQ(again.curve_x, read.curve_x);
    EXPECT_EQ(again.curve_y, read.curve_y);
    EXPECT_EQ(again.curve_points, read.curve_points);
    EXPECT_EQ(again.period, read.period);
    EXPECT_EQ(again.skew_angle, read.skew_angle);
    EXPECT_EQ(again.nskew, read.nskew);
    EXPECT_EQ(again.keys, read.keys);
    EXPECT_EQ(again.phases_fixed, read.phases_fixed);
  }
}

// A file that can't be opened gives status 2, apart from the 1 for bad contents, so callers can
// tell the two. The text on stderr is captured to keep it out of the test output and is not
// checked.
TEST(PocFileReaderTest, MissingFileIsReported) {
  int status = 0;
  std::string msg;
  PocFileData d;
  testing::internal::CaptureStderr();
  read_poc_file("/nonexistent/dir/none.poc", 0, 0, d, status, msg);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace quelm::model
