/*
 * Edits four groups of machine data through one common menu cycle. A DataMenu hands run_data_menu
 * the mask, its field names and three functions: fill copies the shared record into a form table,
 * check returns 0 or an error code, and store writes the table back through the change log. The
 * cycle works on the table, so input reaches the data fields of the record just when a checked
 * table is saved, after which the key file is written. Entries are matched purely by position, so
 * field names, labels and pointer lists must keep the same order.
 */
#include "ui/turbo/sm_data_menus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_rotor_slot_check.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace sm_data_menus {
namespace {

using model::sm;

constexpr int kMessageRow = 24;
constexpr int kMessageAttr = 5;
constexpr int kMenuItems = 3;
constexpr int kMenuWidth = 15;
constexpr int kMenuAttr = 5;
// The values are positions in the items string of a menu, so each items string must name input,
// quit and save in this order.
enum MenuItem { kInput = 1, kQuit = 2, kSave = 3 };

// Mask kinds of the change log.
constexpr int kKindRotor = 1;
constexpr int kKindStator = 3;
constexpr int kKindSlots = 4;
constexpr int kKindElectrical = 5;

// Fill and store use the same constant in opposite directions, so its rounding cancels out when a
// value is shown and stored again.
constexpr double kSqrt3 = 1.7320508;

// Turns the 1-based entry number of a mask into a vector index. Entry 0 would wrap to a huge
// index, so numbers start at 1.
std::size_t at(int entry) { return static_cast<std::size_t>(entry - 1); }


// Leaves the padded text in the record; the result has no meaning. Callers write return
// (fail(text), code), where the comma operator drops the 0 and returns their own code.
int fail(std::string_view text) {
  sm().sm_message_line = blank_pad(text, model::kSmMessageLength);
  return 0;
}

void show_message() { msk::mskput_text(kMessageRow, 1, kMessageAttr, sm().sm_message_line); }
void blank_message() { msk::mskput_text(kMessageRow, 1, 0, std::string(model::kSmMessageLength, ' ')); }

// Check must return 0 for a valid table, since store is called for no other. The names in fields
// and items are six characters wide, padded with blanks, and fields needs as many names as there
// are entries.
struct DataMenu {
  std::string_view mask;
  int entries;
  std::string_view fields;  // 6-character names
  std::string_view items;
  // When true, a failing table shows its message each time the mask is redrawn; otherwise just at
  // the first display and directly after an input.
  bool message_every_pass;
  msk::FormValues (*fill)();
  int (*check)(const msk::FormValues&);
  void (*store)(const msk::FormValues&, int&);
};

// The cycle every data menu follows: the key file read, the table filled and checked, then
// Input (edit and check), QUIT / RETURN (nothing stored) and SAVE / RETURN (stored and the key
// file written when the check passed).
void run_data_menu(const DataMenu& d, int& changed) {
  // Outside interactive mode the menu returns before the key file is read, so neither the record
  // nor changed is touched.
  if (msk::msk_get_mode() != msk::kRunInteractive) return;
  int ok = 0;
  model::inputf(ok);
  msk::FormValues t = d.fill();
  // The values from the key file are checked before the first display, so bad stored data is
  // reported at once and cannot be saved until an input passes the check.
  int code = d.check(t);
  int item = kInput;
  bool first = true;
  for (;;) {
    msk::open_mask(d.mask, 0);
    std::vector<int> table, menu;
    msk::mskmenu_display(d.entries, d.fields, table);
    msk::mskmenu_display(kMenuItems, d.items, menu);
    int status = 0;
    // More texts than entries means that the mask has a choice field, and the surplus texts are
    // its alternatives. SM_STATA has 13 entries and 15 texts, so the last two, 10 characters each,
    // are joined into one string of 20.
    if (t.texts.size() > static_cast<std::size_t>(d.entries)) {
      std::string alternatives;
      for (std::size_t k = at(d.entries + 1); k < t.texts.size(); ++k) alternatives += t.texts[k];
      msk::mskdsp(d.entries, d.fields, table, 0, t, alternatives, t.text_length, status);
    } else {
      msk::mskanz(d.entries, d.fields, table, 0, t, status);
    }
    if (code != 0 && (first || d.message_every_pass)) show_message();
    first = false;
    int term = 0;
    msk::mskmenu(kMenuItems, d.items, menu, kMenuWidth, kMenuAttr, item, term);
    if (item == kInput) {
      msk::mskmut(d.entries, d.fields, table, 0, 0, t, term);
      // The result decides which item is preselected on the next pass: save after a good input,
      // quit after a bad one. The user can still move to another item.
      code = d.check(t);
      if (code == 0) {
        blank_message();
        item = kSave;
      } else {
        show_message();
        item = kQuit;
      }
    } else if (item == kQuit) {
      return;
    } else if (item == kSave) {
      // Save can be picked while the table is bad. It is then refused, quit is preselected and the
      // loop goes on with the table as it was.
      if (code != 0) {
        item = kQuit;
        continue;
      }
      // The record has to be updated before the key file is written, or the file would get the old
      // values.
      d.store(t, changed);
      model::outputf();
      return;
    }
  }
}

// Protocol labels, 40 characters.
std::string label(std::string_view text) { return blank_pad(text, 40); }

// Label k belongs to mask entry k + 1, here and in the other three label arrays. The texts go to
// the change log, so a label out of order would log a value under the wrong name.
constexpr std::array<std::string_view, 13> kStataLabels = {
    "Statoraussendurchmesser ........... [mm]", "Statorinnendurchmesser ............ [mm]",
    "Zugbolzenloecher: Anzahl erste Reihe",     "Zugbolzenloecher Reihe1 Durchmesser [mm]",
    "Zugbolzenloecher Reihe1 Teilkreisrad[mm]", "Zugbolzenloecher: Anzahl zweite Reihe",
    "Zugbolzenloecher Reihe2 Durchmesser [mm]", "Zugbolzenloecher Reihe2 Teilkreisrad[mm]",
    "Totale Anzahl Statornuten ..........  []", "Wickelschritt von Nut 1 bis ? ......  []",
    "Anzahl paralleler Zweige ...........  []", "Anzahl Straenge ....................  []",
    "Schaltungsart in Stern ? ......[ja/nein]"};
constexpr std::array<std::string_view, 15> kStatnLabels = {
    "Totale Hoehe der Nut  ...........   [mm]", "Hoehe des Nutschlitzes ..........   [mm]",
    "Hoehe bis Ende 1. Keilabschnitt     [mm]", "Hoehe bis Ende 2. Keilabschnitt     [mm]",
    "Hoehe bis Ende 3. Keilabschnitt     [mm]", "Hoehe bis Anfang Leiter 1 .......   [mm]",
    "Hoehe bis Ende Leiter 1 .........   [mm]", "Hoehe bis Anfang Leiter 2 .......   [mm]",
    "Hoehe bis Ende Leiter 2 .........   [mm]", "Breite Nutschlitz ...............   [mm]",
    "Breite 2. Keilabschnitt .........   [mm]", "Breite Nut ......................   [mm]",
    "Versatz 1. Lochreihe in Teilungen     []", "Versatz 2. Lochreihe in Teilungen     []",
    "allgemeine Knotenkettendichte  .....  []"};
constexpr std::array<std::string_view, 12> kEledaLabels = {
    "Nennscheinleistung ............... [VA]", "Nennspannung verkettet ............ [V]",
    "Nennstrom Leiter .................. [A]", "Frequenz ......................... [Hz]",
    "Cosinus-Phi (neg=Generator) ....... [1]", "Nennerregerstrom .................. [A]",
    "Leerlauferregerstrom .............. [A]", "Ideelle Maschinenlaenge .......... [mm]",
    "Laenge Rotoreisen ................ [mm]", "Laenge Statoreisen total ......... [mm]",
    "Gesamte Stirnstreureaktanz ...... [Ohm]", "Statorwiderstand pro Strang warm  [Ohm]"};

// The slot-body fields of SM_STATN in table order.
std::array<float*, 15> statn_fields(model::SmModelCommon& r) {
  return {&r.H,  &r.H1, &r.H2, &r.H3, &r.H4, &r.RA1, &r.RE1, &r.RA2,
          &r.RE2, &r.BS, &r.B1, &r.B2, &r.A1, &r.A2,  &r.KKS};
}

constexpr std::array<std::string_view, 11> kRotaLabels = {
    "Rotordurchmesser ................ [mm]",   "Durchmesser der Zentralbohrung .. [mm]",
    "Aussendurchmesser Schrumpfwelle . [mm]",   "Innendurchmesser Schrumpfwelle .. [mm]",
    "Ideelle Rotornutzahl ............ []",     "Polpaarzahl der Maschine ........ []",
    "Allgemeine Knotenkettendichte ... []",     "el. Leitfaehigkeit Keilmaterial [Sm/mm2]",
    "el. Leitfaehigkeit Daempfermat. [Sm/mm2]", "el. Leitfaehigkeit Erregermat.  [Sm/mm2]",
    "el. Leitfaehigkeit Rotoreisen   [Sm/mm2]"};

constexpr int kRotaEntries = 11;
// The null in rota_fields has to stand at index 5, one less than this number: fill uses the number
// and store the null to find the same entry.
constexpr int kPolePairs = 6;  // the integer entry of SM_ROTA

// The real fields of SM_ROTA in table order; the pole pairs' place holds a null.
std::array<float*, kRotaEntries> rota_fields(model::SmModelCommon& r) {
  return {&r.DR, &r.DZ, &r.DSW, &r.DSWI, &r.RNZID, nullptr, &r.KKD, &r.SI_K, &r.SI_D, &r.SI_E, &r.SI_F};
}

constexpr int kStataEntries = 13;
constexpr int kStatnEntries = 15;
constexpr int kEledaEntries = 12;
constexpr int kConnection = 13;  // the choice entry of SM_STATA
// The choice numbers are also offsets behind the last SM_STATA entry, where the text of each
// alternative stands, star first.
constexpr int kChoiceStar = 1;
constexpr int kChoiceDelta = 2;

}  // namespace
}  // namespace sm_data_menus


