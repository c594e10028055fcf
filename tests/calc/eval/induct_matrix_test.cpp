// The inductance matrix of a sequence of regions: one linear solution per region with 1 A times
// its turns, the flux of every region per millimetre in each row, the data file it is written
// to, and the model left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/field_status.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/induct_matrix.h"
#include "calc/eval/smx_matrix.h"
#include "calc/solver/solver_control.h"
#include "calc/field_models.h"
#include "io/files/model_file_state.h"
#include "model/db/db_superelements.h"
#include "model/db/db_relations.h"
#include "model/db/db_record_change.h"
#include "model/windings/winding_tables.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace induct_matrix_test {
namespace {

using model::MtxRegion;
using test::Material;

constexpr double kMu0 = 4e-7 * M_PI;
// The seven lines that header() builds: two rules round a title line, the file name, the title,
// the number of regions and the column headings. Region lines follow, then the matrix rows, so
// rows begin at line index 7 + n.
constexpr std::size_t kHeaderLines = 7;

// getline drops each line end, and a newline at the end of the file adds no empty last line, so
// the tests can compare line counts exactly.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The values of the rows after the header and `n` region lines.
std::vector<float> row_values(const std::vector<std::string>& lines, std::size_t n) {
  // `n` must be the number of region lines in the file. These start with numbers too, so with a
  // smaller n their index and kind would be read as matrix values. The result is flat and row by
  // row: with n regions, row i and column k are at i * n + k, wherever the file breaks a row into
  // lines.
  std::vector<float> v;
  for (std::size_t i = kHeaderLines + n; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    // Extraction stops at the first text that is not a number, which here is the end of the line.
    for (float x; in >> x;) v.push_back(x);
  }
  return v;
}

// This also sets the coordinate system to Cartesian, so a test for another system has to change it
// after this call. `direct` chooses between the two equation solvers, 1 or 0.
void static_linear(int direct = 1) { test::set_linear_magnetostatic(kCoordCartesian, direct); }

// `status` starts at -1 so that a run that sets nothing does not look like a result. `lines` stays
// empty when no file was made.
struct MtxRun {
  int status = -1;
  std::vector<std::string> lines;
};

// Writes the matrix to "ind.MTX" in the scratch directory and reads it back. The regions come by
// value: the calculation rewrites the name and turns of winding regions, and callers here do not
// see that. Tests that check those changes call calc_mtx_new themselves. In a region, kind 5 is a
// superelement, 6 a subregion and 7 a winding.
MtxRun run(const quelm::test::ScratchDir& dir, std::vector<MtxRegion> regions,
        std::string title = "") {
  std::string name = dir.file("ind");
  // Starts at a value other than 0, so that the check below proves that the call itself cleared
  // it.
  int open_flag = 7;
  MtxRun r;
  r.status = calc::calc_mtx_new(name, regions, title, open_flag);
  EXPECT_EQ(open_flag, 0);
  if (std::filesystem::exists(dir.file("ind.MTX"))) {
    r.lines = lines_of(quelm::test::read_file(dir.file("ind.MTX")));
  }
  return r;
}

// ---- One winding in an iron tube --------------------------------------------------------

constexpr double kA = 0.01, kB = 0.02, kC = 0.03;
// Relative permeability. The material lists take its reciprocal, 1/1000 for this iron and 1 for
// air.
constexpr double kMuIron = 1000.0;
// The values index both the material list given to the model and its `se` keys, so their order
// must match the order of the materials in tube().
enum { kConductor, kAir, kIron };

struct Tube {
  test::Model model;
  int winding = 0;
};

// Three layers of `rings` rings each: conductor up to kA, air up to kB, iron up to kC. Raising
// rings and sectors refines the mesh without moving a material boundary. `j` is the conductor's
// own current density, left at 0 here because the matrix calculation sets its own currents.
Tube tube(int rings, int sectors, float j = 0.0f) {
  Tube t;
  t.model = test::ring_model(test::ring_radii({{kA, rings}, {kB, rings}, {kC, rings}}), sectors,
                             {{1.0f, j}, {1.0f}, {static_cast<float>(1.0 / kMuIron)}},
                             [](double r, double) {
                               return r < kA ? kConductor : r < kB ? kAir : kIron;
                             });
  t.winding = test::winding({{t.model.se[kConductor], 1}}, 20.0f, model::kWdgWiresCurrent);
  return t;
}

// The region is given 1 turn but the winding has 20. The comparison solution uses 20, so the test
// also shows that a winding's own turns count, not those in the region. The factor 0.001 turns a
// flux per metre into one per millimetre.
TEST(InductanceMatrix, OneWindingGivesAThousandthOfItsFluxWithItsTurnsAsCurrent) {
  quelm::test::ScratchDir dir;
  static_linear();
  const Tube t = tube(4, 32);
  const MtxRun r = run(dir, {{t.winding, 7, "X", 1.0f}});
  ASSERT_EQ(r.status, calc::kMtxDone);
  const std::vector<float> row = row_values(r.lines, 1);
  ASSERT_EQ(row.size(), 1u);

  // The same solution by the field calculation: 20 A-turns in the coil side.
  calc::set_region_current(1.0f, 0.0f, 7, t.winding, 20.0f);
  int status = -1;
  status = calc::calc_field_mag().code;
  ASSERT_EQ(status, 0);
  int kind = 7;
  float flux = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
  calc::calc_flux_wdg(kind, t.winding, flux, flux_im, cur_re, cur_im, turns);
  EXPECT_NEAR(row[0], 0.001f * flux, 1e-6f * std::fabs(row[0]));
}

// In numbers: ln 2 + 1/4 is 0.943 and 1000 ln 1.5 is 405.5, together 406.4. Times 400 turns
// squared and mu0 / 2 pi = 2e-7 this is 0.0325 H/m, or 3.25e-5 H/mm. The iron term dominates, so
// the result depends mostly on how well the mesh resolves the tube's outer layer.
TEST(InductanceMatrix, SelfInductanceOfTheTubeCoilApproachesTheAnalyticValue) {
  // L' = N^2 mu0 / 2 pi (1/4 + ln(b/a) + mu_r ln(c/b)) per metre; the row holds H/mm.
  const double want = 0.001 * 400.0 * kMu0 / (2.0 * M_PI) *
                      (0.25 + std::log(kB / kA) + kMuIron * std::log(kC / kB));
  // A relative error of 1 lets the coarse mesh pass with anything better than 100 percent. The
  // finer mesh must then beat the coarse one.
  double error_prev = 1.0;
  for (const auto& [rings, sectors] : {std::pair{2, 16}, std::pair{4, 64}}) {
    reset_state();
    quelm::test::ScratchDir dir;
    static_linear();
    const Tube t = tube(rings, sectors);
    const MtxRun r = run(dir, {{t.winding, 7, "", 1.0f}});
    ASSERT_EQ(r.status, calc::kMtxDone);
    const double error = std::fabs(row_values(r.lines, 1).at(0) / want - 1.0);
    EXPECT_LT(error, error_prev) << rings;
    error_prev = error;
  }
  // After the loop this holds the error of the finer mesh, which must be below half a percent.
  EXPECT_LT(error_prev, 0.005);
}

TEST(InductanceMatrix, AxisymmetricRowIsTwoPiTimesTheFluxAndTheAxisNodesStayOnTheAxis) {
  quelm::test::ScratchDir dir;
  static_linear();
  // Must come after static_linear(), which sets Cartesian coordinates.
  control().coord_system = kCoordRz;
  // A ring coil of 1 cm x 1 cm at r = 2 cm in air; the r = 0 edge is the axis.
  const std::vector<double> rs = test::grid_lines({0.0, 0.02, 0.03, 0.06}, 0.0025);
  const std::vector<double> zs = test::grid_lines({-0.05, 0.0, 0.01, 0.05}, 0.0025);
  const test::Model m = test::grid_model(rs, zs, {{1.0f}, {1.0f}}, [](double r, double z) {
    return r > 0.02 && r < 0.03 && z > 0.0 && z < 0.01 ? 1 : 0;
  });
  const int wb = test::winding({{m.se[1], 1}}, 10.0f, model::kWdgWiresCurrent);
  // A copy, not a reference, so the comparison after the run is against the coordinates from
  // before it.
  const auto xs = model::db().nod_table.x;
  const MtxRun r = run(dir, {{wb, 7, "", 1.0f}});
  ASSERT_EQ(r.status, calc::kMtxDone);
  EXPECT_EQ(model::db().nod_table.x, xs);

  calc::set_region_current(1.0f, 0.0f, 7, wb, 10.0f);
  int status = -1;
  status = calc::calc_field_mag().code;
  ASSERT_EQ(status, 0);
  int kind = 7;
  float flux = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
  calc::calc_flux_wdg(kind, wb, flux, flux_im, cur_re, cur_im, turns);
  // The coil links its own flux in the direction of its current: a positive self inductance.
  const float want = 2.0f * static_cast<float>(M_PI) * flux;
  // Fixes the sign and rules out a match between two zero fluxes, which the relative tolerance
  // below would accept.
  EXPECT_GT(want, 1e-6f);
  EXPECT_NEAR(row_values(r.lines, 1).at(0), want, 1e-5f * std::fabs(want));
}

// ---- Two coils in air with an iron block ----------------------------------------------------

enum { kPairAir, kIronBlock, kGo1, kRet1, kGo2, kRet2 };

int pair_material(double x, double y) {
  if (x > 0.04 && x < 0.06 && y > 0.02 && y < 0.08) return kIronBlock;
  if (y > 0.03 && y < 0.04) {
    if (x > 0.01 && x < 0.02) return kGo1;
    if (x > 0.03 && x < 0.04) return kRet1;
  }
  if (y > 0.06 && y < 0.07) {
    if (x > 0.065 && x < 0.075) return kGo2;
    if (x > 0.085 && x < 0.095) return kRet2;
  }
  return kPairAir;
}

struct Pair {
  test::Model model;
  int coil1 = 0, coil2 = 0;
};

// Coil 1 has 20 turns and coil 2 has 5, and the iron block stands between them. The material list
// follows the order of the enum above. The solver setting is made here, so callers need no
// static_linear() of their own.
Pair coil_pair(int direct) {
  static_linear(direct);
  Pair p;
  // The same lines serve x and y. The heights 0.07 and 0.08 are missing from the list but still
  // fall on grid lines when the intervals are split evenly: 0.065 to 0.075 gives four cells of
  // 0.0025, with 0.07 in the middle.
  const std::vector<double> lines = test::grid_lines(
      {0.0, 0.01, 0.02, 0.03, 0.04, 0.06, 0.065, 0.075, 0.085, 0.095, 0.1}, 0.0025);
  p.model = test::grid_model(lines, lines,
                             {{1.0f}, {1.0f / 500.0f}, {1.0f}, {1.0f}, {1.0f}, {1.0f}},
                             pair_material);
  // The signs give the direction of each side: current enters through the go side and comes back
  // through the return side, so the winding's net current is zero.
  p.coil1 = test::winding({{p.model.se[kGo1], 1}, {p.model.se[kRet1], -1}}, 20.0f,
                          model::kWdgWiresCurrent);
  p.coil2 = test::winding({{p.model.se[kGo2], 1}, {p.model.se[kRet2], -1}}, 5.0f,
                          model::kWdgWiresCurrent);
  return p;
}

// The matrix is laid out as {L1, M12, M21, L2}. Each mutual value comes from a different solution,
// one with coil 1 excited and one with coil 2, so their agreement checks excitation and flux
// evaluation against each other.
TEST(InductanceMatrix, MutualInductancesAgreeBothWaysWithEitherSolver) {
  for (int direct : {1, 0}) {
    reset_state();
    quelm::test::ScratchDir dir;
    const Pair p = coil_pair(direct);
    const MtxRun r = run(dir, {{p.coil1, 7, "", 1.0f}, {p.coil2, 7, "", 1.0f}});
    ASSERT_EQ(r.status, calc::kMtxDone);
    const std::vector<float> m = row_values(r.lines, 2);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_GT(m[0], 0.0f);
    EXPECT_GT(m[3], 0.0f);
    // Without this, two zero mutual values would pass the comparison on the next line.
    EXPECT_GT(std::fabs(m[1]), 0.0f);
    EXPECT_NEAR(m[1], m[2], 1e-3f * std::fabs(m[1])) << "direct " << direct;
    // Turns enter squared: 16 times the turns-squared ratio of 20 to 5.
    EXPECT_LT(m[1] * m[1], m[0] * m[3]);  // coupling below 1
  }
}

TEST(InductanceMatrix, RegionsOfEveryKindGiveTheirRowsWithTheirFactors) {
  // A superelement with factor 20 carries what the go side of the 20-turn winding alone would:
  // its row is the winding's go-side share; a subregion is the same region once more.
  quelm::test::ScratchDir dir;
  const Pair p = coil_pair(1);
  const int go1 = p.model.se[kGo1];
  // The table is indexed by the superelement key itself and gives the key of the subregion it
  // belongs to.
  const int sr1 = model::db().se_table.srkey[static_cast<std::size_t>(go1)];
  const MtxRun r = run(dir, {{go1, 5, "GO", 20.0f}, {sr1, 6, "SR", 20.0f}});
  ASSERT_EQ(r.status, calc::kMtxDone);
  const std::vector<float> m = row_values(r.lines, 2);
  ASSERT_EQ(m.size(), 4u);
  // The tolerances are fractions of m[0], so a negative m[0] would make them negative and fail the
  // test as well.
  EXPECT_NEAR(m[0], m[3], 1e-5f * m[0]);
  EXPECT_NEAR(m[1], m[2], 1e-5f * m[0]);
  EXPECT_NEAR(m[0], m[1], 1e-5f * m[0]);
}

// A winding's turns in the file are its turns per coil side; a winding of individual turns
// (record 0) is excited with each coil side's own turns, as the field calculation does.
TEST(InductanceMatrix, AWindingOfIndividualTurnsKeepsEachCoilSidesTurns) {
  struct Case {
    float wdg_turns;
    int go, ret;  // the coil sides' own turns
  } cases[] = {{15.0f, 15, 15}, {0.0f, 10, 20}};
  // Both cases must show 15 turns in the file: 15 is the winding's own value in the first, and (10
  // + 20) / 2 the mean of its sides in the second. Only the solution tells them apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wdg_turns);
    reset_state();
    quelm::test::ScratchDir dir;
    const Pair p = coil_pair(1);
    model::change_wb(p.coil1, [&](model::WbFields& w) { w.nturns = c.wdg_turns; });
    std::vector<std::int32_t> sides;
    model::get_wb_sr(p.coil1, sides);
    ASSERT_EQ(sides.size(), 2u);
    // The keys can carry the sign of the side's direction, while change_sr needs the plain key.
    // The go side comes first, as in coil_pair().
    for (std::int32_t& sr : sides) sr = std::abs(sr);
    model::change_sr(sides[0], [&](model::SrFields& s) { s.nturns = c.go; });
    model::change_sr(sides[1], [&](model::SrFields& s) { s.nturns = c.ret; });

    std::string name = dir.file("ind");
    std::string title;
    // Called directly rather than through run(), so that the turns written back into the region
    // can be checked.
    std::vector<MtxRegion> regions = {{p.coil1, 7, "", 1.0f}};
    int open_flag = 0;
    ASSERT_EQ(calc::calc_mtx_new(name, regions, title, open_flag), calc::kMtxDone);
    EXPECT_FLOAT_EQ(regions[0].turns, 15.0f);
    const std::vector<std::string> lines = lines_of(quelm::test::read_file(dir.file("ind.MTX")));
    ASSERT_GT(lines.size(), kHeaderLines);
    EXPECT_NE(lines[kHeaderLines].find("15.00"), std::string::npos) << lines[kHeaderLines];
    const std::vector<float> row = row_values(lines, 1);
    ASSERT_EQ(row.size(), 1u);

    // By hand: 1 A in each coil side with its own turns (10 and 20), the winding's flux.
    calc::clear_se_currents();
    // The turns go in as the current, with a factor of 1. In the second case the go side carries
    // +10 A-turns and the return side -20, which a single common turns value could not reproduce.
    // The currents left from earlier are cleared first so that they do not add to these.
    calc::set_region_current(static_cast<float>(c.go), 0.0f, 6, sides[0], 1.0f);
    calc::set_region_current(-static_cast<float>(c.ret), 0.0f, 6, sides[1], 1.0f);
    ASSERT_EQ(calc::calc_field_mag().code, 0);
    int kind = 7;
    float flux = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
    calc::calc_flux_wdg(kind, p.coil1, flux, flux_im, cur_re, cur_im, turns);
    EXPECT_NEAR(row[0], 0.001f * flux, 1e-4f * std::fabs(row[0]));
  }
}

