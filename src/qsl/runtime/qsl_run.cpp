#include "qsl/runtime/qsl_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <lua.hpp>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "calc/losses/loss_state.h"
#include "msk/terminal_services.h"
#include "platform/mq_front.h"
#include "qsl/qcl/qcl_loop.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_debug.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_user_functions.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_loader.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kRunSummaryLimit = 254;
constexpr std::size_t kExceptionTextLimit = 127;

// The standard 24-character local time text with its line end.
std::string time_text(std::time_t t) {
  char buffer[64] = {};
  if (::ctime_r(&t, buffer) == nullptr) return "?\n";
  return buffer;
}

std::string date_text(std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char buffer[80] = {};
  std::strftime(buffer, sizeof buffer, "%d:%m:%Y", &tm);
  return std::string(buffer).substr(0, 10);
}

// The text of an error value that is no text, as the interpreter's own front end gives it.
std::string error_object_text(lua_State* L) {
  if (luaL_callmeta(L, -1, "__tostring") != 0) {
    std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    if (!text.empty()) return text;
  }
  return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

void set_summary(std::string text) {
  if (text.size() > kRunSummaryLimit) text.resize(kRunSummaryLimit);
  qsl_state().error_summary = std::move(text);
}

std::string caller_summary() {
  std::string s = qsl_state().error_summary.substr(0, kCallerSummaryLength);
  qsl_str_pad(s, static_cast<int>(kCallerSummaryLength));
  return s;
}

// The file `path` opened anew for this run and held with an exclusive advisory lock, which
// the system gives up with the process however it ends. Null when it cannot be opened, or
// (`busy`) when another program holds it. A file system without locks gives the file without
// one.
std::FILE* open_held_log(const std::string& path, bool& busy) {
  busy = false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    busy = true;
    ::close(fd);
    return nullptr;
  }
  // A device named as the log (/dev/null) is written in place: only a file is emptied.
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::FILE* f = (!regular || ::ftruncate(fd, 0) == 0) ? ::fdopen(fd, "w+") : nullptr;
  if (f == nullptr) ::close(fd);
  return f;
}

// The log of this run: kLogName, unless another program in this folder writes it (truncating
// it would lose that run's results and mix the two runs' lines); then a log of its own,
// "QUELM-QSL-<process>.log", which the run names on standard error and in the log itself.
void open_run_log(QslState& s) {
  constexpr auto kLog = io::CheckedFile::Mode::Log;
  constexpr auto kOwn = io::CheckedFile::Failures::OwnerTells;
  if (s.log.is_open()) {
    fopen2(s.log, kLogName, kLog, kOwn);  // refused: "already opened"
    return;
  }
  bool busy = false;
  std::string name = kLogName;
  std::FILE* f = open_held_log(name, busy);
  if (busy) {
    name = std::string(kOwnLogStem) + std::to_string(::getpid()) + ".log";
    f = open_held_log(name, busy);
  }
  if (f == nullptr) {
    fopen2(s.log, name, kLog, kOwn);  // the reason, and the end of the program
    return;
  }
  s.log.adopt(f, name, kOwn);
  s.log_name = name;
  if (name == kLogName) return;
  const std::string notice = std::string(kLogName) +
                             " is written by another run in this folder: this run's log is " +
                             name + "\n";
  std::fputs(notice.c_str(), stderr);
  std::fflush(stderr);
  qsl_write_log_files(notice);
}

}  // namespace

int qsl_log_open(int flag) {
  QslState& s = qsl_state();
  s.build_date = std::string(__DATE__) + ", " + __TIME__;
  s.print_switch = 255;
  s.output_flags |= kOutLog;
  if (flag != 0) {
    open_run_log(s);
    fopen2(s.journal, kJournalName, io::CheckedFile::Mode::Log, io::CheckedFile::Failures::OwnerTells);
  }
  s.unit_of_length = 0.001;
  // Ctrl-B and Ctrl-T in a menu open the command line and the page of notices.
  msk::msk_set_command_line(qcl_enter);
  msk::msk_set_notices(qcl_notices);
  return 0;
}

int qsl_log_close() {
  qsl_close_log_files();
  qsl_state().log_name.clear();
  return 0;
}

