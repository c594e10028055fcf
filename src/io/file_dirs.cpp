/*
 * Keeps an input and an output directory per file kind in the program state, as fixed-length
 * blank-padded text.
 */
#include "io/file_dirs.h"

#include "app/program_state.h"
#include "app/text_helpers.h"
#include "platform/paths.h"

namespace quelm::io {

FileDirTable::FileDirTable() {
  input.fill(blank_pad(platform::kCurrentDir, kDirLength));
  output.fill(blank_pad(platform::kCurrentDir, kDirLength));
}

void file_dirs(int mode, int kind, std::string& input_dir, std::string& output_dir) {
  if (kind < 1 || kind > kFileKinds) return;
  FileDirTable& t = *state().file_dir_table;
  std::size_t k = static_cast<std::size_t>(kind - 1);
  // Modes other than 1 fall through to storing; the pair returned here still carries its padding
  // blanks.
  if (mode == 1) {
    input_dir = t.input[k];
    output_dir = t.output[k];
    return;
  }
  t.input[k] = blank_pad(input_dir, kDirLength);
  t.output[k] = blank_pad(output_dir, kDirLength);
}

}  // namespace quelm::io
