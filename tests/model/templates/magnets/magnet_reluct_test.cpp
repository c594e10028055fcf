#include "model/templates/magnets/magnet_reluct_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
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

}  // namespace magnet_reluct_test
}  // namespace quelm::model
