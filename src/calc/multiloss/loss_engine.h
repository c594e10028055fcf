// `calc_field_multi_loss`: the multiple loss calculation of a permanent-magnet machine. For up
// to 100 operating points (speed, current amplitude, current angle) the moving part is stepped
// over its positions and the field solved at every position for every point; per point the
// engine leaves the conductor loss, the iron losses of stator and rotor, the magnet loss and
// the mean torque in the operating-point tables (`multiloss_state().op`).
//
// The points are solved in groups of at most three consecutive points: one pass over the
// positions per group, the model put back to its state at the call at the start of every group
// and at every position, and the losses of a group evaluated right after its pass.
//
// The moving part is cut off along force integration path 1 (the move path), turned or
// shifted to each position with `connect_rotor_stator` and joined again; the torque is
// integrated along the same path, and the flux densities of both sides are stored per position
// for the losses. A caller may replace these services (`LossEngineServices`); the per-point
// arithmetic is exposed for its own use and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::calc {

inline constexpr int kLossMaxPositions = 800;
inline constexpr int kLossGroupSize = 3;
inline constexpr int kLossMaxSources = 50;
inline constexpr int kLossStatusNoSources = 308;
inline constexpr int kLossNoMesh = 1;  // no superelements, no curves loaded, a path error
inline constexpr int kLossTooManySources = 11;  // more sources than the position tables hold
inline constexpr int kLossForceNoMesh = 2;      // `LossForce::status`: the path crosses no mesh

// The positions of a run from `NMOVE`: `num_move_pos` as stored (a request above 800 gives
// 799; a negative request counts as its magnitude) and the count of the steps (1 for 0).
struct LossPositions {
  int num_move_pos = 0;
  int count = 1;
};
LossPositions loss_run_positions(int nmove);

// The groups of the operating points: 1-based first point and size (at most three each);
// `op_count` is cut to 100.
struct OpGroup {
  int first = 1;
  int size = 0;
};
std::vector<OpGroup> op_groups(int op_count);

// The RMS phase current of a point from the source currents per unit at the position
// (`currents`, `src_count` of them), the first source's amplitude, the current factor and the
// parallel windings, by the excitation shape. `shape_rms` gives, for the shapes 5 to 7, the RMS
// of the first source's normalised shape over one period.
float loss_step_irms(int shape_code, std::span<const float> currents, float amp1,
                     float cur_factor, float num_par_wdgs,
                     const std::function<float()>& shape_rms = {});

// The conductor loss m R I^2 / 2 of a point of current amplitude I.
float op_conductor_loss(float resistance, float phases, float current);

// The phase resistance at 20 deg C from the conductor loss P of the sector at the RMS current I:
// P L / (n I^2) with n sources, P L / I^2 on a commutator armature; 0 without current.
float phase_resistance_from_loss(float loss, float length_factor, int src_count, float irms,
                                 bool cm_armature, float cond_temp);

// The mean of the torques of the positions solved (the closing end of the travel is not solved
// and not counted); 0 without positions.
float loss_mean_torque(std::span<const float> torques);

// The skew factor of the mean torque: stepped skew through `calc_skew_factor`, continuous skew
// sin(x)/x with x = pi skew / period (linear motion) or p pi skew / 360 (rotation).
float loss_torque_skew_factor(int nskew, float skew_angle, float period, int pole_pairs,
                              bool linear);

// The status row of a solved point (80 characters) and its protocol line: RMS current, speed,
// current angle, position, and torque (force, or flux when forces are not shown) with units.
struct LossStatusFields {
  float current = 0.0f, speed = 0.0f, beta = 0.0f;
  float position = 0.0f;  // degrees, or mm for linear motion
  float value = 0.0f;
  bool linear = false, axisymmetric = false;
  bool per_mm = false;    // the iron length is at most 1: values per mm
  int force_eval = 1;     // 0: the flux is shown
  bool tesla = false;     // the excitation is a magnet source (T), not a current
};
struct LossStatusLine {
  std::string screen, protocol;
};
LossStatusLine loss_status_line(const LossStatusFields& f);

// The final curve of a run from the torques of its positions: a curve that takes both signs
// (a cogging curve) is taken about its mean; `maximum` is its largest value.
struct LossFinalCurve {
  std::vector<float> values;
  float maximum = 0.0f;
};
LossFinalCurve loss_final_curve(std::span<const float> torques);

