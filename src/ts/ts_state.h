// `ts_state`: the one record of the time stepping. It holds the settings of the script commands
// (calculation mode, start angles, mechanical load), the control of the running calculation
// (step counter, step length, time, flags), the system dimensions and skew slices, the windings
// recorded at every step with two generations of their currents, the state vectors of the
// coupled system with two generations of history, the torque path and the step arrays in which
// every accepted step leaves its time, rotor angle, speed, torque and per-winding current and
// voltage. Record in `state().calc.ts_state`; it lives for the whole program run, so that a
// later run continues from it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "model/db/model_db.h"

namespace quelm::ts {

// Status of `alloc_arrays_ts` when a step array cannot be had.
inline constexpr int kTsAllocError = 5014;
inline constexpr const char* kTsAllocMsg = "Allocation error";
// The capacity of the step arrays grows in blocks of this many steps.
inline constexpr int kTsCapacityBlock = 1024;
// No step array holds more values than this (one gibibyte of reals): beyond it the
// allocation is refused as failed.
inline constexpr std::size_t kTsMaxArrayValues = std::size_t{1} << 28;

struct TsSystem;

// A message of the time stepping: the 60-character text, then padded (or cut) to the length of
// the caller's field.
std::string ts_message(std::string_view text, int length);

// A step of the vector-potential formulation on the state vectors of `ts_state`: the number
// of the last accepted step, the proposed next and the used step length (out), the repeat
// flag (out: 1 when the step is rejected), the error and step-length bounds, the rotor angle
// (rad); it returns the step's status.
using TsDvpStep =
    std::function<Status(int step, float& new_dt, float& dt_used, int& repeat, float err_min,
                         float err_max, float dt_min, float dt_max, float angle)>;
// A step of the current formulation: the last accepted step, the proposed and used step
// length, the step-control flag (in/out), the bounds, the rotor angle, the slice count and skew
// angle (rad) of the driver; it returns the step's status.
using TsDcurStep = std::function<Status(int step, float& dt_next, float& dt_used, int& step_flag,
                                        float err_min, float err_max, float dt_min, float dt_max,
                                        float angle, int n_slices, float skew_angle)>;

// What the runs need of the layers above them, installed with the program state: the
// time-stepping buffer, the model kept in memory over a run, and the signature of the model's
// content by which a run sees that the model changed.
struct TsServices {
  int (*save_buffer)() = nullptr;     // `save_wrkbuf_ts`
  int (*rest_buffer)() = nullptr;     // `rest_wrkbuf_ts`
  void (*keep_model)() = nullptr;      // the model as it is now, kept
  void (*put_back_model)() = nullptr;  // and put back
  void (*model_signature)(int& size, std::size_t& hash) = nullptr;
  // The step solvers of the drivers (ts/ts_runs.h); empty until a solver is built in.
  TsDvpStep step_dvp;     // `calc_vp_ts_dvp`, the direct step
  TsDvpStep step_dvp_it;  // `calc_vp_ts_dvp_it`, the iterative step
  TsDcurStep step_dcur;   // `calc_vp_ts`, the current formulation
};

// `ts_state`.
struct TsState {
  TsState();
  ~TsState();
  TsState(const TsState&) = delete;
  TsState& operator=(const TsState&) = delete;

  // Settings (script commands and the time-stepping mask).
  int calc_mode = 0;         // 1: the speed follows the mechanical equation
  float rotor_angle0 = 0.0f;  // degrees
  float source_angle = 0.0f;  // degrees, offset of the sources
  std::array<float, 5> load_coef{};  // T_load(w) = c1 + c2 w + c3 w^2 + c4 w^3; c5 kept
  float inertia = 0.0f;              // kg m^2

  // Run control.
  int step = 0;      // last accepted step = filled columns of the step arrays
  int capacity = 0;  // steps the step arrays can hold
  int not_init = 1;  // no field solution of the current run exists yet
  int buffer_changed = 1;
  int buffer_size = 0;  // bytes of the model's content when the last run started
  std::size_t buffer_hash = 0;  // and their hash
  int have_setup = 0;  // 1 once a run of this program set the model up (numbering, windings)
  int have_state = 0;  // 1 once a run of this program left a state to continue from
  int setup_solver = 1;  // the solver choice the stepwise initialisation numbered for
  int written = 0;
  int damp_count = 0;
  int lu_flag = 0;  // the direct solver factorises by LU with circuit unknowns
  float dt = 1.0f;  // step length of the step being computed, s
  float time = 0.0f;  // time at the end of the last accepted step, s
  float start_accel = 0.0f;
  long long passes = 0;  // nonlinear passes of every step solve of the program run, rejected ones too
  // What made the last step solve fail (the step's message, naming the winding, element or
  // limit), empty when it succeeded: the runs' "Error by solving system equation" carries it.
  std::string step_failure;

