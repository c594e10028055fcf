/*
 * Enters one directory as both input and output directory of a file kind, singly or in a loop over
 * the kinds, and writes a fixed array for a script test.
 */
#include "qsl/backends/lua_set_dir.h"

#include <array>

#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

void lua_set_dir_by_type(std::string_view directory, int kind, int& status) {
  status = 0;
  std::string input, output;
  io::file_dirs(1, kind, input, output);
  input = blank_pad(directory, io::kDirLength);
  // Copied after the padding, so both directions get the same text.
  output = input;
  io::file_dirs(2, kind, input, output);
}

void lua_set_dir(std::string_view directory, int& status) {
  status = 0;
  for (int kind = 1; kind <= io::kFileKinds; ++kind) {
    int kind_status = 0;
    lua_set_dir_by_type(directory, kind, kind_status);
  }
}

void pre_models_test_array(std::string_view template_name, int& status, std::string& message,
                           std::string_view array_name) {
  status = 0;
  message = std::string(60, ' ');
  static constexpr std::array<float, 6> kSquares = {1, 4, 9, 16, 25, 36};
  // The status of the write replaces the 0 set above.
  qsl_setfloatarray(array_name, kSquares, status);
}

}  // namespace quelm::qsl
