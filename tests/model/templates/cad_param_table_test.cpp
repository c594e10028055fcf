/*
 * Tests the catalogue of CAD macros, a table addressed by group and entry that holds a name, a
 * short code and a mask name for each place. init_cad_param fills these from fixed data and the
 * current coordinate system, whereas the parameter values and labels kept in the same table must
 * outlast a rebuild. The tests work on the table in the program state, so what one step writes is
 * what the next init_cad_param call finds.
 */
#include "model/templates/cad_param_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/program_state.h"
#include "base/control_state.h"

namespace quelm::model {
namespace {

CadParamTable& table() { return *state().model.cad_params; }

// The coordinate system has to be set before the call, since init_cad_param picks some of the
// masks by it.
void rebuild_for(std::int32_t coord_system) {
  state().base.control->coord_system = coord_system;
  init_cad_param();
}

// Place (11,2) takes a different mask in each of the three systems, while (15,1) has the same one
// in polar and Cartesian coordinates.
TEST(CadCatalogue, MasksOfTheCalculationMacrosFollowTheCoordinateSystem) {
  struct Case {
    std::int32_t coord;
    int group, entry;
    const char* mask;
  } cases[] = {
      {kCoordPolar, 11, 2, "MFCAD_LM"},      {kCoordPolar, 11, 1, "MFCAD_MU"},
      {kCoordRz, 11, 2, "MFCAD_LZ"},         {kCoordRz, 11, 1, "MFCAD_LX"},
      {kCoordCartesian, 11, 2, "MFCAD_LX"},  {kCoordCartesian, 11, 1, "MFCAD_LX"},
      {kCoordCartesian, 16, 14, "MFCAD_LX"}, {kCoordRz, 16, 18, "MFCAD_LZ"},
      {kCoordPolar, 15, 2, "MFCAD1"},        {kCoordCartesian, 15, 2, "MFUNI_L"},
      {kCoordRz, 15, 3, "MFUNI_L"},          {kCoordPolar, 15, 1, "MFUNI_R"},
      {kCoordCartesian, 15, 1, "MFUNI_R"},   {kCoordPolar, 11, 14, "MFUNI_R"},
      {kCoordCartesian, 11, 19, "MFCAD"},    {kCoordPolar, 15, 5, "MFUNIS"},
      {kCoordPolar, 15, 7, "MFUNI"},         {kCoordPolar, 12, 3, "MFMAGA"},
      {kCoordPolar, 1, 17, "MFCAD_LI"},      {kCoordPolar, 4, 7, "MFCADFP"},
      {kCoordPolar, 17, 12, "MFCAD_P"},      {kCoordPolar, 5, 1, "MFCAD"},
      {kCoordPolar, 30, 30, "MFCAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coord) + ": " + std::to_string(c.group) + "," +
                 std::to_string(c.entry));
    // Rebuilding for every case also shows that masks chosen for the previous system are replaced.
    rebuild_for(c.coord);
    EXPECT_EQ(table().mask(c.group, c.entry).text(), c.mask);
  }
}

// Places with an empty name are gaps in the catalogue; a named place may still have no short code,
// as (2,15) does.
TEST(CadCatalogue, NamesAndShortCodesStandAtTheirPlaces) {
  struct Case {
    int group, entry;
    const char* name;
    const char* code;
  } cases[] = {
      {1, 1, "STATOR_1", "CS1"},
      {1, 11, "STATOR_KW", "CSK"},
      {1, 17, "Linmot 4", "LIM"},
      {2, 15, "ROTOR_SR_ASYN", ""},
      {3, 19, "Rotor_FC2", "RFC2"},
      {4, 6, "Displ_Stat/Rot", "CHE"},
      {6, 7, "FE-contr-data", "CDD"},
      {8, 4, "ROTOR_11PM", "SR11"},
      {10, 2, "", ""},
      {11, 20, "pm_sym_fast_lin", "CMS"},
      {12, 1, "MAGCRV", "BHO"},
      {14, 2, "asyn_motor2", "IND1"},
      {15, 6, "uni-motor_sim", "UMS"},
      {16, 1, "pm_syn_mot", "CMSM"},
      {16, 6, "3D-Ber", "3DD"},
      {17, 9, "cad_muster9", "CA9"},
      {17, 10, "cad_muster10", "CA10"},
      {17, 13, "", ""},
      {18, 20, "flux(x1,x2)", ""},
      {20, 16, "calc_losses", "CLL"},
      {20, 6, "", ""},
      {21, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "," + std::to_string(c.entry));
    EXPECT_EQ(table().name(c.group, c.entry).text(), c.name);
    EXPECT_EQ(table().code(c.group, c.entry).text(), c.code);
  }
}

// Find by name returns the first place, so a new duplicate would hide a macro. The totals fit
// together: one name stands twice and one three times, which makes 1 + 2 = 3 places more than
// distinct names, 199 against 196.
TEST(CadCatalogue, NamesAreUniqueExceptTheTwoSharedOnes) {
  std::map<std::string, int> seen;
  int places = 0;
  for (const auto& n : table().macro_name)
    if (!n.is_blank()) ++seen[n.str()], ++places;
  for (const auto& [name, count] : seen) {
    int expected = name == "Displ_Stat/Rot" ? 2 : name == "pm_syn_mot" ? 3 : 1;
    EXPECT_EQ(count, expected) << name;
  }
  EXPECT_EQ(places, 199);
  EXPECT_EQ(seen.size(), 196u);
}

// One cell in each stored plane is filled and the name at the same place is overwritten. The
// rebuild must restore the name and leave the four planes alone; if it cleared them, the user's
// entered parameters would be lost.
TEST(CadCatalogue, RebuildingKeepsTheStoredPlanes) {
  table().value[0][CadParamTable::cell(3, 1)] = 12.5f;
  table().gvalue[2][CadParamTable::cell(3, 1)] = 4.0f;
  table().ivalue[9][CadParamTable::cell(3, 1)] = 7;
  table().param_label[4][CadParamTable::cell(3, 1)] = "magnet height";
  table().name(3, 1) = "changed";
  init_cad_param();
  EXPECT_EQ(table().value[0][CadParamTable::cell(3, 1)], 12.5f);
  EXPECT_EQ(table().gvalue[2][CadParamTable::cell(3, 1)], 4.0f);
  EXPECT_EQ(table().ivalue[9][CadParamTable::cell(3, 1)], 7);
  EXPECT_EQ(table().param_label[4][CadParamTable::cell(3, 1)].text(), "magnet height");
  EXPECT_EQ(table().name(3, 1).text(), "Magnet-Sector");

  // A further rebuild without any change in between must give the same names, masks and codes.
  auto name = table().macro_name;
  auto mask = table().mask_name;
  auto code = table().short_code;
  init_cad_param();
  EXPECT_EQ(table().macro_name, name);
  EXPECT_EQ(table().mask_name, mask);
  EXPECT_EQ(table().short_code, code);
}

// The beginning of the mask name does not settle the answer: (11,2) has a mask starting with MFCAD
// in all three systems tested above and is still expected to be false. Nor does the group, since
// (4,1) is a CAD mask and (4,7) is not.
TEST(CadCatalogue, OnlyGeometryTemplateMasksAreCadMasks) {
  struct Case {
    int group, entry;
    bool cad;
  } cases[] = {
      {1, 11, true}, {1, 1, true},   {5, 5, true},   {3, 1, true},   {2, 2, true},
      {4, 1, true},  {3, 13, true},  {17, 3, true},  {10, 7, false}, {6, 1, false},
      {4, 7, false}, {11, 2, false}, {15, 2, false}, {13, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_cad_mask(c.group, c.entry), c.cad) << c.group << "," << c.entry;
}

}  // namespace
}  // namespace quelm::model
