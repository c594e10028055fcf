// `magnet_defaults`: the model's magnet data. The relative permeability, the magnet
// temperature and further magnet words live in `ctrl_word_block`.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::model {

struct MagnetDefaults {
  bool operator==(const MagnetDefaults&) const = default;
  float remanence = 0.0f;  // Br at 20 deg C, T (remanenc)
  float temp_factor = 0.0f;    // 1 + temcoefbr (T - 20) / 100 of the simulations
  float temp_factor_2 = 1.0f;  // 1 + temcoefhc (T - 20) / 100, the same for Hc
  float temcoefbr = 0.0f;                 // temperature coefficient of Br, %/K
  float temcoefhc = 0.0f;                 // temperature coefficient of Hc, %/K
  std::array<float, 3> remanence_menu{};  // values of the remanence menu
  // Material values of the magnet templates.
  float contemp = 0.0f;
  float zero_word = 0.0f;  // lies between contemp and spconweight
  float spconweight = 0.0f;
  float conrelperm = 0.0f;
  float conduct = 0.0f;
  float contecoef = 0.0f;  // temperature coefficient of the conductor data set

  std::array<float, 2> curve_words{};  // magnet words of the magnetisation-curve code
  std::int32_t kept_word = 0;          // kept only by the model file and the defaults
  // The magnet word that the binary model file keeps after the segment width and length,
  // computed by the magnet-loss calculation (read back as 0).
  float loss_word = 0.0f;
  // Magnet segment width, m (the segment length is the control word `kWordMagnLength`); 0 until
  // given or found by the magnet scan. The binary model file keeps both.
  float seg_width = 0.0f;
  // Relative conductor length of the conductor data set, % (the word the model file keeps
  // beside the specific weight).
  float relconlength = 100.0f;
};

}  // namespace quelm::model
