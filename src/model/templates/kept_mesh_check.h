// The mesh of the model as a template finds it. A template lays its chains into the model as it
// stands; where one crosses a meshed part, the chain store splits that part's chains and removes
// the mesh of the superelements they bound. A template whose parts would overlap the model in
// this way is refused instead: the check finds the elements the run has removed, and the caller
// puts the model back as it was at the call.
#pragma once

#include <string>
#include <vector>

namespace quelm::model {

class KeptMeshCheck {
 public:
  // Records the elements of the model as it stands (key, centre, reluctivity, subregion), but
  // for air of no subregion, which a template may fill.
  KeptMeshCheck();
  // The recorded elements whose place the model no longer meshes: neither the element itself
  // nor an element of the same reluctivity and subregion (a new mesh of that region) lies at
  // its centre.
  // None when a template has started a new machine since (the model was emptied on purpose,
  // as the template's run says).
  int lost() const;
  // The refusal of a template that would remove `lost` of the recorded elements: names the
  // overlap and what it would have removed. Empty for none.
  std::string refusal(int lost) const;
  // What a template that cuts into the model (the holes) says it has removed: the elements
  // whose superelements its chains divided, to be meshed again. Empty for none.
  std::string removal(int lost) const;

 private:
  struct Kept {
    int key;
    float x, y;
    float reluc;
    int subregion;
  };
  std::vector<Kept> kept_;
  int elements_ = 0;  // every element of the model at the call, the air included
  int new_machines_ = 0;
};

}  // namespace quelm::model
