// Two square conductors of opposite 1000 A, 50 mm apart, in a large air box: the model of the
// force and plot menu tests (4 N/m between them, 0.016 T midway), and a message sink that keeps
// what the menus say.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "calc/field_models.h"

namespace quelm::ui::test::two_conductors {

constexpr float kJ = 1e7f;  // A/m^2 over 10 mm x 10 mm: 1000 A
constexpr double kSide = 0.01;
constexpr double kDistance = 0.05;

enum { kAir, kPlus, kMinus };

inline int material(double x, double y) {
  if (std::fabs(y) < kSide / 2) {
    if (std::fabs(x + kDistance / 2) < kSide / 2) return kPlus;
    if (std::fabs(x - kDistance / 2) < kSide / 2) return kMinus;
  }
  return kAir;
}

// 2.5 mm cells round the conductors, coarser ones out to 0.6 m.
inline std::vector<double> lines() {
  std::vector<double> v;
  const std::pair<std::vector<double>, double> zones[] = {
      {{-0.6, -0.12}, 0.02}, {{-0.12, -0.05}, 0.005}, {{-0.05, 0.05}, 0.0025},
      {{0.05, 0.12}, 0.005},  {{0.12, 0.6}, 0.02}};
  for (const auto& [breaks, h] : zones) {
    std::vector<double> l = magstat::test::grid_lines(breaks, h);
    if (!v.empty()) l.erase(l.begin());
    v.insert(v.end(), l.begin(), l.end());
  }
  return v;
}

class Recorded : public MessageSink {
 public:
  explicit Recorded(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0) texts_.emplace_back(text);
  }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& texts_;
};

}  // namespace quelm::ui::test::two_conductors