// A line holds six values of 15 characters, so a row of eight takes one line of 6 * 15 = 90
// characters and one of 2 * 15 = 30. Eight rows make the 16 lines counted below. The sequence
// alternates the two coils, so it also covers regions that occur more than once.
TEST(InductanceMatrix, EightRegionsWriteRowsOfTwoLines) {
  quelm::test::ScratchDir dir;
  const Pair p = coil_pair(1);
  std::vector<MtxRegion> regions;
  for (int k = 0; k < 8; ++k) regions.push_back({k % 2 == 0 ? p.coil1 : p.coil2, 7, "", 1.0f});
  const MtxRun r = run(dir, regions);
  ASSERT_EQ(r.status, calc::kMtxDone);
  ASSERT_EQ(r.lines.size(), kHeaderLines + 8 + 16);
  for (std::size_t i = kHeaderLines + 8; i < r.lines.size(); i += 2) {
    EXPECT_EQ(r.lines[i].size(), 90u);
    EXPECT_EQ(r.lines[i + 1].size(), 30u);
  }
  const std::vector<float> m = row_values(r.lines, 8);
  EXPECT_EQ(m[0], m[2 * 8 + 2]);  // region 1 and region 3 are the same winding
}

// ---- The data file -------------------------------------------------------------------------

std::string header(std::string_view name, std::string_view title, int count) {
  // Fixed widths: the name is padded to 255 characters, the title to 40 and the count to 5. Longer
  // input would wrap the unsigned differences round, so callers must stay within them. The name
  // goes in without directory or extension.
  const std::string rule(40, '-');
  std::string count_text = std::to_string(count);
  count_text.insert(0, 5 - count_text.size(), ' ');
  return rule + "\n   *** FILE OF INDUCTANCES MATRIX ***   \n" + rule + "\n Name of file      :" +
         std::string(name) + std::string(255 - name.size(), ' ') + "\n Title of file     :" +
         std::string(title) + std::string(40 - title.size(), ' ') +
         "\n Number of regions :" + count_text +
         "\n  Key                Type    Name of region      Turns \n";
}

