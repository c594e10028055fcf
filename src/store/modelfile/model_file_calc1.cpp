// The calculation-state records of the model file, first group: template markers and entry
// list, magnet, iron-loss and conductor data, identification grid, template history (first
// part), the thinned loss positions, the load and no-load position results and the control
// words up to the solver control.
#include <algorithm>
#include <cmath>
#include <string>

#include "store/modelfile/model_file_walk.h"
#include "model/db/model_scans.h"

namespace quelm::store::mf {

namespace {

// Moves calculation state between memory and the model file in one walk that serves both
// directions: the Walker knows whether it reads or writes, so the order of the calls is the file
// layout. walk_calc_first decides whether the large block of layout 751 is present, and
// layout751_block walks it, using the helpers for history slots and material sets. Array lengths
// are walked before the arrays they size, and mostly checked and used to clear old entries first.
// The winding count comes from the database, whose records must therefore be walked earlier.
void history_first_part(Walker& w, model::CadParamHistory::Slot& s) {
  w.record("(   I10 )", [&](Fields& f) { f.i32(s.group); });
  w.record("( A15 )", [&](Fields& f) { f.text(s.name); });
  w.record("( A80 )", [&](Fields& f) { f.text(s.text); });
  w.record("( A40 )", [&](Fields& f) { f.text(s.text_1); });
  w.record("( A40 )", [&](Fields& f) { f.text(s.text_2); });
  w.record("( 3(I10) )", [&](Fields& f) { f.i32s(first(s.ints, 3)); });
  w.record("( 3(G15.7) )", [&](Fields& f) { f.f32s(first(s.reals, 3)); });
  w.record("( 3(A40) )", [&](Fields& f) {
    for (int k = 0; k < 3; ++k) f.text(s.count_labels[static_cast<std::size_t>(k)]);
  });
  w.record("( 5(G15.7) )", [&](Fields& f) { f.f32s(first(s.values, 17)); });
  w.record("( 3(A40) )", [&](Fields& f) {
    for (int k = 0; k < 17; ++k) f.text(s.labels[static_cast<std::size_t>(k)]);
  });
}

// Conductor data and iron-loss coefficients of set k (1 or 2); both sets also carry cw[3].
void conductor_and_iron_set(Walker& w, ModelImage& m, int k) {
  model::FeLossCoeffs& fe = *m.fe_loss;
  model::CuLossParams& cu = *m.cu_loss;
  model::McKeyCurves& curves = *m.mc_key_curves;
  w.record("( 3(G15.7) )", [&](Fields& f) {
    f.f32(cu.culength[k]);
    f.f32(cu.cufilfact[k]);
    f.f32(cu.cuconduct[k]);
  });
  // Four values meet a format of three per line, so by the Fortran rule the format starts again
  // and cw[3] stands on a second line. Set 2 is walked after set 1, so on reading its copy of
  // cw[3] is the one that remains.
  w.record("( 3(G15.7) )", [&](Fields& f) {
    f.f32(fe.cw[k]);
    f.f32(fe.ch[k]);
    f.f32(curves.mck_fillf[k]);
    f.f32(fe.cw[3]);
  });
  w.record("( 3(G15.7) )", [&](Fields& f) {
    f.f32(cu.numlayers[k]);
    f.f32(cu.conheight[k]);
    f.f32(cu.contemp[k]);
  });
}

// The records that layout 751 added, from the template markers to the second copy of the
// loss result: read only from files of later layouts.
void layout751_block(Walker& w, ModelImage& m) {
  model::TemplateState& tpl = *m.templates;
  model::TplEntryList& list = *m.tpl_entries;
  calc::MultiCtrl& mc = *m.multi_ctrl;
  model::FeLossCoeffs& fe = *m.fe_loss;
  model::CuLossParams& cu = *m.cu_loss;
  model::McKeyCurves& curves = *m.mc_key_curves;
  CtrlWordBlock& words = m.control->ctrl_word_block;
  model::MagnetDefaults& mag = *m.magnet;
  io::ModelFileState& mf = *m.model_file;
  auto& counters = m.db->db_counters;

  // Template markers and template entry list.
  w.record("( I10,I10 )", [&](Fields& f) { f.i32s(m.ndchn->tpl.stator_rotor_present); });
  w.record("( 3(I10) )", [&](Fields& f) {
    f.i32(list.list_word);
    f.i32(list.n_high);
    f.i32(list.further_word);
  });
  // n_high is an index, not a count: 4 means entries 0 to 4, five in all, and -1 means an empty
  // list. That is why the limit is one below the capacity and the length below is n_high + 1.
  w.bound(list.n_high, INT32_MIN, model::kMaxTplEntries - 1, "highest template entry");
  const std::size_t entries = count(list.n_high + 1);
  clear_behind(w, list.entries, list.n_high + 1);
  auto entry = [&](std::size_t k) -> model::TplEntryList::Entry& { return list.entries[k]; };
  // The list is stored by column, not by entry: the coordinates of the whole list first, then its
  // codes in several records, then the names. Reading can therefore fill an entry only piece by
  // piece, and the number of entries must be settled before the first column.
  w.record("( 2(G15.7) )", [&](Fields& f) {
    for (std::size_t k = 0; k < entries; ++k) {
      f.f32(entry(k).x);
      f.f32(entry(k).y);
    }
  });
  w.record("( I10,I10 )", [&](Fields& f) {
    for (std::size_t k = 0; k < entries; ++k) {
      f.i32(entry(k).codes[0]);
      f.i32(entry(k).codes[1]);
    }
  });
  // These words have no count of their own in the file. Their number is the winding counter of the
  // database, so a wrong counter would shift everything that follows. The counter loop starts at
  // 1, the array at 0.
  w.record("( I10,I10 )", [&](Fields& f) {
    for (std::size_t k = 1; k <= count(counters[model::NUMWB]); ++k) {
      f.i32(tpl.winding_words[k - 1][0]);
      f.i32(tpl.winding_words[k - 1][1]);
    }
  });
  // Codes 2 and 3 take a record each, with two entries to a line, while codes 0 and 1 above share
  // one record as pairs.
  for (std::size_t code : {2u, 3u}) {
    w.record("( I10,I10 )", [&](Fields& f) {
      for (std::size_t k = 0; k < entries; ++k) f.i32(entry(k).codes[code]);
    });
  }
  w.record("(   I10 )", [&](Fields& f) {
    for (std::size_t k = 0; k < entries; ++k) f.i32(entry(k).codes[4]);
  });
  w.record("( A10 )", [&](Fields& f) {
    for (std::size_t k = 0; k < entries; ++k) f.text(entry(k).name);
  });
  // Unlike the columns above, the row values get one record per entry, so an empty list leaves no
  // record here.
  for (std::size_t k = 0; k < entries; ++k)
    w.record("( 7(G15.7) )", [&](Fields& f) { f.f32s(entry(k).row); });
  w.record("( 7(G15.7) )", [&](Fields& f) { f.f32s(m.motor_sim->pm_values); });

  // Machine, magnet and loss data, set 1.
  w.record("( G15.7 )", [&](Fields& f) { f.f32(m.machine->fc_radius); });
  w.record("( 2(G15.7) )", [&](Fields& f) { f.f32s(m.ndchn->tpl.airgap_corner_words); });
  // Control words are reached through real() and set_real(), not by reference. The value goes
  // through a local, which is written from when saving and stored back only when reading. The
  // other control words of this walk follow the same pattern.
  float relperm = words.real(model::kWordMagnetPerm);
  w.record("( 4(G15.7) )", [&](Fields& f) {
    f.f32(mag.remanence);
    f.f32(relperm);
    f.f32(mag.curve_words[0]);
    f.f32(mag.curve_words[1]);
  });
  if (w.reading()) words.set_real(model::kWordMagnetPerm, relperm);
  w.record("( 4(I10) )", [&](Fields& f) { f.i32(mag.kept_word); });
  w.record("( 4(G15.7) )", [&](Fields& f) {
    f.f32(fe.cw[4]);
    f.f32(fe.basfreq[1]);
    f.f32(fe.basind[1]);
    f.f32(fe.spweight[1]);
  });
  conductor_and_iron_set(w, m, 1);
  w.record("( 2(G15.7) )", [&](Fields& f) { f.f32s(mc.fast_words); });
  float magn_temp = words.real(kWordMagnTemp);
  w.record("( 3(G15.7) )", [&](Fields& f) {
    f.f32(magn_temp);
    f.f32(mag.temcoefbr);
    f.f32(fe.basind[6]);
  });
  if (w.reading()) words.set_real(kWordMagnTemp, magn_temp);

  // Identification grid.
  calc::IdentGrid& grid = *m.ident_grid;
  w.record("( 3(I10) )", [&](Fields& f) {
    f.i32(mc.n_cur);
    f.i32(mc.n_beta);
    f.i32(mc.num_windings);
  });
  // The lower limit admits zero and negative counts, which stand for an empty grid; only the upper
  // limit protects the fixed tables. Both checks come before the counts are used as lengths.
  w.bound(mc.n_cur, INT32_MIN, calc::kMaxGridCurrents, "number of grid currents");
  w.bound(mc.n_beta, INT32_MIN, calc::kMaxGridAngles, "number of grid angles");
  clear_behind(w, grid.currents, mc.n_cur);
  clear_behind(w, grid.magnet_flux, mc.n_cur);
  clear_behind(w, grid.angles, mc.n_beta);
  // The tables are cleared in two steps. With 3 currents and 5 angles, the rows from index 3 on
  // are cleared first, then columns 5 and up within rows 0 to 2, so no value of an earlier, larger
  // grid remains.
  for (auto* table : {&grid.ld, &grid.lq}) {
    clear_behind(w, *table, mc.n_cur);
    for (std::size_t i = 0; i < count(mc.n_cur); ++i) clear_behind(w, (*table)[i], mc.n_beta);
  }
  w.record("( 8(G15.7))", [&](Fields& f) { f.f32s(first(grid.currents, mc.n_cur)); });
  w.record("( 8(G15.7))", [&](Fields& f) { f.f32s(first(grid.magnet_flux, mc.n_cur)); });
  w.record("( 8(G15.7))", [&](Fields& f) { f.f32s(first(grid.angles, mc.n_beta)); });
  // The two tables alternate by current: with two currents the order is ld[0], lq[0], ld[1],
  // lq[1]. Walking one table completely before the other would give a different file.
  for (std::size_t i = 0; i < count(mc.n_cur); ++i) {
    w.record("( 8(G15.7))", [&](Fields& f) { f.f32s(first(grid.ld[i], mc.n_beta)); });
    w.record("( 8(G15.7))", [&](Fields& f) { f.f32s(first(grid.lq[i], mc.n_beta)); });
  }
  w.record("( 3(G15.7) )", [&](Fields& f) {
    f.f32(fe.hyscoef[1]);
    f.f32(fe.edycoef[1]);
    f.f32(fe.indcoef[1]);
  });

  // Template history, first part: slots 1 to 6.
  model::CadParamHistory& history = *m.cad_history;
  for (std::size_t k = 0; k < 6; ++k)
    history.slots.update(k, [&](model::CadParamHistory::Slot& s) { history_first_part(w, s); });

  // Further loss, magnet and plot data.
  w.record("(G15.7,I10)", [&](Fields& f) {
    f.f32(mag.temcoefhc);
    f.i32(mc.result_file_word);
  });
  float magnet_weight = words.real(kWordMagnWeight);
  w.record("( 2(G15.7) )", [&](Fields& f) {
    f.f32(cu.conductor_word);
    f.f32(magnet_weight);
  });
  if (w.reading()) words.set_real(kWordMagnWeight, magnet_weight);
  w.record("( 2(G15.7) )", [&](Fields& f) {
    f.f32(fe.basind[4]);
    f.f32(fe.basind[5]);
  });
  // The entry word is not part of history_first_part and follows here on its own, for the first
  // five slots only. The closing records of the binary form carry it for the complete history.
  for (std::size_t k = 0; k < 5; ++k)
    history.slots.update(k, [](auto& s) -> auto& { return s.entry; }, [&](std::int32_t& word) {
      w.record("(   I10 )", [&](Fields& f) { f.i32(word); });
    });
  // spweight[1] has already passed with the base values of set 1. Both copies are written from the
  // same field, and on reading this later one remains.
  w.record("( 2(G15.7) )", [&](Fields& f) {
    f.f32(fe.spweight[1]);
    f.f32(fe.fillfact[1]);
  });
  w.record("( 2(G15.7) )", [&](Fields& f) {
    f.f32(fe.spweight[2]);
    f.f32(fe.fillfact[2]);
  });
  w.record("( 3(G15.7) )", [&](Fields& f) {
    f.f32(fe.hyscoef[2]);
    f.f32(fe.edycoef[2]);
    f.f32(fe.indcoef[2]);
  });
  w.record("( 2(G15.7) )", [&](Fields& f) {
    f.f32(fe.basfreq[2]);
    f.f32(fe.basind[2]);
  });
  w.record("( 3(G15.7) )", [&](Fields& f) {
    f.f32(fe.cw[2]);
    f.f32(fe.ch[2]);
    f.f32(curves.mck_fillf[2]);
  });
  float magncond = words.real(kWordMagnCond);
  w.record("( 2(G15.7) )", [&](Fields& f) {
    f.f32(magncond);
    f.f32(cu.model_file_value);
  });
  if (w.reading()) words.set_real(kWordMagnCond, magncond);
  w.record("( G15.7 )", [&](Fields& f) { f.f32(mc.ldlq_table_word); });
  // The ASCII form holds P1, P2, P3 in place of X1, X2, X3. X3 is the relative magnet length
  // of the last magnet scan (1 before a scan found magnets, and in every file written before
  // the scan's length was kept there).
  auto& p = mf.reserved_floats;
  w.record("( 4(G15.7) )", [&](Fields& f) {
    // Both forms hold four values here, so the record keeps its shape. When the ASCII form is
    // read, the three fields of the binary branch are not touched, and the magnet length stays at
    // the start value that walk_model_file gave it.
    if (w.binary_form()) {
      f.f32(tpl.sheet_word);
      f.f32(mf.kept_real);
      f.f32(m.magnet_scan->length);
    } else {
      f.f32(p[0]);
      f.f32(p[1]);
      f.f32(p[2]);
    }
    f.f32(m.results->loss_result);
  });
  w.record("( 3(G15.7) )", [&](Fields& f) { f.f32s(m.results->move_losses); });
  // The same reserved values are written several times over. On reading, each record overwrites
  // the one before it, but none can be left out, since the records after it would then be read
  // from the wrong place.
  w.record("( 5(G15.7) )", [&](Fields& f) { f.f32s(p); });
  w.record("( 2(G15.7) )", [&](Fields& f) { f.f32s(std::span<float>(p).first(2)); });
  w.record("( I10,I10 )", [&](Fields& f) { f.i32s(mf.reserved_ints); });
  w.record("( 5(G15.7) )", [&](Fields& f) { f.f32s(p); });
  w.record("( 5(G15.7) )", [&](Fields& f) { f.f32s(p); });

  // Multi-position loss positions (binary only).
  calc::LossLists& loss = *m.loss_lists;
  // The number of positions in the file, which can be smaller than the number in memory because
  // long lists are thinned on writing. A list without positions is written as -1, and reading
  // turns that into 0.
  std::int32_t stored = 0;
  std::array<float, calc::kMaxPositions + 1> kept_positions{};
  if (!w.reading()) {
    w.bound(loss.loss_pos_count, INT32_MIN, calc::kMaxPositions, "number of loss positions");
    LossThinning thin = loss_thinning(loss.loss_pos_count);
    w.bound(thin.stored, INT32_MIN, calc::kMaxPositions, "number of stored loss positions");
    stored = thin.stored > 0 ? thin.stored : -1;
    // Index 0 is included, so stored + 1 values are picked. With 50 stored positions and a step of
    // 2, indexes 0, 2, 4 and so on up to 100 are taken. They go into a separate array because the
    // model must keep its full list after a save.
    for (int j = 0; j <= thin.stored; ++j)
      kept_positions[static_cast<std::size_t>(j)] =
          loss.loss_pos_table[static_cast<std::size_t>(j * thin.step)];
  }
  w.binary([&](Fields& f) { f.i32(stored); });
  // The count read becomes the model's own count, since a thinned list is complete as far as the
  // loaded model is concerned. Writing leaves loss_pos_count as it was. This must precede the call
  // below, which works out how many positions the loss records hold.
  if (w.reading() && w.walks_binary_records()) {
    w.bound(stored, INT32_MIN, calc::kMaxPositions, "number of stored loss positions");
    loss.loss_pos_count = std::max(stored, 0);
  }
  const int c = stored_loss_positions(w, m);
  // The table holds c + 1 values, index 0 included. With one position or none the file has no
  // table, so it is cleared from the start.
  clear_behind(w, loss.loss_pos_table, c > 1 ? c + 1 : 0);
  if (w.binary_form() && c > 1) {
    // The loss arrays must have their size before loss_columns reads into them, here and in the
    // later calls.
    if (w.reading()) allocate_read_loss_arrays(w, m, c);
    // Reading fills the model's table directly, while writing takes the thinned copy made above.
    // The choice binds a reference, so both arrays must be of the same type.
    auto& values = w.reading() ? loss.loss_pos_table : kept_positions;
    w.binary([&](Fields& f) {
      f.f32s(std::span<float>(values).first(static_cast<std::size_t>(c) + 1));
    });
    // The first layer of the loss arrays is walked in two passes. The second, with true as the
    // last argument, comes only after the load and no-load results, and the two cannot be joined
    // without changing the file.
    loss_columns(w, m, 1, false);
  }

  // Load position results (binary only).
  calc::MultiPosTab& pos = *m.multi_pos;
  calc::PosResultTables& res = pos.results;
  calc::MultiWdgTab& wdg = *m.multi_wdg;
  w.binary([&](Fields& f) {
    f.i32(pos.load_pos_count);
    f.i32(mc.pos_wdg_count);
  });
  // Only the binary form carries these counts, so only there is there something to check before
  // they are used as lengths.
  if (w.binary_form()) {
    w.bound(pos.load_pos_count, INT32_MIN, calc::kMaxPositions, "number of load positions");
    w.bound(mc.pos_wdg_count, INT32_MIN, calc::kMaxPosWindings, "number of position windings");
  }
  const int load = pos.load_pos_count;
  clear_behind(w, res.pos_value, w.binary_form() && load > 1 ? load : 0);
  const std::size_t wdgs = count(mc.pos_wdg_count);
  // The position curves belong to one grid point, that of the last current and the last angle.
  // With 4 currents and 3 angles it is (4, 3); without a grid both indexes become 1, because the
  // grids count from 1.
  const int ic = std::max(mc.n_cur, 1);
  const int ib = std::max(mc.n_beta, 1);
  auto positions = [](std::span<float> v, std::size_t at, int n) {
    return std::span<float>(v).subspan(at, count(n));
  };
  if (w.binary_form() && load > 1) {
    w.binary([&](Fields& f) { f.f32s(first(res.pos_value, load)); });
    // Each quantity goes through a temporary column: writing collects it value by value with at(),
    // reading copies it to the place that positions() returns for the chosen grid point. A single
    // position is not stored as a curve, hence the test for more than one.
    for (calc::RunGrid* table : {&res.pos_torque, &res.force1_grid, &res.force2_grid}) {
      std::vector<float> column(count(load));
      if (!w.reading())
        for (int i = 1; i <= load; ++i) column[static_cast<std::size_t>(i - 1)] = table->at(i, 1, ic, ib);
      w.binary([&](Fields& f) { f.f32s(column); });
      if (w.reading()) std::ranges::copy(column, table->positions(load, 1, ic, ib).begin());
    }
    for (std::size_t k = 1; k <= wdgs; ++k) {
      int wk = static_cast<int>(k);
      std::vector<float> column(count(load));
      if (!w.reading())
        for (int i = 1; i <= load; ++i)
          column[static_cast<std::size_t>(i - 1)] = res.flux_grid.at(i, wk, ic, ib);
      w.binary([&](Fields& f) { f.f32s(column); });
      // A column of zeros does not bring an empty flux grid into being. Once the grid holds
      // something, zeros are copied as well, because they have to replace what is there.
      if (w.reading() &&
          (!res.flux_grid.empty() ||
           std::any_of(column.begin(), column.end(), [](float v) { return v != 0.0f; })))
        std::ranges::copy(column, res.flux_grid.positions(load, wk, ic, ib).begin());
      // wdg_index gives the place of a winding's first position, and its further positions follow
      // without a gap, so one span covers the whole curve.
      w.binary([&](Fields& f) { f.f32s(positions(res.q1, res.wdg_index(1, wk), load)); });
      w.binary([&](Fields& f) { f.f32s(positions(res.q2, res.wdg_index(1, wk), load)); });
    }
    w.binary([&](Fields& f) { f.i32s(std::span<std::int32_t>(wdg.keys).first(wdgs)); });
  }

  // No-load position results (binary only).
  w.binary([&](Fields& f) { f.i32(pos.noload_pos_count); });
  if (w.binary_form())
    w.bound(pos.noload_pos_count, INT32_MIN, calc::kMaxPositions, "number of no-load positions");
  const int noload = pos.noload_pos_count;
  // With one no-load position or none, or in the ASCII form, the length is 0 and the columns are
  // cleared completely instead of keeping the curves of the model held before.
  for (auto& a : res.noload) clear_behind(w, a, w.binary_form() && noload > 1 ? noload : 0);
  if (w.binary_form() && noload > 1) {
    for (auto& a : res.noload) w.binary([&](Fields& f) { f.f32s(first(a, noload)); });
    for (std::size_t k = 1; k <= wdgs; ++k) {
      int wk = static_cast<int>(k);
      w.binary([&](Fields& f) { f.f32s(positions(res.q3, res.wdg_index(1, wk), noload)); });
      // q1 is also part of the load results. If a file has 30 load and 20 no-load positions, the
      // first 20 values of each winding are read twice, and both copies were written from the same
      // array.
      w.binary([&](Fields& f) { f.f32s(positions(res.q1, res.wdg_index(1, wk), noload)); });
    }
    // The winding keys are repeated because either group of results can be missing: a file with
    // no-load curves alone has no other copy in this block.
    w.binary([&](Fields& f) { f.i32s(std::span<std::int32_t>(wdg.keys).first(wdgs)); });
  }

  // Loss values and control words (binary only).
  if (w.binary_form() && c > 1) loss_columns(w, m, 1, true);
  w.binary([&](Fields& f) {
    f.f32(mc.move_step_word);
    f.f32(mc.pm_factor);
  });
  w.binary([&](Fields& f) { f.f32(mc.mp_control_word); });

  // Template history, second part; coil reference points; conductor and iron-loss set 2.
  for (std::size_t k = 0; k < 6; ++k) {
    // Completes what history_first_part began: that one walks values and labels 0 to 16, this one
    // the 13 from index 17 to 29, which makes 30. Changing one split means changing the other.
    history.slots.update(k, [&](model::CadParamHistory::Slot& s) {
      w.record("( 5(G15.7) )",
               [&](Fields& f) { f.f32s(std::span<float>(s.values).subspan(17, 13)); });
      w.record("( 3(A40) )", [&](Fields& f) {
        for (std::size_t j = 17; j < 30; ++j) f.text(s.labels[j]);
      });
    });
  }
  model::CoilRefPoints& coil = m.windings->coil_ref_points;
  w.record("( 7(G15.7) )", [&](Fields& f) { f.f32s(coil.x_first); });
  w.record("( 7(G15.7) )", [&](Fields& f) { f.f32s(coil.y_first); });
  conductor_and_iron_set(w, m, 2);

  // Movement, plot and solver control (binary only).
  if (!w.reading()) mc.movement_flag = false;
  w.binary([&](Fields& f) { f.l32(mc.movement_flag); });
  w.binary([&](Fields& f) { f.f32s(wdg.position_values); });
  // The second copy of the loss result. In the binary form it is read after the one beside the
  // reserved values and so is the one that remains.
  w.binary([&](Fields& f) { f.f32(m.results->loss_result); });
}

}  // namespace

// Expects the database records to have been walked, since lengths in the block come from there.
// The block is left out in one case only, reading a binary file of layout 750 or lower; a write
// always produces it, and an ASCII file is always expected to contain it.
void walk_calc_first(Walker& w, ModelImage& m) {
  calc::MultiCtrl& mc = *m.multi_ctrl;
  model::MagnetDefaults& mag = *m.magnet;
  if (w.reading() && w.binary_form() && w.layout <= 750) {
    // The count must be reset although the block is skipped: the closing walk derives its loss
    // columns from the number of stored positions, and a count left from the model held before
    // would make it look for columns that the file does not have.
    m.loss_lists->loss_pos_count = 0;  // the file holds no loss positions
    clear_behind(w, m.loss_lists->loss_pos_table, 0);
  } else {
    layout751_block(w, m);
  }

  w.binary([&](Fields& f) { f.i32(mc.mp_loss_word); });
  grf::FluxLineParam& lines = *m.flux_lines;
  w.binary([&](Fields& f) {
    f.i32(lines.num_flines);
    f.i32(lines.line_density);
  });
  w.binary([&](Fields& f) { f.i32s(lines.words); });
  w.binary([&](Fields& f) {
    f.i32(lines.contour_word);
    f.i32(lines.word_3);
  });
  w.binary([&](Fields& f) { f.f32(m.fe_contr->st_size_move); });
  // The magnet-loss data: the segment width and axial length (0 in files written before they
  // were kept there: the width as before it is given or found; a length not positive becomes
  // the iron length with the machine data below), then a word of the loss routines.
  CtrlWordBlock& words = m.control->ctrl_word_block;
  float seg_length = words.real(kWordMagnLength);
  w.binary([&](Fields& f) {
    f.f32(mag.seg_width);
    f.f32(seg_length);
    f.f32(mag.loss_word);
  });
  if (w.reading()) words.set_real(kWordMagnLength, seg_length);
  calc::SolverControl& solver = *m.solver;
  w.binary([&](Fields& f) {
    f.i32(solver.maxit);
    f.i32(solver.permode);
    f.f32(solver.maxcop);
  });
  // The reader sets the convergence limit and the loss word as it reads them (its start
  // values, for the ASCII form).
  if (w.reading() && w.walks_binary_records()) {
    // The record above is still read, so that the position in the file is right, but these two
    // values are then replaced. A file holding 1.0e-3 as maxcop loads with 1.0e-4, while maxit and
    // permode are kept as read.
    solver.maxcop = 1.0e-4f;
    mag.loss_word = 0.0f;
  }
}

}  // namespace quelm::store::mf
