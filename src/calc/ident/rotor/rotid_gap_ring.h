// The geometry of the rotor identification's frequency runs: the frequency list, the thin
// two-layer ring laid into the air gap per field order (its radii, the arc node count, the
// evaluation points at the centres of its outer cells) and the fictitious stator winding of
// the order, one slot per evaluation point, whose axis is put on the rotor's d or q axis.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "model/windings/winding_generation.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

// Frequencies and conductor points the identification holds at most.
inline constexpr int kRotidMaxFrequencies = 100;
inline constexpr int kRotidMaxConductorPoints = 100;
// The quasi-static first frequency (Hz) and what a frequency below 1e-6 Hz becomes per axis.
inline constexpr double kRotidQuasiStatic = 1.0e-5;
inline constexpr double kRotidLowestFrequency = 0.001;
// Evaluation points of the ring at most (a chain holds 499 nodes).
inline constexpr int kRotidMaxEvalPoints = 498;
// Slots of the fictitious winding at most, one per evaluation point: one coil side each (one
// layer) in the winding generator's coil-side table. The generator refuses a larger winding.
inline constexpr int kRotidMaxWindingSlots = std::min(kRotidMaxEvalPoints, model::kMaxCoilSides);

// Number of frequencies: n_freq + 1, at most 100, and at least n_kettenleiter.
[[nodiscard]] int rotid_frequency_count(int n_freq, int n_kettenleiter);

// The frequency list (Hz): f(1) = 1e-5, then `count` - 1 values from f_start to f_end,
// logarithmic (type_scaling 1; a start of 0 becomes 0.001) or linear.
std::vector<double> rotid_frequencies(int count, int type_scaling, double f_start,
                                      double f_end);

// The per-axis copy of the list: a frequency below 1e-6 Hz becomes 0.001 Hz.
std::vector<double> rotid_axis_frequencies(const std::vector<double>& f);

// The ring of n evaluation points in the gap between r1 (rotor) and r2 (bore) over the
// sector from phi1 to phi2 (rad): chains at r1 + d/4, r1 + d/2, r1 + 3d/4 (d = r2 - r1), the
// evaluation arc at r1 + 5d/8, n cells of (phi2 - phi1) / n.
struct RotidRing {
  double r_inner = 0.0, r_middle = 0.0, r_outer = 0.0, r_eval = 0.0;
  double step = 0.0;   // angular step of the cells
  int arc_nodes = 0;   // nodes of each arc: 5n + 1, or n + 1 from n + 1 > 99 on
};
RotidRing rotid_ring(int n, double phi1, double phi2, double r1, double r2);

// Whether the modelled sector carries the field order nu: the wave of order nu (mechanical,
// periods round the circumference) puts P nu / p of its poles on the sector of P poles of 2p,
// and the sector's edges repeat its field with the sign flipped (antiperiodic) or kept
// (periodic). A wave fits only with a whole number of its poles on the sector, an odd one
// between antiperiodic edges, an even one between periodic edges; the fictitious winding of
// another order still gives a field, but one of other orders, the sector's. Otherwise false,
// and `why` says what does not fit: "12 ihrer Pole auf dem antiperiodischen Sektor, der nur
// eine ungerade Zahl traegt", "3 ihrer Pole auf dem periodischen Sektor, der nur eine gerade
// Zahl traegt", "2.5 ihrer Pole auf dem Sektor, keine ganze Zahl", "keine positive Ordnung".
bool rotid_order_carried(int nu, int poles_in_model, int pole_pairs, bool antiperiodic,
                         std::string& why);

// Evaluation points of the order nu: trunc(40 P nu / p) (P poles in the model, p pole pairs),
// reduced by n = (n div m)(m - 1) for m = 40, 39, .. while above kRotidMaxWindingSlots (400).
// With P nu / p poles of the order in the model, a whole number, the points stay a whole
// number of slots per pole: 40, then 39, 38, .. of them.
[[nodiscard]] int rotid_eval_points(int poles_in_model, int nu, int pole_pairs);

// The mechanical d-axis angle of the fictitious winding: the first slot centre
// phi_c = phi1 + (phi2 - phi1) / (2n), B = theta_d - p phi_c in [0, 2 pi), angle B / p + phi_c
// (theta_d the rotor's electrical d axis). The q axis lies (pi / 2) / p before it.
double rotid_winding_d_angle(double theta_d, double phi1, double phi2, int n, int pole_pairs);

// The angle moved by whole sector widths into the modelled sector [phi1, phi2): the model's
// periodicity repeats its field (with the sign of its boundary pairing) from sector to sector,
// so an axis beyond the sector has its image inside it. Unchanged for an empty sector.
double rotid_angle_in_sector(double angle, double phi1, double phi2);

// The generator's arguments of the fictitious winding of order nu with n slots over the
// sector: Q = n t (t = nint(2 pi / |phi1 - phi2|) sectors per circumference), 2 nu poles,
// n / (P nu / p) phases and coil span, one layer, one wire, 10 A, current input -1.
model::GenWindingArgs rotid_winding_args(int n, int nu, int poles_in_model, int pole_pairs,
                                         double phi1, double phi2);

}  // namespace quelm::calc
