// Reading a Gmsh mesh file (text form of version 2.2): the node, element and physical-name
// sections; then the entities, superelements and subregions, and the check against the
// model's capacities.
#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/files/text_lines.h"
#include "io/units/number_field.h"
#include "model/chains/chain_limits.h"
#include "model/db/model_db.h"
#include "model/mesh/gmsh/gmsh_mesh.h"

namespace quelm::model {

namespace {

constexpr std::int32_t kLineElement = 1;

const std::array<std::string, 3> kMshErrorTexts = {"no such file", "unsupported msh file version",
                                                    "msh file not imported"};

// The file line by line with the number of the line read last, for the refusals. A line too
// long to take ends the reading: the refusal names it, whatever the reader expected there.
struct MshLines {
  io::TextLines lines;
  MshLines(std::istream& in, std::string name) : lines(in, std::move(name)) {}
  bool next(std::string& line) {
    if (!lines.next(line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  // " (line 6 of rotor.msh)": where the line read last stands.
  std::string at() const { return " (" + io::file_line_text(lines.name(), lines.number()) + ")"; }
  const std::string& fault() const { return lines.fault(); }
};

// The first integer of a count line; false when it holds none.
bool read_count(MshLines& in, std::int32_t& count) {
  std::string line;
  if (!in.next(line)) return false;
  std::istringstream s(line);
  return static_cast<bool>(s >> count) && count >= 0;
}

// The first field of the line (its first `fields`, or all when `fields` is 0) that is no whole
// number: "1e38" read as a number where a node key stands would be the key 1. Empty when every
// such field is one.
std::string not_whole(const std::string& line, std::size_t fields = 0) {
  std::istringstream s(line);
  std::string field;
  for (std::size_t k = 0; (fields == 0 || k < fields) && s >> field; ++k) {
    const std::size_t digits = field[0] == '-' || field[0] == '+' ? 1 : 0;
    if (field.size() == digits ||
        field.find_first_not_of("0123456789", digits) != std::string::npos)
      return field;
  }
  return {};
}

// Whether the line after a section's counted lines is its end mark: a line doubled or lost in
// the section would shift every later one into another meaning.
bool section_ends(MshLines& in, const std::string& end, std::string& reason) {
  std::string line;
  if (!in.next(line)) {
    reason = "Truncated section: the file ends before " + end + in.at();
    return false;
  }
  if (line == end) return true;
  reason = "\"" + line + "\" stands where " + end + " belongs: the section holds other lines "
           "than its count says" + in.at();
  return false;
}

}  // namespace

const std::map<std::int32_t, int>& msh_nodes_per_type() {
  static const std::map<std::int32_t, int> table = {{2, 3}, {3, 4}};
  return table;
}

std::string msh_error_text(int status) {
  if (status < 1 || status > static_cast<int>(kMshErrorTexts.size())) return {};
  return kMshErrorTexts[static_cast<std::size_t>(status - 1)];
}

std::istream& Node::read(std::istream& in) {
  // The coordinates as numbers of a text file: "nan" or a number beyond a double is none.
  std::string tx, ty;
  if (!(in >> number >> tx >> ty)) return in;
  if (io::read_number_field(tx, x) != io::NumberField::kNumber ||
      io::read_number_field(ty, y) != io::NumberField::kNumber)
    in.setstate(std::ios::failbit);
  return in;
}

std::istream& Element::read(std::istream& in) {
  std::int32_t tag_count = 0;
  if (!(in >> number >> type >> tag_count >> physical >> elementary)) {
    short_line = true;
    return in;
  }
  for (std::int32_t k = 2; k < tag_count && in; ++k) {
    std::int32_t skipped = 0;
    in >> skipped;
  }
  const auto found = msh_nodes_per_type().find(type);
  if (found == msh_nodes_per_type().end()) {
    if (type != kLineElement) {
      std::cerr << "WARNING Element " << number << " of Type " << type
                << " ignored, type not supported" << std::endl;
    }
    return in;
  }
  for (int k = 0; k < found->second; ++k) {
    std::int32_t n = 0;
    if (!(in >> n)) {
      short_line = true;
      return in;
    }
    const auto pos = mesh_->node_position.find(n);
    if (pos == mesh_->node_position.end()) {
      if (unknown_node == 0) unknown_node = n == 0 ? -1 : n;
      nodes.push_back(0);
    } else {
      nodes.push_back(pos->second);
    }
  }
  if (unknown_node != 0) return in;
  const std::size_t n = nodes.size();
  double area = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const Node& p = mesh_->nodes[static_cast<std::size_t>(nodes[i])];
    const Node& q = mesh_->nodes[static_cast<std::size_t>(nodes[(i + 1) % n])];
    area += p.x * q.y - q.x * p.y;
  }
  if (area < 0.0) std::reverse(nodes.begin(), nodes.end());
  for (std::size_t i = 0; i < n; ++i) edges.push_back(Edge::of(nodes[i], nodes[(i + 1) % n]));
  return in;
}

namespace {

// Stage B: entities by elementary tag, their superelements (renumbered when a tag is taken),
// subregions by physical tag.
void build_regions(GmshImport& mesh, std::ostream& out) {
  for (std::size_t k = 0; k < mesh.elements.size(); ++k) {
    const Element& e = mesh.elements[k];
    auto [it, fresh] = mesh.entity_position.try_emplace(
        e.elementary, static_cast<std::int32_t>(mesh.entities.size()));
    if (fresh) mesh.entities.emplace_back();
    Entity& entity = mesh.entities[static_cast<std::size_t>(it->second)];
    entity.elementary = e.elementary;
    entity.physical = e.physical;
    entity.elements.push_back(static_cast<std::int32_t>(k));
  }
  for (Entity& entity : mesh.entities) {
    for (SuperElement& se : entity.build_super_elements(mesh, out)) {
      if (mesh.se_tag_position.count(se.tag) != 0) {
        std::int32_t tag = 1;
        while (mesh.se_tag_position.count(tag) != 0) ++tag;
        se.tag = tag;
        for (std::int32_t k : se.elements) mesh.elements[static_cast<std::size_t>(k)].elementary = tag;
      }
      mesh.se_tag_position[se.tag] = static_cast<std::int32_t>(mesh.superelements.size());
      mesh.superelements.push_back(std::move(se));
    }
  }
  for (std::size_t k = 0; k < mesh.superelements.size(); ++k) {
    const std::int32_t physical = mesh.superelements[k].physical;
    if (physical == 0) continue;
    auto [it, fresh] =
        mesh.sr_position.try_emplace(physical, static_cast<std::int32_t>(mesh.subregions.size()));
    if (fresh) mesh.subregions.push_back({physical, {}});
    mesh.subregions[static_cast<std::size_t>(it->second)].superelements.push_back(
        static_cast<std::int32_t>(k));
  }
}

// What the model's tables hold at most, against what the mesh needs; the first that does not
// fit, or empty.
std::string beyond_limits(const GmshImport& mesh) {
  std::size_t cells = 0, chains_cells = 0, se_cells = 0, sr_cells = 0;
  std::vector<Edge> chains;
  for (const Element& e : mesh.elements) cells += e.nodes.size();
  for (const SuperElement& se : mesh.superelements) {
    chains_cells += se.boundary.size();
    se_cells += se.elements.size();
    chains.insert(chains.end(), se.boundary.begin(), se.boundary.end());
  }
  std::sort(chains.begin(), chains.end());
  chains.erase(std::unique(chains.begin(), chains.end()), chains.end());
  for (const SubRegion& sr : mesh.subregions) sr_cells += sr.superelements.size();
  struct Need {
    const char* what;
    std::size_t need;
    int limit;
  };
  const std::array<Need, 10> needs = {{
      {"nodes", mesh.nodes.size(), kMaxNodes},
      {"elements", mesh.elements.size(), kMaxElements},
      {"node-element cells", cells, kMaxNodeEleCells},
      {"element-node cells", cells, kMaxEleNodeCells},
      {"node chains", chains.size(), kMaxNodeChains},
      {"superelements", mesh.superelements.size(), kMaxSuperelements},
      {"superelement-node chain cells", chains_cells, kMaxSeNcCells},
      {"superelement-element cells", se_cells, kMaxSeEleCells},
      {"subregions", mesh.subregions.size(), kMaxSubregions},
      {"subregion-superelement cells", sr_cells, kMaxSrSeCells},
  }};
  for (const Need& n : needs) {
    if (n.need > static_cast<std::size_t>(n.limit)) {
      return "Model limit reached: " + std::to_string(n.need) + " " + n.what + " (at most " +
             std::to_string(n.limit) + ")";
    }
  }
  return {};
}

int refuse(GmshImport& mesh, const MshLines& in, std::string reason, std::ostream&) {
  mesh.refusal = in.fault().empty() ? std::move(reason) : in.fault();
  return kMshRefused;
}

}  // namespace

int gmsh_read_mesh(std::string_view name, GmshImport& mesh, std::ostream& out) {
  std::string path(name);
  while (!path.empty() && path.back() == ' ') path.pop_back();
  std::ifstream file(path);
  if (!file) {
    out << "File opening failed" << std::endl;
    return kMshNotOpened;
  }
  MshLines in(file, path);
  std::string line;
  bool have_nodes = false, have_elements = false;
  while (in.next(line)) {
    if (line == "$MeshFormat") {
      if (!in.next(line)) return refuse(mesh, in, "Truncated section $MeshFormat", out);
      std::istringstream s(line);
      s >> mesh.version >> mesh.file_type >> mesh.data_size;
      out << "MeshFormat: " << mesh.version << std::endl;
      if (mesh.version != "2.2") {
        out << "Unsupported version " << mesh.version << std::endl;
        return kMshBadVersion;
      }
      if (mesh.file_type != 0) return refuse(mesh, in, "Binary msh file: only the text form is read", out);
    } else if (line == "$Nodes") {
      // The elements refer to one complete node list: a second list, or one after them, is
      // no order that Gmsh writes.
      if (have_elements)
        return refuse(mesh, in, "A section $Nodes after the elements" + in.at(), out);
      if (have_nodes) return refuse(mesh, in, "A second section $Nodes" + in.at(), out);
      if (!read_count(in, mesh.declared_nodes)) return refuse(mesh, in, "Bad count in section $Nodes", out);
      if (mesh.declared_nodes > kMaxNodes) {
        return refuse(mesh, in, "Model limit reached: " + std::to_string(mesh.declared_nodes) +
                                " nodes (at most " + std::to_string(kMaxNodes) + ")", out);
      }
      mesh.nodes.reserve(static_cast<std::size_t>(mesh.declared_nodes));
      for (std::int32_t i = 0; i < mesh.declared_nodes; ++i) {
        if (!in.next(line)) return refuse(mesh, in, "Truncated section $Nodes" + in.at(), out);
        if (const std::string bad = not_whole(line, 1); !bad.empty())
          return refuse(mesh, in, "Node line " + std::to_string(i + 1) + ": \"" + bad +
                                  "\" stands where the node's whole number belongs" + in.at(),
                        out);
        std::istringstream s(line);
        Node node;
        if (!node.read(s)) {
          return refuse(mesh, in, "Unreadable node line " + std::to_string(i + 1) + ": " + line +
                                  in.at(), out);
        }
        // The mesh is in metres: a node beyond the drawing window is no part of a machine.
        if (!within_model_extent(node.x, node.y)) {
          return refuse(mesh, in, "Node " + std::to_string(node.number) + " at (" +
                                  number_text(node.x) + ", " + number_text(node.y) +
                                  ") lies beyond the model's extent (" +
                                  number_text(kModelExtent) + " m)" + in.at(), out);
        }
        if (mesh.node_position.count(node.number) != 0)
          return refuse(mesh, in, "Node " + std::to_string(node.number) + " stands twice" + in.at(),
                        out);
        mesh.node_position[node.number] = i;
        mesh.nodes.push_back(node);
      }
      std::string reason;
      if (!section_ends(in, "$EndNodes", reason)) return refuse(mesh, in, reason, out);
      have_nodes = true;
    } else if (line == "$Elements") {
      // A second section would build the entities of the first again, their elements in two
      // superelements each.
      if (have_elements) return refuse(mesh, in, "A second section $Elements" + in.at(), out);
      if (!read_count(in, mesh.declared_elements)) {
        return refuse(mesh, in, "Bad count in section $Elements", out);
      }
      std::int32_t accepted = 0;
      for (std::int32_t i = 0; i < mesh.declared_elements; ++i) {
        if (!in.next(line)) return refuse(mesh, in, "Truncated section $Elements" + in.at(), out);
        if (const std::string bad = not_whole(line); !bad.empty())
          return refuse(mesh, in, "Element line " + std::to_string(i + 1) + ": \"" + bad +
                                  "\" stands where a whole number belongs" + in.at(),
                        out);
        std::istringstream s(line);
        Element e(&mesh);
        e.read(s);
        if (e.short_line) {
          return refuse(mesh, in, "Unreadable element line " + std::to_string(i + 1) + ": " + line +
                                  in.at(), out);
        }
        if (msh_nodes_per_type().count(e.type) == 0) continue;
        if (e.unknown_node != 0) {
          return refuse(mesh, in, "Element " + std::to_string(e.number) + " names node " +
                                  std::to_string(e.unknown_node) +
                                  ", which the file does not hold" + in.at(), out);
        }
        if (accepted == kMaxElements) {
          return refuse(mesh, in, "Model limit reached: more than " + std::to_string(kMaxElements) +
                                  " elements", out);
        }
        if (mesh.element_position.count(e.number) != 0)
          return refuse(mesh, in, "Element " + std::to_string(e.number) + " stands twice" + in.at(),
                        out);
        mesh.element_position[e.number] = accepted++;
        mesh.elements.push_back(std::move(e));
      }
      std::string reason;
      if (!section_ends(in, "$EndElements", reason)) return refuse(mesh, in, reason, out);
      have_elements = true;
      build_regions(mesh, out);
    } else if (line == "$PhysicalNames") {
      std::int32_t count = 0;
      if (!read_count(in, count)) return refuse(mesh, in, "Bad count in section $PhysicalNames", out);
      for (std::int32_t i = 0; i < count; ++i) {
        if (!in.next(line)) return refuse(mesh, in, "Truncated section $PhysicalNames" + in.at(), out);
        std::istringstream s(line);
        std::int32_t dimension = 0, tag = 0;
        std::string text;
        s >> dimension >> tag >> text;
        mesh.physical_names[tag] = text;
      }
      std::string reason;
      if (!section_ends(in, "$EndPhysicalNames", reason)) return refuse(mesh, in, reason, out);
    }
  }
  if (!in.fault().empty()) return refuse(mesh, in, in.fault(), out);
  // A file without a mesh (empty, or of other text) is no model.
  if (!have_nodes) return refuse(mesh, in, "No mesh in " + path + ": it holds no section $Nodes", out);
  if (!have_elements) {
    return refuse(mesh, in, "No mesh in " + path + ": it holds no section $Elements", out);
  }
  if (mesh.elements.empty()) {
    return refuse(mesh, in, "No mesh in " + path +
                            ": its section $Elements holds no triangle or quadrilateral", out);
  }
  std::string beyond = beyond_limits(mesh);
  if (!beyond.empty()) return refuse(mesh, in, std::move(beyond), out);
  return 0;
}

}  // namespace quelm::model
