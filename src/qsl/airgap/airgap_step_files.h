// The stepwise evaluation of the air-gap field to files: `evalAGNP_init` opens the result file
// and keeps the point that designates the air-gap loop; every `evalAGNP_step` takes the present
// solution, fits the annulus field between the loop's inner and outer arc, rewrites the
// diagnostic files BNode_*.dat in the working directory and appends one row of force and torque
// (per mm of axial length) to the result file; `evalAGNP_close` ends it. The step takes its own
// angle origin (0 on the negative y axis, counter-clockwise) and does not touch the coefficient
// set of `evalBNP_fourcoeff`. Messages of the module go to `qsl_fatal`.
#pragma once

#include <string>

namespace quelm::qsl {

// The angular step of the sampled files: 2π/2880 (0.125°), and their row count.
inline constexpr double kAgnpFileStep = 0.002181661564992912;
inline constexpr int kAgnpFileRows = 2881;

// 1 when the file was opened (header written), 0 for an empty name or one that begins with a
// blank (no file; later steps do nothing). (x0, y0) in metres.
int evalAGNP_init(const std::string& name, int method, float x0, float y0);
// The same from a blank-padded name of at most 50 characters.
void eval_agnp_init(const std::string& padded_name, int method, float x0, float y0);
// 1 after a step, 0 when no result file is open, -1 with the message when the loop holds no
// outer or inner arc (the files are not written).
int evalAGNP_step(float x, std::string& message);
// The same for the computational routines; the ring message goes to the fatal-error output.
int eval_agnp_step(float x);
// 1 when a file was open and is now closed, else 0.
int evalAGNP_close();
// The same without a result.
void eval_agnp_close();

}  // namespace quelm::qsl
