/*
 * Keeps the loss results of one machine side in flat arrays addressed by indices that count from
 * 1. The writable accessors allocate all four arrays at first use, while the const ones return 0
 * as long as nothing is allocated, so that reading never grows a record. The record itself is part
 * of the loss state.
 */
#include "calc/multiloss/multiloss_state.h"

#include <algorithm>

#include "base/errors.h"
#include "calc/losses/loss_state.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kSpectrumCells =
    static_cast<std::size_t>(kSideSlots) * kSideOrders * kSideRegions;

void check_index(int v, int limit) {
  if (v < 1 || v > limit) QUELM_THROW(IllegalArgumentException, "side loss table index out of range");
}

}  // namespace

MultiLossRecords& multiloss_state() { return loss_state().multiloss; }

void SideLossTab::ensure() {
  // The region losses stand for all four arrays, which are sized together here; a repeated call
  // keeps the stored values.
  if (!reg_loss_.empty()) return;
  reg_loss_.assign(static_cast<std::size_t>(kSideSlots) * kSideRegions, 0.0f);
  loss_ord_.assign(kSpectrumCells, 0);
  loss_hyst_.assign(kSpectrumCells, 0.0f);
  loss_eddy_.assign(kSpectrumCells, 0.0f);
}

std::size_t SideLossTab::cell(int slot, int order, int region) {
  check_index(slot, kSideSlots);
  check_index(order, kSideOrders);
  check_index(region, kSideRegions);
  // Slot 3, order 2, region 1 gives 2 + 100 * (1 + 100 * 0) = 102. The lines of one slot therefore
  // lie 100 cells apart.
  return static_cast<std::size_t>(slot - 1) +
         kSideSlots * (static_cast<std::size_t>(order - 1) +
                       kSideOrders * static_cast<std::size_t>(region - 1));
}

float& SideLossTab::reg_loss(int slot, int region) {
  ensure();
  check_index(slot, kSideSlots);
  check_index(region, kSideRegions);
  return reg_loss_[static_cast<std::size_t>(slot - 1) +
                   kSideSlots * static_cast<std::size_t>(region - 1)];
}

float SideLossTab::reg_loss(int slot, int region) const {
  check_index(slot, kSideSlots);
  check_index(region, kSideRegions);
  if (reg_loss_.empty()) return 0.0f;
  return reg_loss_[static_cast<std::size_t>(slot - 1) +
                   kSideSlots * static_cast<std::size_t>(region - 1)];
}

std::int32_t& SideLossTab::loss_ord(int slot, int order, int region) {
  ensure();
  return loss_ord_[cell(slot, order, region)];
}
float& SideLossTab::loss_hyst(int slot, int order, int region) {
  ensure();
  return loss_hyst_[cell(slot, order, region)];
}
float& SideLossTab::loss_eddy(int slot, int order, int region) {
  ensure();
  return loss_eddy_[cell(slot, order, region)];
}
std::int32_t SideLossTab::loss_ord(int slot, int order, int region) const {
  // The indices are checked before the test for empty storage, so a wrong index throws on an
  // unused record too.
  const std::size_t c = cell(slot, order, region);
  return loss_ord_.empty() ? 0 : loss_ord_[c];
}
float SideLossTab::loss_hyst(int slot, int order, int region) const {
  const std::size_t c = cell(slot, order, region);
  return loss_hyst_.empty() ? 0.0f : loss_hyst_[c];
}
float SideLossTab::loss_eddy(int slot, int order, int region) const {
  const std::size_t c = cell(slot, order, region);
  return loss_eddy_.empty() ? 0.0f : loss_eddy_[c];
}

// An evaluation with fewer lines or regions than the one before would otherwise leave old values
// behind its own. The region totals in `reg_loss_` are not touched.
void SideLossTab::clear_slot_spectra(int slot) {
  ensure();
  for (int r = 1; r <= kSideRegions; ++r)
    for (int n = 1; n <= kSideOrders; ++n) {
      const std::size_t c = cell(slot, n, r);
      loss_ord_[c] = 0;
      loss_hyst_[c] = loss_eddy_[c] = 0.0f;
    }
}

}  // namespace quelm::calc
