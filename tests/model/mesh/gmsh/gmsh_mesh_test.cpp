// The Gmsh mesh import: meshes that gmsh 4.8 wrote (tests/fixtures/gmsh, made by its
// make_meshes.sh) read into nodes, elements, node chains, superelements and subregions of the
// model database, and the files that are refused before anything is written.
#include "model/mesh/gmsh/gmsh_mesh.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "model/db/model_db.h"
#include "support/test_support.h"

namespace quelm::model {
namespace gmsh_mesh_test {

struct Imported {
  int status = -1;
  std::string out, err;
  GmshImport mesh;
};

// Reads the file and, when it reads, writes it into the database.
Imported import(const std::string& path) {
  Imported r;
  std::ostringstream out;
  testing::internal::CaptureStderr();
  r.status = gmsh_read_mesh(path, r.mesh, out);
  if (r.status == 0) gmsh_transfer(r.mesh, path, out);
  r.err = testing::internal::GetCapturedStderr();
  r.out = out.str();
  return r;
}

std::string fixture_mesh(const std::string& name) { return quelm::test::fixture("gmsh/" + name); }

// The signed node chains of a superelement's boundary list.
std::vector<std::int32_t> boundary_list(int se) {
  std::vector<std::int32_t> chains;
  const ModelDb& d = db();
  for (int cell = d.se_table.ncpntr[static_cast<std::size_t>(se)]; cell > 0;
       cell = d.se_nc_pool.link[static_cast<std::size_t>(cell)]) {
    chains.push_back(d.se_nc_pool.value[static_cast<std::size_t>(cell)]);
  }
  return chains;
}

// Whether the signed chain list is one closed walk from node to node.
bool closed_walk(const std::vector<std::int32_t>& chains) {
  const ModelDb& d = db();
  const auto ends = [&](std::int32_t c, int& from, int& to) {
    const auto k = static_cast<std::size_t>(std::abs(c));
    from = d.ndchn_table.ncnod1[k];
    to = d.ndchn_table.ncnod2[k];
    if (c < 0) std::swap(from, to);
  };
  for (std::size_t i = 0; i < chains.size(); ++i) {
    int a = 0, b = 0, c = 0, e = 0;
    ends(chains[i], a, b);
    ends(chains[(i + 1) % chains.size()], c, e);
    if (b != c) return false;
  }
  return !chains.empty();
}

TEST(GmshImport, ATransfiniteRectangleIsOneSuperelementInOneSubregion) {
  const Imported r = import(fixture_mesh("rect.msh"));
  ASSERT_EQ(r.status, 0) << r.out;
  const ModelDb& d = db();
  EXPECT_EQ(d.db_counters[NUMND], 15);
  EXPECT_EQ(d.db_counters[NUMEL], 16);
  EXPECT_EQ(d.db_counters[NUMNC], 12);
  EXPECT_EQ(d.db_counters[NUMSE], 1);
  EXPECT_EQ(d.db_counters[NUMSR], 1);
  EXPECT_EQ(d.db_counters[NUMEN], 48);
  EXPECT_EQ(d.db_counters[NUMNE], 48);
  EXPECT_EQ(d.db_counters[NUMSND], 12);
  EXPECT_EQ(d.db_counters[NUMSEE], 16);
  EXPECT_EQ(d.sr_table.col[1], 1);
  EXPECT_EQ(d.se_table.srkey[1], 1);
  EXPECT_EQ(d.se_table.vel_sys[1], -1);
  EXPECT_EQ(d.se_table.rlength[1], 1.0f);
  EXPECT_TRUE(closed_walk(boundary_list(1)));
  EXPECT_NE(r.out.find("MeshFormat: 2.2\n1 has 1 SuperElements\n\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  Nodes: 15  Elements: 16  Entities: 1  Nodechains: 12  SuperElements: 1"
                       "  SubRegions: 1\n"),
            std::string::npos);
  // Every element counter-clockwise, every element in superelement 1.
  for (int k = 1; k <= 16; ++k) {
    EXPECT_EQ(d.ele_table.sekey[static_cast<std::size_t>(k)], 1);
    EXPECT_EQ(d.ele_table.type[static_cast<std::size_t>(k)], 1);
  }
}

TEST(GmshImport, TwoRectanglesShareTheirEdgeChainsWithBothSignsAndPointElementsAreWarnedAbout) {
  const Imported r = import(fixture_mesh("two_rects.msh"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("  Nodes: 27  Elements: 32  Entities: 2  Nodechains: 22  SuperElements: 2"
                       "  SubRegions: 2\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "WARNING Element 1 of Type 15 ignored, type not supported\n");
  const std::vector<std::int32_t> a = boundary_list(1), b = boundary_list(2);
  EXPECT_TRUE(closed_walk(a));
  EXPECT_TRUE(closed_walk(b));
  int shared = 0;
  for (std::int32_t c : a) {
    for (std::int32_t e : b) {
      if (c == -e) ++shared;
    }
  }
  EXPECT_EQ(shared, 2);
  EXPECT_EQ(db().se_table.col[1], 1);
  EXPECT_EQ(db().se_table.col[2], 2);
}

TEST(GmshImport, APlateWithAHoleIsCutToTheHoleAndBackAlongTheSameChains) {
  const Imported r = import(fixture_mesh("plate_hole.msh"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(db().db_counters[NUMSE], 1);
  std::size_t lines = 0;
  for (std::size_t at = r.out.find("closest points in entity 1: "); at != std::string::npos;
       at = r.out.find("closest points in entity 1: ", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u);
  EXPECT_NE(r.out.find("1 has 1 holes\n"), std::string::npos);
  const std::vector<std::int32_t> chains = boundary_list(1);
  EXPECT_TRUE(closed_walk(chains));
  std::multiset<std::int32_t> seen(chains.begin(), chains.end());
  int cut = 0;
  for (std::int32_t c : chains) {
    if (c > 0 && seen.count(-c) == 1) ++cut;
  }
  EXPECT_GE(cut, 1);
  // The elements of the plate are all in it, none in the hole.
  EXPECT_EQ(db().db_counters[NUMSEE], db().db_counters[NUMEL]);
}

TEST(GmshImport, ClockwiseElementsAreTurnedAndNodeLinesAreReadWithoutTheirZ) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("cw.msh");
  quelm::test::write_file(path,
                   "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n4\n"
                   "5 0.1 0.2 0\n6 1 0 0\n7 1 1 0\n8 0 1 0\n$EndNodes\n"
                   "$Elements\n2\n1 2 4 7 3 1 2 5 8 7\n3 2 2 7 3 5 7 6\n$EndElements\n");
  const Imported r = import(path);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FLOAT_EQ(db().nod_table.x[1], 0.1f);
  EXPECT_FLOAT_EQ(db().nod_table.y[1], 0.2f);
  // Element 1 was 5, 8, 7 (clockwise): stored 7, 8, 5.
  const ModelDb& d = db();
  const int head = d.ele_table.nd_pntr[1];
  EXPECT_EQ(d.el_nd_pool.value[static_cast<std::size_t>(head)], 3);
  EXPECT_EQ(d.el_nd_pool.value[static_cast<std::size_t>(head + 1)], 4);
  EXPECT_EQ(d.el_nd_pool.value[static_cast<std::size_t>(head + 2)], 1);
  EXPECT_EQ(d.el_nd_pool.link[static_cast<std::size_t>(head + 2)], -1);
  EXPECT_EQ(r.mesh.elements[1].nodes, (std::vector<std::int32_t>{1, 2, 0}));
}

TEST(GmshImport, FilesThatCannotBeImportedAreRefusedBeforeAnythingIsWritten) {
  quelm::test::ScratchDir dir;
  struct Case {
    const char* what;
    std::string text;
    int status;
    const char* says;
  } cases[] = {
      {"binary", "$MeshFormat\n2.2 1 8\n$EndMeshFormat\n", kMshRefused, "Binary msh file"},
      {"unknown node", "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 0 1 0\n"
       "$EndNodes\n$Elements\n1\n1 2 2 1 1 1 2 9\n$EndElements\n", kMshRefused, "names node 9"},
      {"truncated", "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n3\n1 0 0 0\n", kMshRefused,
       "Truncated section $Nodes"},
      {"too many nodes", "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n80001\n", kMshRefused,
       "Model limit reached"},
      {"version 2.1", "$MeshFormat\n2.1 0 8\n$EndMeshFormat\n", kMshBadVersion, ""},
      // A file without a mesh, or with a node beyond the model's extent (the mesh is in
      // metres), is no model: before, an empty or random file loaded as a model of 0 nodes and
      // a node at x = 1e38 or 1e300 loaded.
      {"empty", "", kMshRefused, "it holds no section $Nodes"},
      {"random", std::string("\x7f\x01garbage\n\xff\xfe$Node\n12 3 4\n", 24), kMshRefused,
       "it holds no section $Nodes"},
      {"nodes only", "$Nodes\n1\n1 0 0 0\n$EndNodes\n", kMshRefused,
       "it holds no section $Elements"},
      {"no surface element", "$Nodes\n2\n1 0 0 0\n2 1 0 0\n$EndNodes\n$Elements\n1\n"
       "1 1 2 1 1 1 2\n$EndElements\n", kMshRefused, "holds no triangle or quadrilateral"},
      {"a node at 1e38 m", "$Nodes\n2\n1 0 0 0\n2 1e38 0 0\n$EndNodes\n", kMshRefused,
       "Node 2 at (1e+38, 0) lies beyond the model's extent (100 m) (line 4 of "},
      {"a node at 1e300 m", "$Nodes\n1\n7 0 -1e300 0\n$EndNodes\n", kMshRefused,
       "Node 7 at (0, -1e+300) lies beyond the model's extent (100 m) (line 3 of "},
      {"a node that is nan", "$Nodes\n1\n1 nan 0 0\n$EndNodes\n", kMshRefused,
       "Unreadable node line 1: 1 nan 0 0 (line 3 of "},
      {"a node beyond a double", "$Nodes\n1\n1 0 1e400 0\n$EndNodes\n", kMshRefused,
       "Unreadable node line 1: 1 0 1e400 0 (line 3 of "},
      {"a tag count beyond the line", "$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 0 1 0\n$EndNodes\n"
       "$Elements\n1\n1 2 2000000000 1 1\n$EndElements\n", kMshRefused,
       "Unreadable element line 1"},
      // A line doubled within a section: before, the element stood twice and the last one of
      // the section was passed over (the coax example's field at 30 mm changed, no word).
      {"an element line doubled", "$Nodes\n4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 1 1 0\n$EndNodes\n"
       "$Elements\n2\n1 2 2 1 1 1 2 3\n1 2 2 1 1 1 2 3\n2 2 2 1 1 2 4 3\n$EndElements\n",
       kMshRefused, "Element 1 stands twice (line 11 of "},
      {"a node line doubled", "$Nodes\n3\n1 0 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n$EndNodes\n",
       kMshRefused, "Node 1 stands twice (line 4 of "},
      {"a line more than the count", "$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 1 1 0\n$EndNodes\n",
       kMshRefused, "\"4 1 1 0\" stands where $EndNodes belongs: the section holds other lines "
                    "than its count says (line 6 of "},
      // "1e38" where a node key stands was read as the key 1 (the coax example's field at 30 mm
      // changed, no word).
      {"a node key of an element beyond any key", "$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 0 1 0\n$EndNodes\n"
       "$Elements\n1\n1 2 2 1 1 1 2 1e38\n$EndElements\n", kMshRefused,
       "Element line 1: \"1e38\" stands where a whole number belongs (line 9 of "},
      {"a node number with a fraction", "$Nodes\n2\n1.5 0 0 0\n2 1 0 0\n$EndNodes\n", kMshRefused,
       "Node line 1: \"1.5\" stands where the node's whole number belongs (line 3 of "},
      {"an element line lost", "$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 0 1 0\n$EndNodes\n"
       "$Elements\n2\n1 2 2 1 1 1 2 3\n$EndElements\n", kMshRefused,
       "Element line 2: \"$EndElements\" stands where a whole number belongs (line 10 of "},
      // A second element section built the entities of the first again: their elements stood
      // in two superelements each.
      {"a second section $Elements", "$Nodes\n4\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n$EndNodes\n"
       "$Elements\n1\n1 2 2 1 1 1 2 3\n$EndElements\n$Elements\n1\n2 2 2 1 1 1 3 4\n$EndElements\n",
       kMshRefused, "A second section $Elements (line 12 of "},
      // The positions of a second node list started again from 0: its nodes took the places
      // of the first list's.
      {"a second section $Nodes", "$Nodes\n2\n1 0 0 0\n2 1 0 0\n$EndNodes\n$Nodes\n1\n3 1 1 0\n"
       "$EndNodes\n$Elements\n1\n1 2 2 1 1 1 2 3\n$EndElements\n",
       kMshRefused, "A second section $Nodes (line 6 of "},
      {"nodes after the elements", "$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 1 1 0\n$EndNodes\n"
       "$Elements\n1\n1 2 2 1 1 1 2 3\n$EndElements\n$Nodes\n1\n4 0 1 0\n$EndNodes\n",
       kMshRefused, "A section $Nodes after the elements (line 11 of "},
  };
  for (const Case& c : cases) {
    db().db_counters[NUMND] = 7;  // what the open model holds
    const std::string path = dir.file("bad.msh");
    quelm::test::write_file(path, c.text);
    GmshImport mesh;
    std::ostringstream out;
    EXPECT_EQ(gmsh_read_mesh(path, mesh, out), c.status) << c.what;
    EXPECT_NE(mesh.refusal.find(c.says), std::string::npos) << c.what << ": " << mesh.refusal;
    EXPECT_EQ(db().db_counters[NUMND], 7) << c.what;
  }
}

TEST(GmshImport, TheDefaultFormatOfGmshIsRefusedByItsVersionAndAMissingFileByTheOpen) {
  GmshImport mesh;
  std::ostringstream out;
  EXPECT_EQ(gmsh_read_mesh(fixture_mesh("rect41.msh"), mesh, out), kMshBadVersion);
  EXPECT_EQ(out.str(), "MeshFormat: 4.1\nUnsupported version 4.1\n");
  EXPECT_EQ(msh_error_text(kMshBadVersion), "unsupported msh file version");
  std::ostringstream none;
  GmshImport other;
  EXPECT_EQ(gmsh_read_mesh("no/such.msh   ", other, none), kMshNotOpened);
  EXPECT_EQ(none.str(), "File opening failed\n");
  EXPECT_EQ(msh_error_text(kMshNotOpened), "no such file");
  EXPECT_EQ(msh_error_text(9), "");
}

}  // namespace gmsh_mesh_test
}  // namespace quelm::model
