// The model contour: the edges between regions of different kind and the outer boundary. The
// superelements are sorted into classes of equal kind (material, excitation, conductivity,
// magnetisation, motion; every superelement of a winding a class of its own), and the outline
// of each class is drawn (draw_se_group_outline) and kept as the contour segments.
#pragma once

namespace quelm::model {

// Sorts the superelements in table order (at most 4000) into classes of equal kind, counted
// from 1; a superelement without elements, or whose first element belongs to no superelement,
// gets class 0 and no other joins it. Keys and classes are left in drawing_work()
// (contour_keys, contour_classes); returns the number of classes.
int classify_contour_se();

// Draws the model contour with line width 17600 (then 0 again) and sets the contour word of the
// field-plot settings to 7. With `ask` not 0 the contour is offered as a DXF file (question
// " Save contour in dxf-file ? ( Yes/No )", No proposed) through the CAD exchange menu, after
// which the field plots' mask "MFPARA" is shown again.
// Nothing while graphics are off or without superelements.
void draw_contour(int ask);

}  // namespace quelm::model
