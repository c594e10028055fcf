/*
 * Shows and edits the layout of the 2-D plots on the MFPLOT mask. The values are read from and
 * written straight back to the shared settings in calc::eval_plots(), while the titles also live
 * in tables of the plot store, indexed by quantity code. Stored values count from 0, mask options
 * from 1 in one common list, so an offset per field translates between them. Within an edit the
 * order matters: the quantities select the titles, the unit decides how the x range is scaled, and
 * the smoothing decides whether harmonics are asked for. The default titles have to be set up
 * before the layout is first shown.
 */
#include "ui/stagemenus/plot_layout_masks.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_plot_store.h"
#include "model/diagram/diagram_frame.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace plot_layout_detail {

constexpr std::string_view kMask = "MFPLOT";
constexpr std::string_view kOptions =
    "large     "
    "small     "
    "not drawn "
    "drawn     "
    "default   "
    "set       "
    "no        "
    "equidist  "
    "Fourier   "
    "[mm]      "
    "[deg]     "
    "last      "
    "new       "
    "2PI       "
    "PI        ";
constexpr std::string_view kColours =
    "red         "
    "green       "
    "yellow      "
    "blue        "
    "magenta     "
    "cyan        "
    "white       "
    "black       "
    "dark blue   "
    "dark red    "
    "dark green  "
    "dark yellow "
    "medium blue "
    "violet      "
    "sky blue    "
    "light grey  ";

// Offsets of the stored values in the option list.
constexpr int kDesignOffset = 0;
// An offset is added to the stored value for display and subtracted from the edited choice: a
// stored 1 here is option 4 "drawn", a stored 0 option 3 "not drawn". Inserting an entry in
// kOptions shifts every offset behind it.
constexpr int kSectionsOffset = 3;  // background sections and limit line
constexpr int kScaleOffset = 5;
// Stored 0, 1, 2 are the options 7 "no", 8 "equidist" and 9 "Fourier"; kFourier is the stored
// value 2, not the option number.
constexpr int kSmoothingOffset = 7;
constexpr int kUnitOffset = 10;
// Stored 0 is "last" (option 12), 1 is "new" (option 13).
constexpr int kCutmodOffset = 12;
constexpr int kPeriodOffset = 14;

constexpr int kNotDrawn = calc::kQtyNotDrawn;
constexpr int kFourier = 2;
constexpr int kWhite = 7;
constexpr int kBlack = 8;
// Titles are stored 40 characters wide, twice the width the mask edits.
constexpr std::size_t kText = 40;
constexpr std::size_t kShown = 20;  // the mask shows and edits the first 20 characters
constexpr std::size_t kUnitLabelAt = 10;  // character 11 of the x-axis heading
constexpr float kMm = 1000.0f;
constexpr float kRangeLimit = 1e30f;

constexpr std::string_view kSmoothingField[] = {"PLAV1", "PLAV2"};
constexpr std::string_view kPeriodField[] = {"PERIO1", "PERIO2"};
constexpr std::string_view kQuantityField[] = {"PLQUA1", "PLQUA2"};
constexpr std::string_view kColourField[] = {"PLCOL1", "PLCOL2"};
// Field names are run together in slots of six characters, so shorter names need their trailing
// blank, here and in the other groups.
constexpr std::string_view kTitleFields = "TITLE1TITLE2XHEAD YHEAD ";

calc::Plot2dSettings& settings() { return calc::eval_plots().settings; }
calc::EvalPlotStore& store() { return calc::eval_plots().store; }

// In any other coordinate system the quantity fields are neither shown nor edited, and the stored
// quantities stay as they are.
bool quantities_shown() {
  const int c = control().coord_system;
  return c == kCoordCartesian || c == kCoordRz || c == kCoordPolar;
}

// Keeps a quantity code usable as an index of the title tables: 0 becomes 1 and 20 becomes 14, so
// a code outside the list still reads an existing entry.
std::size_t code_at(int q) { return static_cast<std::size_t>(std::clamp(q, 1, 14)); }

void show_option(std::string_view field, int value, int offset) {
  show_choice_field(field, value + offset, kOptions, kPlotOptionWidth);
}
// Returns the stored value, not the option number: smoothing 2 is offered as option 9, and
// choosing option 7 gives 7 - 7 = 0.
int edit_option(std::string_view field, int value, int offset) {
  show_option(field, value, offset);
  return edit_choice_field(field, value + offset, kOptions, kPlotOptionWidth) - offset;
}
void show_colour(std::string_view field, int colour) {
  show_choice_field(field, colour, kColours, kPlotColourWidth);
}

