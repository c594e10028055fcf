#include "model/templates/magnets/magnet_reluct_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/magnets/magnet_reluct_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace magnet_reluct_test {

constexpr double kPi = std::numbers::pi;

// A 4-pole rotor of RA 50 mm on RI 10 mm with three barrier layers: magnets 3 mm high, a
// central pair 16 mm wide, 4 mm above RI and between the layers, 1 mm bridges, leg ends of
// 1.5 mm radius, two pieces in the first leg, a round contour and a 1 mm band.
struct MrPart {
  //          RA     RI     HM    BM     DM    DM1   DE_M  H1    R1    NC
  TplPar par{50.0f, 10.0f, 3.0f, 16.0f, 4.0f, 4.0f, 0.0f, 1.0f, 1.5f, 0.0f,
             //  NS  NM    HA     nd    ag
             3.0f, 2.0f, 50.0f, 1.0f, 1.0f};
  TplGpar gpar{4.0f, 2.0f, 0.0f};
  TplIpar ipar{4, 2};
  int ierr = 0;

  double mm(int i) const { return 0.001 * par.at(static_cast<std::size_t>(i - 1)); }
  void set(int i, float v) { par.at(static_cast<std::size_t>(i - 1)) = v; }
  void run() { nodechain_magnet_eb15(par, gpar, ipar, ierr); }
};

// Keeps row 22 (the magnet area) and row 23 (the summary) besides the messages.
class MrLog : public MessageSink {
 public:
  explicit MrLog(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_local(std::string_view) override {}
  void write_mess_at(int row, int, int attribute, std::string_view text) override {
    if (attribute != 5) return;
    if (row == 22) area_line = std::string(text);
    if (row == 23) summary = std::string(text);
  }
  std::string area_line, summary;

 private:
  std::vector<std::string>& texts_;
};

class MagnetReluct : public test::TemplateFixture {
 protected:
  void start() {
    fresh();
    auto sink = std::make_unique<MrLog>(messages);
    mr_log = sink.get();
    state().base.messages = std::move(sink);
    control().ndchn_with_nodes = 1;
  }
  void SetUp() override {
    TemplateFixture::SetUp();
    start();
  }
  MrLog* mr_log = nullptr;
};

// The area inside the pole contour circle (radius rc about (r1 - rc, 0)) and outside ri over
// n of p poles, by the polar integral of the contour radius.
double contour_part_area(double r1, double rc, double ri, int p, int n) {
  const double tau = 2.0 * kPi / p, d = r1 - rc;
  const int steps = 20000;
  double a = 0.0;
  for (int i = 0; i < steps; ++i) {
    const double phi = -tau / 2.0 + (i + 0.5) * tau / steps;
    // |t e(phi) - (d, 0)| = rc, the far root.
    const double b = d * std::cos(phi);
    const double t = b + std::sqrt(b * b - d * d + rc * rc);
    a += 0.5 * (t * t - ri * ri) * tau / steps;
  }
  return a * n;
}

// The magnet area of one pole as reported on row 22 (mm^2).
int reported_area(const std::string& line) {
  return std::stoi(line.substr(19, 7));
}

// Each case builds a closed rotor whose elements fill the generated poles; the magnet area of
// one pole reported on row 22 is the area of its "PMag" elements; the iron reference lies in
// the iron; the width actually used is written back.
TEST_F(MagnetReluct, EachCaseBuildsAClosedRotorAndReportsItsMagnetArea) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based)
    int generated;
    bool band;
  };
  const Case cases[] = {
      {"three layers, round contour", {}, 2, true},
      {"iron web, eccentric contour", {{7, 1.0f}, {13, 0.0f}}, 1, true},
      {"iron web, four layers spread over the pole", {{7, 1.0f}, {11, 4.0f}, {10, 12.0f}}, 2,
       true},
      {"five pieces, shrinking step, full circle", {{12, -9.0f}, {2, -10.0f}}, 4, true},
      {"narrow centre without magnet, no band", {{4, 2.0f}, {15, 0.0f}}, 2, false},
      {"every layer like the first", {{4, -10.0f}}, 2, true},
      {"eight poles", {}, 3, true},
      {"coarse mesh", {{14, 3.0f}}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    MrPart p;
    for (const auto& [i, v] : c.changes) p.set(i, v);
    if (std::string(c.name).starts_with("eight")) p.ipar[0] = 8, p.gpar[0] = 8.0f;
    p.ipar[1] = c.generated;
    p.run();
    ASSERT_EQ(p.ierr, 0) << (messages.empty() ? "" : messages.back());
    const test::MeshCheck m = test::expect_closed_mesh();
    const int poles = p.ipar[0];
    const double r1 = p.mm(1), ri = std::abs(p.mm(2)), ag = p.mm(15);
    const double rc = std::max(0.9 * r1, std::min(r1, p.mm(13)));
    const double expected = c.band ? kPi * ((r1 + ag) * (r1 + ag) - ri * ri) * c.generated / poles
                                   : contour_part_area(r1, rc, ri, poles, c.generated);
    EXPECT_NEAR(m.area, expected, 2e-3 * expected);
    // The magnets.
    const double pmag = test::subregion_area("PMag") / c.generated * 1e6;
    ASSERT_EQ(mr_log->area_line.size(), 80u);
    EXPECT_NEAR(reported_area(mr_log->area_line), pmag, 1.0 + 2e-3 * pmag);
    EXPECT_GT(pmag, 0.0);
    // The iron reference.
    const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
    const SrRefEntry& iron = refs.entry(3);
    EXPECT_EQ(test::mesh_region_at(iron.x, iron.y).sr, iron.sr_key);
    EXPECT_EQ(std::string(db().sr_table.name[static_cast<std::size_t>(iron.sr_key)].data(), 4),
              "Iron");
    EXPECT_EQ(refs.counts[0], 3);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], c.band ? 1 : 0);
  }
}

