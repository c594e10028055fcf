// Writing an imported Gmsh mesh into the empty model database, table by table from key 1:
// nodes with their element lists, node chains (the distinct boundary edges of the
// superelements), elements with their node lists, superelements with their boundary and
// element lists, subregions with their superelement lists, and the counters.
#include <algorithm>
#include <map>
#include <ostream>

#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/mesh/gmsh/gmsh_mesh.h"

namespace quelm::model {

namespace {

// Colours run from 1 to 6 and then repeat: position 0 gets 1, position 5 gets 6, position 6 gets 1
// again.
constexpr int kColourCycle = 6;
constexpr std::int16_t kTriangleWord = 1;
constexpr std::int16_t kQuadrilateralWord = 2;

std::size_t at(int key) { return static_cast<std::size_t>(key); }

// Only records 1 to `count` are flagged and nothing above them is cleared, so this relies on the
// database being empty beforehand. A count of 0 flags nothing.
template <class Table>
void mark_written(Table& t, int count, int cursor) {
  for (int k = 1; k <= count; ++k) t.flag[at(k)] = 1;
  set_hwm(t, count);
  t.cursor = cursor;
}

// Cells of consecutive owner lists: each list's cells follow on, the last one holding `end`.
template <class Pool, class Value>
int append_list(Pool& pool, int& used, const std::vector<Value>& values, int end) {
  // An owner without members gets head 0 and takes no cell.
  if (values.empty()) return 0;
  // `used` is shared by all owners of one pool and carries on from call to call. With used = 4 and
  // three values, the head is 5, cells 5, 6 and 7 are filled, their links are 6, 7 and `end`, and
  // used becomes 7.
  const int head = used + 1;
  for (std::size_t k = 0; k < values.size(); ++k) {
    ++used;
    pool.value[at(used)] = static_cast<typename decltype(pool.value)::value_type>(values[k]);
    pool.link[at(used)] =
        static_cast<typename decltype(pool.link)::value_type>(k + 1 == values.size() ? end : used + 1);
  }
  return head;
}

// Call this after the last append_list on the pool, when `used` is the highest cell filled.
template <class Pool>
void close_pool(Pool& pool, int used) {
  set_hwm(pool, used);
  pool.cursor = used > 0 ? 1 : 0;
}

}  // namespace

void gmsh_transfer(const GmshImport& mesh, std::string_view name, std::ostream& out) {
  ModelDb& d = db();
  const int nodes = static_cast<int>(mesh.nodes.size());
  const int elements = static_cast<int>(mesh.elements.size());

  // Nodes and their element lists.
  std::vector<std::vector<std::int32_t>> node_elements(mesh.nodes.size());
  for (std::size_t k = 0; k < mesh.elements.size(); ++k) {
    // The mesh counts nodes and elements from 0, the tables from 1. Elements are visited in
    // ascending order, so each node's list ascends too.
    for (std::int32_t n : mesh.elements[k].nodes) node_elements[at(n)].push_back(static_cast<std::int32_t>(k) + 1);
  }
  int used = 0;
  for (int k = 1; k <= nodes; ++k) {
    d.nod_table.x[at(k)] = static_cast<float>(mesh.nodes[at(k - 1)].x);
    d.nod_table.y[at(k)] = static_cast<float>(mesh.nodes[at(k - 1)].y);
    // The last link is the negated node key, so the end of a list also names its owner. Node 3
    // with elements 2 and 5, starting at used = 4, fills cells 5 and 6 with links 6 and -3.
    d.nod_table.el_pntr[at(k)] = append_list(d.nd_el_pool, used, node_elements[at(k - 1)], -k);
  }
  mark_written(d.nod_table, nodes, 1);
  d.db_counters[NUMND] = nodes;
  // This counts list cells, one per node of each element, and must be read before `used` restarts
  // for the next pool.
  d.db_counters[NUMNE] = used;
  close_pool(d.nd_el_pool, used);

  // Node chains: the distinct boundary edges in edge order.
  std::vector<Edge> chains;
  for (const SuperElement& se : mesh.superelements) chains.insert(chains.end(), se.boundary.begin(), se.boundary.end());
  // std::unique drops only adjacent equals, hence the sort. An edge bounding two superelements is
  // left as one chain, and its sorted position plus 1 is its key.
  std::sort(chains.begin(), chains.end());
  chains.erase(std::unique(chains.begin(), chains.end()), chains.end());
  std::map<Edge, std::int32_t> chain_key;
  for (std::size_t k = 0; k < chains.size(); ++k) {
    const int key = static_cast<int>(k) + 1;
    chain_key[chains[k]] = key;
    // Both end nodes are stored positive; ChainNetwork reads a pair of negative ones as an arc
    // about the origin.
    d.ndchn_table.ncnod1[at(key)] = chains[k].a + 1;
    d.ndchn_table.ncnod2[at(key)] = chains[k].b + 1;
    // No middle node, which marks the chain as first order.
    d.ndchn_table.ncnodmid[at(key)] = 0;
  }
  mark_written(d.ndchn_table, static_cast<int>(chains.size()), 1);
  d.db_counters[NUMNC] = static_cast<int>(chains.size());

  // Elements and their node lists.
  used = 0;
  for (int k = 1; k <= elements; ++k) {
    const Element& e = mesh.elements[at(k - 1)];
    std::vector<std::int32_t> keys;
    for (std::int32_t n : e.nodes) keys.push_back(n + 1);
    d.ele_table.nd_pntr[at(k)] = append_list(d.el_nd_pool, used, keys, -k);
    const auto se = mesh.se_tag_position.find(e.elementary);
    // An element that no superelement took (an island in a hole) keeps no superelement.
    d.ele_table.sekey[at(k)] = static_cast<std::int16_t>(se == mesh.se_tag_position.end() ? 0 : se->second + 1);
    // Type 2 is Gmsh's three-node triangle; any other type gets the quadrilateral word.
    d.ele_table.type[at(k)] = e.type == 2 ? kTriangleWord : kQuadrilateralWord;
    d.ele_table.reluc_1[at(k)] = 1.0f;
    d.ele_table.reluc_2[at(k)] = 1.0f;
  }
  mark_written(d.ele_table, elements, 1);
  d.db_counters[NUMEL] = elements;
  d.db_counters[NUMEN] = used;
  close_pool(d.el_nd_pool, used);
  out << std::endl;

  // Superelements.
  int nc_used = 0, el_used = 0;
  const int superelements = static_cast<int>(mesh.superelements.size());
  for (int k = 1; k <= superelements; ++k) {
    const SuperElement& se = mesh.superelements[at(k - 1)];
    std::vector<std::int32_t> signed_chains;
    for (std::size_t i = 0; i < se.boundary.size(); ++i) {
      // The lookup finds a key for every edge, since the chains were gathered from these same
      // boundaries.
      const std::int32_t key = chain_key[se.boundary[i]];
      // The sign carries the edge's flag, so neighbouring superelements can share one chain record
      // with different signs. Code that needs the key takes the absolute value, as room_for does.
      signed_chains.push_back(se.flags[i] ? key : -key);
    }
    std::vector<std::int32_t> members;
    for (std::int32_t e : se.elements) members.push_back(e + 1);
    SeTable& t = d.se_table;
    // Unlike the other lists, a boundary list ends in 0 and does not name its owner.
    t.ncpntr[at(k)] = append_list(d.se_nc_pool, nc_used, signed_chains, 0);
    t.elpntr[at(k)] = append_list(d.se_el_pool, el_used, members, -k);
    const auto sr = mesh.sr_position.find(se.physical);
    // Physical tag 0 means no group. Such a superelement, or one whose tag is not found, gets
    // colour 1 and subregion 0.
    const bool grouped = se.physical != 0 && sr != mesh.sr_position.end();
    t.col[at(k)] = static_cast<std::int16_t>(grouped ? sr->second % kColourCycle + 1 : 1);
    t.srkey[at(k)] = static_cast<std::int16_t>(grouped ? sr->second + 1 : 0);
    t.mcv_typ[at(k)] = 0;
    t.cond_typ[at(k)] = 0;
    t.vel_sys[at(k)] = -1;
    t.velo_1[at(k)] = 0.0f;
    t.velo_2[at(k)] = 0.0f;
    t.conduc[at(k)] = 0.0f;
    t.rlength[at(k)] = 1.0f;
    t.curd_re[at(k)] = 0.0f;
    t.curd_im[at(k)] = 0.0f;
  }
  mark_written(d.se_table, superelements, 1);
  d.db_counters[NUMSE] = superelements;
  // A chain shared by two superelements counts twice here but once in NUMNC.
  d.db_counters[NUMSND] = nc_used;
  d.db_counters[NUMSEE] = el_used;
  close_pool(d.se_nc_pool, nc_used);
  close_pool(d.se_el_pool, el_used);

  // Subregions.
  used = 0;
  const int subregions = static_cast<int>(mesh.subregions.size());
  for (int k = 1; k <= subregions; ++k) {
    std::vector<std::int32_t> members;
    for (std::int32_t se : mesh.subregions[at(k - 1)].superelements) members.push_back(se + 1);
    d.sr_table.sepntr[at(k)] = static_cast<std::int16_t>(append_list(d.sr_se_pool, used, members, -k));
    // Matches the colour of the superelements grouped under it: subregion 8 is position 7, and
    // both formulas give 7 % 6 + 1 = 2.
    d.sr_table.col[at(k)] = static_cast<std::int16_t>((k - 1) % kColourCycle + 1);
  }
  mark_written(d.sr_table, subregions, 0);
  d.db_counters[NUMSR] = subregions;
  d.db_counters[NUMSRE] = used;
  close_pool(d.sr_se_pool, used);
  // Comes after the last table write, so that an index built from the earlier contents is not used
  // for the new mesh.
  mesh_index_stale();

  // One line per outer loop with holes, so an entity with several such loops is reported several
  // times.
  for (const Entity& entity : mesh.entities) {
    for (const auto& [outer, holes] : entity.outer_loops) {
      if (!holes.empty()) out << entity.elementary << " has " << holes.size() << " holes" << std::endl;
    }
  }
  std::string file(name);
  while (!file.empty() && file.back() == ' ') file.pop_back();
  out << file << "  Nodes: " << nodes << "  Elements: " << elements
      << "  Entities: " << mesh.entities.size() << "  Nodechains: " << chains.size()
      << "  SuperElements: " << superelements << "  SubRegions: " << subregions << std::endl;
}

}  // namespace quelm::model
