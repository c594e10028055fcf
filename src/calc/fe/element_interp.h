// Element geometry helpers of the field solution: interpolation of nodal values, the
// coefficient matrix of the "6 DOF triangle", the test whether an element of a polar model
// touches the origin and the refinement marks of an element list.
#pragma once

#include <span>

namespace quelm::calc {

// Value of a nodal quantity v (element node order) at a local point: sum v_i N_i for types up
// to 4, through the coefficient matrix `m` (9 x 9 by columns) for type 5, 0 above 5.
float ele_interp_value_m(int n, const float* v, int type, const float* m, float xi, float eta);

// The same for a stored element (its coefficient matrix from `ele_hier_matrix`).
void ele_interp_value(int n, const float* v, int type, int key, float xi, float eta,
                      float& result);

// Coefficient matrix of an element: the inverse transformation of the hierarchical triangle
// for type 5, the n x n identity otherwise. Leaves the element cursor on the element.
void ele_hier_matrix(int n, int key, float* m);

// Whether the polygon of n nodes given as (r, phi) touches or surrounds the origin: flag 1 when
// a node lies within 0.0224 of the model's own length (model::model_length_scale) of the
// origin, or when no edge proves the origin outside (an edge with the origin on its right whose
// midpoint lies farther from the origin than the edge is long); else 0. The view does not
// count.
void ele_near_origin(const float* r, const float* phi, int n, int& flag);

// Refinement marks of a whole list: keys copied, mark 2 where the error exceeds t1 + t2, else
// 1; count = n (nothing written for n <= 0, count 0).
void mark_refine_all(std::span<const int> keys, int n, std::span<const float> errors, float t1,
                     float t2, std::span<int> keys_out, std::span<int> marks, int& count);

}  // namespace quelm::calc
