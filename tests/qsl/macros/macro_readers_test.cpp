// The winding, hole, edit, output-position and drawing-import readers of `pre_models`.
#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/templates/cad_param_table.h"
#include "qsl/macros/pre_models_fixture.h"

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

TEST_F(MacroReaders, OutputPositionsOutsideTheirRangeNameTheLast) {
  ASSERT_EQ(run("m.torq_pos_nl = 16 m.torq_pos_l = 1 m.flux_pos_nl = 2 m.flux_pos_l = -1"), "");
  EXPECT_NE(pre_models("gen_out_file").find("pre_models(), ERROR IN gen_out_file POS 4"),
            std::string::npos);
}

// The import of a drawing named by the script.
class DxfScript : public PreModelsFixture {
 protected:
  std::string import(const std::string& drawing, int nlayers) {
    if (!drawing.empty())
      quelm::test::write_file(file(drawing),
                              quelm::test::read_file(quelm::test::fixture("cad/" + drawing)));
    const std::string set = "cosys('cartesian') m.dxfoutput = 2 m.Filetype = 2 m.unit = 2 "
                            "m.refine = 1 m.delete = 0 m.nlayers = " + std::to_string(nlayers) +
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
  // The open line of L4 came in too: the mesh generator refuses the open end.
  EXPECT_NE(logged("create_mesh()").find("node chains with an open end"), std::string::npos);
}

TEST_F(DxfScript, ADrawingThatCannotBeReadIsRefused) {
  struct Case {
    const char* drawing;
    int nlayers;
    const char* error;
  };
  const Case cases[] = {
      {"", 3, "pre_models(),  dxf- file not found"},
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

}  // namespace macro_readers_test
}  // namespace quelm::qsl::test
