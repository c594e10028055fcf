// The quantities of one PM machine pre-dimensioning run: the 26 design inputs as they arrived
// and everything the sizing derives from them, shared by the writers of the design file, the
// template parameter sets and the input files of the two analytic design programs.
// The sizing is done in single precision throughout (the files are compared byte for byte
// with that arithmetic); lengths are metres here and millimetres in every file.
#pragma once

#include <array>
#include <cstdint>

#include "model/templates/template_args.h"

namespace quelm::calc {

struct PmDesign {
  model::TplPar input{};  // par(1..30) as they arrived

  // Inputs, by their meaning (the counts truncated towards zero).
  float pn = 0, un = 0, fn = 0;
  int p = 0, m1 = 0, q = 0;
  float fsav = 0, lambda = 0, bd = 0, bt = 0, by = 0;
  float w = 0;  // coil span in slot pitches (0 after the full-pitch rule, then Q div 2p)
  float nl = 0, delta_m = 0, eta = 0, cosphi = 0, kfill = 0;
  int ip = 1, im = 1;
  float br = 0, hc = 0, alpha = 0, alpha_m = 0, ku = 0, j = 0, ks = 0;

  // Slot, pole and phase checks.
  float taup_s = 0;
  int span = 1, gq = 1, nlay = 1;
  bool cogging = false;

  // Main dimensions and winding data.
  float power = 0;  // W
  float omega = 0;
  float d = 0, t = 0, l = 0, bd1 = 0, ui = 0, psi1 = 0;
  int qz = 1;  // slots per zone of the base winding
  float kw1z = 0, kw1s = 0, kw1 = 0;
  int w1 = 0;
  float in = 0, a = 0, bds = 0, as = 0, hds = 0, hy = 0, mmf = 0, hm = 0, da1 = 0, di2 = 0;
  float bmc = 0;
  int enlargements = 0;  // passes that widened the bore of an outer-pole machine
  int wsp0 = 0;  // wires per slot, all coils in series (made even for two layers)
  int wsp = 0;   // coil turns: wires per slot side
  int cl = 0;    // middle-line code of the slot: 0, 1 or 2

  float two_p() const { return static_cast<float>(2 * p); }
};

}  // namespace quelm::calc
