/*
 * Builds the two text files that report a salient-pole run, one for the reactances and one for the
 * characteristic curves, from values already stored in sp. result_sp_rotor is the entry: it takes
 * the end time and asks for the lines of each file, and an empty vector means that the file is not
 * written. The record functions put a common header first and then the sections that the input
 * flags ask for. Sections append through a shared Records object, so the order of the calls is the
 * order of the lines. Nothing is solved here, so the calculations must be finished before.
 */
#include "calc/sprotor/sp_result_files.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "calc/magstat/calc_timer.h"
#include "io/files/checked_file.h"
#include "io/units/fortran_format.h"
#include "model/templates/sp_rotor_model.h"

namespace quelm::calc {

namespace sp_result_files {

// Separator line of 79 characters between the parts of both files.
const std::string kHashes(79, '#');

// Appends formatted lines to a vector owned by the caller, which has to outlive this object. Texts
// and labelled values go through Fortran list-directed output, where width and spacing are not set
// by this code; the curve tables use a fixed format instead, so that their columns line up.
class Records {
 public:
  explicit Records(std::vector<std::string>& out) : out_(out) {}
  // One call can yield more than one record, so whatever comes back is moved to the end of the
  // output in order. The texts may be temporaries, since the formatting is finished before the
  // call returns.
  void items(std::initializer_list<io::OutValue> values) {
    const std::vector<io::OutValue> v(values);
    for (std::string& r : io::list_write(v).records) out_.push_back(std::move(r));
  }
  void text(std::string_view t) { items({t}); }
  // An empty text sent through the same output, so that a spacing line is built in the same way as
  // the lines around it.
  void blank() { items({std::string_view()}); }
  void line(std::string_view label, io::OutValue value) { items({label, value}); }
  void line(std::string_view label, io::OutValue value, std::string_view unit) {
    items({label, value, unit});
  }
  // F13.6 gives 13 places with six decimals, so 12.5 becomes 12.500000 with four blanks in front.
  // Six places remain before the point, a minus sign included; a longer number does not fit the
  // field.
  void row(float a, float b) {
    const io::OutValue v[] = {a, std::string_view("             |"), b};
    for (std::string& r : io::format_write(format_, v).records) out_.push_back(std::move(r));
  }

