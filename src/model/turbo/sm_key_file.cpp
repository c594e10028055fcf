/*
 * Turns the generator record into text lines and back; one table, built by key_lines from pointers
 * into the record, drives both directions. The reader stores each value as its line is reached, so
 * inputf hands it a copy and replaces the shared record sm() only after a good read. The writer
 * forms all lines in memory first, then writes a neighbouring file and renames it. Voltage and
 * current are line values in the file and strand values in the record: line_record converts them
 * on writing, while on reading this must wait until the connection type, which stands further
 * down, is known.
 */
#include "model/turbo/sm_key_file.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/turbo/sm_protocol.h"

namespace quelm::model {

namespace sm_key_file {
namespace {

// A value starts at column 51, which is index 50 of the line held as a string. The formats spell
// the same width as a literal A50, so the two must change together.
constexpr int kLabel = 50;
// The I6 in the read and write formats repeats this width and has to agree with it.
constexpr int kIntField = 6;  // columns of an integer field
constexpr int kMessageMax = 80;

// The kind selects the field format in both line_record and sm_read_key_file; a new kind needs a
// branch in each of the two switches.
enum class Kind { Title, Blank, Text, Real, Int, Rnzid, Zkk, Logical, KindHeader };

// One line of the key file: what it holds and where in the record.
struct KeyLine {
  // At most one of the three pointers below is set, the one that matches the kind. They point into
  // the record given to key_lines, so a KeyLine may be used only while that record lives.
  Kind kind = Kind::Blank;
  // A view of a string literal, so it stays valid however long the line list is kept.
  std::string_view label;
  float* real = nullptr;
  std::int32_t* integer = nullptr;
  bool* logical = nullptr;
  // The notes on cut or scaled values use it as well, and for a KindHeader line it carries the
  // slot kind number as text.
  std::string key;  // the name a refusal gives
};

// Tells the five blocks apart in messages: K1B of the third slot kind becomes "K1B(3)".
std::string kind_key(std::string_view key, int kind) {
  return std::string(key) + "(" + std::to_string(kind) + ")";
}

KeyLine title_line() { return {Kind::Title, {}, nullptr, nullptr, nullptr, "title"}; }
KeyLine blank_line() { return {Kind::Blank, {}, nullptr, nullptr, nullptr, {}}; }
KeyLine text_line(std::string_view label) { return {Kind::Text, label, nullptr, nullptr, nullptr, {}}; }
KeyLine real_line(std::string_view label, float* v, std::string_view key) {
  return {Kind::Real, label, v, nullptr, nullptr, std::string(key)};
}
KeyLine real_line(std::string_view label, float* v, std::string_view key, int kind) {
  return {Kind::Real, label, v, nullptr, nullptr, kind_key(key, kind)};
}
KeyLine int_line(std::string_view label, std::int32_t* v, std::string_view key) {
  return {Kind::Int, label, nullptr, v, nullptr, std::string(key)};
}
KeyLine int_line(std::string_view label, std::int32_t* v, std::string_view key, int kind) {
  return {Kind::Int, label, nullptr, v, nullptr, kind_key(key, kind)};
}
KeyLine rnzid_line(std::string_view label, float* v, std::string_view key) {
  return {Kind::Rnzid, label, v, nullptr, nullptr, std::string(key)};
}
// The record keeps the connection as a bool while the file has a number, so this line needs its
// own kind instead of Int.
KeyLine zkk_line(std::string_view label, bool* star) {
  return {Kind::Zkk, label, nullptr, nullptr, star, "ZKK"};
}
KeyLine logical_line(std::string_view label, bool* v, std::string_view key, int kind) {
  return {Kind::Logical, label, nullptr, nullptr, v, kind_key(key, kind)};
}
KeyLine kind_header_line(int kind) {
  KeyLine l{Kind::KindHeader, {}, nullptr, nullptr, nullptr, {}};
  l.integer = nullptr;
  // line_record turns this text back into a number with std::stoi, so it must hold nothing but the
  // number.
  l.key = std::to_string(kind);
  return l;
}

// The 222 lines of the file over the fields of `r`, in file order.
std::vector<KeyLine> key_lines(SmModelCommon& r) {
  std::vector<KeyLine> lines;
  lines.reserve(kSmKeyFileLines);
  lines.push_back(title_line());
  lines.push_back(blank_line());
  lines.push_back(text_line("************ ELEKTRISCHE NENNDATEN ***************"));
  lines.push_back(real_line("Nennscheinleistung Stator total  [VA] SN  ....... ", &r.SN, "SN"));
  lines.push_back(real_line("Statornennspannung verkettet [V] .... UN  ....... ", &r.UN, "UN"));
  lines.push_back(real_line("Statornennstrom im Leiter [A] ....... IN  ....... ", &r.IN, "IN"));
  lines.push_back(real_line("Nenn-Frequenz Stator [Hz] ........... FN  ....... ", &r.FN, "FN"));
  lines.push_back(real_line("Nenn-Cosinus-Phi (neg. = Generator)   COSN ...... ", &r.COSN, "COSN"));
  lines.push_back(real_line("Nennerregerstrom [A] ................ IFN ....... ", &r.IFN, "IFN"));
  lines.push_back(real_line("Leerlauferregerstrom [A] ............ IFO ....... ", &r.IFO, "IFO"));
  lines.push_back(real_line("Laenge der Maschine [mm] ............ LAE ....... ", &r.LAE, "LAE"));
  lines.push_back(real_line("Laenge der Rotors [mm] .............. LAR ....... ", &r.LAR, "LAR"));
  lines.push_back(real_line("Laenge des Statoreisens [mm] ........ LAS ....... ", &r.LAS, "LAS"));
  lines.push_back(real_line("Stirnstreureaktanz [Ohm] ............ X1S ....... ", &r.X1S, "X1S"));
  lines.push_back(real_line("Statorwiderstand warm [Ohm] .......... R1 ....... ", &r.R1, "R1"));
  lines.push_back(blank_line());
  lines.push_back(text_line("********* STATOR-GEOMETRIE ALLGEMEIN *************"));
  lines.push_back(real_line("Statoraussendurchmesser ............. DAS   ..... ", &r.DAS, "DAS"));
  lines.push_back(real_line("Statorinnendurchmesser .............. DIS   ..... ", &r.DIS, "DIS"));
  lines.push_back(int_line("Zugbolzenloecher 1: Anzahl .......... AZB   ..... ", &r.AZB[0], "AZB"));
  lines.push_back(real_line("Zugbolzenloecher 1: Durchmesser ..... DZB   ..... ", &r.DZB[0], "DZB"));
  lines.push_back(real_line("Zugbolzenloecher 1: Teilkreisradius   RZB   ..... ", &r.RZB[0], "RZB"));
  lines.push_back(int_line("Zugbolzenloecher 2: Anzahl .......... AZB2  ..... ", &r.AZB[1], "AZB2"));
  lines.push_back(real_line("Zugbolzenloecher 2: Durchmesser ..... DZB2  ..... ", &r.DZB[1], "DZB2"));
  lines.push_back(real_line("Zugbolzenloecher 2: Teilkreisradius   RZB2  ..... ", &r.RZB[1], "RZB2"));
  lines.push_back(int_line("Totale Anzahl Statornuten ........... NNS   ..... ", &r.NNS, "NNS"));
  lines.push_back(int_line("Wickelschritt ....................... WISCH ..... ", &r.WISCH, "WISCH"));
  lines.push_back(int_line("Anzahl paralleler Zweige ............ ANZP  ..... ", &r.ANZP, "ANZP"));
  lines.push_back(int_line("Anzahl Straenge im Stator ........... ANZS  ..... ", &r.ANZS, "ANZS"));
  lines.push_back(zkk_line("Schaltungsart (1: Stern, 2: Dreieck)  ZKK   ..... ", &r.star_connection));
  lines.push_back(blank_line());
  lines.push_back(text_line("***************** STATOR-NUTEN *******************"));
  lines.push_back(real_line("Totale Hoehe der Nut  ........... H  ............ ", &r.H, "H"));
  lines.push_back(real_line("Hoehe des Nutschlitzes .......... H1 ............ ", &r.H1, "H1"));
  lines.push_back(real_line("Hoehe bis Ende 1. Keilabschnitt   H2 ............ ", &r.H2, "H2"));
  lines.push_back(real_line("Hoehe bis Ende 2. Keilabschnitt   H3 ............ ", &r.H3, "H3"));
  lines.push_back(real_line("Hoehe bis Ende 3. Keilabschnitt   H4 ............ ", &r.H4, "H4"));
  lines.push_back(real_line("Hoehe bis Anfang Leiter 1 ....... RA1 ........... ", &r.RA1, "RA1"));
  lines.push_back(real_line("Hoehe bis Ende Leiter 1 ......... RE1 ........... ", &r.RE1, "RE1"));
  lines.push_back(real_line("Hoehe bis Anfang Leiter 2 ....... RA2 ........... ", &r.RA2, "RA2"));
  lines.push_back(real_line("Hoehe bis Ende Leiter 2 ......... RE2 ........... ", &r.RE2, "RE2"));
  lines.push_back(real_line("Breite Nutschlitz ............... BS ............ ", &r.BS, "BS"));
  lines.push_back(real_line("Breite 2. Keilabschnitt ......... B1 ............ ", &r.B1, "B1"));
  lines.push_back(real_line("Breite Nut ...................... B2 ............ ", &r.B2, "B2"));
  lines.push_back(real_line("Versatz 1.Lochreihe in Teilungen  A1 ............ ", &r.A1, "A1"));
  lines.push_back(real_line("Versatz 2.Lochreihe in Teilungen  A2 ............ ", &r.A2, "A2"));
  lines.push_back(real_line("allgemeine Knotenkettendichte     KKS ........... ", &r.KKS, "KKS"));
  lines.push_back(blank_line());
  lines.push_back(text_line("************* ROTORDATEN ALLGEMEIN ***************"));
  lines.push_back(real_line("Rotordurchmesser ................. DR   ......... ", &r.DR, "DR"));
  lines.push_back(real_line("Durchmesser der Zentralbohrung ... DZ   ......... ", &r.DZ, "DZ"));
  lines.push_back(real_line("Aussendurchmesser Schrumpfwelle .. DSW  ......... ", &r.DSW, "DSW"));
  lines.push_back(real_line("Innendurchmesser Schrumpfwelle ... DSWI ......... ", &r.DSWI, "DSWI"));
  lines.push_back(rnzid_line("Ideelle Rotornutzahl ............. RNZID......... ", &r.RNZID, "RNZID"));
  lines.push_back(int_line("Polpaarzahl der Maschine ......... PPZ  ......... ", &r.PPZ, "PPZ"));
  lines.push_back(real_line("Allg. Knotenkettendichte im Rotor  KKD  ......... ", &r.KKD, "KKD"));
  lines.push_back(real_line("el. Leitfaehigkeit Keilmaterial    SI_K  ........ ", &r.SI_K, "SI_K"));
  lines.push_back(real_line("el. Leitfaehigkeit Daempfermat.    SI_D  ........ ", &r.SI_D, "SI_D"));
  lines.push_back(real_line("el. Leitfaehigkeit Erregermaterial SI_E  ........ ", &r.SI_E, "SI_E"));
  lines.push_back(real_line("el. Leitfaehigkeit Rotoreisen      SI_F  ........ ", &r.SI_F, "SI_F"));
  lines.push_back(blank_line());
  lines.push_back(text_line("****************** ROTOR-NUTEN *******************"));
  for (int k = 0; k < kSmSlotKinds; ++k) {
    const int kind = k + 1;
    lines.push_back(kind_header_line(kind));
    lines.push_back(real_line("Breite Nutoeffnung K1B .......................... ", &r.K1B[k], "K1B", kind));
    lines.push_back(real_line("Hoehe Nutoeffnung  K1H .......................... ", &r.K1H[k], "K1H", kind));
    lines.push_back(real_line("Keil Breite 1      K2B1 ......................... ", &r.K2B1[k], "K2B1", kind));
    lines.push_back(real_line("Keil Hoehe 1       K2H1 ......................... ", &r.K2H1[k], "K2H1", kind));
    lines.push_back(real_line("Keil Breite 2      K2B2 ......................... ", &r.K2B2[k], "K2B2", kind));
    lines.push_back(real_line("Keil Hoehe 2       K2H2 ......................... ", &r.K2H2[k], "K2H2", kind));
    // Index 0 of the width and height arrays is the damper, and indexes 1 to 6 are the slot parts
    // of the same number.
    lines.push_back(real_line("Daempfer: Breite   NDB .......................... ", &r.rotor_slot_width[k][0], "NDB", kind));
    lines.push_back(real_line("Daempfer: Hoehe    NDH .......................... ", &r.rotor_slot_height[k][0], "NDH", kind));
    lines.push_back(real_line("Teil 1: Breite 2   N1B2 ......................... ", &r.rotor_slot_width[k][1], "N1B2", kind));
    lines.push_back(real_line("Teil 1: Hoehe      N1H .......................... ", &r.rotor_slot_height[k][1], "N1H", kind));
    lines.push_back(real_line("Teil 2: Breite 2   N2B2 ......................... ", &r.rotor_slot_width[k][2], "N2B2", kind));
    lines.push_back(real_line("Teil 2: Hoehe      N2H .......................... ", &r.rotor_slot_height[k][2], "N2H", kind));
    lines.push_back(real_line("Teil 3: Breite 2   N3B2 ......................... ", &r.rotor_slot_width[k][3], "N3B2", kind));
    lines.push_back(real_line("Teil 3: Hoehe      N3H .......................... ", &r.rotor_slot_height[k][3], "N3H", kind));
    lines.push_back(real_line("Teil 4: Breite 2   N4B2 ......................... ", &r.rotor_slot_width[k][4], "N4B2", kind));
    lines.push_back(real_line("Teil 4: Hoehe      N4H .......................... ", &r.rotor_slot_height[k][4], "N4H", kind));
    lines.push_back(real_line("Teil 5: Breite 2   N5B2 ......................... ", &r.rotor_slot_width[k][5], "N5B2", kind));
    lines.push_back(real_line("Teil 5: Hoehe      N5H .......................... ", &r.rotor_slot_height[k][5], "N5H", kind));
    lines.push_back(real_line("Teil 6: Breite 2   N6B2 ......................... ", &r.rotor_slot_width[k][6], "N6B2", kind));
    lines.push_back(real_line("Teil 6: Hoehe      N6H .......................... ", &r.rotor_slot_height[k][6], "N6H", kind));
    // The conductor counts start at index 1 to match the part numbers. Element 0 has no line in
    // the file, so a read leaves it as it was.
    lines.push_back(int_line("Leiterzahl T 1     NL1 .......................... ", &r.rotor_slot_conductors[k][1], "NL1", kind));
    lines.push_back(int_line("Leiterzahl T 2     NL2 .......................... ", &r.rotor_slot_conductors[k][2], "NL2", kind));
    lines.push_back(int_line("Leiterzahl T 3     NL3 .......................... ", &r.rotor_slot_conductors[k][3], "NL3", kind));
    lines.push_back(int_line("Leiterzahl T 4     NL4 .......................... ", &r.rotor_slot_conductors[k][4], "NL4", kind));
    lines.push_back(int_line("Leiterzahl T 5     NL5 .......................... ", &r.rotor_slot_conductors[k][5], "NL5", kind));
    lines.push_back(int_line("Leiterzahl T 6     NL6 .......................... ", &r.rotor_slot_conductors[k][6], "NL6", kind));
    lines.push_back(real_line("genormter Nutwinkelschritt zu vorheriger Nut: ... ", &r.rotor_slot_step_prev[k], "step_prev", kind));
    lines.push_back(real_line("genormter Nutwinkelschritt zwischen gleicher Art: ", &r.rotor_slot_step_same[k], "step_same", kind));
    lines.push_back(int_line("Anzahl Nuten gleicher Art: ...................... ", &r.rotor_slot_count_same[k], "count_same", kind));
    lines.push_back(logical_line("Nutart eingegeben ............................... ", &r.rotor_slot_entered[k], "entered", kind));
    lines.push_back(logical_line("Letzte Nutart ................................... ", &r.rotor_slot_last[k], "last", kind));
  }
  return lines;
}

// A real field of the file: a number needs its point or exponent (F13.7 would scale a bare
// "1200" to 0.00012); an empty field is 0.
bool read_real_field(std::string_view field, float& value) {
  bool any = false, marked = false;
  for (char c : field) {
    if (c != ' ') any = true;
    // The mark may stand anywhere in the field. "12E2" therefore passes, although without a point
    // F13.7 still puts seven decimals into the 12 and yields 0.00012; field_note reports such a
    // value.
    if (c == '.' || c == 'e' || c == 'E' || c == 'd' || c == 'D') marked = true;
  }
  if (!any) {
    value = 0.0f;
    return true;
  }
  if (!marked) return false;
  float v = 0.0f;
  if (io::read_string(field, "(F13.7)", v) != io::kIostatOk || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// What the F13.7 field made of a value that a reader of the file would take otherwise: a
// value cut after the 13 columns of the field, or one without a decimal point whose seven
// implied decimals scale it ("57E0" is 5.7e-6). Empty when the value stands as written.
std::string field_note(int line, const std::string& key, std::string_view field,
                       std::string_view rest, float value) {
  const std::string written(trimmed(left_adjust(std::string(field) + std::string(rest))));
  const std::string read(trimmed(left_adjust(field)));
  // Anything but blanks behind the field counts. "1234.567890123" has 14 characters, so the field
  // ends at "1234.56789012" and the last 3 makes the value a cut one.
  const bool cut = !trimmed(rest).empty();
  const bool scaled = read.find('.') == std::string::npos;
  if (!cut && !scaled) return {};
  std::string note = "Zeile " + std::to_string(line) + " (" + key + "): \"" + written + "\"";
  if (cut) note += " nach 13 Spalten abgeschnitten zu \"" + read + "\"";
  if (scaled) note += cut ? ", ohne Dezimalpunkt" : " ohne Dezimalpunkt";
  if (scaled) note += " mit 7 Nachkommastellen";
  return note + " gelesen als " + number_text(value);
}

// The same for an integer field: a count cut after its six columns ("     2147483648" is 2).
std::string int_field_note(int line, const std::string& key, std::string_view field,
                           std::string_view rest, std::int32_t value) {
  if (trimmed(rest).empty()) return {};
  const std::string written(trimmed(left_adjust(std::string(field) + std::string(rest))));
  const std::string read(trimmed(left_adjust(field)));
  return "Zeile " + std::to_string(line) + " (" + key + "): \"" + written + "\" nach " +
         std::to_string(kIntField) + " Spalten abgeschnitten zu \"" + read + "\" gelesen als " +
         std::to_string(value);
}

// The message keeps its 80 characters; a long path loses its leading part (marked "..."), so
// that the file name and the line number stay readable.
std::string failure_text(std::string_view path, int line) {
  const std::string tail = "\", at line: " + io::fmt_string("(I3)", line);
  const std::string head = " Error reading \"";
  std::string name(trimmed(path));
  // The fixed parts take 16 and 15 characters, which leaves 49 for the path. A longer one keeps
  // its last 46 characters behind the three dots.
  const std::size_t room = kMessageMax - head.size() - tail.size();
  if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
  std::string text = head;
  text.append(name).append(tail);
  return text;
}

// The record of one line as the writer puts it; false (with the reason) when a value does not
// fit its field.
bool line_record(const KeyLine& l, const SmModelCommon& r, std::string& out, std::string& why) {
  const std::string label = blank_pad(l.label, kLabel);
  switch (l.kind) {
    case Kind::Title:
      // The title is written with 30 characters although the reader accepts 80, so a longer title
      // comes back shortened after a save.
      out = io::fmt_string("(A30)", blank_pad(first_chars(r.dat_title, 30), 30));
      return true;
    case Kind::Blank:
      out = io::fmt_string("(A50)", " ");
      return true;
    case Kind::Text:
      out = io::fmt_string("(A50)", label);
      return true;
    case Kind::KindHeader:
      out = io::fmt_string("(A28,I4,A18)", "*************** NUTART Nr.: ", std::stoi(l.key),
                           "****************");
      return true;
    case Kind::Real: {
      float v = *l.real;
      // In a star connection the line voltage is root 3 times the strand voltage, and the currents
      // are equal: a strand value of 10000 V is written as about 17320.5.
      if (l.real == &r.UN && r.star_connection) v = r.UN * 1.7320508f;
      // In a delta connection it is the other way round: the current takes the factor and the
      // voltage goes out unchanged.
      if (l.real == &r.IN && !r.star_connection) v = r.IN * 1.7320508f;
      if (!std::isfinite(v)) {
        why = l.key + " is not a number";
        return false;
      }
      // The written number always has a point and an exponent, such as 0.1200000E+04 for 1200, so
      // read_real_field accepts it. Seven digits are kept, and a float may therefore come back
      // changed in its last place.
      out = io::fmt_string("(A50,E13.7)", label, v);
      return true;
    }
    case Kind::Int:
      // The minus sign takes one of the six columns, which is why the lower bound has one digit
      // less than the upper.
      if (*l.integer < -99999 || *l.integer > 999999) {
        why = l.key + " " + std::to_string(*l.integer) + " does not fit six columns";
        return false;
      }
      out = io::fmt_string("(A50,I6)", label, *l.integer);
      return true;
    case Kind::Rnzid: {
      const std::string field = io::fmt_string("(F6.2)", *l.real);
      float back = 0.0f;
      int error = 0;
      // The text is parsed back as the reader will do it, so a value that rounds to "0.00" is
      // refused here and not at the next read.
      sm_parse_fixed_real(field, back, error);
      // The parser skips over a sign and would take " -5.00" as 5, hence the separate test for a
      // positive value; written as a negation it also catches NaN. The asterisks stand for a
      // number too wide for the field: 1000 would need seven characters.
      if (error != 0 || !(*l.real > 0.0f) || field.find('*') != std::string::npos) {
        why = l.key + " " + io::fmt_string("(G13.6)", *l.real) +
              " lies outside 0.005 to 999.99";
        return false;
      }
      // The label is already padded to 50 characters, so the field lands in columns 51 to 56,
      // where the reader takes it with A6.
      out = label + field;
      return true;
    }
    case Kind::Zkk:
      out = io::fmt_string("(A50,I6)", label, *l.logical ? 1 : 2);
      return true;
    case Kind::Logical:
      // True is written as -1, the one number the reader accepts as true.
      out = io::fmt_string("(A50,I6)", label, *l.logical ? -1 : 0);
      return true;
  }
  return true;
}

}  // namespace
}  // namespace sm_key_file

void sm_parse_fixed_real(std::string_view text, float& value, int& error) {
  // The error stands until a nonzero digit is met, so a blank or all-zero text fails with the
  // value 0.
  error = 1;
  value = 0.0f;
  char c[6];
  // A shorter text is filled with blanks on the right, and characters beyond the sixth are
  // ignored.
  for (std::size_t i = 0; i < 6; ++i) c[i] = i < text.size() ? text[i] : ' ';
  int decimals = 0;
  // The first point decides the number of decimals. A point in the last position leaves none,
  // which is the starting value, so the loop can stop before it.
  for (int i = 0; i < 5; ++i) {
    if (c[i] == '.') {
      decimals = 5 - i;
      break;
    }
  }
  double sum = 0.0, place = 1.0;
  // The digits are summed from the right as if there were no point, then divided by the decimals.
  // " 36.00" gives 3600 with two decimals, hence 36.
  for (int i = 5; i >= 0; --i) {
    if (c[i] == '.') continue;
    if (c[i] >= '0' && c[i] <= '9') {
      sum += (c[i] - '0') * place;
      if (c[i] != '0') error = 0;
    }
    // A blank holds its place like a zero, while the point is skipped above. "36.0" with two
    // blanks behind it thus gives 36000 with three decimals, again 36.
    place *= 10.0;
  }
  if (error != 0) return;
  value = static_cast<float>(sum / std::pow(10.0, decimals));
}

SmKeyFileRead sm_read_key_file(std::string_view path, SmModelCommon& into) {
  using namespace sm_key_file;
  SmKeyFileRead result;
  const std::string name(trimmed(path));
  int unit = 0;
  // A missing file fails at line 1 and is not created.
  if (std::FILE* probe = std::fopen(name.c_str(), "r")) {
    std::fclose(probe);
    io::file_open(name, io::kFormText, io::kModeOld, unit);
  } else {
    unit = -1;
  }
  // The number of the line about to be read, one more than the lines read so far; it is 223 after
  // a complete file.
  int c = 1;
  bool failed = unit < 0;
  if (!failed) {
    std::string label(kLabel, ' ');
    // The pointers lead into `into`, so values stored before a failing line stay there. A caller
    // that must keep its record on failure has to pass a copy.
    for (const KeyLine& l : key_lines(into)) {
      int iostat = io::kIostatOk;
      bool good = true;
      switch (l.kind) {
        case Kind::Title:
          iostat = io::read_fmt(unit, "(A80)", io::text_ref(into.dat_title, 80));
          break;
        case Kind::Blank:
        case Kind::Text:
        case Kind::KindHeader:
          // These lines are read only to move on to the next one; their text is neither checked
          // nor kept.
          iostat = io::read_fmt(unit, "(A50)", io::text_ref(label, kLabel));
          break;
        case Kind::Real: {
          // The field is columns 51 to 63; what stands beyond it is looked at for the note.
          std::string whole;
          iostat = io::read_fmt(unit, "(A1024)", io::text_ref(whole, 1024));
          // This break leaves the switch, not the loop; the status is judged below, where end of
          // file and a read error part ways.
          if (iostat != io::kIostatOk) break;
          // The padding makes the line long enough for the substr calls, which would throw on a
          // line shorter than the label.
          whole = blank_pad(whole, 1024);
          const std::string field = whole.substr(kLabel, 13);
          good = read_real_field(field, *l.real);
          if (good) {
            std::string note = field_note(c, l.key, field, whole.substr(kLabel + 13), *l.real);
            if (!note.empty()) result.notes.push_back(std::move(note));
          }
          break;
        }
        case Kind::Int: {
          // The field is columns 51 to 56; what stands beyond it is looked at for the note.
          std::string whole;
          iostat = io::read_fmt(unit, "(A1024)", io::text_ref(whole, 1024));
          if (iostat != io::kIostatOk) break;
          whole = blank_pad(whole, 1024);
          const std::string field = whole.substr(kLabel, kIntField);
          good = io::read_string(field, "(I6)", *l.integer) == io::kIostatOk;
          if (good) {
            std::string note = int_field_note(c, l.key, field, whole.substr(kLabel + kIntField),
                                              *l.integer);
            if (!note.empty()) result.notes.push_back(std::move(note));
          }
          break;
        }
        case Kind::Rnzid: {
          std::string field(6, ' ');
          iostat = io::read_fmt(unit, "(A50,A6)", io::text_ref(label, kLabel),
                                io::text_ref(field, 6));
          if (iostat == io::kIostatOk) {
            float v = 0.0f;
            int error = 0;
            sm_parse_fixed_real(field, v, error);
            // The old value stays in the record when the field has no usable digit.
            if (error != 0) good = false;
            else *l.real = v;
          }
          break;
        }
        case Kind::Zkk:
        case Kind::Logical: {
          std::int32_t v = 0;
          iostat = io::read_fmt(unit, "(A50,I6)", io::text_ref(label, kLabel), v);
          if (iostat != io::kIostatOk) break;
          // Every number other than -1 means false for a logical line. For the connection, 1 and
          // -1 mean star, 0 and 2 mean delta, and another number leaves the setting that `into`
          // already had.
          if (l.kind == Kind::Logical) *l.logical = v == -1;
          else if (v == 1 || v == -1) *l.logical = true;
          else if (v == 0 || v == 2) *l.logical = false;
          break;
        }
      }
      // An early end is not a failure by itself, so `failed` stays false and the number of lines
      // decides.
      if (iostat < 0) break;  // end of file: c names the first missing line
      if (iostat > 0 || !good) {
        failed = true;
        break;
      }
      ++c;
    }
    io::file_close_keep(unit);
  }
  result.line = c;
  result.ok = !failed && c > kSmKeyFileEnoughLines;
  if (!result.ok) result.message = failure_text(name, c);
  return result;
}

void inputf(int& ok, SmModelCommon* copy_out, std::string* message_out,
            std::vector<std::string>* notes_out) {
  if (notes_out != nullptr) notes_out->clear();
  ok = 0;
  int answer = 1;
  choice_dialog("Do you want to stop?", 1, answer);
  // Leaves with ok 0 and without touching copy_out or message_out, so a caller that looks at them
  // has to initialise them itself.
  if (answer == 2) return;
  SmModelCommon& r = sm();
  // The copy starts from the current record, so whatever the file does not reach keeps its present
  // value.
  auto copy = std::make_unique<SmModelCommon>(r);
  const SmKeyFileRead read = sm_read_key_file(r.dat_file_name, *copy);
  if (!read.ok) {
    write_mess(read.message);
    std::fputs(" Error reading dat-file \n", stdout);
    std::fflush(stdout);
    if (copy_out != nullptr) {
      // The record's convention: the voltage and current that were read become strand values.
      if (read.line > 5 && copy->star_connection) copy->UN = static_cast<float>(copy->UN / kSmSqrt3);
      if (read.line > 6 && !copy->star_connection) copy->IN = static_cast<float>(copy->IN / kSmSqrt3);
      *copy_out = *copy;
    }
    if (message_out != nullptr) *message_out = read.message;
    return;
  }
  // Derived on the copy before it is assigned, so the shared record never holds values fresh from
  // the file beside outdated derived ones.
  sm_derive_rated_point(*copy);
  r = *copy;
  if (copy_out != nullptr) *copy_out = r;
  if (message_out != nullptr) message_out->clear();
  // A value its field cut or scaled stands in the protocol beside the text it came from.
  if (!read.notes.empty()) {
    sm_prot_entry("Schluesseldatei: Werte nach ihrem Feld gelesen");
    sm_prot_line(std::string(1, ' ').append(trimmed(r.dat_file_name)));
    for (const std::string& note : read.notes) sm_prot_line(" " + note);
  }
  if (notes_out != nullptr) *notes_out = read.notes;
  ok = 1;
}

int sm_write_key_file(std::string_view path, SmModelCommon& from, std::string& message) {
  using namespace sm_key_file;
  message.clear();
  // This changes the caller's record and happens before any check, so the number is updated even
  // when the write is then refused.
  from.rotor_slot_number = static_cast<std::int32_t>(std::lround(from.RNZID));
  std::vector<std::string> records;
  records.reserve(kSmKeyFileLines);
  // No file is opened until every line has been formed. The first value that does not fit ends the
  // attempt and is the one named in the message.
  for (const KeyLine& l : key_lines(from)) {
    std::string record, why;
    if (!line_record(l, from, record, why)) {
      message = " Key file not written: " + why;
      return 1;
    }
    records.push_back(std::move(record));
  }
  // Written beside the file and put in its place when complete.
  const std::string name(trimmed(path));
  // The name extends the target's own, so both files are in the same directory and the rename does
  // not have to move data between file systems.
  const std::string beside = name + ".new~";
  int unit = 0;
  io::file_open(beside, io::kFormText, io::kModeNew, unit);
  if (unit < 0) {
    message = " Key file not written: \"" + name + "\" cannot be opened";
    return 2;
  }
  bool written = true;
  // One failed write marks the whole file as bad; the later lines are still tried, but nothing
  // sets the flag back.
  for (const std::string& record : records)
    if (io::write_fmt(unit, "(A)", record) != io::kIostatOk) written = false;
  // Closed before the rename, because Windows does not normally let an open file be renamed.
  io::file_close_keep(unit);
  int status = 0;
  if (written) io::file_rename_c(beside, name, status);
  if (!written || status != 0) {
    // Removes the partial or unplaced file.
    io::file_delete(beside);
    message = " Key file not written: \"" + name + "\" cannot be written";
    return 2;
  }
  return 0;
}

// Works on the shared record itself, so its rotor_slot_number is brought up to date along with the
// file. Both a refused value and a file error are shown.
int outputf() {
  std::string message;
  const int status = sm_write_key_file(sm().dat_file_name, sm(), message);
  if (status != 0) write_mess(message);
  return status;
}

}  // namespace quelm::model
