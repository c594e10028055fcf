// The curves read for the calculation: for every curve key 1..20 the data of that key's curve
// file (a family of up to 10 curves with their points and reluctivity tables, the four
// material values, the iron-loss model and the measured loss table), and whether the curves
// of all keys in use are loaded.
//
// The curve-file list clears a curve's loss parameters when the curve leaves it; the defaults
// give every key the start values of the loss model. Arrays by key are indexed by the key
// itself (slot 0 unused); curves within a key from 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/mc_curve_data.h"
#include "model/model_db.h"

namespace quelm::model {

inline constexpr int kLossTableSize = 20;  // inductions and frequencies of a loss table

struct McKeyCurves {
  bool operator==(const McKeyCurves&) const = default;
  template <class T>
  using PerKeyOf = std::array<T, kMaxCurves + 1>;  // by curve key, slot 0 unused
  using PerKey = PerKeyOf<float>;
  template <class T>
  using PerCurve = PerKeyOf<std::array<T, kMcCurves>>;
  using Row = std::array<float, kLossTableSize>;
  using Table = std::array<float, kMcPoints>;

  // Per key: the curve kind (codes of mcrtyp), the number of curves of the file and the
  // material values of the file (remanence, coercive field strength, a third value).
  PerKeyOf<std::int32_t> mck_kind{};
  PerKeyOf<std::int32_t> mck_ncurv{};
  PerKey mck_br{}, mck_param2{}, mck_param3{};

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

  // Per key and curve.
  PerCurve<std::int32_t> mck_npts{}, mck_ntab{};
  PerCurve<float> mck_dtab{}, mck_par{};
  PerCurve<Table> mck_b{}, mck_h{};  // the points as prepared for the calculation
  PerCurve<Table> mck_xtab{}, mck_nur{}, mck_nua{}, mck_nub{};
  PerCurve<float> mck_bmax{};     // largest B of the points, T
  PerCurve<float> mck_bref{};     // reference induction, T
  PerCurve<float> mck_mur_end{};  // relative permeability at the top of the table

  // The data sheet of the two-curve set-up (`attach_mc_rzv`).
  struct RzvSheet {
    bool operator==(const RzvSheet&) const = default;
    std::array<int, 2> key{};
    std::array<std::string, 2> file{};  // up to 1023 characters
    std::array<float, 2> mu_r{1000.0f, 1000.0f};
    int count = 1;  // curves to ask for, 1 or 2
  } rzv;
};

// The curve store of this run.
McKeyCurves& mc_key_curves();

// The flag that the curves of all keys in use are loaded for the calculation (1) or must be
// read again (0); a control word, saved with the model.
int mc_loaded_flag();
void set_mc_loaded_flag(int value);

}  // namespace quelm::model
