// Settings and flags of the mesh generators that live for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quelm::model {

namespace front {
struct Front;
}  // namespace front

class MeshFailureWatch;

// Control word (numbered from 0) holding the colour in which new elements are drawn.
inline constexpr int kWordMeshColour = 25;

struct MeshSettings {
  // Tested by the generators before they draw a new element; the driver sets it from the
  // graphics-on flag for the time of a generator call.
  int mesh_draw_progress = 0;
  // Not 0: the drivers leave the graphics switch as they find it instead of switching the
  // graphics on to show their progress. A run that meshes its air gap anew at every position
  // keeps its caller's switch so: with the graphics off it draws no element.
  int keep_graphics_switch = 0;
  // Not 0: the free mesh of a superelement is paired into quadrilaterals after generation.
  int tri_pair_switch = 0;
  // The mesh parameter mesh.con1: relaxation of the size rules of the front generator
  // (negative values count as 0).
  float gleich_seit_dreieck = 0.0f;
  // 1 when the boundary conditions of the model define the potential, as decided last by the
  // pre-solve checks of the conditions.
  int bcond_valid = 0;
  // The table whose limit the last refused generator step would have passed (2 nodes,
  // 3 elements); 0 while no step was refused. Set by the limit check, cleared by its readers.
  int limit_reached = 0;
  // The generator steps refused at a table limit in this run, counted and never cleared, and
  // the text of the last ("Model limit reached: elements (70000 at most, 69999 in use)"): a
  // program that builds a part compares the count before and after it, so that a mesh that
  // ran a table full is its failure whatever the generator's caller made of the status.
  long limit_refusals = 0;
  std::string last_limit_refusal;
  // The count of its table the last refused step needed, where it asked for more than the table
  // holds at all (a region meshed at once); 0 otherwise.
  long last_limit_needed = 0;
  // 1 while the mesh of the model is its drawing as drawn, kept because the mesh with its small
  // features sized did not fit the tables (mesh_drawn_regions); the result listings say so.
  // Cleared by a meshing of all regions that starts without elements, a new model and a model
  // read.
  int features_as_drawn = 0;
  // The work arrays of the front generator, made at its first use and kept for the run.
  std::shared_ptr<front::Front> front_work;
  // The innermost watch of failed meshes at a point that is open (null: none).
  MeshFailureWatch* failure_watch = nullptr;
};

// The mesh settings of this run.
MeshSettings& mesh_settings();

// Whether a generator step has been refused at a table limit since the watch was made.
class MeshLimitWatch {
 public:
  MeshLimitWatch() : start_(mesh_settings().limit_refusals) {}
  bool hit() const { return mesh_settings().limit_refusals != start_; }
  // The refusal with the count its table holds now: "Model limit reached: elements (70000 at
  // most, 69990 in use)". Read after the model is put back, it names what the model holds.
  std::string text() const;
  // The refusal with the count its table had reached when it ran full: "Model limit reached:
  // elements (70000 at most, 69999 reached)", or where the step asked for more than the table
  // holds, the count it needed ("nodes (80000 at most, 80126 needed)"), for a build that is put
  // back as a whole.
  std::string reached_text() const;

 private:
  long start_;
};

// A mesh of the region round a point that did not come about: the status of the step, the
// reason in words ("An element without area", "a mesh lies there already") and the point (m).
struct MeshPointFailure {
  int status = 0;
  std::string reason;
  float x = 0.0f, y = 0.0f;
};

// For its lifetime the first mesh at a point that fails is kept: a program that builds a part
// of many meshes names the one that failed first (the steps after it fail because of it, a
// mirror or copy of a half-meshed pitch). Watches nest; the innermost open one is told.
class MeshFailureWatch {
 public:
  MeshFailureWatch() : outer_(mesh_settings().failure_watch) { mesh_settings().failure_watch = this; }
  ~MeshFailureWatch() { mesh_settings().failure_watch = outer_; }
  MeshFailureWatch(const MeshFailureWatch&) = delete;
  MeshFailureWatch& operator=(const MeshFailureWatch&) = delete;
  const std::optional<MeshPointFailure>& first() const { return first_; }
  // Told by the mesh at a point when it fails.
  static void report(int status, std::string reason, float x, float y);

 private:
  MeshFailureWatch* outer_;
  std::optional<MeshPointFailure> first_;
};

// For its lifetime the mesh drivers keep the graphics switch as they find it (see
// `MeshSettings::keep_graphics_switch`); the setting before is put back at its end.
class KeptGraphicsSwitch {
 public:
  KeptGraphicsSwitch() : saved_(mesh_settings().keep_graphics_switch) {
    mesh_settings().keep_graphics_switch = 1;
  }
  ~KeptGraphicsSwitch() { mesh_settings().keep_graphics_switch = saved_; }
  KeptGraphicsSwitch(const KeptGraphicsSwitch&) = delete;
  KeptGraphicsSwitch& operator=(const KeptGraphicsSwitch&) = delete;

 private:
  int saved_;
};

}  // namespace quelm::model
