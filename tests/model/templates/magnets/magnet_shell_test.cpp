// The shell-magnet stator: every shape closed and meshed with its regions where they belong and
// the mesh covering the outline, the housing iron and its reference entry, the two magnet
// groups and the sign of their magnetisation, the refusals, the density question (asked at a
// terminal, answered by its preset in a batch or script run, asked again over the element
// budget) and a failure that puts the model back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/magnets/magnet_shell_layout.h"
#include "model/templates/magnets/magnet_shell_template.h"
#include "model/templates/part_measures.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_history.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"

namespace quelm::model {
namespace magnet_shell_test {

constexpr double kPi = std::numbers::pi;

// A 4-pole stator, one pole generated: magnets from R1 30 mm, 30 mm wide, the end chord 12 mm
// below the housing (28 mm from the centre) rounded with 2 mm, 6 mm high on the pole axis,
// housing radius 40 mm and 5 mm high, the outer arc R2 39 mm, polar magnetisation, a 2 mm gap.
struct Shell {
  //          R1  R2 R4 E1 R3 len  B1  H1 H2  Rp  A4 Br D  ori g
  TplPar par{30, 39, 0, 0, 2, 100, 30, 12, 6, 40, 0, 0, 5, 2, 2};
  TplGpar gpar{};
  TplIpar ipar{4, 1};
  int ierr = 0;
  void run() { nodechain_magnet_shell(par, gpar, ipar, ierr); }
  double pitch() const { return 2.0 * kPi / ipar[0]; }
};

// The reference points of a pole (local frame: the pole axis +y), placed at pole `pole`.
struct PlacedArea {
  ShellRegion region;
  double x, y;
};
std::vector<PlacedArea> placed_areas(const Shell& s, int pole) {
  const ShellDims d = shell_dims(s.par).dims;
  const ShellPoints pts = shell_points(d, s.pitch());
  const ShellHalfPole h = shell_half_pole(d, pts, shell_counts(d, pts, s.pitch(), 1e-3, 4e-3),
                                          true);
  const double turn = (s.gpar[2] - 90.0) * kPi / 180.0 + s.pitch() / 2.0 + pole * s.pitch();
  std::vector<PlacedArea> out;
  auto place = [&](ShellRegion r, TplPoint p) {
    out.push_back({r, p.x * std::cos(turn) - p.y * std::sin(turn),
                   p.x * std::sin(turn) + p.y * std::cos(turn)});
  };
  for (const ShellArea& a : h.half_areas) {
    place(a.region, a.ref);
    place(a.region, {-a.ref.x, a.ref.y});
  }
  for (const ShellArea& a : h.axis_areas) place(a.region, a.ref);
  return out;
}

// The area the pole covers: the ring sector from R1 to 2.5 Rp less what lies between the circle
// R1 and the bore contour (rounding and air-gap side piece), from the layout's key points.
double outline_area(const Shell& s) {
  const ShellDims d = shell_dims(s.par).dims;
  const ShellPoints pts = shell_points(d, s.pitch());
  const auto& p = pts.p;
  const double half = s.pitch() / 2.0;
  auto axis = [](TplPoint q) { return std::atan2(q.x, q.y); };
  // Polygon: P1 on R1, along the rounding to P3, along the side piece to P20, back on R1.
  std::vector<TplPoint> poly;
  const TplPoint c = pts.rounding_centre;
  const double a2 = std::atan2(p[2].y - c.y, p[2].x - c.x);
  const double a3 = std::atan2(p[3].y - c.y, p[3].x - c.x);
  const double r2 = std::hypot(p[2].x - c.x, p[2].y - c.y);
  const double r3 = std::hypot(p[3].x - c.x, p[3].y - c.y);
  constexpr int kSteps = 400;
  for (int k = 0; k <= kSteps; ++k) {
    const double f = static_cast<double>(k) / kSteps;
    const double a = a2 + f * (a3 - a2), r = r2 + f * (r3 - r2);
    poly.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  const double b3 = axis(p[3]), rho3 = std::hypot(p[3].x, p[3].y);
  for (int k = 1; k <= kSteps; ++k) {
    const double f = static_cast<double>(k) / kSteps;
    const double a = b3 + f * (half - b3), r = rho3 + f * (d.r1 - rho3);
    poly.push_back({r * std::sin(a), r * std::cos(a)});
  }
  const double b1 = axis(p[1]);
  for (int k = 1; k < kSteps; ++k) {
    const double a = half + (b1 - half) * k / kSteps;
    poly.push_back({d.r1 * std::sin(a), d.r1 * std::cos(a)});
  }
  double cut = 0.0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const TplPoint a = poly[i], b = poly[(i + 1) % poly.size()];
    cut += a.x * b.y - b.x * a.y;
  }
  const double ro = 2.5 * d.rp;
  return 0.5 * s.pitch() * (ro * ro - d.r1 * d.r1) - 2.0 * std::fabs(cut) / 2.0;
}

class MagnetShell : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    prepare();
  }
  void prepare() {
    control().ndchn_with_nodes = 1;
    control().batch_mode = 1;
    state().model.magnet->remanence = 1.1f;
    control().ctrl_word_block.set_real(kWordMagnetPerm, 1.05f);
  }
  void restart() {
    fresh();
    prepare();
  }
};

