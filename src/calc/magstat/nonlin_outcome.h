// What one element does in a nonlinear pass of the assembly (field_assembly.cpp), made without
// changing anything so that the elements of a block can be made on any thread; the changes are
// made afterwards in list order. Kept with its room from pass to pass in the static field
// record.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::calc {

// A magnetisation-curve lookup to note above its table (`mc_note_above`).
struct CurveNote {
  int slot = -1;
  int sub = 0;
  float b2 = 0.0f;
};

struct NonlinOutcome {
  // What the pass takes in list order (within the first cache line), ...
  bool present = false;    // read, of a type the first pass kept a matrix for
  bool in_order = false;   // a magnet that reports: made in list order on the calling thread
  bool counted = false;    // enters the permeability range and the change measure
  bool assembled = false;  // hands entries over
  int status = 0;          // kAssemblyMagnetCurve: the magnet's curve is missing
  float mu = 0.0f;
  float nu_old = 0.0f;
  float mu_curve = 0.0f;   // the permeability the curve gives at the pass's field
  std::array<CurveNote, 2> notes{};
  std::uint32_t first = 0;        // its entries in the block's list
  std::uint32_t last = 0;
  // ... and the changes of the model, made on the element's thread where nothing reports.
  bool reset_nu = false;   // both reluctivity columns to 1 first
  bool write_mag = false;  // the turned magnetisation
  bool write_nu2 = false;  // the second column to the value before the pass
  bool write_nu1 = false;  // the first column to the pass's value
  bool write_dnu = false;
  int key = 0;
  float m1 = 0.0f, m2 = 0.0f;
  float nu2 = 0.0f;
  float nu1 = 0.0f;
  float dnu = 0.0f;
  double nup = 0.0;        // the reluctivity nu' of its entries
  std::uint32_t terms_first = 0;  // its entries in direct form in the block's terms
  std::uint32_t terms_last = 0;
};

}  // namespace quelm::calc
