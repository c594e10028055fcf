// A coaxial conductor in metres: a round conductor of radius 10 mm (physical group 1) in air
// up to radius 50 mm (physical group 2), whose outer circle carries the zero potential.
lc_in = 0.002;
lc_out = 0.004;
Point(1) = {0, 0, 0, lc_in};
Point(2) = {0.01, 0, 0, lc_in};
Point(3) = {0, 0.01, 0, lc_in};
Point(4) = {-0.01, 0, 0, lc_in};
Point(5) = {0, -0.01, 0, lc_in};
Point(6) = {0.05, 0, 0, lc_out};
Point(7) = {0, 0.05, 0, lc_out};
Point(8) = {-0.05, 0, 0, lc_out};
Point(9) = {0, -0.05, 0, lc_out};
Circle(1) = {2, 1, 3};
Circle(2) = {3, 1, 4};
Circle(3) = {4, 1, 5};
Circle(4) = {5, 1, 2};
Circle(5) = {6, 1, 7};
Circle(6) = {7, 1, 8};
Circle(7) = {8, 1, 9};
Circle(8) = {9, 1, 6};
Curve Loop(1) = {1, 2, 3, 4};
Curve Loop(2) = {5, 6, 7, 8};
Plane Surface(1) = {1};
Plane Surface(2) = {2, 1};
Physical Surface(1) = {1};
Physical Surface(2) = {2};
