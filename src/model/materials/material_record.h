// The material record and its handler: every material definition that carries more than a
// permeability (soft iron with its calculation mode, permanent magnets, air, current density,
// ampere-turns) is filled from the remembered defaults, preset by its type and applied to a
// list of superelements and their elements. Permanent magnets get the magnetisation of every
// element from remanence, orientation kind and, for the function kinds, remanence functions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/materials/mgn_file.h"

namespace quelm::model {

// Material types of the material menu; 6 replaces all attributes.
inline constexpr int kMatTypeIron = 1;
inline constexpr int kMatTypeMagnet = 2;
inline constexpr int kMatTypeAir = 3;
inline constexpr int kMatTypeCurrentDensity = 4;
inline constexpr int kMatTypeAmpereTurns = 5;
inline constexpr int kMatTypeReplace = 6;

// Modes of def_mat_data.
inline constexpr int kMatDefaults = 0;
inline constexpr int kMatPreset = 1;
inline constexpr int kMatApply = 2;

// Calculation modes: linear, nonlinear, nonlinear oriented soft iron.
inline constexpr int kCalcLinear = 1;
inline constexpr int kCalcNonlinear = 2;
inline constexpr int kCalcOriented = 3;

// Magnetisation kinds of magnets (the second reluctivity column marks the anisotropic ones;
// a negative first column the polar ones).
inline constexpr int kMagParallelAniso = 3;  // (br cos angle, br sin angle), 1.01
inline constexpr int kMagPolarAniso = 4;     // the same as radial and tangential parts, 1.01
inline constexpr int kMagParallelIso = 5;
inline constexpr int kMagPolarIso = 6;
inline constexpr int kMagSinCos = 7;      // br sin(p phi) radial, 1.02
inline constexpr int kMagFunctPolar = 8;  // remanence functions over the angle, 1.021
inline constexpr int kMagFunctCart = 9;   // remanence functions over the distance, 1.022
inline constexpr int kMagVertical = 10;   // as 5

// The material record.
struct MatRecord {
  int curve_key = 0;  // 0 linear, else an attached curve
  int mag_kind = 0;
  int colour = 0;
  float br = 0.0f;     // remanence, T (or the first magnetisation component)
  float angle = 0.0f;  // orientation, degrees (or the second component, or the pole pairs)
  float mu_r = 1.0f;
  float cd_re = 0.0f, cd_im = 0.0f;  // current density, A/m^2
  float ni_re = 0.0f, ni_im = 0.0f;  // ampere-turns
  float conductivity = 0.0f;         // S/m
  float velo_1 = 0.0f, velo_2 = 0.0f;
  float velo_cosys = 0.0f;  // above 1: polar
  float area = 0.0f;        // m^2, written by the handler
  float length = 1.0f;      // relative length, fraction
  float colour_r = 0.0f;    // the colour proposed for the next definition
};

// How a magnet is applied: only length and colour, keeping each element's direction (scaled
// to the new magnitude), or scaling the old magnetisation by a factor; the remanence functions
// of kinds 8 and 9.
struct MatApply {
  int length_only = 0;
  int keep_direction = 0;
  float factor = 1.0f;
  const MagnetTables* tables = nullptr;
};

// Mode 0 fills the record from the remembered defaults, mode 1 presets the type, mode 2
// applies the record to the listed superelements and remembers its values for the next
// definition. Returns 0, 1001 when a winding region refused the material (the superelements
// before it keep theirs), or 1 for a relative permeability of 0 or less (nothing written).
int def_mat_data(int mode, int type, int& calc_mode, MatRecord& rec,
                 std::span<const std::int32_t> keys, const MatApply& apply = {});

// The magnet writer: magnetisation inputs d and e (see the kinds), the record's permeability,
// conductivity, kind, length, colour, curve key and velocities.
struct PmInput {
  float d = 0.0f, e = 0.0f;
  float mu_r = 1.0f;
  float conductivity = 0.0f;
  int kind = kMagParallelIso;
  float length = 1.0f;
  int colour = 1;
  int curve_key = 0;
  float velo_1 = 0.0f, velo_2 = 0.0f;
  int vel_sys = -1;
};
int pm_apply(const PmInput& pm, std::span<const std::int32_t> keys, const MatApply& apply);

// Area of the listed superelements and the ampere-turns cd x area.
void calc_se_area_ni(std::span<const std::int32_t> keys, float& ni_re, float& ni_im, float& area,
                     float cd_re, float cd_im);

// The magnet of a template at the point: orientation 1 parallel, 2 polar (isotropic).
void def_magnet_at(float x, float y, int colour, float br, float mu_r, float angle, float length,
                   float orientation);
// The magnet of the script command def_mat_pm: kind 1 parallel, 2 polar, 3 sin/cos; a negative
// conductivity keeps the preset.
void lua_def_mat_pm(float x, float y, int colour, float br, float mu_r, float angle,
                    float conductivity, float length, float kind);
// A magnet of remanence functions read from the ".mgn" file. Returns the status of the file
// reading (message set), else that of the material.
int lua_def_mat_pm_brfunc(float x, float y, int colour, float br, float mu_r, float angle,
                          float conductivity, float length, std::string_view file_name,
                          std::string& message);

}  // namespace quelm::model
