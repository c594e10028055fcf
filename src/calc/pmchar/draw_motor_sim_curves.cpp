#include "calc/pmchar/draw_motor_sim_curves.h"

#include <string_view>

#include "model/diagram/curve_plot.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"

namespace quelm::calc {

namespace draw_motor_sim_curves_detail {

constexpr std::string_view kCurrentTitle = "Current (ideal) [A]";
constexpr std::string_view kSpeedTitle = "Speed [1/min]";
constexpr std::string_view kTorqueTitle = "Torque (ideal) [Nm]";

struct Diagram {
  std::span<const float> x, y;
  int first, last;
  int range_mode, position, colour;
  std::string_view y_title, x_title, title;
};

void draw(const Diagram& d, std::string_view subtitle) {
  model::CurvePlot p;
  p.x = d.x;
  p.y = d.y;
  p.first = d.first;
  p.last = d.last;
  p.colour = d.colour;
  p.x_title = d.x_title;
  // The y quantity names the diagram; the title of the picture and the machine kind stand in
  // its legend.
  p.plot_title = d.y_title;
  p.legend = d.title.empty() ? subtitle : d.title;
  p.range_mode = d.range_mode;
  p.layout = d.position;
  model::plot_curves(p);
}

void end_picture() {
  model::ask_hardcopy_views();
  model::redraw_pictures();
}

}  // namespace draw_motor_sim_curves_detail

void draw_motor_sim_curves(const MotorSimCurves& c) {
  using namespace draw_motor_sim_curves_detail;  // NOLINT(google-build-using-namespace)
  const std::string_view subtitle = c.type == kMotorCurvesPm ? "QUELM: Permanentmagnet_Motor Data"
                                                             : "QUELM: Universal_Motor Data";
  constexpr int kFrom = model::kRangesFromData, kY = model::kRangesGivenX;
  constexpr int kOver = model::kRangesOverlay;
  const int m = c.m, k1 = c.k1, k2 = c.k2;
  draw({c.current, c.flux_a, 1, m, kFrom, -1, 1, "Arm.-Rot. -Flux (I)[Vs]", kCurrentTitle,
        "Arm.-Rot-Flux torq blue+"},
       subtitle);
  draw({c.current, c.flux_b, 1, m, kOver, 1, 4, "Arm.-Rot. -Flux (I)[Vs]", kCurrentTitle,
        "Arm.-Rot-Flux torq blue+"},
       subtitle);
  draw({c.current, c.flux_c, 1, m, kY, 2, 1, "Arm.+Field-Flux (I) [Vs]", kCurrentTitle, ""},
       subtitle);
  end_picture();
  draw({c.ch_speed, c.ch_current, k1, k2, kFrom, -1, 1, kCurrentTitle, kSpeedTitle, ""},
       subtitle);
  draw({c.ch_speed, c.ch_torque, k1, k2, kY, 2, 1, kTorqueTitle, kSpeedTitle, ""}, subtitle);
  draw({c.ch_current, c.ch_torque, k1, k2, kFrom, 3, 1, kTorqueTitle, kCurrentTitle, ""},
       subtitle);
  end_picture();
  draw({c.ch_speed, c.ch_power, k1, k2, kFrom, -1, 1, "Power (ideal) [kW]", kSpeedTitle, ""},
       subtitle);
  if (!c.ch_cosphi.empty() && c.ch_cosphi.front() > 0.0f)
    draw({c.ch_speed, c.ch_cosphi, k1, k2, kY, 2, 1, "Power factor: cos phi", kSpeedTitle, ""},
         subtitle);
  end_picture();
}

}  // namespace quelm::calc
