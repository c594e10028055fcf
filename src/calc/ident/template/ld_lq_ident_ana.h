// The load calculation of a PM synchronous machine from the results of an Ld/Lq
// identification (the simulation file `<model>.ZOV`): the machine data that scale those results
// (power, turns, parallel branches, iron length, skew, conductor data, speed) on the mask
// MFPM_ROT, then per power step the operating point of the phasor diagram (zgb_solvers.h).
//
// `LoadCalculation` is the state of one session; `ld_lq_ident_ana` its dialog. The tables are
// scaled in place against references (parallel branches, 2p/a, turns, iron length), so that
// repeated passes do not scale twice; a pass with nothing changed writes no new "ld_lq2.m"
// and no new result table but solves the phasor diagrams again.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/ident/template/zov_file.h"

namespace quelm::calc {

// The values of the mask, by field: VAL_1 .. VAL_13, then the speed (GENNUT).
enum AnaField {
  kAnaEndLeakage = 1,  // H, added to the leakage table
  kAnaMaxPower,        // the largest power of the steps (generator S > 0, motor -P)
  kAnaPowerSteps,      // >= 0
  kAnaBeta,            // current angle, degrees on the mask, rad inside
  kAnaLength,          // iron length of `machine_param`, mm
  kAnaSkewAngle,       // skew angle of `machine_param`, degrees
  kAnaSkewSections,    // skew sections of `machine_param` (0 continuous)
  kAnaParallel,        // parallel branches of `machine_param`, >= 1
  kAnaTurns,           // turns per coil, >= 0.1
  kAnaFillFactor,      // conductor fill factor, 0 .. 1
  kAnaRelLength,       // relative conductor length, %, >= 0
  kAnaConductivity,    // S/m, >= 1e-9
  kAnaSolver,          // 1 Newton, 2 step search, else the nested search
  kAnaSpeed,           // speed of `machine_param`, 1/min
};
inline constexpr int kAnaFields = 14;

// Status of a session.
inline constexpr int kAnaDone = 0;
inline constexpr int kAnaFailed = 1;  // the simulation file could not be read (message shown)
inline constexpr int kAnaNoResults = 2;  // the file has no current angles or no currents
inline constexpr int kAnaStandardData = 3;  // the standard data file was refused (message shown)
inline constexpr const char* kAnaNoResultsText =
    "No simulation results - Use Ld-Lq-Ident.-altern - again";

class LoadCalculation {
 public:
  // Reads the simulation file of the current model and presets the values: the standard
  // data file (records 101 to 116) over the present machine and conductor data, the turns of
  // the first winding of the file. `unit` is the protocol (0 standard error); `own_protocol`
  // when this session created it (its first pass always writes the tables).
  [[nodiscard]] int start(int unit, bool own_protocol);

  // The value of a field as the mask shows it (the angle in degrees).
  float value(int field) const;
  // Stores a value typed for a field with the field's limit (see AnaField); shown as stored.
  void set_value(int field, float value);

  // One calculation pass: table form, leakage table, scaling, "ld_lq2.m" and the result table
  // when something changed, the phasor diagram per power step, the cogging results. kAnaFailed
  // when a needed new reading of the simulation file failed.
  [[nodiscard]] int pass();

  const ZovData& data() const { return zov_; }
  // Whether the last pass wrote "ld_lq2.m" and the result table.
  bool tables_written() const { return tables_written_; }
  [[nodiscard]] int solved_points() const { return solved_points_; }

 private:
  [[nodiscard]] int read_zov();
  void scale_tables(double current_factor, double inductance_factor);

  int unit_ = 0;
  bool first_pass_ = false;
  ZovData zov_;
  int table_definition_ = 1;  // the form of the tables in memory
  bool folded_ = false;       // the couplings are folded into the tables in memory
  int l_definition_ = 1;      // requested (standard data 101)
  int remove_mutual_ = 1;     // requested (standard data 102)
  float end_leakage_ = 0.0f;
  float max_power_ = 10000.0f;
  int power_steps_ = 1;
  float beta_ = 0.0f;  // rad
  float turns_ = 1.0f;
  int solver_ = 1;
  // The references the tables in memory are scaled to, and what the last written tables had.
  float start_turns_ = 1.0f;
  double ref_parallel_ = 1.0, ref_zpa_ = 0.0, ref_length_ = 1000.0, ref_turns_ = 1.0;
  int ref_switch_ = 0, ref_definition_ = 1;
  bool tables_written_ = false;
  int solved_points_ = 0;
};

// `calc_wdg_resistance`: the resistance of the winding (Ohm) from its coil sides' areas, its
// turns (or each side's own when the winding has none), the iron length, the relative
// conductor length, the fill factor and the conductivity of `cu_loss_params`, for the whole
// machine (divided by the poles in the model). 0 when a factor of the denominator is 0.
double calc_wdg_resistance(int key);

// `ld_lq_ident_ana`: the load-calculation dialog. A negative `unit` creates the protocol
// "VELTOR" in the current directory; unit 0 writes the protocol to standard error. Asks
// "Would you like to change motor data ? ( No/Yes/Cancel )": Yes edits the values, No runs a
// pass, Cancel ends. Where nobody can answer (batch, a script) one pass is made and the dialog
// ends. The protocol unit is closed at the end.
void ld_lq_ident_ana(int unit);

}  // namespace quelm::calc
