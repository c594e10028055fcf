/*
 * Answers every loss request with status 1 and a message, leaving the results untouched.
 */
#include "calc/fast/fast_output_stand_ins.h"

namespace quelm::calc {

void fast_magnet_losses(const std::array<float, 30>&, std::array<float, 4>&, std::string& text,
                        int& status) {
  status = 1;
  text = "fast_magnet_losses is not available in this version";
}

}  // namespace quelm::calc
