// The per-key data of the magnetisation curves read for the calculation (curve keys 1..20):
// the loss model and the loss table of each key's curve file. The curve-file list clears a
// curve's parameters when the curve leaves it; the defaults give every key the start values of
// the loss model.
#pragma once

#include <array>
#include <cstdint>

#include "model/model_db.h"

namespace quelm::model {

inline constexpr int kLossTableSize = 20;  // inductions and frequencies of a loss table

struct McKeyCurves {
  bool operator==(const McKeyCurves&) const = default;
  template <class T>
  using PerKeyOf = std::array<T, kMaxCurves + 1>;  // by curve key, slot 0 unused
  using PerKey = PerKeyOf<float>;
  using Row = std::array<float, kLossTableSize>;

  // Loss model, in the order of the curve file's loss record.
  PerKey mck_base_freq{};
  PerKey mck_base_ind{};
  PerKey mck_ch{};
  PerKey mck_cw{};
  PerKey mck_hyst_fcoef{};
  PerKey mck_eddy_fcoef{};
  PerKey mck_ind_coef{};
  PerKey mck_spec_weight{};
  PerKey mck_js_all{};
  PerKey mck_fillf{};  // fill factor; keys 1 and 2 are ffactor of the iron-loss sets 1 and 2

  // Loss table (`mc_loss_tab`): losses by induction row and frequency.
  PerKeyOf<std::int32_t> mck_nfreq{};
  PerKeyOf<std::int32_t> mck_nind{};
  PerKeyOf<Row> mck_loss_ind{};
  PerKeyOf<Row> mck_loss_freq{};
  PerKeyOf<std::array<Row, kLossTableSize>> mck_loss{};  // [key][induction row][frequency]
  PerKeyOf<bool> mck_loss_ok{};
};

// The curve store of this run.
McKeyCurves& mc_key_curves();

}  // namespace quelm::model
