#include "model/windings/poc_file.h"

#include <algorithm>
#include <initializer_list>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "io/files/dir_file_names.h"
#include "model/runs/multi_ctrl.h"
#include "io/files/file_questions.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/number_field.h"
#include "io/units/unit_table.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/cadfe_mask.h"
#include "model/windings/phase_axes.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_library.h"
#include "base/paths.h"

namespace quelm::model {

namespace {

constexpr const char* kNoWindings = " This model has no windings ";
constexpr std::size_t kShapeLine = 5;
constexpr std::size_t kShapeRead = 10;
constexpr float kDefaultLinPeriod = 100.0f;
constexpr float kMinSkew = 1e-6f;
// Each step of the six-step shape (re6) rises over this part of the period: 1/180 of it, two
// electrical degrees of a rotating machine's period.
constexpr float kRe6RampDivisor = 180.0f;

struct ShapeName {
  int code;
  const char* name;
};
constexpr ShapeName kShapes[] = {{kShapeCon, "con"}, {kShapeRec, "rec"}, {kShapeSin, "sin"},
                                 {kShapeCos, "cos"}, {kShapeRe6, "re6"}, {kShapeHar, "har"},
                                 {kShapeFun, "fun"}, {kShapeSpe, "spe"}, {kShapeExp, "exp"},
                                 {kShapeEx2, "ex2"}, {kShapeInf, "inf"}};

// The shape code of a word; `known` false for a word that is not in the table.
int shape_code(std::string_view word, bool& known) {
  known = true;
  for (const ShapeName& s : kShapes) {
    if (word == s.name) return s.code;
  }
  if (word == "hsp") return kShapeHsp;
  known = false;
  return kShapeSin;
}

// The three-letter word of a shape code, hsp among them.
std::string shape_word_of(int code) {
  return code == kShapeHsp ? std::string("hsp") : poc_shape_name(code);
}

// Writes a new file: `count` on the count line, the windings `keys` at `angles`, the period,
// the shape (its "(A5)" line) and the skew of the machine data.
void write_new_file(int unit, int count, std::vector<int> keys, std::vector<float> angles,
                    float period, const std::string& shape) {
  const MachineParam& mp = *state().base.machine;
  PocFileData d;
  d.num_windings = count;
  d.keys = std::move(keys);
  d.angles = std::move(angles);
  d.period = period;
  bool known = false;
  d.shape = shape_code(shape, known);
  d.shape_word = shape;
  d.shape_line = kShapeLine;
  d.skew_angle = mp.skew_angle;
  d.nskew = mp.nskew;
  write_poc_records(unit, d);
}

// Opens the file as a new text file; -1 when it cannot be opened.
int open_new(const std::string& name) {
  int unit = -1;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  return unit;
}


// The name proposed by the writers: the default directory, the model name and ".poc".
std::string proposed_name() {
  std::string dir(kCurrentDir);
  return dir + io::output_stem() + ".poc";
}

int poles() { return 2 * state().base.machine->num_pol_pair; }


// ---- Reading --------------------------------------------------------------------------------

// The values a line holds, separated by blanks, tabs or commas.
std::size_t values_on(std::string_view line) {
  std::size_t n = 0;
  bool in_value = false;
  for (const char c : line) {
    const bool separator = c == ' ' || c == '\t' || c == ',' || c == '\r';
    if (!separator && !in_value) ++n;
    in_value = !separator;
  }
  return n;
}

// One record of the file read in free format: the items from the next lines that are not
// blank, as many lines as they take. The last line taken holds no value beyond them: a line of
// another record (after a doubled or a missing line) is Bad, not read for its first values and
// the rest dropped. An end of file is End.
enum class Got { Ok, End, Bad };
template <class... A>
Got get(int unit, A&&... items) {
  std::string text, line;
  std::size_t values = 0;
  while (values < sizeof...(items)) {
    const int ios = state().io.units->read_line(unit, line);
    if (ios != io::kIostatOk) return ios < 0 ? Got::End : Got::Bad;
    values += values_on(line);
    text += line + " ";
  }
  if (values != sizeof...(items)) return Got::Bad;
  return io::read_string_list(text, std::forward<A>(items)...) == io::kIostatOk ? Got::Ok
                                                                                 : Got::Bad;
}

// A line after the current shape's records that does not hold its one value (the skew angle,
// the skew steps or the phases-fixed flag): the file holds other lines than its counts say.
void skew_refused(int unit, int& status, std::string& msg) {
  msg = "Error in File-data, skew angle, steps or phases flag: one value per line";
  if (!io::file_line_refused(unit)) msg += " (" + io::file_position_text(unit) + ")";
  status = 1;
}

// A file that ends at a line that must be there is refused: what was read of it would set up
// part of the windings only.
bool ended(int& status, std::string& msg) {
  msg = "Error in File-data, no EOF (end of File)";
  status = 1;
  return false;
}

// The values just read are finite; otherwise the file is refused at their line: a phase angle,
// period or current that is not a number would give a field that is none.
bool finite(int unit, std::initializer_list<float> values, int& status, std::string& msg) {
  for (float v : values) {
    if (std::isfinite(v)) continue;
    msg = "Error in File-data, a number is not finite (" + io::file_position_text(unit) + ")";
    status = 1;
    return false;
  }
  return true;
}

void rec_points(PocFileData& d) {
  float t = d.period;
  std::vector<float> x(10);
  x[0] = 0.0f;
  x[1] = t / 12.0f;
  x[2] = x[1];
  x[3] = x[2] + t / 3.0f;
  x[4] = x[3];
  x[5] = x[4] + t / 6.0f;
  x[6] = x[5];
  x[7] = x[6] + t / 3.0f;
  x[8] = x[7];
  x[9] = t;
  d.point_x = x;
  d.point_y = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f};
}

void re6_points(PocFileData& d) {
  float t = d.period;
  float step = t / kRe6RampDivisor, half = step / 2.0f, s = t / 6.0f;
  std::vector<float> x(14);
  x[0] = 0.0f;
  x[1] = half;
  float b = s - half;
  x[2] = b;
  x[3] = b + step;
  for (int k = 2; k <= 5; ++k) {
    b = b + s;
    x[static_cast<std::size_t>(2 * k)] = b;
    x[static_cast<std::size_t>(2 * k + 1)] = b + step;
  }
  x[12] = t - half;
  x[13] = t;
  d.point_x = x;
  d.point_y = {0.0f,  0.5f,  0.5f,  1.0f,  1.0f,  0.5f,  0.5f,
               -0.5f, -0.5f, -1.0f, -1.0f, -0.5f, -0.5f, 0.0f};
}

// Harmonics of har (amplitude, phase) and hsp (order, amplitude, phase). Returns false with the
// status set when the reading is to end.
bool read_harmonics(int unit, PocFileData& d, int& status, std::string& msg) {
  int n = 0;
  Got g = get(unit, n);
  if (g == Got::End) return ended(status, msg);
  if (g == Got::Bad) {
    msg = "Error in File-data, only one per line, numeric";
    status = 1;
    return false;
  }
  if (n > kPocMaxHarmonics) {
    msg = "Error in File-data, No of harmonics > 119";
    status = 1;
    return false;
  }
  if (n < 1) {
    d.shape = kShapeSin;
    return true;
  }
  d.harmonics = n;
  d.point_x.assign(static_cast<std::size_t>(n), 0.0f);
  d.point_y.assign(static_cast<std::size_t>(n), 0.0f);
  if (d.shape == kShapeHsp) d.harmonic_order.assign(static_cast<std::size_t>(n), 0);
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    float order = 0.0f;
    if (d.shape == kShapeHsp) {
      g = get(unit, order, d.point_y[k], d.point_x[k]);
    } else {
      g = get(unit, d.point_y[k], d.point_x[k]);
    }
    if (g == Got::End) return ended(status, msg);
    if (g == Got::Bad) {
      msg = "Error in File-data, harmonics values";
      status = 1;
      return false;
    }
    if (!finite(unit, {order, d.point_y[k], d.point_x[k]}, status, msg)) return false;
    if (d.shape == kShapeHsp) {
      // An order beyond every integer is no harmonic order.
      if (!(std::fabs(order) < 2147483520.0f)) {
        msg = "Error in File-data, harmonics values (" + io::file_position_text(unit) + ")";
        status = 1;
        return false;
      }
      d.harmonic_order[k] = static_cast<int>(std::lround(order));
    }
  }
  return true;
}

