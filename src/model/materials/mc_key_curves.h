// The curves read for the calculation (curve keys 1..20): per key the kind and curves of its
// curve file (a family of curves with their points, reluctivity tables and the values derived
// from them), the file's material values, the loss model and the loss table; and whether the
// curves of all keys in use are loaded.
//
// The curve-file list clears a curve's loss parameters when the curve leaves it; the defaults
// give every key the start values of the loss model; the field solution reads the tables of the
// magnet curves and the values of the curve families.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/zeroed_column.h"
#include "model/materials/mc_curve_data.h"
#include "model/db/model_db.h"

namespace quelm::model {

inline constexpr int kLossTableSize = 20;  // inductions and frequencies of a loss table
inline constexpr int kMcCurves = 20;       // curves of one key (a file holds up to 10)
inline constexpr int kEnergyKeys = 8;      // curve keys with an energy table

// One curve of a key's file.
struct McKeyCurve {
  bool operator==(const McKeyCurve&) const = default;
  int npts = 0;       // number of points (0: no curve)
  int ntab = 0;       // number of table entries
  float dtab = 0.0f;  // table step
  float par = 0.0f;   // curve parameter: angle in degrees, or the remanence in T
  std::array<float, kMcPoints> b{}, h{};  // the points as prepared for the calculation
  std::array<float, kMcPoints> xtab{}, nur{}, nua{}, nub{};
  float bmax = 0.0f;     // largest B of the points
  float bref = 0.0f;     // reference induction (the knee of a magnet curve)
  float mur_end = 0.0f;  // relative permeability at the top of the table (recoil permeability)
};

// Kind, material values and curves of one key's file.
struct McKeyEntry {
  bool operator==(const McKeyEntry&) const = default;
  int kind = 0;     // curve kind: 1 soft iron, 2 magnet, 3 soft iron by angle, 4 magnet family ...
  int ncurv = 0;    // number of curves of the file
  float br = 0.0f;  // remanence of the file's material record
  float param2 = 0.0f;  // coercive field strength of a magnet material, A/m
  float param3 = 0.0f;  // the third material value of the file
  std::array<McKeyCurve, kMcCurves> curves{};
};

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
  using LossTable = std::array<Row, kLossTableSize>;
  ZeroedColumn<LossTable> mck_loss =
      zeroed_column<LossTable>(kMaxCurves + 1);  // [key][induction row][frequency]
  PerKeyOf<bool> mck_loss_ok{};

  // The curve names (40 characters, blank-padded) of the keys that the identification's
  // curve loading read; blank for the others.
  PerKeyOf<std::string> mck_name{};

  // Key k's loss model from the nine values of a curve file's loss record, in their order.
  void set_loss_model(int k, const std::array<float, 9>& model) {
    const auto K = static_cast<std::size_t>(k);
    mck_base_freq[K] = model[0];
    mck_base_ind[K] = model[1];
    mck_ch[K] = model[2];
    mck_cw[K] = model[3];
    mck_hyst_fcoef[K] = model[4];
    mck_eddy_fcoef[K] = model[5];
    mck_ind_coef[K] = model[6];
    mck_spec_weight[K] = model[7];
    mck_js_all[K] = model[8];
  }

  // The energy density of the soft-iron curves for the energy evaluations, filled when the
  // curves are read for a calculation: per key the number of rows (the curves of its file, 0
  // for a magnet), per row and key the step s of B² and the number of samples of the curve's
  // table, and per row 50 samples for each of the keys 1..8: sample m (1..50) of key a at
  // position 50 (a - 1) + m, standing for B² = (m - 1) s, in J/m³.
  struct EnergyTable {
    bool operator==(const EnergyTable&) const = default;
    PerKeyOf<std::int32_t> rows{};
    std::array<PerKey, kMcCurves> step{};
    std::array<PerKeyOf<std::int32_t>, kMcCurves> samples{};
    using Samples = std::array<float, kEnergyKeys * kMcPoints>;
    ZeroedColumn<Samples> w = zeroed_column<Samples>(kMcCurves);
  } energy;

  // Curves of keys 1..20.
  ZeroedColumn<McKeyEntry> keys = zeroed_column<McKeyEntry>(kMaxCurves);
  // Key 1..20 and curve 1..20; nullptr outside.
  McKeyEntry* key(int k) {
    return k >= 1 && k <= kMaxCurves ? &keys[static_cast<std::size_t>(k - 1)] : nullptr;
  }
  const McKeyEntry* key(int k) const {
    return k >= 1 && k <= kMaxCurves ? &keys[static_cast<std::size_t>(k - 1)] : nullptr;
  }
  McKeyCurve* curve(int k, int c) {
    McKeyEntry* e = key(k);
    return e != nullptr && c >= 1 && c <= kMcCurves ? &e->curves[static_cast<std::size_t>(c - 1)]
                                                    : nullptr;
  }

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

// The fill factor a curve file gives for `key` into `mck_fillf`: keys 1 and 2 hold the
// material factors of the two iron-loss sets there, which reading a curve must not replace (the
// losses of a set would take the curve's fill factor instead of `m.ffactor`); other keys take it.
void take_curve_fill_factor(McKeyCurves& curves, int key, float fill);

// The flag that the curves of all keys in use are loaded for the calculation (1) or must be
// read again (0); a control word, saved with the model.
int mc_loaded_flag();
void set_mc_loaded_flag(int value);

}  // namespace quelm::model