int qsl_start(std::string_view name, std::string& summary, int& error_flag) {
  QslState& s = qsl_state();
  qsl_print("QSL...init\n");
  if (!s.context.created) qsl_context_create(s.context);
  std::string path(trimmed(name.substr(0, std::min<std::size_t>(name.size(), 1023))));
  if (!path.empty()) {
    // Asked without an open: the open of a pipe would wait for its writer (the script's loader
    // refuses what is no regular file).
    if (::access(path.c_str(), R_OK) != 0) {
      std::string message = "QSL-ERROR: Script file \"" + path + "\" not found.\n";
      qsl_print(message);
      s.error_reason = "Script file \"" + path + "\" not found.";
      s.error_place.clear();
      error_flag = 1;
      s.last_run_failed = true;
      summary = message.substr(0, kCallerSummaryLength);
      qsl_str_pad(summary, static_cast<int>(kCallerSummaryLength));
      return 1;
    }
    platform::mq_publish_start();
    FileJobData data{path, state().base.startup->arg_list};
    qsl_run(s.context, [&data](QslContext& c) { return qsl_run_file(c, data); });
  } else {
    platform::mq_publish_start();
    qsl_run(s.context, qsl_run_mq);
    platform::mq_set_mode(2);
  }
  if (s.demag_obs_file.is_open()) fclose2(s.demag_obs_file);
  error_flag = s.error_flag;
  summary = caller_summary();
  if (s.exit_request) qsl_context_destroy(&s.context);
  return 0;
}

namespace qsl_run_detail {

// While a script runs, the loss engines call its own `pfe` through the loss sink; a failing
// call raises the script error there.
struct PfeSinkScope {
  PfeSinkScope() : outer_(calc::loss_state().pfe) {
    calc::PfeSink& sink = calc::loss_state().pfe;
    sink.call7 = [](float bx, float by, float khy, float frq, float kfs, float z, float d) {
      calc::PfeValues v;
      qsl_call_pfe(bx, by, khy, frq, kfs, static_cast<int>(z), d, v.pvh, v.pvw);
      return v;
    };
    sink.call9 = [](float bx, float by, float bmin, float bmax, float frq, float nu, float elkey,
                    float z, float d) {
      calc::PfeValues v;
      qsl_call_pfe_ext(bx, by, bmin, bmax, frq, nu, elkey, static_cast<int>(z), d, v.pvh, v.pvw);
      return v;
    };
  }
  ~PfeSinkScope() { calc::loss_state().pfe = outer_; }
  PfeSinkScope(const PfeSinkScope&) = delete;
  PfeSinkScope& operator=(const PfeSinkScope&) = delete;

 private:
  calc::PfeSink outer_;  // a script run from a script hands the outer one back
};

}  // namespace qsl_run_detail

int qsl_run(QslContext& context, const QslJob& job) {
  QslState& s = qsl_state();
  lua_State* L = context.L;
  int top = lua_gettop(L);
  int result = 0;
  std::string exception_text;
  context.start_time = static_cast<std::int64_t>(std::time(nullptr));
  qsl_printf("Start: %s\n", time_text(static_cast<std::time_t>(context.start_time)).c_str());
  state().base.startup->run_date_text = date_text(static_cast<std::time_t>(context.start_time));
  qsl_clear_pending_exception();
  s.limit_stops = 0;
  s.failed_calcs = 0;
  s.error_reason.clear();
  s.error_place.clear();
  s.reported_error.clear();

  context.in_debug_mode = false;
  const qsl_run_detail::PfeSinkScope pfe_sink;
  try {
    result = job(context);
  } catch (const ProgramStop&) {
    throw;  // a program stop ends the program, not only the script
  } catch (const DataStructureError&) {
    throw;  // so does an integrity error of the model database
  } catch (const QslBreak&) {
    result = 0;  // the script was left (the debugger's t, `stop`): no error
  } catch (const RuntimeException& e) {
    exception_text = e.message().substr(0, kExceptionTextLimit);
    if (exception_text.empty()) exception_text = "QSL RuntimeException\n";
    platform::mq_publish_error(exception_text);
    result = 1;
  }
  context.in_debug_mode = false;
  // What commands ended by an exception said on the message line.
  qsl_log_held_messages(exception_text);

  if (result != 0) {
    std::string text;
    bool has_text = lua_gettop(L) > top && lua_isstring(L, -1);
    if (has_text) text = lua_tostring(L, -1);
    if (!has_text && lua_gettop(L) > top && exception_text.empty()) {
      // An error value that is no text (error(nil), error({})) still gets a text.
      has_text = true;
      text = error_object_text(L);
    }
    // A command's script error was told when the command raised it.
    const bool halted = has_text && qsl_error_was_reported(text);
    if (has_text && !halted) {
      qsl_print("\n");
      qsl_set_color(10);
      qsl_print("ERROR:");
      qsl_set_color(3);
      qsl_printf("%s\n", text.c_str());
    }
    if (!exception_text.empty()) {
      qsl_printf("Qsl Exception: %s\n", exception_text.c_str());
      set_summary("QSL-ERROR: " + exception_text);
      s.error_reason = exception_text;
      s.error_place.clear();
    } else if (!halted) {
      set_summary("QSL-ERROR: " + text);
      s.error_reason = text;
      s.error_place.clear();
    }
    if (qsl_switch_on(L, "exit_on_error")) s.exit_request = 1;
    else s.error_flag = 1;
  }
  s.last_run_failed = result != 0;
  // A stepwise transient run the script left open is finished: its state saved, the model back.
  if (ts::ts_stepwise_open() == 1) {
    ts::calc_field_ts_finish();
    qsl_print("calc_field_ts_finish(): the stepwise transient run left open is finished\n");
  }

  qsl_print("QSL...halt\n");
  if (qsl_switch_on(L, "exit_on_end")) s.exit_request = 1;
  context.stop_time = static_cast<std::int64_t>(std::time(nullptr));
  qsl_printf("\nStop: %s", time_text(static_cast<std::time_t>(context.stop_time)).c_str());
  qsl_printf("Elapsed time: %s\n\n",
             qsl_elapsed_text(context.stop_time - context.start_time).c_str());
  lua_settop(L, top);
  return result;
}

