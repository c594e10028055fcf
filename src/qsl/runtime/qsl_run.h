// Running scripts: the log and journal of the program run, the script start for the main
// routine, the run frame that prints the start and stop lines, catches script errors and
// exceptions, builds the error summary and reads the exit switches, the file job and the
// message-queue job.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

inline constexpr const char* kLogName = "QUELM-QSL.log";
// The log of a run that finds kLogName held by another run in its folder: the stem, then its
// process number and ".log".
inline constexpr const char* kOwnLogStem = "QUELM-QSL-";
inline constexpr const char* kJournalName = "QUELM-QSL.jrn";
// Characters of the error summary handed to the caller of the script start.
inline constexpr std::size_t kCallerSummaryLength = 68;

// Program start of the runtime: build date, print switch, log routing; with a non-zero flag the
// log (rewritten) and the journal (appended) are opened; unit of length 0.001. Returns 0. The
// log is held for the run (an advisory lock): a second program started in the same folder
// writes "QUELM-QSL-<process>.log" instead, says so on standard error and in that log, and
// keeps its name in `QslState::log_name`.
int qsl_log_open(int flag);
// Program end: closes the log and the journal, each when open. Returns 0.
int qsl_log_close();

// Runs one script for the main routine: `summary` receives 68 blank-padded characters of the
// error summary, `error_flag` 1 after a failed run. Returns 1 when the script file does not
// exist, else 0. An empty name runs the message-queue job.
int qsl_start(std::string_view name, std::string& summary, int& error_flag);

// A job of the run frame: 0 success, non-zero failure.
using QslJob = std::function<int(QslContext&)>;
// The run frame around a job; returns the job's result, or 1 after a caught exception.
int qsl_run(QslContext& context, const QslJob& job);

struct FileJobData {
  std::string path;
  std::vector<std::string> args;  // the program's own file name first
};
// Loads and runs the script file with its `arg` table; 0 when it ran without error, else 1.
int qsl_run_file(QslContext& context, const FileJobData& data);
// `qsl_run` with the file job.
int qsl_run_script(QslContext& context, const std::string& path,
                   const std::vector<std::string>& args);
// Reads script chunks from the message queue (none in this version); returns 0.
int qsl_run_mq(QslContext& context);

}  // namespace quelm::qsl
