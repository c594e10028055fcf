#include "base/work_control.h"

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

void note_limit_stop(int status, std::string text) {
  work().limit_stops.push_back(LimitStop{status, std::move(text)});
}

std::vector<LimitStop> take_limit_stops() {
  std::vector<LimitStop> stops;
  stops.swap(work().limit_stops);
  return stops;
}

}  // namespace quelm