// All four arrays get n entries, so an index valid for one is valid for the others. Texts may be
// appended afterwards as alternatives of a choice field, each with exactly length characters.
// Neither argument may be negative, as both are converted to an unsigned size.
msk::FormValues sm_form_table(int n, int length) {
  msk::FormValues t;
  t.reals.assign(static_cast<std::size_t>(n), 0.0f);
  t.ints.assign(static_cast<std::size_t>(n), 0);
  t.texts.assign(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(length), ' '));
  t.chars.assign(static_cast<std::size_t>(n), ' ');
  t.text_length = length;
  return t;
}

// SM_ROTA ---------------------------------------------------------------------------------

msk::FormValues sm_rota_fill() {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  msk::FormValues t = sm_form_table(kRotaEntries, 1);
  const auto f = rota_fields(r);
  // The null entry is skipped here, and its value goes into the integer array instead.
  for (std::size_t k = 0; k < f.size(); ++k)
    if (f[k] != nullptr) t.reals[k] = *f[k];
  t.ints[at(kPolePairs)] = r.PPZ;
  return t;
}

// The tests run in order and the first failure returns its code, so later faults show up after the
// earlier ones are corrected. The message is blanked at the start and stays blank when the table
// passes.
int sm_rota_check(const msk::FormValues& t) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  sm().sm_message_line = std::string(model::kSmMessageLength, ' ');
  // Takes entry numbers as on the mask. Diameters 1000, 100, 120 and 80 fail with code 1, because
  // entry 3 exceeds entry 2.
  auto v = [&](int e) { return t.reals[at(e)]; };
  // Diameters from the rotor inwards; equal ones are allowed.
  if (v(2) > v(1) || v(3) > v(2) || v(4) > v(3)) return (fail(" Rotor diameters should decrease !"), 1);
  if (v(5) < 1.0f) return (fail("  !"), 2);
  if (t.ints[at(kPolePairs)] < 1) return (fail("  Number of pole pairs not SMALL_Ter than 11 !"), 3);
  if (v(7) < 0.2f || v(7) > 6.0f) return (fail(" node-chain density should be 0.2 - 6 !"), 4);
  return 0;
}

