// The shaft of an induction-machine rotor as one pie sector per slot pitch: two short radial
// chains from the centre to a third of the shaft radius, two from there to the shaft circle,
// and the region between them and the rotor's inner circle meshed as soft iron.
#pragma once

namespace quelm::model {

struct ShaftSectorArgs {
  float theta0_deg = 0.0f;  // reference angle (tooth middle of the first pitch), degrees
  int n_total = 0;          // slots on the full circle
  int n_gen = 0;            // slot pitches generated
  // 0: the sector runs from the slot axis one pitch towards smaller angles (the rotor was
  // mirrored about the tooth middle); otherwise it is centred on the slot axis.
  int side_flag = 1;
  float curve_key = 0.0f;  // curve key as a real; exactly 0 takes the current key and mu_r 1000
  float mu_r = 0.0f;
};

// Lays the sector for the shaft diameter di2 (metres) on the pitch of the first slot; the arc
// on the shaft circle is the rotor's inner circle and is not laid here. Meshes and fills the
// sector while node chains are stored. Sets the inner part radius, the slot counts and the
// air-gap mesh width (di2 / 14, the node distance used here), which callers see afterwards.
void rotor_shaft_sector(float di2, const ShaftSectorArgs& a);

// The key of the magnetisation curve that a template uses when it is given none: the key the
// last template reader looked up, 0 (linear iron) for "dummy", a missing file or before any.
int current_curve_key();

}  // namespace quelm::model
