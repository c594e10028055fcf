// The preview sketch of "Magnet Iron 4": one pole of a large rotor with a long magnet in
// three pieces in an air pocket with rounded ends, a thin layer beside it and the air-gap
// band. The pole is the base example of 18 degrees between r 510 and 580 stretched by
// x' = 1.5 x - 200, y' = 1.3 y: the points below are the stretched ones, and the arcs run
// about the origin between stretched ends, their radius changing a little along them.
#include <array>
#include <iterator>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

constexpr double kIron4Pointer = 10.15;

// A polyline through draw_line_col.
template <std::size_t N>
void iron4_path(const Sketch& s, const std::array<Pt, N>& p) {
  for (std::size_t i = 1; i < N; ++i) s.plain(p[i - 1], p[i]);
}

}  // namespace

void draw_magnet_iron_4() {
  // The box's top at 300 mm: its 275.806 leaves the title at 299.3 mm above the window.
  Sketch s(492.647, 0.0, 232.0, 300.0, 1.26f, kIron4Pointer);
  iron4_path(s, std::array<Pt, 4>{{{565.0, 0.0}, {648.57, 0.0}, {656.164, 0.0}, {670.0, 0.0}}});
  const Pt inner_end{527.558, 204.878}, outer_end{627.419, 232.999};
  s.arc(565.0, 0.0, radius_of(inner_end), angle_of(inner_end));
  s.arc(670.0, 0.0, radius_of(outer_end), angle_of(outer_end));
  iron4_path(s, std::array<Pt, 4>{{inner_end, {607.043, 227.261}, {614.265, 229.295}, outer_end}});
  const std::array<Pt, 4> inner{{{602.862, 202.340}, {613.812, 142.421}, {624.763, 82.501},
                                 {635.713, 22.581}}};
  const std::array<Pt, 4> outer{{{629.530, 206.001}, {640.480, 146.081}, {651.430, 86.161},
                                 {662.381, 26.242}}};
  const std::array<Pt, 4> layer{{{599.899, 201.934}, {610.849, 142.014}, {621.800, 82.094},
                                 {632.750, 22.174}}};
  iron4_path(s, inner);
  iron4_path(s, outer);
  for (std::size_t i = 0; i < 4; ++i) s.plain(inner[i], outer[i]);
  iron4_path(s, layer);
  s.plain(layer.front(), inner.front());
  s.plain(layer.back(), inner.back());
  s.plain({601.857, 216.149}, {604.343, 202.544});
  s.plain({626.857, 220.622}, outer.front());
  iron4_path(s, std::array<Pt, 8>{{{601.857, 216.149}, {604.343, 219.028}, {604.911, 221.907},
                                   {607.965, 224.787}, {615.187, 226.820}, {621.022, 224.754},
                                   {624.185, 222.688}, {626.857, 220.622}}});
  s.plain({637.195, 22.784}, {639.681, 9.180});
  s.plain(outer.back(), {665.053, 11.620});
  iron4_path(s, std::array<Pt, 8>{{{639.681, 9.180}, {642.167, 6.986}, {644.126, 4.793},
                                   {648.570, 2.600}, {656.164, 2.600}, {660.608, 5.607},
                                   {662.381, 8.613}, {665.053, 11.620}}});

  s.thin();
  s.arc(674.5, 0.0, 673.717, 20.34);
  s.arc(679.0, 0.0, 678.149, 20.31);
  s.line({670.0, 0.0}, {679.0, 0.0});
  s.line(outer_end, {635.979, 235.409});

  s.dims();
  s.arrow({555.837, 104.048}, 10.61);
  s.label({550.337, 109.548}, "RI");
  s.line(layer.front(), {588.047, 200.307}, kBlue);
  s.line(layer.back(), {620.898, 20.547}, kBlue);
  s.arrow({591.997, 200.849}, 97.82, 15.225);
  s.arrow({624.848, 21.090}, 277.82, 15.225);
  s.label({604.472, 110.427}, "BM");
  // The pairs across the magnet, the layer, the pocket and the band: along the magnet's ends.
  struct Pair {
    Pt a;
    double deg_a;
    Pt b;
    double deg_b;
    Pt at;
    const char* text;
  };
  const Pair pairs[] = {
      {{613.039, 130.030}, 7.82, {616.003, 130.437}, 187.82, {628.003, 136.437}, "DE_M"},
      {{649.240, 98.145}, 187.82, {622.573, 94.485}, 7.82, {637.573, 94.485}, "HM"},
      {{663.717, 18.931}, 187.82, {638.438, 15.982}, 7.82, {626.438, 10.982}, "H_air"},
      {{659.439, 118.491}, 187.82, {645.955, 116.121}, 7.82, {652.955, 116.121}, "DM"},
      {{651.263, 157.341}, 7.82, {660.124, 158.987}, 187.82, {690.124, 162.987}, "2/3 AIRGAP"},
  };
  for (const Pair& p : pairs) {
    s.arrow(p.a, p.deg_a);
    s.arrow(p.b, p.deg_b);
    s.label(p.at, p.text);
  }
  s.arrow({646.816, 176.567}, 7.82);
  s.label({641.316, 182.067}, "RA");
  s.arrow({667.855, 59.481}, 7.82);
  s.label({662.355, 64.981}, "HA");
  s.arrow({611.576, 224.787}, 105.73);
  s.arrow({610.654, 228.278}, 285.73);
  s.label({616.654, 238.278}, "BFE");
  s.arrow({621.522, 224.787}, 67.08);
  s.label({623.522, 209.787}, "R1");
  s.title({681.704, 299.328}, "Magnet in Iron 4");
  s.finish();
}

}  // namespace quelm::model::previews
