// The design macro MAKRO_ASYN: an induction machine (two-layer or single-layer stator winding,
// cage rotor, optionally a slotted inner part) built from one design file over its smallest
// periodic section, closed by periodic or anti-periodic borders, with zero potential outside
// and the stator winding generated.
#pragma once

#include <string>

#include "calc/makro/makro_input_file.h"
#include "calc/makro/makro_outcome.h"
#include "calc/makro/makro_run_services.h"

namespace quelm::calc {

// What the macro derived from the file (kept for the tests and the benchmark).
struct MakroAsynPlan {
  float two_p = 0.0f, weite = 0.0f;
  int layers = 1, m = 0, t = 0, nps = 0;
  float alpha = 0.0f;  // half the section angle, degrees
  int n1 = 0, n2 = 0, n3 = 0;
  int stator_flag = 1, rotor_flag = 1, inner_flag = 1, ring_flag = 1;
  float di2r = 0.0f;  // rotor inner diameter, mm
  int kind = 0;       // 4 periodic, 3 anti-periodic, 0 the whole machine
  bool whole() const { return static_cast<float>(nps) == two_p; }
};

// The section and the checks; false after the refusal's messages.
bool makro_asyn_plan(const MakroAsynInput& in, MakroAsynPlan& plan);

// Builds the model from the file at `path` (the checks first): status 0 when the model stands
// with its winding, else the reason of the step that failed (the file, the checks, a template
// such as one past the element limit, the inner part, the mesh, the winding); the build ends
// at the failed step. Before each template the model goes to the temporary buffer
// (`services.save_tmp`).
MakroOutcome build_makro_asyn(const std::string& path, const MakroRunServices& services);

}  // namespace quelm::calc
