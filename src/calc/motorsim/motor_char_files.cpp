/*
 * Writes the result text of a commutator motor to an already open unit: header values under their
 * labels, then the table of current steps, then the characteristic over speed. Both public writers
 * run through `write_file`, where one flag adds the inductance and power-factor columns. Writing
 * goes on after a failure, and the first bad status is returned; `require_motor_file_written` is
 * the step that turns such a status into an exception. Opening and closing the unit stay with the
 * caller.
 */
#include "calc/motorsim/motor_char_files.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::calc {

// Labels and header values are paired by index alone, so a label moved here must move together
// with its value in `uni_motor_char`, which fills entries 10 to 12 with the fluxes and takes the
// length from entry 8.
const MotorCharLabels kMotorCharLabels = {
    " Voltage [RMS]              [V]       = ", " Nominal  current [RMS] IN  [A]       = ",
    " Frequency                  [Hz]      = ", " Switching angle            [Deg]     = ",
    " Armature wdg. resistance   [Ohm]     = ", " Field wdg. resistance      [Ohm]     = ",
    " Ext. leakage reactance     [Ohm]     = ", " Brush voltage              [V]       = ",
    " Effect. armature length    [mm]      = ", " Mech. angle brush vs. q - axis  [Deg]= ",
    " Armature+field flux psa IN [Vs/mm]   = ", " Armature-EMK-flux psi   IN [Vs/mm]   = ",
    " Armature-Torq-flux psi  IN [Vs/mm]   = ", " ZA p/a : number of armature bars     = ",
    " number of commutator sections        = "};

// The order differs from `kMotorCharLabels` from the third entry on (armature resistance instead
// of frequency), so a header built for one set is mislabelled under the other.
const MotorCharLabels kPmMotorSimLabels = {
    " Voltage [RMS]              [V]       = ", " Nominal  current [RMS] IN  [A]       = ",
    " Armature wdg. resistance   [Ohm]     = ", " Radius of torque path      [mm]      = ",
    " Effect. armature length    [mm]      = ", " Mech. angle brush vs. q - axis  [Deg]= ",
    " Brush voltage              [V]       = ", " Armature winding key (<0: picked)    = ",
    " Number of poles                      = ", " Number of poles in the model         = ",
    " Armature+field flux psa IN [Vs/mm]   = ", " Armature-EMK-flux psi mean [Vs/mm]   = ",
    " Armature-Torq-flux psi mean [Vs/mm]  = ", " ZA p/a : number of armature bars     = ",
    " number of commutator sections        = "};

