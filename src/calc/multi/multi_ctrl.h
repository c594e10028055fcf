// Controls of the multi-position and identification runs (`multi_ctrl`), the identification
// grid (`ident_grid`) and the position tables of the runs (`multi_pos_tab`).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/fixed_text.h"

namespace quelm::calc {

inline constexpr int kMaxPositions = 800;
inline constexpr int kMaxGridCurrents = 16;
inline constexpr int kMaxGridAngles = 16;
inline constexpr int kMaxPosWindings = 50;  // winding columns of the position results

struct MultiCtrl {
  bool operator==(const MultiCtrl&) const = default;
  std::int32_t nmove = 0;          // `NMOVE`, move steps of the motion mask (at most 799 there)
  std::int32_t num_move_pos = 0;   // move positions
  std::int32_t nsteps = 0;         // `NSTEPS`, current steps
  std::int32_t pos_wdg_count = 0;  // `NUMFLX`, per-winding columns of the position results
  float angle = 0.0f;              // ANGLE of the motion mask
  std::int32_t move_action = 0;    // rotate or translate
  std::int32_t num_windings = 0;   // windings in the position tables
  std::int32_t n_cur = 0;          // current-step index, the stored grid currents
  std::int32_t n_beta = 0;         // beta steps, the grid angles
  float first_cur = 0.0f, last_cur = 0.0f;
  float first_beta = 0.0f, last_beta = 0.0f;  // degrees
  std::array<float, kMaxGridCurrents> currents{};
  float phi_start = 0.0f, range_phi = 0.0f;
  std::array<std::int32_t, 3> further_words{};  // the third read by the motor simulations
  float path_step = 0.0f;                       // path input and text-file reader
  std::int32_t sim_macro_flag = 0;              // motor simulations, macros, fast drivers
  std::int32_t result_flag = 0;              // multi-position calculation, print-outs, result files
  std::int32_t ident_word = 0;               // multi-position and identification drivers
  std::array<std::int32_t, 2> menu_words{};  // motor simulations and the multi-position menu
  std::array<bool, 3> switches{};            // the three switches the parameter file carries
  std::array<std::int32_t, 2> sim_switches{};  // motor simulations and fast drivers
  float ldlq_menu_flag = 0.0f;                 // Ld/Lq menu values

  // Flags and counts of the multi-position, loss and fast drivers.
  std::int32_t tpl_count_word = 0;    // model file and template parameter tables
  std::int32_t loss_pos_words = 0;    // losses per position and their print-outs
  float calc_speed = 0.0f;            // multi-position and identification runs, data sheets
  float fast_scale = 0.0f;            // model file, result files, fast PM-motor and cogging drivers
  std::int32_t exc_points = 0;        // excitation shapes, winding currents, motor simulations
  float load_ex_cur = 0.0f;           // script name load_ex_cur
  float loss_factor = 0.0f;           // losses, motor simulations, multi-position, fast drivers
  std::int32_t pmsm_char_flag = 0;    // PM synchronous motor characteristics
  std::int32_t result_file_word = 0;  // model file and multi-position result file
  std::int32_t move_step_div = 0;     // move-step derivation and multi-position calculations
  std::int32_t cur_opt_flag = 0;     // multi-position, loss variant, PM motor, current optimisation
  std::int32_t psid_psiq_flag = 0;   // multi-position calculation and its Psid-Psiq variant
  std::int32_t ldlq_slot_flag = 0;   // slot templates, multi-position, fast drivers, Ld/Lq
  std::int32_t field_loss_flag = 0;  // losses, field menu, model file, fast drivers
  std::int32_t data_sheet_flag = 0;  // field menu, data sheets, fast drivers
  std::array<std::int32_t, 3> loss_variant_flags{};  // multi-position calculation and loss variant
  std::array<float, 2> fast_words{};                 // model file and fast drivers
  float pm_factor = 0.0f;           // multi-position calculations and PM-motor calculation
  float loss_engine_factor = 0.0f;  // multi-position loss engines and time stepping
  std::array<std::int32_t, 2> loss_engine_flags{};
  float ldlq_table_word = 0.0f;           // parameter tables, Ld/Lq menu values, induction machine
  std::int32_t mp_loss_word = 0;          // multi-position loss calculation
  float magnet_scan_word = 0.0f;          // magnet scan and magnet parameter input
  std::array<float, 2> slot_tpl_words{};  // slot templates
  std::int32_t view_update_flag = 0;  // multi-position calculations, model view, position update
  std::int32_t mesher_flag = 0;       // multi-position calculations and the region mesher
  std::int32_t rotation_flag = 0;     // rotation macros, multi-position, Ld/Lq, cogging, transforms
  std::int32_t torque_draw_flag = 0;  // losses per position, torque drawing, result files

  float move_step_word = 0.0f;                // move-step setup and multi-position drivers
  float mp_control_word = 0.0f;               // control word of the multi-position runs
  bool movement_flag = false;                 // movement flag of the multi-position runs
  std::array<std::int32_t, 2> ident_words{};  // multi-position drivers and identification runs
  float pm_fast_word = 0.0f;                  // PM-motor and fast drivers
  bool fast_switch = false;                   // multi-position and fast drivers
  std::int32_t mp_mode = 0;                   // mode word of the multi-position calculation
  bool short_circuit_flag = false;            // multi-position result file and short-circuit driver
  bool loss_pm_flag = false;                  // multi-position, loss and PM-motor calculations
  std::int32_t linear_flag = 0;       // 0 rotating machine, 1 linear machine (excitation files)
  // Explicit-mode flag of the multi-position calculation and the current-waveform reader, set
  // by script (`set_sim_data`).
  std::int32_t explicit_mode = 0;

