/*
 * Writes the histories kept in `ts_state` as text tables, one record per call, opening and closing
 * the files each time. The header and the records take their winding columns from the same walk
 * over the groups in `ts_system`, which keeps them aligned as long as the groups stay the same
 * during a run. A step must therefore be in the histories before it is written.
 */
#include "ts/ts_result_files.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_groups.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {

constexpr std::size_t kGroupsLineBuffer = 512;
constexpr std::size_t kGroupLineBuffer = 1016;
constexpr std::size_t kColumnLineBuffer = 3000;

std::string i3(int v) { return io::fmt_string("(I3)", static_cast<std::int32_t>(v)); }
// A float in this format needs at most 13 of the 14 characters, sign included, so neighbouring
// numbers stay separated by a blank.
std::string e14(float v) { return io::fmt_string("(E14.6)", v); }

// The line grows piece by piece and keeps its first `buffer` characters.
void rf_join(std::string& line, std::string_view piece, std::size_t buffer) {
  line += piece;
  if (line.size() > buffer) line.resize(buffer);
}

// The windings of the groups in group order.
std::vector<int> rf_windings(int groups) {
  // Both loops stop at the fixed table sizes as well as at the counts, so a larger count never
  // reads beyond the group tables.
  const TsGroups& g = ts_system().groups;
  std::vector<int> keys;
  for (int p = 1; p <= groups && p <= kTsGroupSlots; ++p)
    for (int k = 1; k <= g.nwdg[static_cast<std::size_t>(p - 1)] && k <= kTsGroupWindings; ++k)
      keys.push_back(g.at(p, k));
  return keys;
}

// Steps count from 1; one outside the history reads as 0 instead of failing.
float rf_hist(const std::vector<float>& a, int s) {
  return s >= 1 && static_cast<std::size_t>(s) <= a.size() ? a[static_cast<std::size_t>(s - 1)]
                                                           : 0.0f;
}

float rf_wdg_hist(const std::vector<float>& a, int key, int s) {
  const TsState& st = ts_state();
  if (key < 1 || key > st.hist_rows || s < 1) return 0.0f;
  // The history is stored step after step with `hist_rows` entries each: with 10 rows, winding 3
  // at step 2 is at index 10 + 2 = 12.
  const std::size_t i = static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(st.hist_rows) +
                        static_cast<std::size_t>(key - 1);
  return i < a.size() ? a[i] : 0.0f;
}

// Opens the file for appending, or anew (`fresh`) when it is missing or the step is 1.
int rf_open(const std::string& name, int s, bool& fresh) {
  // Step 1 starts anew even when a file exists, so records of an earlier run are not continued;
  // `fresh` tells the caller to write the header.
  fresh = s == 1 || !std::filesystem::exists(name);
  int unit = 0;
  io::file_open(name, io::kFormText, fresh ? io::kModeNew : io::kModeAppend, unit);
  return unit;
}

std::string rf_record(const std::vector<float>& hist, const std::vector<int>& keys, int s) {
  std::string line = e14(rf_hist(ts_state().t_hist, s));
  for (int key : keys) line += e14(rf_wdg_hist(hist, key, s));
  return line + " ";
}

}  // namespace

std::string ts_result_header(bool voltages) {
  const int groups = model::get_grp_count();
  const TsGroups& g = ts_system().groups;
  std::string text = voltages ? "# Voltages in [V]\n" : "# Currents in [A]\n";
  std::string line = "Groups: " + i3(g.list[0]);
  for (int p = 2; p <= groups && p <= kTsGroupSlots; ++p)
    rf_join(line, ", " + i3(g.list[static_cast<std::size_t>(p - 1)]), kGroupsLineBuffer);
  text += line + "\n";
  for (int p = 1; p <= groups && p <= kTsGroupSlots; ++p) {
    const auto P = static_cast<std::size_t>(p - 1);
    std::string gl = "Windings of groups " + i3(g.list[P]) + ": ";
    for (int k = 1; k <= g.nwdg[P] && k <= kTsGroupWindings; ++k)
      rf_join(gl, (k > 1 ? ", " : "") + i3(g.at(p, k)), kGroupLineBuffer);
    text += gl + "\n";
  }
  text += " \n";
  // The time heading and each winding heading are 14 characters wide, like the E14.6 numbers of
  // `rf_record`, so that headings stand above their columns. A change to one width needs the same
  // change to the other.
  std::string columns = "  Time [s]    ";
  for (int key : rf_windings(groups)) rf_join(columns, "  Winding:" + i3(key) + " ", kColumnLineBuffer);
  return text + columns + "\n";
}

void write_data(int s) {
  const TsState& st = ts_state();
  const int groups = model::get_grp_count();
  const std::vector<int> keys = rf_windings(groups);
  bool stm_new = false, stc_new = false, stv_new = false;
  // Unit 0 stands for a file that is not open: with a rotor at rest it stays 0, and the writing
  // and closing below pass over it.
  int stm = 0;
  if (ts_rotor_moves() == 1) stm = rf_open(io::file_name_curdir("stm"), s, stm_new);
  int stc = rf_open(io::file_name_curdir("stc"), s, stc_new);
  int stv = rf_open(io::file_name_curdir("stv"), s, stv_new);
  auto put = [](int unit, const std::string& text) {
    if (unit <= 0) return;
    std::size_t from = 0;
    // Writes one record per line of the text. Each text handed in ends with a newline, and the
    // loop relies on it: after the last one `from` equals the text size and no empty record
    // follows.
    while (from < text.size()) {
      const std::size_t end = text.find('\n', from);
      io::write_fmt(unit, "(A)", std::string_view(text).substr(from, end - from));
      from = end + 1;
    }
  };
  // Headers go out before the record of the step, and only into files just started.
  if (stm_new)
    put(stm, "# Mechanical data\n  Time [s]      Angle [rad]   Speed [rad/s] Torque [Nm]\n");
  if (stc_new) put(stc, ts_result_header(false));
  if (stv_new) put(stv, ts_result_header(true));
  if (ts_rotor_moves() == 1 && stm > 0)
    io::write_fmt(stm, "(4E14.6)", rf_hist(st.t_hist, s), rf_hist(st.angle_hist, s),
                  rf_hist(st.speed_hist, s), rf_hist(st.torque_hist, s));
  if (stc > 0) io::write_fmt(stc, "(A)", rf_record(st.cur_hist, keys, s));
  if (stv > 0) io::write_fmt(stv, "(A)", rf_record(st.volt_hist, keys, s));
  // Closing after every step means the next call finds the files by name again and appends to
  // them.
  for (int* unit : {&stm, &stc, &stv})
    if (*unit > 0) io::file_close_keep(*unit);
}

}  // namespace quelm::ts
