/*
 * Runs the menu loops for the no-load and short-circuit curves and for the evaluation of a
 * solution. SM_BELE leads into the two curve masks, which share one cycle of edit, check, store
 * and run, told apart by a kind value. After such a submenu SM_BELE has to be opened again and its
 * choice field and table written anew. Steps hand values on through the shared record behind sm(),
 * for example the plot points and the air-gap voltage, so the order of the calculation calls
 * matters.
 */
#include "ui/turbo/sm_curve_menus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/turbo/sm_airgap_induction.h"
#include "calc/turbo/sm_characteristics.h"
#include "calc/turbo/sm_run_records.h"
#include "calc/turbo/sm_run_steps.h"
#include "grf/grf_primitives.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_model_key_list.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/log_answers.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"
#include "ui/dialogs/hardcopy_dialogs.h"
#include "ui/field_plot_entry.h"
#include "ui/turbo/sm_data_menus.h"
#include "ui/turbo/sm_result_pages.h"

namespace quelm::ui {

namespace sm_curve_menus {
namespace {

using model::sm;

constexpr int kErrorAttr = 13;
constexpr int kFluxLines = 30;

// Index k of the form table carries both the integer and the real setting of mask field k + 1, so
// no field type has to be known here. settings_of is the inverse, and the two must keep the same
// index order.
msk::FormValues table_of(const calc::SmCurveSettings& v) {
  msk::FormValues t = sm_form_table(5, 1);
  for (std::size_t k = 0; k < 5; ++k) {
    t.ints[k] = v.ints[k];
    t.reals[k] = v.reals[k];
  }
  return t;
}

calc::SmCurveSettings settings_of(const msk::FormValues& t) {
  calc::SmCurveSettings v;
  for (std::size_t k = 0; k < 5; ++k) {
    v.ints[k] = t.ints[k];
    v.reals[k] = t.reals[k];
  }
  return v;
}

// The cycle of SM_LEERL and SM_KURZS; returns true when the curve was calculated or the mask
// left (the no-load mask then asks for its plot).
void curve_menu(int kind, int& item, int position) {
  const bool noload = kind == calc::kSmNoLoad;
  const std::string fields = noload ? "lle1  lle2  lle3  lle4  lle5  " : "kse1  kse2  kse3  kse4  kse5  ";
  const std::string items = noload ? "llm1  llm2  llm3  llm4  " : "ksm1  ksm2  ksm3  ksm4  ";
  std::string text1, text2;
  float nominal = 0.0f;
  msk::FormValues t = table_of(calc::sm_get_curve_menu(kind, text1, text2, nominal));
  msk::open_mask(noload ? "SM_LEERL" : "SM_KURZS", 0);
  int term = 0, status = 0;
  msk::mskreal(noload ? "leeti3" : "ksti3", msk::kEditShow, nominal, 0, term, status);
  // The texts whole: " Stator current in d-axis" is one character longer than the field
  // the other texts are padded to, and nothing follows it on the row.
  msk::mskput_text(6, noload ? 34 : 36, 4, blank_fill(text1, 24));
  msk::mskput_text(7, 16, 0, blank_fill(text2, 25));
  item = 1;
  for (;;) {
    std::vector<int> table;
    msk::mskmenu_display(5, fields, table);
    msk::mskanz(5, fields, table, 0, t, status);
    sm_menu_choice(4, items, item);
    if (item == 1) {
      // Editing does not check anything; the check comes when item 3 or 4 is chosen. Item 4 is
      // preselected for the next pass.
      msk::mskmut(5, fields, table, 0, 0, t, term);
      item = 4;
      continue;
    }
    if (item == 2) return;
    if (item != 3 && item != 4) continue;
    calc::SmCurveSettings v = settings_of(t);
    const int code = calc::sm_check_curve_menu(kind, v);
    // The table is rebuilt from v after the check and before the code is looked at, so the next
    // display shows v as the check left it, also after an error.
    t = table_of(v);
    // With an error nothing is stored and no run starts; the loop goes back to input with item 1
    // preselected.
    if (code != 0) {
      calc::sm_show_message(kErrorAttr, sm().sm_message_line);
      item = 1;
      continue;
    }
    msk::mskput_text(24, 2, 0, std::string(model::kSmMessageLength, ' '));
    calc::put_curve_menu(kind, item, v);
    // A run needs item 4 and a first integer setting of at least 1. With 0 there, item 4 stores
    // the settings and leaves like item 3.
    if (item == 4 && v.ints[0] >= 1) {
      if (noload) calc::sm_noload_run(position);
      else calc::sm_short_circuit_run(position);
    }
    return;
  }
}

// Shows the table of the last run of `kind` on SM_BELE.
void show_table(int kind) {
  std::array<float, 2 * calc::kSmTablePoints> values{};
  std::string caption;
  int count = 0;
  calc::sm_llks_table(kind, values, caption, count);
  int term = 0, status = 0;
  msk::mskchar("ksllti", msk::kEditShow, caption, 0, term, status);
  for (int i = 1; i <= std::min(count, calc::kSmTablePoints); ++i) {
    msk::mskreal("lke" + std::to_string(i), msk::kEditShow, values[static_cast<std::size_t>(i - 1)], 0, term, status);
    msk::mskreal("lka" + std::to_string(i), msk::kEditShow,
                 values[static_cast<std::size_t>(i - 1 + calc::kSmTablePoints)], 0, term, status);
  }
}

// The magnetization choice of SM_BELE shown with `value`, edited when `edit`.
int rosta(int value, bool edit) {
  msk::FormValues t = sm_form_table(1, 9);
  for (const char* s : {" Exciter ", " STATOR-D", " STATOR-Q"}) t.texts.emplace_back(s);
  // Text 0 is the one shown and texts 1 to 3 are the alternatives, so the clamped choice doubles
  // as an index: 2 shows " STATOR-D", and 0 or 7 become 1 or 3.
  t.ints[0] = std::clamp(value, 1, 3);
  t.texts[0] = t.texts[static_cast<std::size_t>(t.ints[0])];
  std::vector<int> table;
  msk::mskmenu_display(1, "rosta ", table);
  int status = 0, term = 0;
  msk::mskdsp(1, "rosta ", table, 0, t, " Exciter  STATOR-D STATOR-Q", 9, status);
  if (edit) msk::mskmut(1, "rosta ", table, 0, 0, t, term);
  return t.ints[0];
}

// The evaluation arc at radius r over one pole pitch and 0.01 rad on each side.
void airgap(int protocol, float radius) {
  const float start[2] = {radius, -0.01f};
  const float end[2] = {radius, static_cast<float>(model::kSmPi / std::max(sm().PPZ, 1) + 0.01)};
  calc::sm_luftspaltind(protocol, 2, start, end, {}, {});
}

void flux_lines() {
  int n = kFluxLines;
  draw_flux_lines(n);
}

}  // namespace
}  // namespace sm_curve_menus

void ask_hardcopy_views(std::string_view question) {
  // The views are saved here and released at the end on every path, so a return added in between
  // would leave them saved.
  model::save_rest_views(0);
  int answer = kAnswerNo;
  if (msk::msk_answered()) choice_dialog(question, kChoiceNoYes, answer);
  if (answer == kAnswerYes) hardcopy_menu();
  model::save_rest_views(1);
}

// Points 1 to n are plotted, so both spans must hold at least n values. The caller's window and
// viewport are kept in locals while the plot uses the full -1 to 1 range.
void sm_plot_noload(int n, std::span<const float> y, std::span<const float> x) {
  float wx0 = 0, wx1 = 0, wy0 = 0, wy1 = 0, vx0 = 0, vx1 = 0, vy0 = 0, vy1 = 0;
  grf::g_get_window(wx0, wx1, wy0, wy1);
  grf::g_get_viewport(vx0, vx1, vy0, vy1);
  grf::g_window(-1, 1, -1, 1);
  grf::g_viewport(-1, 1, -1, 1);
  model::redraw_pictures_plain();
  model::CurvePlot plot;
  plot.x = x;
  plot.y = y;
  plot.first = 1;
  plot.last = n;
  // The magnetizing current of the run: the excitation or the stator current.
  const std::string title = blank_pad("Voltage (I) [pu]", 24), x_title = blank_pad("Current [A]", 24);
  plot.x_title = x_title;
  plot.plot_title = title;
  plot.range_mode = model::kRangesFromData;
  model::plot_curves(plot);
  ask_hardcopy_views(" Hardcopy ? ( Yes/No )");
  // Viewport and window go back before the pictures are redrawn; otherwise the redraw would start
  // from the full-range frame of the plot.
  grf::g_viewport(vx0, vx1, vy0, vy1);
  grf::g_window(wx0, wx1, wy0, wy1);
  model::redraw_pictures();
  model::draw_model();
}

void sm_menu_leerlauf(int& item, int position) {
  using namespace sm_curve_menus;  // NOLINT(google-build-using-namespace)
  curve_menu(calc::kSmNoLoad, item, position);
  const model::SmModelCommon& r = sm();
  // The plot question depends on the point count in the record, not on how the mask was left. A
  // single point gives no line, so at least two are needed.
  if (r.ll_plot_points <= 1) return;
  int answer = kAnswerNo;
  if (msk::msk_answered()) choice_dialog("Draw noload curve ( No/Yes ) ?", kChoiceNoYes, answer);
  if (answer == kAnswerYes) sm_plot_noload(r.ll_plot_points, r.ll_plot_y, r.ll_plot_x);
}

void sm_menu_kurzschluss(int& item, int position) {
  using namespace sm_curve_menus;  // NOLINT(google-build-using-namespace)
  curve_menu(calc::kSmShortCircuit, item, position);
}

void sm_menu_llks(int position) {
  using namespace sm_curve_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  // A setting outside 1 to 3 falls back to 1, the exciter, before it is shown.
  if (r.llks_setting < 1 || r.llks_setting > 3) r.llks_setting = 1;
  int ok = 0;
  model::inputf(ok);
  msk::open_mask("SM_BELE", 0);
  rosta(r.llks_setting, false);
  int item = 1;
  for (;;) {
    sm_menu_choice(3, "lkm1  lkm2  lkm3  ", item);
    // The submenus write their last choice into sub, which is dropped; the selection of this menu
    // stays in item.
    int sub = 1;
    if (item == 1) {
      r.ll_magnetization = rosta(r.llks_setting, true);
      sm_menu_leerlauf(sub, position);
      msk::open_mask("SM_BELE", 0);
      rosta(r.llks_setting, false);
      show_table(calc::kSmNoLoad);
    } else if (item == 2) {
      // The terminal values are evaluated before the short-circuit mask opens, because that mask
      // may start a run of its own.
      calc::sm_eval_terminal(position);
      sm_menu_kurzschluss(sub, position);
      msk::open_mask("SM_BELE", 0);
      rosta(r.llks_setting, false);
      show_table(calc::kSmShortCircuit);
    } else if (item == 3) {
      model::sm_save_modell();
      return;
    }
  }
}

void sm_menu_ausw(int position) {
  using namespace sm_curve_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  msk::open_mask("SM_AUSW", 0);
  int item = 1;
  // Every result page shows SM_AUSW again with its results area.
  for (;;) {
    sm_menu_choice(8, "aus1  aus2  aus3  aus4  aus5  aus6  aus7  aus8  ", item);
    sm_result_page(0);
    switch (item) {
      case 1:
        model::redraw_pictures();
        model::draw_contour(0);
        calc::flines_colour() = 1;
        flux_lines();
        break;
      case 2:
        model::redraw_pictures();
        model::draw_model();
        flux_lines();
        break;
      case 3:
        // Both hold flags are cleared first, then the phase fluxes and terminal values are
        // calculated. The air-gap voltage is copied after the arc evaluation and before page 1 is
        // shown, so the copy belongs to this radius.
        r.hold_voltage_angle = r.hold_current_phase = 0;
        calc::sm_phase_fluxes();
        calc::sm_eval_terminal(position);
        airgap(0, r.row7_mean_radius);
        r.field_flux_voltage = r.airgap_emf;
        sm_result_page(1);
        break;
      case 4:
        // Unlike item 3 this leaves hold_current_phase as it is, takes airgap_radius for the arc
        // and passes protocol 1.
        r.hold_voltage_angle = 0;
        airgap(1, r.airgap_radius);
        sm_result_page(2);
        break;
      case 5: sm_result_page(3); break;
      case 6:
        calc::sm_eval_terminal(position);
        sm_result_page(4);
        break;
      case 7:
        // The powers of the present solution.
        r.hold_voltage_angle = r.hold_current_phase = 0;
        calc::sm_phase_fluxes();
        calc::sm_eval_terminal(position);
        sm_result_page(5);
        break;
      default: return;
    }
  }
}

}  // namespace quelm::ui
