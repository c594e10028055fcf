// The DXF contour file: its records byte for byte, the segments drawn once more, and a reader
// of DXF drawings that takes the file.
#include "model/draw/dxf_contour.h"
#include "model/draw/drawing_work.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/files/run_scratch.h"
#include "model/draw/dxf_entities.h"
#include "support/test_support.h"

namespace quelm::model {
namespace dxf_contour_test {

// The tests put segments in metres into the shared contour list, have draw_contour_dxf write them
// through a file unit, and check what comes out: the text read back, the calls on the recording
// device, the entities in the DXF capture, or the lines a Python script finds in the file. The
// helper `written` is the common path; it replaces the whole list, which stays filled after it
// returns.
constexpr const char* kStart = "  0\nSECTION\n  2\nENTITIES\n";
// The file ends in one blank line after EOF, which the byte comparison also demands.
constexpr const char* kEnd = "  0\nENDSEC\n  0\nEOF\n\n";

// The contour as a DXF file on a unit of its own.
std::string written(const std::vector<ContourSegment>& segments, const std::string& name) {
  contour_segments().segments = segments;
  const std::string path = io::run_scratch_dir() + name;
  int unit = 0;
  io::file_open(path, io::kFormText, io::kModeNew, unit);
  EXPECT_GT(unit, 0);
  draw_contour_dxf(unit);
  std::string closed;
  io::file_close(unit, closed, 1, io::kModeNew);
  return quelm::test::read_file(path);
}

TEST(DxfContour, RecordsOfTheFileByteForByte) {
  struct Case {
    const char* what;
    std::vector<ContourSegment> segments;
    std::string file;
  };
  // Metres times 1000 give the numbers: 0.0125 becomes 12.5, and 2.0e13 becomes 2e16, which
  // already takes the exponent form. Zero keeps the fixed form although it lies below 0.1. Input
  // 0.065000005f is one 4-byte step above the value nearest to 0.065 and must still print as 65.
  const Case cases[] = {
      {"no segment", {}, std::string(kStart) + kEnd},
      {"one segment in mm",
       {{0.01f, 0.0f, 0.0125f, 0.002f}},
       std::string(kStart) +
           "  0\nLINE\n  8\n0\n"
           " 10\n  10.00000000000000    \n 20\n  0.000000000000000    \n 30\n0.0\n"
           " 11\n  12.50000000000000    \n 21\n  2.000000000000000    \n 31\n0.0\n" +
           kEnd},
      {"below 0.1 and from 1e16 on in the exponent form, with the digits of the decimal the 4-byte "
       "length stands for (not 0.9999999403953552E-01 of the 4-byte product)",
       {{0.00009f, -1.0e-5f, 2.0e13f, 0.0f}},
       std::string(kStart) +
           "  0\nLINE\n  8\n0\n"
           " 10\n 0.9000000000000000E-01\n 20\n-0.1000000000000000E-01\n 30\n0.0\n"
           " 11\n 0.2000000000000000E+17\n 21\n  0.000000000000000    \n 31\n0.0\n" +
           kEnd},
      {"65 mm and a point computed in 4-byte arithmetic as the decimals they stand for",
       {{0.065000005f, 0.0f, 0.035f * 0.8660254f, 0.0175f}},
       std::string(kStart) +
           "  0\nLINE\n  8\n0\n"
           " 10\n  65.00000000000000    \n 20\n  0.000000000000000    \n 30\n0.0\n"
           " 11\n  30.31089000000000    \n 21\n  17.50000000000000    \n 31\n0.0\n" +
           kEnd},
  };
  // The cases share one file name, so nothing of the previous case's file may remain.
  for (const Case& c : cases) EXPECT_EQ(quelm::test::file_difference(written(c.segments, "CONTOUR.dxf"), c.file), "") << c.what;
}

class DxfContourDrawing : public grf::test::KernelTest {};

TEST_F(DxfContourDrawing, EverySegmentIsDrawnAgainInColourOneOrCapturedWhileTheCaptureRuns) {
  grf::view().graphics_on = 1;
  grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
  calls.clear();
  const std::vector<ContourSegment> segments = {{0.1f, 0.0f, 0.2f, 0.0f}, {0.2f, 0.0f, 0.2f, 0.3f}};
  written(segments, "DRAWN.dxf");
  // The colour is set again for the second segment although it has not changed.
  const std::vector<std::string> want = {"color 1", "move 0.1 0", "draw 0.2 0",
                                         "color 1", "move 0.2 0", "draw 0.2 0.3"};
  EXPECT_EQ(calls, want);

  calls.clear();
  dxf_capture().dxf_capture_on = 1;
  dxf_capture().capacity = model::kMaxDxfEntities;
  const std::string file = written(segments, "CAPTURED.dxf");
  EXPECT_TRUE(calls.empty());
  // One entity per segment; the count covers the whole capture list, so it relies on that list
  // being empty before this call.
  EXPECT_EQ(dxf_capture().entities.size(), 2u);
  EXPECT_EQ(file, written(segments, "DRAWN.dxf"));
}

constexpr int kNoEzdxf = quelm::test::kNoPythonModule;

TEST(DxfContour, AReaderOfDxfDrawingsFindsTheLinesInMillimetres) {
  written({{0.01f, 0.0f, 0.0125f, 0.002f}, {-0.5f, 0.25f, 0.0f, 0.0f}}, "READ.dxf");
  const std::string script = io::run_scratch_dir() + "read_dxf.py";
  quelm::test::write_file(
      script,
      "import sys\n"
      "try:\n"
      "    import ezdxf\n"
      "    from ezdxf import recover\n"
      "except ImportError:\n"
      "    sys.exit(" + std::to_string(kNoEzdxf) + ")\n"
      "doc, auditor = recover.readfile('" + io::run_scratch_dir() + "READ.dxf')\n"
      "for e in doc.modelspace().query('LINE'):\n"
      "    print(e.dxf.layer, '%g %g %g %g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n"
      "print('errors', len(auditor.errors))\n");
  std::string out;
  const int status = quelm::test::run_python(script, out);
  // The script exits with this status when the import fails, so a machine without the module skips
  // the test instead of failing it.
  if (status == kNoEzdxf) GTEST_SKIP() << "no python3 with ezdxf";
  EXPECT_EQ(status, 0) << out;
  // The %g format shortens 12.50000000000000 to 12.5. The recovering reader tolerates damaged
  // files, so the auditor's error count is checked along with the lines.
  EXPECT_EQ(out, "0 10 0 12.5 2\n0 -500 250 0 0\nerrors 0\n");
}

}  // namespace dxf_contour_test
}  // namespace quelm::model