void sm_rota_store(const msk::FormValues& t, int& changed) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  const auto f = rota_fields(r);
  // At the null entry the pole pairs are taken from ints at the same index k; everything else
  // comes from reals. Entries equal to the record are passed to the log function too.
  for (std::size_t k = 0; k < f.size(); ++k) {
    const std::string lab = label(kRotaLabels[k]);
    if (f[k] != nullptr)
      model::aenderung_maske_r(changed, kKindRotor, *f[k], t.reals[k], lab);
    else
      model::aenderung_maske_i(changed, kKindRotor, r.PPZ, t.ints[k], lab);
  }
  r.prot_mask_header_done = false;
}

// SM_STATA --------------------------------------------------------------------------------

msk::FormValues sm_stata_fill() {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  const model::SmModelCommon& r = sm();
  // Two texts more than entries are reserved for the star and delta alternatives, and this surplus
  // makes the menu cycle treat the mask as one with a choice field.
  msk::FormValues t = sm_form_table(kStataEntries + 2, 10);
  t.texts[at(kStataEntries + 1)] = "   STERN  ";
  t.texts[at(kStataEntries + 2)] = "  DREIECK ";
  t.reals[0] = r.DAS;
  t.reals[1] = r.DIS;
  // The two hole rows take three entries each, count, diameter and radius: row 0 fills entries 3,
  // 4 and 5, row 1 entries 6, 7 and 8.
  for (int k = 0; k < 2; ++k) {
    t.ints[at(3 + 3 * k)] = r.AZB[static_cast<std::size_t>(k)];
    t.reals[at(4 + 3 * k)] = r.DZB[static_cast<std::size_t>(k)];
    t.reals[at(5 + 3 * k)] = r.RZB[static_cast<std::size_t>(k)];
  }
  t.ints[at(9)] = r.NNS;
  t.ints[at(10)] = r.WISCH;
  t.ints[at(11)] = r.ANZP;
  t.ints[at(12)] = r.ANZS;
  t.ints[at(kConnection)] = r.star_connection ? kChoiceStar : kChoiceDelta;
  // Copies the text of the current choice into the shown entry: star gives entry 13 + 1 = 14,
  // delta 13 + 2 = 15.
  t.texts[at(kConnection)] = t.texts[at(kStataEntries + t.ints[at(kConnection)])];
  return t;
}

