/*
 * Sets the pick distance, the working directory of the process and the directories used for files.
 * The chdir command changes the process directory itself and creates a missing target first; the
 * two set_dir commands test that the directory can be listed and then pass it to a backend.
 * Failures of the directory commands are raised as script errors.
 */
#include "grf/view_state.h"
#include "qsl/commands/dir_commands.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <lua.hpp>

#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/control_state.h"
#include "io/files/file_dirs.h"
#include "qsl/backends/lua_set_dir.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kPathLimit = 1023;

// Longer text keeps its first 1023 bytes. No error is raised here, so the directory calls that
// follow work on the shortened path.
std::string cut(std::string text) {
  if (text.size() > kPathLimit) text.resize(kPathLimit);
  return text;
}

// Whether the directory opens for listing; the system's error text when it does not.
bool directory_opens(const std::string& path, std::string& error) {
  // Opening needs read permission as well as existence, so a plain file or an unreadable directory
  // fails here, although stat alone could succeed on it.
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  ::closedir(d);
  return true;
}

}  // namespace

// Only the last component is created: a missing parent makes mkdir fail with -1. Any existing
// entry gives 0, whatever its kind, and the mode 0777 is narrowed by the process umask.
int mkdir_if_missing(const std::string& path) {
  struct stat st {};
  int rc = ::stat(path.c_str(), &st);
  if (rc != 0 && errno == ENOENT) return ::mkdir(path.c_str(), 0777);
  return rc;
}

int qsl_pickdist(lua_State* L) {
  double distance = qsl_positive_arg(L, 1);
  grf::view().max_dist = static_cast<float>(distance);
  if (qsl_trace_on(L)) qsl_printf("Pick distance is %g\n", distance);
  return 0;
}

int qsl_chdir(lua_State* L) {
  const std::string& start = state().base.startup->start_dir;
  std::size_t len = 0;
  const char* given = lua_isnoneornil(L, 1) ? nullptr : luaL_checklstring(L, 1, &len);
  std::string target;
  if (given == nullptr || len == 0) {
    target = start;
  } else {
    std::string text(given, len);
    // A relative name hangs off the start directory, not the current one, so calls do not nest:
    // with start directory /w, chdir("a") followed by chdir("b") ends in /w/b.
    target = cut(text.front() == '/' ? text : start + "/" + text);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
      // errno is saved at once because a failing mkdir overwrites it. For a missing path the
      // reason reported is that of mkdir; for any other stat failure no creation is tried and the
      // reason of stat stands.
      int err = errno;
      if (err != ENOENT || ::mkdir(target.c_str(), 0777) != 0) {
        if (err == ENOENT) err = errno;
        qsl_error(L, "chdir \"" + target + "\": " + std::strerror(err));
      }
    }
  }
  if (::chdir(target.c_str()) != 0)
    qsl_error(L, "chdir \"" + target + "\": " + std::strerror(errno));
  if (qsl_get_verbosity(L) > 0) qsl_printf("Set directory \"%s\"\n", target.c_str());
  return 0;
}

int qsl_set_dir(lua_State* L) {
  std::size_t len = 0;
  const char* text = luaL_checklstring(L, 1, &len);
  std::string directory = cut(std::string(text, len));
  std::string error;
  if (!directory_opens(directory, error))
    qsl_error(L, "set_dir() \"" + directory + "\": " + error);
  qsl_state().script_directory = directory;
  if (qsl_get_verbosity(L) > 0) qsl_printf("Set directory \"%s\"\n", directory.c_str());
  int status = 0;
  lua_set_dir(directory, status);
  if (status != 0) qsl_error(L, "set_dir() connot set directory \"" + directory + "\"");
  return 0;
}

int qsl_set_dir_by_type(lua_State* L) {
  std::size_t len = 0;
  const char* text = luaL_checklstring(L, 1, &len);
  std::string directory = cut(std::string(text, len));
  std::string type = luaL_checkstring(L, 2);
  std::string error;
  if (!directory_opens(directory, error))
    qsl_error(L, "set_dir(), cannot open directory \"" + directory + "\"");
  // Folding to lower case lets "ISA7" match "isa7". The cast to unsigned char is needed because
  // tolower is undefined for negative values other than EOF.
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int kind = 0;
  if (type == "isa7" || type == "i7") kind = 1;
  else if (type == "mcv" || type == "mc") kind = 2;
  else if (type == "poc") kind = 8;
  else if (type == "qsl") kind = 10;
  else qsl_error(L, "set_dir_by_type(), unknown file type '" + type + "'");
  int status = 0;
  lua_set_dir_by_type(directory, kind, status);
  if (status != 0) qsl_error(L, "set_dir(), cannot set directory");
  return 0;
}

}  // namespace quelm::qsl
