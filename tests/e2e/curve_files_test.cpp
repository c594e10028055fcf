// Damaged magnetisation-curve files given to a material command: each is refused with its
// reader's reason, in the log and on the message line (standard error in a batch run), and
// never taken for a missing file.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "support/test_support.h"

namespace quelm::test {
namespace {

// A meshed steel square in an air box, its curve file named by the command on line 8.
std::string steel_square(const std::string& curve) {
  return "global_unit('mm')\ncosys('cartesian')\nndt(10)\n"
         "nc_rec(0, 0, 40, 40, '----', 0)\nnc_rec(-40, -40, 80, 80, '----', 0)\n"
         "create_mesh()\n\n"
         "def_mat_fm_nlin(20, 20, 4, '" + curve + "', 100)\nprint('taken')\n";
}

// The text curve M330.MCA with line `number` (counted from 1) removed.
std::string without_line(std::string text, int number) {
  std::size_t begin = 0;
  for (int i = 1; i < number; ++i) begin = text.find('\n', begin) + 1;
  return text.erase(begin, text.find('\n', begin) + 1 - begin);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// The binary curve M330.MC with four bytes at `offset` replaced by the value's.
template <class T>
std::string patched(std::string bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  return bytes;
}

TEST(CurveFiles, ADamagedCurveFileIsRefusedWithItsReason) {
  const std::string text = read_file(fixture("curves/M330.MCA"));
  const std::string binary = read_file(fixture("curves/M330.MC"));
  // Record offsets of the binary file: the point count is the first word of record 4 (after
  // three records of 4, 40 and 40 bytes, each framed by 8), B of point 2 the third word of
  // record 6 (after record 5 of 16 bytes).
  constexpr std::size_t kPointCount = 12 + 48 + 48 + 4;
  constexpr std::size_t kSecondB = kPointCount - 4 + 28 + 24 + 4 + 8;
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"CUT.MCA", without_line(text, 7), "Error in File-data, B does not rise with H"},
      {"FALL.MCA", replaced(text, "0.6500000", "0.0500000"),
       "Error in File-data, B does not rise with H"},
      {"NAN.MC", patched(binary, kSecondB, std::numeric_limits<float>::quiet_NaN()),
       "Error in File-data, a number is not finite"},
      {"HUGE.MC", patched(binary, kPointCount, std::int32_t{99999999}),
       "Error in File-data, counts beyond the limits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    write_file(dir.file(c.name), c.bytes);
    write_file(dir.file("job.qsl"), steel_square(c.name));
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_NE(result.status, 0);
    EXPECT_NE(log.find(std::string("ERROR: def_mat_fm_nlin(), ") + c.reason), std::string::npos)
        << log;
    EXPECT_NE(log.find("job.qsl line 8"), std::string::npos) << log;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("taken"), std::string::npos) << log;
  }
}

TEST(CurveFiles, SoundCurveFilesOfBothFormsAreTaken) {
  for (const char* name : {"M330.MC", "M330.MCA"}) {
    ScratchDir dir;
    write_file(dir.file(name), read_file(fixture(std::string("curves/") + name)));
    write_file(dir.file("job.qsl"), steel_square(name));
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_EQ(result.status, 0) << name << "\n" << log;
    EXPECT_NE(log.find("taken"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace quelm::test
