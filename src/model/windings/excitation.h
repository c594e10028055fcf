// The time constants of the excitation shapes 8 and 9.
#pragma once

namespace quelm::model {

struct ExcitationParams {
  bool operator==(const ExcitationParams&) const = default;
  float t1 = 0.0f;  // rising factor 1 - exp(-t/T1) of shapes 8 and 9
  float t2 = 0.0f;  // decaying factor exp(-t/T2) of shape 9
};

}  // namespace quelm::model
