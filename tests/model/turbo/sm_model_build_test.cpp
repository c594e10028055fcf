// The build of the turbogenerator model from the key data of examples/turbo/TG2P.DAT and of
// variants of it written beside the test: the meshed and named pole pitch, its areas, windings
// and boundaries, the rotor slot kinds, the regions pass and the build's failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/point_search.h"
#include "model/mesh/mesh_delete.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_rotor_slot_check.h"
#include "io/files/dir_file_names.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_main_menu.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_regions_mesh.h"
#include "model/turbo/sm_rotor_slots.h"
#include "support/test_support.h"

namespace quelm::model {
namespace sm_model_build_test {
namespace {

class Lines : public MessageSink {
 public:
  explicit Lines(std::vector<std::string>& lines) : lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

std::string curve() { return std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"; }
std::string tg2p() { return std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT"; }

class SmModelBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    scratch.enter();
    dir = scratch.path();
  }
  void TearDown() override { reset_state(); }
  int count(DbCounter c) { return state().model.db->db_counters[c]; }
  // Reads TG2P, lets `change` alter the record, writes it as a key file of its own and names it.
  void variant(const std::function<void(SmModelCommon&)>& change) {
    sm().dat_file_name = blank_pad(tg2p(), kSmDatNameLength);
    int ok = 0;
    inputf(ok);
    ASSERT_EQ(ok, 1);
    change(sm());
    const std::string name = (dir / "VARIANT.DAT").string();
    std::string message;
    ASSERT_EQ(sm_write_key_file(name, sm(), message), 0) << message;
    sm().dat_file_name = blank_pad(name, kSmDatNameLength);
  }
  int build() {
    if (trimmed(sm().dat_file_name).empty()) sm().dat_file_name = blank_pad(tg2p(), kSmDatNameLength);
    const std::vector<std::string> names(4, curve());
    int status = -1, done = -1;
    sm_modell_erzeugen(names, true, status, done);
    last_status = status;
    return done;
  }
  double element_area() {
    double sum = 0.0;
    std::vector<std::int32_t> none;
    for (int e = 1; e <= count(NUMSE); ++e) sum += calc_se_area(e);
    return sum;
  }
  std::vector<std::string> lines;
  quelm::test::ScratchDir scratch;
  std::filesystem::path dir;
  int last_status = 0;
};


// The number of regions of a kind that the slot generator left in its conductor marker list
// (list 10 the tooth surface layers, 7 the excitation conductors).
int markers(int list) { return sm().strand_point_count[static_cast<std::size_t>(list - 1)] - 1; }

// Reads TG2P into the record (the rotor-only builds need no key file of their own).
void read_tg2p() {
  sm().dat_file_name = blank_pad(tg2p(), kSmDatNameLength);
  int ok = 0;
  inputf(ok);
  ASSERT_EQ(ok, 1);
}

TEST_F(SmModelBuild, TheTwoPoleMachineIsMeshedNamedWoundAndBounded) {
  sm().dat_file_name = blank_pad(tg2p(), kSmDatNameLength);
  state().io.model_file->model_name = "TG2P";
  grf::view().model_title = "TG2P";
  sm_prot_open(true);
  ASSERT_EQ(build(), 1) << trimmed(sm().sm_message_line) << " status " << last_status;
  const SmModelCommon& r = sm();
  // The build's four entries in the protocol, in the order of its steps.
  {
    io::FileUnits& units = *state().io.file_units;
    if (units.list_unit > 0) io::file_close_keep(units.list_unit);
    units.list_open = 0;
    const std::string journal = quelm::test::read_file((dir / "TG2P.LIS").string());
    std::size_t at = 0;
    for (const char* entry : {"Model generated , 1.: Node-chains", "Modell erzeugt, 2.: restliches Netz",
                              "Modell erzeugt, 3.: Wicklungsdefinition", "Modell erzeugt, 4.: Randbedingungen"}) {
      const std::size_t found = journal.find(entry, at);
      ASSERT_NE(found, std::string::npos) << entry;
      at = found + 1;
    }
    EXPECT_EQ(journal.find("Model generated , 1.: Node-chains", journal.find("Node-chains") + 1), std::string::npos);
  }
  // (a) The element areas fill the pole pitch of the outer circle.
  EXPECT_NEAR(element_area() / (kSmPi * 1.2 * 1.2 / 2.0), 1.0, 1e-3);
  // Both periodic boundaries carry the same nodes: nothing was reported.
  for (const std::string& l : lines) ADD_FAILURE() << l;
  // 14 slots of 2 sub-bands (16 conductors, GGT 8) form the excitation strand.
  EXPECT_EQ(r.GGT, 8);
  EXPECT_EQ(r.strand_sub_count[6], 28);
  EXPECT_EQ(r.strand_sub_count[0], 32);
  EXPECT_NEAR(r.airgap_radius, 0.55 + 1.5 * 0.0125, 1e-6);
  // The subregions of the kinds and the windings of the strands.
  std::vector<std::string> names;
  for (int k = 1; k <= count(NUMSR); ++k) {
    SrFields f;
    int key = k;
    read_sr(2, key, f);
    if (key != 0 && trimmed(f.name) != "") names.push_back(f.name);
  }
  // (The tooth layers, wedges and dampers of the rotor are coil sides of their strands.)
  for (const char* n : {"RoEi", "StEi", "stke", "luft"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  EXPECT_EQ(count(NUMWB), 3 + 1 + 14 + 14 + 24 + 24);  // A B C, ERR, KE, DA, R1, R2
}

TEST_F(SmModelBuild, ASecondModelWithTieBoltHolesKeepsBothBoundariesEqual) {
  variant([](SmModelCommon& r) {
    r.AZB[0] = 24;
    r.DZB[0] = 40.0f;
    r.RZB[0] = 1100.0f;
    r.A1 = 0.5f;
  });
  ASSERT_EQ(build(), 1) << trimmed(sm().sm_message_line);
  EXPECT_EQ(sm().tie_bolt_row_enabled[0], 1);
  // The holes are regions of their own: the elements still fill the pole pitch.
  EXPECT_NEAR(element_area() / (kSmPi * 1.2 * 1.2 / 2.0), 1.0, 1e-3);
  for (const std::string& l : lines) ADD_FAILURE() << l;
}

// The failures of the build, each named by its step (the rotor steps before anything of the
// stator is drawn).
TEST_F(SmModelBuild, EachFailureNamesTheStepThatFailed) {
  struct Case {
    const char* what;
    std::function<void(SmModelCommon&)> change;
    int kind;
    const char* text;
  };
  const Case cases[] = {
      {"kind", [](SmModelCommon&) {}, 3, " Error interne (kind)"},
      {"part width alone", [](SmModelCommon& r) { r.rotor_slot_width[0][3] = 5.0f; }, 2, " R Slot type Nr 1:"},
      {"too deep", [](SmModelCommon& r) { r.rotor_slot_height[0][1] = 600.0f; }, 2,
       " Rotor Slot type Nr 1: Gesamthoehe zu gross !"},
      {"first slot over the axis", [](SmModelCommon& r) { r.rotor_slot_step_prev[0] = 0.0f; }, 2,
       " Rotor Slot type Nr 1: Nutwinkelschritt zu vorherig.Nut:Nutart 1, 0 od. >1"},
      {"bore", [](SmModelCommon& r) { r.DZ = 900.0f; }, 2, " Rotor - inside: "},
      {"stator conductor", [](SmModelCommon& r) { r.RE1 = r.RA1; }, 1, " Stator - Slot:  Slot heigth too SMALL_T !"},
  };
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    read_tg2p();
    c.change(sm());
    int marker = 0, status = 0;
    std::string message;
    sm_build_geometry(c.kind, marker, status, message);
    EXPECT_EQ(sm().sm_message_line.size(), 75u) << c.what;
    EXPECT_EQ(sm().sm_message_line.rfind(c.text, 0), 0u) << c.what << ": [" << sm().sm_message_line << "]";
    if (c.kind != 3) {
      EXPECT_GT(status, 0) << c.what;
    }
  }
}

TEST_F(SmModelBuild, AnAirGapOfNoWidthIsRefusedAfterItsChainsAreDrawn) {
  read_tg2p();
  sm().DR = sm().DIS;
  sm().half_slot_flag = 0;
  int marker = 1, status = 0;
  std::string message;
  sm_airgap_geometry(status, 11, message, marker);
  EXPECT_EQ(status, kSmAirGapStatus);
  EXPECT_EQ(marker, 5);
  EXPECT_GT(count(NUMNC), 0);
}

TEST_F(SmModelBuild, AHalfSlotOnTheBoundaryEndsTheRadialGapLinesOnTheOpeningChord) {
  read_tg2p();
  sm().half_slot_flag = 1;
  int marker = 1, status = 0;
  std::string message;
  sm_airgap_geometry(status, 11, message, marker);
  ASSERT_EQ(status, 0);
  const double c = std::sqrt(600.0 * 600.0 - 10.0 * 10.0) * 0.001;
  const NodTable& t = db().nod_table;
  bool chord = false, bore = false;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k) || std::fabs(t.y[static_cast<std::size_t>(k)]) > 1e-6) continue;
    chord = chord || std::fabs(t.x[static_cast<std::size_t>(k)] - c) < 1e-6;
    bore = bore || std::fabs(t.x[static_cast<std::size_t>(k)] - 0.6) < 1e-6;
  }
  EXPECT_TRUE(chord);
  EXPECT_FALSE(bore);
}

TEST_F(SmModelBuild, TheDrawingWindowFollowsThePolePairs) {
  struct Case {
    int ppz;
    int slots;
    int kind;
    std::array<float, 4> box;  // x1, y1, x2, y2 the build asks for
  };
  const float c1 = 1100.0f * 0.5f / 0.9f * 0.001f;
  const Case cases[] = {{1, 7, -1, {-c1, -c1 / 10, c1, 1.9f * c1}},
                        {2, 2, -1, {-c1 / 10, -c1 / 10, c1, c1}}};
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    read_tg2p();
    sm().PPZ = c.ppz;
    sm().rotor_slot_count_same[0] = c.slots;
    int marker = 0, status = 0;
    std::string message;
    sm_build_geometry(c.kind, marker, status, message);
    ASSERT_EQ(status, 0) << trimmed(sm().sm_message_line);
    const grf::Window built = grf::grf_state().zoom_window;
    int flag = 0;
    grf::zoom_fit_area(c.box[0], c.box[1], c.box[2], c.box[3], flag);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(built[k], grf::grf_state().zoom_window[k], 1e-6) << c.ppz;
  }
}

TEST_F(SmModelBuild, OnlyTheSlotKindsAreDrawnForANegativeKind) {
  read_tg2p();
  int marker = 0, status = 0;
  std::string message;
  sm_build_geometry(-1, marker, status, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(sm().GGT, 1);
  EXPECT_EQ(marker, 1);  // no rotor body, no markers
  EXPECT_EQ(markers(7), 2 * 7 * 16);  // 16 sub-bands of one conductor in each of 14 slots
}

// Rotor slot kinds: the contour rules and what one kind builds.
TEST_F(SmModelBuild, TheWedgeAndTheDamperKeepTheirLeastDepths) {
  read_tg2p();
  int status = 0, kind = 0;
  std::string message;
  sm_check_rotor_slots(2, status, kind, message);
  SmRotorContour c;
  sm().K2H1[0] = 2.0f;  // below a tenth of 10 + 2 + 10
  sm().rotor_slot_height[0][0] = 1.0f;  // below 8 % of 22
  ASSERT_TRUE(sm_rotor_contour(1, c));
  EXPECT_EQ(c.wedge_rows, 2);
  EXPECT_NEAR(c.r[1] - c.r[2], 2.2, 1e-9);
  EXPECT_NEAR(c.r[3] - c.r[4], 0.08 * 22.0, 1e-9);
  EXPECT_NEAR(c.r[3] - c.r[5], 1.0 + 100.0, 1e-9);  // the conductor part keeps its bottom
  sm().K2H1[0] = 15.0f;
  sm().rotor_slot_height[0][0] = 5.0f;
  ASSERT_TRUE(sm_rotor_contour(1, c));
  EXPECT_EQ(c.wedge_rows, 3);
  EXPECT_NEAR(c.r[3] - c.r[4], 5.0, 1e-9);
  sm().rotor_slot_height[0][1] = 600.0f;
  EXPECT_FALSE(sm_rotor_contour(1, c));
}

TEST_F(SmModelBuild, SubBandsFollowTheConductorsAndTheirRowsTheWidth) {
  struct Case {
    int conductors, ggt;
    float bottom_width;
    int bands;
    int uneven;
  };
  const Case cases[] = {{12, 4, 34.0f, 3, 0}, {16, 8, 34.0f, 2, 0}, {16, 8, 10.0f, 2, 1}, {5, 8, 34.0f, 1, 0}};
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    read_tg2p();
    sm().rotor_slot_conductors[0][1] = c.conductors;
    sm().rotor_slot_width[0][1] = c.bottom_width;
    int status = 0, kind = 0;
    std::string message;
    sm_check_rotor_slots(2, status, kind, message);
    ASSERT_EQ(status, 0) << message;
    sm().GGT = c.ggt;
    sm().uneven_rows = 0;
    sm().region_next = 1;
    sm().region_group = 1;
    SmSlotOutline outline;
    float bottom = 0.0f;
    sm_rotor_slot_kind(1, outline, status, bottom, message);
    ASSERT_EQ(status, 0) << message;
    EXPECT_EQ(markers(7), 14 * c.bands) << c.conductors << "/" << c.ggt;
    EXPECT_EQ(sm().uneven_rows, c.uneven) << c.bottom_width;
    EXPECT_NEAR(bottom, std::hypot(std::sqrt(550.0 * 550.0 - 15.0 * 15.0) - 40.0, 17.0), 1e-3);
  }
  EXPECT_EQ(sm_rotor_sub_band_rows(50.0, 0.011), 6);
  EXPECT_EQ(sm_rotor_sub_band_rows(50.0, 0.005), 10);
  EXPECT_EQ(sm_rotor_sub_band_rows(1.0, 0.017), 2);
  EXPECT_EQ(sm_rotor_sub_band_rows(50.0, 0.0), 2);
}

TEST_F(SmModelBuild, PoleFaceSectorsAndTheToothOnTheMirrorLine) {
  struct Case {
    float step_prev;
    int slots;
    int teeth;  // surface layers of the half pole: sectors, one per slot, one on the mirror line
  };
  const Case cases[] = {{0.5f, 7, 0 + 7 + 1}, {1.5f, 7, 2 + 7 + 1}, {2.5f, 7, 4 + 7 + 1}, {2.5f, 3, 4 + 3 + 1}};
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    read_tg2p();
    sm().rotor_slot_step_prev[0] = c.step_prev;
    sm().rotor_slot_count_same[0] = c.slots;
    int marker = 0, status = 0;
    std::string message;
    sm_build_geometry(2, marker, status, message);
    ASSERT_EQ(status, 0) << trimmed(sm().sm_message_line);
    EXPECT_EQ(markers(10), 2 * c.teeth) << c.step_prev << " " << c.slots;
  }
}