// The diagrams of a run (nothing is drawn while graphics are off): the torque (or force, or
// flux) over the positions solved so far, the winding currents of the first point of a group,
// and the final curve.
// The texts of the diagrams of a run, 40 characters each, blank-filled.
struct LossDiagramTitles {
  std::string x_title;  // "position [Dgr]" or "position [mm]"
  std::string value;    // the ordinate of a loaded point
  std::string cogging;  // the ordinate of a point without current
  std::string legend;   // "without skew", blank in r-z models
  std::string currents; // the ordinate of the current diagram
};
struct LossDiagramCase {
  bool linear = false, axisymmetric = false;
  float arm_length = 1.0f;
  int force_eval = 1;    // 0: the flux of the first entity is shown
  int coord_system = 0;
};
LossDiagramTitles loss_diagram_titles(const LossDiagramCase& c);

// A curve of the positions 1..last into the upper left quarter of the window (the torque of
// the positions solved so far, or the final curve).
void draw_run_curve(std::span<const float> x, std::span<const float> y, int last,
                    std::string_view y_title, std::string_view x_title, std::string_view legend);

// The currents of the sources over the positions 1..last into the upper right quarter, one
// curve per source (`currents` source by source, `last` values each), over a range symmetric
// about 0 from the largest magnitude (widened by 1.2 for magnet sources); nothing when that is
// not above `least`. With the shape code 20 the curves are drawn apart by 0.8 % (every third
// source unchanged) so that equal currents stay visible.
struct RunCurrentDiagram {
  std::span<const float> x;
  int last = 0, sources = 0, shape_code = 0;
  bool magnet_sources = false;
  float least = 0.0f;
  std::string_view y_title, x_title, legend;
};
void draw_run_currents(const RunCurrentDiagram& d, std::span<const float> currents);

// The arguments of the engine, in the order of its call.
struct LossEngineArgs {
  int path_found = 0;       // out: 1 when elements were found along the move path
  int status = 0;           // out: 0 done, 1 path or force error, else the move or solve status
  float resistance = 0.0f;  // in/out: phase resistance (Ohm); 0: found at each group's start
  float phases = 3.0f;      // the factor m of the conductor loss m R I^2 / 2
  std::string message;      // out: the message of a failure
  // out: the magnet temperature factors of remanence and coercivity, the largest RMS current
  // of the run and the final curve (torque of the last point solved over the positions).
  float magnet_factor_1 = 1.0f, magnet_factor_2 = 1.0f;
  float largest_irms = 0.0f;
  std::vector<float> final_curve;
};

// The torque and forces of a position on the move path, per unit length; `status` 1: the
// path leaves the air space, `kLossForceNoMesh`: it crosses no element.
struct LossForce {
  int status = 0;
  double torque = 0.0, fx = 0.0, fy = 0.0;
};

// What the engine needs of the layers around it; every service left unset is the engine's own.
// `move` moves the moving part to the position (x, y displacement in metres, a the angle in
// radians or the travel) and joins it across the air gap; it returns its status (31 or 100 end
// the run) and may turn the sign of the rotor side. A caller's `move` owns the moving part:
// the engine then sets up no move path, and its force is 0 unless `force` is given. `solve`
// solves the field (its status). `force` is the force on the move path. `store_inductions`
// keeps the element flux densities of the point k of the group. `group_losses` evaluates the
// losses of point i (place k of its group) after the pass; unset, the per-side losses of both
// sides and the magnet losses are used. The conductor windings of each side serve the
// conductor losses (the stator's the phase resistance); unset, those of the two parts found
// along the move path. `protocol` takes the protocol lines (unset: the program's sink).
struct LossEngineServices {
  std::span<const std::int32_t> stator_windings, rotor_windings;
  std::function<void()> save_model, restore_model;
  std::function<int(double x, double y, double a, int& rotor_sign)> move;
  std::function<int()> solve;
  std::function<LossForce(float cur_factor)> force;
  std::function<void(int k, int rotor_sign)> store_inductions;
  std::function<void(int i, int k, float cur_factor)> group_losses;
  std::function<void(std::string_view)> protocol;
  std::function<void(int group, int position, int k)> after_solve;
};

void calc_field_multi_loss(LossEngineArgs& args, const LossEngineServices& services = {});

}  // namespace quelm::calc
