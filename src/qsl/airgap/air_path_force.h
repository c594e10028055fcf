// The force density on the surface between the air of the air gap and the adjacent part of the
// machine, evaluated position by position to a result file. `calcfr_init` keeps the settings
// and opens the result file; every `calcfr_step` follows the surface as a path of mesh nodes
// (through the air elements that touch it), computes the force density on each segment, averages
// its normal part over angular intervals of a circle and appends one block to the result file,
// with the detail files fr.dat ... fr5.dat of the step in the working directory; `calcfr_close`
// ends it. Messages go to `qsl_fatal`; the run goes on as documented when the user continues.
#pragma once

#include <string>
#include <vector>

namespace quelm::qsl {

// One segment of the contact-node path (4-byte reals as kept): its nodes, the force density at
// the start node and its change to the end node (N/m²), and its length (m).
struct CalcfrSegment {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, dfx = 0, dfy = 0, fx0 = 0, fy0 = 0, length = 0;
};
// Segments one step keeps for the intervals; a longer path is reported and cut.
inline constexpr int kCalcfrMaxSegments = 1000;

// Keeps the settings (arrow scale × 1000, arrow length × 0.001 from millimetres, reserved
// × 0.01) and opens the result file with its header; start mode 2 first marks the air layer
// along the surface as not air. 0 for an empty or blank-led name (no result file), else 1.
int calcfr_init(const std::string& name, int start_mode, int fcalmethod, float x, float y,
                float radius, float angle_step, float start_angle, float end_angle,
                int component_mode, float arrow_scale, float arrow_length, float reserved);
// The same from a blank-padded name of at most 50 characters.
void F_calcfr_init(const std::string& padded_name, int start_mode, int fcalmethod, float x,
                   float y, float radius, float angle_step, float start_angle, float end_angle,
                   int component_mode, float arrow_scale, float arrow_length, float reserved);
// Evaluates the present solution at the position (degrees; written, used for nothing else).
// 0 when no result file is open (nothing is done), else 1.
int calcfr_step(float position);
inline int F_calcfr_step(float position) { return calcfr_step(position); }
// 1 when a result file was open (a newline written, the file closed), else 0.
int calcfr_close();
inline void F_calcfr_close() { calcfr_close(); }

// The integral of the negated radial force density along the path from parameter t0 on
// segment i0 to t1 on segment i1 (trapezoid samples, rewritten into fr4.dat); 0 when i0 > i1.
double calcfr_integrate(const std::vector<CalcfrSegment>& table, int i0, double t0, int i1,
                        double t1);

}  // namespace quelm::qsl
