#include "calc/postrun/mesh_export_3d.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/program_state.h"
#include "base/work_control.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/unit_table.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"

namespace quelm::calc {

namespace {

constexpr int kMaxKind = 4;  // the element kinds Gmsh gets
constexpr int kTags = 3;
constexpr int kPartitionTag = 0;

// Gmsh element type of an element kind 1..4.
int gmsh_type(int kind) {
  switch (kind) {
    case 1: return 2;   // 3-node triangle
    case 2: return 3;   // 4-node quadrilateral
    case 3: return 9;   // 6-node triangle
    default: return 16; // 8-node quadrilateral
  }
}

void label(int unit, std::string_view text) { io::write_fmt(unit, "(A)", text); }

// The stored node list in Gmsh's order: second-order kinds alternate corner and mid-side nodes,
// Gmsh wants the corners first.
std::vector<std::int32_t> gmsh_nodes(int kind, const model::EleNodes& nodes, int n) {
  std::vector<std::int32_t> out;
  out.reserve(static_cast<std::size_t>(n));
  if (kind <= 2) {
    out.assign(nodes.begin(), nodes.begin() + n);
    return out;
  }
  for (int i = 0; i < n; i += 2) out.push_back(nodes[static_cast<std::size_t>(i)]);
  for (int i = 1; i < n; i += 2) out.push_back(nodes[static_cast<std::size_t>(i)]);
  return out;
}

float permeability(float reluctivity) { return reluctivity != 0.0f ? 1.0f / reluctivity : 0.0f; }

// The current density of a superelement (0 for none).
float se_current_density(int key) {
  int k = std::abs(key);
  if (k == 0) return 0.0f;
  model::SeFields f;
  model::read_se(model::kByKey, k, f);
  return k > 0 ? f.curd_re : 0.0f;
}

void write_mesh(int unit) {
  const int nodes = model::get_numnd();
  const int elements = model::get_numel();
  label(unit, "$MeshFormat");
  // Gmsh's text form 2.2 with reals of 8 bytes: the version that Gmsh and this program's own
  // reader of Gmsh meshes take.
  label(unit, " 2.2 0 8");
  label(unit, "$EndMeshFormat");
  label(unit, "$Nodes");
  io::write_list(unit, nodes);
  for (int i = 0; i < nodes; ++i) {
    int key = 0;
    model::NodFields f;
    model::read_nod_raw(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    io::write_list(unit, key, f.x, f.y, 0.0f);
  }
  label(unit, "$EndNodes");
  label(unit, "$Elements");
  // The count line gives the records written: a first walk counts them.
  int written = 0;
  for (int i = 0; i < elements; ++i) {
    int key = 0, kind = 0, se = 0;
    float nu1 = 0.0f, nu2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
    model::read_ele(i == 0 ? model::kFirstRecord : model::kNextRecord, key, kind, se, nu1, nu2,
                    m1, m2);
    if (kind >= 1 && kind <= kMaxKind) ++written;
  }
  io::write_list(unit, written);
  for (int i = 0; i < elements; ++i) {
    int key = 0, kind = 0, se = 0;
    float nu1 = 0.0f, nu2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
    model::read_ele(i == 0 ? model::kFirstRecord : model::kNextRecord, key, kind, se, nu1, nu2,
                    m1, m2);
    if (kind < 1 || kind > kMaxKind) continue;
    model::EleNodes list{};
    int k = key;
    const int n = model::read_ele_nd(model::kByKey, k, list);
    const std::vector<std::int32_t> ordered = gmsh_nodes(kind, list, n);
    // The superelement is the element's physical group and its elementary entity: a reader
    // of the mesh gets the model's regions.
    io::write_list(unit, i + 1, gmsh_type(kind), kTags, std::abs(se), std::abs(se), kPartitionTag, ordered);
  }
  label(unit, "$EndElements");
}

// The names of the two data sections begin neither with "$Nodes" nor with "$Elements": Gmsh
// takes a section by the beginning of its name and would read them as nodes and elements.
void write_node_data(int unit) {
  label(unit, "$NodalData: Key,bC, period.node, VP_re, VP_im");
  const int nodes = model::get_numnd();
  for (int i = 0; i < nodes; ++i) {
    int key = 0;
    model::NodFields f;
    model::read_nod_raw(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    io::write_list(unit, key, f.bc, std::abs(f.per_nd), f.vp_re, f.vp_im);
  }
  label(unit, "$EndNodalData");
}

void write_element_data(int unit) {
  label(unit, "$ElementalData:key,typ,muer,mag1,mag2,cond,curdensity");
  const int elements = model::get_numel();
  for (int i = 0; i < elements; ++i) {
    int key = 0, kind = 0, se = 0;
    float nu1 = 0.0f, nu2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
    model::read_ele(i == 0 ? model::kFirstRecord : model::kNextRecord, key, kind, se, nu1, nu2,
                    m1, m2);
    io::write_list(unit, key, kind, permeability(nu1), m1, m2, se_current_density(se));
  }
  label(unit, "$EndElementalData");
}

void write_superelements(int unit) {
  const int count = model::get_numse();
  label(unit, "$Superelements");
  for (int i = 0; i < count; ++i) {
    int key = 0;
    model::SeFields f;
    model::read_se(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    int k = key;
    std::vector<std::int32_t> list;
    model::get_se_ele(model::kByKey, k, list);
    float mu = 1.0f, m1 = 0.0f, m2 = 0.0f;
    if (!list.empty()) {
      int e = list.front(), kind = 0, se = 0;
      float nu1 = 0.0f, nu2 = 0.0f;
      model::read_ele(model::kByKey, e, kind, se, nu1, nu2, m1, m2);
      mu = permeability(nu1);
    }
    io::write_list(unit, key, mu, m1, m2, f.mcv_typ, f.conduc, f.curd_re);
  }
  label(unit, "$EndSuperelements");
  label(unit,
        "$SuperelementsData:key,color,magn curve,exciting condition,material coordsys,SR key,"
        "v1,v2,kappa,lz,denscur");
  for (int i = 0; i < count; ++i) {
    int key = 0;
    model::SeFields f;
    model::read_se(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    io::write_list(unit, key, f.col, f.mcv_typ, f.cond_typ, f.vel_sys, f.srkey, f.velo_1,
                   f.velo_2, f.conduc, f.rlength, f.curd_re);
  }
  label(unit, "$EndSuperelementsData");
}

// A name as its 4 characters.
std::string name4(const std::string& name) {
  std::string s = name.substr(0, 4);
  s.resize(4, ' ');
  return s;
}

void write_subregions(int unit) {
  label(unit,
        "$SubregionData:key,type,color,name,current direction,winding key,nr turns,area,"
        "global current,voltage");
  const int count = model::get_numsr();
  for (int i = 0; i < count; ++i) {
    int key = 0;
    model::SrFields f;
    model::read_sr(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    io::write_list(unit, key, f.type, f.col, name4(f.name), f.curdir, f.wbkey, f.nturns,
                   f.word, f.area, f.cur_re, f.volt_re);
  }
  label(unit, "$EndSubregionData");
}

void write_windings(int unit) {
  label(unit,
        "$WindingData:key,color,name,nr turns,nr SR,Winding key,resistance/m,global current,"
        "voltage,outer impedance");
  const int count = model::get_numwb();
  for (int i = 0; i < count; ++i) {
    int key = 0;
    model::WbFields f;
    model::read_wb(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    std::vector<std::int32_t> subregions;
    const int nsr = model::get_wb_sr(key, subregions);
    io::write_list(unit, key, f.col, name4(f.name), f.nturns, nsr, f.word, f.value, f.cur_re,
                   f.volt_re, f.extra_1);
  }
  label(unit, "$EndWindingData");
}

}  // namespace

void write_quelm_data_4_3d(std::string_view file_name, int& status, std::string& message) {
  status = 0;
  message.clear();
  int unit = -1;
  io::file_open(file_name, io::kFormText, io::kModeNew, unit);
  if (unit <= 0) {
    status = 1;
    message = " File could not be created: " + std::string(file_name);
    return;
  }
  write_mesh(unit);
  write_node_data(unit);
  write_element_data(unit);
  write_superelements(unit);
  write_subregions(unit);
  write_windings(unit);
  if (!io::file_close_keep(unit)) {
    // Not written whole (a full disk): the file is gone; the reason names it.
    status = 1;
    message = state().io.units->message();
    note_told_failure(message);
  }
}

}  // namespace quelm::calc