// The per-winding tables of fun and inf.
bool read_tables(int unit, PocFileData& d, bool phases_zero, int& status, std::string& msg) {
  d.phases_fixed = std::all_of(d.angles.begin(), d.angles.end(), [](float a) { return a == 0.0f; });
  int m = 0;
  Got g = get(unit, m);
  if (g == Got::End) return ended(status, msg);
  if (g == Got::Bad) {
    msg = "Error in File-data, only one per line, numeric";
    status = 1;
    return false;
  }
  if (m > kPocMaxPoints) {
    msg = io::fmt_string("(A,I5,A)", "Number of approx-steps", m, " > limit: 800");
    status = 1;
    return false;
  }
  if (m < 2) {
    msg = io::fmt_string("(A,I5,A)", "Number of approx-steps ", m, "too small");
    status = 1;
    return false;
  }
  if (d.num_windings > kPocMaxTableWindings) {
    msg = io::fmt_string("(A,I5,A)", "Number of windings", d.num_windings,
                         " with tables > limit: 50");
    status = 1;
    return false;
  }
  auto n = static_cast<std::size_t>(std::max(d.num_windings, 1));
  d.curve_x.assign(n, std::vector<float>(static_cast<std::size_t>(m), 0.0f));
  d.curve_y.assign(n, std::vector<float>(static_cast<std::size_t>(m), 0.0f));
  bool own_tables = false;
  for (std::size_t w = 0; w < n; ++w) {
    if (w != 0 && !phases_zero) continue;
    if (w != 0) own_tables = true;
    for (std::size_t s = 0; s < static_cast<std::size_t>(m); ++s) {
      g = get(unit, d.curve_x[w][s], d.curve_y[w][s]);
      if (g == Got::End) return ended(status, msg);
      if (g == Got::Bad) {
        msg = "Error in File-data, only two per line, numeric";
        status = 1;
        return false;
      }
      if (!finite(unit, {d.curve_x[w][s], d.curve_y[w][s]}, status, msg)) return false;
    }
  }
  if (!own_tables) {
    for (std::size_t w = 1; w < n; ++w) {
      d.curve_x[w] = d.curve_x[0];
      d.curve_y[w] = d.curve_y[0];
    }
  }
  d.period = d.curve_x[0].back();
  d.curve_points.assign(n, m);
  return true;
}

