/*
 * Exercises the script variable routines in a fixed order and prints the values that arrive. All
 * calls share one status, so the caller receives that of the last array read, not a summary of the
 * run.
 */
#include "qsl/runtime/sandbox.h"

#include <array>
#include <vector>

#include "base/messages.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

void sandbox_tests(int& status) {
  qsl_printf("playing in sandbox...\n");
  qsl_printf("Testing getfloatarray routines\n");
  // The list holds 100 values: a longer table `t` is cut to its first 100 numbers.
  std::vector<float> t(100, 0.0f);
  int count = 100;
  qsl_getfloatarray_soft("t", t, count, status);
  if (status != 0) {
    write_mess("Error in reading array");
  } else {
    for (int i = 0; i < count; ++i) qsl_printf("%d:%g\n", i + 1, static_cast<double>(t[i]));
  }
  static constexpr std::array<float, 5> kWritten = {101.0f, 102.0f, 103.0f, 104.0f, 105.0f};
  qsl_setfloatarray("u", kWritten, status);
  if (status != 0) write_mess("Error in writing array");

  qsl_printf("Testing soft get routines\n");
  int i = 1;
  qsl_getint_soft("i", i, status);
  qsl_printf("i:%d %d\n", i, status);
  float r = 1.0f;
  qsl_getfloat_soft("r", r, status);
  qsl_printf("r:%g %d\n", static_cast<double>(r), status);
  // Five letters and 55 blanks fill the 60 characters asked for below, so a missing `s` prints as
  // wide as one found.
  std::string s = "empty" + std::string(55, ' ');
  qsl_getstring_soft("s", s, status, 60);
  qsl_printf("s:%s %d\n", s.c_str(), status);

  std::vector<float> t5(5, 1.0f);
  int n5 = 5;
  qsl_getfloatarray_soft("t", t5, n5, status);
  // All five are printed whatever the count delivered: with three numbers in `t`, the last two
  // lines show the preset 1.
  for (int k = 0; k < 5; ++k) qsl_printf("t%d:%g %d\n", k + 1, static_cast<double>(t5[k]), status);
  qsl_printf("ready|\n");
}

}  // namespace quelm::qsl