  // Settings of the fast and PM-motor calculations that the parameter tables propose:
  // `eval_force` (force-density evaluation, 0 or 1), `fast_current` (nominal coil current,
  // peak), `torq_current` (coil current of the torque calculation), `nloa_ex_cur` (no-load
  // exciting current), `num_ie_steps` (exciting-current steps), `beta_angle` (current angle I
  // against Up of the last PM-motor run, degrees) and `exc_wdg_key` (excitation winding of the
  // synchronous-motor simulation).
  std::int32_t eval_force = 0;
  float fast_current = 0.0f;
  float torq_current = 0.0f;
  float nloa_ex_cur = 0.0f;
  std::int32_t num_ie_steps = 1;
  float beta_angle = 0.0f;
  std::int32_t exc_wdg_key = 0;

  // The move path in air gap 1 (metres) and the point count of the path in air gap 2;
  // `path_mode` is the shape handed to the path generator (0: full circle about the centre).
  std::int32_t path_mode = 0;
  std::int32_t n_path1 = 0;
  std::vector<float> path1_x, path1_y;
  std::int32_t n_path2 = 0;
  // What the air-gap join keeps between the turns of one path: the period of the model, its
  // kind, the boundary count and the pitch counter; cleared with every new path.
  float turn_period = 0.0f;
  std::int32_t turn_period_kind = 0;
  std::int32_t turn_boundary_count = 0;
  std::int32_t turn_pitch_counter = 0;
};

// `ident_grid`: the currents and angles of the identification grid and its two parameter
// tables (current, angle).
struct IdentGrid {
  bool operator==(const IdentGrid&) const = default;
  std::array<float, kMaxGridCurrents> currents{};
  std::array<float, kMaxGridCurrents> second_column{};
  std::array<float, kMaxGridAngles> angles{};
  std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents> table1{};
  std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents> table2{};
  // A further table over current and angle, carried by the slot-parameter files of the PM
  // machine simulations.
  std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents> table4{};
  // Current ranges and steps of the Psid/Psiq identification: maxiq, miniq, maxid, minid,
  // delta_id, delta_iq.
  std::array<float, 6> psi_ranges{};
  bool identified = false;  // read by the PM-motor characteristics and the Ld/Lq drivers
};

// Position results of the load and no-load runs (`pos_result_tables`): tables over positions,
// grid currents and grid angles, per-winding columns, indexed from 1 with the position
// varying fastest. The position x winding x current x angle table is allocated when it is
// first written; until then it reads as zeros.
struct PosResultTables {
  bool operator==(const PosResultTables&) const = default;
  PosResultTables();

  static std::size_t grid_index(int pos, int cur, int angle) {
    return static_cast<std::size_t>(pos - 1) +
           kMaxPositions * (static_cast<std::size_t>(cur - 1) +
                            kMaxGridCurrents * static_cast<std::size_t>(angle - 1));
  }
  static std::size_t wdg_index(int pos, int wdg) {
    return static_cast<std::size_t>(pos - 1) + kMaxPositions * static_cast<std::size_t>(wdg - 1);
  }
  static std::size_t wdg_grid_index(int pos, int wdg, int cur, int angle) {
    return wdg_index(pos, wdg) + static_cast<std::size_t>(kMaxPositions) * kMaxPosWindings *
                                     (static_cast<std::size_t>(cur - 1) +
                                      kMaxGridCurrents * static_cast<std::size_t>(angle - 1));
  }
  float wdg_grid(int pos, int wdg, int cur, int angle) const;
  float& wdg_grid_ref(int pos, int wdg, int cur, int angle);

  std::array<float, kMaxPositions> load_positions{};
  std::array<std::vector<float>, 3> load_tables;  // by grid_index
  std::vector<float> wdg_grid_table;              // by wdg_grid_index; empty = zeros
  std::vector<float> q1, q2, q3;                  // by wdg_index
  std::array<std::array<float, kMaxPositions>, 4> noload{};
};

// `multi_pos_tab`: the position tables of the multi-position runs and their default names.
struct MultiPosTab {
  bool operator==(const MultiPosTab&) const = default;
  std::int32_t loss_layer_count = 0;
  std::int32_t load_pos_count = 0;
  std::int32_t noload_pos_count = 0;
  // Two tables read by the excitation shapes, the winding currents and the identification.
  std::array<float, kMaxPositions> exc_table_1{};
  std::array<float, kMaxPositions> exc_table_2{};

  // Names of the loss regions per position.
  std::array<FixedText<8>, 10> stator_region_names;
  std::array<FixedText<8>, 10> rotor_region_names;
  // Names of the plot and result tables.
  std::array<FixedText<5>, 12> plot_names;                  // "PLT0" .. "PLT11"
  std::array<FixedText<6>, 12> force_names;                 // "FOFO0" .. "FOFO11"
  std::array<FixedText<6>, 12> plot2_names;                 // "PLT20" .. "PLT211"
  std::array<std::array<FixedText<7>, 17>, 3> plot3_names;  // "PLT3" i k

  PosResultTables results;
  bool results_valid = false;  // read by the PM-motor characteristics and the fast drivers
};

}  // namespace quelm::calc
