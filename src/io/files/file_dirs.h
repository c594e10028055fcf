// Directory pairs per file kind: for each kind of file an input and an output directory and
// the binary-or-text choice of the files read and written. File dialogs fetch the pair before
// they propose a name and store it again after the user has chosen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelm::io {

// File kinds of `file_dirs`: 0, 1 and negative values are the model kind; 7 and above the
// other data files.
inline constexpr int kKindResult = 0;    // result and journal files, script export of the model
inline constexpr int kKindModel = 1;     // model files
inline constexpr int kKindCurves = 2;    // magnetisation curves
inline constexpr int kKindText = 3;      // text input files, scripts
inline constexpr int kKindCad = 4;       // CAD exchange files
inline constexpr int kKindHardcopy = 5;  // hardcopies and metafiles
inline constexpr int kKindMatrix = 6;    // inductance-matrix data, spectra
inline constexpr int kKindOther = 7;     // other data files

inline constexpr int kDirPairs = 7;
// The file kinds callers name: 1 to 11 (kinds 7 and above share one pair).
inline constexpr int kFileKinds = 11;
// Longest directory text.
inline constexpr std::size_t kDirLength = 1023;

// `file_dir_table`. Form flags: 1 binary records, any other value text records.
struct FileDirTable {
  bool operator==(const FileDirTable&) const = default;
  FileDirTable();
  struct Pair {
    bool operator==(const Pair&) const = default;
    std::string in_dir;
    std::string out_dir;
  };
  std::array<Pair, kDirPairs> pairs;  // [0] the model pair, [k - 1] kind k
  std::int32_t model_input_form = 1;  // form of the model file when it is read
  std::int32_t model_file_form = 1;   // form of the model file when it is written
  std::int32_t data_input_form = 1;   // kinds 2 and above
  std::int32_t data_output_form = 1;

  // The pair of a file kind.
  Pair& pair(int kind);
};

inline constexpr std::int32_t kFileFormBinary = 1;

// Mode 1 fetches the kind's directories and form flags; any other mode stores them, each text
// made into a directory (`file_dir_part`). A store for a model kind also makes the new model
// input directory the input directory of kinds 2 to 5.
inline constexpr int kDirsFetch = 1;
inline constexpr int kDirsStore = 2;
void file_dirs(int mode, int kind, std::string& in_dir, std::string& out_dir, std::int32_t& in_form,
               std::int32_t& out_form);
// The same for the directories alone: a store keeps the kind's form flags.
void file_dirs(int mode, int kind, std::string& in_dir, std::string& out_dir);

}  // namespace quelm::io
