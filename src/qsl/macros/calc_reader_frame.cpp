// The shared steps of the calculation readers.
#include "qsl/macros/calc_reader_frame.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_results.h"
#include "grf/plot_settings.h"
#include "model/chains/ndchn_line.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/windings/poc_file.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_file_finders.h"

namespace quelm::qsl {

namespace calc_reader_frame {

// Serves the calculation readers with the steps they share around a CalcCall, which writes the
// caller's status and message through references. A reader resets the call with start_calc_call,
// reads script variables through calc_real, calc_int and calc_soft, and publishes force areas,
// path points and ranges into the records reached from state(). It then runs calc_checks, settles
// the current-shape file and calls record_calc before its driver starts. Functions that can refuse
// input return the message as a view, empty on success, and leave it to the reader to pass that to
// fail.
constexpr float kPi = 3.1415927f;
constexpr int kMaxAreas = calc::kMaxPaths;
constexpr int kAreaPoints = calc::kMaxPathDefPoints;
constexpr int kMovePathPoints = 15;

// Indices are appended without a separator, so area 2, point 5 of "m.fcpx" gives "m.fcpx25". This
// stays unambiguous because areas end at 3 and points at 8. A k of 0 is left out, as in
// "m.fctype2".
std::string indexed(std::string_view stem, int i, int k = 0) {
  std::string n(stem);
  n += std::to_string(i);
  if (k > 0) n += std::to_string(k);
  return n;
}

// One coordinate of a point: required, or soft keeping the value the record holds.
float coordinate(const std::string& name, float held, bool required, bool& found) {
  if (required) {
    found = true;
    return calc_real(name);
  }
  return calc_soft(name, held, &found);
}

}  // namespace calc_reader_frame

// Const although it writes, because message is a reference to the caller's string. With a length
// of 0 or less the caller's text is left as it was.
void CalcCall::say(std::string_view text) const {
  if (message_len > 0) message = blank_pad(text, static_cast<std::size_t>(message_len));
}

// Only records the failure; control goes on, so a reader has to return right after it, as in
// "return c.fail(refusal)".
void CalcCall::fail(std::string_view text) const {
  status = 1;
  say(text);
}

void start_calc_call(CalcCall& call) {
  call.status = 0;
  call.say("");
  call.par.fill(0.0f);
  call.gpar.fill(0.0f);
  call.ipar.fill(0);
  call.file.clear();
  // The back end runs a reader only for a name it found; the lookup's status is not used.
  int status = 0;
  // The lookup gets its own status and text, so its outcome cannot overwrite the status 0 and
  // blank message set above.
  std::string text;
  model::find_cad_param_name(call.name, call.group, call.entry, status, text, 20);
}

Motion motion_of(float move_action) {
  if (move_action == 0.0f) return Motion::Rotate;
  if (move_action == 1.0f) return Motion::Linear;
  return Motion::None;
}

float calc_real(std::string_view name) { return read_real(name); }

int calc_int(std::string_view name) {
  int v = 0, status = 0;
  qsl_getint(name, v, status);
  return v;
}

float calc_soft(std::string_view name, float preset, bool* found) {
  return read_real_soft(name, preset, found);
}

// Each area is copied out, filled and stored back as a whole. A refusal at area i therefore leaves
// area i unchanged, while the areas before it are already stored.
std::string_view read_force_areas(int areas, int convert_areas, const ForceAreaForm& form) {
  using namespace calc_reader_frame;  // NOLINT(google-build-using-namespace)
  const calc::ForcePathTab& tab = *state().calc.force_paths;
  // Zero or negative counts read nothing. More than three are cut here without a message, since
  // calc_checks is what refuses them.
  for (int i = 1; i <= std::min(areas, kMaxAreas); ++i) {
    calc::ForcePath a = tab.paths.at(static_cast<std::size_t>(i - 1));
    const int type = calc_int(indexed("m.fctype", i));
    const int open = calc_int(indexed("m.fcclose", i));
    const int count = calc_int(indexed("m.fcnumval", i));
    // The record holds eight points per area.
    if (count > kAreaPoints) return " Number of points of a force area > 8 ";
    a.type = type;
    a.open_flag = open;
    a.def_count = count;
    a.defined = 0;  // defined with its count
    const bool convert = i <= convert_areas;
    // All eight points are read whatever the count says, so with points_required the script must
    // define the tail points too.
    for (int k = 1; k <= kAreaPoints; ++k) {
      const std::size_t p = static_cast<std::size_t>(k - 1);
      bool fx = false, fy = false;
      float x = coordinate(indexed("m.fcpx", i, k), a.def_x[p], form.points_required, fx);
      float y = coordinate(indexed("m.fcpy", i, k), a.def_y[p], form.points_required, fy);
      const bool given = k <= count;
      // With a count of 4, points 5 to 8 are converted only if convert_tail is set. They take the
      // plain division even for an arc, because the polar branch also asks for a given point.
      if (convert && (given || form.convert_tail)) {
        if (type != 0 && given) {
          // Radius (mm) and angle (degrees) of a circle or arc; a point the script gives only
          // half of stays as it was.
          if (fx && fy) model::pol_to_cart(x / 1000.0f, y * kPi / 180.0f, x, y);
        } else {
          // Only a value that came from the script is in mm. A held one is already in metres, and
          // dividing it again would shrink it a thousandfold on each run.
          if (fx) x /= 1000.0f;
          if (fy) y /= 1000.0f;
        }
      }
      a.def_x[p] = x;
      a.def_y[p] = y;
      if (convert && form.markers) model::draw_symbol(x, y, i == 1 ? 2 : 4, 3);
    }
    calc::set_force_path_definition(i - 1, a);
  }
  return {};
}

std::string_view read_move_path_points() {
  using namespace calc_reader_frame;  // NOLINT(google-build-using-namespace)
  calc::FcPathPoints& path = *state().calc.fc_path;
  const int n = model::nint(calc_real("m.fc_force_points"));
  // The record holds fifteen move-path points.
  if (n > kMovePathPoints) return " Number of move-path points > 15 ";
  // Stored only after the limit check, so a refused count leaves the earlier path intact. Zero or
  // less is stored as it is and the loop below reads no point.
  path.count = n;
  for (int k = 1; k <= n; ++k) {
    const std::size_t p = static_cast<std::size_t>(k - 1);
    bool fx = false, fy = false;
    const float x = calc_soft(indexed("m.fcpx_mm", k), path.x[p], &fx);
    const float y = calc_soft(indexed("m.fcpy_mm", k), path.y[p], &fy);
    // x and y are decided separately: a script that gives only x moves the point in x and keeps
    // the held y.
    if (fx) path.x[p] = x / 1000.0f;
    if (fy) path.y[p] = y / 1000.0f;
    // Drawn from the record, not from the values just read, so a point the script leaves out is
    // marked at its held place.
    model::draw_symbol(path.x[p], path.y[p], 1, 3);
  }
  return {};
}

void publish_force_area_count(int count) {
  state().calc.move_paths->count = std::clamp(count, 0, calc_reader_frame::kMaxAreas);
}

// move_steps is compared with its sign, so a reader that allows negative steps has to pass the
// magnitude. A calculation without current passes a positive dummy, as cogg_calc does with 1.0.
std::string_view calc_checks(bool poles_checked, int pole_pairs, float current, int move_steps,
                             int force_areas) {
  if (poles_checked && pole_pairs <= 0) return " Number of poles = 0 ";
  if (current <= 0.0f) return " current = 0 ";
  if (move_steps > 800) return " Number of move steps exceeds limits ";
  if (force_areas > calc_reader_frame::kMaxAreas) return " Number of force areas > 3 ";
  return {};
}

float published_par_wdgs(float value) { return value <= 1.0f ? 1.0f : value; }

bool write_poc_file(CalcCall& call) {
  std::string name;
  int status = 0;
  model::create_poc_file_qsl(status, name);
  // Only a positive status counts as failure. On success the call's status is not touched, so a
  // caller that needs 0 sets it itself.
  if (status > 0) {
    call.status = status;
    call.say(" poc- file could not be written ");
    return false;
  }
  call.file = name;
  return true;
}

std::string read_poc_name() {
  std::string name = blank_pad("", 1023);
  int status = 0;
  qsl_getstring("m.pocfilename", name, status, 1023);
  return std::string(trimmed(name));
}

// The values are stored unconverted, so the unit in the record, degrees or mm, depends on the flag
// given here.
void read_move_range(bool turning) {
  calc::MultiCtrl& multi = *state().calc.multi_ctrl;
  multi.range_phi = calc_real(turning ? "m.range_phi" : "m.range_x");
  multi.phi_start = calc_real(turning ? "m.phi_start" : "m.range_y");
}

bool settle_poc_file(CalcCall& call, std::string_view name) {
  std::string path, text;
  int status = 0;
  find_poc_file(name, path, status, text, 60);
  if (status == 0) {
    call.file = path;
    return true;
  }
  // A missing file is replaced by a new one; the run goes on, and the log says so.
  call.say(" poc- file not found, poc file created ");
  qsl_warning_f(" poc- file not found, poc file created: " + std::string(name));
  if (!write_poc_file(call)) return false;
  call.status = 0;
  return true;
}

void publish_pm_eff_aktiv(int value) {
  state().model.templates->pm_eff_aktiv = value;
  if (value != 1) return;
  state().grf.hardcopy->hardcopy_request = 0;
  // Sets only the published count to 0; the stored definitions of the areas stay in their table.
  publish_force_area_count(0);
}

void read_hardcopy_type() {
  constexpr int kHardcopyTypeLength = 5;
  grf::HardcopyParam& h = *state().grf.hardcopy;
  // Cleared before the read, and both branches below set the type and the VTU switch together, so
  // nothing survives from an earlier run.
  h.hardcopy_type = FixedText<5>("");
  std::string type = blank_pad("", kHardcopyTypeLength);
  int status = 0;
  qsl_getstring_soft("m.hardcopy_type", type, status, kHardcopyTypeLength);
  if (status != 0) type = blank_pad("", kHardcopyTypeLength);
  if (to_lower(type, 3) == "vtu") {
    h.hardcopy_type = FixedText<5>("");
    h.vtu_output = 1;
  } else {
    h.hardcopy_type = FixedText<5>(type);
    h.vtu_output = 0;
  }
}

// Has to follow the filling of gpar and ipar, whose values are copied here. The history slot takes
// the group and entry passed as arguments, whereas the table cell is found from the call's own.
void record_calc(const CalcCall& call, int slot, std::string_view history_name, int group,
                 int entry) {
  control().model_part_idx = slot;
  model::CadParamHistory::Slot& s = state().model.cad_history->slot(slot);
  s.name = history_name;
  s.group = group;
  s.entry = entry;
  // The history slot is already written at this point; a place outside the tables skips only the
  // cell, whose index would otherwise be computed from invalid numbers.
  if (call.group < 1 || call.group > model::kCadGroups || call.entry < 1 ||
      call.entry > model::kCadEntries)
    return;
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(call.group, call.entry);
  for (std::size_t i = 0; i < 3; ++i) t.gvalue[i][cell] = call.gpar[i];
  t.ivalue[0][cell] = call.ipar[0];
  t.ivalue[1][cell] = call.ipar[1];
  t.ivalue[2][cell] = 0;
}

}  // namespace quelm::qsl
