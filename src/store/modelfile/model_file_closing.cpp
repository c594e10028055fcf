// The closing records of the binary model file: machine words, curve loss tables, result
// values, the third loss layer, plot buffers, two further copies of the template history,
// mechanical lists, magnet element lists, per-element words, the time-stepping data of the
// windings, the groups and the release number; after it the stored torque curve and the run's
// list of sources.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "base/control_state.h"
#include "base/version.h"
#include "calc/multi/force_path_tab.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "store/modelfile/model_file_walk.h"

namespace quelm::store::mf {

namespace {

// Slots 1..hwm of a per-key column.
template <class T, class A>
std::span<T> keys(std::vector<T, A>& column, std::int32_t hwm) {
  return std::span<T>(column).subspan(1, count(hwm));
}

// The reduced history layout of a slot (values and labels 1..17, words 1..3).
void history_reduced(Walker& w, model::CadParamHistory::Slot& s) {
  w.binary([&](Fields& f) { f.i32(s.group); });
  w.binary([&](Fields& f) { f.text(s.name); });
  w.binary([&](Fields& f) { f.text(s.text); });
  w.binary([&](Fields& f) { f.text(s.text_1); });
  w.binary([&](Fields& f) { f.text(s.text_2); });
  w.binary([&](Fields& f) { f.i32s(first(s.ints, 3)); });
  w.binary([&](Fields& f) { f.f32s(first(s.reals, 3)); });
  w.binary([&](Fields& f) {
    for (std::size_t k = 0; k < 3; ++k) f.text(s.count_labels[k]);
  });
  w.binary([&](Fields& f) { f.f32s(first(s.values, 17)); });
  w.binary([&](Fields& f) {
    for (std::size_t k = 0; k < 17; ++k) f.text(s.labels[k]);
  });
}

void history_complete(Walker& w, model::CadParamHistory::Slot& s) {
  w.binary([&](Fields& f) { f.i32(s.entry); });
  w.binary([&](Fields& f) { f.i32(s.group); });
  w.binary([&](Fields& f) { f.text(s.name); });
  w.binary([&](Fields& f) { f.text(s.text); });
  w.binary([&](Fields& f) { f.text(s.text_1); });
  w.binary([&](Fields& f) { f.text(s.text_2); });
  w.binary([&](Fields& f) { f.i32s(s.ints); });
  w.binary([&](Fields& f) { f.f32s(s.reals); });
  w.binary([&](Fields& f) {
    for (auto& label : s.count_labels) f.text(label);
  });
  w.binary([&](Fields& f) { f.f32s(s.values); });
  w.binary([&](Fields& f) {
    for (auto& label : s.labels) f.text(label);
  });
}

// The macro selection of the history slots other than 1 to 3 and 31 does not survive a load.
void clear_history_selection(model::CadParamHistory& h) {
  for (int k = 4; k <= model::kHistorySlots; ++k) {
    if (k == 31 || !h.slots.made(static_cast<std::size_t>(k - 1))) continue;  // 0 already
    h.slot(k).group = 0;
    h.slot(k).entry = 0;
  }
}

}  // namespace

void walk_closing(Walker& w, ModelImage& m) {
  if (!w.walks_binary_records()) return;
  const bool reading = w.reading();
  MachineParam& mp = *m.machine;
  model::CuLossParams& cu = *m.cu_loss;

  // Machine words, conductor data, curve loss tables.
  w.binary([&](Fields& f) {
    f.i32(mp.num_pol_pair);
    f.i32(mp.npols_gen);
  });
  reals(w, {&cu.dia_wire[1], &cu.dia_wire[2]});
  w.binary([&](Fields& f) { f.i32s(cu.conductor_words); });
  model::McKeyCurves& k = *m.mc_key_curves;
  for (std::size_t i = 1; i <= model::kMaxCurves; ++i) {
    reals(w, {&k.mck_base_freq[i], &k.mck_base_ind[i]});
    w.binary([&](Fields& f) {
      f.i32(k.mck_nfreq[i]);
      f.i32(k.mck_nind[i]);
    });
    w.binary([&](Fields& f) { f.f32s(k.mck_loss_freq[i]); });
    for (std::size_t r = 0; r < model::kLossTableSize; ++r) {
      w.binary([&](Fields& f) { f.f32s(k.mck_loss[i][r]); });
      reals(w, {&k.mck_loss_ind[i][r]});
    }
  }

  // Result values.
  calc::CalcResultValues& v = *m.result_values;
  reals(w, {&v.torque, &v.cogg_torque, &v.harm_torque});
  reals(w, {&v.force_x, &v.force_y});
  reals(w, {&v.current, &v.load_voltage, &v.noload_voltage});
  w.binary([&](Fields& f) {
    f.f32(v.cos_phi);
    f.f32s(v.beta_opt);
  });
  reals(w, {&v.flux_load, &v.flux_noload});
  reals(w, {&v.words[0]});
  w.binary([&](Fields& f) {
    f.f32(v.ld);
    f.f32(v.lq);
    f.f32(v.resistance);
    f.f32s(v.fe_losses_stator);
  });
  w.binary([&](Fields& f) {
    f.f32s(v.fe_losses_rotor);
    f.f32s(v.losses_magnet);
  });
  reals(w, {&v.words[1]});
  reals(w, {&v.words[2]});
  reals(w, {&v.words[3]});
  calc::MultiCtrl& mc = *m.multi_ctrl;
  w.binary([&](Fields& f) { f.l32(m.ident_grid->identified); });
  reals(w, {&mc.load_ex_cur});
  w.binary([&](Fields& f) { f.i32(mc.tpl_count_word); });

  // Further loss-array layer.
  const int c = stored_loss_positions(w, m);
  if (m.multi_pos->loss_layer_count > 2 && c > 1 && mc.n_beta > 2) {
    loss_columns(w, m, 3, false);
    loss_columns(w, m, 3, true);
  }

  // Plot buffers and winding-generation words.
  w.binary([&](Fields& f) { f.l32(m.model_file->kept_flag); });
  grf::PlotBuffers& plots = *m.plot_buffers;
  for (std::size_t j = 0; j < grf::PlotBuffers::kBuffers; ++j) {
    w.binary([&](Fields& f) { f.i32(plots.counts[j]); });
    w.bound(plots.counts[j], INT32_MIN, grf::PlotBuffers::kCapacity, "plot buffer count");
    clear_behind(w, plots.values[j], plots.counts[j]);
    w.binary([&](Fields& f) { f.f32s(first(plots.values[j], plots.counts[j])); });
  }
  w.binary([&](Fields& f) {
    f.i32(mp.tot_num_slot);
    f.i32(mp.wdg_gen_word);
  });
  w.binary([&](Fields& f) {
    f.i32(mp.num_wdg_layers);
    f.i32(mp.num_coil_sides);
  });
  w.binary([&](Fields& f) {
    f.i32(mp.num_slots_gen);
    f.i32(mp.num_phases);
  });

  // Second copy of the template history: all 100 slots in the reduced layout.
  model::CadParamHistory& history = *m.cad_history;
  for (std::size_t j = 0; j < history.slots.size(); ++j)
    history.slots.update(j, [&](model::CadParamHistory::Slot& slot) { history_reduced(w, slot); });
  for (std::size_t j = 0; j < history.slots.size(); ++j)
    history.slots.update(j, [](auto& slot) -> auto& { return slot.entry; },
                         [&](std::int32_t& entry) { w.binary([&](Fields& f) { f.i32(entry); }); });
  if (reading) clear_history_selection(history);

  // Thermal and mechanical words.
  model::MechMaterialSets& mech = *m.mech_materials;
  model::ThermMaterialTable& therm = *m.therm_materials;
  w.binary([&](Fields& f) { f.i32(m.control->model_part_idx); });
  for (std::size_t j = 0; j < model::kMaterialSets; ++j) reals(w, {&therm.further[2][j]});
  for (std::size_t j = 0; j < 2; ++j) {
    w.binary([&](Fields& f) { f.i32(mech.analysis_words[j]); });
    reals(w, {&therm.menu_pair[j]});
  }
  w.binary([&](Fields& f) { f.i32(m.model_file->kept_word); });
  for (std::size_t j = 0; j < model::kMaterialSets; ++j) {
    reals(w, {&mech.material_array[j]});
    reals(w, {&therm.temperature[j]});
  }
  model::ModelDb& d = *m.db;
  model::SeTable& se = d.se_table;
  w.binary([&](Fields& f) { superelement_expansion_values(f, se); });
  mech_node_list_records(w, *m.mech_nodes);
  float therm_value_1 = m.control->ctrl_word_block.real(kWordThermValue1);
  float therm_value_2 = m.control->ctrl_word_block.real(kWordThermValue2);
  reals(w, {&therm.menu_scalars[0], &therm.menu_scalars[1]});
  reals(w, {&therm_value_2, &therm.menu_scalars[2], &therm.menu_scalars[3]});
  reals(w, {&therm.menu_scalar_5, &therm_value_1});
  reals(w, {&therm.menu_words[0], &therm.menu_words[1]});
  if (reading) {
    m.control->ctrl_word_block.set_real(kWordThermValue1, therm_value_1);
    m.control->ctrl_word_block.set_real(kWordThermValue2, therm_value_2);
  }
  w.binary([&](Fields& f) { f.f32s(keys(se.fill_factor, se.hwm)); });
  model::EleTable& el = d.ele_table;
  w.binary([&](Fields& f) { f.f32s(keys(el.loss_word, el.hwm)); });
  mech_se_list_records(w, *m.mech_se);
  calc::MultiPosTab& pos = *m.multi_pos;
  w.binary([&](Fields& f) { f.l32(pos.results_valid); });
  for (std::size_t i = 1; i <= model::kMaxCurves; ++i) {
    bool ok = k.mck_loss_ok[i];
    w.binary([&](Fields& f) { f.l32(ok); });
    k.mck_loss_ok[i] = ok;
  }
  reals(w, {&mc.loss_engine_factor});
  w.binary([&](Fields& f) { f.l32(mc.loss_pm_flag); });
  reals(w, {&m.motor_sim->sim_value});
  model::TemplateState& tpl = *m.templates;
  w.binary([&](Fields& f) { f.l32(tpl.tpl_flag); });

  // Magnet element lists and the magnet layer of the loss arrays.
  calc::LossLists& l = *m.loss_lists;
  w.binary([&](Fields& f) { f.i32(l.magnet_se_count); });
  w.bound(l.magnet_se_count, INT32_MIN, calc::kMaxMagnetSe, "number of magnets");
  const std::size_t magnets = count(l.magnet_se_count);
  w.binary([&](Fields& f) { f.i32s(std::span<std::int32_t>(l.magnet_ele_count).first(magnets)); });
  for (std::size_t j = 0; j < magnets; ++j)
    w.bound(l.magnet_ele_count[j], INT32_MIN, calc::kMaxMagnetSeElements,
            "number of magnet elements");
  w.binary([&](Fields& f) { f.i32(l.magnet_ele_next); });
  for (int j = 1; j <= static_cast<int>(magnets); ++j) {
    int e = l.magnet_ele_count[static_cast<std::size_t>(j - 1)];
    w.binary([&](Fields& f) {
      for (int i = 1; i <= e; ++i) f.i32(l.magnet_ele_key[calc::LossLists::magnet_cell(j, i)]);
    });
    w.binary([&](Fields& f) {
      for (int i = 1; i <= e; ++i) f.i32(l.magnet_ele_index[calc::LossLists::magnet_cell(j, i)]);
    });
  }
  // The file keeps the magnets' elements, not their superelements, which the runs take the
  // magnets by: they come from the elements read.
  if (reading) calc::magnet_ses_of_listed_elements(l, m.db->ele_table);
  calc::LossArrays& arrays = *m.loss_arrays;
  if (reading && magnets > 0) {
    int nmag = calc::magnet_index_extent(l);
    int numel = std::max(d.db_counters[model::NUMEL], 0);
    try {
      arrays.el_magn_induction_1.release();
      arrays.el_magn_induction_2.release();
      arrays.el_magn_induction_1.allocate(nmag, std::max(c, 0) + 1, 1, 3);
      arrays.el_magn_induction_2.allocate(nmag, std::max(c, 0) + 1, 1, 3);
    } catch (const std::exception&) {
      w.stop(Abort::Refused, "not enough memory for the magnet loss arrays of " +
                                 std::to_string(numel) + " elements");
    }
    *m.replace_magnet_arrays = true;
  }
  if (c > 1) magnet_loss_columns(w, m);

  // Per-element and per-winding words, groups, release number.
  MachineParam& machine = mp;
  w.binary([&](Fields& f) { f.i32s(first(machine.wdg_geo_words, 4)); });
  w.binary([&](Fields& f) {
    f.i32(machine.pm_drive_word);
    f.i32(machine.wdg_geo_words[4]);
  });
  w.binary([&](Fields& f) { f.i32(machine.wdg_geo_words[5]); });
  w.binary([&](Fields& f) { f.f32s(keys(el.loss_density, el.hwm)); });
  for (std::size_t j = 0; j < history.slots.size(); ++j)
    history.slots.update(j, [&](model::CadParamHistory::Slot& slot) { history_complete(w, slot); });
  if (reading) clear_history_selection(history);

  // The current amplitudes, one per winding by its place among the windings in use (the
  // amplitudes in memory follow the entries of the run's list, which the file keeps after the
  // torque curve, as files of earlier releases did not).
  std::int32_t windings = d.db_counters[model::NUMWB];
  calc::MultiWdgTab& wdg = *m.multi_wdg;
  std::vector<float> by_place;
  if (!reading) by_place = calc::amplitudes_by_place(wdg, d.wb_table, windings);
  w.binary([&](Fields& f) {
    f.i32(windings);
    w.bound(windings, INT32_MIN, static_cast<std::int64_t>(wdg.amplitude.size()),
            "number of windings");
    if (reading) by_place.assign(count(windings), 0.0f);
    if (!by_place.empty()) f.f32s(by_place);
  });
  if (reading) calc::set_amplitudes_by_place(wdg, d.wb_table, by_place);
  w.binary([&](Fields& f) { f.f32s(keys(el.ts_word, el.hwm)); });
  model::WbTable& wb = d.wb_table;
  const std::size_t wslots = count(wb.hwm);
  w.binary([&](Fields& f) {
    for (std::size_t i = 1; i <= wslots; ++i) {
      f.i16(wb.ext_src_words[i][0]);
      f.i16(wb.ext_src_words[i][1]);
      f.f32s(wb.ext_src_values[i]);
    }
  });
  w.binary([&](Fields& f) {
    for (std::size_t i = 1; i <= wslots; ++i) {
      f.i16(wb.cage_count[i]);
      f.f32s(wb.cage_values[i]);
    }
  });
  w.binary([&](Fields& f) { f.i16s(keys(wb.group, wb.hwm)); });
  model::GrpTable& grp = d.grp_table;
  w.binary([&](Fields& f) {
    f.i32(grp.count);
    f.i32(grp.cursor);
    f.i32(grp.hwm);
    f.i32s(grp.words);
  });
  w.bound(grp.count, 0, model::kMaxGroups, "group count");
  w.bound(grp.cursor, 0, model::kMaxGroups, "group cursor");
  w.bound(grp.hwm, 0, model::kMaxGroups, "group high-water mark");
  w.binary([&](Fields& f) {
    for (std::size_t g = 1; g <= count(grp.hwm); ++g) {
      f.flag(grp.flag[g]);
      f.text(grp.name[g]);
      f.i16(grp.number[g]);
      f.i16(grp.type[g]);
    }
  });
  reals(w, {&machine.sl_radius});

  std::int32_t release = 0;
  if (!reading) {
    int status = 0;
    quelm_version(release, status);
    if (status != 0) release = 0;
  }
  w.binary([&](Fields& f) { f.i32(release); });
  if (reading && release > kReleaseNumber)
    w.stop(Abort::Refused, "it was written by the newer release " + std::to_string(release));
}

void walk_torque_curve(Walker& w, ModelImage& m) {
  calc::StoredTorqueCurve& curve = m.multi_pos->stored_torque;
  w.binary([&](Fields& f) { f.i32s(curve.counts); });
  w.bound(curve.counts[0], 0, calc::kMaxPositions, "torque curve count");
  w.bound(curve.counts[1], 0, calc::kMaxPositions, "torque curve count");
  if (curve.counts[0] > 0) w.binary([&](Fields& f) { f.f32s(first(curve.values, curve.counts[0])); });
}

namespace {

// The largest key of the table that an entry of the run's list of this kind names.
std::int64_t run_key_capacity(std::int32_t kind) {
  switch (kind) {
    case calc::kSrcNodes: return model::kMaxNodes;
    case calc::kSrcElement: return model::kMaxElements;
    case calc::kSrcSuperelement: return model::kMaxSuperelements;
    case calc::kSrcSubregion: return model::kMaxSubregions;
    case calc::kSrcWinding: return model::kMaxWindings;
    default: return model::kMaxNodes;  // the largest table
  }
}

}  // namespace

void walk_run_list(Walker& w, ModelImage& m) {
  if (!w.binary_form()) return;
  calc::MultiWdgTab& t = *m.multi_wdg;
  if (!w.reading() && t.key_count <= 0) return;
  std::int32_t entries = std::min(t.key_count, calc::kMaxRunWindings);
  std::int32_t per_position = std::clamp(t.count_pos, 0, calc::kMaxRunWindings);
  w.binary([&](Fields& f) {
    f.i32(entries);
    w.bound(entries, 1, calc::kMaxRunWindings, "number of entries of the run's list");
    f.i32(per_position);
    w.bound(per_position, 0, calc::kMaxRunWindings, "number of the run's entries per position");
    for (std::size_t i = 0; i < count(entries); ++i) {
      f.i32(t.kind[i]);
      f.i32(t.keys[i]);
      w.bound(t.keys[i], -run_key_capacity(t.kind[i]), run_key_capacity(t.kind[i]),
              "key of the run's list");
      f.f32(t.amplitude[i]);
      f.f32(t.phases[i]);
    }
  });
  if (w.reading()) {
    t.key_count = entries;
    t.count_pos = per_position;
  }
}

void walk_model_file(Walker& w, ModelImage& m) {
  // A file of an earlier release ends before the stored torque curve: the model it holds has
  // none.
  if (w.reading()) m.multi_pos->stored_torque = calc::StoredTorqueCurve{};
  // The magnet segment's width and length are the file's, and a file that holds none (the
  // ASCII form, one of an earlier release) gives the values of a program started anew, not
  // those of the model held before; so do the findings of that model's magnet scan (the
  // binary form keeps its relative magnet length, the next scan finds the rest), which a
  // magnet-loss evaluation would otherwise take for the width; and so do the magnets a run
  // listed for its losses, whose element keys are those of the model held before.
  if (w.reading()) {
    m.magnet->seg_width = 0.0f;
    m.control->ctrl_word_block.set_real(kWordMagnLength, kMagnLengthStart);
    *m.magnet_scan = model::MagnetScan{};
    calc::LossLists& lists = *m.loss_lists;
    lists.magnet_se_count = 0;
    lists.magnet_se_keys.fill(0);
    lists.magnet_ele_count.fill(0);
    lists.magnet_ele_next = 0;
    // The file keeps the points of the force paths, not the definitions they were laid from:
    // those in memory belong to the model held before (or to a script run on it), and a run
    // that rebuilt the paths from them would lay that model's paths on this one.
    *m.force_paths = calc::ForcePathTab{};
  }
  // Where a file may end: the older layout after the database, the ASCII form and binary
  // files of earlier releases after the second calculation group, binary files of earlier
  // releases after the release number, a model without a run list after the torque curve.
  walk_header(w, m);
  walk_tables(w, m, TurnsStyle::ModelFile);
  w.end_point("the database records");
  walk_calc_first(w, m);
  walk_parameter_tables(w, m);
  walk_calc_second(w, m);
  w.end_point("the second group of calculation records");
  walk_closing(w, m);
  w.end_point("the release number");
  walk_torque_curve(w, m);
  w.end_point("the stored torque curve");
  walk_run_list(w, m);
}

}  // namespace quelm::store::mf
