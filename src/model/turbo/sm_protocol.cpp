/*
 * Adds dated entries, change records and result tables to the program's shared journal.
 * sm_prot_open opens or joins the journal and notes its unit in the record; later output asks
 * protocol_unit whether that unit is still the open journal and is dropped if not. Titles travel
 * through prot_entry_text, which protokoll_eintrag prints, so the text must be set before that
 * call. The change functions also update the caller's values, journal or not.
 */
#include "model/turbo/sm_protocol.h"

#include <cmath>

#include "base/date_text.h"
#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "io/units/lun_pool.h"
#include "model/turbo/sm_model_common.h"

namespace quelm::model {

namespace sm_protocol {
namespace {

constexpr int kTitle = 60;
constexpr int kMaskName = 17;
constexpr int kPromptRow = 23;

// The unit the protocol writes to, or 0 when no journal is open (the entries are dropped).
int protocol_unit() {
  const io::FileUnits& units = *state().io.file_units;
  const int unit = sm().prot_unit;
  // The last test catches a journal that was closed and opened again elsewhere: with 12 noted in
  // the record and 14 now in use the result is 0, and nothing goes to the stale unit.
  if (units.list_open == 0 || unit <= 0 || unit != units.list_unit) return 0;
  return unit;
}

void set_entry_text(std::string_view text) { sm().prot_entry_text = blank_pad(first_chars(text, kTitle), kTitle); }

// The header entry of a comparison pass, once per pass.
void mask_header(int mask_kind) {
  SmModelCommon& r = sm();
  if (r.prot_mask_header_done) return;
  set_entry_text("Daten-Aenderung bei Maske: " + sm_mask_name(mask_kind));
  protokoll_eintrag();
  r.prot_mask_header_done = true;
}

void entry_line(int unit, std::string_view label) {
  io::write_list(unit, "Eintrag bei: ", blank_pad(first_chars(label, 40), 40));
}

}  // namespace
}  // namespace sm_protocol

int sm_prot_unit() { return sm_protocol::protocol_unit(); }

void sm_prot_entry(std::string_view title) {
  sm_protocol::set_entry_text(title);
  protokoll_eintrag();
}

void sm_prot_line(std::string_view text) {
  const int unit = sm_protocol::protocol_unit();
  if (unit > 0) io::write_list(unit, text);
}

// The longest name, "Elektrische Daten", fills the 17 characters exactly; a longer one needs a
// larger kMaskName.
std::string sm_mask_name(int mask_kind) {
  const char* name = "";
  switch (mask_kind) {
    case 1: name = "Rotor allgemein"; break;
    case 2: name = "Rotor-Nuten"; break;
    case 3: name = "Stator allgemein"; break;
    case 4: name = "Statornuten"; break;
    case 5: name = "Elektrische Daten"; break;
    default: break;
  }
  return blank_pad(name, sm_protocol::kMaskName);
}

// Kinds 1 to 5 belong to resultat_prot_au and the ones from 21 to resultat_prot_lr. Kind 27 has no
// title and gives blanks, like any other number not listed.
std::string sm_result_title(int kind) {
  const char* title = "";
  switch (kind) {
    case 1: title = "--->> Flux, current, voltage  instantaneous values"; break;
    case 2: title = "--->> air gap induction and induced voltage"; break;
    case 3: title = "--->> reference values"; break;
    case 4: title = "--->> Stator windings flux with harmonics"; break;
    case 5: title = "--->> power, instantaneous values"; break;
    case 21: title = "--->> Lastrechnung mit Vorgabe Statorstroeme, Erregerstrom: "; break;
    case 22: title = "--->> Lastrechnung mit Vorgabe Wirk-, Reactive power, Stator"; break;
    case 23: title = "--->> Synchrone Reaktanz, Methode 1"; break;
    case 24: title = "--->> Synchrone Reaktanz, Methode 2"; break;
    case 25: title = "--->> Synchrone Reaktanz, Methode 3"; break;
    case 26: title = "--->> Synchrone Reaktanz, Methode 4"; break;
    case 28: title = "--->> transient/subtrans.Reaktanzen"; break;
    default: break;
  }
  return blank_pad(title, sm_protocol::kTitle);
}

void open_file_lis_sm(bool script_model) {
  using namespace sm_protocol;
  ProgramState& s = state();
  io::FileUnits& units = *s.io.file_units;
  if (units.list_open != 0) return;
  // The model name is kept over the file dialog and put back at the end, also after a cancel, so
  // that the name chosen for the journal cannot become the model's name.
  const std::string kept_model_name = s.io.model_file->model_name;
  std::string path = io::file_name_curdir("LIS");
  write_mess_at(kPromptRow, 1, 0, "Input name of journal file:");
  int cancelled = 0;
  // With a script there is no question; cancelled stays 0 and the default path is used.
  if (!script_model) ask_output_file(path, "LIS", cancelled);
  write_mess_at(kPromptRow, 1, -75, " ");
  if (cancelled == 0) {
    int unit = 0;
    // An existing journal of the name is kept as "<name>~", not replaced.
    int kept = 0;
    io::file_keep_backup(trimmed(path), kept);
    // A nonzero result of the backup step skips the open. The unit then stays 0 and the journal
    // stays closed, so the existing file is not overwritten.
    if (kept == 0) io::file_open(trimmed(path), io::kFormText, io::kModeNew, unit);
    if (unit > 0) {
      // Unit and open flag are set together, since protocol_unit relies on both.
      units.list_unit = unit;
      units.list_open = 1;
      io::write_fmt(unit, "(2A)", "File-Name der Berechnung: ",
                    blank_pad(first_chars(grf::view().model_title, 40), 40));
      io::write_fmt(unit, "(2A)", "Name des Protokoll-Files: ",
                    blank_pad(first_chars(trimmed(path), 40), 40));
      io::write_list(unit, " ");
      // 61 stars match the width of the title line between them.
      io::write_fmt(unit, "(A)", std::string(61, '*'));
      io::write_fmt(unit, "(A)", "********   PROTOKOLL DER BERECHNUNG TURBOGENERATOR  *********");
      io::write_fmt(unit, "(A)", std::string(61, '*'));
    }
  }
  s.io.model_file->model_name = kept_model_name;
}

void sm_prot_open(bool script_model) {
  using namespace sm_protocol;
  SmModelCommon& r = sm();
  r.prot_name_text = std::string(256, ' ');
  open_file_lis_sm(script_model);
  io::FileUnits& units = *state().io.file_units;
  // Taken after the open call, because that call may have just assigned the unit. If the user
  // cancelled, the number means nothing, but list_open is still 0 and the entry below is dropped.
  r.prot_unit = units.list_unit;
  units.result_unit = 0;
  set_entry_text("BEGINN des Protokolls");
  protokoll_eintrag();
}

void protokoll_eintrag() {
  using namespace sm_protocol;
  const int unit = protocol_unit();
  if (unit == 0) return;
  io::write_list(unit, " ");
  io::write_list(unit, " ");
  io::write_list(unit, blank_pad(first_chars(get_date_text(), 24), 24));
  // Cut and padded again because result_head stores its title in the field directly, without
  // set_entry_text.
  io::write_list(unit, blank_pad(first_chars(sm().prot_entry_text, kTitle), kTitle));
  io::write_list(unit, std::string(78, '-'));
}

void aenderung_maske_r(int& changed, int mask_kind, float& old_value, float new_value,
                       std::string_view label) {
  using namespace sm_protocol;
  // The difference is relative to the old value: 2.0 to 2.5 gives -0.5 / 2.0 = -0.25, a change.
  // With an old value of 0 the plain difference counts, so 0 to 1e-8 is none, and old_value then
  // stays 0. A NaN fails the comparison below and is treated as a change.
  double d = static_cast<double>(old_value) - new_value;
  if (old_value != 0.0f) d /= old_value;
  if (std::fabs(d) <= 1e-7) return;
  // Only ever set to 1, so one variable can collect the result of many fields; the caller clears
  // it before the first.
  changed = 1;
  mask_header(mask_kind);
  const int unit = protocol_unit();
  sm_prot_begin(unit);
  if (unit != 0) {
    entry_line(unit, label);
    io::write_fmt(unit, "(A,G13.4,A,G13.4)", " Alter Wert:   ", old_value, "  Neuer Wert: ",
                  new_value);
  }
  sm_prot_end(unit, std::string(kTitle, ' '));
  // Assigned last, since the record above prints the old value, and outside the unit test, so the
  // input also takes effect without a journal.
  old_value = new_value;
}

void aenderung_maske_i(int& changed, int mask_kind, std::int32_t& old_value,
                       std::int32_t new_value, std::string_view label) {
  using namespace sm_protocol;
  // Exact comparison; otherwise the steps and their order are those of aenderung_maske_r.
  if (old_value == new_value) return;
  changed = 1;
  mask_header(mask_kind);
  const int unit = protocol_unit();
  sm_prot_begin(unit);
  if (unit != 0) {
    entry_line(unit, label);
    io::write_fmt(unit, "(A,I13,A,I13)", " Alter Wert:   ", old_value, "  Neuer Wert: ",
                  new_value);
  }
  sm_prot_end(unit, std::string(kTitle, ' '));
  old_value = new_value;
}

void aenderung_maske_l(int& changed, int mask_kind, bool& old_value, int choice,
                       std::string_view label) {
  using namespace sm_protocol;
  // Choosing what is already set, such as 1 on a true value, is no change and leaves no record.
  const bool change = (choice == 1 && !old_value) || (choice == 2 && old_value);
  if (!change) return;
  changed = 1;
  mask_header(mask_kind);
  const int unit = protocol_unit();
  sm_prot_begin(unit);
  if (unit != 0) {
    entry_line(unit, label);
    io::write_list(unit, " Alter Wert:   ", blank_pad(old_value ? "JA" : "NEIN", 13),
                   "  Neuer Wert: ", blank_pad(choice == 1 ? "JA" : "NEIN", 13));
  }
  sm_prot_end(unit, std::string(kTitle, ' '));
  // Only choices 1 and 2 get this far, so one comparison is enough.
  old_value = choice == 1;
}

namespace sm_protocol {
namespace {

// Writes the common head of a result copy and returns the unit, so that the caller can leave at
// once on 0.
int result_head(int kind) {
  sm().prot_entry_text = sm_result_title(kind);
  protokoll_eintrag();
  const int unit = protocol_unit();
  sm_prot_begin(unit);
  if (unit != 0) {
    io::write_list(unit, "MASKEN-AUSGABE:");
    io::write_list(unit, " ");
  }
  return unit;
}

std::string label_at(std::span<const std::string> labels, int i, int width) {
  // A negative index turns into a huge unsigned one, so the single size test covers both ends;
  // outside the list the label is blank.
  const auto k = static_cast<std::size_t>(i);
  return blank_pad(first_chars(k < labels.size() ? labels[k] : std::string(), static_cast<std::size_t>(width)),
                   static_cast<std::size_t>(width));
}

float value_at(std::span<const float> values, int i) {
  const auto k = static_cast<std::size_t>(i);
  return k < values.size() ? values[k] : 0.0f;
}

}  // namespace
}  // namespace sm_protocol

void resultat_prot_au(int kind, std::span<const std::string> labels, std::span<const float> values,
                      int n) {
  using namespace sm_protocol;
  const int unit = result_head(kind);
  if (unit == 0) return;
  // n sets the number of lines, not the spans: with n = 5, three labels and four values, the
  // fourth line has a blank label and the fifth also the value 0.
  for (int i = 0; i < n; ++i) io::write_list(unit, label_at(labels, i, 36), value_at(values, i));
}

void resultat_prot_lr(int kind, std::span<const std::string> labels, std::span<const float> values,
                      std::span<const int> types, int n) {
  using namespace sm_protocol;
  const int unit = result_head(kind);
  if (unit == 0) return;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // An entry without a type gets -1, which matches no branch and writes nothing.
    const int type = k < types.size() ? types[k] : -1;
    if (type == 4) io::write_list(unit, label_at(labels, i, 38));
    else if (type == 1) io::write_list(unit, label_at(labels, i, 38), value_at(values, i));
    else if (type == 0) io::write_list(unit, " ");
  }
}

// Callers invoke the hooks before testing the unit, so code added here has to cope with unit 0.
void sm_prot_begin(int) {}

void sm_prot_end(int, std::string_view) {}

void sm_prot_close() {
  SmModelCommon& r = sm();
  sm_protocol::set_entry_text("ENDE des Protokolls");
  protokoll_eintrag();
  io::mskfree_lun(r.sm_spare_unit);
  // Zeroed because sm_init_record frees any nonzero unit it finds; the old number would go back to
  // the pool twice.
  r.sm_spare_unit = 0;
}

}  // namespace quelm::model
