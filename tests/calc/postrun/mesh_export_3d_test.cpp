// The mesh export for a 3-D mesh program: the whole file of a small model against the gfortran
// reference (second-order corners first, running numbers against keys, an element kind left
// out, partner keys), the whole file read by Gmsh with the model's counts, the superelements
// as regions for Gmsh and the program's own reader, an empty model, and a file that cannot be
// created.
#include "calc/postrun/mesh_export_3d.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/work_control.h"
#include "io/units/write_checks.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/mesh/gmsh/gmsh_mesh.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace mesh_export_3d_test {
namespace {

// Nodes 1..7; element 3 a 6-node triangle stored c1 m12 c2 m23 c3 m31, element 5 of kind 5,
// element 9 a 3-node triangle; superelement 1 (elements 3, 5) in subregion 1 of winding 1,
// superelement 2 (element 9), superelement 3 without elements. Nodes 2 and 3 are periodic
// partners (3 stored with its sign).
void build_model() {
  const float x[7] = {0.0f, 0.01f, 0.0f, 0.005f, 0.005f, 0.0f, 0.0123456789f};
  const float y[7] = {0.0f, 0.0f, 0.01f, 0.0f, 0.005f, 0.005f, 0.02f};
  const int bc[7] = {1, 3, 3, 0, 0, 0, 1};
  const int per[7] = {0, 3, -2, 0, 0, 0, 0};
  for (int k = 1; k <= 7; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    model::NodFields f;
    f.bc = bc[i];
    f.per_nd = per[i];
    f.x = x[i];
    f.y = y[i];
    f.vp_re = 1e-3f * static_cast<float>(k);
    f.vp_im = -2.5e-7f * static_cast<float>(k);
    model::writ_nod(k, f);
  }
  model::SeFields s1;
  s1.col = 4;
  s1.mcv_typ = 2;
  s1.cond_typ = 1;
  s1.srkey = 1;
  s1.conduc = 5.8e7f;
  s1.rlength = 1.0f;
  s1.curd_re = 1.5e6f;
  model::writ_se(1, s1);
  model::SeFields s2;
  s2.col = 2;
  s2.rlength = 1.0f;
  model::writ_se(2, s2);
  model::SeFields s3 = s2;
  s3.col = 7;
  model::writ_se(3, s3);
  auto element = [](int key, int kind, int se, float nu, float m1, float m2,
                    std::vector<std::int32_t> nodes) {
    model::writ_ele(key, kind, se, nu, nu, m1, m2);
    model::writ_ele_nd(key, nodes);
    for (int n : nodes) model::add_el_to_nd(n, key);
    model::add_el_to_se(se, key);
  };
  // Keys 1 to 9 taken in turn; all but 3, 5 and 9 deleted again.
  for (int k = 1; k <= 9; ++k) {
    int key = 0;
    model::nxt_ekey(key);
    ASSERT_EQ(key, k);
    if (k == 3) {
      element(3, 3, 1, 0.001f, 0.0f, 0.0f, {1, 4, 2, 5, 3, 6});
    } else if (k == 5) {
      element(5, 5, 1, 1.0f, 0.0f, 0.0f, {2, 7, 3});
    } else if (k == 9) {
      element(9, 1, 2, 1.25f, 1.1f, -0.2f, {2, 7, 3});
    } else {
      model::writ_ele(k, 1, 3, 1.0f, 1.0f, 0.0f, 0.0f);
      model::add_el_to_se(3, k);
    }
  }
  for (int k : {1, 2, 4, 6, 7, 8}) model::del_ele(k);
  model::SrFields sr;
  sr.type = 1;
  sr.col = 4;
  sr.name = "PhA";
  sr.curdir = -1;
  sr.wbkey = 1;
  sr.nturns = 10;
  sr.area = 2.5e-5f;
  sr.cur_re = 3.0f;
  model::writ_sr(1, sr);
  model::add_se_to_sr(1, 1);
  model::WbFields wb;
  wb.col = 4;
  wb.name = "A1";
  wb.nturns = 20.0f;
  wb.value = 0.0172f;
  wb.cur_re = 3.0f;
  model::writ_wb(1, wb);
  model::add_sr_to_wb(1, 1);
}

std::string exported(const quelm::test::ScratchDir& dir, int* status = nullptr) {
  const std::string path = dir.file("model.msh");
  int st = -1;
  std::string message;
  write_quelm_data_4_3d(path, st, message);
  if (status != nullptr) *status = st;
  return quelm::test::read_file(path);
}

bool have_gmsh() { return std::system("command -v gmsh >/dev/null 2>&1") == 0; }

// Gmsh's counts of the whole file: "<nodes> <elements>", or its complaint.
std::string gmsh_counts(const quelm::test::ScratchDir& dir, const std::string& file) {
  const std::string mesh = dir.file("read_by_gmsh.msh");
  quelm::test::write_file(mesh, file);
  const std::string command = "gmsh -check " + mesh + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  if (pipe != nullptr) ::pclose(pipe);
  std::smatch nodes, elements;
  if (out.find("Error") != std::string::npos) return out;
  if (!std::regex_search(out, nodes, std::regex("Info +: (\\d+) nodes")) ||
      !std::regex_search(out, elements, std::regex("Info +: (\\d+) elements")))
    return out;
  return nodes[1].str() + " " + elements[1].str();
}

TEST(MeshExport3d, TheFileOfASmallModelIsThatOfTheReference) {
  quelm::test::ScratchDir dir;
  build_model();
  int status = -1;
  const std::string got = exported(dir, &status);
  EXPECT_EQ(status, 0);
  const std::string want = quelm::test::read_file(quelm::test::fixture("fast/mesh_export.txt"));
  EXPECT_EQ(quelm::test::file_difference(got, want), "");
}

TEST(MeshExport3d, GmshReadsTheWholeFileWithTheModelsCounts) {
  if (!have_gmsh()) GTEST_SKIP() << "no gmsh";
  quelm::test::ScratchDir dir;
  build_model();
  // 7 nodes, and the elements Gmsh has types for (the kind-5 element is left out).
  EXPECT_EQ(gmsh_counts(dir, exported(dir)), "7 2");
}

// Two superelements of first-order triangles, keys 4 and 7, on nodes 1..6 of a 2 x 1 grid of
// 1 cm squares.
void build_two_regions() {
  for (int k = 1; k <= 6; ++k) {
    model::NodFields f;
    f.x = 0.01f * static_cast<float>((k - 1) % 3);
    f.y = 0.01f * static_cast<float>((k - 1) / 3);
    model::writ_nod(k, f);
  }
  for (int se : {1, 2, 3, 4, 5, 6, 7}) {
    model::SeFields f;
    f.col = se;
    f.rlength = 1.0f;
    model::writ_se(se, f);
  }
  const int triangles[4][4] = {{4, 1, 2, 5}, {4, 1, 5, 4}, {7, 2, 3, 6}, {7, 2, 6, 5}};
  for (const auto& t : triangles) {
    int key = 0;
    model::nxt_ekey(key);
    model::writ_ele(key, 1, t[0], 1.0f, 1.0f, 0.0f, 0.0f);
    const std::vector<std::int32_t> nodes = {t[1], t[2], t[3]};
    model::writ_ele_nd(key, nodes);
    for (int n = 1; n <= 3; ++n) model::add_el_to_nd(t[n], key);
    model::add_el_to_se(t[0], key);
  }
  for (int se : {1, 2, 3, 5, 6}) model::del_se(se);
}

// Each superelement is a region of its own, for Gmsh (an elementary entity: a surface of the
// mesh it saves in its own later form) and for this program's reader of Gmsh meshes (a
// superelement of the tag), from the whole file as written.
TEST(MeshExport3d, GmshAndTheProgramsReaderTakeEachSuperelementAsARegion) {
  quelm::test::ScratchDir dir;
  build_two_regions();
  const std::string path = dir.file("model.msh");
  int status = -1;
  std::string message;
  write_quelm_data_4_3d(path, status, message);
  ASSERT_EQ(status, 0) << message;
  model::GmshImport mesh;
  std::ostringstream out;
  ASSERT_EQ(model::gmsh_read_mesh(path, mesh, out), 0) << out.str() << mesh.refusal;
  EXPECT_EQ(mesh.nodes.size(), 6u);
  EXPECT_EQ(mesh.elements.size(), 4u);
  std::vector<std::int32_t> tags;
  for (const auto& se : mesh.superelements) tags.push_back(se.tag);
  EXPECT_EQ(tags, (std::vector<std::int32_t>{4, 7}));
  if (!have_gmsh()) GTEST_SKIP() << "no gmsh";
  EXPECT_EQ(gmsh_counts(dir, quelm::test::read_file(path)), "6 4");
  const std::string saved = dir.file("saved.msh");
  ASSERT_EQ(std::system(("gmsh -0 " + path + " -format msh41 -o " + saved + " >/dev/null 2>&1").c_str()), 0);
  const std::string text = quelm::test::read_file(saved);
  const std::size_t at = text.find("$Entities\n");
  ASSERT_NE(at, std::string::npos) << text;
  // Points, curves, surfaces, volumes.
  EXPECT_EQ(text.substr(at + 10, text.find('\n', at + 10) - at - 10), "0 0 2 0");
}

TEST(MeshExport3d, AnEmptyModelHasEveryLabelAndCountsZero) {
  quelm::test::ScratchDir dir;
  const std::string got = exported(dir);
  const std::string want =
      "$MeshFormat\n 2.2 0 8\n$EndMeshFormat\n$Nodes\n           0\n$EndNodes\n$Elements\n"
      "           0\n$EndElements\n$NodalData: Key,bC, period.node, VP_re, VP_im\n"
      "$EndNodalData\n$ElementalData:key,typ,muer,mag1,mag2,cond,curdensity\n"
      "$EndElementalData\n$Superelements\n$EndSuperelements\n"
      "$SuperelementsData:key,color,magn curve,exciting condition,material coordsys,SR key,v1,"
      "v2,kappa,lz,denscur\n$EndSuperelementsData\n"
      "$SubregionData:key,type,color,name,current direction,winding key,nr turns,area,global "
      "current,voltage\n$EndSubregionData\n"
      "$WindingData:key,color,name,nr turns,nr SR,Winding key,resistance/m,global current,"
      "voltage,outer impedance\n$EndWindingData\n";
  EXPECT_EQ(got, want);
  if (have_gmsh()) {
    EXPECT_EQ(gmsh_counts(dir, got), "0 0");
  }
}

TEST(MeshExport3d, AFileThatCannotBeCreatedIsReported) {
  quelm::test::ScratchDir dir;
  build_model();
  const std::string path = dir.file("no_such_folder/model.msh");
  int status = -1;
  std::string message;
  write_quelm_data_4_3d(path, status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, " File could not be created: " + path);
}

// On a disk that fills up while the file is written (its writes fail after 1000 bytes, in the
// middle of $Nodes): the export says so with the file and the system's reason, and no cut
// file is left for Gmsh to refuse. Before, the file stayed with what fitted, and nothing said
// why.
TEST(MeshExport3d, AFileThatFillsTheDiskIsRefusedWithItsReasonAndRemoved) {
  quelm::test::ScratchDir dir;
  build_model();
  take_failures();
  const std::string path = dir.file("model.msh");
  int status = -1;
  std::string message;
  {
    const io::WriteLimit full("model.msh", 1000);
    write_quelm_data_4_3d(path, status, message);
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, "cannot write " + path + ": No space left on device");
  EXPECT_FALSE(std::filesystem::exists(path));
  const std::vector<WorkFailure> failures = take_failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].text, message);
}

}  // namespace
}  // namespace mesh_export_3d_test
}  // namespace quelm::calc
