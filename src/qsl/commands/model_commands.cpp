#include "qsl/commands/model_commands.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <lua.hpp>

#include "base/file_names.h"
#include "base/paths.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "qsl/backends/lua_join_models.h"
#include "qsl/backends/lua_model_files.h"
#include "qsl/backends/msh_model_import.h"
#include "qsl/commands/move_direct.h"
#include "platform/mq_front.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/model_final_save.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_file_finders.h"

namespace quelm::qsl {

namespace {

constexpr const char* kModelExtension = ".I7";
constexpr const char* kMeshMarker = ".msh";
constexpr std::size_t kTitleLength = 255;
constexpr int kCurveTextLength = 60;
constexpr int kJoinMessageLength = 60;

std::string string_arg(lua_State* L, int arg) {
  std::size_t len = 0;
  const char* text = luaL_checklstring(L, arg, &len);
  return std::string(text, len);
}

std::string without_extension(std::string name) {
  qsl_strip_extension(name);
  return name;
}

bool file_exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// A model's name names its files by one rule, on save and on load: its directory as given,
// the blanks of the name itself made "_" ("a b" is the model of a_b.I7, a_b.A7 and
// a_b.PROT). A name that names no file (empty, blanks, or a directory alone) is refused.
std::string model_file_stem(lua_State* L, const char* command, const std::string& given) {
  const FileNameParts parts = file_split_name(given);
  if (trimmed(parts.name).empty())
    qsl_error(L, std::string(command) + "(), the model name \"" + given +
                     "\" names no file: a model needs a name");
  std::string name = file_name_without_blanks(parts.name);
  if (!parts.extension.empty()) name += "." + file_name_without_blanks(parts.extension);
  if (parts.directory.empty()) return name;
  return parts.directory + kPathSep + name;
}

// The file a new model of the name would be written to: a name with a directory of its own
// goes there, any other into the model output directory.
std::string new_model_target(const std::string& name) {
  const FileNameParts parts = file_split_name(name);
  if (!parts.directory.empty()) return name;
  const std::string& out_dir = state().io.file_dir_table->pair(io::kKindModel).out_dir;
  return file_make_name(out_dir, parts.name, parts.extension, 0);
}

// The file the model loader reads for the name: a name with a directory as it stands, any
// other in the model input directory (which `set_dir` and `set_dir_by_type` set).
std::string load_path(const std::string& name) {
  const FileNameParts parts = file_split_name(name);
  if (!parts.directory.empty()) return name;
  const std::string& in_dir = state().io.file_dir_table->pair(io::kKindModel).in_dir;
  return file_make_name(in_dir, parts.name, parts.extension, 0);
}

// Why the model could not be opened for its saves, as the end of the command's error (another
// program holds it open, its first save failed); empty when the file layer told the reason.
std::string open_failure() {
  const std::string& why = state().io.model_file->open_failure;
  return why.empty() ? std::string() : ": " + why;
}

void refuse_while_open(lua_State* L) {
  if (qsl_state().model_open == 1) qsl_error(L, "Model already opened");
}

int new_model_command(lua_State* L, bool force) {
  const std::string name =
      model_file_stem(L, force ? "new_model_force" : "new_model", string_arg(L, 1)) +
      kModelExtension;
  std::string title = string_arg(L, 2);
  if (title.size() > kTitleLength) title.resize(kTitleLength);
  refuse_while_open(L);
  const std::string stem = without_extension(name);
  // A model file of that name in the current directory, or where the new file would go (the
  // model output directory that `set_dir` chose), is not overwritten unless forced.
  if (!force && (file_exists(name) || file_exists(new_model_target(name))))
    qsl_error(L, "new_model(), file \"" + stem + "\" already exists");
  if (qsl_get_verbosity(L) > 0)
    qsl_printf("New model \"%s\", \"%s\"\n", stem.c_str(), title.c_str());
  int status = 0;
  start_new_model(name, title, status);
  if (status != 0) qsl_error(L, "new_model(), cannot create file" + open_failure());
  qsl_state().model_open = 1;
  forget_initial_moves();
  lua_pushinteger(L, 0);
  return 1;
}

// "close" gives 1 and "cont" 0, compared whole.
int read_save_mode(lua_State* L, int arg) {
  const std::string text = string_arg(L, arg);
  if (text == "close") return 1;
  if (text == "cont") return 0;
  qsl_arg_error(L, "invalid save mode specification string \"" + text + "\"\n");
}

}  // namespace

int qsl_new_model(lua_State* L) { return new_model_command(L, false); }

int qsl_new_model_force(lua_State* L) { return new_model_command(L, true); }

int qsl_load_model(lua_State* L) {
  std::string name = string_arg(L, 1);
  refuse_while_open(L);
  const bool mesh_file = name.find(kMeshMarker) != std::string::npos;
  if (!mesh_file) name = model_file_stem(L, "load_model", name) + kModelExtension;
  const std::string stem = without_extension(name);
  if (!file_exists(load_path(name))) {
    if (!qsl_state().script_directory && current_dir().empty())
      qsl_error(L, "unable to get current working directory");
    // The file looked for, with its folder, names what is missing (a mesh file's extension
    // too, which the name of the message leaves out).
    const std::string path = load_path(name);
    const bool here = path.find('/') == std::string::npos;
    qsl_error(L, "load_model(), file \"" + stem + "\" does not exist (looked for " + path +
                     (here ? " in the working folder)" : ")"));
  }
  if (qsl_get_verbosity(L) > 0) qsl_printf("Load model \"%s\"\n", stem.c_str());
  int status = 0;
  std::string& reason = state().io.model_file->message;
  reason.clear();
  if (mesh_file) {
    std::ostringstream lines;
    import_msh_file(load_path(name), status, reason, lines);
    qsl_print(lines.str());
  } else {
    lua_load_model(name, status);
  }
  if (status == kDxfCaptureStatus) qsl_error(L, "load_model(), cannot load file in DXF export mode.");
  if (status != 0) {
    // The reader's reason in full: the message line holds its first 80 characters only.
    if (!reason.empty()) qsl_printf("%s\n", reason.c_str());
    qsl_error(L, "load_model(), cannot load file" + open_failure());
  }
  qsl_state().model_open = 1;
  forget_initial_moves();
  lua_pushinteger(L, 0);
  return 1;
}

int qsl_save_model(lua_State* L) {
  const int mode = qsl_number_or_keyword(
      L, 1, read_save_mode, "save_model(), please prefer a string as argument (\"close\", \"cont\")");
  if (qsl_get_verbosity(L) > 0)
    qsl_print(mode == 0 ? "Save model and continue\n" : "Save model and close files\n");
  const ModelSave save = save_current_model(mode);
  // A save that failed fails the script: the model stays open, its files as they were.
  if (save.failed) qsl_error(L, "save_model(), " + save.reason);
  // Every mode but 0 closes the model's files: the script's model is closed then.
  if (mode != 0) qsl_state().model_open = 0;
  platform::mq_publish_flag(1);
  return 0;
}

int qsl_close_model(lua_State* L) {
  if (qsl_get_verbosity(L) > 0) qsl_print("Close model files\n");
  lua_close_model();
  qsl_state().model_open = 0;
  return 0;
}

int search_mcv_file_direct(std::string_view name, std::string& file_name, int& key,
                           std::string& text) {
  int status = 0;
  key = 0;
  find_mc_file(std::string(quelm::trimmed(name)), file_name, key, status, text, kCurveTextLength);
  if (status == 0) {
    key = 0;
    file_name.clear();
    text.clear();
  } else {
    file_name = std::string(quelm::trimmed(file_name));
    text = std::string(quelm::trimmed(text));
  }
  return status;
}

int qsl_search_mcv_file(lua_State* L) {
  const std::string name = string_arg(L, 1);
  if (qsl_trace_on(L)) qsl_printf("... %s\n", name.c_str());
  std::string file_name, text;
  int key = 0;
  const int status = search_mcv_file_direct(name, file_name, key, text);
  qsl_printf("iret=%d,mckey=%d,filename_return=%s,text1=%s\n", status, key, file_name.c_str(),
             text.c_str());
  if (status != 0) {
    qsl_print("\n");
    const std::string message = "search_mcv_file(), " + text;
    if (status > 0) qsl_error(L, message);
    qsl_warning(L, message);
  }
  lua_pushinteger(L, status);
  lua_pushinteger(L, key);
  lua_pushstring(L, file_name.c_str());
  return 3;
}

int connect_models_direct(std::string& message) {
  int status = 0;
  message.assign(kJoinMessageLength, ' ');
  join_stator_rotor(status, message, kJoinMessageLength);
  message = status == 0 ? std::string() : std::string(trimmed(message));
  return status;
}

int qsl_connect_models(lua_State* L) {
  if (qsl_trace_on(L)) qsl_print("Connecting models\n");
  std::string message;
  const int status = connect_models_direct(message);
  if (status != 0) {
    qsl_print("\n");
    const std::string text = "connect_models(), " + message;
    if (status > 0) qsl_error(L, text);
    if (status == kDxfCaptureStatus) {
      // The capture of the script's drawing has ended: the run ends the program afterwards.
      qsl_print(text + "\n");
      qsl_state().exit_request = 1;
      lua_pushinteger(L, 0);
      return 1;
    }
    qsl_warning(L, text);
  }
  lua_pushinteger(L, status);
  return 1;
}

}  // namespace quelm::qsl