// The shapes of the magnet: each meshed without a hole or an overlap, every region at its
// point (the pocket beside the magnet and the one above it only where the shape has them), the
// elements covering the outline; the housing is iron, the magnet of the first group.
TEST_F(MagnetShell, EveryShapeIsClosedAndMeshed) {
  struct Case {
    const char* name;
    float r2, r4, b1, a4;
    bool pocket, above;
    float h1 = 12;
  } cases[] = {
      // R2 39 mm: the outer arc ends at the side, the top dips to its apex under the housing.
      {"outer arc R2", 39, 0, 30, 0, false, true},
      // A4 = R2 = 0: the magnet fills the space up to the housing.
      {"filled", 0, 0, 30, 0, false, false},
      // A given arc angle: R2 derived, the arc ends where the side meets the housing.
      {"arc angle A4", 0, 0, 30, 60, false, true},
      // An eccentric back R4 below the housing: a pocket beside the magnet.
      {"back R4", 39, 39, 30, 0, true, true},
      // A narrow magnet: the side starts on the circle R1, no rounding.
      {"narrow", 0, 0, 10, 0, false, false},
      // The side between the rounding's ends: the rounding ends on the side.
      {"side in rounding", 0, 0, 21.6f, 0, false, false},
      // No chord (H1 0, none derived): the side starts on the circle R1.
      {"no chord", 0, 0, 30, 0, false, false, 0},
      // The back circle R4 meets the side below the chord: the side moves in to where the
      // back crosses the chord.
      {"back crosses chord", 39, 34.35f, 30, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    Shell s;
    s.par[1] = c.r2;
    s.par[2] = c.r4;
    s.par[6] = c.b1;
    s.par[10] = c.a4;
    s.par[7] = c.h1;
    s.run();
    ASSERT_EQ(s.ierr, 0) << (messages.empty() ? "" : messages.front());
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, outline_area(s), 2e-3 * outline_area(s));
    int pockets = 0, above = 0;
    std::vector<int> seen;
    for (const PlacedArea& a : placed_areas(s, 0)) {
      const test::MeshRegion r =
          test::mesh_region_at(static_cast<float>(a.x), static_cast<float>(a.y));
      EXPECT_GT(r.se, 0) << static_cast<int>(a.region);
      for (int se : seen) EXPECT_NE(se, r.se) << static_cast<int>(a.region);
      seen.push_back(r.se);
      if (a.region == ShellRegion::pocket) ++pockets;
      if (a.region == ShellRegion::pocket_above) ++above;
      if (a.region == ShellRegion::housing) {
        EXPECT_EQ(r.sr_colour, 4);
      }
      if (a.region == ShellRegion::magnet) {
        EXPECT_EQ(r.sr_colour, 1);
      }
    }
    EXPECT_EQ(pockets, c.pocket ? 2 : 0);
    EXPECT_EQ(above, c.above ? 1 : 0);
    // Just below the housing on the pole axis lies the magnet unless a pocket is above it.
    const double axis = s.pitch() / 2.0;
    const test::MeshRegion top = test::mesh_region_at(static_cast<float>(0.0398 * std::cos(axis)),
                                                      static_cast<float>(0.0398 * std::sin(axis)));
    EXPECT_EQ(top.sr_colour == 1, !c.above);
    EXPECT_EQ(grf::view().max_dist, 0.012f);
  }
}