// The run's two lines, exact: the summary with the step (F7.3, first six characters) and the
// element counts; the magnet area of one pole in mm^2. A leg that would reach the surface
// stops the layers with a message and one layer less written back; the width used is written
// back too.
TEST_F(MagnetReluct, WritesItsLinesAndTheCorrectedArguments) {
  MrPart p;
  p.set(14, 0.0f);
  p.run();
  ASSERT_EQ(p.ierr, 0);
  const int total = get_numel();
  const float step_deg = ndchn_state().tpl.airgap_angle_step * 180.0f / 3.1415927f;
  char step[16];
  std::snprintf(step, sizeof step, "%7.3f", static_cast<double>(step_deg));
  char counts[64];
  std::snprintf(counts, sizeof counts, " No Elem. Model:%6d  No Elem. Total:%6d ", total, total);
  std::string summary = std::string(" Airgap mesh width: ") + std::string(step, 6) + " [Degr] " +
                        counts;
  summary.resize(80, ' ');
  EXPECT_EQ(mr_log->summary, summary);
  const int area = static_cast<int>(std::lround(test::subregion_area("PMag") / 2.0 * 1e6));
  char area_text[16];
  std::snprintf(area_text, sizeof area_text, "%7d", area);
  std::string area_line = std::string(" Magnet Area  :    ") + area_text + " [mm**2]";
  area_line.resize(80, ' ');
  EXPECT_EQ(mr_log->area_line, area_line);
  // Three layers asked, the third would reach the surface: two built.
  EXPECT_TRUE(said(" Too many slots per pole, try again"));
  EXPECT_EQ(p.par[10], 2.0f);
  EXPECT_EQ(p.par[3], 16.0f);
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
}

// Dimensions that leave no part to build are refused with a message: ierr 1 and the model as
// it was (no elements, no history entry, the pick distance back).
TEST_F(MagnetReluct, RefusesDimensionsWithoutAPart) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;
    int poles;
    const char* message;
  };
  const Case cases[] = {
      {"RI above RA", {{2, 60.0f}}, 4, " Radius RI larger than RA "},
      {"one pole", {}, 1, " Number of poles < 2 "},
      {"no layer between RI and RA", {{1, 20.0f}}, 4, " No layer fits between RI and RA "},
      {"no magnet height", {{3, 0.0f}}, 4,
       " Magnet height HM and circle radius R1 must be positive "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    grf::view().max_dist = 0.25f;
    MrPart p;
    for (const auto& [i, v] : c.changes) p.set(i, v);
    p.ipar = {c.poles, 1};
    p.gpar = {static_cast<float>(c.poles), 1.0f, 0.0f};
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(db().ndchn_table.hwm, 0);
    EXPECT_EQ(grf::view().max_dist, 0.25f);
  }
}

// Every magnet of a pole drives its flux out through that pole: along the pole axis in the
// centre, across the legs at their sides; the next pole has the opposite sign.
TEST_F(MagnetReluct, MagnetsOfAPoleDriveOutThroughIt) {
  MrPart p;
  p.run();
  ASSERT_EQ(p.ierr, 0);
  const double tau = kPi / 2.0;
  int magnets[2] = {0, 0};
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name != "PMag") continue;
    const int pole = std::atan2(e.cy, e.cx) < tau ? 0 : 1;
    ++magnets[pole];
    EXPECT_EQ(e.colour, pole + 1);
    const double axis = (pole + 0.5) * tau;
    const double drive = std::cos(e.magnet_angle - axis) * (pole == 0 ? 1.0 : -1.0);
    EXPECT_GT(drive, 0.3) << e.cx << " " << e.cy;
  }
  EXPECT_GT(magnets[0], 0);
  EXPECT_EQ(magnets[0], magnets[1]);
}

