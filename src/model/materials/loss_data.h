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

// `mc_loss_coeffs`: the iron-loss coefficients that the last loss evaluation used (set by the
// loss evaluation), shown in the coefficient row of the loss result bars.
struct McLossCoeffs {
  bool operator==(const McLossCoeffs&) const = default;
  float mat_factor = 0.0f;  // material factor
  float ind_exp = 0.0f;     // induction exponent
  float eddy_exp = 0.0f;    // eddy-current exponent
  float cw = 0.0f;          // eddy-current coefficient, W/kg
  float hys_exp = 0.0f;     // hysteresis exponent
  float ch = 0.0f;          // hysteresis coefficient, W/kg
};

// One group of iron-loss coefficients: base frequency (Hz) and base induction (T) of ch and cw
// (W/kg), the frequency exponents of the hysteresis and the eddy-current part, the induction
// exponent and the material factor.
struct FeLossGroup {
  bool operator==(const FeLossGroup&) const = default;
  float basfreq = 50.0f;
  float basind = 1.5f;
  float ch = 4.0f;
  float cw = 2.0f;
  float hyscoef = 1.0f;
  float edycoef = 2.0f;
  float indcoef = 2.0f;
  float ffactor = 1.0f;
};

// The coefficients the element losses applied last for a set: the group, and the key of the
// curve whose own loss data were used (0: the set's or the override coefficients).
struct FeLossInEffect {
  bool operator==(const FeLossInEffect&) const = default;
  FeLossGroup coeffs;
  std::int32_t mcvtype = 0;
};

// Loss models of `loss_funct`: the coefficient model, or the script function `pfe`.
inline constexpr int kLossCoefficients = 0;
inline constexpr int kLossPfe7 = 1;      // pfe with seven arguments, orders above 0.01 T
inline constexpr int kLossPfe7All = 2;   // pfe with seven arguments, every order
inline constexpr int kLossPfe9 = 3;      // pfe with nine arguments, every order

// The colour scale of the flux-density plots, T: the words 4 and 5 of `basind`, which the FE
// control data set (0 and m.b_max) and the model file keeps.
inline constexpr int kColourScaleMin = 4, kColourScaleMax = 5;

struct FeLossCoeffs {
  bool operator==(const FeLossCoeffs&) const = default;
  // 3..6: words behind: 4 and 5 the colour scale of the flux-density plots (kColourScaleMin,
  // kColourScaleMax), 6 hc_min of the script interface.
  OffsetArray<float, -1, 6> basind;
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
  McLossCoeffs mc_loss_coeffs;

  // `fe_loss_override`: while `override_on` is not 0 the element losses take every coefficient
  // from `override_coeffs` instead of from a set (the loss menu fills it; the multi-position
  // loss steps clear the flag).
  FeLossGroup override_coeffs;
  std::int32_t override_on = 0;
  // `fe_loss_in_effect` of sets 1 and 2 (index 0 and 1).
  std::array<FeLossInEffect, 2> in_effect{};
  // `loss_funct`: the iron-loss model (kLossCoefficients .. kLossPfe9; m.loss_funct rounded in
  // the fast calculations, 0 the program's own, 1 and up the script's; not kept by the model
  // file).
  std::int32_t loss_funct = kLossCoefficients;
  // `mc_loss_table_flag`: the curve whose coefficients are in use carries a measured loss
  // table.
  std::int32_t loss_table_flag = 0;
};

struct CuLossParams {
  bool operator==(const CuLossParams&) const = default;
  OffsetArray<float, 1, 2> cufilfact;  // conductor fill factor
  OffsetArray<float, 1, 2> conheight;  // conductor height
  OffsetArray<float, 1, 2> contemp;    // conductor temperature, deg C
  OffsetArray<float, 1, 2> cuconduct;  // conductivity, S/m
  OffsetArray<float, 1, 4> numlayers;  // 3, 4: words behind
  // 3, 4: `cu_res_factor` of sets 1 and 2, the AC resistance factor of the conductors.
  OffsetArray<float, 1, 4> culength;
  OffsetArray<float, 1, 4> dia_wire;   // wire diameter, one word per material set
  float conductor_value = 0.0f;        // conductor losses, loss print-out, device data
  float conductor_word = 0.0f;         // the word after it
  float model_file_value = 0.0f;
  // `num_wire` of sets 1 and 2: single wires per conductor.
  std::array<std::int32_t, 2> conductor_words{};
  // `opt_conheight` of sets 1 and 2: the conductor height (mm) of the smallest AC resistance
  // per height, 0 without skin effect.
  OffsetArray<float, 1, 2> opt_conheight;
  // The single conductor temperature the loss and machine calculations use, deg C (the lower
  // of the two set temperatures when the script sets them).
  float temp_in_use = 20.0f;
  // `curr_shape_factor`: the factor of the current shape the loss menu reports (at least 0.5).
  float curr_shape_factor = 1.0f;
};

}  // namespace quelm::model