TEST(InductanceMatrix, EmptySequenceWritesTheHeaderOnly) {
  quelm::test::ScratchDir dir;
  static_linear();
  tube(1, 8);
  // Given without an extension; the call appends ".MTX" and hands the full name back through the
  // same variable.
  std::string name = dir.file("ind");
  std::string title = "Pair of coils";
  std::vector<MtxRegion> none;
  int open_flag = 1;
  EXPECT_EQ(calc::calc_mtx_new(name, none, title, open_flag), calc::kMtxDone);
  EXPECT_EQ(open_flag, 0);
  EXPECT_EQ(name, dir.file("ind.MTX"));
  EXPECT_EQ(quelm::test::read_file(name), header("ind", "Pair of coils", 0));
}

TEST(InductanceMatrix, FileHoldsTheRegionLinesAndTheRowsInTheirLayout) {
  quelm::test::ScratchDir dir;
  static_linear();
  Tube t = tube(1, 8);
  model::WbFields w;
  // A separate copy for read_wb, so that t.winding stays the key used below.
  int key = t.winding;
  model::read_wb(2, key, w);
  w.name = "PHU";
  w.nturns = 20.0f;
  model::rewr_wb(t.winding, w);
  const int air = t.model.se[kAir];
  std::string name = dir.file("ind.mtx");
  std::string title = "Tube";
  // "OLD" and 3 turns are deliberately wrong for the winding, to show that its record wins. The
  // superelement has no such record and keeps "AIR" and 1.
  std::vector<MtxRegion> regions = {{t.winding, 7, "OLD", 3.0f}, {air, 5, "AIR", 1.0f}};
  int open_flag = 0;
  ASSERT_EQ(calc::calc_mtx_new(name, regions, title, open_flag), calc::kMtxDone);
  // The winding's region took the winding's name and turns.
  EXPECT_EQ(regions[0].name, "PHU");
  EXPECT_EQ(regions[0].turns, 20.0f);
  const std::string text = quelm::test::read_file(dir.file("ind.mtx"));
  const std::string head = header("ind", "Tube", 2) +
                           "    1    7 (wind. coil)                PHU        20.00    \n" +
                           "    2    5 (superelement)              AIR        1.000    \n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), kHeaderLines + 2 + 2);
  for (std::size_t i = kHeaderLines + 2; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].size(), 30u) << lines[i];
    for (std::size_t f : {0u, 15u}) {
      // In a field of 15 characters the 'E' is at index 11, followed by a sign and two digits, and
      // the point is at index 3, which leaves seven digits between them.
      const std::string field = lines[i].substr(f, 15);
      // One digit before the point, seven significant digits, a two-digit exponent.
      EXPECT_EQ(field[field.size() - 4], 'E') << field;
      EXPECT_EQ(field.find('.') + 8, field.size() - 4) << field;
    }
  }
}

