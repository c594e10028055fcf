// `ctrl_word_block`: the block of 62 mixed control and magnet words. The model file writes it
// whole, so it is kept as 32-bit words; each word holds a 32-bit integer, a float or a logical
// as its users read it. Words are numbered from 1.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace quelm::calc {

class CtrlWordBlock {
 public:
  static constexpr int kWords = 62;

  // Named words.
  static constexpr int kFactor1 = 1;            // control factors (float)
  static constexpr int kFactor2 = 2;
  static constexpr int kRelPerm = 3;            // relative permeability of the magnets (relperm)
  static constexpr int kKeptLogical = 4;        // logical kept by the model file
  static constexpr int kMoveJoinFlag = 13;      // logical: rotor movement, stator-rotor join
  static constexpr int kLossFlag = 14;          // logical: loss calculations
  static constexpr int kMeshFactor = 20;        // field menu, mesh test, result-file openers
  static constexpr int kTemplateLogical = 22;   // logical read by the node-chain templates
  static constexpr int kColour5 = 26;           // colour table entry 5
  static constexpr int kCurvesLoaded = 27;
  static constexpr int kThermValue1 = 32;       // thermal menu
  static constexpr int kThermValue2 = 33;       // thermal menu and script thermal definitions
  static constexpr int kFastPmFlag = 35;
  static constexpr int kMagnTemp = 43;          // magnet temperature, deg C (magn_temp)
  static constexpr int kMagnLossValue = 45;     // magnet skin factor and magnet losses
  static constexpr int kMagnValue = 46;         // magnet value of the model file
  static constexpr int kMagnLossFactor = 47;
  static constexpr int kMagnLength = 49;        // magn_length
  static constexpr int kMagnCond = 52;          // magnet conductivity word (magncond)
  static constexpr int kMaterialsFlag = 53;
  static constexpr int kMagnWeight = 55;        // specific weight of the magnets (spmaweight)
  static constexpr int kInvRelPerm = 56;        // 1 / relative permeability
  static constexpr int kModelFileWord = 58;
  static constexpr int kWindingWord = 59;       // leakage and no-load calculations

  float f(int n) const { return std::bit_cast<float>(words_.at(index(n))); }
  std::int32_t i(int n) const { return std::bit_cast<std::int32_t>(words_.at(index(n))); }
  bool l(int n) const { return words_.at(index(n)) != 0; }
  void set_f(int n, float v) { words_.at(index(n)) = std::bit_cast<std::uint32_t>(v); }
  void set_i(int n, std::int32_t v) { words_.at(index(n)) = std::bit_cast<std::uint32_t>(v); }
  void set_l(int n, bool v) { words_.at(index(n)) = v ? 1u : 0u; }

  bool operator==(const CtrlWordBlock&) const = default;

  // The raw words, for the files that write the block whole.
  std::array<std::uint32_t, kWords>& words() { return words_; }
  const std::array<std::uint32_t, kWords>& words() const { return words_; }

 private:
  static std::size_t index(int n) { return static_cast<std::size_t>(n - 1); }  // checked by at()
  std::array<std::uint32_t, kWords> words_{};
};

}  // namespace quelm::calc
