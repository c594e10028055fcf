/*
 * Writes the identification's two outputs: headings and failure lines go to a result unit the
 * caller has already opened, while the progress file is opened, written and closed anew at each
 * step. The step count comes from the shared RotidState.
 */
#include "calc/ident/rotor/rotid_result_file.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/file_names.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_progress.h"
#include "calc/ident/rotor/rotid_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

std::string rotid_progress_file_name() {
  // Without a blank, find gives npos and substr keeps the whole name; "motor a" becomes
  // "./motor_Prog_01.txt".
  const std::string model = io::output_stem();
  return "./" + model.substr(0, model.find(' ')) + "_Prog_01.txt";
}

void write_rotid_progress_file(const std::string& name, int percent) {
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  // A file that cannot be opened is skipped silently, so a progress display cannot stop the
  // calculation.
  if (unit <= 0) return;
  io::write_list(unit, "100");
  io::write_list(unit, percent);
  io::file_close_keep(unit);
}

void step_rotid_progress_file(const std::string& name) {
  // This raises prog_count, so it has to run before the percentage is taken; the file then shows
  // the same step as the screen.
  step_rotid_progress();
  const RotidState& r = rotid();
  const int percent =
      r.prog_total > 0
          ? static_cast<int>(std::lround(100.0f * static_cast<float>(r.prog_count) /
                                         static_cast<float>(r.prog_total)))
          : 0;
  write_rotid_progress_file(name, percent);
}

void write_rel_title(int unit) {
  io::write_fmt(unit, "(A)", "***** Identifikation der fiktiven Rotorelemente *****");
}

// The flux is printed for the main field only and ignored for a harmonic.
void write_rel_order_heading(int unit, int nu, int pole_pairs, float flux) {
  if (nu == pole_pairs) {
    io::write_fmt(unit, "(A)", "");
    io::write_fmt(unit, "(A)", "Hauptfeld:");
    io::write_fmt(unit, "(A)", "");
    io::write_fmt(unit, "(A)", "Verkettungsfluss des Permanentmagneten = ");
    io::write_fmt(unit, "(E12.4)", flux);
  } else {
    io::write_fmt(unit, "(A)", "");
    // Two columns hold every order up to 99; a longer one widens the field (I2 would print
    // "**").
    const std::size_t width = std::max<std::size_t>(2, std::to_string(nu).size());
    // Order 5 gives the format (A,I2), order 125 gives (A,I3).
    io::write_fmt(unit, "(A,I" + std::to_string(width) + ")", "Oberfeld:", nu);
    io::write_fmt(unit, "(A)", "");
  }
}

void write_rel_axis_heading(int unit, int axis) {
  io::write_fmt(unit, "(A)", "");
  io::write_fmt(unit, "(A)", axis == 1 ? "D-Achse" : "Q-Achse");
  io::write_fmt(unit, "(A)", "");
}

void write_rel_not_solved(int unit, std::string_view why) {
  io::write_fmt(unit, "(A)", "Nicht berechnet, " + std::string(why));
}

void write_rel_not_fitted(int unit, std::string_view why) {
  io::write_fmt(unit, "(A)", "Keine Anpassung, " + std::string(why));
}

}  // namespace quelm::calc