// The parameters the template derives: R2 from the arc angle, the chord from it, the magnet
// filling the housing without R2 and A4, R1 cut to Rp.
TEST(MagnetShellDims, DerivedDimensions) {
  struct Case {
    const char* name;
    float r1, r2, a4, h1;
    double r2_m, e_m, h1_m, apex_m;
  } cases[] = {
      // h = 36, u = 30 deg: R2 = h/2 + sqrt(h^2/4 - (h^2 - Rp^2) / (2 - 2 cos u)).
      {"from A4", 30, 0, 60, 0, 0.056192, 0.020192, 0.014019, 0.036},
      // R2 given: e = R2 - h; H1 given stays.
      {"from R2", 30, 39, 0, 12, 0.039, 0.003, 0.012, 0.036},
      // Neither: R2 = R4 = Rp, H2 = Rp - R1, the apex on the housing.
      {"filled", 30, 0, 0, 12, 0.040, 0.0, 0.012, 0.040},
      // R1 above Rp is taken as Rp.
      {"R1 cut", 45, 0, 0, 12, 0.040, 0.0, 0.012, 0.040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell s;
    s.par[0] = c.r1;
    s.par[1] = c.r2;
    s.par[10] = c.a4;
    s.par[7] = c.h1;
    const ShellDimsResult r = shell_dims(s.par);
    ASSERT_TRUE(r.refusal.empty()) << r.refusal;
    EXPECT_NEAR(r.dims.r2, c.r2_m, 2e-6);
    EXPECT_NEAR(r.dims.e, c.e_m, 2e-6);
    EXPECT_NEAR(r.dims.h1, c.h1_m, 2e-6);
    EXPECT_NEAR(r.dims.apex, c.apex_m, 1e-9);
    EXPECT_LE(r.dims.r1, r.dims.rp);
  }
}

// Dimensions that make no magnet are refused with their message; nothing is built, the model
// and its words are as before and the pick distance is back.
TEST_F(MagnetShell, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    int index;  // par index (0-based), -1: the generated poles
    float value;
    std::string_view message;
    int index2 = -1;  // a second parameter, -1: none
    float value2 = 0.0f;
  } cases[] = {
      {-1, 0, " Number of poles not defined "},
      {9, 0, kShellNoHousing},
      {6, 0, kShellNoMagnet},
      {12, 0, kShellNoYoke},
      {12, 70, kShellNoYoke},    // the housing reaches the outer boundary
      {6, 56, kShellTooWide},    // wider than the pole pitch of 4 poles
      {7, 1, kShellChordHigh},   // the chord at 39 mm lies above R1
      {1, 37, kShellNoArc},      // R2 37 mm: the outer arc stays inside the housing
      {10, 60, kShellNoArc, 8, 12},   // A4 60 degrees with the apex beyond the housing
      {10, 60, kShellNoHeight, 8, 0}, // A4 given without a height on the axis
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    restart();
    const TplGeomState before = ndchn_state().tpl;
    Shell s;
    if (c.index < 0) {
      s.ipar[1] = 0;
    } else {
      s.par[static_cast<std::size_t>(c.index)] = c.value;
    }
    if (c.index2 >= 0) s.par[static_cast<std::size_t>(c.index2)] = c.value2;
    s.run();
    EXPECT_EQ(s.ierr, 1);
    EXPECT_TRUE(said(std::string(c.message)));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_TRUE(ndchn_state().tpl == before);
    EXPECT_EQ(grf::view().max_dist, 0.012f);
  }
}

// A shell laid over the first one finds its areas meshed already: the failure is reported and
// the model, its words and the pick distance are those of the first shell.
TEST_F(MagnetShell, FailedMeshPutsTheModelBack) {
  Shell first;
  first.run();
  ASSERT_EQ(first.ierr, 0);
  const test::ModelPrint before = test::model_print();
  const TplGeomState words = ndchn_state().tpl;
  Shell again;
  again.run();
  EXPECT_EQ(again.ierr, 1);
  EXPECT_FALSE(messages.empty());
  EXPECT_TRUE(test::model_print() == before);
  EXPECT_TRUE(ndchn_state().tpl == words);
  EXPECT_EQ(grf::view().max_dist, 0.012f);
}

