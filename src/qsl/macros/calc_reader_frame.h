// The frame the calculation readers of `run_models` share: the call with the driver's argument
// record, the motion of m.move_action, the reads, the force areas and move-path points, the
// checks and the current-shape file.
#pragma once

#include <string>
#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::qsl {

// One reader call: the caller's status and message and the driver's argument record.
struct CalcCall {
  CalcCall(std::string_view calc_name, int& status_out, std::string& message_out, int length)
      : name(calc_name), status(status_out), message(message_out), message_len(length) {}

  std::string_view name;  // the calculation name (15 characters count)
  int& status;
  std::string& message;
  int message_len;
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 0, entry = 0;
  std::string file;  // the current-shape file or current list handed to the driver

  // The message := text, blank-padded or cut to the message length.
  void say(std::string_view text) const;
  // Status 1 and the message.
  void fail(std::string_view text) const;
};

// Status 0, message blank, the record zero, the calculation's place in the macro tables.
void start_calc_call(CalcCall& call);

// m.move_action compared exactly: 0 rotation, 1 linear motion, any other value no move.
enum class Motion { Rotate, Linear, None };
Motion motion_of(float move_action);

// A required REAL, a required INTEGER (truncated) and a soft REAL with its preset (`found`
// tells whether the script has the variable).
float calc_real(std::string_view name);
int calc_int(std::string_view name);
float calc_soft(std::string_view name, float preset, bool* found = nullptr);

// How a reader takes its force areas: the eight points of each required or soft (a soft point
// the script lacks keeps what the record holds), the points after the point count divided into
// metres too or kept as read, markers drawn.
struct ForceAreaForm {
  bool points_required = true;
  bool convert_tail = true;
  bool markers = true;
};

// The force areas 1..min(areas, 3): type, flag, point count and eight points each into
// `force_area_tab`, the points in metres (radius and angle of a circle or arc turned into x and
// y). A point count above 8 is refused (the message; nothing is written past the record).
std::string_view read_force_areas(int areas, int convert_areas, const ForceAreaForm& form);

// The move-path points of linear motion: m.fc_force_points rounded into the count (above 15
// refused), m.fcpx_mm<k>, m.fcpy_mm<k> soft into point k in metres (a point the script lacks
// keeps its value), each marked.
std::string_view read_move_path_points();

// The count of force areas published: the rounded value within 0..3 (a larger one is refused
// by the checks, a negative one reads no area).
void publish_force_area_count(int count);

// The checks of the frame in their order: pole pairs (when asked), current, move steps, force
// areas; the message of the first that fails, empty when all pass.
std::string_view calc_checks(bool poles_checked, int pole_pairs, float current, int move_steps,
                             int force_areas);

// Parallel windings published: one at least (the model file refuses 0, the current scaling
// multiplies by it).
float published_par_wdgs(float value);

// m.pocfilename (required), trimmed.
std::string read_poc_name();
// The move range and its start (both required) into the run's control: m.range_phi and
// m.phi_start (degrees) when the movement turns, else m.range_x and m.range_y (mm).
void read_move_range(bool turning);
// The current-shape file as most readers settle it: the name looked up; a missing one is
// replaced by a newly written file (status 0, " poc- file not found, poc file created ", a
// script warning); a failed write ends the reader with its status.
bool settle_poc_file(CalcCall& call, std::string_view name);
// A current-shape file written for the model's pole pairs and skew; false (the status and a
// message) when it cannot be written.
bool write_poc_file(CalcCall& call);

// m.pm_eff_aktiv of the PM simulation and identification readers kept with the model; 1 also
// clears what earlier runs left for this series of runs: the force areas and the hardcopy
// question of the result pages (`hardcopy_request`: a run's pages in a batch run are written
// all the same by the script's hardcopy type).
void publish_pm_eff_aktiv(int value);

// m.hardcopy_type (soft, five characters) published for the run's result pages: the device of
// their automatic hardcopies in a batch run ("svg", "eps", "ps"; blank or missing: none, and the
// pages are not drawn), or with "vtu" (any case) no picture hardcopy but the VTU switch.
void read_hardcopy_type();

// The run recorded before its driver starts: the model part := the history slot; the slot's
// name and macro place; for a call whose place lies within the tables, the real planes 1..3
// and the integer planes 1..2 of its cell from the record, the third integer plane cleared.
void record_calc(const CalcCall& call, int slot, std::string_view history_name, int group,
                 int entry);

}  // namespace quelm::qsl