void read_records(int unit, int required_kind, int single, PocFileData& d, int& status,
                  std::string& msg) {
  int n = 0;
  Got g = get(unit, n);
  if (g == Got::End) return (void)ended(status, msg);
  if (g == Got::Bad) {
    msg = "Error in File-data, No of windgs";
    status = 1;
    return;
  }
  if (n > kPocMaxWindings) {
    msg = io::fmt_string("(A,I5,A)", "Number of windings", n, "exceeds limits");
    status = 1;
    return;
  }
  if (single != 0 && n >= 2) {
    write_mess(io::fmt_string("(A,I5,A)", "Number of windings", n, "  greater one"));
  }
  d.num_windings = n;
  auto count = static_cast<std::size_t>(std::max(n, 0));
  d.keys.assign(count, 0);
  d.angles.assign(count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    g = get(unit, d.keys[i]);
    if (g == Got::End) return (void)ended(status, msg);
    if (g == Got::Bad) {
      msg = "Error in File-data, windgs keys";
      status = 1;
      return;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    g = get(unit, d.angles[i]);
    if (g == Got::End) return (void)ended(status, msg);
    if (g == Got::Bad) {
      msg = "Error File-data,phase of currents, make new in wgdb";
      status = 1;
      return;
    }
    if (!finite(unit, {d.angles[i]}, status, msg)) return;
  }
  g = get(unit, d.period);
  if (g == Got::End) return (void)ended(status, msg);
  if (g == Got::Bad) {
    msg = "Error in File-data, tot. period";
    status = 1;
    return;
  }
  if (!finite(unit, {d.period}, status, msg)) return;
  if (d.period <= 0.0f) {
    msg = "2*POLEWITH  smaller than zero in poc-File";
    status = 1;
    return;
  }

  std::string line;
  int ios = io::read_fmt(unit, "(A10)", io::text_ref(line, static_cast<int>(kShapeRead)));
  if (ios < 0) return (void)ended(status, msg);
  if (ios > 0) {
    msg = "Error in File-data, not format A5";
    status = 1;
    return;
  }
  // A number where the shape stands: a line before it is doubled or missing, and every value
  // read would be shifted by one.
  double number = 0.0;
  if (io::read_number_field(line, number) == io::NumberField::kNumber) {
    msg = "Error in File-data, the number " + number_text(number) +
          " stands where the current shape is expected (" + io::file_position_text(unit) + ")";
    status = 1;
    return;
  }
  line = blank_pad(line, kShapeRead);
  std::size_t first = line.find_first_not_of(' ');
  std::string word = blank_pad(first == std::string::npos ? "" : line.substr(first), 3);
  d.shape_word = word;
  if (trimmed(word).empty()) {
    msg = "Text on line 9 : \"" + word + "\" wrong, <> : sin,cos,fun,rec,re6,har,con,inf,spe";
    status = 1;
    return;
  }
  bool known = false;
  d.shape = shape_code(word, known);
  if (required_kind != 0 && required_kind != d.shape) {
    msg = "Kind" + poc_shape_name(required_kind) + "  " + " requested ne" +
          poc_shape_name(d.shape) + "  " + "in poc-file";
    status = 1;
    return;
  }
  bool phases_zero = count >= 1 && std::all_of(d.angles.begin() + 1, d.angles.end(),
                                               [](float a) { return a == 0.0f; });

  switch (d.shape) {
    case kShapeRec:
      rec_points(d);
      break;
    case kShapeRe6:
      re6_points(d);
      break;
    case kShapeHar:
    case kShapeHsp:
      if (!read_harmonics(unit, d, status, msg)) return;
      break;
    case kShapeFun:
    case kShapeInf:
      if (!read_tables(unit, d, phases_zero, status, msg)) return;
      break;
    default:
      break;
  }

  // The skew lines are optional: the end of the file ends them; a line that is there holds its
  // one value.
  d.skew_angle = 0.0f;
  g = get(unit, d.skew_angle);
  if (g == Got::Bad) return skew_refused(unit, status, msg);
  if (g == Got::Ok && !finite(unit, {d.skew_angle}, status, msg)) return;
  if (g != Got::Ok) {
    d.skew_angle = 0.0f;
    d.nskew = 0;
  } else if ((g = get(unit, d.nskew)) != Got::Ok) {
    d.nskew = 0;
    if (g == Got::Bad) return skew_refused(unit, status, msg);
  } else {
    bool fixed = false;
    g = get(unit, fixed);
    if (g == Got::Bad) return skew_refused(unit, status, msg);
    if (g == Got::Ok) {
      d.phases_fixed = fixed;
      if (std::fabs(d.skew_angle) < kMinSkew) d.nskew = 0;
    }
  }
  if (d.shape != kShapeFun && d.shape != kShapeInf) d.curve_points.assign(count, 1);
}

// The mask legend of the interactive writer, rows 5 to 14.
std::array<std::string, 10> poc_legend(int machine_type) {
  bool rotating = machine_type <= kMachineRotating;
  return {" Number of Poles 2p",
          rotating ? " Rot-Motor:  0.0" : " Lin-Motor: 2 x pol width  [mm]",
          rotating ? " Skew angle [Deg]" : " Skew displacement   [mm]",
          " No of skew steps:> 0:finite, 0:infinite",
          " Current shape: sinus, cosinus ....",
          "",
          "  ( sinus   = 2  cosinus = 3",
          "    rect3   = 1",
          "    rect6   = 4",
          "    con     = 0 )"};
}

// Records the call in slot 4 of the template history, so that the script export can repeat it.
void record_poc_history(const std::array<std::string, 10>& legend, const PocMaskValues& v) {
  constexpr int kSlot = 4;
  CadParamHistory::Slot& h = state().model.cad_history->slot(kSlot);
  h.name = "gen_pocfile";
  h.group = 13;
  h.entry = 2;
  h.labels[0].blank();
  for (std::size_t i = 0; i < legend.size(); ++i) h.labels[i + 1] = legend[i];
  h.values.fill(0.0f);
  h.values[1] = v.poles;
  h.values[2] = v.lin_period;
  h.values[3] = v.skew;
  h.values[4] = v.skew_steps;
  h.values[5] = v.shape;
}

}  // namespace

