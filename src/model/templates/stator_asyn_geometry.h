// The geometry of one half slot pitch of the induction-machine stator: the slot dimensions
// read from the template parameters (with the silent corrections), the key points of the half
// slot in the construction frame (slot axis = positive y axis, bore = circle of radius Ri
// about the origin, tooth middle at the angle pi/2 - tau/2) and the node counts of its chains.
#pragma once

#include <array>
#include <span>

namespace quelm::model {

// Slot dimensions in metres (absolute values of the millimetre parameters times 0.001), the
// layer count and the node-distance factors.
struct StatorAsynDims {
  float da1 = 0, di1 = 0, hs1 = 0, bs1 = 0, hk1 = 0, bn1 = 0, bn1s = 0, hkr1 = 0, ho1 = 0;
  float hcuo1 = 0, hzw1 = 0, hcuu1 = 0, airgap = 0;
  float ra = 0, ri = 0;
  float total = 0;  // HS1 + HK1 + HO1 + HCUO1 + HZW1 + HCUU1 as given (before any absorption)
  int layers = 0;
  float coeff = 1, c8 = 1, c4 = 1, c3 = 1;  // COEFF (at least 1) and its powers 0.8, 0.4, 0.3
  float iron_length = 1;                    // iron length fraction
};

// Reads par(1..16) (1-based parameter numbers; millimetres) into the dimensions, before any
// correction.
StatorAsynDims stator_asyn_dims(std::span<const float> par);

// The absorptions of thin layers (into the copper heights, whose sum keeps the slot height)
// for the mesh width h0, and the limits of the bottom rounding: below BN1S/5 it is dropped,
// above BN1S/2 cut to BN1S/2.
void stator_asyn_absorb(StatorAsynDims& d, float h0);

// Shapes of the slot bottom.
inline constexpr int kBottomFlat = 0;
inline constexpr int kBottomRounded = 1;   // rounded corners, a flat part between them
inline constexpr int kBottomCircular = 2;  // one arc across the whole bottom

// Key points P1..P26 (index = point number, index 0 unused), the centre of the bottom rounding
// and the shape; tau is the slot pitch (rad), g0 the stored air gap (m).
struct StatorAsynPoints {
  std::array<float, 27> x{}, y{};
  float xr = 0, yr = 0;
  int shape = kBottomFlat;
  float phi_t = 0;  // direction of the tooth middle
};

// The slot bottom and the key points. A slot bottom beyond the outer circle grows Ra (par(1)
// written back); a bottom corner beyond the tooth middle line narrows BN1S (par(7) written
// back). par is 1-based through index - 1.
void stator_asyn_key_points(StatorAsynDims& d, float tau, float g0, std::span<float> par,
                            StatorAsynPoints& p);

// Node counts: n[1..21] for the segments Pi -> P(i+1) (with the overrides of the half slot),
// and the counts of the chains across the intermediate layer, of the tooth middle and the slot
// axis in the yoke, and of the top of the upper layer. h is the air-gap mesh width (m).
struct StatorAsynCounts {
  std::array<int, 22> n{};
  int n_zw = 0, n_tm = 0, n_ax = 0, n_up = 0;
};
StatorAsynCounts stator_asyn_counts(const StatorAsynDims& d, const StatorAsynPoints& p, float h);

}  // namespace quelm::model