// The superelements of a region kind that the slot generators made (both halves of the pole).
int regions_of_kind(int kind) {
  const auto& kinds = sm().se_region_kind;
  return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
}

// Element edges inside the pole pitch that only one element has: a node of one region that
// the region beside it lacks. The outline (the circle of 1.2 m and the axis y = 0) does not
// count.
int unshared_inner_edges() {
  const ModelDb& d = db();
  std::map<std::pair<int, int>, int> edges;
  for (int k = 1; k <= d.ele_table.hwm; ++k) {
    if (!d.ele_table.in_use(k)) continue;
    const int type = d.ele_table.type[static_cast<std::size_t>(k)];
    EleNodes nodes{};
    int key = k;
    const int n = read_ele_nd(2, key, nodes);
    const int stride = type == 3 || type == 4 ? 2 : 1;
    std::vector<int> corners;
    for (int i = 0; i < n; i += stride) corners.push_back(nodes[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const int a = corners[i], b = corners[(i + 1) % corners.size()];
      ++edges[{std::min(a, b), std::max(a, b)}];
    }
  }
  int loose = 0;
  for (const auto& [edge, uses] : edges) {
    if (uses != 1) continue;
    float xa = 0, ya = 0, xb = 0, yb = 0;
    node_xy(edge.first, xa, ya);
    node_xy(edge.second, xb, yb);
    const bool axis = std::fabs(ya) < 1e-6f && std::fabs(yb) < 1e-6f;
    const bool circle = std::fabs(std::hypot(xa, ya) - 1.2f) < 1e-4f &&
                        std::fabs(std::hypot(xb, yb) - 1.2f) < 1e-4f;
    if (!axis && !circle) ++loose;
  }
  return loose;
}

// Between two slots the rotor iron goes on along the slot bodies, one structured region per
// band edge of the slot before from the second on (the first is the iron below the wedge
// bottom), also beside the last slot on the mirror line, and the replay mirrors them; once a
// part has sub-bands of uneven rows none are built.
TEST_F(SmModelBuild, TheRotorIronRunsAlongTheSlotBodiesBetweenTheSlots) {
  struct Case {
    const char* what;
    float step_prev;
    int second_part_conductors;  // -1: no second conductor part
    float bottom_width;
    int along;  // iron regions along the bodies of one half pole
    int teeth;  // teeth of one half pole: pole-face sectors, one per slot, the mirror line
  };
  // TG2P: a damper and 2 sub-bands, 3 band edges: 2 regions beside each of slots 1..7 but
  // the first of the pole face (there the pole region of the rotor body goes on).
  const Case cases[] = {
      {"TG2P", 2.5f, -1, 34.0f, 7 * 2, 4 + 7 + 1},
      {"no pole-face sectors", 0.5f, -1, 34.0f, 7 * 2, 0 + 7 + 1},
      {"a second conductor part of 8 (GGT 4: 4 and 2 sub-bands)", 2.5f, 8, 34.0f, 7 * 6, 4 + 7 + 1},
      {"a second part without conductors", 2.5f, 0, 34.0f, 7 * 3, 4 + 7 + 1},
      {"uneven rows", 2.5f, -1, 10.0f, 0, 4 + 7 + 1},
  };
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    read_tg2p();
    sm().rotor_slot_step_prev[0] = c.step_prev;
    sm().rotor_slot_width[0][1] = c.bottom_width;
    if (c.second_part_conductors >= 0) {
      sm().rotor_slot_width[0][2] = 30.0f;
      sm().rotor_slot_height[0][2] = 20.0f;
      sm().rotor_slot_conductors[0][2] = c.second_part_conductors;
    }
    int marker = 0, status = 0;
    std::string message;
    sm_build_geometry(2, marker, status, message);
    ASSERT_EQ(status, 0) << c.what << ": " << trimmed(sm().sm_message_line);
    // Per tooth the iron down to the wedge bottom and down to the damper bottom; the replay
    // doubles every one.
    EXPECT_EQ(regions_of_kind(1), 2 * (2 * c.teeth + c.along)) << c.what;
    EXPECT_EQ(sm().uneven_rows, c.bottom_width < 20.0f ? 1 : 0) << c.what;
  }
}