std::string poc_shape_name(int code, std::size_t length) {
  for (const ShapeName& s : kShapes) {
    if (s.code == code) return blank_pad(s.name, length);
  }
  return std::string(length, ' ');
}

std::string excitation_file_name(std::string_view chosen, int poles, std::string_view extension) {
  std::string name(trimmed(chosen));
  if (poles >= 1000 || name.size() < 4) return name;
  return name.substr(0, name.size() - 4) + "_" + std::to_string(poles) + "p." + std::string(extension);
}

std::string poc_file_name(std::string_view chosen, int poles) {
  return excitation_file_name(chosen, poles, "poc");
}

KeepModelName::KeepModelName() : saved_(state().io.model_file->model_name) {}
KeepModelName::~KeepModelName() { state().io.model_file->model_name = saved_; }

std::string apply_poc_mask_values(PocMaskValues& v) {
  MachineParam& mp = *state().base.machine;
  float period = 0.0f;
  if (v.poles < 1.0f) {
    v.poles = 2.0f;
    mp.num_pol_pair = 1;
    period = 360.0f;
  } else {
    mp.num_pol_pair = static_cast<int>(std::lround(v.poles / 2.0f));
    period = 720.0f / v.poles;
  }
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  if (control().coord_system == kCoordPolar) {
    mc.linear_flag = 0;
  } else {
    mc.linear_flag = 1;
    if (v.lin_period > 0.0f) {
      period = v.lin_period;
    } else {
      v.lin_period = kDefaultLinPeriod;
      period = kDefaultLinPeriod;
    }
  }
  mp.skew_angle = std::fabs(v.skew);
  mp.nskew = static_cast<int>(std::lround(v.skew_steps));
  mp.move_period = period;
  int code = static_cast<int>(std::lround(v.shape));
  return (code >= kShapeCon && code <= kShapeRe6) ? poc_shape_name(code) : std::string("sin");
}

