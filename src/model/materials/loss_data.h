// The iron-loss coefficients (`fe_loss_coeffs`) and conductor-loss parameters
// (`cu_loss_params`) of the two loss sets: set 1 from "FE-Losses-1"/"CU-Losses-1", set 2 from
// "FE-Losses-2"/"CU-Losses-2". Most iron-loss quantities keep two further words in front of the
// set words (indices -1 and 0), read by the element losses and the basic loss print-out, and
// some keep words behind them (indices 3 and up). The fill factors (ffactor) of the two iron-loss
// sets are the fill factors of curve keys 1 and 2 in `mc_key_curves`.
#pragma once

#include <array>
#include <cstdint>

#include "base/offset_array.h"

namespace quelm::model {

struct FeLossCoeffs {
  bool operator==(const FeLossCoeffs&) const = default;
  OffsetArray<float, -1, 6> basind;   // 3..6: words behind; 6 is hc_min of the script interface
  OffsetArray<float, -1, 3> basfreq;  // 3: base-frequency word 3 of the parameter file
  OffsetArray<float, -1, 2> indcoef;
  OffsetArray<float, -1, 2> hyscoef;
  OffsetArray<float, -1, 2> edycoef;
  OffsetArray<float, -1, 4> cw;  // 3: read by the losses, 4: read by the area calculation
  OffsetArray<float, -1, 2> ch;
  OffsetArray<float, 1, 2> spweight;
  OffsetArray<float, 0, 2> fillfact;

  std::array<float, 9> element_loss_words{};  // read by the element iron losses
  std::int32_t loss_flag = 0;                 // losses and area calculation
  std::int16_t print_control = 0;             // loss print-out
  // `loss_frequency`: the frequency of the loss calculations, Hz; `loss_arm_length`: the
  // armature length the PM-motor loss calculation works with, mm.
  float loss_frequency = 50.0f;
  float loss_arm_length = 1.0f;
  // The iron-loss function of the fast calculations (m.loss_funct rounded): 0 the program's
  // own, 1 the script's (not kept by the model file).
  std::int32_t loss_funct = 0;
};

struct CuLossParams {
  bool operator==(const CuLossParams&) const = default;
  OffsetArray<float, 1, 2> cufilfact;  // conductor fill factor
  OffsetArray<float, 1, 2> conheight;  // conductor height
  OffsetArray<float, 1, 2> contemp;    // conductor temperature, deg C
  OffsetArray<float, 1, 2> cuconduct;  // conductivity, S/m
  OffsetArray<float, 1, 4> numlayers;  // 3, 4: words behind
  OffsetArray<float, 1, 4> culength;   // 3, 4: read by the conductor losses and skin factor
  OffsetArray<float, 1, 4> dia_wire;   // wire diameter, one word per material set
  float conductor_value = 0.0f;        // conductor losses, loss print-out, device data
  float conductor_word = 0.0f;         // the word after it
  float model_file_value = 0.0f;
  std::array<std::int32_t, 2> conductor_words{};  // conductor losses and their report, per set
  // The single conductor temperature the loss and machine calculations use, deg C (the lower
  // of the two set temperatures when the script sets them).
  float temp_in_use = 20.0f;
};

}  // namespace quelm::model
