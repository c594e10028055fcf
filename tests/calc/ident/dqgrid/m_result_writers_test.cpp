// The assignments of the result files in matrix-script syntax: every form against the
// gfortran reference (tests/fixtures/ldlq/m_forms.f90), the number field, the long vector
// line, the refusals of tables beyond their strides, and the forms as Octave loads them.
#include "calc/ident/dqgrid/m_result_writers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace m_result_writers_test {
namespace {

// Keeps each message text the writers send, so that a refusal can be checked word for word instead
// of being shown.
class ShownMessages : public MessageSink {
 public:
  // The view may refer to a buffer that ends with the call, so a string of its own is stored.
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

// A new text file in the scratch folder; the writers run on it, then it is closed and read.
class MFile {
 public:
  // A constructor cannot hold a fatal gtest assertion, so a test that needs the open to have
  // worked checks unit() itself, as the reference test does with its check for a unit above 0.
  explicit MFile(const quelm::test::ScratchDir& dir, const std::string& name = "out.m")
      : path_(dir.file(name)) {
    io::file_open(path_, io::kFormText, io::kModeNew, unit_);
  }
  int unit() const { return unit_; }
  // The text is read back after the close, when nothing of it can still wait in a buffer. The unit
  // must not be written to through this object afterwards.
  std::string close() {
    io::file_close_keep(unit_);
    return quelm::test::read_file(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int unit_ = 0;
};

// The tables of the reference, by its formulas in the same 4-byte arithmetic.
std::vector<float> reference_matrix() {
  // Element (i, j) lies at i - 1 + stride * (j - 1): columns follow each other at the full row
  // stride, though only 3 rows are filled. The values are i + 0.5 j - 2, so (1,1) is -0.5, (3,1)
  // is 1.5 and (1,2) is 0.
  std::vector<float> m(static_cast<std::size_t>(kMFileRowStride) * 2, 0.0f);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i)
      m[static_cast<std::size_t>(i - 1 + kMFileRowStride * (j - 1))] =
          static_cast<float>(i) + 0.5f * static_cast<float>(j) - 2.0f;
  return m;
}

// The layer k runs fastest, then the row i, then the column j. The three terms differ in size, so
// a value tells its own indices: layer 2, row 2, column 3 holds 0.002 - 0.2 + 30 = 29.802, and
// swapped indices would show in the text.
std::vector<float> reference_layers() {
  std::vector<float> a(static_cast<std::size_t>(kMFileColumnStride3d) * 3, 0.0f);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 2; ++i)
      for (int k = 1; k <= 2; ++k)
        a[static_cast<std::size_t>(k - 1 + kMFileLayerStride * (i - 1) +
                                   kMFileColumnStride3d * (j - 1))] =
            0.001f * static_cast<float>(k) - 0.1f * static_cast<float>(i) +
            10.0f * static_cast<float>(j);
  return a;
}

// The whole text is compared with the fixture, so the calls below must keep the order of the
// assignments in m_forms.txt; a form added here needs its lines there too.
TEST(MResultWriters, EveryAssignmentFormMatchesTheGfortranReference) {
  quelm::test::ScratchDir dir;
  MFile f(dir);
  ASSERT_GT(f.unit(), 0);
  const float v[] = {1.5f, -0.25f, 0.1f, 0.0f};
  const float w[] = {1.4142135f, 2.828427f, -14.142135f};
  const std::vector<float> m = reference_matrix();
  const std::vector<float> a = reference_layers();
  // NaN and the infinities have no digits, so they show that words fill the number field as the
  // reference has them.
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  write_mvector(f.unit(), "Iq      ", 4, v);
  write_mvector(f.unit(), "M_in", 1, v);  // the field is padded to its 8 characters
  write_mvector(f.unit(), "Empty   ", 0, v);
  write_mvector_sqrt2(f.unit(), "I_rms   ", 3, w);
  EXPECT_EQ(write_mmatrix2d(f.unit(), "Ld      ", 3, 2, m), kMFileWritten);
  EXPECT_EQ(write_mmatrix2d(f.unit(), "T0      ", 1, 1, m), kMFileWritten);
  // Zero rows or zero columns still give an assignment, so the name exists when the file is
  // loaded. In the 3-D writer that holds per layer, and with no layers there is no line at all.
  EXPECT_EQ(write_mmatrix2d(f.unit(), "Psi     ", 0, 2, m), kMFileWritten);
  EXPECT_EQ(write_mmatrix2d(f.unit(), "Lq      ", 2, 0, m), kMFileWritten);
  EXPECT_EQ(write_mmatrix3d(f.unit(), "Ld      ", 2, 2, 3, a), kMFileWritten);
  EXPECT_EQ(write_mmatrix3d(f.unit(), "Lq      ", 2, 0, 3, a), kMFileWritten);
  EXPECT_EQ(write_mmatrix3d(f.unit(), "None    ", 0, 2, 3, a), kMFileWritten);  // nothing
  write_mvector(f.unit(), "Odd     ", 3, odd);
  const std::string text = f.close();
  EXPECT_EQ(quelm::test::file_difference(
                text, quelm::test::read_file(quelm::test::fixture("ldlq/m_forms.txt"))),
            "");
  // One value stands bare, four blanks after the four letters of the name.
  EXPECT_NE(text.find("\nM_in     =   0.150000000E+01;\n"), std::string::npos);
  // The sqrt2 writer divides a copy: the caller's values stay.
  EXPECT_EQ(w[0], 1.4142135f);
}

// The field is 17 characters wide with 9 decimals, more than a float holds, so its rounding shows:
// 0.1f prints as 0.100000001. Words are set to the right, NaN after 14 blanks.
TEST(MResultWriters, ANumberIsOneE17Point9FieldOfTheSinglePrecisionValue) {
  struct Case {
    float value;
    bool sqrt2;
    const char* field;
  };
  const Case cases[] = {
      {1.5f, false, "  0.150000000E+01"},
      {-0.25f, false, " -0.250000000E+00"},
      {0.1f, false, "  0.100000001E+00"},
      {0.0f, false, "  0.000000000E+00"},
      {std::numeric_limits<float>::quiet_NaN(), false, "              NaN"},
      {-std::numeric_limits<float>::infinity(), false, "        -Infinity"},
      {1.0e-30f, false, "  0.100000000E-29"},
      {1.0e-40f, false, "  0.999994610E-40"},  // subnormal
      {1.4142135f, true, "  0.100000000E+01"},
      {70.71068f, true, "  0.500000000E+02"},
  };
  quelm::test::ScratchDir dir;
  MFile f(dir);
  std::string want;
  for (const Case& c : cases) {
    // A count of 1 gives the bare form without brackets, so the wanted line is the name padded to
    // 8, " = ", the field and a semicolon.
    const float one[] = {c.value};
    if (c.sqrt2)
      write_mvector_sqrt2(f.unit(), "x", 1, one);
    else
      write_mvector(f.unit(), "x", 1, one);
    want += std::string("x        = ") + c.field + ";\n";
  }
  EXPECT_EQ(f.close(), want);
}

// The length is 8 for the name, 4 for " = [", 361 * 17 = 6137 for the numbers and 2 for "];",
// together 6151. The line must not be broken at a record length, hence the check that the first
// newline stands at 6151.
TEST(MResultWriters, AVectorOf361ValuesIsOneLineOf6151Characters) {
  quelm::test::ScratchDir dir;
  MFile f(dir);
  std::vector<float> v(361);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i) - 180.0f;
  write_mvector(f.unit(), "rho     ", 361, v);
  const std::string text = f.close();
  ASSERT_EQ(text.size(), 6151u + 1u);
  EXPECT_EQ(text.find('\n'), 6151u);
  EXPECT_EQ(text.substr(0, 12), "rho      = [");
  EXPECT_EQ(text.substr(text.size() - 20), "  0.180000000E+03];\n");
}

// Since the layer index runs fastest, the 361 layers of row 1, column 1 are simply the first 361
// floats, and each layer k holds the value k. Number and value on a line must therefore agree.
TEST(MResultWriters, LayerNumbersStandInThreeColumnsUpTo361) {
  quelm::test::ScratchDir dir;
  MFile f(dir);
  std::vector<float> a(static_cast<std::size_t>(kMFileLayerStride), 0.0f);
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>(k + 1);
  ASSERT_EQ(write_mmatrix3d(f.unit(), "Ld      ", kMFileLayerStride, 1, 1, a), kMFileWritten);
  const std::string text = f.close();
  // rfind with position 0 looks at the start of the text alone, so this asks whether the file
  // begins with that line.
  EXPECT_EQ(text.rfind("Ld{  1} =   0.100000000E+01;\n", 0), 0u);
  EXPECT_NE(text.find("\nLd{ 42} =   0.420000000E+02;\n"), std::string::npos);
  EXPECT_NE(text.find("\nLd{361} =   0.361000000E+03;\n"), std::string::npos);
}

// With a row stride of 37, row 38 of one column would be row 1 of the next, and layer 362 would
// likewise be layer 1 of the next row. Such a table would print wrong values, so it is refused
// with a status and one message.
TEST(MResultWriters, TablesBeyondTheirStridesAreRefusedAndNothingIsWritten) {
  auto owned = std::make_unique<ShownMessages>();
  // The reference stays valid after the move below: only the ownership passes to the state, the
  // sink itself stays where it is.
  ShownMessages& sink = *owned;
  state().base.messages = std::move(owned);
  struct Case {
    int layers, rows;  // layers 0: the matrix writer
    int status;
    const char* message;
  };
  const Case cases[] = {
      {0, 38, kMFileTooManyRows, " Table Ld not written: 38 rows, at most 37"},
      {362, 2, kMFileTooManyLayers, " Table Ld not written: 362 layers, at most 361"},
      {2, 38, kMFileTooManyRows, " Table Ld not written: 38 rows, at most 37"},
  };
  std::vector<float> big(static_cast<std::size_t>(kMFileColumnStride3d) * 2, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    quelm::test::ScratchDir dir;
    MFile f(dir);
    // Cleared for each case, so that the count of 1 below belongs to this refusal alone.
    sink.shown.clear();
    const int status =
        c.layers == 0 ? write_mmatrix2d(f.unit(), "Ld      ", c.rows, 2, big)
                      : write_mmatrix3d(f.unit(), "Ld      ", c.layers, c.rows, 2, big);
    EXPECT_EQ(status, c.status);
    // An empty file shows that the size is checked before the first line is written, not midway
    // through the table.
    EXPECT_EQ(f.close(), "");
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0], c.message);
  }
  // 37 rows and 361 layers are the largest tables written.
  sink.shown.clear();
  quelm::test::ScratchDir dir;
  MFile f(dir);
  EXPECT_EQ(write_mmatrix2d(f.unit(), "Ld", 37, 2, big), kMFileWritten);
  EXPECT_EQ(write_mmatrix3d(f.unit(), "Ld", 361, 2, 1, big), kMFileWritten);
  EXPECT_TRUE(sink.shown.empty());
}

