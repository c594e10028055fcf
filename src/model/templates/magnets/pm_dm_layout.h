// Geometry of the rotor "PM_DM": one rectangular magnet per pole in a radial slot under the
// rotor surface, with a semicircular ear on each side at the slot top, a bridge above it, the
// hub down to the shaft and two layers of an air-gap band. A pole lies in a local frame with its
// axis on the positive y axis and its first edge on the ray at 90 degrees - g (the right half,
// x >= 0); the left half is its mirror image. Single precision, as the chains take it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/templates/template_frame.h"

namespace quelm::model {

struct PmDmDims {
  float ri = 0, ra = 0;  // slot-bottom radius and rotor radius (m)
  float h1 = 0;          // bridge height above the slot (m)
  float bm = 0, bn = 0;  // magnet and slot width (m)
  float h2 = 0;          // magnet height (m)
  float ro = 0;          // ear radius (m)
  float rw = 0;          // shaft radius (m)
  float nd = 0;          // relative node distance in the iron
  float hg = 0;          // air-gap mesh height (m)
  int c = 0;             // poles on the full circle
};

// The dimensions in metres from par(1..10) in millimetres.
PmDmDims pm_dm_dims(const TplPar& par, int poles);

// The message that refuses the dimensions; empty when they give a rotor pole.
std::string pm_dm_refusal(const PmDmDims& d);

struct PmDmLayout {
  float g = 0;         // half pole pitch (rad)
  int ad = 0;          // half pitch in whole degrees
  float ds = 0, k = 0;  // air-gap and iron node distance (m)
  std::array<TplPoint, 22> p{};  // P1..P21 of the right half (p[0] unused)
  // The right (false) or the left half (true) of a pole, in laying order.
  std::vector<TplChain> half(bool left) const;
  // Points inside the iron areas of a pole: hub with the slot bottom, pole iron right and left
  // of the slot, bridge.
  std::array<TplPoint, 4> iron{};
  // Points inside the areas without material: magnet, pocket, ear (right half), band layers.
  TplPoint magnet, pocket, ear, band_inner, band_outer;
  float ro = 0;               // ear radius (m); 0: no ears
  bool band = true;           // false: no mesh height, no band
  bool pocket_beside = true;  // false: the magnet fills the slot width
};

PmDmLayout pm_dm_layout(const PmDmDims& d);

inline constexpr const char* kPmDmCounts = " Number of poles not defined ";
inline constexpr const char* kPmDmRadius = " Radius RA too small ";
inline constexpr const char* kPmDmPoleCount = " Number of poles too large (half pitch < 0.5 degr) ";
inline constexpr const char* kPmDmRadii = " Radii must rise: Rw < Ri < RA ";
inline constexpr const char* kPmDmSlotWidth = " Slot width BN too large for the pole ";
inline constexpr const char* kPmDmMagnet = " Magnet BM x H2 does not fit the slot ";
inline constexpr const char* kPmDmBridge = " Head H1 must leave a bridge under RA ";
inline constexpr const char* kPmDmEars = " Corner radius Ro does not fit beside the magnet ";
inline constexpr const char* kPmDmShaft = " Shaft radius Rw reaches the slot ";
inline constexpr const char* kPmDmMesh = " Error in mesh generation ";

}  // namespace quelm::model
