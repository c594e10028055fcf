// The heights of an induction-machine slot that the mesh cannot resolve, given to the winding
// layers: an opening or leakage zone lower than half the air-gap mesh width and the
// intermediate layer of machines above 1 m diameter go half to each layer; a slot without
// opening, wedge or leakage zone gets a leakage zone of 5 % of its height; the bottom rounding
// is dropped below a fifth of the bottom width and cut to half of it. Shared by the stator
// (4-byte reals) and the rotor (double) slot of the induction-machine templates.
#pragma once

namespace quelm::model {

template <class T>
struct SlotHeights {
  T& hs;    // opening
  T& hk;    // wedge zone
  T& ho;    // leakage zone
  T& hcuo;  // upper layer
  T& hzw;   // intermediate layer
  T& hcuu;  // lower layer
  T& hkr;   // bottom rounding
};

// diameter: the diameter that decides "above 1 m"; total: the slot height as given.
template <class T>
void absorb_thin_slot_layers(SlotHeights<T> s, T bottom_width, T diameter, T total, T h0) {
  auto to_layers = [&s](T& zone) {
    s.hcuu += zone / T(2);
    s.hcuo += zone / T(2);
    zone = T(0);
  };
  if (s.hs < h0 / T(2)) to_layers(s.hs);
  if (diameter > T(1)) to_layers(s.hzw);
  if (s.ho < h0 / T(2)) to_layers(s.ho);
  if (s.hs + s.hk + s.ho == T(0)) s.ho = T(0.05) * total;
  if (s.hkr < bottom_width / T(5)) {
    s.hkr = T(0);
  } else if (s.hkr > bottom_width / T(2)) {
    s.hkr = bottom_width / T(2);
  }
}

}  // namespace quelm::model
