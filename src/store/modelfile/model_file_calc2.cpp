// The calculation-state records of the model file, second group: template parameters, paths,
// identification ranges, slot sides, teeth foot nodes, the force-density analysis, the
// position results of the fast and loss calculations and the mechanical and thermal data with
// which the ASCII form ends.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "store/modelfile/model_file_walk.h"

namespace quelm::store::mf {

// Walks the second group of calculation records in one fixed order for both reading and writing,
// with walk_calc_second as the entry and small helpers for data whose layout is shared with the
// closing records. Path, slot and result counts are walked first, then checked, then used to clear
// old entries and to size the arrays. Some of them are needed again much later in the walk.
// Superelement and node columns take their length from the database tables instead, which must be
// complete by then. Values that need converting are adjusted once reading is done.
void superelement_mech_values(Fields& f, model::SeTable& se) {
  for (std::size_t s = 1; s <= count(se.hwm); ++s) {
    f.f32(se.e_modul[s]);
    f.f32(se.poisson[s]);
    f.f32(se.spec_weight[s]);
    f.f32(se.damping_x[s]);
    f.f32(se.damping_y[s]);
    f.f32(se.th_conduct[s]);
    f.f32(se.th_capacity[s]);
  }
}

// Called from the closing records and not from walk_calc_second. The two values of a superelement
// stand side by side, from slot 1 to the table's high-water mark; slot 0 is not stored. The mark
// must already be that of the file when reading, since no length is written here.
void superelement_expansion_values(Fields& f, model::SeTable& se) {
  for (std::size_t s = 1; s <= count(se.hwm); ++s) {
    f.f32(se.expansion[s]);
    f.f32(se.temperature[s]);
  }
}

// The lists have a fixed length in the file whether or not they are in use: 64 lists of 80000
// words of 4 bytes come to about 20 MB. The counts therefore do not determine how much is read,
// and need no range check here.
void mech_node_list_records(Walker& w, model::MechNodeLists& nodes) {
  const bool reading = w.reading();
  w.binary([&](Fields& f) { f.i32(nodes.total); });
  w.binary([&](Fields& f) { f.i32s(nodes.counts); });
  // One list of zeros for the lists not in use, and one to read each list into (taken over by
  // a list that holds an entry): a list is 80000 words, and most of the 64 are not in use. A
  // list read as zeros and not taken is zeros still: it is cleared only when it is new.
  std::vector<std::int32_t> zeros, list;
  for (int j = 0; j < model::MechNodeLists::kLists; ++j) {
    const auto& stored = nodes.lists[static_cast<std::size_t>(j)];
    // A list that was never made is written as zeros without being made, so saving a model does
    // not enlarge it in memory. The zero list is filled once, at the first need.
    if (!reading && stored.empty()) {
      if (zeros.empty()) zeros.assign(model::MechNodeLists::kListLength, 0);
      w.binary([&](Fields& f) { f.i32s(zeros); });
      continue;
    }
    if (reading) {
      // After a list has been handed over, the buffer is empty and gets a new allocation here. If
      // list 0 held only zeros and was not taken, list 1 is read into the same buffer.
      if (list.size() != static_cast<std::size_t>(model::MechNodeLists::kListLength))
        list.assign(model::MechNodeLists::kListLength, 0);
      w.binary([&](Fields& f) { f.i32s(list); });
      // A list already present in memory is replaced even by zeros, as the nodes of the model held
      // before would otherwise stay in it. A list that is not present is made only if the file has
      // an entry for it.
      if (!stored.empty() || std::any_of(list.begin(), list.end(), [](auto x) { return x != 0; }))
        nodes.list(j) = std::exchange(list, {});
      continue;
    }
    w.binary([&](Fields& f) { f.i32s(nodes.list(j)); });
  }
  w.binary([&](Fields& f) { f.f32s(nodes.values); });
}

// The arrays and lists go to the file at their full size, not just up to the count. Reading thus
// overwrites them completely, and the count is not used as a length here.
void mech_se_list_records(Walker& w, model::MechSeLists& lists) {
  w.binary([&](Fields& f) { f.i32(lists.count); });
  for (auto& a : lists.arrays) w.binary([&](Fields& f) { f.i32s(a); });
  for (auto& list : lists.lists) w.binary([&](Fields& f) { f.i32s(list); });
}

// Has to run after the database walk, because the superelement and node columns near the end take
// their lengths from it. The grouping and order of the fields are the file's layout: exchanging
// two template parameters below would load existing files into the wrong fields.
void walk_calc_second(Walker& w, ModelImage& m) {
  model::TplParamRec& t = *m.tpl_params;
  const bool reading = w.reading();

  // Template parameters.
  reals(w, {&t.gap_ma_rigth, &t.gap_ma_left});
  reals(w, {&t.air_space_b});
  reals(w, {&t.magn_r1, &t.eccentr, &t.magn_a2});
  reals(w, {&t.magn_r2, &t.magn_r3, &t.magn_a3});
  reals(w, {&t.magn_b1, &t.magn_h1, &t.magn_h2});
  reals(w, {&t.yoke_rp, &t.magn_a4, &t.magn_r4, &t.yoke_b2});
  reals(w, {&t.st_diam, &t.st_ma_height, &t.st_ma_width});
  reals(w, {&t.st_d4s, &t.st_drs, &t.st_ma_num});
  reals(w, {&t.ro_ma_height, &t.ro_ma_width});
  reals(w, {&t.ro_bmr, &t.ro_drr, &t.ro_dir, &t.ro_ma_num});
  reals(w, {&t.magn_len, &t.magn_rp});
  reals(w, {&t.iron_h1, &t.iron_h2, &t.iron_h3, &t.iron_h4});
  reals(w, {&t.magn_hm5, &t.magn_ra1, &t.magn_ra2});
  reals(w, {&t.yoke_heigth, &t.gap_ma_yoke});
  reals(w, {&t.airgap_shape});
  reals(w, {&t.iron_b, &t.iron_hp});
  reals(w, {&t.magn_angle, &t.iron_hs});
  reals(w, {&t.iron_da, &t.iron_di, &t.iron_db});
  reals(w, {&t.iron_ma_angle, &t.hole_diam, &t.hole_angle});
  reals(w, {&t.magn_dbm, &t.magn_displ});
  reals(w, {&t.magn_rmc, &t.magn_ori_ang});
  reals(w, {&t.magn_dm, &t.magn_dm1, &t.corner_rad});
  reals(w, {&t.circle_num, &t.slot_num});
  reals(w, {&t.st_dss, &t.shaft_diam});
  reals(w, {&t.iron_bfo});

  // Movement and force paths; the path count is limited to 3 before it is written.
  calc::MovePathTab& paths = *m.move_paths;
  // The model in memory is cut as well: a count of 5 becomes 3 there too. A negative count passes
  // unchanged and stands for no paths.
  if (!reading) paths.count = std::min(paths.count, calc::kMaxPaths);
  w.binary([&](Fields& f) { f.i32(paths.count); });
  if (w.binary_form()) w.bound(paths.count, INT32_MIN, calc::kMaxPaths, "number of paths");
  const std::int32_t p_count = paths.count;
  clear_behind(w, paths.points, p_count);
  clear_behind(w, paths.word_1, p_count);
  // word_2 is cleared here together with the other path columns, although its values come much
  // later, after the loss operating points. p_count has to stay unchanged until then.
  clear_behind(w, paths.word_2, p_count);
  clear_behind(w, paths.coord_1, p_count);
  clear_behind(w, paths.coord_2, p_count);
  w.binary([&](Fields& f) { f.i32s(first(paths.points, p_count)); });
  // The point counts are checked for the whole set of paths before the first coordinate is read,
  // since they are the lengths of the coordinate records in the next loop.
  for (std::size_t p = 0; p < count(p_count); ++p) {
    if (w.binary_form())
      w.bound(paths.points[p], INT32_MIN, calc::kMaxPathPoints, "number of path points");
    clear_behind(w, paths.coord_1[p], paths.points[p]);
    clear_behind(w, paths.coord_2[p], paths.points[p]);
  }
  for (std::size_t p = 0; p < count(p_count); ++p) {
    w.binary([&](Fields& f) { f.f32s(first(paths.coord_1[p], paths.points[p])); });
    w.binary([&](Fields& f) { f.f32s(first(paths.coord_2[p], paths.points[p])); });
  }
  // word_1 is stored a second time near the end of the path data, after word_2. On reading, that
  // later copy remains.
  w.binary([&](Fields& f) { f.i32s(first(paths.word_1, p_count)); });
  w.binary([&](Fields& f) { f.f32s(m.ident_grid->psi_ranges); });
  calc::MultiCtrl& mc = *m.multi_ctrl;
  w.binary([&](Fields& f) { f.i32s(mc.ident_words); });

  // Slot sides.
  model::SlotSideLists& sides = *m.slot_sides;
  w.binary([&](Fields& f) {
    f.i32(sides.count_1);
    f.i32(sides.count_2);
  });
  if (w.binary_form()) {
    w.bound(sides.count_1, INT32_MIN, model::SlotSideLists::kCapacity,
            "number of first slot sides");
    w.bound(sides.count_2, INT32_MIN, model::SlotSideLists::kCapacity,
            "number of second slot sides");
  }
  // The two groups of sides share one table, the first in column 0 and the second in column 1,
  // each with its own count. With counts 4 and 2, rows 2 and 3 keep column 0 but lose column 1, so
  // a whole row cannot be cleared at once and the loop does it by column.
  for (std::size_t column : {0u, 1u}) {
    std::int32_t n = column == 0 ? sides.count_1 : sides.count_2;
    if (reading)
      for (std::size_t k = std::min(count(n), sides.keys.size()); k < sides.keys.size(); ++k)
        sides.keys[k][column] = 0;
    w.binary([&](Fields& f) {
      for (std::size_t k = 0; k < count(n); ++k) f.i32(sides.keys[k][column]);
    });
  }
  reals(w, {&m.machine->winding_temp});

  // Teeth foot nodes and template words.
  model::TeethFootNodes& teeth = *m.teeth_feet;
  w.record("(   I10 )", [&](Fields& f) { f.i32(teeth.count); });
  // This check is made for both forms, unlike those of the path and slot counts, because the
  // number of foot nodes is also part of the ASCII form.
  w.bound(teeth.count, INT32_MIN, static_cast<std::int64_t>(teeth.keys.size()),
          "number of teeth foot nodes");
  clear_behind(w, teeth.keys, teeth.count);
  w.record("( 4(I10) )", [&](Fields& f) { f.i32s(first(teeth.keys, teeth.count)); });
  reals(w, {&mc.fast_scale, &mc.load_ex_cur});
  model::TemplateState& tpl = *m.templates;
  w.binary([&](Fields& f) {
    f.l32(tpl.airgap_mesh);
    f.f32(tpl.tpl_word);
  });
  w.binary([&](Fields& f) { f.i32(tpl.slot_tpl_word); });

  // Two-dimensional force-density analysis.
  calc::ForceDens2dTab& fd = *m.force_dens;
  w.binary([&](Fields& f) { f.i32s(std::span<std::int32_t>(fd.counts).first(2)); });
  w.binary([&](Fields& f) { f.i32s(std::span<std::int32_t>(fd.counts).subspan(2, 2)); });
  for (auto& set : fd.sets) {
    reals(w, {&set.max_1});
    reals(w, {&set.max_2});
    // Index 0 is left out, and the 100 places are walked whatever the analysis counts say. Six
    // records per place give 600 for a set, so the size of this part does not depend on the
    // results.
    for (std::size_t i = 1; i <= 100; ++i) {
      w.binary([&](Fields& f) { f.f32s(set.normal[i]); });
      w.binary([&](Fields& f) { f.f32s(set.tangential[i]); });
      w.binary([&](Fields& f) { f.i32(set.normal_1[i]); });
      w.binary([&](Fields& f) { f.i32(set.normal_2[i]); });
      w.binary([&](Fields& f) { f.i32(set.tangential_1[i]); });
      w.binary([&](Fields& f) { f.i32(set.tangential_2[i]); });
    }
  }

  // Permeability results, fast-calculation force path, multiple loss calculation.
  calc::MultiMuTab& mu = *m.multi_mu;
  w.binary([&](Fields& f) {
    f.i32(mu.count_a);
    f.i32(mu.count_b);
  });
  if (w.binary_form()) {
    w.bound(mu.count_a, INT32_MIN, calc::MultiMuTab::kLongCapacity, "number of position results");
    w.bound(mu.count_b, INT32_MIN, calc::MultiMuTab::kShortCapacity,
            "number of short position results");
  }
  // Clearing covers the complete set of columns at once, including columns 3 and 4 of the long
  // table, which are read only after the force path.
  for (auto& column : mu.a_columns) clear_behind(w, column, mu.count_a);
  for (auto& column : mu.b_columns) clear_behind(w, column, mu.count_b);
  for (std::size_t k = 0; k < 3; ++k)
    w.binary([&](Fields& f) { f.f32s(first(mu.a_columns[k], mu.count_a)); });
  for (std::size_t k = 0; k < 3; ++k)
    w.binary([&](Fields& f) { f.f32s(first(mu.b_columns[k], mu.count_b)); });
  calc::FcPathPoints& fcp = *m.fc_path;
  w.binary([&](Fields& f) {
    f.i32(fcp.count);
    f.i32(fcp.control);
  });
  if (w.binary_form())
    w.bound(fcp.count, INT32_MIN, calc::kMaxPathPoints, "number of force-path points");
  clear_behind(w, fcp.x, fcp.count);
  clear_behind(w, fcp.y, fcp.count);
  w.binary([&](Fields& f) { f.f32s(first(fcp.x, fcp.count)); });
  w.binary([&](Fields& f) { f.f32s(first(fcp.y, fcp.count)); });
  // The remaining two columns of the long table. They use count_a from further up, so that count
  // must not be changed between the two places.
  for (std::size_t k = 3; k < 5; ++k)
    w.binary([&](Fields& f) { f.f32s(first(mu.a_columns[k], mu.count_a)); });
  reals(w, {&t.slot_bottom_r, &t.tooth_bes, &t.slot_tps});
  w.binary([&](Fields& f) { f.f32s(t.kept_206_51); });
  calc::MultiLossTab& ml = *m.multi_loss;
  w.binary([&](Fields& f) { f.i32(ml.count); });
  if (w.binary_form())
    w.bound(ml.count, INT32_MIN, calc::MultiLossTab::kPoints, "number of loss operating points");
  for (auto& column : ml.columns) clear_behind(w, column, ml.count);
  for (auto& column : ml.columns) w.binary([&](Fields& f) { f.f32s(first(column, ml.count)); });
  reals(w, {&tpl.deform_range_radius});
  w.binary([&](Fields& f) { f.i32s(first(paths.word_2, p_count)); });
  w.binary([&](Fields& f) { f.i32s(first(paths.word_1, p_count)); });

  // Mechanical and thermal data; the tail of the ASCII form.
  model::ModelDb& d = *m.db;
  model::SeTable& se = d.se_table;
  // Seven values per superelement run on through lines of six, so lines and superelements do not
  // match: two superelements give 14 values on lines of 6, 6 and 2.
  w.record("( 6(G15.7))", [&](Fields& f) { superelement_mech_values(f, se); });
  model::MechMaterialSets& mech = *m.mech_materials;
  model::ThermMaterialTable& therm = *m.therm_materials;
  // One value to a record, ordered by material set: the 11 values of the first set, then those of
  // the next. Mechanical and thermal fields are mixed in this order, so the two structures cannot
  // be walked separately.
  for (std::size_t j = 0; j < model::kMaterialSets; ++j) {
    for (float* v : {&mech.emodul[j], &mech.poison[j], &mech.density[j], &mech.dampfact[j],
                     &therm.thexp[j], &mech.thcond[j], &mech.thcap[j], &therm.further[0][j],
                     &therm.further[1][j], &mech.load_words_1[j], &mech.load_words_2[j]})
      w.record("( G15.7 )", [&](Fields& f) { f.f32(*v); });
  }
  // The conversion is for values coming from a file and runs once, after the sets have been read.
  // A write stores the values as they are in memory.
  if (reading) {
    for (float& e : mech.emodul) e = model::modulus_as_stored(e);
    for (float& c : mech.thcap) c = model::heat_capacity_as_stored(c);
  }
  model::NodTable& nd = d.nod_table;
  // One word per node slot from 1 to the node table's high-water mark. The length is not in this
  // record and comes from the database.
  w.record("(   I10 )", [&](Fields& f) {
    f.i32s(std::span<std::int32_t>(nd.eq_word2).subspan(1, count(nd.hwm)));
  });
  for (std::size_t j = 0; j < model::kMaterialSets; ++j)
    w.record("( G15.7 )", [&](Fields& f) { f.f32(therm.slot_insul[j]); });
  w.record("( G15.7 )", [&](Fields& f) { f.f32(mc.pm_fast_word); });
  CtrlWordBlock& words = m.control->ctrl_word_block;
  bool kept_logical = words.logical(kWordKeptLogical);
  w.record("(L2,I2,L2,L2)", [&](Fields& f) {
    f.l32(mc.fast_switch);
    f.i32(mc.mp_mode);
    f.l32(kept_logical);
    f.l32(mc.short_circuit_flag);
  });
  if (reading) words.set_logical(kWordKeptLogical, kept_logical);
  w.record("( G15.7 )", [&](Fields& f) { f.f32s(m.results->multi_pos); });
  // The moving side, an integer 0 or 1, kept as a logical.
  bool outer_moves = words.integer(kWordMoveOuterRegion) == 1;
  w.record("(L2 )", [&](Fields& f) { f.l32(outer_moves); });
  bool move_flag = words.logical(kWordMoveFlag);
  w.record("(L2 )", [&](Fields& f) { f.l32(move_flag); });
  if (reading) {
    words.set_integer(kWordMoveOuterRegion, outer_moves ? 1 : 0);
    words.set_logical(kWordMoveFlag, move_flag);
    // A multi-position result of exactly 1.0 is no result (in either form: the ASCII form of a
    // model reads as its binary form does).
    for (float& r : m.results->multi_pos)
      if (r == 1.0f) r = 0.0f;
  }
}

}  // namespace quelm::store::mf
