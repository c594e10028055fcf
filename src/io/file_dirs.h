// The directory store of the file kinds: an input and an output directory for each of the
// eleven kinds of files (1 model files, 2 magnetisation-curve files, 8 current-waveform files,
// 10 script files ...), each starting as the current directory.
#pragma once

#include <array>
#include <string>

namespace quelm::io {

inline constexpr int kFileKinds = 11;
inline constexpr std::size_t kDirLength = 1023;

struct FileDirTable {
  FileDirTable();
  std::array<std::string, kFileKinds> input;
  std::array<std::string, kFileKinds> output;
};

// Mode 1 returns the directory pair of the kind (1 to 11); mode 2 stores a new pair (each cut
// to 1023 characters and blank-padded). A kind outside 1..11 is ignored.
void file_dirs(int mode, int kind, std::string& input_dir, std::string& output_dir);

}  // namespace quelm::io
