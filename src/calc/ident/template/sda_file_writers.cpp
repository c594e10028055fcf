/*
 * Writes the standard data file as lines of key, TAB, label, TAB and value, in one variant for
 * each of two identifications. Both functions open the file through SdaLineWriter, mix present
 * settings with fixed defaults, and return what close reports. The writer remembers a failed write
 * and drops what follows, so the calls in between need no checks. The lines must keep the shape
 * read_sda_line takes apart: the key in the first three columns, the value right after a colon and
 * a TAB.
 */
#include "calc/ident/template/sda_file_writers.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace sda_file_writers_detail {

// The edit forms of the value column.
enum class SdaForm { I1, I3, I4, E13 };

// One file being written line by line; the first failing write ends the writing.
class SdaLineWriter {
 public:
  explicit SdaLineWriter(const std::string& name) {
    io::file_open(name, io::kFormText, io::kModeNew, unit_);
    ok_ = unit_ > 0;
  }
  bool opened() const { return unit_ > 0; }
  void text(std::string_view line) {
    if (ok_) ok_ = io::write_fmt(unit_, "(A)", line) == io::kIostatOk;
  }
  void empty() { text(""); }
  void value(std::string_view key, std::string_view label, SdaForm form, double v,
             bool empty_after = false) {
    // Each label passed in ends with a colon, which together with the TAB after it is the mark
    // find_colon_tab looks for. Colons inside a label, as in (0:Nein / 1:Ja), have no TAB behind
    // them and do not mislead it.
    std::string line(key);
    line += '\t';
    line += label;
    line += '\t';
    // The integer forms cut the fraction off toward zero, so 2.9 is written as 2, and the value
    // must fit 32 bits. E13 narrows to float first.
    switch (form) {
      case SdaForm::I1: line += io::fmt_string("(I1)", static_cast<std::int32_t>(v)); break;
      case SdaForm::I3: line += io::fmt_string("(I3)", static_cast<std::int32_t>(v)); break;
      case SdaForm::I4: line += io::fmt_string("(I4)", static_cast<std::int32_t>(v)); break;
      case SdaForm::E13: line += io::fmt_string("(E13.5)", static_cast<float>(v)); break;
    }
    text(line);
    if (empty_after) empty();
  }
  bool close() {
    // The unit is closed even after a failed write. unit_ keeps its number afterwards, so close is
    // called once, as the last step.
    if (unit_ > 0) io::file_close_keep(unit_);
    return ok_;
  }

 private:
  int unit_ = 0;
  bool ok_ = false;
};

}  // namespace sda_file_writers_detail

namespace sfw = sda_file_writers_detail;
using sfw::SdaForm;

