// The VELTOR input file (numbered settings, some filled with the dimensioning's results) and
// the winding parameter set of the dimensioned machine.
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "model/templates/cad_param_table.h"
#include "calc/pmdesign/pm_param_sets.h"
#include "calc/pmdesign/pm_program_files.h"
#include "calc/pmdesign/pm_sizing.h"

namespace quelm::calc {

namespace pm_veltor_file {
namespace {

// Width of a pure text line and also of the blank tail written after a number.
constexpr std::size_t kText = 115;
// Label field in front of a computed number; the value takes the ten characters after it.
constexpr std::size_t kLabel = 54;

// Settings with a constant answer are whole text lines with the number inside the text, while
// settings that depend on the design go through `value`. Turning one kind into the other means
// moving the number out of the text.
struct Out {
  int unit;
  void text(std::string_view s) const { io::write_fmt(unit, "(A)", blank_pad(s, kText)); }
  void blanks(int n) const {
    for (int k = 0; k < n; ++k) text("");
  }
  void value(std::string_view label, float v) const {
    // F10.3 has room for numbers from -99999.999 to 999999.999, which bounds what a row can show.
    io::write_fmt(unit, "(A,F10.3,A)", blank_pad(label, kLabel), v, std::string(kText, ' '));
  }
};

// A winding-set label: the description in 38 characters, the script name from character 39.
std::string wdg_label(std::string_view text, std::string_view name) {
  return blank_pad(text, 38) + std::string(name);
}

}  // namespace
}  // namespace pm_veltor_file

// Writes the settings in a fixed sequence of text, blank lines and computed rows to a unit that
// must be open already. The three digits in front are part of the text, so they have to be kept
// when a label is edited. `p`, `l` and `taup_s` are divisors and must not be zero.
void write_veltor_data(int unit, const PmDesign& d) {
  namespace v = pm_veltor_file;
  const v::Out o{unit};
  // Five times `in` is the reach of the current scan, shared by settings 001, 036 and 040 so that
  // they stay consistent.
  const float in5 = d.in * 5.0f;
  o.text("Eingabedaten f\xc3\xbcr VELTOR");
  o.blanks(1);
  o.text("011  Nutzerabfrage...................(1=Ja / 0=Nein):        1");
  o.blanks(1);
  o.text("026  Leerlaufkennlinie...............(1=Ja / 0=Nein):        0");
  o.blanks(2);
  o.value("001  Maximaler St\xc3\xa4nderstromeffektivwert..........[A]:", in5);
  o.text("002  Anzahl St\xc3\xa4nderstromwerte.......................:       6");
  o.text("003  Minimaler Winkel Beta (I1 zu Up)............[\xc2\xb0]:       -85.0");
  o.text("004  Maximaler Winkel Beta (I1 zu Up)............[\xc2\xb0]:       10.0");
  o.text("005  Anzahl verschiedener Beta.................(>=1):        9");
  o.text("006  Anzahl Rotorwinkel.....................(-1=max):        2");
  // Half the diameter after taking off one gap length, in millimetres: 0.1 and a gap of 0.001 give
  // (100 - 1) / 2 = 49.5.
  o.value("007  FC_RADIUS Luftspalt........................[mm]:", (d.d - d.delta_m) * 1000.0f * 0.5f);
  o.value("010  Q_SLOTS_NUMBER            Anzahl der Statornuten:", static_cast<float>(d.q));
  o.text("027  Rotorwinkel zwischen Nut und Zahn..............:        0");
  o.text("012  Rechenmodus.................(1=Auto / 2=Linear):        1");
  o.text("013  Maximale Anzahl an Iterationen.................:        99");
  o.blanks(2);
  o.text("014  Permebilit\xc3\xa4tsmodus............(1=aktuell/2=neu):       1");
  o.text("015  Maximale Permeabilit\xc3\xa4ts\xc3\xa4nderung.............[%]:      0.1");
  o.blanks(1);
  o.text("020  L Methode.........................(1, 2 oder 3):        3");
  o.text("018  Lh Methode........................(1, 2 oder 3):        3");
  o.text("024  Ie Methode........................(1, 2 oder 3):        3");
  o.blanks(3);
  o.text("035  Ld-Lq-method (Kreis:0 / Rechteck:1/ d-q:/2)....:        2");
  // Settings 036 to 041 describe a grid of currents with `in` as step on both axes. For 10 A the d
  // axis runs from -50 to 10.
  o.value("036  Minimaler L\xc3\xa4ngsstromeffektivwert...ID_MIN...[A]:", -in5);
  o.value("037  Maximaler L\xc3\xa4ngsstromeffektivwert...ID_MAX...[A]:", d.in);
  o.value("038  Schrittweite L\xc3\xa4ngsstromeffektiv..DELTA_ID...[A]:", d.in);
  o.value("039  Minimaler Querstromeffektivwert....IQ_MIN...[A]:", 0.0f);
  // Taking off 0.5 A keeps the end just under five steps. For 10 A the range is 0 to 49.5, so 40
  // is the last multiple of the step inside it.
  o.value("040  Maximaler Querstromeffektivwert....IQ_MAX...[A]:", in5 - 0.5f);
  o.value("041  Schrittweite Querstromeffektiv...DELTA_IQ...[A]:", d.in);
  o.blanks(1);
  o.text("029  Rotordrehung \xc3\xbc" "ber k Nuten......................:       1.0");
  o.blanks(6);
  o.text("Eingabedaten f\xc3\xbcr VELTOR - Analytic");
  o.blanks(1);
  o.text("103  Nutzerabfrage...................(1=Ja / 0=Nein):        1");
  o.blanks(1);
  o.value("105  Maximale Leistung.......(Mot: >0, Gen: <0) [VA]:", d.power);
  o.text("115  Maximaler St\xc3\xa4nderstrom..................... [A]:       0");
  o.text("106  Winkel Beta (I1 zu Up)......................[\xc2\xb0]:       -10.0");
  // Speed per minute from frequency and pole pairs: 50 Hz and 4 pairs give 750.
  o.value("114  Drehzahl der Maschine..........................:", 60.0f * (d.fn / static_cast<float>(d.p)));
  o.value("116  Ideelle Maschinenl\xc3\xa4nge.....................[mm]:", d.l * 1000.0f);
  o.blanks(1);
  o.text("106  Schr\xc3\xa4gungswinkel............................[\xc2\xb0]:      0.0");
  o.text("107  Anzahl der Schr\xc3\xa4gungsschritte..................:       0");
  o.blanks(1);
  o.text("109  Anzahl paralleler Wicklungszweige..............:        1");
  o.value("110  Windungszahl je St\xc3\xa4nderspule...................:", static_cast<float>(d.wsp));
  o.value("111  F\xc3\xbcllfaktor der St\xc3\xa4ndernuten.....................:", d.kfill);
  const auto pp = static_cast<float>(d.p);
  // The numerator is the mean conductor length of the LM1 row in the TAVEX file, here in metres
  // and related to the stack length.
  o.value("112  Relative Leiterl\xc3\xa4nge........................[%]:",
          (d.l + ((d.hds + d.d) * 3.5814157f / (pp + pp)) * d.w / d.taup_s) / d.l);
  o.text("113  Leitf\xc3\xa4higkeit der St\xc3\xa4nderwicklung.........[S/m]:      56000000");
  o.blanks(1);
  o.text("104  Stirnkopfstreuung...........................[H]:        0.0000");
  o.blanks(1);
  o.text("L-Definition: 1: Meine Definition; 3 die aus Ld-Lq-Ident");
  o.text("101  L-Definition......................(1, 2 oder 3):        1");
  o.text("102  Gegeninduktivit\xc3\xa4ten herausrechnen........(0, 1):       0");
  o.blanks(1);
}

// Builds the winding parameters as one set, hands it to `save_set`, copies it into the program's
// parameter table and then calls the script service twice. The table is therefore filled before
// either script block is requested.
void write_winding_set(const PmDesign& d, std::string_view model_name,
                       const PmDesignServices& services) {
  namespace v = pm_veltor_file;
  PmParamSet s;
  s.proposed = "./pm_dimens_wdg.WID";
  // Group and entry together choose the table cell and the first script block below, so they are
  // set once here and reused.
  s.group = 13;
  s.entry = 1;
  s.title = "  AC Windings Generation from Data  ";
  // This label is joined by hand because the limit is part of it. The text has 23 characters, the
  // limit 4 and the gap 11, so the name starts at character 39 as it does in `wdg_label`.
  const std::string phases =
      pm_phase_limit_text("Number of Phases m  <= ") + "           m.num_phases";
  // The position of a row is its index in the set and in the table, so reordering or inserting
  // rows renumbers the parameters after it. Counts are stored as `float` like the rest. The slots
  // in the model are the quotient of `q` and `gq`, which must not be zero.
  const std::pair<std::string, float> rows[] = {
      {v::wdg_label("Total Number of slots Q", "m.tot_num_slot"), static_cast<float>(d.q)},
      {v::wdg_label("Number of Poles 2p", "m.num_poles"), d.two_p()},
      {phases, static_cast<float>(d.m1)},
      {v::wdg_label("Number of Layers (slot sides)per slot", "m.num_layers"), static_cast<float>(d.nlay)},
      {v::wdg_label("Number of wires per slot side", "m.num_wires"), static_cast<float>(d.wsp)},
      {v::wdg_label("Wdg-Current [A] or flux [Vs/mm],peak", "m.current"), d.in},
      {v::wdg_label("Coil span Y  >= 1", "m.coil_span"), d.w},
      {v::wdg_label("Number of slots in Model (Rot-Mot)", "m.num_slots"), static_cast<float>(d.q / d.gq)},
      {v::wdg_label("Ma-type:1=Rot;21=lin-x;22=lin-y", "m.mat_type"), 1.0f},
      {v::wdg_label("W-typ:1=w&cur;2=w&flux;3=bar&cur", "m.wind_type"), 1.0f},
      {v::wdg_label("asy. slot pitch: 1=sym.; <1=asym.", "m.win_asym"), 1.0f},
      {v::wdg_label("Windg location:1: stator, 2: rotor", "m.wdg_location"), 1.0f},
      {v::wdg_label("Curent:Const:0, Q-axis:1, D-axis:-1", "m.curr_inp"), 1.0f},
      {v::wdg_label("Offset to D-axis:>=0 Compl;<0 only Re", "m.dq_offset"), 0.0f},
  };
  std::size_t k = 0;
  for (const auto& [label, value] : rows) {
    s.labels[k] = label;
    s.values[k] = value;
    ++k;
  }
  // The path starts as the proposed name, and the script block further down receives it as
  // `save_set` leaves it.
  std::string path = s.proposed;
  services.save_set(s, path, "Windings parameter:");
  // The set becomes the stored set of the winding generation.
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(s.group, s.entry);
  // The loop runs over 30 table rows, more than are filled above, and clears the surplus so that
  // nothing of an earlier set survives. The labels are cut to 53 characters; the longest built
  // above has 52.
  for (std::size_t j = 0; j < 30; ++j) {
    t.value[j][cell] = j < s.values.size() ? s.values[j] : 0.0f;
    t.param_line[j][cell] = std::string(first_chars(j < s.labels.size() ? s.labels[j] : "", 53));
  }
  // The set consists of real values, so the integer values of the same cell are reset with it.
  for (std::size_t i = 0; i < t.ivalue.size(); ++i) t.ivalue[i][cell] = 0;
  services.script_block(s.group, s.entry, model_name, blank_pad(path, 1023));
  services.script_block(16, 8, model_name, model_name);
}

}  // namespace quelm::calc
