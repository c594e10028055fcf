// The preview sketch of "MAGNET_SHELL": one shell magnet with a flat base inside a half ring,
// dimensioned with its radii, heights, widths, the eccentricity E1 and the angle A4. It has
// no title; its labels come after all marks.
#include <array>
#include <string_view>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {
// An arc call that leaves this count out still compiles and takes the frame's own number of
// points, so each call below passes it.
constexpr int kShellPoints = 100;  // every arc
constexpr double kShellArrow = 5.25;
}  // namespace

void draw_magnet_shell() {
  Sketch s(-47.124, 0.0, 14.137, 45.470, 1.26f, kShellArrow, false);
  // The round centre lies 3.5 above the base line at y 11 and 30.5 = 27 + 3.5 from the origin, so
  // the corner arc of radius 3.5 touches both the base and the inner arc. If one of them moves,
  // inner_end and the 28.39 degrees below have to follow.
  const Pt e_centre{0.0, -3.892}, r4_from{3.857, 0.705}, round_centre{26.833, 14.5};
  const Pt inner_end{23.754, 12.836}, base_end{26.833, 11.0}, touch = polar(35.0, 45.90);
  for (const Pt p : {inner_end, base_end, touch}) {
    s.ring(p);
    s.ring(mirror(p));
  }
  s.ring(e_centre);
  s.ring(r4_from);
  s.cross(round_centre);
  s.cross(mirror(round_centre));

  s.outline();
  s.line2(base_end, {30.0, 11.0});
  s.line2({30.0, 11.0}, {30.0, 13.332});
  s.arc(27.0, 28.39, 27.0, 151.61, kBlack, kShellPoints);
  s.arc_about(round_centre, 3.5, inner_end, base_end, kBlack, kShellPoints);
  // The ends swap places with the mirroring, because arc_about runs anticlockwise from its first
  // point to its second. Left in order, they would give the rest of the circle.
  s.arc_about(mirror(round_centre), 3.5, mirror(base_end), mirror(inner_end), kBlack, kShellPoints);
  s.arc(35.0, 0.0, 35.0, 180.0, kBlack, kShellPoints);
  s.arc(38.0, 0.0, 38.0, 180.0, kBlack, kShellPoints);
  // The flanks from the corners (+-30, 13.332) up to the ring, radius passing with the angle.
  s.arc(radius_of({30.0, 13.332}), angle_of({30.0, 13.332}), 35.0, 45.90, kBlack, kShellPoints);
  s.arc(35.0, 134.10, radius_of({30.0, 13.332}), angle_of({-30.0, 13.332}), kBlack, kShellPoints);
  // Centred 3.892 below the origin, this arc crosses the axis at 37.892 - 3.892 = 34, which leaves
  // 1 to the ring in the middle and nothing at touch.
  s.arc_about(e_centre, 37.892, touch, mirror(touch), kBlack, kShellPoints);
  s.line2({35.0, 0.0}, {38.0, 0.0});

  s.thin();
  s.dims();
  s.arrow_len({0.0, 0.0}, 27.0, 54.55);
  s.arrow_len({0.0, 0.0}, 35.0, 72.0);
  s.dim({-30.0, 6.666}, {30.0, 6.666});
  s.dim({38.0, 11.0}, {38.0, 35.0});
  s.dim({0.0, 27.0}, {0.0, 34.0});
  s.arrow_len(e_centre, 37.892, 112.5);
  s.arrow_len(round_centre, 3.5, 240.0);
  s.arrow({12.716, 11.0}, 320.0);
  s.arrow({-12.716, 11.0}, 217.4);
  // The arrow starts 6 away from e_centre, the length marked E1, and its tip lands on the left
  // flank near (-27.97, 19.08).
  s.arrow_len(r4_from, 36.75, 150.0);
  s.dim(e_centre, r4_from);
  // The step from 35 to 38 is shorter than one arrow of 5.25, so the two arrows close in on it
  // from outside.
  s.arrow({35.0, 1.575}, 0.0);
  s.arrow({38.0, 1.575}, 180.0);
  s.line(e_centre, touch, kBlue);
  s.line(e_centre, mirror(touch), kBlue);
  s.line({0.0, 35.0}, {40.625, 35.0}, kBlue);
  s.line({30.0, 11.0}, {40.625, 11.0}, kBlue);
  s.line2({30.0, 11.0}, {30.0, 5.75}, kBlue);
  s.line({-35.0, 0.0}, {35.0, 0.0}, kBlue);
  struct Label {
    Pt at;
    std::string_view text;
  };
  constexpr std::array<Label, 11> kLabels{{{{41.15, 23.0}, "H1"},
                                           {{3.15, 30.5}, "H2"},
                                           {{4.553, -2.55}, "E1"},
                                           {{0.0, 8.375}, "B1"},
                                           {{0.0, 14.382}, "Angle A4"},
                                           {{25.293, 9.293}, "R3"},
                                           {{-24.011, 19.338}, "R4"},
                                           {{-10.038, 29.757}, "R2"},
                                           {{12.759, 29.212}, "RP"},
                                           {{11.715, 20.126}, "R1"},
                                           {{36.5, -2.625}, "D"}}};
  for (const Label& l : kLabels) s.label(l.at, l.text);
  s.finish();
}

}  // namespace quelm::model::previews