// Meshing off: the outline only.
TEST_F(MagnetReluct, ContourModeLaysChainsOnly) {
  control().ndchn_with_nodes = 0;
  MrPart p;
  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 0);
}

// Four layers spread over the pole by twelve circles are all kept; a mesh that a thin band
// makes too fine for an empty model (24500 elements) is rebuilt with a coarser relative node
// distance, written back, until it fits.
TEST_F(MagnetReluct, KeepsFourLayersAndRebuildsOverTheBudget) {
  struct Case {
    float gap, nodedist;
    bool coarsened;
  };
  const Case cases[] = {{1.0f, 1.0f, false}, {0.3f, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    start();
    MrPart p;
    p.set(7, 1.0f);
    p.set(10, 12.0f);
    p.set(11, 4.0f);
    p.set(14, c.nodedist);
    p.set(15, c.gap);
    p.ipar = {4, 4};
    p.gpar = {4.0f, 4.0f, 0.0f};
    p.run();
    ASSERT_EQ(p.ierr, 0);
    EXPECT_EQ(p.par[10], 4.0f);
    EXPECT_FALSE(said(" Too many slots per pole, try again"));
    EXPECT_LE(get_numel(), 24500);
    EXPECT_EQ(p.par[13] > 1.0f, c.coarsened);
    test::expect_closed_mesh();
  }
}

// The layout's rules for the layers, the pieces, the radii and the width.
TEST(MagnetReluctLayout, SettlesLayersPiecesRadiiAndWidth) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;
    int layers_fit, first_leg;
    double rc_mm, h1_mm, contour_mm, w_mm;
    bool centre_flag, shrink;
  };
  const Case cases[] = {
      {"six layers, room for four", {{1, 45.0f}, {11, 6.0f}}, 4, 2, 1.5, 1.0, 45.0, 16.0, false,
       false},
      // Two layers spread the legs so far that the centre is narrowed clear of them.
      {"one layer asked builds two", {{11, 1.0f}}, 2, 2, 1.5, 1.0, 50.0,
       34.0 * std::tan(kPi / 4.0 - 1.4 * 1.3 * kPi / 8.0), false, false},
      {"nine pieces are five", {{12, 9.0f}}, 3, 5, 1.5, 1.0, 50.0, 16.0, false, false},
      {"minus two pieces shrink the step", {{12, -2.0f}}, 3, 2, 1.5, 1.0, 50.0, 16.0, false,
       true},
      {"circle radius limited, no bridge height", {{9, 5.0f}, {8, 0.0f}}, 3, 2, 2.0, 0.5, 50.0,
       16.0, false, false},
      {"contour 0 is 0.9 RA", {{13, 0.0f}}, 3, 2, 1.5, 1.0, 45.0, 16.0, false, false},
      {"narrow centre, no web", {{4, 2.0f}}, 3, 2, 1.5, 1.0, 50.0, 1.2, true, false},
      {"narrow centre with a web", {{4, 2.0f}, {7, 1.0f}}, 3, 2, 1.5, 1.0, 50.0, 0.0, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MrPart p;
    for (const auto& [i, v] : c.changes) p.set(i, v);
    MagnetReluctInput in;
    in.par = p.par;
    in.ra = p.mm(1);
    in.poles = in.poles_stored = 4;
    in.airgap_step = 0.5 * kPi / 180.0;
    in.band = true;
    const MagnetReluctLayout L = magnet_reluct_layout(in);
    EXPECT_EQ(L.layers_fit, c.layers_fit);
    // The layers that fit obey NS (HM + DM1) + DM + RI <= RA, one more would not.
    const double unit = L.hm + L.dm1, rest = L.dm + L.r2;
    EXPECT_LE(L.layers_fit * unit + rest, L.r1 + 1e-12);
    if (L.layers_fit < L.layers_asked) {
      EXPECT_GT((L.layers_fit + 1) * unit + rest, L.r1);
    }
    ASSERT_FALSE(L.layers.empty());
    EXPECT_EQ(L.layers[0].leg_pieces, c.first_leg);
    EXPECT_NEAR(L.rc * 1e3, c.rc_mm, 1e-9);
    EXPECT_NEAR(L.h1 * 1e3, c.h1_mm, 1e-9);
    EXPECT_NEAR(L.contour_r * 1e3, c.contour_mm, 1e-9);
    EXPECT_NEAR(L.w * 1e3, c.w_mm, 1e-6);
    EXPECT_EQ(L.centre_flag, c.centre_flag);
    EXPECT_EQ(L.shrink, c.shrink);
    // The pieces of the first leg are of one length.
    EXPECT_EQ(L.layers[0].leg_refs.size(), static_cast<std::size_t>(c.first_leg));
  }
}

}  // namespace magnet_reluct_test
}  // namespace quelm::model
