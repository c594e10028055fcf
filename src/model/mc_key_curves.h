// The magnetisation curves of the curve keys 1..20 as the calculations use them
// (`mc_key_curves`): per key the loss parameters, the kind and the number of curves of its file,
// and per key and curve the points, the reluctivity table and the values derived from it. The
// curve loader fills it; the curve-file list clears a curve's loss parameters when the curve
// leaves it; the field solution reads the tables of the magnet curves and the values of the
// curve families.
#pragma once

#include <array>

#include "model/model_db.h"

namespace quelm::model {

inline constexpr int kMcCurves = 20;
inline constexpr int kMcPoints = 50;

struct McKeyCurve {
  int npts = 0;        // number of points (0: no curve)
  int ntab = 0;        // number of table entries
  float dtab = 0.0f;   // table step
  float par = 0.0f;    // curve parameter: angle in degrees, or the remanence in T
  std::array<float, kMcPoints> b{}, h{};
  std::array<float, kMcPoints> xtab{}, nur{}, nua{}, nub{};
  float bmax = 0.0f;     // largest B of the points
  float bref = 0.0f;     // reference induction (the knee of a magnet curve)
  float mur_end = 0.0f;  // relative permeability at the top of the table (recoil permeability)
};

struct McKeyEntry {
  int kind = 0;   // curve kind: 1 soft iron, 2 magnet, 3 soft iron by angle, 4 magnet family ...
  int ncurv = 0;  // number of curves of the file
  float br = 0.0f;
  float param2 = 0.0f;
  std::array<McKeyCurve, kMcCurves> curves{};
};

struct McKeyCurves {
  using PerKey = std::array<float, kMaxCurves + 1>;  // by curve key, slot 0 unused
  PerKey mck_base_freq{};
  PerKey mck_base_ind{};
  PerKey mck_ch{};
  PerKey mck_cw{};
  PerKey mck_hyst_fcoef{};
  PerKey mck_eddy_fcoef{};

  std::array<McKeyEntry, kMaxCurves> keys{};
  // Key 1..20 and curve 1..20; nullptr outside.
  McKeyEntry* key(int k) { return k >= 1 && k <= kMaxCurves ? &keys[k - 1] : nullptr; }
  McKeyCurve* curve(int k, int c) {
    McKeyEntry* e = key(k);
    return e != nullptr && c >= 1 && c <= kMcCurves ? &e->curves[c - 1] : nullptr;
  }
};

// The curve store of this run.
McKeyCurves& mc_key_curves();

}  // namespace quelm::model
