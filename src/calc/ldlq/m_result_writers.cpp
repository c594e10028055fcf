#include "calc/ldlq/m_result_writers.h"

namespace quelm::calc {

void write_mvector(int, std::string_view, int, std::span<const float>) {}
void write_mvector_sqrt2(int, std::string_view, int, std::span<const float>) {}
int write_mmatrix2d(int, std::string_view, int, int, std::span<const float>) { return kMFileWritten; }
int write_mmatrix3d(int, std::string_view, int, int, int, std::span<const float>) {
  return kMFileWritten;
}

}  // namespace quelm::calc
