// The result menu of the thermal problem (mask MF_CGRTH, "Heat Anaylse Funtions"): colour
// plots of the temperature, the loss density and the heat-flow density over the whole model or
// a picked region, and the heat flow through a drawn polyline or along a picked node chain. In a
// run that nobody can answer the menu returns at once.
#pragma once

namespace quelm::ui {

// The items of MF_CGRTH.
inline constexpr int kThermPlotTemperature = 1;
inline constexpr int kThermPlotLosses = 2;
inline constexpr int kThermPlotHeatFlowDensity = 3;
inline constexpr int kThermPlotHeatFlowLine = 4;
inline constexpr int kThermPlotHeatFlowChain = 5;
inline constexpr int kThermPlotReturn = 6;

// `cgrth_menu`: the menu of MF_CGRTH on screen, the cursor starting on `choice`; the item picked
// (1 to 6) comes back in `choice`.
void cgrth_menu(int& choice);

// `therm_plot_menu`: with fewer than 2 elements it returns at once; otherwise the menu until
// RETURN, each item starting on the first.
void therm_plot_menu();

// The colour plot of selection 1 to 3: the range of the quantity (the hot spot, the loss
// density in W/mm2 per m, the heat-flow density in W/m2) offered on MFMEEV with the choice of
// the whole model or a region enclosed with the pointer.
void therm_colour_plot(int selection);

// The heat flow through a polyline drawn with the pointer (closed or open) and along the node
// chain between two picked nodes, shown in the graphics window's bar or with the reason on the
// message line. True with the flow shown; false when the input ended early or the evaluation
// failed.
bool heat_flow_polyline_item(float& flow);
bool heat_flow_nodechain_item(float& flow);

}  // namespace quelm::ui