// Odd poles form group 1 (colour 1), even poles group 2 (colour 2). Seen from its own pole axis
// each pole is magnetised as the first one reversed: parallel and polar negate the remanence of
// group 2; the cos orientation keeps +Br and reverses by its own pattern. An odd count asks for
// the periodic kind 3, an even one for 4. The outer boundary of every pole holds value zero.
TEST_F(MagnetShell, PoleGroupsAndTheirMagnetisation) {
  struct Case {
    float orientation;
    int generated;
    int period_kind;
  } cases[] = {{1, 2, 4}, {2, 3, 3}, {3, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    restart();
    Shell s;
    s.par[13] = c.orientation;
    s.ipar[1] = c.generated;
    s.run();
    ASSERT_EQ(s.ierr, 0);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, c.period_kind);
    EXPECT_FLOAT_EQ(s.par[11], 1.1f);
    std::vector<std::array<double, 2>> local(static_cast<std::size_t>(c.generated));
    const EleTable& t = db().ele_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
      if (t.mag_1[u] == 0.0f && t.mag_2[u] == 0.0f) continue;
      int type = 0;
      double x = 0.0, y = 0.0;
      const std::vector<int> corners = test::corners_of(k, type);
      for (int n : corners) {
        float nx = 0.0f, ny = 0.0f;
        node_xy(n, nx, ny);
        x += nx / static_cast<double>(corners.size());
        y += ny / static_cast<double>(corners.size());
      }
      const double phi = std::atan2(y, x) + (y < 0.0 ? 2.0 * kPi : 0.0);
      const auto j = static_cast<std::size_t>(phi / s.pitch());
      ASSERT_LT(j, local.size());
      const test::MeshRegion r = test::mesh_region_at(static_cast<float>(x), static_cast<float>(y));
      EXPECT_EQ(r.sr_colour, j % 2 == 0 ? 1 : 2);
      const double axis = (static_cast<double>(j) + 0.5) * s.pitch();
      local[j][0] += t.mag_1[u] * std::cos(axis) + t.mag_2[u] * std::sin(axis);
      local[j][1] += -t.mag_1[u] * std::sin(axis) + t.mag_2[u] * std::cos(axis);
    }
    const double first = std::hypot(local[0][0], local[0][1]);
    ASSERT_GT(first, 0.0);
    for (std::size_t j = 1; j < local.size(); ++j) {
      const double cosine = (local[j][0] * local[0][0] + local[j][1] * local[0][1]) /
                            (first * std::hypot(local[j][0], local[j][1]));
      EXPECT_NEAR(cosine, j % 2 == 0 ? 1.0 : -1.0, 1e-3) << j;
    }
    // Value zero along the whole outer boundary of every copy, nowhere on the bore.
    EXPECT_GT(test::nodes_on_circle(0.1), 2 * c.generated);
    EXPECT_EQ(test::nodes_on_circle(0.1, kBcZero), test::nodes_on_circle(0.1));
    EXPECT_EQ(test::nodes_on_circle(0.03, kBcZero), 0);
    // The stator's air-gap corner for a join: the bore on the first pole boundary.
    const AirgapCorners& corners = ndchn_state().tpl.airgap_corners;
    EXPECT_NEAR(corners.px(1), 0.030, 1e-6);
    EXPECT_NEAR(corners.py(1), 0.0, 1e-6);
    // The housing is the stator's iron reference; the model keeps |Br|.
    const SrRefEntry& iron = ndchn_state().tpl.sr_ref_table.entry(1);
    ASSERT_GT(iron.sr_key, 0);
    EXPECT_EQ(db().sr_table.col[static_cast<std::size_t>(iron.sr_key)], 4);
    EXPECT_EQ(iron.code, 4);
    // The housing and both magnet groups are the part's "PMag" subregions: colours 4, 1, 2.
    std::vector<std::pair<std::string, int>> named;
    const SrTable& srs = db().sr_table;
    for (int k = 1; k <= srs.hwm; ++k) {
      if (!srs.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      named.emplace_back(std::string(srs.name[u].begin(), srs.name[u].end()), srs.col[u]);
    }
    EXPECT_EQ(named, (std::vector<std::pair<std::string, int>>{{"PMag", 4}, {"PMag", 1}, {"PMag", 2}}));
    EXPECT_FLOAT_EQ(state().model.magnet->remanence, 1.1f);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[0], 3);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
  }
}

// Records every question and answers it with the next of its answers (the last one repeats).
class DensityAnswers : public test::TemplateMessageLog {
 public:
  DensityAnswers(std::vector<std::string>& texts, std::vector<int> answers)
      : TemplateMessageLog(texts), answers_(std::move(answers)) {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    answer = answers_[std::min(asked.size(), answers_.size() - 1)];
    asked.emplace_back(question);
  }
  bool script_running() override { return script; }
  std::vector<std::string> asked;
  bool script = false;

