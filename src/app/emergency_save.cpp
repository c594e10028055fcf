#include "app/exit_roads.h"

namespace quelm {

std::string emergency_save(int) { return {}; }
std::string emergency_recovery_save() { return {}; }

}  // namespace quelm
