// The curves read for the calculation: for every curve key 1..20 the data of that key's curve
// file (a family of up to 10 curves with their points and reluctivity tables, the four
// material values, the iron-loss model and the measured loss table), and whether the curves
// of all keys in use are loaded.
//
// Arrays by key are indexed by the key itself (slot 0 unused); curves within a key from 0.
#pragma once

#include <array>
#include <string>

#include "model/mc_curve_data.h"
#include "model/model_db.h"

namespace quelm::model {

struct McKeyCurves {
  template <class T>
  using PerKey = std::array<T, kMaxCurves + 1>;
  template <class T>
  using PerCurve = PerKey<std::array<T, kMcCurves>>;
  using Table = std::array<float, kMcPoints>;

  // Per key.
  PerKey<int> mck_kind{};   // curve kind (codes of mcrtyp)
  PerKey<int> mck_ncurv{};  // curves of the file
  PerKey<float> mck_br{}, mck_param2{}, mck_param3{}, mck_fillf{};  // record 5 of the file

  // Iron-loss model per key (order of the file's loss record).
  PerKey<float> mck_base_freq{};
  PerKey<float> mck_base_ind{};
  PerKey<float> mck_ch{};
  PerKey<float> mck_cw{};
  PerKey<float> mck_hyst_fcoef{};
  PerKey<float> mck_eddy_fcoef{};
  PerKey<float> mck_ind_coef{};
  PerKey<float> mck_spec_weight{};
  PerKey<float> mck_js_all{};

  // Measured loss table per key: loss of induction j at frequency f is
  // mck_loss[key][f - 1][j - 1].
  PerKey<int> mck_nfreq{}, mck_nind{};
  PerKey<std::array<float, kMcLossRows>> mck_loss_ind{};
  PerKey<std::array<float, kMcLossCols>> mck_loss_freq{};
  PerKey<std::array<std::array<float, kMcLossRows>, kMcLossCols>> mck_loss{};
  PerKey<bool> mck_loss_ok{};

  // Per key and curve.
  PerCurve<int> mck_npts{}, mck_ntab{};
  PerCurve<float> mck_dtab{}, mck_par{};
  PerCurve<Table> mck_b{}, mck_h{};  // the points as prepared for the calculation
  PerCurve<Table> mck_xtab{}, mck_nur{}, mck_nua{}, mck_nub{};
  PerCurve<float> mck_bmax{};     // largest B of the points, T
  PerCurve<float> mck_bref{};     // reference induction, T
  PerCurve<float> mck_mur_end{};  // relative permeability at the top of the table

  // The data sheet of the two-curve set-up (`attach_mc_rzv`).
  struct RzvSheet {
    std::array<int, 2> key{};
    std::array<std::string, 2> file{};          // up to 1023 characters
    std::array<float, 2> mu_r{1000.0f, 1000.0f};
    int count = 1;                              // curves to ask for, 1 or 2
  } rzv;
};

// The curve store of this run.
McKeyCurves& mc_key_curves();

// The flag that the curves of all keys in use are loaded for the calculation (1) or must be
// read again (0); a control word, saved with the model.
int mc_loaded_flag();
void set_mc_loaded_flag(int value);

}  // namespace quelm::model
