// The choice of a drawing colour in the colour field COL of a mask, and the colour-set mask.
#pragma once

namespace quelm::ui {

// The modes of the colour field.
inline constexpr int kColourChooseOnPanel = -1;  // the COLOUR box of MFPARA over the mask
inline constexpr int kColourShow = 0;
inline constexpr int kColourChoose = 1;  // in the mask on the screen
inline constexpr int kColourBlank = 2;

// `select_colour`: the colour number `colour` (1..16: red, green, yellow, blue, magenta, cyan,
// white, black, dark blue, dark red, dark green, dark yellow, medium blue, violet, sky blue,
// light grey) in the choice field COL. Mode 0 shows its name, 2 blanks the field; 1 and -1 ask
// for a colour (" Select the colour:" on row 23) and return it, -1 in the COLOUR box of MFPARA
// laid over the mask, which comes back afterwards. Other modes: nothing. A mask without COL
// whose colour is the integer field COLOUR (the winding-branch mask) has the number edited
// there. A run that nobody can answer keeps the colour.
void select_colour(int mode, int& colour);
// The same with the colour pairs of the flux lines (" red/blue", " green/yellow", ...).
void select_colour_pair(int mode, int& colour);

// `fem_setcol`: the colour-set mask MFSETCOL, laid over the screen: the fifteen colours of the
// model picture and the x/y diagrams, edited all together (ALL) or one by one. ALL and the
// background take effect at once, a single other colour at the next ALL, background or RETURN;
// RETURN applies and saves them (calc/fieldplot/colour_settings.h).
void fem_setcol();

}  // namespace quelm::ui
