// The Gmsh mesh import: a two-dimensional mesh file of Gmsh (text form of version 2.2) read
// into nodes and elements, its elementary entities turned into superelements (holes joined to
// the outer boundary by a cut through the mesh) and its physical groups into subregions, then
// written into the model database as a whole model.
//
//   GmshImport mesh;
//   int status = gmsh_read_mesh("rotor.msh", mesh, std::cout);   // reads and checks; no model
//   if (status == 0) gmsh_transfer(mesh, "rotor.msh", std::cout); // writes the model tables
//
// Only linear triangles (type 2) and quadrilaterals (type 3) become elements; coordinates are
// taken as they stand in the file (the model's unit is the metre).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

// Statuses of the import besides 0.
inline constexpr int kMshNotOpened = 1;    // "no such file"
inline constexpr int kMshBadVersion = 2;   // "unsupported msh file version"
inline constexpr int kMshRefused = 3;      // binary, damaged or beyond the model's limits

// A record that reads itself from one line of its section.
class Readable {
 public:
  virtual std::istream& read(std::istream& in) = 0;

 protected:
  ~Readable() = default;
};

struct GmshImport;

class Node final : public Readable {
 public:
  std::istream& read(std::istream& in) override;
  std::int32_t number = 0;
  double x = 0.0, y = 0.0;
};

// An unordered pair of nodes (positions in the node list), the lower position first.
struct Edge {
  std::int32_t a = 0, b = 0;
  static Edge of(std::int32_t p, std::int32_t q) { return p < q ? Edge{p, q} : Edge{q, p}; }
  auto operator<=>(const Edge&) const = default;
};

class Element final : public Readable {
 public:
  explicit Element(const GmshImport* mesh = nullptr) : mesh_(mesh) {}
  // Reads number, type, tags and, for a triangle or quadrilateral, its nodes, turned
  // counter-clockwise; other types keep no nodes (a warning on standard error for all but
  // 2-node lines). A node number missing from the node section is noted in `unknown_node`.
  std::istream& read(std::istream& in) override;

  std::int32_t number = 0, type = 0, physical = 0, elementary = 0;
  std::vector<std::int32_t> nodes;  // positions in the node list, counter-clockwise
  std::vector<Edge> edges;          // one per side
  std::int32_t unknown_node = 0;    // a node number the node section does not hold, else 0
  bool short_line = false;          // the line ended before its fields

 private:
  const GmshImport* mesh_;
};

// The nodes read for each accepted Gmsh element type.
const std::map<std::int32_t, int>& msh_nodes_per_type();

// One closed chain of boundary edges; flag i set when the walk passes edge i from its first to
// its second node.
struct Loop {
  std::vector<Edge> edges;
  std::vector<bool> flags;
  std::vector<Loop*> inner, containing;
  // Even-odd test of the point against the loop's edges.
  bool contains(const std::vector<Node>& nodes, double x, double y) const;
  std::int32_t start(std::size_t i) const { return flags[i] ? edges[i].a : edges[i].b; }
};

struct SuperElement {
  std::int32_t tag = 0, physical = 0;
  std::vector<Edge> boundary;
  std::vector<bool> flags;
  std::vector<std::int32_t> elements;  // positions in the element list
};

struct Entity {
  std::int32_t elementary = 0, physical = 0;
  std::vector<std::int32_t> elements;  // positions in the element list
  std::vector<Edge> boundary_edges;
  // Outer loops in the order they were closed, each with the loops inside it.
  std::vector<std::shared_ptr<Loop>> loops;
  std::vector<std::pair<std::shared_ptr<Loop>, std::vector<std::shared_ptr<Loop>>>> outer_loops;

  void build_loops(const GmshImport& mesh, std::ostream& out);
  std::vector<SuperElement> build_super_elements(GmshImport& mesh, std::ostream& out);
};

struct SubRegion {
  std::int32_t physical = 0;
  std::vector<std::int32_t> superelements;  // positions in the superelement list
};

// The collections of one import.
struct GmshImport {
  std::string version;
  int file_type = 0, data_size = 0;
  std::int32_t declared_nodes = 0, declared_elements = 0;
  std::vector<Node> nodes;
  std::map<std::int32_t, std::int32_t> node_position;
  std::vector<Element> elements;
  std::map<std::int32_t, std::int32_t> element_position;
  std::map<std::int32_t, std::string> physical_names;
  std::vector<Entity> entities;
  std::map<std::int32_t, std::int32_t> entity_position;
  std::vector<SuperElement> superelements;
  std::map<std::int32_t, std::int32_t> se_tag_position;
  std::vector<SubRegion> subregions;
  std::map<std::int32_t, std::int32_t> sr_position;
  // Holes left without a cut (no mesh path to them).
  int uncut_holes = 0;
  std::string refusal;  // why the file was refused (status kMshRefused)
};

// Whether the element's centroid lies in the loop.
bool element_in_loop(const GmshImport& mesh, const Element& element, const Loop& loop);

// Reads the file (stage A) and builds entities, superelements and subregions (stage B); then
// checks what the model's tables can hold. Writes the console lines of reading to `out` and
// the warnings to standard error. Nothing of the model is touched.
int gmsh_read_mesh(std::string_view name, GmshImport& mesh, std::ostream& out);
// Writes the mesh into the (empty) model database (stage C) and the summary lines to `out`.
void gmsh_transfer(const GmshImport& mesh, std::string_view name, std::ostream& out);

// Text of an import status 1 or 2; empty for others.
std::string msh_error_text(int status);

}  // namespace quelm::model
