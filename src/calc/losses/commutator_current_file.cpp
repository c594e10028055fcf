#include "calc/losses/commutator_current_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/loss_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/se_drawing.h"
#include "model/materials/data_file_finder.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace commutator_current_file_detail {
namespace {

constexpr const char* kNoEof = "Error in File-data, no EOF (end of File)";
constexpr float kComTiny = 1e-10f;
constexpr int kComBlack = 8;

enum class Got { Ok, End, Bad };
template <class T>
Got get(int unit, T& value) {
  const int ios = io::read_list(unit, value);
  if (ios == io::kIostatOk) return Got::Ok;
  return ios < 0 ? Got::End : Got::Bad;
}

struct ComFile {
  std::vector<int> keys;  // the NW windings, then the M extra ones
  int nw = 0, extra = 0;
  std::vector<float> angles;
  float period = 0.0f, skew = 0.0f;
  int nskew = 0;
};

// A number that is not finite ends the reading with the file's line: a phase, period or skew
// that is none would give a field that is none.
int not_finite(int unit, std::string& message) {
  message = "Error in File-data, a number is not finite (" + io::file_position_text(unit) + ")";
  return 1;
}

// The older layout: the values of the angle section are period, skew angle and skew steps.
// False when the skew steps are no count (beyond the range of a count, or not a number).
bool older_layout(ComFile& f, const std::vector<float>& read) {
  f.period = read.size() > 0 ? read[0] : 0.0f;
  f.skew = read.size() > 1 ? read[1] : 0.0f;
  const float steps = read.size() > 2 ? read[2] : 0.0f;
  if (!(std::fabs(steps) < 2.0e9f)) return false;
  f.nskew = static_cast<int>(steps);
  std::fill(f.angles.begin(), f.angles.end(), 0.0f);
  // The series windings after the skew steps, their count and keys, as the newer layout reads
  // them: a count that is no whole number above 0 names none, a key that is none drops them
  // all, and a key the file does not give fails the search.
  const auto whole = [](float v) { return std::fabs(v) < 2.0e9f && v == std::trunc(v); };
  if (read.size() <= 3 || !whole(read[3]) || read[3] < 1.0f) return true;
  const int m = static_cast<int>(read[3]);
  f.extra = m;
  if (m > kMaxRunWindings - f.nw) return true;  // more than the tables hold: refused by the caller
  for (int i = 0; i < m; ++i) {
    const std::size_t at = 4 + static_cast<std::size_t>(i);
    if (at < read.size() && !whole(read[at])) {
      f.extra = 0;
      f.keys.resize(static_cast<std::size_t>(f.nw));
      return true;
    }
    f.keys.push_back(at < read.size() ? static_cast<int>(read[at]) : 0);
  }
  return true;
}

// The optional lines after the period: skew angle, skew steps, extra windings and their keys.
// Returns 0, or 1 with the message for a skew angle that is not finite.
int read_optional(int unit, ComFile& f, std::string& message) {
  f.skew = 0.0f;
  f.nskew = 0;
  if (get(unit, f.skew) != Got::Ok) return 0;
  if (!std::isfinite(f.skew)) return not_finite(unit, message);
  if (get(unit, f.nskew) != Got::Ok) return 0;
  if (std::fabs(f.skew) < kComTiny) f.nskew = 0;
  int m = 0;
  if (get(unit, m) != Got::Ok || m <= 0) return 0;
  f.extra = m;
  if (m > kMaxRunWindings - f.nw) return 0;  // more than the tables hold: refused by the caller
  for (int i = 0; i < m; ++i) {
    int key = 0;
    const Got g = get(unit, key);
    if (g == Got::Bad) {
      f.extra = 0;
      f.keys.resize(static_cast<std::size_t>(f.nw));
      return 0;
    }
    f.keys.push_back(g == Got::Ok ? key : 0);  // keys not read fail the search
  }
  return 0;
}

// A period of the movement above 0; 0, or 1 with the message.
int period_above_zero(const ComFile& f, std::string& message) {
  if (f.period > 0.0f) return 0;
  message = "2X TAUPOL <= 0.0 ";
  return 1;
}

// The armature and series windings together within the tables; 0, or 1 with the message.
int within_tables(const ComFile& f, std::string& message) {
  // The sum in a wider integer: an extra count near the largest integer would overflow it.
  const long total = static_cast<long>(f.nw) + f.extra;
  if (total <= kMaxRunWindings) return 0;
  message = io::fmt_string("(A,I5,A)", "Number of windings",
                           static_cast<int>(std::min<long>(total, 2147483647L)), "exceeds limits");
  return 1;
}

// The older layout of the values read; 0, or 1 with the message. Its period follows the same
// rule as the newer layout's: one of 0 or below (or none, for a file that ends after its keys)
// would move the rotor by nothing.
int older_layout_read(ComFile& f, const std::vector<float>& read, std::string& message) {
  if (!older_layout(f, read)) {
    message = "Error in File-data, skew steps";
    return 1;
  }
  if (period_above_zero(f, message) != 0) return 1;
  return within_tables(f, message);
}

// Returns 0 or 1 with the message.
int read_records(int unit, ComFile& f, std::string& message) {
  int nw = 0;
  Got g = get(unit, nw);
  if (g != Got::Ok) {
    message = g == Got::End ? kNoEof : "Error in File-data, No of windgs";
    return 1;
  }
  if (nw <= 1) {
    message = io::fmt_string("(A,I5,A)", "Number of windings", nw, "less or equal 1");
    return 1;
  }
  if (nw > kMaxRunWindings) {
    message = io::fmt_string("(A,I5,A)", "Number of windings", nw, "exceeds limits");
    return 1;
  }
  f.nw = nw;
  for (int i = 0; i < nw; ++i) {
    int key = 0;
    g = get(unit, key);
    if (g != Got::Ok) {
      message = g == Got::End ? kNoEof : "Error in File-data, windgs keys not integer";
      return 1;
    }
    f.keys.push_back(key);
  }
  f.angles.assign(static_cast<std::size_t>(nw), 0.0f);
  std::vector<float> read;
  for (int i = 0; i < nw; ++i) {
    float a = 0.0f;
    g = get(unit, a);
    if (g == Got::End) return older_layout_read(f, read, message);
    if (g == Got::Bad) break;
    if (!std::isfinite(a)) return not_finite(unit, message);
    read.push_back(a);
    f.angles[static_cast<std::size_t>(i)] = a;
  }
  g = get(unit, f.period);
  if (g == Got::End) return older_layout_read(f, read, message);
  if (g == Got::Bad) {
    message = "Error in File-data, tot. period";
    return 1;
  }
  if (!std::isfinite(f.period)) return not_finite(unit, message);
  if (period_above_zero(f, message) != 0) return 1;
  if (read_optional(unit, f, message) != 0) return 1;
  return within_tables(f, message);
}

// The rows of the file's windings; 0, or 1 for a key that names no winding.
int set_up(const ComFile& f, std::string& message) {
  ShapeSetup& su = loss_state().shape_setup;
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int count = model::get_numwb();
  for (std::size_t i = 0; i < f.keys.size(); ++i) {
    bool found = false;
    for (int j = 0; j < count && !found; ++j) {
      int wb = 0;
      model::WbFields w;
      model::read_wb(j == 0 ? model::kFirstRecord : model::kNextRecord, wb, w);
      if (wb != f.keys[i]) continue;
      found = true;
      std::vector<std::int32_t> subregions;
      model::get_wb_sr(wb, subregions);
      ShapeSetupRow row;
      row.key = wb;
      row.colour = w.col;
      row.amplitude = w.cur_re;
      row.current_im = w.cur_im;
      row.turns = model::winding_turns_per_side(w.nturns, subregions);
      su.rows.push_back(row);
      t.keys[i] = wb;
      t.kind[i] = kSrcWinding;
      t.amplitude[i] = w.cur_re;
      t.turns[i] = row.turns;
      t.phases[i] = i < f.angles.size() ? f.angles[i] : 0.0f;
      if (std::fabs(w.cur_re) > kComTiny || std::fabs(w.cur_im) > kComTiny) su.excitation_flag = 1;
      if (w.cur_re == 0.0f) model::draw_wdg_fill(wb, kComBlack);
    }
    if (!found) {
      message = io::fmt_string("(A,I5,A)", "Winding-Key: ", f.keys[i], "  does not exist");
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace commutator_current_file_detail

int read_com_file(std::string& file_name, std::string& message) {
  using namespace commutator_current_file_detail;
  ShapeSetup& su = loss_state().shape_setup;
  su.rows.clear();
  su.extra_count = 0;
  su.excitation_flag = 0;
  MultiWdgTab& t = *state().calc.multi_wdg;
  t.key_count = t.count_pos = 0;
  t.phases.fill(0.0f);
  if (model::get_numwb() == 0) {
    message = "No windings defined";
    return 2;
  }
  std::string path, base;
  const int found = model::find_data_file(file_name, model::kFindCommutator, path, base, message);
  if (found != 0) return found;
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit < 0) {
    message = " File not found: " + path;
    return 1;
  }
  ComFile f;
  int status = read_records(unit, f, message);
  // A line the unit refused (longer than the bound of every text read) is named with the
  // reader's words, also among the optional lines, which a value that is no number ends.
  if (io::file_line_refused(unit)) {
    message = io::file_read_refusal(unit, status != 0 ? message : "Error in File-data");
    status = 1;
  }
  io::file_close_keep(unit);
  if (status == 0) status = set_up(f, message);
  if (status != 0) {
    write_mess(message);
    return status;
  }
  MachineParam& mp = *state().base.machine;
  mp.move_period = f.period;
  mp.skew_angle = f.skew;
  mp.nskew = f.nskew;
  t.key_count = t.count_pos = f.nw;
  su.extra_count = f.extra;
  state().calc.multi_ctrl->num_windings = f.nw;
  return 0;
}

}  // namespace quelm::calc