// Pads to the full shown width, so that a shorter text leaves nothing of a longer one behind it in
// the field.
void show_text(std::string_view field, const std::string& text) {
  std::string shown = blank_pad(first_chars(text, kShown), kShown);
  int term = 0, status = 0;
  msk::mskchar(field, msk::kEditShow, shown, 0, term, status);
}

void show_quantity(int c) {
  if (!quantities_shown()) return;
  const ControlState& ctl = control();
  show_choice_field(kQuantityField[c], settings().quantity[static_cast<std::size_t>(c)],
                    plot_quantity_texts(field_problem_type(ctl), ctl.coord_system), 16);
}

// A form of `n` fields named in `names`, shown from `values` and edited as one group.
void edit_group(int n, std::string_view names, msk::FormValues& values) {
  // The table filled by mskmenu_display is needed by the calls after it, so the display comes
  // first. The values are shown once before editing and once more afterwards, as they were taken
  // over.
  std::vector<int> table;
  msk::mskmenu_display(n, names, table);
  int status = 0, term = 0;
  msk::mskanz(n, names, table, 0, values, status);
  msk::mskmut(n, names, table, 0, 0, values, term);
  msk::mskanz(n, names, table, 0, values, status);
}

// Sizes all four value lists to the number of fields, whatever their type; the caller then fills
// just the list its fields use.
msk::FormValues form(int n) {
  msk::FormValues v;
  const auto size = static_cast<std::size_t>(n);
  v.ints.assign(size, 0);
  v.reals.assign(size, 0.0f);
  v.texts.assign(size, std::string());
  v.chars.assign(size, ' ');
  return v;
}

// The period means something for a Fourier curve alone, so it is blanked otherwise; the stored
// period is kept and appears again when Fourier is chosen.
void show_smoothing(int c) {
  const auto u = static_cast<std::size_t>(c);
  const calc::Plot2dSettings& m = settings();
  show_option(kSmoothingField[c], m.smoothing[u], kSmoothingOffset);
  if (m.smoothing[u] == kFourier)
    show_option(kPeriodField[c], m.period[u], kPeriodOffset);
  else
    blank_choice_field(kPeriodField[c]);
}

// One Fourier curve is enough for the harmonic range to apply.
bool any_fourier() {
  const calc::Plot2dSettings& m = settings();
  return m.smoothing[0] == kFourier || m.smoothing[1] == kFourier;
}

// ranges[0] and ranges[1] are held in metres for a length axis and shown in mm: 0.05 appears as
// 50. With the unit [deg] the number is shown as stored.
void show_x_range() {
  const calc::Plot2dSettings& m = settings();
  const float f = m.runit == 0 ? kMm : 1.0f;
  show_real_field("XMIN", m.ranges[0] * f);
  show_real_field("XMAX", m.ranges[1] * f);
}

// The y values sit at indices 3 to 5, directly after an entry that this mask does not use, and
// have no unit factor.
void show_y_range() {
  const calc::Plot2dSettings& m = settings();
  show_real_field("YMIN", m.ranges[3]);
  show_real_field("YMAX", m.ranges[4]);
  show_real_field("YNORM", m.ranges[5]);
}

// Curve c of Set plot: its quantity, smoothing, period and colour.
void edit_curve(int c) {
  const auto u = static_cast<std::size_t>(c);
  calc::Plot2dSettings& m = settings();
  const ControlState& ctl = control();
  if (quantities_shown()) {
    const std::string list = plot_quantity_texts(field_problem_type(ctl), ctl.coord_system);
    show_choice_field(kQuantityField[c], m.quantity[u], list, 16);
    m.quantity[u] = edit_choice_field(kQuantityField[c], m.quantity[u], list, 16);
  }
  // A curve that is not drawn loses its smoothing, so that a hidden Fourier setting does not make
  // any_fourier ask for harmonics.
  if (m.quantity[u] == kNotDrawn) {
    m.smoothing[u] = 0;
    blank_choice_field(kSmoothingField[c]);
    blank_choice_field(kPeriodField[c]);
  } else {
    // The smoothing is shown here but not offered for editing.
    if (field_problem_type(ctl) == kProblemMagnetostatic && m.quantity[u] == calc::kQtyBnOrEc) {
      // The normal flux density from the potential is always the Fourier series.
      m.smoothing[u] = kFourier;
      show_option(kSmoothingField[c], kFourier, kSmoothingOffset);
    } else {
      m.smoothing[u] = edit_option(kSmoothingField[c], m.smoothing[u], kSmoothingOffset);
    }
    if (m.smoothing[u] == kFourier)
      m.period[u] = edit_option(kPeriodField[c], m.period[u], kPeriodOffset);
    else
      blank_choice_field(kPeriodField[c]);
  }
  // The colour is edited for a curve that is not drawn as well.
  show_colour(kColourField[c], m.colour[u]);
  m.colour[u] = edit_choice_field(kColourField[c], m.colour[u], kColours, kPlotColourWidth);
}

