// The CAD exchange examples run through the program: a Gmsh mesh of a coaxial conductor loaded
// as a model and solved, and a stator template captured as a DXF drawing under the option -c.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace cad_exchange_examples_test {

// Vacuum permeability in H/m; divided by 2 pi it is 2e-7, which keeps the expected values below
// easy to check by hand.
constexpr double kMu0 = 4e-7 * M_PI;

// Ampere's law gives the reference: between the conductors B falls as 1/r, and A as the logarithm
// of the return's radius over r.
TEST(GmshCoaxExample, TheLoadedMeshGivesTheFieldOfALineCurrentInsideTheConductorsReturn) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "gmsh_coax.qsl");
  // Fatal, because the figures read below exist only in the log of a run that went through.
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  // Matched as exact text, double blanks included, so another mesh in the example needs new counts
  // here.
  EXPECT_NE(run.log.find("  Nodes: 1107  Elements: 2132  Entities: 2  Nodechains: 127"
                         "  SuperElements: 2  SubRegions: 2"),
            std::string::npos)
      << run.log;
  const double current = 100.0;
  const double b = printed(run.log, "B at 30 mm:");
  // 2e-7 * 100 / 0.03 = 6.667e-4 T. The tolerance is 2 % of that, written as a number, so it has
  // to change along with the current or the radius.
  EXPECT_NEAR(b, kMu0 * current / (2.0 * M_PI * 0.03), 0.02 * 6.667e-4) << run.log;
  const double a = printed(run.log, "A at 10 mm:");
  // ln 5 puts the zero of A at 50 mm, five times the 10 mm of the point: 2e-5 * 1.609 = 3.219e-5
  // Vs/m.
  EXPECT_NEAR(a, kMu0 * current / (2.0 * M_PI) * std::log(5.0), 0.02 * 3.219e-5) << run.log;
}

TEST(DxfCaptureExample, TheStatorQuarterIsDrawnWithItsSlotRepeatedAt30And60Degrees) {
  ScratchDir dir;
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/examples/dxf_capture.qsl";
  // The script is named by its full path while the run works in the scratch directory, where the
  // log and stator.dxf are then read.
  const RunResult result = run_quelm({"-b", "-c", script}, dir.path().string());
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  ASSERT_EQ(result.status, 0) << result.err << log;
  EXPECT_NE(log.find("DXF Export completed"), std::string::npos) << log;
  const std::string check = dir.file("check.py");
  // The script prints its findings, and the test compares them as one text, so an entity other
  // than LINE or ARC adds a line and fails it. Lines with both ends between 0.5 and 29.5 degrees
  // form the first slot; each is turned by 30 and 60 degrees and sought in either direction within
  // 1e-3. The count above 3 matters because all() of an empty list is true. Only line ends are
  // compared digit for digit, since arc ends are computed here by cosine and sine.
  write_file(check,
             "import math, sys\n"
             "try:\n"
             "    import ezdxf\n"
             "except ImportError:\n"
             "    sys.exit(" + std::to_string(kNoPythonModule) + ")\n"
             "doc = ezdxf.readfile('" + dir.file("stator.dxf") + "')\n"
             "print('audit', len(doc.audit().errors))\n"
             "pts, lines = [], []\n"
             "for e in doc.modelspace():\n"
             "    if e.dxftype() == 'LINE':\n"
             "        lines.append((e.dxf.start, e.dxf.end))\n"
             "        pts += [e.dxf.start, e.dxf.end]\n"
             "    elif e.dxftype() == 'ARC':\n"
             "        c, r = e.dxf.center, e.dxf.radius\n"
             "        for a in (e.dxf.start_angle, e.dxf.end_angle):\n"
             "            t = math.radians(a)\n"
             "            pts.append((c[0] + r * math.cos(t), c[1] + r * math.sin(t)))\n"
             "    else:\n"
             "        print('other', e.dxftype())\n"
             "r = [math.hypot(p[0], p[1]) for p in pts]\n"
             "phi = [math.degrees(math.atan2(p[1], p[0])) for p in pts]\n"
             "print('r', min(r) > 35 - 1e-3, max(r) < 65 + 1e-3)\n"
             "print('phi', min(phi) > -1e-3, max(phi) < 90 + 1e-3)\n"
             "def turned(p, deg):\n"
             "    t = math.radians(deg)\n"
             "    return (p[0] * math.cos(t) - p[1] * math.sin(t), p[0] * math.sin(t) + p[1] * math.cos(t))\n"
             "def has(a, b):\n"
             "    near = lambda p, q: math.hypot(p[0] - q[0], p[1] - q[1]) < 1e-3\n"
             "    return any((near(a, s) and near(b, e)) or (near(a, e) and near(b, s)) for s, e in lines)\n"
             "first = [(s, e) for s, e in lines if 0.5 < math.degrees(math.atan2(s[1], s[0])) < 29.5\n"
             "         and 0.5 < math.degrees(math.atan2(e[1], e[0])) < 29.5]\n"
             "print('slot lines', len(first) > 3)\n"
             "for deg in (30, 60):\n"
             "    print('copy', deg, all(has(turned(s, deg), turned(e, deg)) for s, e in first))\n"
             "d = lambda p, q: math.hypot(p[0] - q[0], p[1] - q[1])\n"
             "print('ends meet', all(min(d(p, q) for j, q in enumerate(pts) if j != i) < 1e-9\n"
             "                       for i, p in enumerate(pts)))\n"
             "ends = [p for l in lines for p in l]\n"
             "print('same digits', all(q == p for p in ends for q in ends if d(p, q) < 1e-3))\n"
             "print('radii', sorted(set(e.dxf.radius for e in doc.modelspace() if e.dxftype() == 'ARC')))\n");
  std::string out;
  const int status = run_python(check, out);
  // Tested before the status and the text, as without the module the script leaves before it
  // prints anything.
  if (status == kNoPythonModule) GTEST_SKIP() << "no python3 with ezdxf";
  // A drawing that cannot be read, or one without points, raises an exception in the script and
  // shows up here.
  EXPECT_EQ(status, 0) << out;
  // Every end meets another (a CAD program joins them), two line ends at one point have the
  // same digits, and the radii are those of the template's diameters.
  EXPECT_EQ(out,
            "audit 0\nr True True\nphi True True\nslot lines True\ncopy 30 True\ncopy 60 True\n"
            "ends meet True\nsame digits True\nradii [35.0, 55.0, 65.0]\n");
}

}  // namespace cad_exchange_examples_test
}  // namespace quelm::test
