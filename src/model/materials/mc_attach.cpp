/*
 * Ties curve files to the keys that superelements hold in `mcv_typ`. The checked entry settles the
 * file name, makes sure the file exists, and turns the status of the name-based routine into a
 * message. That routine finds or makes the curve record, then reads the file through it for the
 * linear values and the kind. Detaching, and attaching once a key is found, clear the
 * curves-loaded flag, because the curves in memory may no longer match the records. The data-sheet
 * routine detaches everything first and then runs the checked entry once or twice.
 */
#include "model/materials/mc_attach.h"

#include <cstdlib>
#include <vector>

#include "base/dialogs.h"
#include "io/files/file_questions.h"
#include "base/file_names.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "io/files/dir_search.h"
#include "model/db/db_curves.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::model {

namespace {

constexpr std::size_t kTextLength = 40;    // its two texts
constexpr float kDetachedReluct = 0.001f;  // µr 1000
constexpr int kCurveFileKind = 2;

void set_message(std::string& message, int length, std::string_view text) {
  if (length <= 0) return;
  message = first_chars(text, static_cast<std::size_t>(length));
}

std::string_view kind_message(int kind) {
  switch (kind) {
    case kExpectSoftIron:
      return " Is not the B(H)-curve of soft iron !!";
    case kExpectMagnet:
      return " Is not the B(H)-curve of permanent magnet !!";
    case kExpectOrientedIron:
      return " Is not the B(H)-curve of orient. soft iron !!";
    case kExpectMagnetFamily:
      return " Is not the B(H)-curve of PM with B(H, Brem) !!";
    default:
      return {};
  }
}

}  // namespace

void attach_mc_name(int& key, std::string_view base_name, std::string_view path,
                    std::string_view text2, int kind, float& mu_r, float& remanence, int& status) {
  // The record keeps the path whole (db_curves.h); only the same path matches.
  const std::string wanted(trimmed(path));
  std::vector<std::int32_t> keys;
  get_mc_keys(keys);
  bool created = false;
  key = 0;
  for (std::int32_t k : keys) {
    int probe = std::abs(k);
    std::string name, name2, text3;
    read_mc(kByKey, probe, name, name2, text3);
    if (name == wanted) {
      key = probe;
      break;
    }
  }
  if (key == 0) {
    int error = 0;
    nxt_mckey(key, error);
    if (error != 0) {
      key = 0;
      status = kAttachNoKey;
      return;
    }
    // The record has to exist before the file is read, because lin_par_mc gets the path from the
    // record of the key. This is why a file turned down later needs its new record deleted.
    writ_mc(key, wanted, first_chars(base_name, kTextLength), first_chars(text2, kTextLength));
    add_mc_to_cf(key);
    created = true;
  }
  set_mc_loaded_flag(0);
  int file_kind = 0, st = 0;
  lin_par_mc(key, mu_r, file_kind, remanence, st);
  if (st != 0) {
    status = st;
    // After a failed read other than a refusal the new record stays, so a later call with the same
    // path finds it and gets the same key.
    if (created && st == kAttachRefused) del_mc(key);
    return;
  }
  // The sign of the file's kind is ignored: -1 matches an expected 1.
  if (std::abs(file_kind) == kind) {
    status = 0;
    return;
  }
  status = kAttachWrongKind;
  if (created) del_mc(key);
}

void attach_mc_check(int kind, int& key, float& mu_r, float& remanence, std::string& file_name,
                     int& status, std::string& message, int message_length) {
  if (status == 0) {
    int open_mode = 0, cancel = 0;
    io::file_questions().select_input_file(file_name, "MCA", "MC", kCurveFileKind,
                                           mc_curve_data().mc_file_form, open_mode, 0, cancel);
    // A positive `cancel` falls into the no-file branch below, so giving up the choice and naming
    // a file that does not exist both end with status 2.
    status = cancel;
  }
  // A file that does not exist is refused here; the run goes on.
  if (status > 0 || !io::file_found(std::string(trimmed(file_name)))) {
    status = kAttachNoFile;
    set_message(message, message_length, "MCV-File not found ");
    return;
  }
  status = 0;
  const FileNameParts parts = file_split_name(file_name);
  attach_mc_name(key, first_chars(parts.name, kTextLength),
                 trimmed(file_name),
                 std::string(kTextLength, ' '), kind, mu_r, remanence, status);
  switch (status) {
    case 0:
      control().nonlin_flag = 1;
      break;
    case kAttachNoKey:
      set_message(message, message_length,
                  " Attached number of nonlinear reached maximum!! Reset all.");
      break;
    case kAttachNotFound:
      set_message(message, message_length, " Nonlinear not found in the directory!!");
      break;
    case kAttachWrongKind:
      if (!kind_message(kind).empty()) set_message(message, message_length, kind_message(kind));
      break;
    case kAttachRefused:
      set_message(message, message_length,
                  mc_curve_data().refusal + " (" + std::string(trimmed(parts.name)) + ")");
      break;
    default:
      break;
  }
}

void detach_all_mc() {
  const int count = get_numse();
  for (int i = 0; i < count; ++i) {
    int se = 0;
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    if (f.mcv_typ == 0) continue;
    // Clearing the key alone would leave the elements with whatever reluctivities they last held,
    // so the fixed value is written to them as well.
    change_se_elements(se, [](int, EleFields& e) {
      e.reluc_1 = e.reluc_2 = kDetachedReluct;
    });
    change_se(se, [](SeFields& changed) { changed.mcv_typ = 0; });
  }
  set_mc_loaded_flag(0);
  clear_mc_records();
}

void attach_mc_rzv() {
  McKeyCurves::RzvSheet& s = mc_key_curves().rzv;
  detach_all_mc();
  s.mu_r = {1000.0f, 1000.0f};
  s.key = {0, 0};
  const int wanted = s.count;
  // The first file is asked for whatever the sheet's count is, the second only from a count of 2:
  // a count of 0 gives one pass, a count of 3 gives two.
  for (int n = 0; n < 2 && (n == 0 || wanted >= 2); ++n) {
    int key = 0, status = 0;
    float mu_r = 1000.0f, br = 0.0f;
    std::string file, message;
    attach_mc_check(kExpectSoftIron, key, mu_r, br, file, status, message, 60);
    // Status 2, a cancelled choice or a file not found, ends the set-up without a message; only
    // the 13001 and higher statuses are shown.
    if (status > 13000) write_mess(message);
    if (status != 0) return;
    if (n == 0) {
      // The first curve fills both places, so a sheet with one curve, or one whose second
      // attachment fails, has the same key and permeability in each.
      s.key = {key, key};
      s.file[0] = file;
      s.mu_r = {mu_r, mu_r};
    } else {
      s.count = 2;
      s.key[1] = key;
      s.file[1] = file;
      s.mu_r[1] = mu_r;
    }
  }
}

}  // namespace quelm::model