 private:
  std::vector<std::string>& out_;
  // Held as a member, so the format is built once and serves the rows of both tables.
  io::Format format_{"(F13.6,A,F13.6)"};
};

// A stored name as the header prints it: whole in a script run, else without its first two
// characters.
std::string file_name(const std::string& name, bool script_run) {
  if (script_run) return name;
  // The size test keeps substr(2) from throwing on a name shorter than two characters: "./gen.ein"
  // prints as "gen.ein", "a" as an empty text.
  return name.size() > 2 ? name.substr(2) : std::string();
}

// The stored length counts one character more than is printed: "ABCDEF" with length 6 gives
// "ABCDE". The clamp keeps a length of 0 or one beyond the text within bounds. The result is a
// view into sp, so it must not outlive sp or a change of the name.
std::string_view curve_name(const model::SpRotorCommon& sp, int i) {
  const std::string& n = sp.sp_curve_names[static_cast<std::size_t>(i)];
  const int len = sp.sp_curve_name_len[static_cast<std::size_t>(i)] - 1;
  return std::string_view(n).substr(0, static_cast<std::size_t>(std::clamp<int>(len, 0, static_cast<int>(n.size()))));
}

// One line of the input values: the label (German, then its value and unit) and the line of
// its English name below it.
struct Entry {
  // Carries its own trailing blanks, because the value follows it directly on the line.
  std::string_view label;
  // The cast in a table row decides whether the value is printed as an integer or as a real.
  io::OutValue value;
  // Empty when the value is printed without a unit; otherwise it begins with a blank to stand off
  // from the number.
  std::string_view unit;
  std::string_view english;
};

// The order of the table is the order in the file, so moving a row moves both of its lines.
void entries(Records& r, std::span<const Entry> list) {
  for (const Entry& e : list) {
    // An empty unit takes the two-item form, as it would otherwise go out as a third, empty item.
    if (e.unit.empty())
      r.line(e.label, e.value);
    else
      r.line(e.label, e.value, e.unit);
    r.text(e.english);
  }
}

// The title of the file: the transient reactances (X) or the characteristics (KL).
void title(Records& r, bool variant_x) {
  r.text(kHashes);
  r.blank();
  r.blank();
  if (variant_x) {
    r.text("                       Ergebnisdatei des Makros VI-Virov Aradevara");
    r.text("                          Berechnung der transienten Reaktanzen");
    r.text("                        Result file of the macro VI-Virov aradevara");
    r.text("                           Calculation of transient reactances");
  } else {
    r.text("                       Ergebnisdatei des Makros VI-Virov Aradevara");
    r.text("                    Berechnung der Leerlauf- und Kurzschlusskennlinie");
    r.text("                            output file of VI-Virov Aradevara");
    r.text("                  calculation of no-load and short circuit caracteristic");
  }
  r.blank();
  r.blank();
  r.blank();
}

// The input and transfer files, the date and the clock of the run.
void run_block(Records& r, const model::SpRotorCommon& sp, SpClock start, SpClock end,
               bool script_run) {
  // Named strings, because the records below refer to them through views.
  const std::string ein = file_name(sp.sp_ein_file, script_run);
  const std::string fem = file_name(sp.sp_fem_file, script_run);
  r.items({std::string_view("Eingabedatei fuer LEDRO / Input file for LEDRO:      "),
           std::string_view(ein)});
  r.items({std::string_view("Uebergabedatei von LEDRO / Transfer file of LEDRO:   "),
           std::string_view(fem)});
  r.blank();
  std::string date = state().base.startup->run_date_text;
  // Brings the text to ten characters, so the substr calls below cannot run past its end. The
  // characters at positions 2 and 5 are dropped and dots are put in their place: dd-mm-yyyy
  // becomes dd.mm.yyyy. An empty date prints as blanks with two dots.
  date.resize(10, ' ');
  const std::string shown = date.substr(0, 2) + "." + date.substr(3, 2) + "." + date.substr(6, 4);
  r.items({std::string_view("Datum / date: "), std::string_view(shown)});
  // Hour, minute and second are separate items, so the list output decides the spacing around the
  // colons.
  r.items({std::string_view("Start der Berechnung / Start of calculation: "), start.hour,
           std::string_view(":"), start.minute, std::string_view(":"), start.second});
  r.items({std::string_view("Ende der Berechnung / End of calculation:    "), end.hour,
           std::string_view(":"), end.minute, std::string_view(":"), end.second});
  r.blank();
  r.blank();
  r.text(kHashes);
  r.blank();
  r.blank();
}

// The input parameters of the *.ein file.
void ein_values(Records& r, const model::SpWorkValues& v) {
  // Counts and selectors are cast to a 32-bit integer, measures and ratios to double, which fixes
  // their printed form: a pole pair number of 2 stays an integer, while a length of 2 m is written
  // as a real. A new row has to choose its cast in the same way. Rows are printed whether or not
  // the calculation used the value.
  const Entry list[] = {
      {"Bemessungsspannung UN (verkettet):                       ",
       static_cast<double>(v.UN), " V",
       "Rated voltage UN (phase to phase)"},
      {"Staenderfrequenz F1:                                     ",
       static_cast<double>(v.F1), " Hz",
       "Stator frequency F1"},
      {"Polpaarzahl P:                                            ",
       static_cast<std::int32_t>(v.P), {},
       "Number of pole pairs P"},
      {"Staendernutenzahl N1:                                     ",
       static_cast<std::int32_t>(v.N1), {},
       "Number of stator slots N1"},
      {"Reale Leiterzahl je Staendernut ZN1R:                     ",
       static_cast<std::int32_t>(v.ZN1R), {},
       "Real number of conductors per stator slot ZN1R"},
      {"Spulenweite der Staenderwicklung WEITE1:                  ",
       static_cast<std::int32_t>(v.WEITE1), {},
       "Coil width of stator winding WEITE1"},
      {"Anzahl der parallelen Staenderzweige AZWEIG:              ",
       static_cast<std::int32_t>(v.AZWEIG), {},
       "Number of parallel stator branches AZWEIG"},
      {"Staenderblechpaketaussendurchmesser DA1:                 ",
       static_cast<double>(v.DA1), " m",
       "Outer diameter of stator core DA1"},
      {"Staenderblechpaketinnendurchmesser DI1:                  ",
       static_cast<double>(v.DI1), " m",
       "Inner diameter of stator core DI1"},
      {"Blechpaketlaenge LA1:                                    ",
       static_cast<double>(v.LA1), " m",
       "Length of core LA1"},
      {"Geometrischer Luftspalt DELTAG:                          ",
       static_cast<double>(v.DELTAG), " m",
       "Geometrical air gap DELTAG"},
      {"Breite des Streuschlitzes der Staendernut BS1:           ",
       static_cast<double>(v.bs1), " m",
       "Width of slot opening of the stator slot BS1"},
      {"Staendernutbreite an der Bohrung BN1:                    ",
       static_cast<double>(v.BN1), " m",
       "Width of stator slot at the bore BN1"},
      {"Staendernutbreite am Nutgrund BN1S:                      ",
       static_cast<double>(v.BN1S), " m",
       "Width of stator slot at the slot bottom BN1S"},
      {"Hoehe des Streuschlitzes der Staendernut HS1:            ",
       static_cast<double>(v.HS1), " m",
       "Height of slot opening of the stator HS1"},
      {"Keilhoehe der Staendernut HK1:                           ",
       static_cast<double>(v.HK1), " m",
       "Wedge height of the stator slot HK1"},
      {"Hoehe der Lage zwischen Steg und Oberlage HO1:           ",
       static_cast<double>(v.HO1), " m",
       "Height of layer between slot opening and upper layer HO1"},
      {"Kupferhoehe in der Oberschicht der Staendernut HCUO1:    ",
       static_cast<double>(v.HCUO1), " m",
       "Copper height in upper layer of the stator slot HCUO1"},
      {"Dicke der Zwischenlage HZW1:                             ",
       static_cast<double>(v.HZW1), " m",
       "Thickness of the intermediate layer HZW1"},
      {"Kupferhoehe in der Unterschicht der Staendernut HCUU1:   ",
       static_cast<double>(v.HCUU1), " m",
       "Copper height in lower layer of the stator slot HCUU1"},
      {"Hoehe des Kreises am Nutengrund HKR1:                    ",
       static_cast<double>(v.HKR1), " m",
       "Circle height at the slot bottom HKR1"},
      {"Erregerwindungszahl pro Pol WE2P:                         ",
       static_cast<std::int32_t>(v.WE2P), {},
       "Number of turns per pole in the exciter"},
      {"Hoehe der Polwicklung HW2:                               ",
       static_cast<double>(v.HW2), " m",
       "Height of pole winding"},
      {"Poljochhoehe HJ2:                                        ",
       static_cast<double>(v.HJ2), " m",
       "Height of pole yoke HJ2"},
      {"Laenge des Poljochs LJL:                                 ",
       static_cast<double>(v.LJL), " m",
       "Length of pole yoke LJL"},
      {"Breite eines Luftspalts zw. Polkern u. Poljoch BDELTA:   ",
       static_cast<double>(v.BDELTA), " m",
       "Width of air gap between pole core and pole yoke BDELTA"},
      {"Hoehe eines Luftspalts zw. Polkern u. Poljoch DELTA:     ",
       static_cast<double>(v.DELTA), " m",
       "Height of air gap between pole core and pole yoke DELTA"},
      {"Breite des Polkerns am Polschuh BPKO:                    ",
       static_cast<double>(v.BPKO), " m",
       "Width of pole core at the pole shoe BPKO"},
      {"Breite des Polkerns am Laeuferjoch BPKU:                 ",
       static_cast<double>(v.BPKU), " m",
       "Width of pole core at the rotor yoke BPKU"},
      {"Hoehe des Polkerns HPK:                                  ",
       static_cast<double>(v.HPK), " m",
       "Height of pole core HPK"},
      {"Laenge des Polkerns LPK:                                 ",
       static_cast<double>(v.LPK), " m",
       "Length of pole core LPK"},
      {"Hoehe des Polschuhs HSCH:                                ",
       static_cast<double>(v.HSCH), " m",
       "Height of pole shoe HSCH"},
      {"Laenge des Polschuhs LSCH:                               ",
       static_cast<double>(v.LSCH), " m",
       "Length of pole shoe LSCH"},
      {"Polkonturkoeffizient SINUS:                               ",
       static_cast<std::int32_t>(v.SINUS), {},
       "Type of field poles SINUS"},
      {"Realer Polbedeckungsgrad ALPHA:                          ",
       static_cast<double>(v.ALPHA), {},
       "Real pole coverage ALPHA"},
      {"Breite des Streuschlitzes der Daempfernut BS3:           ",
       static_cast<double>(v.BS3), " m",
       "Width of slot opening of the damper slot BS3"},
      {"Daempfernutbreite an der Bohrung BN3:                    ",
       static_cast<double>(v.BN3), " m",
       "Width of damper slot at the boreBN3"},
      {"Daempfernutbreite am Nutgrund BN3S:                      ",
       static_cast<double>(v.BN3S), " m",
       "Width of damper slot at the slot bottom BN3S"},
      {"Hoehe des Streuschlitzes der Daempfernut HS3:            ",
       static_cast<double>(v.HS3), " m",
       "Height of slot opening of the damper slot HS3"},
      {"Hoehe des oberen gerundeten Teils der Daempfernut H13:   ",
       static_cast<double>(v.H13), " m",
       "Height of the rounded upper portion of the damper slot H13"},
      {"Hoehe des geraden Teils der Daempfernut H23:             ",
       static_cast<double>(v.H23), " m",
       "Height of the straight portion of the damper slot H23"},
      {"Hoehe des unteren gerundeten Teils der Daempfernut H33:  ",
       static_cast<double>(v.H33), " m",
       "Height of the rounded lower portion of the damper slot H33"},
      {"Reale Daempfernutzahl N3:                                 ",
       static_cast<std::int32_t>(v.N3), {},
       "Real number of damper slots N3"},
  };
  // This heading stands over the input sections as a whole, so ein_values has to be called before
  // quelm_values and fem_values.
  r.text("Ausgabe der Eingabewerte / Output of input values");
  r.blank();
  r.blank();
  r.blank();
  r.text("Eingabeparameter aus der *.ein Datei / Input parameters from *.ein file");
  r.blank();
  entries(r, list);
  r.blank();
}

// The additional parameters of the calculation with QUELM.
void quelm_values(Records& r, const model::SpRotorCommon& sp) {
  const model::SpWorkValues& v = sp.v;
  // ALPHAX comes from sp_ein_values at index 49, whereas the other rows read the work values v;
  // this is why the function takes the whole sp. The COL_GRAD rows count from 01 in the text and
  // from 0 in the array, so the row COL_GRAD_12 prints COL_GRAD[11]. A shift in one of the two
  // must be followed in the other.
  const Entry list[] = {
      {"Auslenkung des Modells zur X-Achse ALPHAX:               ",
       static_cast<float>(sp.sp_ein_values[49]), " Grad / degree",
       "Deflection of the FEM model towards X-axis ALPHAX"},
      {"Breite der Erregerwicklung BW2:                          ",
       static_cast<double>(v.BW2), " m",
       "Width of exciter winding BW2"},
      {"Art der Aufhaengung AUF_H:                               ",
       static_cast<double>(v.AUFH), {},
       "Selection of the suspension AUF_H"},
      {"Breite der Aufhaengung am Polkern BHNG:                  ",
       static_cast<double>(v.BHNG), " m",
       "Width of suspension at the pole core BHNG"},
      {"Hoehe der Schwalbenschwanzaufhaengung HSCHW:             ",
       static_cast<double>(v.HSCHW), " m",
       "Height of dovetailed suspension HSCHW"},
      {"Breite zus. Luftspalte; Flanken Hammerkoepfe BDELTA_HAM: ",
       static_cast<double>(v.BDELTA_HAM), " m",
       "Width of additional air gaps at T-head flanks BDELTA_HAM"},
      {"Breite der Hammerkoepfe BHAM:                            ",
       static_cast<double>(v.BHAM), " m",
       "Width of T-head suspension BHAM"},
      {"Hoehe der Hammerkoepfe unten HHAMU:                      ",
       static_cast<double>(v.HHAMU), " m",
       "Height of T-head suspension top HHAMU"},
      {"Hoehe der Hammerkoepfe oben HHAMO:                       ",
       static_cast<double>(v.HHAMO), " m",
       "Height of T-head suspension down HHAMO"},
      {"Koeffizient der Knotendichte des Stators COEFF_S:        ",
       static_cast<double>(v.COEFF_S), {},
       "Coefficient of the node density of the stator COEFF_S"},
      {"Koeffizient der Knotendichte des Rotors COEFF_R:         ",
       static_cast<double>(v.COEFF_R), {},
       "Coefficient of the node density of the rotor COEFF_R"},
      {"Koeffizient der Knotendichte der Daempfernuten COEFF_D:  ",
       static_cast<double>(v.COEFF_D), {},
       "Additional coefficient of the node density of the damper slots COEFF_D"},
      {"Radius des Aussenbereichs R_AUS:                         ",
       static_cast<double>(v.R_AUS), " m",
       "Radius of the outer area R_AUS"},
      {"Verrundungsradius der Polschuhkanten R_RDG:              ",
       static_cast<double>(v.R_RDG), " m",
       "Rounding radius of pole shoe edges R_RDG"},
      {"Hoehe des Polschus am rechten bzw. linken Rand H_SCHR:   ",
       static_cast<double>(v.H_SCHR), " m",
       "Height of pole shoe at the right or left edge H_SCHR"},
      {"Polbedeckungsgrad (fuer abgeschr. Polschuhk.) AL_SCHR:   ",
       static_cast<double>(v.AL_SCHR), {},
       "Pole coverage (for skewed pole shoe edges) AL_SCHR"},
      {"Polbedeckungsgrad (Bedeckung mit Daempfernuten) AL_D:    ",
       static_cast<double>(v.AL_D), {},
       "Pole coverage of damper slots AL_D"},
      {"Luftspaltlaenge (Flanke der Schwalb.-aufhaeng.) DELTA_R: ",
       static_cast<double>(v.DELTA_R), {},
       "Air-gap length (flank of dovetailed suspension) DELTA_R"},
      {"Flag zur Berechnung von XDS und XDSS (gesaettigt):        ",
       static_cast<std::int32_t>(v.XDS_g), {},
       "Flag for calculation of XDS and XDSS (saturated)"},
      {"Flag zur Berechnung von XQSS (gesaettigt):                ",
       static_cast<std::int32_t>(v.XQSS_g), {},
       "Flag for calculation of XQSS (saturated)"},
      {"Flag zur Berechnung von XDS und XDSS (ungesaettigt):      ",
       static_cast<std::int32_t>(v.XDS_ug), {},
       "Flag for calculation of XDS and XDSS (unsaturated)"},
      {"Flag zur Berechnung von XQSS (ungesaettigt):              ",
       static_cast<std::int32_t>(v.XQSS_ug), {},
       "Flag for calculation of XQSS (unsaturated)"},
      {"Flag zur lin. od. nichtlin. Berech. der ungesaet. Reak.:  ",
       static_cast<std::int32_t>(v.LIN_MODE), {},
       "Flag for linear and nonlinear calculation of unsaturated reactances"},
      {"Anzahl der Schritte einer Leerlaufkennlinie LEER_Anz:     ",
       static_cast<std::int32_t>(v.LEER_Anz), {},
       "Number of nodes of the no-load characteristic LEER_Anz"},
      {"Anzahl der Schritte einer Kurzschlusskennlinie KS_Anz:    ",
       static_cast<std::int32_t>(v.KS_Anz), {},
       "Number of nodes of the short-circuit characteristic KS_Anz"},
      {"Flag fuer die Erstellung von Feldlinienbildern FIELD_L:   ",
       static_cast<std::int32_t>(v.FIELD_L), {},
       "Flag for the creation of field patterns FIELD_L"},
      {"Flag fuer color gradations fuer |B| COL_GRAD_01:          ",
       static_cast<std::int32_t>(v.COL_GRAD[0]), {},
       "Colour gradations for |B| COL_GRAD_01"},
      {"Flag fuer color gradations fuer muer COL_GRAD_02:         ",
       static_cast<std::int32_t>(v.COL_GRAD[1]), {},
       "Colour gradations for muer COL_GRAD_02"},
      {"Flag fuer color gradations fuer Bx bzw. Br COL_GRAD_03:   ",
       static_cast<std::int32_t>(v.COL_GRAD[2]), {},
       "Colour gradations for Bx or Br COL_GRAD_03"},
      {"Flag fuer color gradations fuer By bzw. Bt COL_GRAD_04:   ",
       static_cast<std::int32_t>(v.COL_GRAD[3]), {},
       "Colour gradations for By or Bt COL_GRAD_04"},
      {"Flag fuer color gradations fuer |H| COL_GRAD_05:          ",
       static_cast<std::int32_t>(v.COL_GRAD[4]), {},
       "Colour gradations for |H| COL_GRAD_05"},
      {"Flag fuer color gradations fuer Hx bzw. Hr COL_GRAD_06:   ",
       static_cast<std::int32_t>(v.COL_GRAD[5]), {},
       "Colour gradations for Hx or Hr COL_GRAD_06"},
      {"Flag fuer color gradations fuer Hy bzw. Ht COL_GRAD_07:   ",
       static_cast<std::int32_t>(v.COL_GRAD[6]), {},
       "Colour gradations for Hy or Ht COL_GRAD_07"},
      {"Flag fuer color gradations fuer Ht Distrib. COL_GRAD_08:  ",
       static_cast<std::int32_t>(v.COL_GRAD[7]), {},
       "Colour gradations for Ht Distribution COL_GRAD_08"},
      {"Flag fuer color gradations fuer Bt Distrib. COL_GRAD_09:  ",
       static_cast<std::int32_t>(v.COL_GRAD[8]), {},
       "Colour gradations for Bt Distribution COL_GRAD_09"},
      {"Flag fuer color gradations fuer Energy Dist. COL_GRAD_10: ",
       static_cast<std::int32_t>(v.COL_GRAD[9]), {},
       "Colour gradations for Bt Energy Distribution COL_GRAD_10"},
      {"Flag fuer color gradations fuer B-field dev. COL_GRAD_11: ",
       static_cast<std::int32_t>(v.COL_GRAD[10]), {},
       "Colour gradations for B-field dev. COL_GRAD_11"},
      {"Flag fuer color gradations fuer Vektorpot. COL_GRAD_12:   ",
       static_cast<std::int32_t>(v.COL_GRAD[11]), {},
       "Colour gradations for vector potential COL_GRAD_12"},
  };
  r.text("zusaetzliche Parameter fuer die Berechnung mit QUELM / Additional parameters for the calculation with QUELM");
  r.blank();
  entries(r, list);
  r.blank();
}

// The input parameters of the *.FEM file.
void fem_values(Records& r, const model::SpWorkValues& v, bool variant_x) {
  // These values enter the printed results: LI scales flux linkages per metre to the machine, XN
  // is the base of the percent values, and IE0 gives the start current of the unsaturated
  // iteration.
  const Entry list[] = {
      {"Leerlauferregerstrom IE0:                                ",
       static_cast<double>(v.IE0), " A",
       "No-load DC field current IE0"},
      {"Bezugsimpedanz XN:                                       ",
       static_cast<double>(v.XN), " Ohm",
       "Reference impedance XN"},
      {"ideelle Eisenlaenge LI:                                  ",
       static_cast<double>(v.LI), " m",
       "Apparent core length LI"},
  };
  r.text("Eingabeparameter aus der *.FEM Datei / input parameter of *.FEM file");
  r.blank();
  entries(r, list);
  // Stands outside the table because its English line depends on the file, while an Entry holds
  // one fixed text. curves_sp_rotor divides this current by the number of short-circuit points to
  // get its step: 400 A over 10 points starts at 40 A.
  r.line("maximaler Erregerstrom der KS-Kennlinie IE_KS:           ", static_cast<double>(v.IE_KS), " A");
  r.text(variant_x ? "maximun exciter current of sc-characteristic" : "maximum exciter current of sc-characteristic");
  r.blank();
}

// The magnetising curves (the shaft's with a shaft) and the magnetising angle of phase U.
void curves(Records& r, const model::SpRotorCommon& sp, int shaft) {
  r.text("Magnetisierungskennlinien / magnetic curves");
  r.blank();
  // The names are views into sp, which must stay unchanged until entries has run. The name of the
  // shaft curve is looked up even when it is not printed; a stored length of 0 then gives an empty
  // text.
  const Entry list[] = {
      {"Staendermagnetisierungskennlinie der Zaehne MAG_SZMAG:       ", curve_name(sp, 0), {},
       "Stator magnetising curve of teeth  MAG_SZMAG"},
      {"Staendermagnetisierungskennlinie des Jochs MAG_SJMAG:       ", curve_name(sp, 1), {},
       "Stator magnetising curve of yoke MAG_SJMAG"},
      {"Laeufermagnetisierungskennlinie des Polschuhs MAG_LZMAG:    ", curve_name(sp, 2), {},
       "Rotor magnetising curve of pole shoes MAG_LZMAG"},
      {"Laeufermagnetisierungskennlinie des Polkerns MAG_LPKMAG:    ", curve_name(sp, 3), {},
       "Rotor magnetising curve of pole core MAG_LPKMAG"},
      {"Laeufermagnetisierungskennlinie des Jochs MAG_LJMAG:        ", curve_name(sp, 4), {},
       "Rotor magnetising curve of pole yoke MAG_LJMAG"},
      {"Laeufermagnetisierungskennlinie der Welle MAG_WELLE:        ", curve_name(sp, 5), {},
       "Rotor magnetising curve of shaft MAG_WELLE"},
  };
  // The shaft row has to stay last, since a model without a shaft takes the first five rows. A
  // further curve would need its place before it and new counts here.
  entries(r, std::span<const Entry>(list).first(shaft != 0 ? 6 : 5));
  r.blank();
  r.text(kHashes);
  r.blank();
  // Radians to degrees: 0.5236 prints as about 30. The angle is the electrical one; sp_d_axis_turn
  // divides it by P to get the turn of the rotor.
  r.line("Magnetisierungswinkel des Stranges U:                  ", static_cast<float>(180.0f * sp.res.mag_angle_u / 3.1415927f), " Grad");
  r.text("Magnetising angle of phase U");
  r.blank();
  r.blank();
  r.blank();
}

// The head of both files: title, run, the input values of the *.ein and *.FEM files and of
// the calculation, the magnetising curves.
void header(Records& r, const model::SpRotorCommon& sp, SpClock start, SpClock end, bool variant_x,
            int shaft, bool script_run) {
  // variant_x picks the title and one wording in fem_values; the rest of the header is the same in
  // both files.
  title(r, variant_x);
  run_block(r, sp, start, end, script_run);
  ein_values(r, sp.v);
  quelm_values(r, sp);
  fem_values(r, sp.v, variant_x);
  curves(r, sp, shaft);
}

// Writes one solved run as flux linkage and then current, each with a German line, an English line
// and the value. The texts are the same for the different reactances, so tag alone tells the
// reader which run is meant. psi and current are the values that sp_reactance has scaled to the
// machine, not those per metre of the solution.
void flux_block(Records& r, std::string_view tag, float psi, float current) {
  const std::string t(tag);
  // A label of 55 blanks moves the number to the right, near the column where the labelled values
  // stand.
  const std::string blanks(55, ' ');
  r.text("Fluss der Staenderwicklung als Reihenschaltung nach der Drehung um eine Polteilung (fuer " + t + ")");
  r.text("Flux of stator winding as series connection after rotation by one pole pitch (for " + t + ")");
  r.line(blanks, psi, " VS");
  r.text("Strom der Staenderwicklung als Reihenschaltung nach der Drehung um eine Polteilung (fuer " + t + ")");
  r.text("Current of stator winding as series connection after rotation by one pole pitch (for " + t + ")");
  r.line(blanks, current, " A");
}

// Prints what blocks A and B of the reactance runs left in sp.res, under the same flags that
// started them. A block that broke off has left zeros, and its lines are still printed, so 0 OHM
// stands for a run without a result. With neither flag at 1 the section leaves no trace, not even
// blank lines.
void saturated(Records& r, const model::SpRotorCommon& sp) {
  const model::SpWorkValues& v = sp.v;
  const model::SpReactanceResults& s = sp.res;
  // XDS_g in v is a flag, while XDS_g in res is a reactance. The one flag covers XDSS_g and XDS_g,
  // because block A finds both in one sequence.
  const bool d = v.XDS_g == 1, q = v.XQSS_g == 1;
  if (!d && !q) return;
  r.text("Berechnung der gesaettigten subtransienten Reaktanzen / Calculation of the saturated subtransient reactances");
  r.blank();
  r.blank();
  if (d) {
    // U_check is the voltage of the last no-load pass and IE0_corr the field current of that pass.
    // When the iteration succeeded, the voltage lies within 2 % of UN; a larger distance shows
    // that it did not get there.
    r.line("Polradspannung, verkettet (zur Kontrolle):             ", s.U_check, " V");
    r.text("Synchronous internal voltage, phase to phase (for verification purposes)");
    r.line("Leerlauferregerstrom (korrigiert zu LEDRO):            ", s.IE0_corr, " A");
    r.text("No-load field current (corrected compared with LEDRO)");
    r.blank();
    flux_block(r, "XDSS_g", s.psi_XDSS_g, s.i_XDSS_g);
  }
  if (q) flux_block(r, "XQSS_g", s.psi_XQSS_g, s.i_XQSS_g);
  r.blank();
  r.blank();
  // Called for ohm and again for percent, so that both lists keep the same texts and the same
  // choice of axes.
  auto values = [&](float xd, float xq, std::string_view unit) {
    if (d) {
      r.line("gesaettigte subtransiente Reaktanz der D-Achse XD'':    ", xd, unit);
      r.text("saturated subtransient reactance of D-axis XD''");
    }
    if (q) {
      r.line("gesaettigte subtransiente Reaktanz der Q-Achse XQ'':    ", xq, unit);
      r.text("saturated subtransient reactance of Q-axis XQ''");
    }
  };
  values(s.XDSS_g, s.XQSS_g, " OHM");
  r.blank();
  r.text("Bezogene Werte / Reference values");
  // Percent of XN as formed by sp_reactance: 2.5 OHM at XN = 10 gives 25. With XN = 0 these values
  // stay 0, although the ones in ohm are valid.
  values(s.XDSS_g_pct, s.XQSS_g_pct, " %");
  // The transient part belongs to the d axis alone: its run opens the dampers after the
  // subtransient one, and block B has no such step for the q axis.
  if (d) {
    r.blank();
    r.blank();
    r.text("Berechnung der gesaettigten transienten Reaktanz / calculation of saturated transient reactances");
    r.blank();
    flux_block(r, "XDS_g", s.psi_XDS_g, s.i_XDS_g);
    r.blank();
    r.blank();
    r.line("gesaettigte transiente Reaktanz der D-Achse XD':        ", s.XDS_g, " OHM");
    r.text("saturated transient reactance of D-axis XD'");
    r.blank();
    r.text("Bezogener Wert / reference value");
    r.line("gesaettigte transiente Reaktanz der D-Achse XD':        ", s.XDS_g_pct, " %");
    r.text("saturated transient reactance of D-axis XD'");
  }
  r.blank();
  r.blank();
  r.blank();
}

// Counterpart of saturated for blocks C and D, with flags of their own in v. Here too a selected
// axis is printed whether or not its run came through, and zeros mark a missing result.
void unsaturated(Records& r, const model::SpRotorCommon& sp) {
  const model::SpWorkValues& v = sp.v;
  const model::SpReactanceResults& s = sp.res;
  const bool d = v.XDS_ug == 1, q = v.XQSS_ug == 1;
  if (!d && !q) return;
  // Chosen once because the heading appears twice, above the subtransient and again above the
  // transient values. The view points to a literal, so it stays valid for the whole function.
  const std::string_view heading =
      v.LIN_MODE == 0
          ? "Berechnung der ungesaettigten subtransienten Reaktanzen (lineare Rechnung) / calculation of unsaturated subtransient reactances (linear calculation)"
          : "Berechnung der ungesaettigten subtransienten Reaktanzen (nichtlineare Rechnung bei 0.3*UN) / calculation of unsaturated subtransient reactances (nonlinear calculation at 0.3*UN)";
  r.text(heading);
  r.blank();
  r.blank();
  if (d) {
    // The linear calculation makes no voltage iteration and leaves IE0_03UN at 0, so there is no
    // current to show for it.
    if (v.LIN_MODE == 1) {
      r.line("Leerlauferregerstrom bei 0.3*UN:                       ", s.IE0_03UN, " A");
      r.text("No-load DC field current at 0.3*UN");
    }
    flux_block(r, "XDSS_ug", s.psi_XDSS_ug, s.i_XDSS_ug);
  }
  if (q) flux_block(r, "XQSS_ug", s.psi_XQSS_ug, s.i_XQSS_ug);
  r.blank();
  r.blank();
  // Same arrangement as in saturated, with the labels of the unsaturated values; if q alone is
  // chosen, each list holds one reactance.
  auto values = [&](float xd, float xq, std::string_view unit) {
    if (d) {
      r.line("ungesaettigte subtransiente Reaktanz der D-Achse XD'':  ", xd, unit);
      r.text("unsaturated subtransient reactance of D-axis XD''");
    }
    if (q) {
      r.line("ungesaettigte subtransiente Reaktanz der Q-Achse XQ'':  ", xq, unit);
      r.text("unsaturated subtransient reactance of Q-axis XQ''");
    }
  };
  values(s.XDSS_ug, s.XQSS_ug, " OHM");
  r.blank();
  r.text("Bezogene Werte / Reference values");
  // XN stays the base even when the run was made at 0.3 UN, so these percentages can be set
  // directly against the saturated ones.
  values(s.XDSS_ug_pct, s.XQSS_ug_pct, " %");
  // XDS_ug comes from the solve that follows XDSS_ug at the same rotor position. The series and
  // field windings keep their frozen flux, and a difference between the two values is the effect
  // of the dampers.
  if (d) {
    r.blank();
    r.blank();
    r.text(heading);
    r.blank();
    flux_block(r, "XDS_ug", s.psi_XDS_ug, s.i_XDS_ug);
    r.blank();
    r.blank();
    r.line("ungesaettigte transiente Reaktanz der D-Achse XD':      ", s.XDS_ug, " OHM");
    r.text("unsaturated transient reactance of D-axis XD'");
    r.blank();
    r.text("Bezogener Wert / reference value");
    r.line("ungesaettigte transiente Reaktanz der D-Achse XD':      ", s.XDS_ug_pct, " %");
    r.text("unsaturated transient reactance of D-axis XD'");
  }
  r.blank();
  r.blank();
  r.blank();
}

// The rotor position both characteristics are taken at.
constexpr const char* kSpCurvePosition =
    "Polradstellung: d-Achse auf Strang U / rotor position: d axis on phase U";

// Prints the tables that curves_sp_rotor filled, one row per point. If the rotor turn for a curve
// was refused, its arrays were filled with zeros there, and the table shows rows of zeros.
void characteristics(Records& r, const model::SpRotorCommon& sp) {
  const model::SpWorkValues& v = sp.v;
  const model::SpReactanceResults& s = sp.res;
  // The upper limits 40 and 20 are those of curves_sp_rotor and must change together with them, so
  // that the rows match the points computed: LEER_Anz = 60 prints 40 rows. A negative count
  // becomes 0 and prints no table.
  const int n_noload = std::clamp(v.LEER_Anz, 0, 40), n_short = std::clamp(v.KS_Anz, 0, 20);
  if (n_noload != 0) {
    r.text(kHashes);
    r.blank();
    r.text("Leerlaufkennlinie / No-load characteristic");
    r.text(kSpCurvePosition);
    r.blank();
    r.text("IE in A                  | URD(phase to phase) in V");
    r.text(std::string(51, '-'));
    for (int k = 0; k < n_noload; ++k)
      r.row(s.ie_noload[static_cast<std::size_t>(k)], s.urd_noload[static_cast<std::size_t>(k)]);
    // The gap is needed just between two tables, so a file with the no-load curve alone ends at
    // its last row.
    if (n_short != 0) {
      r.blank();
      r.blank();
      r.blank();
    }
  }
  if (n_short != 0) {
    r.text(kHashes);
    r.blank();
    r.text("Kurzschlusskennlinie / Short-circuit characteristic");
    r.text(kSpCurvePosition);
    r.blank();
    r.text("IE in A                  | I1K in A                ");
    r.text(std::string(51, '-'));
    // The currents in the second column are magnitudes, because curves_sp_rotor stores the
    // absolute value; a sign from the direction of the winding does not show here.
    for (int k = 0; k < n_short; ++k)
      r.row(s.ie_shortcircuit[static_cast<std::size_t>(k)],
            s.i1k_shortcircuit[static_cast<std::size_t>(k)]);
  }
}

// The one place where the lines of either file go to disk; the functions that build them stay free
// of file access.
void write_file(const std::string& name, const std::vector<std::string>& records) {
  io::write_text_file(name, records);
}

}  // namespace sp_result_files

// Returns the whole file as lines, or an empty vector when none of the four flags is 1, which
// result_sp_rotor takes as no file wanted. calc_xd_xq starts its blocks on the same value 1, so
// the file and the calculation agree on what was asked for. A new block needs its flag in both
// tests.
std::vector<std::string> sp_x_result_records(const model::SpRotorCommon& sp, SpClock start,
                                             SpClock end, int shaft, bool script_run) {
  namespace srf = sp_result_files;
  std::vector<std::string> out;
  const model::SpWorkValues& v = sp.v;
  if (v.XDS_g != 1 && v.XQSS_g != 1 && v.XDS_ug != 1 && v.XQSS_ug != 1) return out;
  srf::Records r(out);
  srf::header(r, sp, start, end, true, shaft, script_run);
  srf::saturated(r, sp);
  srf::unsaturated(r, sp);
  return out;
}

// Same pattern for the characteristics: the header with the other title, then the tables, or an
// empty vector when both point counts are 0. Besides the curves, the header needs the mag_angle_u
// that calc_xd_xq puts into sp.res.
std::vector<std::string> sp_kl_result_records(const model::SpRotorCommon& sp, SpClock start,
                                              SpClock end, int shaft, bool script_run) {
  namespace srf = sp_result_files;
  std::vector<std::string> out;
  if (sp.v.LEER_Anz == 0 && sp.v.KS_Anz == 0) return out;
  srf::Records r(out);
  srf::header(r, sp, start, end, false, shaft, script_run);
  srf::characteristics(r, sp);
  return out;
}

// Relative to the current directory: the model name gen gives ./gen_X.erg. A later run of the same
// model uses the same name again.
std::string sp_x_result_file(const model::SpRotorCommon& sp) {
  return "./" + sp.sp_model_name + "_X.erg";
}

// The model name gen gives ./gen_KL.erg; the suffix alone keeps it apart from the reactance file.
std::string sp_kl_result_file(const model::SpRotorCommon& sp) {
  return "./" + sp.sp_model_name + "_KL.erg";
}

// Closes a run, so calc_xd_xq and curves_sp_rotor must have filled sp.res before. The start time
// comes from the caller, while the end time is taken here.
void result_sp_rotor(const model::SpRotorCommon& sp, SpClock start, int shaft, bool script_run) {
  namespace srf = sp_result_files;
  // Step 20 ends the scale of sp_progress_step, which counts 5 % per step and reaches 95 % at step
  // 19. It is reported before the files are built, so the mark [100%] does not yet mean that they
  // exist.
  model::sp_write_progress(sp, script_run, "20");
  write_mess_at(24, 75, 4, "[100%]");
  SpClock end;
  std::int32_t timer = 0;
  // Taken once before either file is built, so both show the same end time.
  calc::time_calc_sec(timer, end.hour, end.minute, end.second);
  const std::vector<std::string> x = sp_x_result_records(sp, start, end, shaft, script_run);
  // An empty result writes nothing, so a file of this name from an earlier run stays as it is.
  if (!x.empty()) srf::write_file(sp_x_result_file(sp), x);
  const std::vector<std::string> kl = sp_kl_result_records(sp, start, end, shaft, script_run);
  if (!kl.empty()) srf::write_file(sp_kl_result_file(sp), kl);
}

}  // namespace quelm::calc