TEST(MResultWriters, AShortTableIsAnIntegrityErrorAndAFailedWriteThrows) {
  quelm::test::ScratchDir dir;
  MFile f(dir);
  // 37 + 2 = 39 floats: a 2 x 2 table ends at index 38 and just fits, while 3 x 2 would need index
  // 39. The space needed counts the stride, not rows times columns.
  const std::vector<float> short_matrix(kMFileRowStride + 2, 0.0f);  // room for 2 rows x 2
  EXPECT_THROW((void)write_mmatrix2d(f.unit(), "Ld", 3, 2, short_matrix), IllegalArgumentException);
  // The refused table before it leaves the unit usable.
  EXPECT_EQ(write_mmatrix2d(f.unit(), "Ld", 2, 2, short_matrix), kMFileWritten);
  const float two[] = {1.0f, 2.0f};
  EXPECT_THROW(write_mvector(f.unit(), "v", 3, two), IllegalArgumentException);
  // The number is taken before the close, so that the writers below get the unit the file had.
  const int closed = f.unit();
  f.close();
  // A write that fails ends the run with the file layer's report.
  EXPECT_THROW(write_mvector(closed, "v", 2, two), IOException);
  EXPECT_THROW((void)write_mmatrix2d(closed, "Ld", 1, 1, two), IOException);
}

