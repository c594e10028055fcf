#include "calc/ldlq/file_airgap_four_i_beta.h"

namespace quelm::calc {

void file_airgap_four_i_beta(int&, int, int, std::span<const float>, std::span<const float>) {}

}  // namespace quelm::calc
