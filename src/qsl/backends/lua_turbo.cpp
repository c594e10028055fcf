/*
 * Script side of the turbogenerator part, built around the shared record behind `model::sm()`.
 * `lua_turbo_dat` fills that record from a key file and `lua_turbo_model` builds from it, so the
 * key data have to be read first. In both, status 1 means that the step itself failed, and status
 * 2 that it succeeded but its output file was not written.
 */
#include "qsl/backends/lua_turbo.h"

#include <memory>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_main_menu.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_model_common.h"
#include "msk/mask_screens.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/turbo/sm_menu_main.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kNameLength = 1023;
constexpr char kListingName[] = "TEST_OUT.DAT";
constexpr int kMessageRow = 24;

}  // namespace

std::string turbo_dat_file_name(std::string_view given) {
  std::string name(trimmed(given));
  // Only the last four characters count, in lower case: "gen.Dat" stays as it is, "gen" becomes
  // "gen.DAT" and "gen.txt" becomes "gen.txt.DAT".
  const std::string tail = to_lower(last_chars(name, 4), 4);
  if (tail != ".dat") name += ".DAT";
  return name;
}

void lua_turbo_dat(int& status, std::string& message) {
  status = 0;
  message = std::string(60, ' ');
  std::string given;
  int read_status = 0;
  qsl_getstring("DAT_FILE", given, read_status, kNameLength);
  if (read_status != 0) return;
  model::SmModelCommon& r = model::sm();
  const std::string kept_name = r.dat_file_name;
  r.dat_file_name = blank_pad(first_chars(turbo_dat_file_name(given), model::kSmDatNameLength),
                              model::kSmDatNameLength);
  // Taken after the new name is set, so the copy carries it too. When the read fails, the listing
  // is written from this copy, which shows how far the reader came.
  auto copy = std::make_unique<model::SmModelCommon>(r);
  std::string read_message;
  std::vector<std::string> notes;
  int ok = 0;
  model::inputf(ok, copy.get(), &read_message, &notes);
  std::string listing_message;
  if (ok != 1) {
    // Only the name was changed here before the read, so putting it back undoes this function's
    // own change to the shared record.
    r.dat_file_name = kept_name;
    msk::mskput_text(kMessageRow, 1, 0, std::string(model::kSmMessageLength, ' '));
    model::sm_write_key_file(kListingName, *copy, listing_message);
    status = 1;
    message = read_message.empty() ? " Key file not read: \"" + std::string(trimmed(r.dat_file_name)) + "\""
                                   : std::string(trimmed(read_message));
    return;
  }
  // What the fields made of values written otherwise: the protocol of the turbogenerator part
  // is no part of a script run, the log is.
  if (!notes.empty()) {
    qsl_print("turbo_dat(), " + std::string(trimmed(r.dat_file_name)) +
              ": values read as their fields give them\n");
    for (const std::string& note : notes) qsl_print("  " + note + "\n");
  }
  msk::mskput_text(kMessageRow, 1, 13, r.sm_message_line);
  // A listing that cannot be written does not undo the read: the record keeps the new data and the
  // status becomes 2.
  if (model::sm_write_key_file(kListingName, r, listing_message) != 0) {
    status = 2;
    message = std::string(trimmed(listing_message));
  }
}

std::string turbo_curve_file_name(std::string_view given) {
  std::string name(trimmed(given));
  if (to_lower(last_chars(name, 3), 3) != ".mc") name += ".MC";
  return name;
}

void lua_turbo_model(int& status, std::string& message) {
  status = 0;
  message = std::string(60, ' ');
  std::string stator, rotor;
  int read_status = 0;
  qsl_getstring("STATOR_MC", stator, read_status, kNameLength);
  if (read_status != 0) return;
  qsl_getstring("ROTOR_MC", rotor, read_status, kNameLength);
  if (read_status != 0) return;
  const std::string r = turbo_curve_file_name(rotor), s = turbo_curve_file_name(stator);
  // The builder gets the curves by position: the stator curve is entry 1, the rotor curve fills
  // entries 0, 2 and 3.
  const std::string names[4] = {r, s, r, r};
  int build_status = 0, done = 0;
  model::sm_modell_erzeugen(names, true, build_status, done);
  // Success is judged by `done` alone; the build status appears only in the substitute text for a
  // blank message line.
  if (done != 1) {
    status = 1;
    std::string text(trimmed(model::sm().sm_message_line));
    if (text.empty()) text = "The turbogenerator model was not built (status " + std::to_string(build_status) + ")";
    message = text;
    return;
  }
  // Saving comes after the test of `done`, so a failed build writes neither file.
  store::save_par();
  if (store::save_wrkbuf() != 0) {
    status = 2;
    message = "The model file of the turbogenerator model was not written";
  }
}

void lua_turbo_start(int& status, std::string& message) {
  status = 0;
  message = std::string(60, ' ');
  ui::sm_main_menu();
}

}  // namespace quelm::qsl