// A second slot kind after 4 slots of kind 1: 3 slots of kind 1's contour with `conductors` in
// their conductor part.
void second_kind(SmModelCommon& r, int conductors) {
  for (auto* v : {&r.K1B, &r.K1H, &r.K2B1, &r.K2H1, &r.K2B2, &r.K2H2}) (*v)[1] = (*v)[0];
  r.rotor_slot_width[1] = r.rotor_slot_width[0];
  r.rotor_slot_height[1] = r.rotor_slot_height[0];
  r.rotor_slot_conductors[1] = r.rotor_slot_conductors[0];
  r.rotor_slot_conductors[1][1] = conductors;
  r.rotor_slot_count_same = {4, 3, 0, 0, 0};
  r.rotor_slot_step_prev[1] = r.rotor_slot_step_same[1] = 1.0f;
  r.rotor_slot_entered[1] = true;
  r.rotor_slot_last[0] = false;
  r.rotor_slot_last[1] = true;
}

// The whole model with the iron along the slot bodies: every inner element edge is shared, and
// the elements still fill the pole pitch. A second kind of 12 conductors (GGT 4: sub-bands of
// 3 rows after 4 of 2 rows) takes no iron along its first slot, whose sub-bands differ from
// those of the slot before.
TEST_F(SmModelBuild, TheMeshMeetsNodeForNodeAlongTheSlotBodies) {
  struct Case {
    const char* what;
    std::function<void(SmModelCommon&)> change;
  };
  const Case cases[] = {
      {"TG2P", [](SmModelCommon&) {}},
      {"a second conductor part of 8",
       [](SmModelCommon& r) {
         r.rotor_slot_width[0][2] = 30.0f;
         r.rotor_slot_height[0][2] = 20.0f;
         r.rotor_slot_conductors[0][2] = 8;
       }},
      // The tooth between the kinds has a wedge of 3 middle rows on one side and one of 2 (its
      // first part thinner than a tenth of the wedge and opening) on the other.
      {"4 slots and 3 of a second kind with a thin wedge",
       [](SmModelCommon& r) {
         second_kind(r, 16);
         r.K2H1[1] = 2.0f;
       }},
      {"4 slots of a thin wedge and 3 of a second kind",
       [](SmModelCommon& r) {
         second_kind(r, 16);
         r.K2H1[0] = 2.0f;
       }},
      {"4 slots and 3 of a second kind of 12 conductors",
       [](SmModelCommon& r) { second_kind(r, 12); }},
  };
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    variant(c.change);
    ASSERT_EQ(build(), 1) << c.what << ": " << trimmed(sm().sm_message_line);
    EXPECT_EQ(unshared_inner_edges(), 0) << c.what;
    EXPECT_NEAR(element_area() / (kSmPi * 1.2 * 1.2 / 2.0), 1.0, 1e-3) << c.what;
  }
  // Beside kind 1's slots 2..4 4 regions each (4 sub-bands of 4 conductors), none beside kind
  // 2's first, 3 beside its others and on the mirror line: 12 teeth, 21 regions along the
  // bodies, twice.
  EXPECT_EQ(regions_of_kind(1), 2 * (2 * 12 + 21));
}