TEST(InductanceMatrix, MissingOrUnknownRegionIsRefusedBeforeTheFileIsMade) {
  struct Case {
    int kind;
    int key;  // 0: the first superelement, else as given
  };
  // Kinds 4 and 8 come with a key that exists, so it is the kind that is refused; 999 is a missing
  // key for each of the valid kinds.
  for (const Case& c : {Case{4, 0}, Case{8, 0}, Case{5, 999}, Case{6, 999}, Case{7, 999},
                        Case{6, 2}}) {
    reset_state();
    quelm::test::ScratchDir dir;
    static_linear();
    const Tube t = tube(1, 8);
    const int key = c.key == 0 ? t.model.se[0] : c.key;
    testing::internal::CaptureStderr();
    // The bad region comes second, after a good one. The whole sequence must therefore be checked
    // before anything is written, or a file with the first region would remain.
    const MtxRun r = run(dir, {{t.winding, 7, "", 1.0f}, {key, c.kind, "", 1.0f}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Check sequence of regions - some of them do not exist !!\n")
        << c.kind << " " << c.key;
    EXPECT_EQ(r.status, calc::kMtxRefused);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("ind.MTX")));
  }
}

TEST(InductanceMatrix, RegionWithoutSourcesEndsTheRowsAndKeepsThoseWritten) {
  quelm::test::ScratchDir dir;
  static_linear();
  const Tube t = tube(1, 8);
  int empty = 0;
  model::nxt_sekey(empty);
  model::SeFields f;
  f.rlength = 1.0f;
  model::writ_se(empty, f);  // a superelement without elements: no area for its current
  testing::internal::CaptureStderr();
  // The third region could be solved, but the failure of the second ends the run before it is
  // reached.
  const MtxRun r = run(dir, {{t.winding, 7, "", 1.0f}, {empty, 5, "", 1.0f}, {t.winding, 7, "", 1.0f}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Model has no field sources: v-potential, currents or magnetization\n");
  EXPECT_EQ(r.status, calc::kStatusNoSources);
  // All three region lines are there because they are written before the first solution, followed
  // by the single row finished before the failure. That row is complete, with three values.
  ASSERT_EQ(r.lines.size(), kHeaderLines + 3 + 1);
  EXPECT_EQ(row_values(r.lines, 3).size(), 3u);
}

// ---- The model after the run ---------------------------------------------------------------

TEST(InductanceMatrix, ModelInMemoryIsAsBeforeWithItsUnsavedEditsAndSolution) {
  quelm::test::ScratchDir dir;
  static_linear();
  const Pair p = coil_pair(1);
  // A solved field with the coil currents of the model, then an edit nobody has saved.
  calc::set_region_current(3.0f, 0.5f, 7, p.coil1, 20.0f);
  int status = -1;
  status = calc::calc_field_mag().code;
  ASSERT_EQ(status, 0);
  model::SeFields f;
  // A copy of the key, passed on to the read and the write.
  int key = p.model.se[kPairAir];
  model::read_se(2, key, f);
  f.col = 11;
  model::rewr_se(key, f);
  state().io.model_file->model_name = "machine";

  // This reference follows the live model, but each `const auto` below it copies, so those are the
  // values from before the run.
  const model::ModelDb& before_db = model::db();
  const auto curd_re = before_db.se_table.curd_re;
  const auto curd_im = before_db.se_table.curd_im;
  const auto vp = before_db.nod_table.vp_re;
  const auto wb_volt = before_db.wb_table.volt_re;
  const auto counters = before_db.db_counters;
  const calc::NonlinState nonlin = *state().calc.nonlin;
  const calc::SolverControl solver = *state().calc.solver;

  const MtxRun r = run(dir, {{p.coil1, 7, "", 1.0f}, {p.coil2, 7, "", 1.0f}});
  ASSERT_EQ(r.status, calc::kMtxDone);
  // Fetched again rather than through before_db, so the checks look at whatever model is current
  // after the run.
  const model::ModelDb& d = model::db();
  // The colour was changed only in memory. Restoring the model from a file saved earlier would
  // lose it.
  EXPECT_EQ(d.se_table.col[static_cast<std::size_t>(p.model.se[kPairAir])], 11);
  EXPECT_EQ(d.se_table.curd_re, curd_re);
  EXPECT_EQ(d.se_table.curd_im, curd_im);
  EXPECT_EQ(d.nod_table.vp_re, vp);
  EXPECT_EQ(d.wb_table.volt_re, wb_volt);
  EXPECT_EQ(d.db_counters, counters);
  EXPECT_TRUE(*state().calc.nonlin == nonlin);
  EXPECT_TRUE(*state().calc.solver == solver);
  EXPECT_EQ(state().io.model_file->model_name, "machine");
}

}  // namespace
}  // namespace induct_matrix_test
}  // namespace quelm::magstat