void create_poc_file(int& num_windings) {
  KeepModelName keep;
  num_windings = get_numwb();
  if (num_windings == 0) {
    write_mess_at(23, 1, 0, kNoWindings);
    return;
  }
  int machine_type = 0;
  select_windings(machine_type, 1, 1);

  const MachineParam& mp = *state().base.machine;
  PocMaskValues values;
  values.poles = static_cast<float>(2 * mp.num_pol_pair);
  values.skew = mp.skew_angle;
  values.skew_steps = static_cast<float>(mp.nskew);
  control().model_part_idx = 4;
  std::array<std::string, 10> legend = poc_legend(machine_type);
  if (cadfe_attended()) {
    cadfe_open("   Generation OF POC-file", legend);
    float* fields[] = {&values.poles, &values.lin_period, &values.skew, &values.skew_steps,
                       &values.shape};
    for (int k = 0; k < 5; ++k) cadfe_show(k + 2, *fields[k]);
    // The two pole pitches are asked of linear machines only.
    for (int k = 0; k < 5; ++k) {
      if (k != 1 || control().coord_system != kCoordPolar) cadfe_read(k + 2, *fields[k]);
    }
  }
  std::string shape = apply_poc_mask_values(values);
  record_poc_history(legend, values);

  // The name proposed is the one written (with the pole count), so that the dialog asks about
  // the file it would overwrite.
  std::string name = poc_file_name(proposed_name(), poles());
  int status = 0;
  io::file_questions().name_output_file(name, "poc", status);
  if (status != 0) return;
  name = std::string(trimmed(name));

  WindingState& ws = windings();
  SavedWdgTab& sw = ws.saved;
  if (sw.num_saved_wdgs < 1) {
    ws.coil_sides.num_coil_sides = 0;
    return;
  }
  std::vector<int> keys;
  std::vector<float> angles;
  calc_phase_axes(0, 0, keys, angles);

  int unit = open_new(name);
  if (unit < 0) return;
  const bool chosen = sw.num_sel_wdgs != 0;
  const int count = chosen ? sw.num_sel_wdgs : sw.num_saved_wdgs;
  std::vector<int> written;
  std::vector<float> phases;
  for (int i = 0; i < count; ++i) {
    const int key = chosen ? sw.sel_wdg_keys[static_cast<std::size_t>(i)]
                           : sw.sw_key[static_cast<std::size_t>(i)];
    float phi = 0.0f;
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end()) phi = angles[static_cast<std::size_t>(it - keys.begin())];
    if (phi > 360.0f) phi -= 360.0f;
    if (phi < 0.0f) phi += 360.0f;
    written.push_back(key);
    phases.push_back(phi);
  }
  write_new_file(unit, count, std::move(written), std::move(phases), mp.move_period, shape);
  io::file_close_keep(unit);
}

