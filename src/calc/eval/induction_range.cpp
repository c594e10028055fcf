/*
 * Reports how far the solution drives each magnetisation curve in use. One pass over the elements
 * goes from element to superelement to curve number and keeps the largest flux-density magnitude
 * per curve, which the table prints beside the maximum of the curve data. The vectors of curves
 * and maxima share one index.
 */
#include "calc/eval/induction_range.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "calc/fe/element_flux.h"
#include "io/units/fortran_io.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/materials/max_induct.h"

namespace quelm::calc {

void write_induction_range(int unit, int iterations) {
  const std::vector<model::CurveInUse> curves = model::get_max_induct();
  if (curves.empty()) return;
  // Lies below every possible magnitude, so the first value found replaces it; a curve without
  // elements keeps it.
  std::vector<float> reached(curves.size(), -1.0e12f);
  const int count = model::get_numel();
  for (int i = 0; i < count; ++i) {
    int ele = 0, type = 0, se = 0;
    float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
    // The reads form a sequence, first record then next, so an element must be read before any
    // test may skip it.
    model::read_ele(i == 0 ? model::kFirstRecord : model::kNextRecord, ele, type, se, r1, r2, m1,
                    m2);
    if (ele <= 0 || se <= 0) continue;
    model::SeFields f;
    model::read_se(model::kByKey, se, f);
    if (f.mcv_typ <= 0) continue;
    for (std::size_t c = 0; c < curves.size(); ++c) {
      if (curves[c].key != f.mcv_typ) continue;
      float b1 = 0.0f, b2 = 0.0f;
      ele_induc(ele, b1, b2);
      reached[c] = std::max(reached[c], std::sqrt(b1 * b1 + b2 * b2));
    }
  }
  const std::string tab = "\t";
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*') + " ");
  io::write_fmt(unit, "(A,/)", "Magnetizing Curve Data and Induction Range:");
  io::write_fmt(unit, "(A, 2(A,A))", std::string(11, ' '), tab, "MC File  ", tab, "Model");
  io::write_fmt(unit, "(A,2(A,A),/)", "Name       ", tab, "B max [T]", tab, "B max [T]");
  for (std::size_t c = 0; c < curves.size(); ++c)
    io::write_fmt(unit, "(A12, 2(A, F9.3))", blank_pad(curves[c].name, 80), tab, curves[c].high,
                  tab, reached[c]);
  io::write_fmt(unit, "()");
  io::write_fmt(unit, "(A,A,I4,/)", "Max. Iterations       ", tab, iterations);
  io::write_fmt(unit, "()");
}

}  // namespace quelm::calc
