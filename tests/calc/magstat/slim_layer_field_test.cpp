// A thin air layer (a joint of 0.05 mm) in an iron yoke under the air gap of a current sheet,
// half a wavelength of J0 sin(pi x / w) wide: meshed with 1 mm between nodes the joint is one
// row of slim triangles, which the solution ties across before it solves. Its flux equals that
// of the twin whose joint is meshed finely (no slim element) within 1 %, in the magnetostatic,
// the time-harmonic and the motion solution, and the joint's reluctance is kept: the flux
// without the joint is clearly larger.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "calc/ac_models.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"
#include "model/regions/slim_couplings.h"

namespace quelm::magstat {
namespace slim_layer_field_test {
namespace {

constexpr double kMm = 1e-3;
constexpr double kWidth = 30.0 * kMm;  // half a wavelength
constexpr double kJoint = 8.0 * kMm;   // lower face of the joint
constexpr double kJointGap = 0.05 * kMm;
constexpr double kIronTop = 10.0 * kMm, kSheet = 10.5 * kMm, kTop = 11.5 * kMm;
constexpr float kJ0 = 2e6f;          // A/m^2 at the crest of the sheet
constexpr int kColumns = 30;         // source columns of 1 mm
constexpr float kIronNu = 1e-3f;     // relative reluctivity of the yoke
constexpr float kIronSigma = 1e5f;   // S/m of the yoke (eddy currents, the moving yoke)

enum { kIron, kAir, kFirstSource };

enum class Solve { kStatic, kAc, kMotion };

struct Layout {
  std::vector<double> xs, ys;
};

// Coarse: 1 mm between nodes everywhere, the joint one row. Fine: 0.25 mm columns and rows
// graded down to 0.1 mm at the joint, so that no element of it is slim.
Layout layout(bool fine) {
  Layout l;
  if (!fine) {
    l.xs = test::grid_lines({0.0, kWidth}, 1.0 * kMm);
    l.ys = test::grid_lines({0.0, kJoint, kJoint + kJointGap, kIronTop, kSheet, kTop}, 1.0 * kMm);
    return l;
  }
  l.xs = test::grid_lines({0.0, kWidth}, 0.25 * kMm);
  const double j1 = kJoint + kJointGap;
  l.ys = test::grid_lines({0.0, 7.5 * kMm, kJoint, j1, j1 + 0.45 * kMm, kIronTop, kSheet, kTop},
                          0.5 * kMm);
  // The rows next to the joint at 0.1 mm and those of the gap and the sheet at 0.25 mm.
  std::vector<double> ys;
  for (std::size_t i = 0; i + 1 < l.ys.size(); ++i) {
    const double y0 = l.ys[i], y1 = l.ys[i + 1];
    const bool near = (y0 >= 7.5 * kMm - 1e-9 && y1 <= kJoint + 1e-9) ||
                      (y0 >= j1 - 1e-9 && y1 <= j1 + 0.45 * kMm + 1e-9);
    const double h = near ? 0.1 * kMm : y0 >= kIronTop - 1e-9 ? 0.25 * kMm : y1 - y0;
    const int n = std::max(1, static_cast<int>(std::ceil((y1 - y0) / h - 1e-9)));
    for (int k = 0; k < n; ++k) ys.push_back(y0 + (y1 - y0) * k / n);
  }
  ys.push_back(l.ys.back());
  l.ys = ys;
  return l;
}

struct Built {
  test::Model model;
  int probe = 0;  // node at x = w / 2 on the lower face of the joint
};

Built build(bool fine, bool joint, Solve solve) {
  std::vector<test::Material> mats{{kIronNu}, {1.0f}};
  for (int k = 0; k < kColumns; ++k) {
    const double xc = (k + 0.5) * kWidth / kColumns;
    mats.push_back({1.0f, static_cast<float>(kJ0 * std::sin(M_PI * xc / kWidth))});
  }
  const Layout l = layout(fine);
  Built b;
  b.model = test::grid_model(l.xs, l.ys, mats, [joint](double x, double y) {
    if (y > kSheet) return kFirstSource + std::min(kColumns - 1, static_cast<int>(x / kWidth * kColumns));
    if (y > kIronTop) return static_cast<int>(kAir);
    if (joint && y > kJoint && y < kJoint + kJointGap) return static_cast<int>(kAir);
    return static_cast<int>(kIron);
  });
  const int iron = b.model.se[kIron];
  auto& st = model::db().se_table;
  if (solve != Solve::kStatic) test::set_conductor(iron, kIronSigma);
  if (solve == Solve::kMotion) {
    st.vel_sys[static_cast<std::size_t>(iron)] = 0;
    st.velo_1[static_cast<std::size_t>(iron)] = 5.0f;
  }
  const auto& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto K = static_cast<std::size_t>(k);
    if (nt.in_use(k) && std::fabs(nt.x[K] - 0.5 * kWidth) < 1e-7 && std::fabs(nt.y[K] - kJoint) < 1e-7) {
      b.probe = k;
    }
  }
  return b;
}

// The flux per metre crossing the lower face of the joint over the first half of the model (the
// potential is 0 on the left side), and whether the solution said that it simplified slim
// elements.
struct Outcome {
  std::complex<double> flux;
  bool notice = false;
  int elements = 0;
};

Outcome solve(bool fine, bool joint, Solve kind) {
  reset_state();
  test::AcMessages& m = test::install_ac_messages();
  const Built b = build(fine, joint, kind);
  int status = -1;
  switch (kind) {
    case Solve::kStatic: status = test::solve_linear(kCoordCartesian); break;
    case Solve::kAc: status = test::solve_ac(2.0 * M_PI * 50.0); break;
    case Solve::kMotion: status = test::solve_ac(0.0); break;
  }
  EXPECT_EQ(status, 0);
  EXPECT_NE(b.probe, 0);
  return {test::node_a(b.probe), m.shown(model::kSlimSimplifiedText),
          static_cast<int>(b.model.elements.size())};
}

TEST(SlimLayerField, TiedJointSolvesToTheFluxOfItsFinelyMeshedTwin) {
  for (Solve kind : {Solve::kStatic, Solve::kAc, Solve::kMotion}) {
    const std::string name = kind == Solve::kStatic ? "static" : kind == Solve::kAc ? "ac" : "motion";
    const Outcome coarse = solve(false, true, kind);
    const Outcome fine = solve(true, true, kind);
    const Outcome solid = solve(true, false, kind);
    EXPECT_TRUE(coarse.notice) << name;
    EXPECT_FALSE(fine.notice) << name;
    EXPECT_LT(coarse.elements, 1000) << name;
    ASSERT_GT(std::abs(fine.flux), 0.0) << name;
    EXPECT_LT(std::abs(coarse.flux - fine.flux), 0.01 * std::abs(fine.flux))
        << name << ": " << coarse.flux << " against " << fine.flux;
    // Without the joint the yoke takes clearly more flux: the tie kept the joint's reluctance.
    EXPECT_GT(std::abs(solid.flux), 1.3 * std::abs(fine.flux)) << name << ": " << solid.flux;
  }
}

}  // namespace
}  // namespace slim_layer_field_test
}  // namespace quelm::magstat