// The titles: taken from the tables of the store, edited together and written back so that an
// edited title stays with its quantity.
void edit_titles() {
  calc::Plot2dSettings& m = settings();
  calc::EvalPlotStore& s = store();
  // The table entries follow the quantities just chosen, which is why edit_curve has to run for
  // both curves before this.
  const std::size_t q1 = code_at(m.quantity[0]), q2 = code_at(m.quantity[1]);
  m.texts = {blank_pad(s.y_titles[q1], kText), blank_pad(s.y_titles[q2], kText),
             blank_pad(s.x_title_default, kText), blank_pad(s.unit_texts[q1], kText)};
  msk::FormValues v = form(4);
  v.text_length = static_cast<int>(kShown);
  for (std::size_t i = 0; i < 4; ++i) v.texts[i] = std::string(first_chars(m.texts[i], kShown));
  edit_group(4, kTitleFields, v);
  // What comes back is cut to the 20 characters of the mask and padded to the stored width, so
  // characters 21 to 40 are blank after an edit.
  for (std::size_t i = 0; i < 4; ++i)
    m.texts[i] = blank_pad(first_chars(blank_pad(v.texts[i], kShown), kShown), kText);
  s.y_titles[q1] = m.texts[0];
  // If both curves have the same quantity they share one table entry, and the second title is the
  // one that stays.
  s.y_titles[q2] = m.texts[1];
  s.x_title_default = m.texts[2];
  s.unit_texts[q1] = m.texts[3];
}

// Overwrites characters 11 to 18 of the heading, turning "DISTANCE  [mm]" into "DISTANCE
// [Degree]". The heading is padded first because replace throws when it starts beyond the end of a
// short string. x_title_default is left alone, and edit_titles reloads the heading from it, so the
// label has to be written after the titles.
void write_unit_label() {
  calc::Plot2dSettings& m = settings();
  std::string& head = m.texts[2];
  head = blank_pad(head, kText);
  head.replace(kUnitLabelAt, 8, m.runit == 0 ? "[mm]    " : "[Degree]");
}

}  // namespace plot_layout_detail

// Loading is skipped when MFPLOT already stands at placement 0; the same mask at another placement
// is opened again.
void open_plot_mask() {
  using namespace plot_layout_detail;
  std::string name;
  int placement = 0;
  msk::get_mask_on_screen(name, placement);
  if (name != kMask || placement != 0) msk::open_mask(kMask, 0);
}

// Every label fills a slot of 16 characters, so the position in the list equals the quantity code:
// code 3 starts at character 33.
std::string plot_quantity_texts(int problem_type, int coord_system) {
  using namespace plot_layout_detail;
  std::string list;
  for (int q = 1; q <= 14; ++q)
    list += blank_pad(calc::eval_quantity_label(q, problem_type, coord_system), 16);
  return list;
}

