// What a calculation changes for one of its runs and puts back by hand when no snapshot of the
// model can be taken (the temporary buffer needs an open model file): the material and
// excitation of every superelement, the reluctivities and magnetisation of every element and
// the current of every winding.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"

namespace quelm::model {

struct KeptMaterials {
  std::vector<std::pair<std::int32_t, SeFields>> superelements;
  std::vector<std::pair<std::int32_t, EleFields>> elements;
  std::vector<std::pair<std::int32_t, WbFields>> windings;
};

// The record of the model's materials, element fields and winding currents as they are now.
KeptMaterials keep_materials();

// Writes the record back; the run between must not have deleted a superelement, element or
// winding of it. The pictures are not redrawn.
void put_back_materials(const KeptMaterials& kept);

}  // namespace quelm::model
