// The calculation control state: coordinate system, problem type, solver choice and the block
// of mixed control words that the calculations, the model scans and the templates share.
//
// Its start values are those of the program start; the defaults routine of the program state
// sets the full set of control values when a model is started.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace quelm::calc {

// Coordinate systems of the model.
inline constexpr int kCoordCartesian = 0;
inline constexpr int kCoordRz = 1;
inline constexpr int kCoordPolar = 2;

// Problem types.
inline constexpr int kProblemMagnetostatic = 0;

// A block of 32-bit control words, each used either as an integer or as a real (numbered
// from 0). The model file writes it whole.
class CtrlWordBlock {
 public:
  static constexpr std::size_t kWords = 64;

  std::int32_t integer(std::size_t i) const { return std::bit_cast<std::int32_t>(words_.at(i)); }
  float real(std::size_t i) const { return std::bit_cast<float>(words_.at(i)); }
  void set_integer(std::size_t i, std::int32_t v) {
    words_.at(i) = std::bit_cast<std::uint32_t>(v);
  }
  void set_real(std::size_t i, float v) { words_.at(i) = std::bit_cast<std::uint32_t>(v); }
  const std::array<std::uint32_t, kWords>& words() const { return words_; }

 private:
  std::array<std::uint32_t, kWords> words_{};
};

struct ControlState {
  int coord_system = kCoordPolar;  // 0 cartesian, 1 r-z, 2 polar
  int problem_type = kProblemMagnetostatic;
  int direct_solver = 1;  // 1 direct, 0 iterative
  float field_freq = 0.0f;
  int batch_mode = 0;
  int nonlin_flag = 0;      // 1 when a superelement has a magnetisation curve
  int elem_order_flag = 1;  // 1 first order, 2 second order, 3 mixed
  CtrlWordBlock ctrl_word_block;
  int mag_count = 0;  // distinct magnet magnitudes in control words 38..41
};

// The control state of this run.
ControlState& control();

}  // namespace quelm::calc
