/*
 * Writes the stored no-load and load results to as many as four tab-separated text files. A Source
 * puts two callbacks in front of the tables of one run, so that write_file serves either run
 * without knowing their layout. output_file builds both sources, then walks four sections in
 * switch order and hands each wanted one to write_file. The callbacks refer to the program-wide
 * result tables and read them when a row is written, so the tables have to stay in place until
 * then.
 */
#include "calc/postrun/output_file.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace output_file_rows {

constexpr std::size_t kProtocolLength = 80;
constexpr std::size_t kPromptLength = 80;
constexpr std::string_view kCountTitle = "Number of position values:";
constexpr std::string_view kTorqueHeads = "position [Degr],Torque[Nm]";
constexpr std::string_view kFluxHeads = "position [Degr],Flux[Vs]";
constexpr std::string_view kNoloadPrompt = " write data in ascii file: NOLOAD";
constexpr std::string_view kLoadPrompt = " write data in ascii file: LOAD";
constexpr int kPhases = 3;

// What one file shows: the positions (radians) and, per position, the torque or the phase
// flux linkages.
struct Source {
  int count = 0;
  std::function<float(int)> position;
  std::function<float(int, int)> value;  // position, column (0 torque, 1..3 phase flux)
};

Source noload_source() {
  const MultiPosTab& t = *state().calc.multi_pos;
  const PosResultTables& r = t.results;
  Source s;
  // The clamp keeps position numbers inside the tables; a count of 0 leads output_file to write no
  // file.
  s.count = std::clamp(t.noload_pos_count, 0, kMaxPositions);
  s.position = [&r](int p) {
    // Positions count from 1, array slots from 0: position 1 is slot 0.
    return r.noload[PosResultTables::kNoloadPositions][static_cast<std::size_t>(p - 1)];
  };
  s.value = [&r](int p, int col) {
    if (col == 0) return r.noload[PosResultTables::kNoloadTorque][static_cast<std::size_t>(p - 1)];
    return r.q3[PosResultTables::wdg_index(p, col)];
  };
  return s;
}

Source load_source() {
  const MultiPosTab& t = *state().calc.multi_pos;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const PosResultTables& r = t.results;
  // A step counter of 0, as after a reset, reads step 1; one beyond the grid reads its last step.
  const int ic = std::clamp(mc.n_cur, 1, kMaxGridCurrents);
  const int ib = std::clamp(mc.n_beta, 1, kMaxGridAngles);
  Source s;
  s.count = std::clamp(t.load_pos_count, 0, kMaxPositions);
  s.position = [&r](int p) { return r.pos_value[static_cast<std::size_t>(p - 1)]; };
  s.value = [&r, ic, ib](int p, int col) {
    return col == 0 ? r.pos_torque.at(p, 1, ic, ib) : r.flux_grid.at(p, col, ic, ib);
  };
  return s;
}

// Writes one file; false when it could not be opened.
bool write_file(std::string_view kind, std::string_view prompt, const Source& src, bool flux) {
  // Start values that count as not opened, should the call leave them alone.
  int unit = 0, flag = 1;
  std::string comment;
  open_file_data(unit, flag, comment, 0, kind, blank_pad(prompt, kPromptLength));
  if (flag != 0 || unit <= 0) return false;
  const std::string tab = "\t";
  io::write_fmt(unit, "(A26)", kCountTitle);
  // The flux heading has 24 characters, the field 26; the padding keeps the text at the left.
  io::write_fmt(unit, "(A26)", blank_pad(flux ? kFluxHeads : kTorqueHeads, 26));
  io::write_fmt(unit, "(I3)", src.count);
  for (int p = 1; p <= src.count; ++p) {
    const float degrees = rad_to_deg_f(src.position(p));
    if (flux) {
      io::write_fmt(unit, "(4(F12.2,A1))", degrees, tab, src.value(p, 1), tab, src.value(p, 2),
                    tab, src.value(p, kPhases), tab);
    } else {
      io::write_fmt(unit, "(F12.2,A1,  F12.4)", degrees, tab, src.value(p, 0));
    }
  }
  io::file_close_keep(unit);
  return true;
}

}  // namespace output_file_rows

void output_file(const std::array<float, 4>& par, int& status, std::string& text) {
  using namespace output_file_rows;  // NOLINT(google-build-using-namespace)
  status = 0;
  text.clear();
  write_protocol_line(blank_pad(" WRITE OUTPUT_FILE", kProtocolLength));
  const Source noload = noload_source(), load = load_source();
  struct Section {
    const Source& src;
    std::string_view prompt;
    bool flux;
  };
  const std::array<Section, 4> sections = {Section{noload, kNoloadPrompt, false},
                                           Section{load, kLoadPrompt, false},
                                           Section{noload, kNoloadPrompt, true},
                                           Section{load, kLoadPrompt, true}};
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const Section& s = sections[k];
    // The negated test skips a switch that is not a number as well as one at 0 or below.
    if (!(par[k] > 0.0f) || s.src.count < 1) continue;
    if (write_file(kPositionFileKinds[k], s.prompt, s.src, s.flux)) continue;
    // The text names the first file that failed; later failures leave it alone, and the loop goes
    // on.
    if (status == 0)
      text = "Position value file (" + std::string(kPositionFileKinds[k]) + ") not opened";
    status = 1;
  }
}

}  // namespace quelm::calc
