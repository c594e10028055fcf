// Scripts that build the machines of tests/fixtures/airgap/airgap_machines.qsl, and the results
// of those machines built with the moving part at each position (without a move), which a
// moved machine must reproduce. The torques are taken on circles of three arcs each, whose
// elements where two arcs meet count once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {

// A script function node_fingerprint(): every node's key and coordinates as one line, to
// compare the model before and after a move.
inline constexpr const char* kNodeFingerprint = R"(
function node_fingerprint()
  local parts = {}
  for k = 1, get_mod_data("node_hidx") do
    local ok, x, y = pcall(get_node_data, "xy", k)
    if ok then parts[#parts + 1] = string.format("%d:%.9g:%.9g", k, x, y) end
  end
  return table.concat(parts, ";")
end
)";

// Runs the script text after loading the machine builders, with exit_on_error set.
ExampleRun run_airgap_script(ScratchDir& dir, const std::string& text,
                             const std::vector<std::string>& arguments = {});

// The two-pole ring machine at rotor angle theta (degrees): torque (Nm) and the flux linkages
// of the three phases (Vs).
struct RingPosition {
  int theta;
  double torque, flux_a, flux_b, flux_c;
};
inline constexpr std::array<RingPosition, 7> kRingBuilt = {{
    {0, -0.000030, 2.240853e-01, -1.120409e-01, -1.120404e-01},
    {10, -0.480147, 2.212842e-01, -8.292029e-02, -1.383598e-01},
    {20, -0.945685, 2.129675e-01, -5.188471e-02, -1.610799e-01},
    {30, -1.382506, 1.993880e-01, -1.987680e-02, -1.795111e-01},
    {40, -1.777281, 1.809569e-01, 1.213091e-02, -1.930907e-01},
    {50, -2.118070, 1.582367e-01, 4.316694e-02, -2.014079e-01},
    {60, -2.394510, 1.319162e-01, 7.228674e-02, -2.042080e-01},
}};
// The torque at 90 degrees, the scale of the torque tolerances, and the largest flux linkage.
inline constexpr double kRingPeakTorque = 2.78;
inline constexpr double kRingPeakFlux = 0.224;

// The printed results of the ring machine whose lines start with `label`.
RingPosition ring_printed(const std::string& log, const std::string& label, int theta);

// The four-pole machine at rotor angle theta: the torque of the full circle and of the
// antiperiodic pole pitch (Nm).
struct PolesPosition {
  int theta;
  double full_torque, sector_torque;
};
inline constexpr std::array<PolesPosition, 7> kPolesBuilt = {{
    {0, 2.966054, 0.741934},
    {10, 1.039390, 0.259997},
    {20, -1.039507, -0.260280},
    {30, -2.964017, -0.741451},
    {40, -4.498172, -1.124882},
    {50, -5.538996, -1.385292},
    {60, -5.930582, -1.483376},
}};
inline constexpr double kPolesPeakTorque = 5.93;

// The x force on the linear mover (two pole pitches) with its first magnet at x0 = 1.5 mm.
inline constexpr double kMoverCogging = 11.286221;

}  // namespace quelm::test
