// The model as a road that lays node chains (or geometry lines) found it, put back when the
// chain store refused a step for want of room in a table. The store writes each step whole and
// ends at the refusal, so the chains laid before it stay; a menu, a file import or a command
// that lays them holds this for its work, puts the model back and says why ("Model limit
// reached: nodes (80000 at most, 79990 in use)", the count of the model put back).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "model/chains/ndchn_store.h"
#include "model/db/model_db.h"

namespace quelm::model {

class ChainRoomUndo {
 public:
  // Takes the copy of the model.
  ChainRoomUndo() : ChainRoomUndo(true) {}
  // Takes the copy only when `needed` (a caller whose chains certainly find room passes false,
  // see store_room_certain), into `buffer` when one is given (kept by the caller between its
  // calls, so that a copy costs what the model holds), else into a copy of its own.
  explicit ChainRoomUndo(bool needed, ModelDb* buffer = nullptr);
  ChainRoomUndo(const ChainRoomUndo&) = delete;
  ChainRoomUndo& operator=(const ChainRoomUndo&) = delete;

  // Whether the store was refused for want of room since the construction; the model is then
  // put back as it was (once, later calls only answer).
  bool put_back();
  // As put_back, and the model is put back as well when `refused`: another step of the work
  // (its mesh) was refused for want of room in a table.
  bool put_back(bool refused);
  // As put_back, and the refusal is said on the message line.
  bool put_back_said();
  // The refusal, with the count in use of the model as it was put back.
  std::string text() const { return room_.text(); }
  // The refusal, with the count its table had reached when it ran full: for a build that is
  // put back as a whole, whose model put back may hold none of it.
  std::string reached_text() const { return room_.reached_text(); }

 private:
  ChainRoomWatch room_;
  std::unique_ptr<ModelDb> own_;
  ModelDb* copy_ = nullptr;
  int check_flag_ = 0;
  bool restored_ = false;
};

// Whether a polyline of the first n points of (x, y) certainly finds room in the tables of the
// store mode (1 nodes and node chains, as store_room_certain; 0 geometry points and lines, the
// lines near the points counted as the chains are there).
bool polyline_room_certain(std::span<const float> x, std::span<const float> y, int n, int mode);

// store_ndchn_geom for a road that lays a polyline by itself (a pick of a menu): one that a
// table has no room for leaves the model as it was before it, the refusal is said on the
// message line and status becomes 1. The copy is taken only where the tables could run full.
void store_ndchn_geom_whole(std::span<float> x, std::span<float> y, int n, int arc, int kind,
                            int& status);

}  // namespace quelm::model