// Sets the general titles first and then overwrites those that depend on the coordinate system, so
// the order of the blocks matters. Titles of codes not named here keep their text.
void init_plot_titles() {
  using namespace plot_layout_detail;
  calc::Plot2dSettings& m = settings();
  calc::EvalPlotStore& s = store();
  auto title = [&](int q, std::string_view text) { s.y_titles[code_at(q)] = blank_pad(text, kText); };
  title(1, "");
  title(2, "FLUX DENSITY |B| [T]");
  title(3, "FLUX DENSITY Br  [T]");
  title(4, "FLUX DENSITY Bz  [T]");
  title(7, "FIELD INTS. Hr[kA/m]");
  title(8, "FIELD INTS. Hz[kA/m]");
  s.x_title_default = blank_pad("DISTANCE  [mm]", kText);
  m.runit = 0;
  const int coord = control().coord_system;
  if (coord == kCoordCartesian) {
    title(3, "FLUX DENSITY Bx  [T]");
    title(4, "FLUX DENSITY By  [T]");
    title(7, "FIELD INTS. Hx[kA/m]");
    title(8, "FIELD INTS. Hy[kA/m]");
  } else if (coord == kCoordPolar) {
    // Only the second components change in a polar model; codes 3 and 7 keep the radial titles set
    // above.
    title(4, "FLUX DENSITY Bphi[T]");
    title(8, "FIELD INTS.HphikA/m]");
    s.x_title_default = blank_pad("DISTANCE  [Degr]", kText);
    // The unit has to agree with the heading, because it also decides whether the x range is
    // scaled by 1000.
    m.runit = 1;
  }
  // Taken last, so that the current titles include the changes for the coordinate system.
  const std::size_t q1 = code_at(m.quantity[0]), q2 = code_at(m.quantity[1]);
  m.texts = {s.y_titles[q1], s.y_titles[q2], s.x_title_default, blank_pad(s.unit_texts[q1], kText)};
}

void show_plot_layout(int /*polyline_mode*/, int nharm1, int nharm2) {
  using namespace plot_layout_detail;
  // The mask has to be up before the fields are shown. The settings are only read here.
  open_plot_mask();
  const calc::Plot2dSettings& m = settings();
  show_quantity(0);
  show_quantity(1);
  show_smoothing(0);
  show_smoothing(1);
  show_colour("PLCOL1", m.colour[0]);
  show_colour("PLCOL2", m.colour[1]);
  show_text("TITLE1", m.texts[0]);
  show_text("TITLE2", m.texts[1]);
  show_text("XHEAD", m.texts[2]);
  show_text("YHEAD", m.texts[3]);
  show_option("PLSIZE", m.size, kDesignOffset);
  // The two background colours are fixed and not part of the settings.
  show_colour("BGCOL1", kWhite);
  show_colour("BGCOL2", kBlack);
  show_option("MESTAT", m.grid, kSectionsOffset);
  show_int_field("XMESH", m.xmesh);
  show_int_field("YMESH", m.ymesh);
  show_option("RSTATX", m.rstat_x, kScaleOffset);
  show_option("RUNIT", m.runit, kUnitOffset);
  // Limits are shown when the scale is "set"; with "default" the fields are left untouched.
  if (m.rstat_x == 1) show_x_range();
  show_option("RSTATY", m.rstat_y, kScaleOffset);
  if (m.rstat_y == 1) show_y_range();
  show_option("LISTAT", m.limit_flag, kSectionsOffset);
  if (m.limit_flag == 1) show_real_field("LIMIT", m.limit);
  show_option("CUTMOD", m.cutmod, kCutmodOffset);
  if (any_fourier()) {
    show_int_field("NHARM1", nharm1);
    show_int_field("NHARM2", nharm2);
  } else {
    blank_int_field("NHARM1");
    blank_int_field("NHARM2");
  }
}