bool write_sda_file(const std::string& name, SdaIdentValues& values) {
  sfw::SdaLineWriter w(name);
  // `values` is untouched on this return; the winding angles are filled only once the file is
  // open.
  if (!w.opened()) return false;
  // The machine, sweep and solver records must exist before the call, since they are dereferenced
  // here and not created on demand.
  const MachineParam& m = *state().base.machine;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const SolverControl& s = *state().calc.solver;
  w.text("Eingabedaten fr VELTOR");
  w.empty();
  w.value("011", "Nutzerabfrage........................(0:Nein / 1:Ja):", SdaForm::I1, values.ask);
  w.value("028", "VELTOR-Analytic automatisch starten..(0:Nein / 1:Ja):", SdaForm::I1, 0, true);
  w.value("026", "Leerlaufkennlinie....................(0:Nein / 1:Ja):", SdaForm::I1, 0, true);
  // The reader takes record 1 as the effective value of the largest current.
  w.value("001", "Maximale Stnderstromamplitude...................[A]:", SdaForm::E13,
          values.imax / kSqrt2F);
  w.value("002", "Anzahl Stnderstromwerte............................:", SdaForm::I3,
          values.ncur);
  w.value("003", "Minimaler Winkel Beta (I1 zu Up).................[]:", SdaForm::E13,
          mc.first_beta);
  w.value("004", "Maximaler Winkel Beta (I1 zu Up).................[]:", SdaForm::E13,
          mc.last_beta);
  w.value("005", "Anzahl verschiedener Beta......................(>=1):", SdaForm::I3, mc.n_beta);
  w.value("006", "Anzahl Rotorwinkel..........................(-1=max):", SdaForm::I3,
          values.nrho);
  w.value("027", "Rotorwinkel zwischen Nut und Zahn...................:", SdaForm::I3,
          values.between_flag);
  // The # falls within the three key columns: "#00" does not read as an integer, so take_sda_line
  // skips the line.
  w.value("#007", "Mittlerer Luftspaltradius.......................[mm]:", SdaForm::E13,
          m.fc_radius);
  w.value("008", "Anzahl Polpaare.....................................:", SdaForm::I3,
          m.num_pol_pair);
  w.value("009", "Anzahl Simulierter Pole.............................:", SdaForm::I3,
          m.npols_gen);
  w.value("#010", "Anzahl Statornuten..................................:", SdaForm::I4,
          m.tot_num_slot, true);
  w.value("012", "Rechenmodus......................(1=Auto / 2=Linear):", SdaForm::I1, 1);
  w.value("013", "Maximale Anzahl an Iterationen......................:", SdaForm::I3, s.maxit,
          true);
  // The choices in the file start at 1, one above permode: permode 0 is written as 1. The form has
  // a single digit, so permode may be 8 at most.
  w.value("014", "Permebilittsmodus...............(1:Aktuell / 2:Neu):", SdaForm::I1,
          s.permode + 1);
  // maxcop is a fraction in the program and a percentage in the file: 0.05 becomes 5, written as
  // 0.50000E+01.
  w.value("015", "Maximale Permeabilittsnderung..................[%]:", SdaForm::E13,
          100.0f * s.maxcop, true);
  w.value("020", "L Methode..............................(1, 2 oder 3):", SdaForm::I1,
          values.dq_mode);
  w.value("018", "Lh Methode.............................(1, 2 oder 3):", SdaForm::I1,
          values.lh_method);
  w.value("024", "Ie Methode.............................(1, 2 oder 3):", SdaForm::I1,
          values.ie_method, true);
  w.value("029", "Rotordrehung ber k Nuten...........................:", SdaForm::E13,
          values.rho_range);
  w.value("032", "Anzahl harmonischer.................................:", SdaForm::I4,
          values.n_harm, true);
  // Record 31 is written as a comment: a given angle suppresses the d-axis search, so a
  // created file keeps the search until the user sets the angle.
  w.value("#031", "Elektrischer Winkel der d-Achse....[0 <= x <= 360]:", SdaForm::E13, 0.0,
          true);
  // Brings the angle list to one entry per key; the loop then overwrites each entry, so earlier
  // angles do not survive.
  values.wdg_angles.resize(values.wdg_keys.size(), kNoWdgAngle);
  // Keys 033 and 034 repeat for each winding, and read_sda_records applies settings in file order,
  // so the line order is what ties an angle to its winding. The loop runs on after a failed write,
  // which leaves the angles complete even when the function returns false.
  for (std::size_t i = 0; i < values.wdg_keys.size(); ++i) {
    float axis = 0.0f;
    calc_wdg_axis(values.wdg_keys[i], axis);
    values.wdg_angles[i] = axis;
    w.value("033", "Wicklungsschlssel..................................:", SdaForm::I3,
            values.wdg_keys[i]);
    // The file has degrees while wdg_angles keeps radians: pi / 2 is written as 90.
    w.value("034", "Magnetisierungswinkel (el.)......................[]:", SdaForm::E13,
            axis * 180.0f / kPi, true);
  }
  // From here on nothing comes from `values` or the program state; the analytic section gets fixed
  // starting values.
  w.empty();
  w.text("Eingabedaten fr VELTOR - Analytic");
  w.empty();
  w.value("103", "Nutzerabfrage........................(1=Ja / 0=Nein):", SdaForm::I1, 1, true);
  w.value("105", "Maximale Leistung............(Mot: >0, Gen: <0) [VA]:", SdaForm::E13, 1000.0);
  w.value("115", "Maximaler Stnderstrom........(Mot: >0, Gen: <0) [A]:", SdaForm::E13, 0.0);
  w.value("106", "Winkel Beta (I1 zu Up)...........................[]:", SdaForm::E13, -30.0);
  w.value("114", "Drehzahl der Maschine...............................:", SdaForm::E13, 1500.0);
  w.value("116", "Ideelle Maschinenlnge..........................[mm]:", SdaForm::E13, 100.0,
          true);
  w.value("107", "Schrgungswinkel.................................[]:", SdaForm::E13, 0.0);
  w.value("108", "Anzahl der Schrgungsschritte.......................:", SdaForm::I3, 0, true);
  w.value("109", "Anzahl paralleler Wicklungszweige...................:", SdaForm::I3, 1);
  // Written as a comment like #007 and #010, so the reader sees no turn count until the user
  // removes the #.
  w.value("#110", "Windungszahl je Stnderspule........................:", SdaForm::I3, 100);
  w.value("111", "Fllfaktor der Stndernuten.........................:", SdaForm::E13, 0.4);
  w.value("112", "Relative Leiterlnge.............................[%]:", SdaForm::E13, 120.0);
  w.value("113", "Leitfhigkeit der Stnderwicklung..............[S/m]:", SdaForm::E13, 5.6e7,
          true);
  w.value("104", "Stirnkopfstreuung................................[H]:", SdaForm::E13, 0.0,
          true);
  w.value("101", "L-Definition...........................(1, 2 oder 3):", SdaForm::I1, 1);
  w.value("102", "Gegeninduktivitten herausrechnen.............(0, 1):", SdaForm::I1, 0);
  return w.close();
}

