// The air-gap band in front of a slotted part: two or three thin layers of arcs inside the air
// gap over the angle range of the generated sector, closed by short radial chains and meshed
// layer by layer. The slot generators call it once their sector is built and copied.
#pragma once

namespace quelm::model {

// Lays and meshes the band (single precision throughout).
//   r1     radius of the part's air-gap side, m
//   r2     second radius; equal to r1 when the band starts at the part itself
//   phi1   start angle, rad
//   phi2   end angle, rad; raised by 2 pi (written back) when phi2 < 0 <= phi1
//   w      band width factor: the band spans a * w inward of r1 (outward for a negative a);
//          negative: only rm is set, nothing is built
//   n      node count of the arcs; below 2 nothing happens at all (rm untouched)
//   mode   0: two layers of a w / 2; otherwise three layers of a w / 3
//   rm     out: middle radius of the band (the force and torque path radius)
//   a      length unit of the band, m
//   b      angular node step, rad; the radial chains get the node distance 4 r1 b
//   c      rotation added to every angle, rad
//   e      element order of the air gap
//   k1, k2 out: both NINT(e), set before the layers are meshed (callers pass the mesh order
//          setting as k1, so the band is meshed in that order)
// The arc at r1 itself is the part's own and is not laid here. A layer whose mesh does not come
// about for another reason than a full table (a band whose chains do not close, a mesh lying at
// its seed) ends the band: " Mesh of the air-gap band failed at r = 59.3 mm " (the layer's seed
// radius) on the message line and `TemplateState::bands_not_meshed` counted, so that the frame
// fails the part's pass.
void airgap_band_layers(float& r1, float& r2, float& phi1, float& phi2, float& w, int& n,
                        int& mode, float& rm, float& a, float& b, float& c, float& e, int& k1,
                        int& k2);

}  // namespace quelm::model
