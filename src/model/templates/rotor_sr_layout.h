// The half pitch of a switched-reluctance part (salient poles with parallel flanks) as a pure
// function of the template parameters: the corrected dimensions, the key points in the local
// frame, the node counts of the chains and the reference points of the areas. The template
// routine `nodechain_rsr` lays the chains and meshes from this layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelm::model {

struct RsrPoint {
  double x = 0.0, y = 0.0;
};

// The parameters after intake and checks (lengths in metres, angles in radians).
struct RsrDims {
  double rsh = 0.0;        // shaft radius as given (double-sided: see `rs`)
  double r2 = 0.0;         // slot-bottom radius after the layer test
  double ra = 0.0;         // air-gap radius as given
  double gap = 0.0;        // air gap
  double ber = 0.0;        // pole arc, fraction of the pitch
  double tpr_deg = 0.0;    // pole taper, degrees
  double fr = 0.0;         // tip fillet radius (after the correction)
  double nodedist = 1.0;   // relative node distance (at least kRsrMinNodeDist)
  bool begin_slot = false; // a slot centre lies at the reference angle
  bool double_sided = false;
  double lin_pitch = 0.0;  // linear pole pitch (m); 0: rotary
  bool linear() const { return lin_pitch > 0.0; }
  int s = 1;               // +1: poles point outward (inner part); -1: inward (outer part)
  bool layer = false;      // an iron layer lies between the slot bottom and the shaft line
  bool outer_marker = false;  // the part is the stator of the model (shaft radius > rotor radius)
  double yoke_radius = 0.0;   // `part_yoke_radius`
  double airgap_radius = 0.0; // `part_airgap_radius`
  double rs = 0.0;         // radius of the shaft line of the (outer) pole set
  double rmin = 0.0;       // double-sided: inner air-gap radius
  int q = 0, k = 0;        // poles on the circle, poles generated
  double tau = 0.0;        // pole pitch angle
  double beta = 0.0;       // pole arc (rotary: angle; linear: length)
  double taper = 0.0;      // taper angle (negated for an outer part; 0 linear)
};

// Outcome of the checks: `refused` with the message that ends the run, or the dimensions with
// the messages of the corrections made.
struct RsrIntake {
  RsrDims d;
  bool refused = false;
  std::string refusal;           // the message of a refusal
  std::string correction;        // the message of a correction ("" when none)
};

inline constexpr double kRsrMinNodeDist = 0.2;

// F2/F3/F7: reads par(1..11), the counts and checks them in the template's order.
RsrIntake rsr_intake(const std::array<float, 30>& par, std::int32_t q, std::int32_t k);

// Key points (index = point number 1..24), fillet centres, counts (index = chain length number
// 1..10) and the area reference points, all in the local frame (unturned).
struct RsrLayout {
  std::array<RsrPoint, 25> p{};
  RsrPoint c1, c2;
  std::array<double, 11> len{};
  std::array<int, 11> n{};
  double h = 0.0;  // air-gap node distance
  double d = 0.0;  // iron node distance
  RsrPoint ref_pole, ref_layer, ref_air;            // A, B, C
  RsrPoint ref_inner_pole, ref_inner_layer, ref_inner_air;  // D, E, F (double-sided)
  std::array<RsrPoint, 2> axis{};    // the mirror axis
  std::array<RsrPoint, 4> side{};    // S1..S4
  const RsrPoint& at(int i) const { return p[static_cast<std::size_t>(i)]; }
  int count(int i) const { return n[static_cast<std::size_t>(i)]; }
};

// The node count of a chain of length len at the distance dist with the weight w: 0 for a
// length up to 1e-6 m, else nint(len w / dist) + add, at least 2.
int rsr_count(double len, double weight, double dist, int add = 1);

// The node distance of the iron chains for the air-gap node distance h.
double rsr_node_distance(double h, double nodedist);

// The layout of the half pitch for the air-gap node distance h (the frame turns it).
RsrLayout rsr_layout(const RsrDims& d, double h);

// Point where the line x = (y - c) t meets the circle of radius rc (the root nearer the
// circle's top; a line that misses the circle gives its point nearest to the circle).
RsrPoint rsr_flank_on_circle(double c, double t, double rc);

}  // namespace quelm::model