namespace motor_char_files_detail {

constexpr std::string_view kTab = "\t";


// Keeps the first failure of a sequence of writes.
struct Writer {
  int unit;
  int ios = 0;
  template <class... A>
  void put(std::string_view format, const A&... a) {
    // The write is done even after an earlier failure; only the status is held back, so that a
    // later success cannot hide the first error.
    const int r = io::write_fmt(unit, format, a...);
    if (ios == 0) ios = r;
  }
  void empty() { put("(1X)"); }
};

// A column shorter than the row count prints as 0 instead of being read past its end. A negative
// index becomes a huge unsigned value and also gives 0.
float at(std::span<const float> v, int i) {
  return static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0f;
}

int write_file(int unit, const MotorStepColumns& t, const MotorCharHeader& header,
               const MotorCharLabels& labels, const MotorCharSteps& steps,
               const MotorSpeedRange& speeds, const MotorCharColumns& rows, bool universal) {
  Writer w{unit};
  w.empty();
  for (std::size_t k = 0; k < header.size(); ++k) w.put("( A40, G15.8 )", labels[k], header[k]);
  w.empty();
  // The limits are printed in the order they were passed in, without sorting, so the first one
  // stands under the minimum label even when it is the larger.
  w.put("( A40, I5 )", " Min. speed              [1/min]   =    ", speeds[0]);
  w.put("( A40, I5 )", " Max. speed              [1/min]   =    ", speeds[1]);
  w.put("( A40, G15.8 )", " Number of steps                   =    ", steps[2]);
  w.empty();
  // Headings and rows test the same flag; a column added to one branch needs its counterpart in
  // the matching row format, or the columns shift against their titles.
  if (universal) {
    w.put("( A12, A1,A14, A1,A15, A1,A12, A1,A11)", " Current [A]", kTab, " Flux_EMK [Vs]", kTab,
          " Flux_Torq [Vs]", kTab, " Torque [Nm]", kTab, " Induc. [H]");
  } else {
    w.put("(A12, A1,A14, A1,A15, A1,A12)", " Current [A] ", kTab, " Flux_EMK [Vs]", kTab,
          " Flux_Torq [Vs]", kTab, " Torque [Nm]");
  }
  w.empty();
  for (int i = 0; i < t.n_steps; ++i) {
    if (universal) {
      w.put("(G11.4, A1,G11.4, A1,G11.4, A1, G11.4, A1,G11.4)", at(t.cur, i), kTab,
            at(t.flux_emk, i), kTab, at(t.flux_torq, i), kTab, at(t.torque, i), kTab,
            at(t.induct, i));
    } else {
      w.put("(G11.4, A1,G11.4, A1,G11.4, A1,G11.4)", at(t.cur, i), kTab, at(t.flux_emk, i), kTab,
            at(t.flux_torq, i), kTab, at(t.torque, i));
    }
  }
  w.empty();
  if (universal) {
    w.put("( A14, A1,A12, A1,A12 ,A1,A10, A1,A7)", " Speed [1/min]", kTab, " Current [A]", kTab,
          " Torque [Nm]", kTab, " Power [W]", kTab, " CosPhi");
  } else {
    w.put("( A14, A1,A12,A1,A12 ,A1,A10)", " Speed [1/min]", kTab, " Current [A]", kTab,
          " Torque [Nm]", kTab, " Power [W]");
  }
  w.empty();
  for (int i = 0; i < rows.n_points; ++i) {
    // Rows carry kW while the column title says W: 0.75 is printed as 750.
    const float watts = at(rows.power, i) * 1000.0f;
    if (universal) {
      w.put("(G11.4, A1,G11.4, A1,G11.4, A1,G11.4, A1,G11.4 )", at(rows.speed, i), kTab,
            at(rows.current, i), kTab, at(rows.torque, i), kTab, watts, kTab, at(rows.cosphi, i));
    } else {
      w.put("(G11.4, A1,G11.4, A1,G11.4, A1,G11.4 )", at(rows.speed, i), kTab,
            at(rows.current, i), kTab, at(rows.torque, i), kTab, watts);
    }
  }
  return w.ios;
}

}  // namespace motor_char_files_detail

int file_uni_mot(int unit, const MotorStepColumns& steps_table, const MotorCharHeader& header,
                 const MotorCharSteps& steps, const MotorSpeedRange& speeds,
                 const MotorCharColumns& rows) {
  return motor_char_files_detail::write_file(unit, steps_table, header, kMotorCharLabels, steps,
                                             speeds, rows, true);
}

int file_pm_mot(int unit, const MotorStepColumns& steps_table, const MotorCharHeader& header,
                const MotorCharSteps& steps, const MotorSpeedRange& speeds,
                const MotorCharColumns& rows, const MotorCharLabels& labels) {
  return motor_char_files_detail::write_file(unit, steps_table, header, labels, steps, speeds,
                                             rows, false);
}

}  // namespace quelm::calc

namespace quelm::calc {

int write_armature_wdg_line(int unit, int key, float amplitude, float phase) {
  // The key is made into text first, right-aligned in six characters, to fill the A6 field of the
  // line: 12 becomes four blanks and "12".
  const std::string key_text = io::fmt_string("( I6 )", key);
  return io::write_fmt(unit, "( A7,1X,A4,1X,A4,1X,A6,1X,G10.3,A5,G10.3,A4 )", "Area i:", " Wdg",
                       "Key:", key_text, amplitude, "[A], ", phase, "Degr");
}

void require_motor_file_written(int iostat) {
  // The message is taken from the input/output layer's last report, so call this right after the
  // writer, before other input or output replaces that text.
  if (iostat != io::kIostatOk)
    QUELM_THROW(IOException, "motor result file: " + io::last_io_message());
}

}  // namespace quelm::calc