  // System dimensions and skew.
  int n_slices = 1;
  int skew_on = 0;
  float skew_angle = 0.0f;  // rad
  int n_field = 0;          // n_slices x field unknowns of one slice
  int n_eq = 0;             // unknowns of the coupled system

  // Recorded windings and their currents at the last two accepted steps (by winding key).
  int n_rec_wdg = 0;
  std::vector<int> rec_wdg;  // keys, from index 0
  std::vector<float> wcur_prev1 = std::vector<float>(model::kMaxWindings + 1, 0.0f);
  std::vector<float> wcur_prev2 = std::vector<float>(model::kMaxWindings + 1, 0.0f);

  // State vectors (unknown i at index i - 1), sized from `n_eq` by `size_vectors_ts`.
  std::vector<double> x, xdot, aux;
  std::vector<double> x_prev1, x_prev2, xdot_prev1, xdot_prev2, aux_prev1, aux_prev2;

  // Torque path.
  int path_n = 0;
  float path_x0 = 0.0f, path_y0 = 0.0f;
  std::vector<float> path_x, path_y;

  // Step arrays: column j (from 1) is the state after accepted step j. The per-winding arrays
  // hold `hist_rows` rows (winding keys 1 .. hist_rows) column by column: the value of winding
  // key k at step j is at index (j - 1) * hist_rows + (k - 1).
  bool arrays_exist = false;
  int hist_rows = 0;
  std::vector<float> t_hist, angle_hist, speed_hist, torque_hist;
  std::vector<float> cur_hist, volt_hist;

  TsServices services;

  // The set-up of the run (ts/ts_system.h), made on first use.
  std::unique_ptr<TsSystem> system;
};

TsState& ts_state();

// `rotor_moves` (the motion flag of the control words, saved with the model): 1 while the
// rotor turns through the sliding interface. `stepwise_open`: 1 from the first step of a
// stepwise run until its finish.
int ts_rotor_moves();
void set_ts_rotor_moves(int value);
int ts_stepwise_open();
void set_ts_stepwise_open(int value);

// The steps a run of `duration` seconds can need at the smallest step length `dt_min`: the
// quotient truncated toward zero, computed in double and held within the integers (a quotient
// that is no number counts 0).
int ts_run_step_count(float duration, float dt_min);

// The capacity of the step arrays for a run of `n_new` more steps after `step` (the drivers'
// rule): 1024 while step + n_new stays within 1023, else the old capacity plus 1024 for a run
// of at most 1023 steps, else step + n_new + 2. A capacity beyond the integers is the largest
// integer, which no allocation of the step arrays grants.
int ts_new_capacity(int step, int capacity, int n_new);

// `alloc_arrays_ts`: sizes the step arrays for `new_capacity` steps (already stored in
// `capacity`) and the winding-table high-water mark of rows. Mode 0 (a new run), or arrays
// that do not all exist, gives zeroed arrays; any other mode keeps the first min(step,
// capacity) columns (and the rows both have), the rest zero. Status 0, or kTsAllocError when an
// array cannot be had: the arrays before it are done, it keeps its old contents in keep mode
// (and is gone in fresh mode), the arrays after it are unchanged. `message` receives
// "Allocation error" padded to `message_length` (60 characters) whenever that is not 0.
Status alloc_arrays_ts(int mode, int new_capacity, std::string& message, int message_length);

// Room for the columns of step `step`: when the step lies beyond the capacity, or the winding
// table has grown beyond the rows, the arrays are enlarged in keep mode (the capacity by whole
// blocks). Returns the status of `alloc_arrays_ts` (0 when nothing was needed).
[[nodiscard]] int ts_step_room(int step, std::string& message);

// The state vectors and their histories sized to `n_eq` entries, zeroed.
void size_vectors_ts();

// `accept_step_ts`: after an accepted step the histories move one generation (first `n_eq`
// entries) and the recorded windings keep their present currents. The vectors are those of
// the record; nothing is done for a count below 1.
void accept_step_ts(int n_rec_wdg, const std::vector<int>& rec_wdg);

// `restore_step_ts`: 0 the state of the last accepted step; 1 that and the winding currents
// with their current densities; 2 one step further back (the last step's history is
// overwritten by the one before). Any other value does nothing.
void restore_step_ts(int what, int n_rec_wdg, const std::vector<int>& rec_wdg);

}  // namespace quelm::ts
