// The model's name and the default directory of the file names composed from it.
#pragma once

#include <cstddef>
#include <string>

namespace quelm::io {

inline constexpr std::size_t kModelNameLength = 255;

struct ModelFileState {
  std::string model_name;     // at most 255 characters
  std::string def_dir = "./";  // `def_dir`, the directory part of composed file names
};

}  // namespace quelm::io
