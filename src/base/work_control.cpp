/*
 * Keeps the notes that long work and the layers above it exchange, all in the one WorkControl of
 * the program state. Loops poll for a close request or a break, while failures, limit stops and
 * stages are noted as they occur. Each take function swaps its note with an empty one, so a note
 * is handed out once.
 */
#include "base/work_control.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>

#include "base/program_state.h"

namespace quelm {

namespace {

WorkControl& work() { return *state().base.work; }

}  // namespace

void install_close_query(bool (*query)()) { work().close_pending = query; }

bool close_pending() {
  bool (*query)() = work().close_pending;
  return query != nullptr && query();
}

void safe_point() {
  if (close_pending()) throw CloseRequest{};
}

void note_interrupted(std::string_view what) {
  // The first note stays until it is taken; later ones are dropped.
  if (work().interrupted.empty()) work().interrupted = std::string(what);
}

std::string take_interrupted() {
  std::string what;
  what.swap(work().interrupted);
  return what;
}

void note_saving_file(std::string_view path) {
  WorkControl& w = work();
  // The flag drops before the name changes and rises after it is whole, so a signal in between
  // finds no half-written name. The fences stop the compiler from moving the copy across the flag.
  w.saving = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.empty() || path.size() >= w.saving_file.size()) return;
  std::memcpy(w.saving_file.data(), path.data(), path.size());
  w.saving_file[path.size()] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  w.saving = 1;
}

void remove_saving_file() {
  WorkControl& w = work();
  if (w.saving == 0) return;
  ::unlink(w.saving_file.data());
}

WorkStage::WorkStage(std::string name) : uncaught_(std::uncaught_exceptions()) {
  WorkControl& w = work();
  // Only an outermost stage clears the old text; a nested one leaves it alone.
  if (w.stages.empty()) w.failed_stage.clear();  // new work: what older work left is told
  w.stages.push_back(std::move(name));
}

WorkStage::~WorkStage() {
  WorkControl& w = work();
  // Comparing with the count saved at construction, not with zero, keeps a stage that ends
  // normally during another exception's unwinding from counting as failed. The innermost stage
  // records the whole list before its pop; outer ones find the text set and leave it.
  if (std::uncaught_exceptions() > uncaught_ && w.failed_stage.empty()) {
    try {
      std::string text;
      for (const std::string& stage : w.stages) {
        if (!text.empty()) text += ", ";
        text += stage;
      }
      w.failed_stage = std::move(text);
    } catch (...) {
      // No memory for the text either: the error is told without its stage.
    }
  }
  if (!w.stages.empty()) w.stages.pop_back();
}

std::string take_failed_stage() {
  std::string stage;
  stage.swap(work().failed_stage);
  return stage;
}

namespace {

void note(std::string text, bool told) {
  std::vector<WorkFailure>& failures = work().failures;
  for (WorkFailure& f : failures) {
    if (f.text != text) continue;
    // A repeated text merges into its first entry, and told never goes back to false.
    f.told = f.told || told;
    return;
  }
  failures.push_back(WorkFailure{std::move(text), told});
}

}  // namespace

void note_failure(std::string text) { note(std::move(text), false); }

void note_told_failure(std::string text) { note(std::move(text), true); }

std::vector<WorkFailure> take_failures() {
  std::vector<WorkFailure> failures;
  failures.swap(work().failures);
  return failures;
}

void keep_failure() { ++work().failures_kept; }

bool run_kept_failure() { return work().failures_kept > 0; }

bool keep_failures_at_end() {
  for (const WorkFailure& f : take_failures()) {
    // A told failure is not printed again but still counts as kept.
    if (!f.told) std::fprintf(stderr, "%s\n", f.text.c_str());
    keep_failure();
  }
  std::fflush(stderr);
  return run_kept_failure();
}

void install_interrupt_taker(bool (*take)()) { work().take_interrupt = take; }

int get_break_flag() {
  // The taker runs first because it may raise the flag read on the next line.
  if (bool (*take)() = work().take_interrupt) take();
  return work().break_flag;
}

void set_break_flag(int value) { work().break_flag = value; }

void note_limit_stop(int status, std::string text) {
  work().limit_stops.push_back(LimitStop{status, std::move(text)});
}

std::vector<LimitStop> take_limit_stops() {
  std::vector<LimitStop> stops;
  stops.swap(work().limit_stops);
  return stops;
}

}  // namespace quelm