 private:
  std::vector<int> answers_;
};

// The density question: asked at a terminal (High halves the node distance in magnet and
// housing), never asked in a batch or a script run, where the preset Low stands.
TEST_F(MagnetShell, DensityIsAskedOnlyWhenSomebodyCanAnswer) {
  struct Case {
    const char* name;
    int batch;
    bool script;
    int answer;
    std::size_t questions;
  } cases[] = {
      {"terminal, Low", 0, false, 2, 1},
      {"terminal, High", 0, false, 1, 1},
      {"batch", 1, false, 1, 0},
      {"script", 0, true, 1, 0},
  };
  std::array<int, 4> numel{};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    restart();
    auto sink = std::make_unique<DensityAnswers>(messages, std::vector<int>{c.answer});
    DensityAnswers* answers = sink.get();
    answers->script = c.script;
    state().base.messages = std::move(sink);
    control().batch_mode = c.batch;
    Shell s;
    s.run();
    ASSERT_EQ(s.ierr, 0);
    ASSERT_EQ(answers->asked.size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(answers->asked[0].rfind("Density of node-chains ?  (1)", 0), 0u);
      EXPECT_NE(answers->asked[0].find("(2)  Low"), std::string::npos);
    }
    numel[i] = get_numel();
  }
  EXPECT_GT(numel[1], numel[0]) << "High meshes finer";
  EXPECT_EQ(numel[2], numel[0]) << "a batch run takes Low";
  EXPECT_EQ(numel[3], numel[0]) << "a script takes Low";
}

// At a terminal the question is shown in the question mask with Low proposed: Return takes
// Low (2), a step back and Return takes High (1). Each attempt of the template asks this way.
TEST_F(MagnetShell, DensityQuestionAtTheTerminal) {
  struct Case {
    const char* name;
    std::string keys;
    int answer;
  } cases[] = {{"Low", "\r", 2}, {"High", "\x1bOR\r", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    auto term = quelm::test::install_fake_terminal();
    msk::mskinit("MFBCON");
    control().batch_mode = 0;
    term->type(c.keys);
    EXPECT_EQ(magnet_shell_density_answer(), c.answer);
    EXPECT_NE(term->output.find("Density of node-chains ?"), std::string::npos);
    EXPECT_TRUE(term->input.empty()) << "the answer was read";
  }
}

// Over the element budget the question comes again, also after an answer that changed nothing,
// until an answer lowers the count below the budget: that part is built.
TEST_F(MagnetShell, OverTheBudgetTheDensityIsAskedAgain) {
  // 32 poles of 4 mm wide magnets: the elements of one pole at High and
  // the poles that exceed the budget of an empty model with them.
  Shell s;
  s.par[6] = 4;
  s.par[14] = 1.0f;
  s.ipar = {32, 1};
  state().base.messages = std::make_unique<DensityAnswers>(messages, std::vector<int>{1});
  control().batch_mode = 0;
  s.run();
  ASSERT_EQ(s.ierr, 0);
  const int high = get_numel();
  const int needed = 24500 / high + 1;
  ASSERT_LT(needed, 32) << "the fixture needs a budget below the full circle";
  restart();
  auto sink = std::make_unique<DensityAnswers>(messages, std::vector<int>{1, 1, 2});
  DensityAnswers* answers = sink.get();
  state().base.messages = std::move(sink);
  control().batch_mode = 0;
  s.ipar = {32, needed};
  s.run();
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(answers->asked.size(), 3u);
  // Every pole built at Low: fewer elements than at High, within the budget.
  EXPECT_EQ(get_numel() % needed, 0);
  EXPECT_LT(get_numel() / needed, high);
  EXPECT_LE(get_numel(), 24500);
}

// In contour mode only the drawn contours exist: no question, no mesh, no magnet.
TEST_F(MagnetShell, ContourModeDrawsOnly) {
  auto sink = std::make_unique<DensityAnswers>(messages, std::vector<int>{1});
  DensityAnswers* answers = sink.get();
  state().base.messages = std::move(sink);
  control().batch_mode = 0;
  control().ndchn_with_nodes = 0;
  Shell s;
  s.ipar[1] = 2;
  s.run();
  ASSERT_EQ(s.ierr, 0);
  EXPECT_TRUE(answers->asked.empty());
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 0);
  EXPECT_EQ(grf::view().max_dist, 0.012f);
}

}  // namespace magnet_shell_test
}  // namespace quelm::model
