// The calculation of the interactive Psid-Psiq identification once the motion and the force
// path stand: the windings of the run with unit currents, the no-load run (a reluctance machine
// searches its current angle instead), the current angles from the no-load curves, the no-load
// reference, the id/iq grid run over the move positions and the Psi and Ld/Lq tables of the
// result file, with Ld, Lq and the magnet flux handed to the identification tables. What the
// run needs of the layers above (the model buffers, the field-calculation options question, the
// fast drivers' grid layout and no-load run) it takes as `PsidPsiqRunServices`; the dialogue
// (ui/identdialog/psid_psiq_ident) fills them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace quelm::calc {

struct MultiRunArgs;
struct PsidPsiqGridArgs;

// The run's part of the operating data and of the current-shape preview.
struct PsidPsiqRunInput {
  float skew_angle = 0.0f;  // VAL_7 of the mask
  int skew_sections = 0;    // VAL_8
  bool reluctance = false;  // no magnets and no field winding
  bool linear = false;
  bool replaying = false;   // the dialogue is replayed from an input log
  int exc_present = 0, se_current = 0;
  // The current of the current-carrying regions that excite a rotor without an excitation
  // winding (ampere-turns), as the dialogue's winding scan found it.
  float se_ampere_turns = 0.0f;
  int result_unit = 0;      // the result file, 0 when none is open
};

// The grid of d- and q-axis currents as the run uses it: the columns (d-axis currents) and
// rows (q-axis currents), whether the column at Id = 0.001 A was added, and the current scale.
struct PsidPsiqGridLayout {
  int n_d = 0, n_q = 0;
  bool column_added = false;
  double scale = 0.0;
};

struct PsidPsiqRunServices {
  // The model into the work buffer (before the phase windings are defined).
  std::function<void()> save_model;
  // The model into the fast buffer and back (round the current-angle search): the status of
  // the buffer, 0 done, otherwise not taken or not put back (its reason shown).
  std::function<int()> save_fast, restore_fast;
  // The question for the field-calculation options (asked only when a user answers).
  std::function<void()> field_options;
  // The no-load run over the move positions.
  std::function<void(MultiRunArgs&)> noload_run;
  // The grid of currents from the limits (maxiq, miniq, maxid, minid, delta_id, delta_iq); its
  // angles, amplitudes and the largest |Iq| go into the identification tables.
  std::function<PsidPsiqGridLayout(const std::array<float, 6>& ranges, bool reluctance)> current_grid;
  // The identification run over the grid.
  std::function<void(PsidPsiqGridArgs&)> grid_run;
  // The values of the mask kept in the parameter table with the force radius (mm; 0 after a
  // failed no-load run).
  std::function<void(float radius_mm)> keep_values;
};

// How the run ended.
enum class PsidPsiqRunEnd {
  kDone,    // the tables stand: the caller hands them over and writes the air-gap section
  kFailed,  // a failed no-load run, no force radius, or the fast snapshot of a reluctance
            // machine not taken or not put back: the caller resets path and magnets
  kEnded,   // too few move positions: no-load only
};

struct PsidPsiqRunResult {
  PsidPsiqRunEnd end = PsidPsiqRunEnd::kEnded;
  int n_rows = 0, n_iq = 0;  // the rows listed (d-axis currents) and the q-axis currents
};

// The run; `timer` is the run's clock of the calculation-time line.
PsidPsiqRunResult psid_psiq_run(const PsidPsiqRunInput& in, const PsidPsiqRunServices& services,
                                std::int32_t& timer);

}  // namespace quelm::calc
