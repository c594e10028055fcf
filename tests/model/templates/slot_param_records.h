// Template records for the tests of the slot template conversions: a record from (parameter
// number counted from 1, value) pairs, a parameter by its number, the reference angle and the
// slot counts.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "model/templates/template_args.h"

namespace quelm::model::test {

inline TplPar record(std::initializer_list<std::pair<int, float>> values) {
  TplPar par{};
  for (const auto& [k, v] : values) par.at(static_cast<std::size_t>(k - 1)) = v;
  return par;
}
inline float at(const TplPar& par, int k) { return par.at(static_cast<std::size_t>(k - 1)); }
inline void set(TplPar& par, int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }

inline TplGpar reference_angle(float degrees) {
  TplGpar g{};
  g[2] = degrees;
  return g;
}
inline TplIpar slots(int total, int generated) {
  TplIpar i{};
  i[0] = total;
  i[1] = generated;
  return i;
}

}  // namespace quelm::model::test