// A stator slot whose first conductor begins where the wedge ends (H4 = RA1: no air between
// them) is built, the conductor's grid right on the wedge's top edge. With a wedge part 3
// thinner than a fraction of a node spacing as well (the tooth tip would reach down beside the
// conductor and not meet it node for node) the build is refused by the dimensions before
// anything of the stator is drawn, not left with a mesh that does not close.
TEST_F(SmModelBuild, AConductorRightBelowTheWedgeIsBuiltOrRefusedByName) {
  variant([](SmModelCommon& r) { r.RA1 = r.H4; });
  ASSERT_EQ(build(), 1) << trimmed(sm().sm_message_line) << " status " << last_status;
  EXPECT_EQ(unshared_inner_edges(), 0);
  EXPECT_NEAR(element_area() / (kSmPi * 1.2 * 1.2 / 2.0), 1.0, 1e-3);
  for (const std::string& l : lines) ADD_FAILURE() << l;

  reset_state();
  state().base.messages = std::make_unique<Lines>(lines);
  variant([](SmModelCommon& r) {
    r.H4 = 15.5f;
    r.RA1 = 15.5f;
  });
  EXPECT_EQ(build(), 0);
  EXPECT_EQ(sm().sm_message_line.rfind(" Stator - Slot:  RA1 = H4: H4 - H3 must be >= ", 0), 0u)
      << sm().sm_message_line;

  // A pole section from slot axis to slot axis (an odd number of slots per pole and strand
  // plus the chording) would leave the tooth beside such a slot unmeshed: refused as well.
  reset_state();
  state().base.messages = std::make_unique<Lines>(lines);
  variant([](SmModelCommon& r) {
    r.WISCH -= 1;
    r.RA1 = r.H4;
  });
  EXPECT_EQ(build(), 0);
  EXPECT_EQ(sm().half_slot_flag, 1);
  EXPECT_EQ(sm().sm_message_line.rfind(" Stator - Slot:  RA1 = H4 with a half slot at the pole boundary", 0), 0u)
      << sm().sm_message_line;
}

