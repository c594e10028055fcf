// What a solved operating point of the phasor diagram gives the user: one block of the load
// table in the report, the labelled vector drawing in the graphics window, and the result
// file "zgbild.m" (user fragment "zgbild_in.m"). Values are amplitudes and radians; the
// report and the file show effective values (times 0.70710677, or divided by 1.4142135).
#pragma once

#include <array>
#include <string>

namespace quelm::calc {

// An operating point of the diagram (zgb_point.h): voltage, current, resistance, the
// magnet voltage Up = Ie Xhd, the reactances, the current angle beta, the angle phi of I1
// from U1, the parts Urd = (Id + Ie) Xhd and Urq = Iq Xhq, and the solver's step count.
struct ZgbResult {
  double u1 = 0.0, i1 = 0.0, r1 = 0.0, up = 0.0;
  double xhd = 0.0, xhq = 0.0, x1s = 0.0;
  double beta = 0.0, phi = 0.0;
  double urd = 0.0, urq = 0.0;
  int steps = 0;
};

// `write_zgb_results`: appends the block "***** Lastrechnung *****" (after an empty line),
// the header and one row: S, Pel, U1, I1, phi, beta, gamma = phi - beta, Up, IE, Urd, Urq,
// R1, Xhd, Xhq, X1S, the torque (E12.4 each) and the step count (I12). S = 1.5 U1 I1; the
// torque 1.5 p ((Xhd - Xhq) / omega Id Iq + Up / omega Iq). IE is 0 when |Xhd| <= 1e-16 and
// the torque 0 at standstill. The demanded power `p` is shown by no column.
void write_zgb_results(double p, const ZgbResult& r, int unit);

// The ten vectors of the drawing: start and end points, label, colour.
struct ZgbVector {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};
inline constexpr int kZgbVectors = 10;
using ZgbVectors = std::array<ZgbVector, kZgbVectors>;

// The vectors in the diagram's coordinates, unscaled, with s = sin(beta - phi),
// c = cos(beta - phi): 1 U1 (0, U1); 2 Up (-Up s, Up c); 3 none; 4 Urd (-Urd s, Urd c);
// 5 Urq from the tip of 4 by (-Urq c, -Urq s); 6 Ur to the tip of 5; 7 j X1S I1 from the tip
// of 5 by (-X1S I1 cos phi, X1S I1 sin phi); 8 R1 I1 from the tip of 7 by
// (R1 I1 sin phi, R1 I1 cos phi); 9 I1 (I1 sin phi, I1 cos phi); 10 IE (Up c, Up s) / Xhd,
// of no length when |Xhd| <= 1e-16. A solution has the tip of 8 at the tip of U1.
ZgbVectors zgb_vectors(const ZgbResult& r);
// Vectors 1 to 8 divided by their largest coordinate, 9 and 10 (the currents) by the largest
// of |I1 sin phi|, |I1 cos phi| and the coordinates of 10; a group without length stays.
void scale_zgb_vectors(ZgbVectors& v, const ZgbResult& r);
// Their labels and colours.
const std::array<std::string, kZgbVectors>& zgb_vector_labels();
const std::array<int, kZgbVectors>& zgb_vector_colours();

// `draw_zgb_vectors`: the scaled vectors drawn by `draw_phasor_diagram` (nothing while
// graphics are off).
void draw_zgb_vectors(const ZgbResult& r);

// `gen_zgbild_m_file`: "zgbild.m" made anew in the current directory with the scalars Up, U1,
// Urd, Urq, I1 (effective values), R1, Xhd, Xhq, Xsigma, beta and phi (radians), the empty
// record and the user fragment. 0, or 1 when the file could not be opened (the reason on the
// message line), or the refusal of its close (the fragment not copied, the file not written
// whole: calc/ident/dqgrid/m_result_file.h).
[[nodiscard]] int gen_zgbild_m_file(const ZgbResult& r);

}  // namespace quelm::calc
