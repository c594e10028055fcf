// Work done in a program state of its own while a test runs: the test's state is set aside for
// the time of the work and comes back after it, as it was, whatever the work did. The work
// starts from the default state, as a test does. For what a suite makes once a process (a run
// its tests read) and hands to whichever test asks first: none of them then sees the state it
// was made in, so the tests read the same whatever their order or filter.
#pragma once

#include <memory>
#include <utility>

#include "base/program_state.h"

namespace quelm::test {

template <class Work>
void in_state_of_its_own(Work&& work) {
  struct PutBack {
    std::unique_ptr<ProgramState> kept;
    ~PutBack() {
      the_state.reset();  // the work's state closes before the test's comes back
      the_state = std::move(kept);
    }
  } test_state{std::move(the_state)};
  reset_state();
  std::forward<Work>(work)();
}

}  // namespace quelm::test
