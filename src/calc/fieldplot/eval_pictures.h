// The pictures of the evaluation menu: the model picture and the diagrams of the stored plots
// kept on the screen together, rebuilt after every menu action, handed to the hardcopy dialog,
// and the model picture given back when the evaluation is left. In the large size one diagram
// fills the window at a time; in the small size the model picture shrinks into the upper left
// and the diagrams fill the five cells round it (eval_diagrams.h).
//
// Segments: "PLOT2D" holds the evaluation lines and all small diagrams for the hardcopy,
// "PLOT_2D" one large diagram for its hardcopy; "FOURPLOT" (a spectrum picture) is deleted
// before a large hardcopy.
#pragma once

#include <array>

namespace quelm::calc {

// The viewport of the model picture beside the small diagrams: the viewport (x0, x1, y0, y1)
// saved at entry becomes x0 .. x1 (2 - 1 / (2a - 1)) / 3 by y0 / 3 .. y1, a the window's aspect
// ratio; with a = 1 and the full viewport -1 .. 1/3 by -1/3 .. 1.
std::array<float, 4> shrunk_model_viewport();

// `show_eval_plots`, the menu action that shows every stored plot for a hardcopy. Large: each
// slot from the last down to the first is drawn and " Hardcopy of large picture ? ( No/Yes )"
// asked; Yes draws it again into "PLOT_2D", alone visible, for the hardcopy dialog, and
// removes it afterwards (the model segments stay hidden until the next redraw). Small: the
// model picture redrawn, the lines, every small diagram, the axes symbol and the labels into
// "PLOT2D"; every segment drawn through the shrunk model viewport and the model window,
// "PLOT2D" over the whole window; the hardcopy dialog; "PLOT2D" hidden afterwards.
void show_eval_plots();

// `restore_eval_pictures`, after `show_eval_plots` in the small size (nothing in the large
// one): every segment visible again, the view redrawn with the lines and the small diagrams,
// and the segments' own viewports and windows switched off.
void restore_eval_pictures();

// `refresh_eval_pictures`, after each menu action: new_plot 1 for a new plot, 0 for a replaced
// one; step_back nonzero takes the current slot back by one and is set to 0 by a redraw. The
// picture is rebuilt when a new plot goes past the fourth slot (then with every diagram), when
// the picture size changed since the last drawing, or when the redraw-all flag is set.
void refresh_eval_pictures(int new_plot, int& step_back);

// `leave_eval_plots`: the model view saved at entry, the picture's background colour, every
// picture redrawn without the evaluation's segments, the scratch segment as it was at entry,
// and the coordinate axes switched on and drawn.
void leave_eval_plots();

// `redraw_model_picture`: the screen cleared and the current picture with its inset view
// drawn again; the scratch segment, window and viewport as they were.
void redraw_model_picture();

}  // namespace quelm::calc