// The tests come in stages, and a stage is reached when the earlier ones passed, since later
// geometry relies on sensible diameters. Within a stage the second hole row overrides the first.
// Besides the message this also writes tie_bolt_row_enabled in the record on each call, before any
// error return and without waiting for a save.
int sm_stata_check(const msk::FormValues& t) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  auto real = [&](int e) { return static_cast<double>(t.reals[at(e)]); };
  auto integer = [&](int e) { return t.ints[at(e)]; };
  int code = 0;
  std::string message;
  bool negative = false;
  // Real and integer entries are tested separately because they sit in different arrays. Zero is
  // accepted, which is how a hole row is left out.
  for (int e : {1, 2, 4, 5, 7, 8}) negative = negative || real(e) < 0;
  for (int e : {3, 6, 9, 10, 11, 12}) negative = negative || integer(e) < 0;
  const double das = real(1), dis = real(2);
  if (negative) {
    code = 1;
    message = " data schould be positive !";
  } else if (dis >= das) {
    code = 2;
    message = " DAS should be > DIS  !";
  }
  std::array<bool, 2> on{};
  std::array<double, 2> dzb{}, rzb{};
  std::array<int, 2> azb{};
  for (std::size_t k = 0; k < 2; ++k) {
    const int base = 3 + 3 * static_cast<int>(k);
    azb[k] = integer(base);
    dzb[k] = real(base + 1);
    rzb[k] = real(base + 2);
    // A row takes part in the tests when radius, diameter and count are all present. This also
    // keeps the later divisions by radius and count away from zero.
    on[k] = rzb[k] >= 1e-7 && dzb[k] >= 1e-7 && azb[k] >= 1;
    r.tie_bolt_row_enabled[k] = on[k] ? 1 : 0;
  }
  auto finish = [&](int c, std::string_view text) {
    sm().sm_message_line = blank_pad(text, model::kSmMessageLength);
    return c;
  };
  if (code != 0) return finish(code, message);
  // Radial placement: both inner tests, then both outer ones; the last failure decides.
  for (std::size_t k = 0; k < 2; ++k)
    if (on[k] && dis / 2 > rzb[k] - dzb[k] / 2) {
      // With an inner diameter of 500, holes of 30 on radius 260 reach in to 245, inside the bore
      // radius of 250, and give code 4 for row 1.
      code = k == 0 ? 4 : 5;
      message = k == 0 ? " Sequence of holes 1 badly placed  !" : " Sequence of holes 2 badly placed  !";
    }
  for (std::size_t k = 0; k < 2; ++k)
    if (on[k] && rzb[k] + dzb[k] / 2 > das / 2) {
      // With an outer diameter of 1000, holes of 30 on radius 490 reach out to 505, beyond 500,
      // and give code 6 for row 1.
      code = k == 0 ? 6 : 7;
      message = k == 0 ? " Sequence of holes 1 badly placed !" : " Sequence of holes 2 badly placed!";
    }
  if (code != 0) return finish(code, message);
  for (std::size_t k = 0; k < 2; ++k)
    if (on[k] && std::asin(std::min(1.0, dzb[k] / 2 / rzb[k])) > std::numbers::pi / azb[k]) {
      // Compares the half angle one hole covers, seen from the centre, with half the hole pitch.
      // Holes of 20 on radius 100 cover asin(0.1) = 0.1002: 31 holes fit with pi / 31 = 0.1013, 32
      // fail with 0.0982. The cap at 1 keeps asin defined for a hole wider than twice its radius.
      code = k == 0 ? 8 : 9;
      message = k == 0 ? " Too many holes in row 1 !" : " Too many holes in row 2 !";
    }
  if (code != 0) return finish(code, message);
  // A key file may hold no pole-pair number: an enabled hole row cannot be checked against
  // the poles then and is refused like a row that does not divide.
  for (std::size_t k = 0; k < 2; ++k)
    if (on[k] && (r.PPZ < 1 || !model::sm_is_multiple(azb[k], r.PPZ))) {
      // The pole pairs come from the record, because they are an entry of SM_ROTA and not of this
      // table.
      code = k == 0 ? 10 : 11;
      message = std::string(" Number of holes in row ") + (k == 0 ? "1" : "2") +
                " should be divisible by the number of pol pairs !";
    }
  if (code != 0) return finish(code, message);
  if (integer(12) != 3) return finish(12, " Number of windings should be 3  !");
  // A passing table leaves the message line as it was, so the return code and not the text tells
  // whether there is an error.
  return 0;
}

