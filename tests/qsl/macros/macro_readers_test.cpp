// The winding, hole, edit, output-position and drawing-import readers of `pre_models`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "calc/eval/end_winding_macros.h"
#include "grf/view_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/transform/region_deform.h"
#include "qsl/macros/pre_models_fixture.h"
#include "model/windings/ring_model.h"
#include "model/windings/winding_tables.h"

namespace quelm::qsl::test {
namespace macro_readers_test {

using MacroReaders = PreModelsFixture;

const char* const kWindingSet =
    "m.tot_num_slot = 36 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 10 "
    "m.current = 0 m.coil_span = 9 m.num_slots = 9 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0 "
    "m.xcoil_1 = 70 m.ycoil_1 = 5";

TEST_F(MacroReaders, AnOddPoleCountIsRefusedAndNothingRecorded) {
  ASSERT_EQ(run(std::string(kWindingSet) + " m.num_poles = 5"), "");
  EXPECT_NE(pre_models("Gen_winding").find("pre_models(),  Number of Poles 2p uneven"),
            std::string::npos);
  EXPECT_TRUE(state().model.cad_history->slot(3).name.is_blank());
  ASSERT_EQ(run(std::string(kWindingSet) + " m.num_poles = 4.4 m.xcoil_1 = 0 m.ycoil_1 = 0"), "");
  // 4.4 poles are four: the next check (no winding centre on an empty model) refuses.
  EXPECT_NE(pre_models("Gen_winding").find("Center of windings not defined"), std::string::npos);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
}

// A winding at location 1 (the stator) or -1 (the centre the stator's template left) round a
// slotted rotor (ROTOR_3, 18 slots of 26 mm radius, built first) and a concentrated-coil stator
// (STATOR_KW, twelve teeth from a 27 mm bore), which leaves no coil points of its own: the
// reader once took the rotor's and laid the stator's three phases in the rotor's slots. The
// stator has no centre of windings, and the reader says so.
TEST_F(MacroReaders, AStatorWindingTakesNoCoilPointsOfTheRotor) {
  const char* const kStatorKw =
      "m.inside_rad = 27 m.yoke_rad = 45 m.slot_t1 = 1 m.slot_t2 = 2 m.slot_t3 = 1 "
      "m.slot_depth = 10 m.slot_width = 3 m.corner_width = 4 m.tooth_width = 4 m.tip_width = 5 "
      "m.nodedist = 1 m.airgap = 1 m.wedge_air_sh = 0 m.tot_num_sl = 12 m.num_sl_gen = 12 "
      "m.zeroangl = 0 m.mcvkey_yoke = 'dummy'";
  for (const int location : {1, -1}) {
    SCOPED_TRACE(location);
    reset_state();
    SetUp();
    ASSERT_EQ(run(default_set("ROTOR_3") + " m.num_sl_gen = 18 m.mcvkey_yoke = 'dummy'"), "");
    ASSERT_EQ(pre_models("ROTOR_3"), "");
    ASSERT_FALSE(model::windings().coil_ref_points.rotor_block == model::CoilRefPoints::Block{});
    ASSERT_EQ(run(kStatorKw), "");
    ASSERT_EQ(pre_models("STATOR_KW"), "");
    ASSERT_TRUE(model::windings().coil_ref_points.stator_block == model::CoilRefPoints::Block{});
    ASSERT_EQ(run("m.tot_num_slot = 18 m.num_poles = 2 m.num_phases = 3 m.num_layers = 1 "
                  "m.num_wires = 10 m.current = 0 m.coil_span = 9 m.num_slots = 18 "
                  "m.mat_type = 1 m.wind_type = 1 m.win_asym = 1 m.curr_inp = 0 "
                  "m.dq_offset = 0 m.xcoil_1 = 0 m.ycoil_1 = 0 m.wdg_location = " +
                  std::to_string(location)),
              "");
    EXPECT_NE(pre_models("Gen_winding")
                  .find("Center of windings not defined: the stator has no coil points"),
              std::string::npos);
    EXPECT_EQ(model::get_numwb(), 0) << "no phase in the rotor's slots";
  }
}

// The end-winding leakage readers record what the calculation gives: the end-winding length in
// value 12 and the six inductances in values 13 to 18 of their macro, beside the values read,
// whether `pre_models` or `post_models` runs them (a 12-slot ring wound with three phases of
// coils over two slots).
TEST_F(MacroReaders, TheLeakageReadersRecordTheEndWindingLengthAndTheInductances) {
  struct Case {
    const char* macro;
    int entry;
    const char* set;
    calc::LeakParams params;  // the same values in the calculation's order
  } cases[] = {
      {"leak_tooth_wind", 12,
       "m.nseg = 1 m.npolsim = 2 m.fc_radius = 45 m.endheight = 30 m.bendrad = 3 m.wiredia = 1 "
       "m.arm_length = 100",
       {1, 2, 45, 30, 3, 1, 100}},
      {"leak_dist_wind", 11,
       "m.nseg = 1 m.npolsim = 2 m.fc_radius = 45 m.perimrad = 80 m.vbendrad = 2 m.endheight = 40 "
       "m.wiredia = 1 m.arm_length = 100",
       {1, 2, 45, 80, 2, 40, 1, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    reset_state();
    SetUp();
    const model::test::Ring ring = model::test::ring_of(12, 12, 1);
    int wb[3] = {0, 0, 0};
    for (int s = 0; s < 12; ++s) {
      const auto& label = ring.slot_label[static_cast<std::size_t>(s)].front();
      model::test::add_coil_side(label.first, label.second, wb[(s / 2) % 3],
                                 (s / 6) % 2 == 0 ? 1 : -1, 10.0f);
    }
    calc::LeakParams p = c.params;
    std::array<int, 3> ints{};
    std::array<float, 3> reals{};
    int status = 1;
    std::string message;
    if (c.entry == 12) calc::calc_leak_tooth_wind(p, ints, reals, status, message);
    else calc::calc_leak_dist_wind(p, ints, reals, status, message);
    ASSERT_EQ(status, 0) << message;
    ASSERT_GT(p[calc::kLeakLength], 0.0f);
    ASSERT_EQ(run(c.set), "");
    for (const char* road : {"pre_models('%s')", "post_models('%s', 'leak')"}) {
      SCOPED_TRACE(road);
      model::CadParamTable& t = *state().model.cad_params;
      const std::size_t cell = model::CadParamTable::cell(13, c.entry);
      for (auto& plane : t.value) plane[cell] = -1.0f;
      std::string code(road);
      code.replace(code.find("%s"), 2, c.macro);
      ASSERT_EQ(logged(code), "");
      EXPECT_FLOAT_EQ(t.value[0][cell], 1.0f);  // m.nseg
      EXPECT_FLOAT_EQ(t.value[calc::kLeakLength][cell], p[calc::kLeakLength]);
      for (std::size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(t.value[calc::kLeakResults + i][cell], p[calc::kLeakResults + i]) << i;
    }
  }
}

// The winding generator's defaults go into the values it records: an asymmetry of 0 and a
// negative current input become 1, the current input also in its own cell.
TEST_F(MacroReaders, TheWindingGeneratorRecordsItsDefaults) {
  ASSERT_EQ(run(std::string(kWindingSet) + " m.win_asym = 0 m.curr_inp = -2 m.mat_type = 0"),
            "");
  (void)pre_models("Gen_winding");
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(13, 1);
  EXPECT_FLOAT_EQ(t.value[8][cell], 1.0f);   // material type
  EXPECT_FLOAT_EQ(t.value[10][cell], 1.0f);  // asymmetry
  EXPECT_FLOAT_EQ(t.value[12][cell], 1.0f);  // current input
  EXPECT_FLOAT_EQ(state().model.tpl_params->curr_inp, 1.0f);
  EXPECT_EQ(state().model.cad_history->slot(3).name, "Gen_winding");
}

// Without m.fc_radius the tooth-coil leakage takes the stored force-path radius, in millimetres.
TEST_F(MacroReaders, TheToothCoilLeakageTakesTheStoredForcePathRadius) {
  state().base.machine->fc_radius = 0.05f;
  ASSERT_EQ(run("m.nseg = 1 m.npolsim = 2 m.endheight = 30 m.bendrad = 3 m.wiredia = 1 "
                "m.arm_length = 100"),
            "");
  (void)pre_models("leak_tooth_wind");
  const model::CadParamTable& t = *state().model.cad_params;
  EXPECT_FLOAT_EQ(t.value[2][model::CadParamTable::cell(13, 12)], 50.0f);
}

TEST_F(MacroReaders, HoleCountsAreTruncatedAndRecorded) {
  ASSERT_EQ(run(kStator3Set), "");
  ASSERT_EQ(pre_models("STATOR_3"), "");
  ASSERT_EQ(run("m.hole_circle = 85 m.hole_rad1 = 2 m.hole_rad2 = 2 m.hole_b1 = 0 m.hole_b2 = 0 "
                "m.hole_r_dist = 4 m.num_nodes = 16 m.conn_line = 0 m.conn_linepos = 0 "
                "m.hole_first = 0 m.hole_last = 0 m.tot_num_holes = 12.7 m.num_holes_gen = 3 "
                "m.zeroangl = 7.5"),
            "");
  pre_models("HOLE_GENERAL");
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(4, 2);
  EXPECT_EQ(t.ivalue[0][cell], 12);
  EXPECT_EQ(t.ivalue[1][cell], 3);
  EXPECT_EQ(t.gvalue[2][cell], 7.5f);
  EXPECT_EQ(state().model.cad_history->slot(21).name, "HOLE_GENERAL");
}

TEST_F(MacroReaders, EditMacrosWithoutAMoveChangeNothing) {
  struct Case {
    const char* name;
    const char* set;
    const char* error;
  };
  const Case cases[] = {
      {"Make_Ellipse", "m.fc_radius = 60 m.def_stator = 1 m.def_rotor = 1 m.disp_axis_b = 0",
       "pre_models(), Displacement ellipse axis = 0"},
      {"Displ_Stat/Rot", "m.fc_radius = 60 m.disp_radius = 0.0000005 m.disp_phi = 0 m.disp_info = 1",
       "pre_models(), Displacement  = 0"},
  };
  ASSERT_EQ(run(kStator3Set), "");
  ASSERT_EQ(pre_models("STATOR_3"), "");
  const int elements = model::get_numel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(c.set), "");
    EXPECT_NE(pre_models(c.name).find(c.error), std::string::npos) << pre_models(c.name);
    EXPECT_EQ(model::get_numel(), elements);
  }
}

// A stator of the slot template knows the feet of its teeth: the ellipse of a batch run asks for
// none. The bore moves half the axis displacement in on the x axis and out on the y axis, and
// from one tooth to the next outwards in between; each tooth, 20 mm from its tip on the bore to
// its foot at the slot bottom, moves rigidly with its foot.
TEST_F(MacroReaders, MakeEllipseDeformsAStator3WithTheFeetOfItsTeeth) {
  ASSERT_EQ(run(kStator3Set), "");
  ASSERT_EQ(pre_models("STATOR_3"), "");
  const model::TeethFootNodes& feet = *state().model.teeth_feet;
  ASSERT_EQ(feet.count, 10);  // nine pitches from 0 to 90 degrees begin and end on a tooth
  const model::NodTable& t = model::db().nod_table;
  auto at = [&t](int key) {
    const auto u = static_cast<std::size_t>(key);
    return std::pair<double, double>{t.x[u], t.y[u]};
  };
  auto radius = [&](int key) { return std::hypot(at(key).first, at(key).second); };
  auto apart = [&](int a, int b) {
    return std::hypot(at(a).first - at(b).first, at(a).second - at(b).second);
  };
  // Each tooth: its foot, its tip (the node on the bore on the foot's centre line) and the length
  // between them.
  struct Tooth {
    int foot, tip;
    double length;
  };
  std::vector<Tooth> teeth;
  for (int i = 0; i < feet.count; ++i) {
    const int foot = feet.keys[static_cast<std::size_t>(i)];
    const double phi = std::atan2(at(foot).second, at(foot).first);
    int tip = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      if (t.in_use(k) && std::fabs(radius(k) - 0.06) < 1e-6 &&
          std::fabs(std::atan2(at(k).second, at(k).first) - phi) < 1e-5)
        tip = k;
    }
    ASSERT_GT(tip, 0) << i;
    teeth.push_back({foot, tip, apart(foot, tip)});
    EXPECT_GT(teeth.back().length, 0.02) << i;
  }

  ASSERT_EQ(run("m.fc_radius = 59.6 m.def_stator = 1 m.def_rotor = 0 m.disp_axis_b = 0.5"), "");
  const std::size_t before = log().size();
  ASSERT_EQ(pre_models("Make_Ellipse"), "");
  EXPECT_EQ(log().find(model::kAskTeethFeet, before), std::string::npos);
  EXPECT_NEAR(radius(teeth.front().tip), 0.06 - 0.00025, 1e-8);  // on the x axis
  EXPECT_NEAR(radius(teeth.back().tip), 0.06 + 0.00025, 1e-8);   // on the y axis
  for (std::size_t i = 0; i < teeth.size(); ++i) {
    EXPECT_NEAR(apart(teeth[i].foot, teeth[i].tip), teeth[i].length, 1e-7) << i;
    if (i > 0) {
      EXPECT_GT(radius(teeth[i].tip), radius(teeth[i - 1].tip) + 1e-6) << i;
    }
  }
}

TEST_F(MacroReaders, OutputPositionsOutsideTheirRangeNameTheLast) {
  ASSERT_EQ(run("m.torq_pos_nl = 16 m.torq_pos_l = 1 m.flux_pos_nl = 2 m.flux_pos_l = -1"), "");
  EXPECT_NE(pre_models("gen_out_file").find("pre_models(), ERROR IN gen_out_file POS 4"),
            std::string::npos);
}

// The switches of the script write the position value files of the runs that have positions:
// here the torque and the flux over the three positions of a no-load run.
TEST_F(MacroReaders, GenOutFileWritesTheSwitchedFilesOfTheLastRuns) {
  calc::MultiPosTab& t = *state().calc.multi_pos;
  calc::PosResultTables& r = t.results;
  t.noload_pos_count = 3;
  for (int p = 1; p <= 3; ++p) {
    const auto u = static_cast<std::size_t>(p - 1);
    r.noload[calc::PosResultTables::kNoloadPositions][u] = 0.5f * static_cast<float>(p - 1);
    r.noload[calc::PosResultTables::kNoloadTorque][u] = 2.0f * static_cast<float>(p);
    for (int w = 1; w <= 3; ++w)
      r.q3[calc::PosResultTables::wdg_index(p, w)] = 0.25f * static_cast<float>(w);
  }
  ASSERT_EQ(run("m.torq_pos_nl = 1 m.torq_pos_l = 1 m.flux_pos_nl = 2 m.flux_pos_l = 0"), "");
  ASSERT_EQ(pre_models("gen_out_file"), "");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path())) {
    const std::string ext = entry.path().extension().string();
    if (ext.rfind(".pot", 0) == 0) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // No load run: no load files.
  ASSERT_EQ(names, (std::vector<std::string>{"t_001.potnlfl", "t_001.potnol"}));
  const std::string torque = quelm::test::read_file(file(names[1]));
  EXPECT_NE(torque.find("Number of position values:\nposition [Degr],Torque[Nm]\n  3\n"
                        "        0.00\t      2.0000\n       28.65\t      4.0000\n"
                        "       57.30\t      6.0000\n"),
            std::string::npos)
      << torque;
  const std::string flux = quelm::test::read_file(file(names[0]));
  EXPECT_NE(flux.find("position [Degr],Flux[Vs]  \n  3\n"
                      "        0.00\t        0.25\t        0.50\t        0.75\t\n"),
            std::string::npos)
      << flux;
}

// The import of a drawing named by the script.
class DxfScript : public PreModelsFixture {
 protected:
  std::string import(const std::string& drawing, int nlayers, int clear = 0) {
    if (!drawing.empty())
      quelm::test::write_file(file(drawing),
                              quelm::test::read_file(quelm::test::fixture("cad/" + drawing)));
    const std::string set = "cosys('cartesian') m.dxfoutput = 2 m.Filetype = 2 m.unit = 2 "
                            "m.refine = 1 m.delete = " + std::to_string(clear) +
                            " m.nlayers = " + std::to_string(nlayers) +
                            " m.dxf_filename = '" + (drawing.empty() ? "none.dxf" : drawing) + "'";
    const std::string e = logged(set);
    return e.empty() ? pre_models("dxfscript") : e;
  }
};

TEST_F(DxfScript, TheFirstLayersOfTheTableBecomeClosedChains) {
  state().grf.view->max_dist = 0.01f;
  ASSERT_EQ(import("layers10.dxf", 3), "");
  EXPECT_EQ(state().grf.view->max_dist, 0.0005f);
  const int chains = model::get_numnc();
  EXPECT_GT(chains, 0);
  // The rectangle of L1 and the circle of L2 close two regions: the disc and the rest of the
  // rectangle; neither the line on L4 nor the rectangle on L7 came in.
  ASSERT_EQ(run("create_mesh()"), "");
  EXPECT_GT(model::get_numel(), 0);
  EXPECT_EQ(model::get_numse(), 2);
}

TEST_F(DxfScript, WithoutALayerSelectionEveryLayerIsImported) {
  ASSERT_EQ(import("layers10.dxf", 0), "");
  EXPECT_GT(model::get_numnc(), 0);
  // The rectangle of L7 came in too; the open line of L4 closes no contour of a drawing with
  // curves and is dropped, so that the mesh generator meets no open end.
  ASSERT_EQ(run("create_mesh()"), "");
  EXPECT_EQ(model::get_numse(), 3);
}

// A drawing the tables have no room for is refused by name, and the model stays as the script
// had it, its mesh too, also where m.delete cleared it for the import. Before, the chains laid
// before the store's refusal stayed and the script went on; a refusal after the clear left the
// model without its mesh.
TEST_F(DxfScript, ADrawingTheTablesHaveNoRoomForLeavesTheModelWithItsMesh) {
  struct Case {
    const char* what;
    int clear;     // m.delete
    bool chains;   // the node table filled with chains (kept by the clear), else lone nodes
    const char* refusal;
  };
  const Case cases[] = {
      {"the node table nearly full", 0, false, "Model limit reached: nodes (80000 at most, "},
      {"the node-chain table nearly full, the mesh cleared first", 1, true,
       " Limit of nodechains exeeded!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    ASSERT_EQ(run("global_unit('mm')\nndt(20)\nnc_rec(-900, -900, -800, -800, '----', 0)\n"
                  "create_mesh()"),
              "");
    const int elements = model::get_numel();
    ASSERT_GT(elements, 0);
    if (c.chains) {
      // Short chains far from the drawing.
      for (int i = 0; model::get_numnd() < model::kMaxNodes - 20; ++i) {
        const float x = -0.95f + 1e-4f * static_cast<float>(i % 500);
        const float y = -0.95f + 1e-4f * static_cast<float>(i / 500);
        model::test::add_chain(model::test::add_node(x, y), model::test::add_node(x + 5e-5f, y));
      }
    } else {
      model::test::fill_nodes(20);
    }
    const int nodes = model::get_numnd(), chains = model::get_numnc();
    const std::string error = import("layers10.dxf", 0, c.clear);
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_EQ(model::get_numnd(), nodes);
    EXPECT_EQ(model::get_numnc(), chains);
    EXPECT_EQ(model::get_numel(), elements);
  }
}

