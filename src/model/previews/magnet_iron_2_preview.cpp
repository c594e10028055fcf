// The preview sketch of "Magnet Iron 2": one rotor pole of 90 degrees (its axis at 45) with a
// straight magnet across the pole in an air pocket, a pole surface whose air gap widens as
// 1/cos of twice the angle from the axis, and notches at the pole edges.
#include <cmath>
#include <iterator>

#include "base/numbers.h"
#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

void draw_magnet_iron_2() {
  Sketch s(-5.498, -0.3, 0.0, 33.3, 1.26f, 1.5);
  s.line({0.0, 6.0}, {0.0, 20.889});
  s.line({0.0, 20.889}, {0.0, 26.0});
  s.line({6.0, 0.0}, {26.0, 0.0});
  s.arc(6.0, 0.0, 6.0, 90.0, kBlack, 10);
  const Pt pocket[] = {{1.797, 20.889}, {20.889, 1.797}, {24.935, 1.797},
                       {24.425, 5.333}, {5.333, 24.425}, {1.797, 24.935}};
  for (std::size_t i = 0; i < std::size(pocket); ++i)
    s.line(pocket[i], pocket[(i + 1) % std::size(pocket)]);
  // The magnet's outer face is the pocket's outer side.
  s.line({3.504, 20.596}, {21.096, 3.004});
  s.line({3.504, 20.596}, {6.333, 23.425});
  s.line({21.096, 3.004}, {23.925, 5.833});
  s.line({26.0, 0.0}, {26.0, 3.7});
  s.line({0.0, 26.0}, {3.7, 26.0});

  s.thin();
  s.line({26.0, 0.0}, {31.0, 0.0});
  s.line({0.0, 26.0}, {0.0, 31.0});
  s.arc(31.0, 0.0, 31.0, 90.0, kBlack, 30);
  s.arc(30.5, 0.0, 30.5, 90.0, kBlack, 30);

  s.outline();
  // The pole surface 31.5 - 1.5 / cos(2 d), d the angle from the pole axis: 56 steps of
  // 0.6585 degrees to either side.
  const auto surface = [](double d) { return 31.5 - 1.5 / std::cos(2.0 * d * kDegToRad); };
  constexpr double kStep = 0.6585;
  for (int k = 0; k < 56; ++k) {
    const double d0 = kStep * k, d1 = kStep * (k + 1);
    s.arc(surface(d0), 45.0 + d0, surface(d1), 45.0 + d1, kBlack, 30);
    s.arc(surface(d1), 45.0 - d1, surface(d0), 45.0 - d0, kBlack, 30);
  }

  s.thin();
  s.dims();
  s.arc(30.0, 45.0, 30.0, 90.0, kBlue);
  s.line({0.0, 30.0}, {-1.8, 30.0}, kBlue);
  s.line({0.0, 31.0}, {-1.8, 31.0}, kBlue);
  s.arrow({-1.35, 30.0}, 90.0);
  s.arrow({-1.35, 31.0}, 270.0);
  s.label({-3.75, 30.3}, "2/3 AIRGAP");
  s.label({-1.35, 27.6}, "RA");
  s.arrow({7.277, 16.823}, 225.0);
  s.arrow({10.106, 19.652}, 45.0);
  s.label({8.691, 18.237}, "HM");
  s.line({20.889, 1.797}, {32.675, 13.583}, kBlue);
  s.line({23.925, 5.833}, {32.175, 14.083}, kBlue);
  s.arrow({32.225, 13.133}, 135.0);
  s.line({32.225, 13.133}, {31.725, 13.633}, kBlue);
  s.label({33.254, 13.918}, "BR");
  s.line({1.797, 20.889}, {13.583, 32.675}, kBlue);
  s.line({6.333, 23.425}, {14.583, 31.675}, kBlue);
  s.dim({13.133, 32.225}, {14.133, 31.225});
  s.label({14.451, 32.359}, "BL");
  s.dim({14.133, 31.225}, {31.725, 13.633});
  s.label({24.304, 22.877}, "BM");
  s.line({0.0, 0.0}, {4.243, 4.243}, kBlue);
  s.arrow({4.243, 4.243}, 225.0);
  s.label({6.043, 5.743}, "RI");
  s.arrow({15.869, 8.232}, 225.0);
  s.arrow({15.162, 7.525}, 45.0);
  s.label({14.505, 5.256}, "DE_FEM");
  s.line({24.935, 1.797}, {25.0, -3.0}, kBlue);
  s.line({26.0, 0.0}, {26.0, -3.0}, kBlue);
  s.line({25.0, -2.55}, {26.0, -2.55}, kBlue);
  s.arrow({25.0, -2.55}, 0.0);
  s.line({25.5, -2.4}, {24.25, -1.95}, kBlue);
  s.line({24.25, -1.95}, {22.0, -1.95}, kBlue);
  s.label({23.5, -1.5}, "HS");
  s.arc(30.0, 0.0, 30.0, 45.0, kBlue);
  s.line({30.0, 0.0}, {30.0, -3.0}, kBlue);
  s.line({26.0, 0.0}, {26.0, -3.0}, kBlue);
  s.dim({26.0, -2.55}, {30.0, -2.55});
  s.label({28.25, -2.1}, "HA");
  s.line({-2.25, 23.932}, {2.196, 23.932}, kBlue);
  s.arrow({2.196, 23.932}, 0.0);
  s.label({-3.75, 23.95}, "BS>0");
  s.label({4.5, 31.75}, "AIRGAP 1/cos(Richter)");
  s.title({15.0, 34.0}, "Magnet in Iron 2");
  s.finish();
}

}  // namespace quelm::model::previews
