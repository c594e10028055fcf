#include "calc/pmsim/file_pm_syn_mot.h"

namespace quelm::calc {

float pm_char_file_speed_step(float) { return 2.5f; }
float file_pm_syn_mot(int, const std::array<float, 16>&, const std::array<float, 3>&,
                      const PmCharFileColumns&, int, std::string_view, int, float, float, float,
                      float, int) {
  return 0.0f;
}

}  // namespace quelm::calc
