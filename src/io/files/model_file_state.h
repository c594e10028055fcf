// The model's name, the layout number of its files and the words that say which
// work buffers hold a snapshot.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelm::io {

// `data_layout_no` at start, and as the parameter file writes it.
inline constexpr std::int32_t kDataLayoutNo = 770;
inline constexpr std::int32_t kParamLayoutNo = 760;

// The work buffers that can be restored, as indices of `wrkbuf_saved`.
enum class WorkBuffer {
  TempModel, Mesh, Temporary, TimeStepping, Rotation, Displacement, DisplacementUndo
};
inline constexpr int kWorkBuffers = 7;

struct ModelFileState {
  bool operator==(const ModelFileState&) const = default;
  std::int32_t data_layout_no = 0;
  // The layout the model in memory was read in (the parameter file's number when it was read);
  // the current one for a model not read from a file. `data_layout_no` is the current layout
  // again once the parameter file has been written, as it is at once after an opening.
  std::int32_t read_layout_no = kDataLayoutNo;
  std::string model_name;  // at most 255 characters

  // `wrkbuf_reserved`: reserved words of the calculation-state records.
  std::array<float, 5> reserved_floats{};
  std::array<std::int32_t, 2> reserved_ints{};
  // `wrkbuf_saved`: 1 when the buffer's file holds a snapshot that may be restored.
  std::array<std::int32_t, kWorkBuffers> wrkbuf_saved{};

  std::int32_t& saved(WorkBuffer b) { return wrkbuf_saved[static_cast<std::size_t>(b)]; }

  // Words that only the model file keeps (stored and restored as they stand).
  float kept_real = 0.0f;
  bool kept_flag = false;
  std::int32_t kept_word = 0;

  // The message of the last model-file save or restore that failed (empty after a success).
  std::string message;
  // Why the last opening of a model for its saves failed where the file layer did not say
  // so itself (another program holds the model open, its first save failed); empty otherwise.
  std::string open_failure;
};

inline constexpr std::size_t kModelTitleLength = 40;
inline constexpr std::size_t kModelNameLength = 255;

}  // namespace quelm::io
