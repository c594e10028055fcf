/*
 * Holds the storage behind the loss results of an identification grid and gives access to the loss
 * state shared by the engines. The allocation call treats the ten grid arrays as one set, while
 * each array checks its own size and indices.
 */
#include "calc/losses/loss_state.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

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
  // Dividing avoids overflow in a * b, and the test of b avoids dividing by zero. For 70000 by
  // 40000 the limit is 2^31 / 40000 = 53687, so the request is refused.
  if (b != 0 && a > kMaxGridCells / b) throw std::length_error("loss result array too large");
  // The extents and the held flag are set after this, so a failed allocation does not announce a
  // new size. A zero extent still counts as held.
  data_.assign(a * b, 0.0f);
  ni_ = static_cast<int>(a);
  nj_ = static_cast<int>(b);
  held_ = true;
}

std::size_t GridLossArray::offset(int i, int j) const {
  if (!held_ || i < 1 || i > ni_ || j < 1 || j > nj_)
    QUELM_THROW(IllegalArgumentException, "loss result array index out of range");
  // With ni = 3, entry (2, 3) lies at 1 + 3 * 2 = 7.
  return static_cast<std::size_t>(i - 1) +
         static_cast<std::size_t>(ni_) * static_cast<std::size_t>(j - 1);
}

float& GridLossArray::at(int i, int j) { return data_[offset(i, j)]; }
float GridLossArray::at(int i, int j) const { return data_[offset(i, j)]; }

LossState& loss_state() { return *state().calc.losses; }

int alloc_stator_rotor_loss(int ni, int nj) {
  GridLosses& g = loss_state().grid;
  // Clamped as in `create`, so a repeated call with a negative extent matches the held 0 and keeps
  // the arrays.
  const int a = std::max(ni, 0), b = std::max(nj, 0);
  const auto arrays = g.all();
  if (g.fe_loss_sy_ch.held()) {
    if (g.fe_loss_sy_ch.ni() == a && g.fe_loss_sy_ch.nj() == b) return 0;
    for (std::size_t k = 0; k < arrays.size(); ++k) {
      if (!arrays[k]->held())
        QUELM_THROW(IllegalArgumentException,
                    std::string("Attempt to DEALLOCATE unallocated '") + GridLosses::kNames[k] +
                        "'");
      arrays[k]->release();
    }
  }
  try {
    for (GridLossArray* x : arrays)
      if (!x->held()) x->create(a, b);
  } catch (const std::bad_alloc&) {
    // Arrays created before the failure are dropped too, so no partial set remains; releasing an
    // empty one does no harm.
    for (GridLossArray* x : arrays) x->release();
    return kGridLossAllocFailed;
  } catch (const std::length_error&) {
    for (GridLossArray* x : arrays) x->release();
    return kGridLossAllocFailed;
  }
  return 0;
}

}  // namespace quelm::calc