void lua_poc_generation(int& status, std::string& msg) {
  if (control().ndchn_with_nodes == 0) return;  // contour preview only
  KeepModelName keep;
  if (get_numwb() == 0) {
    msg = kNoWindings;
    status = 1;
    return;
  }
  MachineParam& mp = *state().base.machine;
  if (mp.num_pol_pair < 1) {
    // A period of 360 / 0 degrees would be written otherwise.
    msg = " Number of poles 2p = 0: no poc-file written ";
    status = 1;
    return;
  }
  float period = 360.0f / static_cast<float>(mp.num_pol_pair);
  mp.move_period = period;

  std::string name = poc_file_name(proposed_name(), poles());
  io::file_questions().name_output_file(name, "poc", status);
  if (status != 0) return;
  name = std::string(trimmed(name));

  int unit = open_new(name);
  if (unit < 0) {
    msg = " poc-file cannot be opened ";
    status = 1;
    return;
  }
  std::vector<int> keys;
  std::vector<float> angles;
  calc_phase_axes(0, 0, keys, angles);
  write_new_file(unit, windings().saved.num_saved_wdgs, std::move(keys), std::move(angles), period,
                 "sin");
  io::file_close_keep(unit);
}

void create_poc_file_qsl(int& status, std::string& name) {
  status = 0;
  const MachineParam& mp = *state().base.machine;
  if (mp.num_pol_pair < 1) {
    status = 1;
    return;
  }
  std::string file =
      poc_file_name(io::output_stem() + ".poc", poles());
  int unit = open_new(file);
  if (unit < 0) {
    status = 1;
    return;
  }
  name = file;
  write_new_file(unit, 3, {1, 2, 3}, {0.0f, 120.0f, 240.0f},
                 360.0f / static_cast<float>(mp.num_pol_pair), "sin");
  windings().saved.num_saved_wdgs = 3;
  io::file_close_keep(unit);
}