// Every form loaded by Octave: the script runs the file and prints what it holds.
TEST(MResultWriters, OctaveLoadsEveryForm) {
  // The file is named forms.m so that Octave can run it as the script "forms" from the scratch
  // folder.
  quelm::test::ScratchDir dir;
  MFile f(dir, "forms.m");
  const float v[] = {1.5f, -0.25f, 0.1f, 0.0f};
  const float w[] = {1.4142135f, 2.828427f, -14.142135f};
  const std::vector<float> m = reference_matrix();
  const std::vector<float> a = reference_layers();
  const float nan[] = {std::numeric_limits<float>::quiet_NaN()};
  write_mvector(f.unit(), "Iq      ", 4, v);
  write_mvector(f.unit(), "M_in    ", 1, v);
  write_mvector(f.unit(), "Empty   ", 0, v);
  write_mvector_sqrt2(f.unit(), "I_rms   ", 3, w);
  write_mvector(f.unit(), "Bad     ", 1, nan);
  EXPECT_EQ(write_mmatrix2d(f.unit(), "Ld      ", 3, 2, m), 0);
  EXPECT_EQ(write_mmatrix2d(f.unit(), "T0      ", 1, 1, m), 0);
  EXPECT_EQ(write_mmatrix2d(f.unit(), "Psi     ", 0, 2, m), 0);
  EXPECT_EQ(write_mmatrix2d(f.unit(), "Lq      ", 2, 0, m), 0);
  // The layered tables have names of their own here, since Ld and Lq already hold matrices in the
  // same workspace and are read later.
  EXPECT_EQ(write_mmatrix3d(f.unit(), "Ld3     ", 2, 2, 3, a), 0);
  EXPECT_EQ(write_mmatrix3d(f.unit(), "Lq3     ", 2, 0, 3, a), 0);
  f.close();
  ASSERT_EQ(std::system("command -v octave-cli > /dev/null 2>&1"), 0)
      << "octave-cli is missing (scripts/setup installs it)";
  const std::string out = dir.file("octave.txt");
  // Single quotes inside keep the script whole within the double quotes of the shell command. The
  // first line prints I_rms as 1 2 -10, the values divided by sqrt(2); the last checks one element
  // of each of two layers, 29.802 and 9.901, and that Lq3 has 2 empty layers.
  const std::string script =
      "cd('" + dir.path().string() + "'); forms; "
      "printf('%g %g %g %g|%g|%d|%g %g %g|%d\\n', Iq, M_in, numel(Empty), I_rms, isnan(Bad)); "
      "printf('%d %d %g %g|%g|%d|%d\\n', size(Ld), Ld(3,1), Ld(1,2), T0, numel(Psi), numel(Lq)); "
      "printf('%d %d %d %g %g|%d %d\\n', numel(Ld3), size(Ld3{2}), Ld3{2}(2,3), Ld3{1}(1,1), "
      "numel(Lq3), numel(Lq3{2}));";
  // Errors go to the same file as the output, so a failed run shows Octave's own message in the
  // test report.
  const std::string cmd = "octave-cli --quiet --no-window-system --eval \"" + script + "\" > " +
                          out + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << quelm::test::read_file(out);
  // Some builds of Octave add a note of their own on exit.
  EXPECT_EQ(quelm::test::read_file(out).rfind("1.5 -0.25 0.1 0|1.5|0|1 2 -10|1\n"
                                              "3 2 1.5 0|-0.5|0|0\n"
                                              "2 2 3 29.802 9.901|2 0\n",
                                              0),
            0u)
      << quelm::test::read_file(out);
}

}  // namespace
}  // namespace m_result_writers_test
}  // namespace quelm::calc
