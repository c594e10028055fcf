// The geometric element matrices of a sequence of solutions whose meshes change only in part
// (the positions of a multi-position run, where the fixed part of the machine keeps its
// elements): an element whose inputs are exactly those its matrix was formed from gets that
// matrix again instead of a new integration.
#pragma once

#include <array>
#include <vector>

#include "calc/fe/element_assembly.h"

namespace quelm::calc {

// What a first-pass element matrix is formed from.
struct EleMatrixInputs {
  int type = 0, n = 0, coord_system = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  float area = 0.0f, m1 = 0.0f, m2 = 0.0f, j = 0.0f;
  bool magnet = false;
};

class ElementMatrixCache {
 public:
  // The matrix kept for the element when its inputs are the same; false otherwise.
  bool reuse(int key, const EleMatrixInputs& in, EleSystem& out);
  // Keeps the matrix formed for the element from the inputs.
  void keep(int key, const EleMatrixInputs& in, const EleSystem& e);
  long reused() const { return reused_; }
  long formed() const { return formed_; }
  // Counts the matrices that a copy of the run formed and reused in its own cache.
  void count_elsewhere(long formed, long reused) {
    formed_ += formed;
    reused_ += reused;
  }

 private:
  struct Entry {
    int type = -1, n = 0, coord_system = 0;
    std::array<float, kEleDim> x{}, y{};
    float area = 0.0f, m1 = 0.0f, m2 = 0.0f, j = 0.0f;
    bool magnet = false;
    int rows = 0;                // rows of the matrix formed
    std::vector<double> values;  // q and the lower triangle of S, row by row
  };
  static bool same(const Entry& e, const EleMatrixInputs& in);
  std::vector<Entry> entries_;  // by element key
  long reused_ = 0, formed_ = 0;
};

}  // namespace quelm::calc