// A build whose regions all meshed but whose elements leave part of the pole pitch bare (a
// region never laid out) is no model: the area check names the share of the pole pitch meshed.
TEST_F(SmModelBuild, AMeshThatLeavesPartOfThePolePitchBareIsRefused) {
  ASSERT_EQ(build(), 1) << trimmed(sm().sm_message_line) << " status " << last_status;
  std::string message = "x";
  EXPECT_EQ(sm_mesh_area_check(message), 0) << message;
  EXPECT_EQ(message, "");
  // Takes away the mesh of the largest region: a hole of its size in the pole pitch.
  int largest = 0;
  float most = 0.0f;
  for (int se = 1; se <= count(NUMSE); ++se) {
    if (const float a = calc_se_area(se); a > most) most = a, largest = se;
  }
  ASSERT_GT(largest, 0);
  const double sector = kSmPi * 1.2 * 1.2 / 2.0;
  del_se_mesh(largest);
  const double share = element_area() / sector;
  ASSERT_LT(share, 0.99);
  EXPECT_EQ(sm_mesh_area_check(message), 1);
  char expected[96];
  std::snprintf(expected, sizeof expected, " Mesh: %.0f %% of the pole pitch meshed", share * 100.0);
  EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
}

// The regions pass on the rotor alone.
TEST_F(SmModelBuild, TheRegionsPassGivesKindsMaterialsAndSubregions) {
  read_tg2p();
  sm().LAR = 1.2f * sm().LAE;
  // A second conductor part without conductors: sub-bands of kind 20 (air).
  sm().rotor_slot_width[0][2] = 30.0f;
  sm().rotor_slot_height[0][2] = 20.0f;
  int marker = 0, status = 0;
  std::string message;
  sm_build_geometry(2, marker, status, message);
  ASSERT_EQ(status, 0) << trimmed(sm().sm_message_line);
  // A marker inside a slot superelement (the first excitation conductor) is skipped, and the
  // markers after it keep their kinds.
  std::vector<SmRegionMarker> kept(sm().region_markers.begin(), sm().region_markers.begin() + (marker - 1));
  sm().region_markers[0] = {sm().STRANG_X[6][0] * 1000.0f, sm().STRANG_Y[6][0] * 1000.0f, 18};
  for (std::size_t m = 0; m < kept.size(); ++m) sm().region_markers[m + 1] = kept[m];
  const int before = count(NUMSE);
  EXPECT_EQ(sm_regions_mesh(marker + 1, 0), 0);
  EXPECT_EQ(count(NUMSE), before + static_cast<int>(kept.size()));
  const auto kind_at = [&](float x_mm, float y_mm) {
    int se = 0, st = 0;
    find_se_at_xy(x_mm * 0.001f, y_mm * 0.001f, se, st);
    int sr = 0, wb = 0, key = se;
    get_upkeys_se(2, key, sr, wb);
    SrFields f;
    read_sr(2, sr, f);
    SeFields e;
    read_se(2, se, e);
    return std::make_pair(f.name, e);
  };
  for (const SmRegionMarker& m : kept) {
    const auto [name, se] = kind_at(m.x, m.y);
    EXPECT_EQ(name, std::string(sm_region_kinds()[static_cast<std::size_t>(m.kind - 1)].name)) << m.x << " " << m.y;
  }
  // Rotor iron (class 1): the length factor LAR / LAE.
  const auto iron = kind_at(kept.front().x, kept.front().y);
  EXPECT_EQ(iron.first, "RoEi");
  EXPECT_NEAR(iron.second.rlength, 1.2f, 1e-6f);
  // The sub-bands without conductors are air: colour 4, length factor 1.
  int air = 0;
  for (int e = 1; e <= count(NUMSE); ++e) {
    if (e >= static_cast<int>(sm().se_region_kind.size()) || sm().se_region_kind[static_cast<std::size_t>(e)] != 20) continue;
    SeFields f;
    int key = e;
    read_se(2, key, f);
    EXPECT_EQ(f.col, 4);
    EXPECT_EQ(f.rlength, 1.0f);
    ++air;
  }
  EXPECT_EQ(air, 14);
  // Mode 1 by colour: a superelement coloured as "stwi" (14) becomes stator conductor; a
  // colour of no kind takes the kind of the superelement before it.
  change_se(2, [](SeFields& f) { f.col = 14; });
  change_se(3, [](SeFields& f) { f.col = 8; });
  sm().material_conductivity[8] = 4.5e7f;
  EXPECT_EQ(sm_regions_mesh(marker + 1, 1), 0);
  for (int e : {2, 3}) {
    SeFields f;
    int key = e;
    read_se(2, key, f);
    EXPECT_EQ(f.col, 14) << e;
    EXPECT_EQ(f.conduc, 4.5e7f) << e;
  }
}

