// Geometry of the outer rotor "QB_RT_extern": a rotor can between RA and RR and, facing the air
// gap at RI, two magnets per sector on either side of a neutral zone. The half sector lies in a
// local frame with the sector axis on the positive x axis and the sector edge on the ray at the
// half sector angle h; single precision, as the chains take it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/templates/template_frame.h"

namespace quelm::model {

struct OuterRotorDims {
  float ri = 0, ra = 0, rr = 0;  // air-gap side of the magnets, can inside, can outside (m)
  float nz = 0;                  // width of the neutral zone (m)
  float med = 0;                 // height of the magnet's side edge above RI (m)
  float beta_deg = 0;            // angle of the side edge (degrees)
  float hg = 0;                  // air-gap mesh height (m)
  float br = 0, mu_r = 0;        // magnet remanence (T) and relative permeability
  int p = 0;                     // sectors on the full circle
};

// The magnet dimensions in metres from par(1..9) in millimetres (Br and muer as given).
OuterRotorDims outer_rotor_dims(const TplPar& par, int p);

// The message that refuses the dimensions; empty when they give a rotor. p, the generated count
// and RA are tested by the routine before.
std::string outer_rotor_refusal(const OuterRotorDims& d);

struct OuterRotorLayout {
  float h = 0, m = 0, re = 0, w = 0, z = 0;  // half sector, edge angle, Re, top edge, NZ/2
  std::array<TplPoint, 18> p{};              // P1..P17 (p[0] unused)
  std::array<TplPoint, 5> c{};               // mesh points: can, magnet, neutral zone, gap
  std::array<int, 18> n{};                   // node counts N1..N17 (n[0]: Na)
  std::vector<TplChain> chains;              // the half sector in laying order
  bool neutral_zone = true;                  // false: NZ = 0, the magnets meet on the axis
};

// Key points, mesh points, node counts and chains for the air-gap node distance l (m) and the
// angular step (rad).
OuterRotorLayout outer_rotor_layout(const OuterRotorDims& d, float dist, float step);

// Messages of the template (one leading and trailing blank as the mask line shows them).
inline constexpr const char* kOuterRotorCanRadius = " RR  must be greater than RA ! ";
inline constexpr const char* kOuterRotorCounts = " Number of poles not defined ";
inline constexpr const char* kOuterRotorRadius = " Radius RA too small ";
inline constexpr const char* kOuterRotorMagnetRadii = " RA  must be greater than RI ! ";
inline constexpr const char* kOuterRotorNeutralZone = " Neutral zone NZ too wide for RI ";
inline constexpr const char* kOuterRotorMagnetEdge =
    " Magnet edge: RI+Med < RA, NZ/2 < RI sin(Beta_RI), Beta_RI <= 90 ";
inline constexpr const char* kOuterRotorPermeability = " Rel. permeability muer must be > 0 ";
inline constexpr const char* kOuterRotorCopy = " Error in Rotate, model restored ";
inline constexpr const char* kOuterRotorMesh = " Error in mesh generation ";

}  // namespace quelm::model