TEST_F(DxfScript, ADrawingThatCannotBeReadIsRefused) {
  struct Case {
    const char* drawing;
    int nlayers;
    const char* error;
  };
  const Case cases[] = {
      // A drawing that is not there is named with where it was looked for.
      {"", 3, "pre_models(),  dxf- file not found: none.dxf (in the working folder)"},
      {"nolayer.dxf", 1, "pre_models(),  dxf- file not found"},
      {"layers10.dxf", 51, "pre_models(),  Number of layers > 50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    EXPECT_NE(import(c.drawing, c.nlayers).find(c.error), std::string::npos)
        << import(c.drawing, c.nlayers);
  }
  // The drawing without layers is imported when no layer selection is asked.
  EXPECT_EQ(import("nolayer.dxf", 0), "");
  EXPECT_GT(model::get_numnc(), 0);
}

// An IGES drawing gives its unit and no geometry: the import is refused naming both, and the
// model keeps no chain.
TEST_F(DxfScript, AnIgesDrawingIsRefusedNamingItsUnitAndThatNoEntityIsImported) {
  quelm::test::write_file(
      file("part.igs"),
      std::string(72, ' ') + "S      1\n"
      "1H,,1H;,4Hpart,8Hpart.igs,4Htest,4Htest,32,38,6,308,15,4Hpart,1.0,2,2HMMG      1\n"
      ",1,0.01,13H200101.000000,0.001,100.0,4Htest,4Htest,11,0,13H200101.000000G      2\n"
      ";                                                                       G      3\n"
      "     110       1       0       0       0       0       0       000000000D      1\n"
      "     110       0       0       1       0                               0D      2\n"
      "110,0.0,0.0,0.0,10.0,0.0,0.0;                                          1P      1\n"
      "S      1G      3D      2P      1                                        T      1\n");
  ASSERT_EQ(logged("cosys('cartesian') m.dxfoutput = 2 m.Filetype = 1 m.unit = 2 m.refine = 0 "
                   "m.delete = 0 m.nlayers = 0 m.dxf_filename = 'part.igs'"),
            "");
  const std::string error = pre_models("dxfscript");
  EXPECT_NE(error.find("pre_models(), IGES entities are not imported: only the unit was read (mm)"),
            std::string::npos)
      << error;
  EXPECT_EQ(model::get_numnc(), 0);
}

// A vertex of a light polyline that is no number stops the import with the file and its
// line, and no chain of the drawing is laid (before, the polyline ended there and the run went
// on with part of the drawing).
TEST_F(DxfScript, AValueThatIsNoNumberStopsTheImportWithItsLine) {
  std::vector<std::string> lines;
  {
    std::istringstream in(quelm::test::read_file(quelm::test::fixture("cad/frame.dxf")));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  const auto poly = std::find(lines.begin(), lines.end(), "LWPOLYLINE");
  ASSERT_NE(poly, lines.end());
  const auto y = std::find(poly, lines.end(), " 20");
  ASSERT_NE(y, lines.end());
  *(y + 1) = "abc";
  const long line = (y - lines.begin()) + 2;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  quelm::test::write_file(file("damaged.dxf"), text);
  const std::string set = "cosys('cartesian') m.dxfoutput = 2 m.Filetype = 2 m.unit = 2 "
                          "m.refine = 1 m.delete = 0 m.nlayers = 0 m.dxf_filename = 'damaged.dxf'";
  ASSERT_EQ(logged(set), "");
  const std::string error = pre_models("dxfscript");
  EXPECT_NE(error.find("pre_models(), Error in File-data, \"abc\" is not a number (line " +
                       std::to_string(line) + " of "),
            std::string::npos)
      << error;
  EXPECT_EQ(model::get_numnc(), 0);
  // With m.delete 1 the meshed model keeps its mesh: the meshes go only once a drawing comes
  // in (before, they were deleted before the drawing was read).
  ASSERT_EQ(run("global_unit('mm') ndt(2) nc_rec(0, 0, 10, 10, '----', 0) create_mesh()"), "");
  const int elements = model::get_numel(), regions = model::get_numse();
  ASSERT_GT(elements, 0);
  ASSERT_EQ(logged("m.delete = 1"), "");
  EXPECT_NE(pre_models("dxfscript").find("is not a number"), std::string::npos);
  EXPECT_EQ(model::get_numel(), elements);
  EXPECT_EQ(model::get_numse(), regions);
}

}  // namespace macro_readers_test
}  // namespace quelm::qsl::test
