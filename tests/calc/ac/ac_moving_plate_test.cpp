// A conducting plate under a travelling field A0 exp(-j k x) given on the top of the model,
// one wavelength wide and periodic along x: moving at v under the field of frequency omega it
// carries the currents of the plate at rest at the slip frequency s omega, s = (omega - k v) /
// omega, and none at k v = omega.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "calc/ac_models.h"
#include "calc/eval/ec_density.h"
#include "calc/field_models.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/velocity_nodes.h"
#include "model/windings/winding_tables.h"

namespace quelm::magstat {
namespace ac_moving_plate_test {
namespace {

constexpr double kLambda = 0.04;  // wavelength (m)
constexpr double kK = 2.0 * M_PI / kLambda;
constexpr double kSigma = 1e7;
constexpr double kStrongSigma = 2e8;  // a plate that shields at rest
constexpr double kOmega = 2.0 * M_PI * 50.0;
constexpr double kA0 = 1e-3;  // Wb/m on the top
constexpr int kCells = 40;    // along one wavelength

enum { kAir, kPlate, kBar };

struct Strip {
  test::Model model;
  std::vector<int> plate_nodes;  // nodes inside the plate
  int bar_sr = 0;                // the subregion of the bar, when there is one
};

// Superelement `se` a massive conductor of its own, a bar fed by `amps`: its subregion.
int bar_subregion(int se, double amps) {
  const int wb = test::winding({{se, 1}}, 1.0f, model::kWdgBarCurrent);
  auto& d = model::db();
  int bar = 0;
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
    if (d.sr_table.in_use(sr) && std::abs(d.sr_table.wbkey[static_cast<std::size_t>(sr)]) == wb)
      bar = sr;
  }
  if (bar > 0) d.sr_table.cur_re[static_cast<std::size_t>(bar)] = static_cast<float>(amps);
  return bar;
}

// With `bar_amps` the plate's left half (0 .. lambda / 2) is a massive conductor of its own
// (a bar fed by that current), moving with the rest of the plate.
Strip build_strip(float velocity, double sigma = kSigma, const double* bar_amps = nullptr) {
  std::vector<double> xs, ys;
  for (int i = 0; i <= kCells; ++i) xs.push_back(kLambda * i / kCells);
  for (int j = 0; j <= 24; ++j) ys.push_back(0.0005 * j);  // plate 2 .. 6 mm, top at 12 mm
  Strip s;
  const bool bar = bar_amps != nullptr;
  s.model = test::grid_model(xs, ys, {{1.0f}, {1.0f}, {1.0f}}, [bar](double x, double y) {
    if (!(y > 0.002 && y < 0.006)) return kAir;
    return bar && x < 0.5 * kLambda ? kBar : kPlate;
  });
  auto& st = model::db().se_table;
  for (const int se : {s.model.se[kPlate], s.model.se[kBar]}) {
    test::set_conductor(se, static_cast<float>(sigma));
    st.vel_sys[static_cast<std::size_t>(se)] = 0;
    st.velo_1[static_cast<std::size_t>(se)] = velocity;
  }
  if (bar) s.bar_sr = bar_subregion(s.model.se[kBar], *bar_amps);
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    const double x = nt.x[K], y = nt.y[K];
    if (y > 0.0119) {  // the travelling wave on top
      nt.bc[K] = 2;
      nt.vp_re[K] = static_cast<float>(kA0 * std::cos(kK * x));
      nt.vp_im[K] = static_cast<float>(-kA0 * std::sin(kK * x));
    } else if (y > 1e-9) {
      nt.bc[K] = 0;
    }
    if (y > 1e-9 && y < 0.0119 && std::fabs(x - kLambda) < 1e-9) {
      for (int l = 1; l <= nt.hwm; ++l) {
        const auto L = static_cast<std::size_t>(l);
        if (nt.in_use(l) && nt.x[L] == 0.0f && nt.y[L] == nt.y[K]) {
          nt.bc[K] = 4;
          nt.per_nd[K] = l;
        }
      }
    }
    if (y > 0.0021 && y < 0.0059) s.plate_nodes.push_back(k);
  }
  return s;
}

// Eddy current density of the moving plate at its nodes, J = sigma (-j omega A - v dA/dx),
// with dA/dx = -j k A of the travelling wave; at rest v = 0.
std::vector<std::complex<double>> plate_currents(const Strip& s, double omega, double v) {
  std::vector<std::complex<double>> j;
  for (int n : s.plate_nodes) {
    const std::complex<double> a = test::node_a(n);
    j.push_back(kSigma * (std::complex<double>(0.0, -omega) * a + std::complex<double>(0.0, kK * v) * a));
  }
  return j;
}

double largest(const std::vector<std::complex<double>>& v) {
  double m = 0.0;
  for (const auto& z : v) m = std::max(m, std::abs(z));
  return m;
}

TEST(AcMovingPlate, MovingPlateCarriesTheCurrentsOfThePlateAtRestAtTheSlipFrequency) {
  for (double slip : {0.5, 0.2}) {
    const double v = (1.0 - slip) * kOmega / kK;
    reset_state();
    const Strip moving = build_strip(static_cast<float>(v));
    ASSERT_EQ(test::solve_ac(kOmega), 0);
    const auto j_moving = plate_currents(moving, kOmega, v);
    reset_state();
    const Strip rest = build_strip(0.0f);
    ASSERT_EQ(test::solve_ac(slip * kOmega), 0);
    const auto j_rest = plate_currents(rest, slip * kOmega, 0.0);
    ASSERT_EQ(j_moving.size(), j_rest.size());
    double diff = 0.0;
    for (std::size_t i = 0; i < j_rest.size(); ++i) diff = std::max(diff, std::abs(j_moving[i] - j_rest[i]));
    EXPECT_LT(diff, 0.03 * largest(j_rest)) << slip;
  }
}

// The eddy-current density the evaluation shows (`calc_ec_density`) in each cell of the plate:
// the mean of its two triangles at their centres, which lie a third of the cell to either side
// of its middle.
std::vector<std::complex<double>> shown_densities(const Strip& s) {
  std::vector<std::complex<double>> j;
  for (std::size_t e = 0; e + 1 < s.model.elements.size(); e += 2) {
    if (s.model.element_material[e] != kPlate) continue;
    std::complex<double> sum;
    for (std::size_t t = e; t < e + 2; ++t) {
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(s.model.elements[t], kind, 0.3333f, 0.3333f, xw, yw, jr, ji);
      sum += std::complex<double>(jr, ji);
    }
    j.push_back(0.5 * sum);
  }
  return j;
}

// Moving under the field the plate shows the density of the plate at rest at the slip
// frequency, the motional part v x B with the sign the solution gave it: with the sign reversed
// it showed sigma (-j omega - j k v) A, 1.5 times the density at rest at slip 0.5 and twice it
// moving with the field, where there is none.
TEST(AcMovingPlate, ShownDensityOfTheMovingPlateIsThatOfThePlateAtRestAtTheSlipFrequency) {
  for (double slip : {0.5, 0.2, 0.0}) {
    SCOPED_TRACE(slip);
    const double v = (1.0 - slip) * kOmega / kK;
    reset_state();
    const Strip moving = build_strip(static_cast<float>(v));
    ASSERT_EQ(test::solve_ac(kOmega), 0);
    const auto j_moving = shown_densities(moving);
    reset_state();
    const Strip rest = build_strip(0.0f);
    ASSERT_EQ(test::solve_ac(kOmega), 0);  // the scale: the plate at rest at the full frequency
    const double scale = largest(shown_densities(rest));
    // Moving with the field (slip 0) the plate carries none.
    std::vector<std::complex<double>> j_rest(j_moving.size());
    if (slip > 0.0) {
      reset_state();
      build_strip(0.0f);
      ASSERT_EQ(test::solve_ac(slip * kOmega), 0);
      j_rest = shown_densities(rest);
    }
    ASSERT_EQ(j_moving.size(), j_rest.size());
    ASSERT_GT(j_rest.size(), 0u);
    double diff = 0.0;
    for (std::size_t i = 0; i < j_rest.size(); ++i) diff = std::max(diff, std::abs(j_moving[i] - j_rest[i]));
    EXPECT_LT(diff, 0.03 * scale);
  }
}

// The same in a polar model: a conducting disc (radius 20 mm) in air to 30 mm under the field
// A0 exp(-j phi) given on the outer circle, a field of one pole pair turning at omega, the disc
// turning at (1 - s) omega about the centre. The elements round the centre are computed in x-y
// (their angles are not defined there), the others in (r, phi).
constexpr double kDisc = 0.02;

struct Disc {
  std::vector<std::vector<int>> cells;  // of the whole disc, bar included
  int se[3] = {0, 0, 0};                // by material
  int bar_sr = 0;
};

// The cells of the disc: the triangle of the centre fan of each sector and the pairs of
// triangles of its cells further out, in the order the ring model makes them. With `bar_amps`
// the disc's upper half (0 .. pi) is a bar of its own fed by that current, turning with it.
Disc build_disc(float angular_speed, const double* bar_amps = nullptr) {
  const std::vector<double> radii = test::ring_radii({{0.004, 1}, {kDisc, 8}, {0.03, 4}});
  const bool bar = bar_amps != nullptr;
  const test::Model m =
      test::ring_model(radii, 24, {{1.0f}, {1.0f}, {1.0f}}, [bar](double r, double a) {
        if (r >= kDisc) return kAir;
        return bar && a < M_PI ? kBar : kPlate;
      });
  Disc disc;
  std::copy_n(m.se.begin(), 3, disc.se);
  auto& st = model::db().se_table;
  for (const int se : {m.se[kPlate], m.se[kBar]}) {
    test::set_conductor(se, static_cast<float>(kSigma));
    st.vel_sys[static_cast<std::size_t>(se)] = 2;  // a rotation
    st.velo_2[static_cast<std::size_t>(se)] = angular_speed;
  }
  if (bar) disc.bar_sr = bar_subregion(m.se[kBar], *bar_amps);
  test::set_rotating_boundary(m.boundary_nodes, kA0);
  const std::size_t per_sector = 2 * radii.size() - 1;
  for (std::size_t e = 0; e < m.elements.size();) {
    const std::size_t size = e % per_sector == 0 ? 1 : 2;
    if (m.element_material[e] != kAir)
      disc.cells.emplace_back(m.elements.begin() + static_cast<std::ptrdiff_t>(e),
                              m.elements.begin() + static_cast<std::ptrdiff_t>(e + size));
    e += size;
  }
  return disc;
}

// The density the evaluation shows in each cell of the disc: the mean of its triangles at
// their centres.
std::vector<std::complex<double>> shown_disc_densities(const std::vector<std::vector<int>>& cells) {
  std::vector<std::complex<double>> j;
  for (const auto& cell : cells) {
    std::complex<double> sum;
    for (const int e : cell) {
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      sum += std::complex<double>(jr, ji);
    }
    j.push_back(sum / static_cast<double>(cell.size()));
  }
  return j;
}

// The shown density of the turning disc is that of the disc at rest at the slip frequency, in
// every element of it, also in those round the centre (cartesian components there, x Bx + y By
// for r Br).
TEST(AcMovingPlate, ShownDensityOfTheTurningDiscIsThatOfTheDiscAtRestAtTheSlipFrequency) {
  for (double slip : {0.5, 0.2, 0.0}) {
    SCOPED_TRACE(slip);
    reset_state();
    const auto disc = build_disc(static_cast<float>((1.0 - slip) * kOmega)).cells;
    ASSERT_EQ(test::solve_ac(kOmega, kCoordPolar), 0);
    const auto j_moving = shown_disc_densities(disc);
    reset_state();
    build_disc(0.0f);
    ASSERT_EQ(test::solve_ac(kOmega, kCoordPolar), 0);
    const double scale = largest(shown_disc_densities(disc));
    std::vector<std::complex<double>> j_rest(j_moving.size());
    if (slip > 0.0) {
      reset_state();
      build_disc(0.0f);
      ASSERT_EQ(test::solve_ac(slip * kOmega, kCoordPolar), 0);
      j_rest = shown_disc_densities(disc);
    }
    ASSERT_EQ(j_moving.size(), j_rest.size());
    ASSERT_GT(j_rest.size(), 0u);
    double diff = 0.0;
    std::size_t worst = 0;
    for (std::size_t i = 0; i < j_rest.size(); ++i) {
      const double d = std::abs(j_moving[i] - j_rest[i]);
      if (d > diff) {
        diff = d;
        worst = i;
      }
    }
    EXPECT_LT(diff, 0.03 * scale) << "cell of element " << disc[worst][0] << ", scale " << scale;
  }
}

// The current the density shown over the elements of superelement `se` sums to: the density
// at each element's centre times its area.
std::complex<double> shown_current(int se) {
  std::complex<double> sum;
  for (const int key : model::se_element_keys(se)) {
    int kind = 0;
    float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
    calc::calc_ec_density(key, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
    sum += std::complex<double>(jr, ji) * static_cast<double>(std::fabs(model::calc_ele_area(1, key)));
  }
  return sum;
}

// Half of the moving plate (0 .. lambda / 2), or of the turning disc (0 .. pi), a bar fed by a
// current: its conductor row is its current, the integral of sigma (-j omega A - v . grad A + u)
// over it, so that the density shown over the bar (with the motional part the field rows gave
// it, as above) sums to the current it was given, at rest and moving, whatever the current.
// Over half a wavelength or half a turn the motional part does not integrate to nothing: the
// row with the other sign of v . grad A left the plate's bar with 84 A of 50 A given.
TEST(AcMovingPlate, TheDensityShownOverAMovingBarSumsToItsCurrent) {
  // The sum is the bar's current up to the rule it is taken by: exact over the linear triangles
  // of the plate; a polar element is linear in (r, phi), and its centre value times its
  // straight-sided area comes within some per cent of its current on this disc of 24 sectors.
  // The other sign in the rows left the sums hundreds of amperes apart there.
  struct Case {
    int coords;
    double slip, amps, tolerance;
  };
  for (const Case c : {Case{kCoordCartesian, 1.0, 50.0, 0.002}, Case{kCoordCartesian, 0.5, 50.0, 0.002},
                       Case{kCoordCartesian, 0.5, 0.0, 0.002}, Case{kCoordCartesian, 0.0, 50.0, 0.002},
                       Case{kCoordPolar, 1.0, 50.0, 0.06}, Case{kCoordPolar, 0.5, 50.0, 0.06},
                       Case{kCoordPolar, 0.5, 0.0, 0.06}, Case{kCoordPolar, 0.0, 50.0, 0.06}}) {
    SCOPED_TRACE(testing::Message() << (c.coords == kCoordPolar ? "polar" : "x-y") << ", slip "
                                    << c.slip << ", " << c.amps << " A");
    reset_state();
    int bar_se = 0, plate_se = 0, bar_sr = 0;
    if (c.coords == kCoordPolar) {
      const Disc d = build_disc(static_cast<float>((1.0 - c.slip) * kOmega), &c.amps);
      bar_se = d.se[kBar];
      plate_se = d.se[kPlate];
      bar_sr = d.bar_sr;
    } else {
      const Strip s = build_strip(static_cast<float>((1.0 - c.slip) * kOmega / kK), kSigma, &c.amps);
      bar_se = s.model.se[kBar];
      plate_se = s.model.se[kPlate];
      bar_sr = s.bar_sr;
    }
    ASSERT_GT(bar_sr, 0);
    ASSERT_EQ(test::solve_ac(kOmega, c.coords), 0);
    const std::complex<double> sum = shown_current(bar_se), plate = shown_current(plate_se);
    // The scale: the current given, or the one the other half carries.
    const double scale = std::max({std::abs(plate), c.amps, 1.0});
    EXPECT_LT(std::abs(sum - c.amps), c.tolerance * scale) << sum << " beside " << plate;
  }
}

// The largest difference of the plate's potentials from those of a plate that does not conduct.
double shielding(const Strip& s, const std::vector<std::complex<double>>& a_air) {
  double d = 0.0;
  for (std::size_t i = 0; i < s.plate_nodes.size(); ++i) {
    d = std::max(d, std::abs(test::node_a(s.plate_nodes[i]) - a_air[i]));
  }
  return d;
}

TEST(AcMovingPlate, PlateMovingWithTheFieldCarriesNoEddyCurrent) {
  reset_state();
  const Strip air = build_strip(0.0f);
  test::set_conductor(air.model.se[kPlate], 0.0f);
  ASSERT_EQ(test::solve_ac(kOmega), 0);
  std::vector<std::complex<double>> a_air;
  double a_max = 0.0;
  for (int n : air.plate_nodes) {
    a_air.push_back(test::node_a(n));
    a_max = std::max(a_max, std::abs(a_air.back()));
  }
  reset_state();
  const Strip rest = build_strip(0.0f, kStrongSigma);
  ASSERT_EQ(test::solve_ac(kOmega), 0);
  EXPECT_GT(shielding(rest, a_air), 0.3 * a_max);  // at rest the plate shields
  reset_state();
  const Strip sync = build_strip(static_cast<float>(kOmega / kK), kStrongSigma);
  ASSERT_EQ(test::solve_ac(kOmega), 0);
  EXPECT_LT(shielding(sync, a_air), 0.001 * a_max) << shielding(sync, a_air);
  // The nodes of the moving plate: 9 rows of 41.
  int status = -1, count = 0;
  model::se_velocity_nodes(status, count);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 9 * (kCells + 1));
  // Over a list of superelements: the plate's nodes when it is listed, none when only the
  // air is.
  const std::vector<std::int32_t> plate{sync.model.se[kPlate]}, air_only{sync.model.se[kAir]};
  model::se_velocity_nodes(status, count, plate);
  EXPECT_EQ(count, 9 * (kCells + 1));
  model::se_velocity_nodes(status, count, air_only);
  EXPECT_EQ(count, 0);
}

// The own linked store (its unsymmetric pairs hold the motion matrix) solves the moving plate
// as the direct solver does.
TEST(AcMovingPlate, OwnLinkedStoreGivesTheSolutionOfTheDirectSolver) {
  const double v = 0.5 * kOmega / kK;
  std::vector<std::complex<double>> a[2];
  for (int solver : {1, 0}) {
    reset_state();
    test::AcMessages& m = test::install_ac_messages();
    build_strip(static_cast<float>(v));
    ASSERT_EQ(test::solve_ac(kOmega, kCoordCartesian, solver), 0) << solver;
    if (solver == 0) {
      EXPECT_TRUE(m.shown(" Solving system equations..."));
    }
    const auto& nt = model::db().nod_table;
    for (int k = 1; k <= nt.hwm; ++k) {
      if (nt.in_use(k)) a[solver].push_back(test::node_a(k));
    }
  }
  ASSERT_EQ(a[0].size(), a[1].size());
  double diff = 0.0, a_max = 0.0;
  for (std::size_t i = 0; i < a[1].size(); ++i) {
    diff = std::max(diff, std::abs(a[0][i] - a[1][i]));
    a_max = std::max(a_max, std::abs(a[1][i]));
  }
  EXPECT_GT(a_max, 0.0);
  EXPECT_LT(diff, 1e-5 * a_max);
}

}  // namespace
}  // namespace ac_moving_plate_test
}  // namespace quelm::magstat
