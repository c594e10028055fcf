// The material buffer of the work files as the runs reach it: the magnetisation of the magnet
// elements, which the demagnetisation check lowers, saved and read back so that damaged
// magnets carry from one current step and position to the next. The buffer itself belongs to
// the store layer; the program installs the two routines in the loss state at start-up (app/).
// Unset, nothing is saved and nothing read back.
#pragma once

#include <functional>

namespace quelm::calc {

struct MaterialBufferService {
  // Writes the buffer; `count` receives the number of elements it holds. Status 0: done.
  std::function<int(int& count)> save;
  // Reads the first `count` elements of the buffer back into the model. Status 0: done.
  std::function<int(int count)> restore;
};

}  // namespace quelm::calc