void edit_plot_layout(int& polyline_mode, int& nharm1, int& nharm2) {
  using namespace plot_layout_detail;
  open_plot_mask();
  calc::Plot2dSettings& m = settings();
  // Kept to notice a change of design at the end.
  const int saved_design = m.size;

  edit_curve(0);
  edit_curve(1);
  edit_titles();

  m.size = edit_option("PLSIZE", m.size, kDesignOffset);
  show_colour("BGCOL1", kWhite);
  show_colour("BGCOL2", kBlack);
  grf::PlotState& diagram = model::plot_state();
  // The drawing state takes the colour of the first curve at once, without waiting for the next
  // plot.
  diagram.curve_colour = m.colour[0];
  diagram.plot_colour = kBlack;

  m.grid = edit_option("MESTAT", m.grid, kSectionsOffset);
  {
    msk::FormValues v = form(2);
    v.ints = {m.xmesh, m.ymesh};
    edit_group(2, "XMESH YMESH ", v);
    m.xmesh = v.ints[0];
    m.ymesh = v.ints[1];
  }

  m.rstat_x = edit_option("RSTATX", m.rstat_x, kScaleOffset);
  // The unit is edited before the range, since the factor below depends on it.
  m.runit = edit_option("RUNIT", m.runit, kUnitOffset);
  write_unit_label();
  if (m.rstat_x == 1) {
    // The same factor is applied on the way out and divided out on the way back: 0.05 m is offered
    // as 50, and an entry of 80 is stored as 0.08. Changing the unit does not convert the stored
    // number.
    const float f = m.runit == 0 ? kMm : 1.0f;
    msk::FormValues v = form(2);
    v.reals = {m.ranges[0] * f, m.ranges[1] * f};
    edit_group(2, "XMIN  XMAX  ", v);
    m.ranges[0] = v.reals[0] / f;
    m.ranges[1] = v.reals[1] / f;
  }

  m.rstat_y = edit_option("RSTATY", m.rstat_y, kScaleOffset);
  if (m.rstat_y == 1) {
    msk::FormValues v = form(3);
    v.reals = {m.ranges[3], m.ranges[4], m.ranges[5]};
    edit_group(3, "YMIN  YMAX  YNORM ", v);
    m.ranges[3] = v.reals[0];
    m.ranges[4] = v.reals[1];
    m.ranges[5] = v.reals[2];
  }

  // The present limit is shown before its switch is edited, so it can be seen while deciding.
  show_option("LISTAT", m.limit_flag, kSectionsOffset);
  if (m.limit_flag == 1) show_real_field("LIMIT", m.limit);
  m.limit_flag = edit_choice_field("LISTAT", m.limit_flag + kSectionsOffset, kOptions,
                                   kPlotOptionWidth) - kSectionsOffset;
  if (m.limit_flag == 1) {
    msk::FormValues v = form(1);
    v.reals = {m.limit};
    edit_group(1, "LIMIT ", v);
    m.limit = v.reals[0];
  } else {
    // The field is cleared but m.limit keeps its value for the next time the line is switched on.
    blank_field("LIMIT");
  }

  // The flag works once: it is cleared here, so the following call offers the choice again.
  if (m.reset != 0) {
    // After a new model the next plot always asks for a new line.
    m.cutmod = 1;
    show_option("CUTMOD", m.cutmod, kCutmodOffset);
    m.reset = 0;
  } else {
    m.cutmod = edit_option("CUTMOD", m.cutmod, kCutmodOffset);
    show_option("CUTMOD", m.cutmod, kCutmodOffset);
  }
  polyline_mode = m.cutmod;

  // Large and small plots are arranged differently, so a changed design asks the store to redraw
  // everything.
  if (m.size != saved_design) store().redraw_all = 1;

  if (any_fourier()) {
    edit_int_field("NHARM1", nharm1);
    edit_int_field("NHARM2", nharm2);
    // An entry of 9 and 3 is turned into 3 and 9, then shown again in that order.
    if (nharm1 > nharm2) std::swap(nharm1, nharm2);
    show_int_field("NHARM1", nharm1);
    show_int_field("NHARM2", nharm2);
  } else if (nharm1 == 0 || nharm2 == 0) {
    // Without a Fourier curve a range with one end at 0 counts as none, and both ends become 0; a
    // complete range is kept.
    nharm1 = nharm2 = 0;
    show_int_field("NHARM1", nharm1);
    show_int_field("NHARM2", nharm2);
  }
}

void show_plot_range(float& xmin, float& xmax, float& ymin, float& ymax, float& ynorm,
                     int polyline_mode, int nharm1, int nharm2) {
  using namespace plot_layout_detail;
  open_plot_mask();
  // The maxima are limited from above and the minima from below, ynorm on both sides: an xmax of
  // 1e35 becomes 1e30. The arguments are references, so the caller goes on with the limited
  // values.
  xmax = std::min(xmax, kRangeLimit);
  ymax = std::min(ymax, kRangeLimit);
  xmin = std::max(xmin, -kRangeLimit);
  ymin = std::max(ymin, -kRangeLimit);
  ynorm = std::clamp(ynorm, -kRangeLimit, kRangeLimit);
  // The values are shown as passed, with no mm factor applied here.
  show_real_field("XMAX", xmax);
  show_real_field("XMIN", xmin);
  show_real_field("YNORM", ynorm);
  show_real_field("YMAX", ymax);
  show_real_field("YMIN", ymin);
  show_option("CUTMOD", polyline_mode, kCutmodOffset);
  show_int_field("NHARM1", nharm1);
  show_int_field("NHARM2", nharm2);
}

}  // namespace quelm::ui
