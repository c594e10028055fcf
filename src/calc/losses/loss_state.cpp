#include "calc/losses/loss_state.h"

#include <algorithm>
#include <stdexcept>

#include "base/errors.h"
#include "base/program_state.h"

namespace quelm::calc {

namespace {
// Arrays larger than this are refused as memory that cannot be had.
constexpr std::size_t kMaxGridCells = std::size_t{1} << 31;
}  // namespace

void GridLossArray::create(int ni, int nj) {
  const auto a = static_cast<std::size_t>(std::max(ni, 0));
  const auto b = static_cast<std::size_t>(std::max(nj, 0));
  if (b != 0 && a > kMaxGridCells / b) throw std::length_error("loss result array too large");
  data_.assign(a * b, 0.0f);
  ni_ = static_cast<int>(a);
  nj_ = static_cast<int>(b);
  held_ = true;
}

std::size_t GridLossArray::offset(int i, int j) const {
  if (!held_ || i < 1 || i > ni_ || j < 1 || j > nj_)
    QUELM_THROW(IllegalArgumentException, "loss result array index out of range");
  return static_cast<std::size_t>(i - 1) +
         static_cast<std::size_t>(ni_) * static_cast<std::size_t>(j - 1);
}

float& GridLossArray::at(int i, int j) { return data_[offset(i, j)]; }
float GridLossArray::at(int i, int j) const { return data_[offset(i, j)]; }

LossState& loss_state() { return *state().calc.losses; }

}  // namespace quelm::calc
