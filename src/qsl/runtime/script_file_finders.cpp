/*
 * Looks up files named in scripts by passing a kind to one common search, which yields a full path
 * or a shortened message. Scripts and lists need nothing more; a current-waveform file is also
 * recorded in the shared template state, which two accessors read back. A curve search is
 * bracketed by fetching and storing its directories, then the file is attached to the model.
 */
#include "qsl/runtime/script_file_finders.h"

#include <algorithm>

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "model/materials/data_file_finder.h"
#include "model/materials/mc_attach_file.h"
#include "model/materials/mc_curve_data.h"
#include "model/templates/template_state.h"
#include "base/paths.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kCurveNameLength = 40;

// A negative length counts as 0 and gives an empty text; a length beyond the text returns it
// whole.
std::string cut(std::string_view text, int length) {
  const std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
  return std::string(text.substr(0, std::min(n, text.size())));
}

// The file name of a path (what follows its last separator).
std::string file_part(const std::string& path) {
  const std::size_t sep = path.rfind(kPathSep);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The common search of a kind; the name is taken as it stands.
void find_of_kind(std::string_view name, int kind, std::string& path, std::string& found_name,
                  int& status, std::string& message, int message_length) {
  path.clear();
  std::string work(name), base, text;
  status = model::find_data_file(work, kind, path, base, text);
  // On failure `found_name` keeps its old value; on success `message` does.
  if (status != 0) {
    path.clear();
    message = cut(text, message_length);
    return;
  }
  found_name = file_part(path);
}

}  // namespace

void find_qsl_file(std::string_view name, std::string& path, int& status, std::string& message,
                   int message_length) {
  std::string found;
  find_of_kind(name, model::kFindScripts, path, found, status, message, message_length);
}

void find_txt_file(std::string_view name, std::string& path, int& status, std::string& message,
                   int message_length) {
  std::string found;
  find_of_kind(name, model::kFindLists, path, found, status, message, message_length);
}

void find_poc_file(std::string_view name, std::string& path, int& status, std::string& message,
                   int message_length) {
  std::string found;
  find_of_kind(name, model::kFindCurrents, path, found, status, message, message_length);
  // Leaving here keeps path and file name a matching pair from the last file found.
  if (status != 0) return;
  model::TemplateState& t = *state().model.templates;
  t.current_file = path;
  t.result_file = found;
}

// Both accessors return references into the model state, so a later successful search changes the
// text a caller still refers to.
const std::string& poc_file_name() { return state().model.templates->result_file; }
const std::string& poc_file_path() { return state().model.templates->current_file; }

void find_mc_file(std::string_view name, std::string& file_name, int& curve_key, int& status,
                  std::string& message, int message_length) {
  status = 1;
  const FileNameParts parts = file_split_name(trimmed(name));
  const std::string curve_name = cut(parts.name, static_cast<int>(kCurveNameLength));
  // Set before the search, so a missing file changes the current curve name as well.
  model::mc_curve_data().mc_fname = curve_name;

  std::string in_dir, out_dir;
  io::file_dirs(io::kDirsFetch, model::kFindCurves, in_dir, out_dir);
  file_name.clear();
  std::string path;
  find_of_kind(name, model::kFindCurves, path, file_name, status, message, message_length);
  // Comes before the status test so that a failed search also puts back the directories fetched
  // above.
  io::file_dirs(io::kDirsStore, model::kFindCurves, in_dir, out_dir);
  if (status != 0) {
    status = 1;
    return;
  }
  std::string text;
  model::attach_mcurve_data(curve_key, curve_name, path, status, text);
  // The search leaves `message` alone on success, so earlier text has to be cleared here.
  message = status == 0 ? std::string() : cut(text, message_length);
}

}  // namespace quelm::qsl