// The start-up of the main menu on a model in the database: taken up through its key list and
// key file, or marked for a new build with the cursor on RETURN when either does not read.
TEST_F(SmModelBuild, TheStartUpTakesUpTheModelOrStartsOnReturn) {
  struct Case {
    const char* what;
    void (*spoil)(const std::string& key_list, const std::string& key_file);
    bool present, ready;
    int start_item;
    const char* message;
  };
  const Case cases[] = {
      {"both files read", [](const std::string&, const std::string&) {}, true, true, 1,
       " A model of the machine exists already !"},
      {"no key list", [](const std::string& tu7, const std::string&) { std::filesystem::remove(tu7); },
       false, false, 11, ".TU7 does not exist !"},
      {"key file cut after 100 lines",
       [](const std::string&, const std::string& dat) {
         const std::string text = quelm::test::read_file(dat);
         std::size_t at = 0;
         for (int line = 0; line < 100; ++line) at = text.find('\n', at) + 1;
         quelm::test::write_file(dat, text.substr(0, at));
       },
       true, false, 11, " A model of the machine exists already !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    variant([](SmModelCommon&) {});
    const std::string key_file(trimmed(sm().dat_file_name));
    ASSERT_EQ(build(), 1) << trimmed(sm().sm_message_line);
    c.spoil(io::file_name_curdir("TU7"), key_file);
    const SmStartup s = sm_main_menu_startup(true);
    EXPECT_EQ(s.model_present, c.present);
    EXPECT_EQ(s.data_ready, c.ready);
    EXPECT_EQ(s.rebuild_needed, !c.ready);
    EXPECT_EQ(s.start_item, c.start_item);
    EXPECT_NE(s.message.find(c.message), std::string::npos) << s.message;
    sm_prot_close();
  }
}

}  // namespace
}  // namespace sm_model_build_test
}  // namespace quelm::model