bool write_sda_file_t(const std::string& name, int n_rho, float i_max, int ask_user,
                      int rho_nz) {
  sfw::SdaLineWriter w(name);
  if (!w.opened()) return false;
  const MachineParam& m = *state().base.machine;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const SolverControl& s = *state().calc.solver;
  w.text("Eingabedaten fuer Rotoridentifikation");
  w.empty();
  w.value("011", "Nutzerabfrage........................(0:Nein / 1:Ja):", SdaForm::I1, ask_user);
  // i_max goes out as passed, without the division by sqrt 2 that write_sda_file applies.
  w.value("001", "Maximale Staenderstromamplitude...................[A]:", SdaForm::E13, i_max);
  w.value("003", "Winkel Beta (I1 zu Up)...........................[Deg]:", SdaForm::E13,
          mc.first_beta);
  w.value("006", "Anzahl Rotorwinkel..........................(-1=max):", SdaForm::I3, n_rho);
  w.value("027", "Rotorwinkel zwischen Nut und Zahn...................:", SdaForm::I3, rho_nz);
  // fc_radius is in metres and the label promises millimetres: 0.0405 is written as 40.5. The key
  // has no #, so the reader takes this record, unlike #007 in the other variant.
  w.value("007", "Mittlerer Luftspaltradius.......................[mm]:", SdaForm::E13,
          m.fc_radius * 1000.0f);
  w.value("008", "Anzahl Polpaare.....................................:", SdaForm::I3,
          m.num_pol_pair);
  w.value("009", "Anzahl Simulierter Pole.............................:", SdaForm::I3,
          m.npols_gen);
  w.value("010", "Anzahl Statornuten..................................:", SdaForm::I4,
          m.tot_num_slot, true);
  w.value("012", "Rechenmodus......................(1=Auto / 2=Linear):", SdaForm::I1, 1);
  w.value("013", "Maximale Anzahl an Iterationen......................:", SdaForm::I3, s.maxit,
          true);
  w.value("014", "Permebilitaetsmodus...............(1:Aktuell / 2:Neu):", SdaForm::I1,
          s.permode + 1);
  w.value("015", "Maximale Permeabilitaetsaenderung..................[%]:", SdaForm::E13,
          100.0f * s.maxcop, true);
  w.value("029", "Rotordrehung ueber k Nuten...........................:", SdaForm::E13, -1.0);
  w.value("114", "Drehzahl der Maschine...............................:", SdaForm::E13, 1500.0);
  w.value("116", "Ideelle Maschinenlaenge..........................[mm]:", SdaForm::E13, 100.0,
          true);
  w.value("107", "Schraegungswinkel.................................[Deg]:", SdaForm::E13, 0.0);
  w.value("108", "Anzahl der Schraegungsschritte.......................:", SdaForm::I3, 0, true);
  w.value("109", "Anzahl paralleler Wicklungszweige...................:", SdaForm::I3, 1);
  w.value("110", "Windungszahl je Staenderspule........................:", SdaForm::I3, 1);
  w.empty();
  w.value("104", "Stirnkopfstreuung................................[H]:", SdaForm::E13, 0.0,
          true);
  w.value("101", "L-Definition...........................(1, 2 oder 3):", SdaForm::I1, 1);
  w.value("102", "Gegeninduktivitaeten herausrechnen....(0:Nein / 1:Ja):", SdaForm::I1, 1);
  w.empty();
  w.text("Daten fuer die Kettenleiterberechnung");
  w.value("201", "Anzahl der zuberechnenden Felder....................:", SdaForm::I4, 0);
  w.empty();
  w.text("Ordnungszahlen der zuberechnenden Felder");
  // Keys 202 to 211 take one order number each, preset to 0 like the count under 201.
  for (int k = 1; k <= 10; ++k) {
    std::string label = "Ordnungszahl nu_" + std::to_string(k);
    // Pads the label to 52 characters so that the colons line up: nu_1 gets 35 dots and nu_10 gets
    // 34. The subtraction is unsigned, so a label longer than 52 would ask for a huge count and
    // append would throw.
    label.append(52 - label.size(), '.');
    label += ':';
    w.value(io::fmt_string("(I3)", static_cast<std::int32_t>(201 + k)), label, SdaForm::I4, 0);
  }
  return w.close();
}

}  // namespace quelm::calc