void sm_stata_store(const msk::FormValues& t, int& changed) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  auto lab = [](int e) { return label(kStataLabels[at(e)]); };
  model::aenderung_maske_r(changed, kKindStator, r.DAS, t.reals[0], lab(1));
  model::aenderung_maske_r(changed, kKindStator, r.DIS, t.reals[1], lab(2));
  for (int k = 0; k < 2; ++k) {
    const auto K = static_cast<std::size_t>(k);
    model::aenderung_maske_i(changed, kKindStator, r.AZB[K], t.ints[at(3 + 3 * k)], lab(3 + 3 * k));
    model::aenderung_maske_r(changed, kKindStator, r.DZB[K], t.reals[at(4 + 3 * k)], lab(4 + 3 * k));
    model::aenderung_maske_r(changed, kKindStator, r.RZB[K], t.reals[at(5 + 3 * k)], lab(5 + 3 * k));
  }
  model::aenderung_maske_i(changed, kKindStator, r.NNS, t.ints[at(9)], lab(9));
  model::aenderung_maske_i(changed, kKindStator, r.WISCH, t.ints[at(10)], lab(10));
  model::aenderung_maske_i(changed, kKindStator, r.ANZP, t.ints[at(11)], lab(11));
  model::aenderung_maske_i(changed, kKindStator, r.ANZS, t.ints[at(12)], lab(12));
  model::aenderung_maske_l(changed, kKindStator, r.star_connection, t.ints[at(kConnection)], lab(13));
  r.prot_mask_header_done = false;
}

// SM_STATN --------------------------------------------------------------------------------

msk::FormValues sm_statn_fill() {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  msk::FormValues t = sm_form_table(kStatnEntries, 1);
  const auto f = statn_fields(sm());
  for (std::size_t k = 0; k < f.size(); ++k) t.reals[k] = *f[k];
  return t;
}

