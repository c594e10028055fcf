// The remembered defaults of the material definitions and the words that the material setters
// keep between calls.
#pragma once

#include <cstdint>

namespace quelm::model {

// `mat_defaults`: what the last material definition of each kind left as proposal for the
// next. The remanence and relative permeability of magnets are those of `magnet_defaults`; the
// relative permeability of iron and `iron_colour` are words of the curve settings (see
// iron_mu_r_default, iron_colour).
struct MatDefaults {
  bool operator==(const MatDefaults&) const = default;
  float iron_length = 1.0f;  // relative length, fraction
  float iron_colour = 4.0f;
  float magnet_conductivity = 0.0f;  // S/m
  float magnet_length = 1.0f;
  float magnet_colour = 1.0f;
  float mag_kind = 0.0f;             // magnetisation kind of the last magnet
  float angle = 0.0f;                // degrees
  float cd_re = 0.0f, cd_im = 0.0f;  // current density, A/m^2
  float ni_re = 0.0f, ni_im = 0.0f;  // ampere-turns
  float velo_1 = 0.0f, velo_2 = 0.0f;
  float velo_cosys = 0.0f;  // above 1: polar
};

// The magnet data of "PM Magnetization", kept from one call to the next.
struct MagnetisingParams {
  bool operator==(const MagnetisingParams&) const = default;
  float max_remanence = 0.4f;  // T; in the from-B mode the remanence itself
  float recoil_mu_r = 1.05f;   // relative permeability of the first quadrant
  float mu_r_4th = 1.05f;      // relative permeability of the fourth quadrant
  float easy_angle = 0.0f;     // degrees; every call starts from 0
};

struct MaterialState {
  bool operator==(const MaterialState&) const = default;
  MatDefaults mat_defaults;
  MagnetisingParams magnetising;
  std::int32_t mat_velo_flag = 0;  // 1 when the last definition gave a velocity
  // Factor by which the conductor-loss calculations multiply the field frequency.
  float loss_freq_factor = 1.0f;
};

MaterialState& material_state();

// The relative permeability proposed for soft iron, and the colour of soft iron.
float& iron_mu_r_default();
std::int32_t& iron_colour();

}  // namespace quelm::model
