// The material record of the material menus, as far as the curve routines read it.
#pragma once

namespace quelm::model {

struct MatRecord {
  bool operator==(const MatRecord&) const = default;
  int iron_colour = 4;  // the colour of soft iron
};

// The material record of this run.
MatRecord& mat_record();

}  // namespace quelm::model
