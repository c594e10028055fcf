// Straight node chains whose node distance grows geometrically from a given first step.
#pragma once

namespace quelm::model {

// The growth ratio q of n nodes with first step `first` filling `length`: from 1.001 raised by
// q := q^1.1 while the span first (q^n - q) / ((q - 1) q) falls short; it stops at 1e15 or
// after a million raises. Single precision.
float graded_step_ratio(int n, float first, float length);

// Lays the chain from (x1, y1) to (x2, y2) with n nodes (499 for n >= 500, 2 for n = 1, none
// below 1) whose steps grow by the ratio of graded_step_ratio (found with the n given); node i
// lies at the fraction (q^(i-1) - 1) / (q^(m-1) - 1). A first step of 1e-6 or less lays the
// uniform chain of ndchn_line; a line shorter than 1e-7 moves the end onto the start and lays
// nothing. Turned about the origin by `angle` when |angle| > 1e-6.
void ndchn_line_graded(float x1, float y1, float& x2, float& y2, float first, int n, float angle);

}  // namespace quelm::model
