// Representative points of a superelement: an inner label point for coil sides and regions,
// and the plain mean of its element centres.
#pragma once

namespace quelm::model {

// Label point (m) of superelement `key`: the area-weighted centroid of its elements, or the
// point at their mean radius on the ray through it when that lies better inside the outline
// (a thin arc-shaped region whose centroid falls into its hole). A superelement without
// elements leaves x and y unchanged.
void get_se_center(int key, float& x, float& y);

// Mean of the element centres (each the mean of its nodes), every element counting once; in
// polar models the point at the mean radius on the ray through that mean. Unchanged without
// elements.
void get_se_mean_point(int key, float& x, float& y);

// Sums (not means) of the x and of the y of the label points of a subregion's superelements;
// (0, 0) for a subregion without superelements.
void sum_se_areas(int sr, float& x, float& y);

}  // namespace quelm::model
