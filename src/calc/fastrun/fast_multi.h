// `fast_multi`: the fast multi-position calculation of forces, torque and flux over the rotor
// positions, from a short list of machine values. It sets up the machine record, the force
// path in the air gap and the winding currents of the current-waveform file, opens the result
// file and hands the position loop to `calc_field_multi`.
#pragma once

#include <string>

#include "model/templates/template_args.h"

namespace quelm::calc {

struct FastRunServices;
struct FastRunRecords;

// The inputs of a run, by meaning (the calculation readers fill the same record).
struct FastMultiInput {
  // The movement: a polar model turns its rotor, a cartesian or r-z model shifts its mover
  // (0 and 1 alike); 2 or more: nothing moves, the currents shift over the time range.
  int move_action = 0;
  float arm_length = 0.0f;    // effective iron length, mm (0 becomes 1)
  float pole_pairs = 0.0f;    // 0 becomes 1; linear: the pole factor of the results
  float model_poles = 0.0f;   // poles in the model (below 1 becomes 1); linear: the two-pole
                              // width, mm, the period of the movement
  float skew_angle = 0.0f;    // degrees
  float skew_steps = 0.0f;    // skew sections, 0 continuous
  float radius1 = 0.0f;       // radius of force path 1 in the air gap, mm; 0: from the air-gap
                              // nodes. A linear run: the position of the air-gap line (y for
                              // a movement in x, x for one in y), mm, beyond which the moving
                              // part lies; 1: the script's move-path polyline
  float radius2 = 0.0f;       // radius of a path in a second air gap, mm; 0 none
  float force_paths = 0.0f;   // extra force paths (at most 3; any switches the force evaluation
                              // on): their points from `input_move_path`, whose failure ends
                              // the call with its status and message
  float current = 0.0f;       // nominal coil current (peak), A
  float current_angle = 0.0f; // degrees
  float parallel = 1.0f;      // parallel windings (up to 1 gives 1)
  float cur_control = 1.0f;   // 1 current waveform file, 6 the fixed currents of the windings
                              // (no file), 2 (or 5) list files of currents over the positions
                              // (`currents_from_list_file`)
  float max_current = 100.0f; // last current of the current steps, %
  float current_steps = 1.0f;
  float range_phi = 0.0f;     // move range (end angle), degrees; linear: range in x, mm; in
                              // time: the time range, s (0: one period)
  float phi_start = 0.0f;     // start angle, degrees; linear: range in y, mm
  // The names under which the caller was given the start and the end angle, for a refusal.
  const char* start_name = "m.phi_start";
  const char* end_name = "m.range_phi";
  float speed = 0.0f;         // 1/min; linear: m/s; in time: the frequency of the currents, Hz
  int move_steps = 0;
  std::string poc_file;       // current-waveform file
  // The iteration settings of the call, put back after it: passes (0 keeps the stored ones),
  // permeability mode (1 reset, 0 actual) and the permeability change in %.
  int maxit = 0;
  int rmod = 1;
  float du_u0 = 0.0f;
  // A rotation without a radius takes the one of the air gap found in the model (the script
  // command); the fast driver's path set-up needs the radius.
  bool find_radius = false;
  // The variant with an excitation winding ("mult_cal_f_cur"): `radius2` is the excitation
  // current (A) of the last excitation winding, which only the rotations and linear runs feed.
  bool with_excitation = false;
  // The macro driver's own steps: the winding-current block, the machine data and winding
  // factors of the result file, the record of the run in the macro tables and the history,
  // the windings left out of the run's list on the side of path 1 where the listed ones lie
  // (observed: their flux linkages follow the listed columns), and the rebuild of the windings
  // per phase for runs of fewer than 7 positions on coil currents.
  bool result_blocks = false;
  // in: the macro that called the macro driver (its count label of the move steps is written
  // first); out: the macro that follows (11, 1; 16, 14 with an excitation winding), whose texts
  // and values the macro driver records in history slot 14 under "mult_cal_fast" and whose
  // count lines become those of the move steps, start angle and range after the run.
  int group = 11;
  int entry = 1;
};

// The current controls of list files: 2 as the scripts give it, 5 the excitation mode it
// stands for. Every winding of the model then carries a curve of currents over the positions
// from a list file (text, text, then one position and current a line); the run takes one
// position per value. A batch run reads the one file named by the program's list-file name
// (`txt_file_name`, looked up by `find_txt_file`) for the first winding, the other windings
// carrying no current; interactively the user picks one file per winding. Refusals: " Area
// selected is no winding ", " file not found ", " Error in File-data ".
inline constexpr int kCurControlList = 2;
inline constexpr int kCurControlListMode = 5;
bool currents_from_list_file(float cur_control);

// Status 0 done, 1 with the message when the run could not be set up, else the status of the
// multi-position run with " Error in Multiple I/x-calculation " (status 11: " Problem with move
// path definition, co_system wrong "). The message is blank-padded to 80 characters. With the
// loss switch of the FE control data on, the run computes the iron, magnet and conductor losses
// and the result file gets the loss data, the machine parameters and the losses of the load
// points (a run of one position takes the iron-loss form factor of a rotating field,
// `kSinglePositionFormFactor`, for both loss sets); the calculation time ends the result file.
void fast_multi(const FastRunServices& services, FastMultiInput& in, int& status,
                std::string& message);

// The same for the calculation readers ("mult_cal_fast", "mult_cal_f_cur"), in the layout of
// the argument record they publish: par(1) move action, (2) iron length (mm), (3) pole pairs,
// (4) poles in the model, (5) skew, (6) skew sections, (7) force-path radius (mm), (8) second
// radius (mm), (9) force areas, (10) current (A), (11) current angle, (12) parallel windings,
// (13) current control, (14) last current (%), (15) current steps; gpar move range, start and
// speed; ipar(1) move steps; `file` the current-shape file. On return par(7) holds the radius
// used (mm), ipar(1) the positions of the run, group and entry 11 and 1; the message is cut
// to `message_len`.
void fast_multi(const FastRunServices& services, FastRunRecords records, const std::string& file,
                bool with_excitation = false);

}  // namespace quelm::calc
