#include "ui/turbo/sm_calc_menus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "calc/turbo/sm_load_calc.h"
#include "calc/turbo/sm_run_records.h"
#include "calc/turbo/sm_run_steps.h"
#include "calc/turbo/sm_slot_step_runs.h"
#include "calc/turbo/sm_syn_reactance.h"
#include "calc/turbo/sm_trans_reactance.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_model_key_list.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"
#include "store/buffers/work_buffer_tmp.h"
#include "ui/turbo/sm_data_menus.h"
#include "ui/turbo/sm_result_pages.h"

namespace quelm::ui {

namespace sm_calc_menus {
namespace {

using model::sm;

constexpr int kErrorAttr = 13;

// Edits the fields `names` of the table as one group.
void edit_group(int n, std::string_view names, msk::FormValues& t) {
  std::vector<int> table;
  msk::mskmenu_display(n, names, table);
  int term = 0;
  msk::mskmut(n, names, table, 0, 0, t, term);
}

void show_group(int n, std::string_view names, msk::FormValues& t) {
  std::vector<int> table;
  msk::mskmenu_display(n, names, table);
  int status = 0;
  msk::mskanz(n, names, table, 0, t, status);
}

// A choice field as a group of one: `texts` the alternatives (entry 0 unused) of `length`
// characters; returns the value chosen.
int edit_choice(std::string_view name, int value, const std::vector<std::string>& texts, int length) {
  msk::FormValues t = sm_form_table(1, length);
  for (std::size_t k = 1; k < texts.size(); ++k) t.texts.push_back(blank_pad(texts[k], static_cast<std::size_t>(length)));
  t.ints[0] = value;
  t.texts[0] = t.texts[static_cast<std::size_t>(std::clamp(value, 1, static_cast<int>(texts.size()) - 1))];
  const std::string names = blank_pad(name, 6);
  edit_group(1, names, t);
  return t.ints[0];
}

void show_message(int attr, std::string_view text) {
  calc::sm_show_message(attr, blank_pad(text, model::kSmMessageLength));
}

std::string names(std::string_view stem, int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += blank_pad(std::string(stem) + std::to_string(i), 6);
  return s;
}

}  // namespace
}  // namespace sm_calc_menus

void sm_menu_berechnung(int& position) {
  using namespace sm_calc_menus;  // NOLINT(google-build-using-namespace)
  int ok = 0;
  model::inputf(ok);
  if (!sm().load_values_set) model::sm_init_run_values();
  constexpr std::string_view kItems = "ber1  ber2  ber3  ber4  ber5  ber6  ber7  ber8  ";
  int item = 1;
  sm_result_page(calc::kSmPageLoad2);
  int page = calc::kSmPageNothing;
  // Every result page shows SM_BERE2 again with its results area.
  for (;;) {
    sm_menu_choice(8, kItems, item);
    page = calc::kSmPageNothing;
    switch (item) {
      case 1: case 2: case 3:
        calc::sm_eval_terminal(position);
        if (item == 1) sm_menu_last(page, position);
        else sm_menu_synrea(page, item == 3 ? 1 : 0);
        break;
      case 4: sm_menu_trar(page); break;
      case 5: case 6: case 7: {
        int first = 1, last = 1;
        sm_menu_dreh(item, first, last);
        // A run that stops says why on the message line and keeps the records it wrote; the
        // menu goes on from the last step asked for, as after every run.
        if (item == 5) (void)calc::sm_menu_dreh_syn(first, last);
        else if (item == 6) (void)calc::sm_menu_dreh_trans(first, last);
        else (void)calc::sm_menu_dreh_sub(first, last);
        position = last;
        break;
      }
      case 8:
        model::sm_save_modell();
        return;
      default: continue;
    }
    sm_result_page(page);
  }
}

void sm_menu_last(int& page, int position) {
  using namespace sm_calc_menus;  // NOLINT(google-build-using-namespace)
  page = calc::kSmPageNothing;
  msk::open_mask("SM_LASTA", 0);
  const std::string value_names = names("laein", 1, 5);
  int option = 2;
  sm_menu_choice(2, "laaw1 laaw2 ", option);
  if (option != 1) option = 2;
  calc::SmLoadLabels labels;
  calc::SmLoadValues values{};
  int count = 0;
  auto show_labels = [&] {
    calc::sm_last_fields(option, labels, values, count);
    for (int k = 1; k <= calc::kSmLoadEntries; ++k) {
      int term = 0, status = 0;
      std::string text = labels[static_cast<std::size_t>(k - 1)];
      msk::mskchar("laei" + std::to_string(k), msk::kEditShow, text, 0, term, status);
    }
  };
  show_labels();
  int item = 1;
  for (;;) {
    for (int k = 1; k <= count; ++k) {
      int term = 0, status = 0;
      msk::mskreal("laein" + std::to_string(k), msk::kEditShow, values[static_cast<std::size_t>(k - 1)], 0, term, status);
    }
    sm_menu_choice(5, "lamen1lamen2lamen3lamen4lamen5", item);
    if (item == 1) {
      msk::FormValues t = sm_form_table(5, 1);
      for (int k = 0; k < 5; ++k) t.reals[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
      edit_group(5, value_names, t);
      for (int k = 0; k < 5; ++k) values[static_cast<std::size_t>(k)] = t.reals[static_cast<std::size_t>(k)];
      // Only option 2's fifth value is the iteration count (option 1's is the error limit).
      if (option == 2) sm().load_max_iter_2 = static_cast<std::int32_t>(std::lround(values[4]));
      item = 5;
    } else if (item == 2) {
      calc::sm_last_nominal();
      show_labels();
      for (int k = 1; k <= 5; ++k) {
        int term = 0, status = 0;
        msk::mskreal("laein" + std::to_string(k), msk::kEditInput, values[static_cast<std::size_t>(k - 1)], 0, term, status);
      }
    } else if (item == 3) {
      return;
    } else if (item == 4 || item == 5) {
      if (calc::sm_last_check(option, values) != 0) {
        calc::sm_show_message(kErrorAttr, sm().sm_message_line);
        item = 1;
        continue;
      }
      show_message(0, "");
      calc::put_lastmenu(option, values, labels, count);
      if (item == 4) return;
      if (option == 1) {
        page = calc::kSmPageLoad1;
        calc::sm_load_option1(position);
      } else if (sm().load_max_iter_2 >= 1) {
        page = calc::kSmPageLoad2;
        calc::sm_load_option2(position);
      }
      return;
    }
  }
}

void sm_menu_synrea(int& page, int stepwise) {
  using namespace sm_calc_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  page = calc::kSmPageNothing;
  if (stepwise == 0) store::save_wrkbuf_tmp();
  calc::sm_eval_terminal(0);
  r.stator_voltage_run = r.ref_voltage;
  r.syn_setting = 1.0f;
  r.field_current = r.winding_field_current;
  auto open = [&] {
    msk::open_mask("SM_SYNR", 0);
    if (stepwise != 0) show_message(kErrorAttr, " Attention: the original currents and permeabilities are lost!");
    else msk::mskput_text(2, 61, 0, std::string(18, ' '));
  };
  open();
  msk::FormValues settings = sm_form_table(2, 1);
  settings.ints[0] = r.syn_maxit;
  settings.reals[1] = 100.0f * r.syn_error;
  show_group(2, "syr31 syr32 ", settings);
  edit_group(2, "syr31 syr32 ", settings);
  r.syn_maxit = settings.ints[0];
  r.syn_error = settings.reals[1] / 100.0f;
  const std::vector<std::string> options = {"", " Calculated from load situation,  Permeabilities frozen",
                                            " non-disturbed calculated, Calculation non-linear",
                                            " Both loadsituation non-disturbed,  calculated", " Escape"};
  const std::vector<std::string> axes = {"", " d-axis", " q-axis", " both", " Escape"};
  const std::vector<std::string> steps = {"", " next step", " stop, evaluate"};
  int item = 1;
  for (bool done = false; !done;) {
    sm_menu_choice(5, "laaw1 laaw2 laaw3 laaw4 laaw5 ", item);
    // Stepwise the solutions build on each other: nothing is put back.
    if (stepwise == 0) store::rest_wrkbuf_tmp();
    switch (item) {
      case 1: {
        const int option = edit_choice("syr11", 1, options, 72);
        if (option < 1 || option > 3) continue;
        float u = std::fabs(r.ref_voltage) > 1e-7f ? r.stator_voltage_run / r.ref_voltage : 0.0f;
        int term = 0, status = 0;
        msk::mskreal("syr12", msk::kEditShow, u, 0, term, status);
        msk::mskreal("syr12", msk::kEditInput, u, 0, term, status);
        r.stator_voltage_run = u * r.ref_voltage;
        const int axis = edit_choice("dqach", 1, axes, 9);
        if (axis < 1 || axis > 3) continue;
        calc::sm_synrea_flux(option, axis);
        page = 23;
        done = true;
        break;
      }
      case 2: {
        msk::FormValues t = sm_form_table(2, 1);
        t.reals[0] = r.syn_setting;
        t.ints[1] = r.syn_count;
        show_group(2, "syr21 syr22 ", t);
        edit_group(2, "syr21 syr22 ", t);
        r.syn_setting = t.reals[0];
        r.syn_count = t.ints[1];
        if (t.ints[1] >= calc::kSmSynMaxPoints + 1) {
          r.syn_count = calc::kSmSynMaxPoints;
          show_message(kErrorAttr, " Number of calulation points < 200 !");
        }
        calc::synrea_bere2();
        page = 24;
        done = true;
        break;
      }
      case 3:
        if (calc::sm_synrea_phasor() == 0) page = 25;
        done = true;
        break;
      case 4:
        if (stepwise == 0) {
          calc::sm_synrea_park(0);
        } else {
          calc::sm_synrea_park(1);
          open();
          show_message(0, " Erster Teil abgeschlossen,  Id vorgegeben, Iq = If = 0. Danach mit If");
          if (edit_choice("schrit", 2, steps, 18) == 1) {
            calc::sm_synrea_park(2);
            open();
            show_message(0, " Zweiter Teil abgeschlossen,  If vorgegeben, Id = Iq = 0. Danach mit Iq");
            if (edit_choice("schrit", 2, steps, 18) == 1) calc::sm_synrea_park(3);
          }
        }
        page = 26;
        done = true;
        break;
      case 5:
        done = true;
        break;
      default: break;
    }
  }
  if (stepwise == 0) store::rest_wrkbuf_tmp();
}

void sm_menu_trar(int& page) {
  using namespace sm_calc_menus;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  page = calc::kSmPageNothing;
  msk::open_mask("SM_TRAR", 0);
  const std::string group = "sub4  trr31 trr32 trr33 trr34 ";
  auto texts = [](const std::array<std::string, 5>& t) { return std::vector<std::string>(t.begin(), t.end()); };
  auto show_all = [&](const calc::SmTrarValues& v) {
    int term = 0, status = 0;
    std::string k = blank_pad(r.trar_kind_texts[static_cast<std::size_t>(std::clamp(v.kind, 1, 4))], 55);
    std::string s = blank_pad(r.trar_saturation_texts[static_cast<std::size_t>(std::clamp(v.saturation, 1, 4))], 55);
    std::string a = blank_pad(r.trar_axis_texts[static_cast<std::size_t>(std::clamp(v.axis, 1, 4))], 55);
    msk::mskchar("sub1", msk::kEditShow, k, 0, term, status);
    msk::mskchar("sub2", msk::kEditShow, s, 0, term, status);
    msk::mskchar("sub5", msk::kEditShow, a, 0, term, status);
    float nl = v.no_load_current;
    msk::mskreal("sub3", msk::kEditShow, nl, 0, term, status);
    msk::FormValues t = sm_form_table(5, 1);
    for (std::size_t e = 0; e < 5; ++e) {
      t.reals[e] = v.reals[e];
      t.ints[e] = v.ints[e];
    }
    show_group(5, group, t);
  };
  int item = 1;
  show_all(calc::sm_get_transdaten());
  for (;;) {
    sm_menu_choice(3, "trrm1 trrm2 trrm3 ", item);
    if (item == 1) {
      calc::SmTrarValues v = calc::sm_get_transdaten();
      v.kind = edit_choice("sub1", v.kind, texts(r.trar_kind_texts), 55);
      if (v.kind == 4) { item = 2; continue; }
      v.saturation = edit_choice("sub2", v.saturation, texts(r.trar_saturation_texts), 55);
      if (v.saturation == 4) { item = 2; continue; }
      v.axis = edit_choice("sub5", v.axis, texts(r.trar_axis_texts), 55);
      if (v.axis == 4) { item = 2; continue; }
      if (v.saturation != 1) {
        int term = 0, status = 0;
        msk::mskreal("sub3", msk::kEditShow, v.no_load_current, 0, term, status);
        msk::FormValues t = sm_form_table(5, 1);
        for (std::size_t e = 0; e < 5; ++e) {
          t.reals[e] = v.reals[e];
          t.ints[e] = v.ints[e];
        }
        edit_group(5, group, t);
        for (std::size_t e = 0; e < 5; ++e) {
          v.reals[e] = t.reals[e];
          v.ints[e] = t.ints[e];
        }
      }
      calc::put_transdaten(v);
      item = 3;
    } else if (item == 2) {
      return;
    } else if (item == 3) {
      calc::sm_trar_calculate();
      page = 28;
      return;
    }
  }
}

void sm_menu_dreh(int kind, int& first, int& last) {
  using namespace sm_calc_menus;  // NOLINT(google-build-using-namespace)
  const model::SmModelCommon& r = sm();
  msk::open_mask("SM_DREH", 0);
  msk::FormValues t = sm_form_table(3, 1);
  t.ints[0] = 1;
  t.ints[1] = r.NNS;
  t.ints[2] = r.PPZ != 0 ? r.NNS / (2 * r.PPZ) : 0;
  show_group(3, "dr02  dr03  dr01  ", t);
  msk::mskput_text(5, 34, 4, calc::sm_slot_run_file(kind));
  edit_group(2, "dr02  dr03  ", t);
  first = t.ints[0];
  last = t.ints[1];
}

}  // namespace quelm::ui
