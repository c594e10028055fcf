#include "calc/ldlq/file_airgap_four_id_iq.h"

namespace quelm::calc {

void file_airgap_four_id_iq(int&, int, int, std::span<const IdIqGridRow>,
                            std::span<const IdIqGridRow>) {}

}  // namespace quelm::calc
