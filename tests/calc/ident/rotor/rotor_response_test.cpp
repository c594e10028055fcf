// The reduction of the rotor identification's air-gap response to rotor impedances.
#include "calc/ident/rotor/rotor_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace rotor_response_test {
namespace {

class ShownMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

constexpr int kPoints = 40;
constexpr double kLh = 2.0e-5;  // H/mm
constexpr float kLength = 100.0f;  // mm

// A model of one pole pair, one pole modelled, the main field of order 1 identified.
void set_machine() {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 1;
  mp.npols_gen = 1;
  mp.arm_length = kLength;
  RotidState& r = rotid();
  r.n_orders = 1;
  r.nu_order[0] = 1;
  r.Lhd[RotidState::at(1, 1, 1)] = static_cast<float>(kLh);
  r.Lhq[RotidState::at(1, 1, 1)] = static_cast<float>(kLh);
  state().io.model_file->model_name = "rotor";
}

// One frequency's samples: value(m) at the points m = 1..40, as (A, phi) of -j w Psi.
void write_frequency(int unit, const std::vector<std::complex<double>>& values) {
  std::vector<float> a, phi;
  for (const auto& v : values) {
    a.push_back(static_cast<float>(std::abs(v)));
    phi.push_back(static_cast<float>(std::arg(v)));
  }
  ASSERT_TRUE(write_response_samples(unit, a, phi));
}

// The wave of the axis at the points (the weights of the main field), scaled.
std::vector<std::complex<double>> wave(int axis, std::complex<double> scale) {
  std::vector<std::complex<double>> v;
  for (int m = 1; m <= kPoints; ++m) {
    const double arg = m * std::numbers::pi / kPoints;
    v.push_back(scale * (axis == kRotidAxisQ ? std::sin(arg) : std::cos(arg)));
  }
  return v;
}

}  // namespace

TEST(RotorResponse, ProjectionOnTheOrderGivesTheImpedance) {
  for (const int axis : {kRotidAxisD, kRotidAxisQ}) {
    SCOPED_TRACE(axis);
    quelm::test::ScratchDir dir;
    dir.enter();
    set_machine();
    // f1 quasi-static; f2 with X = 0.5 (Z = j w Lh), f3 with X = 0.25 - 0.25j, f4 with
    // |X| > 1 (dropped), f5 with X = 1 (no reaction: dropped).
    const std::vector<double> f{1e-5, 10.0, 20.0, 30.0, 40.0};
    const std::vector<std::complex<double>> x{1.0, 0.5, {0.25, -0.25}, 1.5, 1.0};
    int unit = 0;
    io::file_open(rotid_response_file(axis), io::kFormBinary, io::kModeNew, unit);
    for (std::size_t k = 0; k < f.size(); ++k)  // -j w Psi with Psi = X
      write_frequency(unit, wave(axis, std::complex<double>(0.0, -2.0 * std::numbers::pi * f[k]) * x[k]));
    io::file_close_keep(unit);
    std::vector<double> freq = f;
    std::vector<std::complex<double>> z;
    ASSERT_EQ(calc_fdf(axis, freq, kPoints, 1, z), 2);
    ASSERT_EQ(freq, (std::vector<double>{10.0, 20.0}));
    const double lh = kLh * kLength;
    for (std::size_t k = 0; k < 2; ++k) {
      const std::complex<double> xk = x[k + 1];
      const std::complex<double> expected =
          std::complex<double>(0.0, 2.0 * std::numbers::pi * freq[k] * lh) * xk / (1.0 - xk);
      EXPECT_NEAR(std::abs(z[k] - expected), 0.0, 1e-5 * std::abs(expected));
    }
  }
}

TEST(RotorResponse, MainInductanceEntersByItsMagnitude) {
  // A negative main inductance from the axis definitions of the Ld/Lq step: the impedance is
  // that of the positive one, with its resistance positive.
  quelm::test::ScratchDir dir;
  dir.enter();
  set_machine();
  rotid().Lhd[RotidState::at(1, 1, 1)] = static_cast<float>(-kLh);
  const std::vector<double> f{1e-5, 10.0};
  const std::complex<double> x{0.5, -0.25};
  int unit = 0;
  io::file_open(rotid_response_file(kRotidAxisD), io::kFormBinary, io::kModeNew, unit);
  write_frequency(unit, wave(kRotidAxisD, std::complex<double>(0.0, -2.0 * std::numbers::pi * f[0])));
  write_frequency(unit, wave(kRotidAxisD, std::complex<double>(0.0, -2.0 * std::numbers::pi * f[1]) * x));
  io::file_close_keep(unit);
  std::vector<double> freq = f;
  std::vector<std::complex<double>> z;
  ASSERT_EQ(calc_fdf(kRotidAxisD, freq, kPoints, 1, z), 1);
  const std::complex<double> expected =
      std::complex<double>(0.0, 2.0 * std::numbers::pi * 10.0 * kLh * kLength) * x / (1.0 - x);
  EXPECT_GT(z[0].real(), 0.0);
  EXPECT_NEAR(std::abs(z[0] - expected), 0.0, 1e-5 * std::abs(expected));
}

TEST(RotorResponse, NoReactionDropsEveryFrequency) {
  quelm::test::ScratchDir dir;
  dir.enter();
  set_machine();
  const std::vector<double> f{1e-5, 1.0, 100.0};
  int unit = 0;
  io::file_open(rotid_response_file(kRotidAxisD), io::kFormBinary, io::kModeNew, unit);
  for (const double fk : f)
    write_frequency(unit, wave(kRotidAxisD, std::complex<double>(0.0, -2.0 * std::numbers::pi * fk)));
  io::file_close_keep(unit);
  std::vector<double> freq = f;
  std::vector<std::complex<double>> z;
  EXPECT_EQ(calc_fdf(kRotidAxisD, freq, kPoints, 1, z), 0);
  EXPECT_TRUE(z.empty());
}

TEST(RotorResponse, MissingOrCutFile) {
  quelm::test::ScratchDir dir;
  dir.enter();
  set_machine();
  auto owned = std::make_unique<ShownMessages>();
  ShownMessages& sink = *owned;
  state().base.messages = std::move(owned);
  std::vector<double> freq{1e-5, 1.0};
  std::vector<std::complex<double>> z;
  EXPECT_EQ(calc_fdf(kRotidAxisQ, freq, kPoints, 1, z), 2);
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0], "No simulation file - ERROR");
  EXPECT_EQ(z, (std::vector<std::complex<double>>(2)));
  // One frequency written of two: the read stops, the list stays.
  int unit = 0;
  io::file_open(rotid_response_file(kRotidAxisQ), io::kFormBinary, io::kModeNew, unit);
  write_frequency(unit, wave(kRotidAxisQ, 1.0));
  io::file_close_keep(unit);
  EXPECT_EQ(calc_fdf(kRotidAxisQ, freq, kPoints, 1, z), 2);
  EXPECT_EQ(freq.size(), 2u);
}

}  // namespace rotor_response_test
}  // namespace quelm::calc
