#include "model/templates/template_history.h"

namespace quelm::model {

void save_cad_param_history(int, int, std::span<const float>, std::span<const float>,
                            std::span<const std::int32_t>) {}

}  // namespace quelm::model