// Entries 1 to 12 are lengths and must not be negative. Entries 13 and 14, the offsets of the hole
// rows, are left out of that test and may be negative; entry 15 has its own range.
int sm_statn_check(const msk::FormValues& t) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  auto v = [&](int e) { return t.reals[at(e)]; };
  for (int e = 1; e <= 12; ++e)
    if (v(e) < 0) return (fail(" negative input data not possible  !"), 1);
  if (v(15) < 0.2f || v(15) > 6.0f) return (fail(" node-chain density should be 0.2 - 6 !"), 2);
  // Heights from the air gap into the slot: each of the pairs must not decrease.
  struct Order { int lower, upper; std::string_view text; };
  // Apart from the first pair these form one chain over entries 2 to 9 that ends at entry 1, the
  // total slot height, so all heights must lie within the slot.
  static constexpr std::array<Order, 9> kOrder = {{
      {2, 1, " hight of slot opening SMALL_Ter than slot"}, {2, 3, "H2 should be >= H1 !"},
      {3, 4, "H3  should be >=  H2  !"}, {4, 5, "H4 should be >=  H3  !"},
      {5, 6, "RA1 should be >=  H4  !"}, {6, 7, "RE1 should be >=  RA1  !"},
      {7, 8, "RA2 should be >=  RE1  !"}, {8, 9, "RE2 should be >=  RA2  !"},
      {9, 1, "RE2 >= H !"}}};
  // The first pair out of order returns its index plus 3, since 1 and 2 are taken: H3 above H4 is
  // pair 2 and gives code 5. The negated comparison also refuses a value that is not a number.
  for (std::size_t k = 0; k < kOrder.size(); ++k)
    if (!(v(kOrder[k].lower) <= v(kOrder[k].upper)))
      return (fail(kOrder[k].text), static_cast<int>(k) + 3);
  return 0;
}

void sm_statn_store(const msk::FormValues& t, int& changed) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  const auto f = statn_fields(sm());
  for (std::size_t k = 0; k < f.size(); ++k)
    model::aenderung_maske_r(changed, kKindSlots, *f[k], t.reals[k], label(kStatnLabels[k]));
  sm().prot_mask_header_done = false;
}

// SM_ELEDA --------------------------------------------------------------------------------

msk::FormValues sm_eleda_fill() {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  // The reference values are built from the record before any input. With SN = 300e6 and UN =
  // 10000 the current is 300e6 / 3 / 10000 = 10000 and the impedance 3 * 10000 * 10000 / 300e6 =
  // 1. Zero voltage or power gives 0 instead of a division by zero.
  r.ref_power = r.SN;
  r.ref_voltage = r.UN;
  r.ref_current = r.UN > 1e-7f ? static_cast<float>(r.SN / 3.0 / r.UN) : 0.0f;
  const double z = std::fabs(r.SN) > 1e-7f ? 3.0 * r.UN * r.UN / r.SN : 0.0;
  r.ref_impedance = static_cast<float>(z);
  msk::FormValues t = sm_form_table(kEledaEntries, 1);
  // The record holds phase values and the mask shows line values. In star the voltage gets the
  // factor root 3, in delta the current: a UN of 10000 shows as 17.32 in star and as 10 in delta.
  const bool star = r.star_connection;
  t.reals[0] = static_cast<float>(r.SN / 1e6);
  t.reals[1] = static_cast<float>(star ? r.UN * kSqrt3 / 1000 : r.UN / 1000.0);
  t.reals[2] = static_cast<float>(star ? r.IN / 1000.0 : r.IN * kSqrt3 / 1000);
  t.reals[3] = r.FN;
  t.reals[4] = r.COSN;
  t.reals[5] = r.IFN;
  t.reals[6] = r.IFO;
  t.reals[7] = r.LAE;
  t.reals[8] = r.LAR;
  // The reactance is shown relative to the reference impedance: 0.2 at an impedance of 2 appears
  // as 0.1. An impedance of zero shows 0.
  t.reals[9] = r.LAS;
  t.reals[10] = std::fabs(z) > 1e-7 ? static_cast<float>(r.X1S / z) : 0.0f;
  t.reals[11] = static_cast<float>(r.R1 * 1000.0);
  return t;
}

