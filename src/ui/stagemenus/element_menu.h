// The element mask of the stage ELEM (MFELEM, or MFELEM1 for a region with an oriented curve):
// the data of picked elements beside the material of their superelement, the deletion of single
// elements, and the counters and capacities of the model database. Nothing of an element is
// rewritten here; QUIT / RETURN reads the model file back (deletions go), SAVE / RETURN writes it.
#pragma once

#include <string_view>

namespace quelm::ui {

// The thirteen data fields of the mask, in the order of its form.
inline constexpr std::string_view kElementFields =
    "ELEKEYELTYP FEPERMMGCURVCURD_RMAGN1 MAGN2 CURD_ICOND  VELO1 VELO2 CNDTYPLENGHT";
inline constexpr int kElementFieldCount = 13;

// What the mask shows of one element: its own values and its superelement's material.
struct ElementView {
  int key = 0;
  int type = 1;   // ELTYP
  int curve = 0;  // MGCURV: the curve key without its sign
  int winding_choice = 6;  // CNDTYP: the winding type + 6
  int colour = 0;
  float mu_r = 1.0f;  // FEPERM: 1 / |reluctivity|, 1 for a reluctivity of 0
  float cd_re = 0.0f, cd_im = 0.0f, mag_1 = 0.0f, mag_2 = 0.0f, conductivity = 0.0f;
  // The element's velocity as the time-harmonic solution takes it, (0, 0) without motion.
  float velo_1 = 0.0f, velo_2 = 0.0f;
  float length = 0.0f;  // LENGHT: % of the air-gap length, 0 in r-z models
  bool oriented = false;  // the region's curve key is negative: mask MFELEM1
  bool show_cd_re = true, show_cd_im = true;
};
ElementView element_view(int key);

// `fem_elem`: runs until QUIT / RETURN or SAVE / RETURN.
void fem_elem();

}  // namespace quelm::ui
