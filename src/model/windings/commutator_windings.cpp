#include "model/windings/commutator_windings.h"

#include "model/db/db_subregions_windings.h"

namespace quelm::model {

void gen_cmm_winding(std::span<const float>, int& status, std::string& message) {
  status = 1;
  message = "gen_cmm_winding is not available in this version";
}

void lua_cmm_generation(int& status, std::string& message) {
  status = 1;
  message = get_numwb() <= 0 ? " This model has no windings "
                             : "lua_cmm_generation is not available in this version";
}

void eximp_windings(int, int, std::span<const float>, int& status, std::string& message) {
  status = 1;
  message = "eximp_windings is not available in this version";
}

}  // namespace quelm::model