void read_poc_file(std::string_view path, int required_kind, int single, PocFileData& data,
                   int& status, std::string& msg) {
  data = PocFileData{};
  status = 0;
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit < 0) {
    status = 2;
    msg = " poc-file cannot be opened ";
    return;
  }
  read_records(unit, required_kind, single, data, status, msg);
  // A line the unit refused (longer than the bound of every text read) is named with the
  // reader's words: they alone would tell of a value that is not there.
  if (io::file_line_refused(unit)) {
    msg = io::file_read_refusal(unit, status != 0 ? msg : "Error in File-data");
    status = 1;
  }
  if (status != 0) write_mess(msg);
  io::file_close_keep(unit);
}

void write_poc_records(int unit, const PocFileData& d) {
  io::write_list(unit, d.num_windings);
  for (int key : d.keys) io::write_list(unit, key);
  // The reader takes a table per winding when the angles of windings 2 to n are all 0: tables
  // of their own are written under such angles (their tables carry the windings' phases), and
  // angles of 0 get a table per winding even where the tables are alike.
  const bool tables_shape = d.shape == kShapeFun || d.shape == kShapeInf;
  bool own_tables = false;
  if (tables_shape && d.curve_x.size() == d.curve_y.size()) {
    for (std::size_t w = 1; w < d.curve_x.size(); ++w)
      own_tables = own_tables || d.curve_x[w] != d.curve_x[0] || d.curve_y[w] != d.curve_y[0];
  }
  std::vector<float> angles = d.angles;
  for (std::size_t i = 1; own_tables && i < angles.size(); ++i) angles[i] = 0.0f;
  for (float phi : angles) io::write_list(unit, phi);
  io::write_list(unit, d.period);
  // The word of the shape held: a harmonic file of no harmonics was read as a sine and has no
  // harmonic lines to write.
  bool known = false;
  const std::string word = blank_pad(d.shape_word, 3);
  const bool word_fits = shape_code(word, known) == d.shape && known;
  const std::string shape = word_fits ? word : shape_word_of(d.shape);
  if (d.shape_line == kShapeLine) {
    io::write_fmt(unit, "(A5)", blank_pad(shape, kShapeLine));
  } else {
    io::write_fmt(unit, "(A3)", shape);
  }
  if (d.shape == kShapeHar || d.shape == kShapeHsp) {
    io::write_list(unit, d.harmonics);
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(d.harmonics, 0)); ++k) {
      if (d.shape == kShapeHsp) {
        io::write_list(unit, d.harmonic_order[k], d.point_y[k], d.point_x[k]);
      } else {
        io::write_list(unit, d.point_y[k], d.point_x[k]);
      }
    }
  } else if (tables_shape && !d.curve_x.empty()) {
    const bool phases_zero =
        d.angles.size() >= 2 &&
        std::all_of(d.angles.begin() + 1, d.angles.end(), [](float a) { return a == 0.0f; });
    const std::size_t tables = own_tables || phases_zero ? d.curve_x.size() : 1;
    io::write_list(unit, static_cast<int>(d.curve_x[0].size()));
    for (std::size_t w = 0; w < tables; ++w) {
      for (std::size_t s = 0; s < d.curve_x[w].size(); ++s)
        io::write_list(unit, d.curve_x[w][s], d.curve_y[w][s]);
    }
  }
  io::write_list(unit, d.skew_angle);
  io::write_list(unit, d.nskew);
  // The phases-fixed line where the lines before it read otherwise: without it the phases are
  // fixed for a table shape whose angles are all 0 (its tables carry them) and free for any
  // other file.
  const bool reads_fixed =
      tables_shape && std::all_of(angles.begin(), angles.end(), [](float a) { return a == 0.0f; });
  if (d.phases_fixed != reads_fixed) io::write_list(unit, d.phases_fixed);
}

}  // namespace quelm::model