int qsl_run_file(QslContext& context, const FileJobData& data) {
  lua_State* L = context.L;
  context.running_script_path = data.path;
  qsl_printf("QSL...exe \"%s\"\n", data.path.c_str());

  std::size_t n = 0;
  for (std::size_t i = 1; i < data.args.size(); ++i) {
    if (data.args[i] == data.path) {
      n = i;
      break;
    }
  }
  lua_createtable(L, static_cast<int>(data.args.size()), 0);
  // A script that is not among the arguments (chosen in the file menu, run from the command
  // line) has its own path as arg[0], and the arguments stand before it, so that a script
  // finds the files beside it in one way however it was started.
  lua_Integer shift = static_cast<lua_Integer>(n);
  if (n == 0) {
    shift = static_cast<lua_Integer>(data.args.size());
    lua_pushstring(L, data.path.c_str());
    lua_rawseti(L, -2, 0);
  }
  for (std::size_t i = 0; i < data.args.size(); ++i) {
    lua_pushstring(L, data.args[i].c_str());
    lua_rawseti(L, -2, static_cast<lua_Integer>(i) - shift);
  }
  lua_setglobal(L, "arg");

  // Kept by value: loading a model replaces the control record. A type the script chose with
  // `state_of_problem` stays: the menus after the run are those of the script's problem.
  const int kept_problem_type = state().base.control->problem_type;
  QslState& q = qsl_state();
  const int kept_chosen = q.problem_type_chosen;
  q.problem_type_chosen = 0;
  int result = 1;
  // The hooks look for close requests between the script's steps, and stop it at breakpoints
  // and single steps.
  qsl_debug_start_run(L);
  if (qsl_load_script(L, data.path) == LUA_OK)
    result = lua_pcall(L, 0, LUA_MULTRET, 0) == LUA_OK ? 0 : 1;
  qsl_debug_end_run(L);
  if (q.problem_type_chosen == 0) state().base.control->problem_type = kept_problem_type;
  q.problem_type_chosen |= kept_chosen;
  context.running_script_path.clear();
  // An exception of the program that a command turned into a script error is raised again now
  // that the interpreter has unwound, also when the script caught the script error itself.
  qsl_raise_pending_exception();
  return result;
}

int qsl_run_script(QslContext& context, const std::string& path,
                   const std::vector<std::string>& args) {
  FileJobData data{path, args};
  return qsl_run(context, [&data](QslContext& c) { return qsl_run_file(c, data); });
}

int qsl_run_mq(QslContext& context) {
  lua_State* L = context.L;
  qsl_printf("QSL...read from MQ\n");
  std::string topic, payload;
  while (platform::mq_receive(topic, payload)) {
    if (topic == "CONTROL") {
      if (payload == "quit") break;
      platform::mq_control(payload);
    } else if (topic == "QSL") {
      int rc = luaL_loadbuffer(L, payload.data(), payload.size(), payload.c_str());
      if (rc == LUA_OK) rc = lua_pcall(L, 0, LUA_MULTRET, 0);
      if (rc != LUA_OK) {
        const char* e = lua_tostring(L, -1);
        platform::mq_publish_error(std::string("Quelm Error Code: '") + (e ? e : "") + "'");
        lua_pop(L, 1);
      }
    } else if (!payload.empty()) {
      qsl_printf("Ignore CMD: [%s] [%s]\n", topic.c_str(), payload.c_str());
    }
  }
  qsl_printf("QSL.. DONE\n");
  return 0;
}

}  // namespace quelm::qsl