// The loop does not stop at a failure, so the last bad entry decides. A negative entry 3 with a
// power factor of 1.2 gives code 2; if entry 6 is negative as well, the result is code 1.
int sm_eleda_check(const msk::FormValues& t) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  int code = 0;
  for (int e = 1; e <= kEledaEntries; ++e) {
    // The power factor is the one entry that may be negative; exactly 1 and -1 pass.
    if (e == 5) {
      if (std::fabs(t.reals[at(e)]) > 1.0f) code = (fail(" Power factor Cosinus-Phi: < 1 and > -1 !"), 2);
    } else if (t.reals[at(e)] < 0) {
      code = (fail(" Input data should be positive !"), 1);
    }
  }
  return code;
}

// Reverses the scaling of sm_eleda_fill, so a change of unit there needs its counterpart here. In
// star a shown voltage of 17.32 goes back to 17.32 * 1000 / 1.7320508, about 10000. The connection
// and the reference impedance are read from the record and must be those the fill used.
void sm_eleda_store(const msk::FormValues& t, int& changed) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  const bool star = r.star_connection;
  const double v2 = t.reals[1], v3 = t.reals[2];
  const std::array<float, kEledaEntries> value = {
      static_cast<float>(t.reals[0] * 1e6),
      static_cast<float>(star ? v2 * 1000 / kSqrt3 : v2 * 1000),
      static_cast<float>(star ? v3 * 1000 : v3 * 1000 / kSqrt3),
      t.reals[3], t.reals[4], t.reals[5], t.reals[6], t.reals[7], t.reals[8], t.reals[9],
      // The reference impedance of the fill, also when the power or the voltage changed.
      static_cast<float>(t.reals[10] * static_cast<double>(r.ref_impedance)),
      static_cast<float>(t.reals[11] / 1000.0)};
  // Pointer k receives value k and is logged under label k, so the three lists have to be changed
  // together.
  const std::array<float*, kEledaEntries> field = {&r.SN,  &r.UN,  &r.IN,  &r.FN,  &r.COSN, &r.IFN,
                                                   &r.IFO, &r.LAE, &r.LAR, &r.LAS, &r.X1S,  &r.R1};
  for (std::size_t k = 0; k < field.size(); ++k)
    model::aenderung_maske_r(changed, kKindElectrical, *field[k], value[k], label(kEledaLabels[k]));
  r.prot_mask_header_done = false;
}

// The menus -------------------------------------------------------------------------------

void sm_menu_rota(int& changed) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  // rota10 and rota11 fill their six characters completely, so no blank separates them; the
  // shorter names carry one.
  run_data_menu({"SM_ROTA", kRotaEntries,
                 "rota1 rota2 rota3 rota4 rota5 rota6 rota7 rota8 rota9 rota10rota11",
                 "eing  qret  sret  ", false, sm_rota_fill, sm_rota_check, sm_rota_store},
                changed);
}

void sm_menu_stata(int& changed) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  // The thirteenth field, stsd, is the choice of the connection. This is the one menu that repeats
  // its message at every redraw.
  run_data_menu({"SM_STATA", kStataEntries,
                 "st01  st02  st03  st04  st05  st06  st07  st08  st09  st10  st11  st12  stsd  ",
                 "stm1  stm2  stm3  ", true, sm_stata_fill, sm_stata_check, sm_stata_store},
                changed);
}

void sm_menu_statn(int& changed) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  run_data_menu({"SM_STATN", kStatnEntries,
                 "stn1  stn2  stn3  stn4  stn5  stn6  stn7  stn8  stn9  stn10 stn11 stn12 stn13 stn14 stn15 ",
                 "sne1  sne2  sne3  ", false, sm_statn_fill, sm_statn_check, sm_statn_store},
                changed);
}

void sm_menu_eleda(int& changed) {
  using namespace sm_data_menus;  // NOLINT(google-build-using-namespace)
  run_data_menu({"SM_ELEDA", kEledaEntries,
                 "ele01 ele02 ele03 ele04 ele05 ele06 ele07 ele08 ele09 ele10 ele11 ele12 ",
                 "elem1 elem2 elem3 ", false, sm_eleda_fill, sm_eleda_check, sm_eleda_store},
                changed);
}

}  // namespace quelm::ui
