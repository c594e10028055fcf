// Room in the model's tables before work adds records to them. A command that would fill a
// table up is refused before it changes anything, with a status and a text that names the
// table, instead of running into the integrity stop of the next-key routines halfway through.
#pragma once

#include <string>
#include <string_view>

#include "model/db/model_db.h"

namespace quelm::model {

// Status of a command refused for want of room in a table.
inline constexpr int kStatusModelLimit = 14001;

// 0 when the table of the counter (NUMPT, NUMLN, NUMND, NUMNC, NUMEL, NUMSE, NUMSR, NUMWB, and
// NUMSND, the cells of the superelements' boundary lists) has room for `wanted` more records; otherwise kStatusModelLimit and "Model limit reached: nodes
// (80000 at most, 79990 in use)" with the table's name and numbers.
int db_room(DbCounter table, int wanted, std::string& message);

// Which count a refusal put back tells: a part built and put back as a whole (a template's, the
// salient-pole yoke) tells what it reached or needed (room_refusal_reached, db_room_for_build),
// for the model put back may hold none of it ("0 in use"); a step laid onto the parts of the
// model, which stay (the joins of the air gap, the closing of the gap after a move, the ring the
// AC identification lays in the gap), tells the count the model holds (room_refusal_now): the
// limit less it is the room those parts leave the step, which the designer makes by coarsening
// them.

// `text` with the refusal of db_room that it holds ("Model limit reached: nodes (80000 at
// most, 79997 in use)", also within a longer text) given the count in use that its table
// holds now: a command that puts the model back after a refusal says what the model it leaves
// holds, not what the refused work had made of it. A text without one comes back as it is.
std::string room_refusal_now(std::string_view text);

// `text` with the refusal of db_room that it holds told by the count its work had reached when
// the table ran full ("Model limit reached: nodes (80000 at most, 79997 reached)"): a build
// that is put back as a whole after the refusal (a template's part) says how far it got
// against the limit, where the model it leaves may hold none of it; with `needed` above that
// count, the count the work needed instead ("nodes (80000 at most, 80126 needed)"). A text
// without one comes back as it is.
std::string room_refusal_reached(std::string_view text, long needed = 0);

// db_room for a build that checks its room before it records anything: a refusal tells the
// count the build needed ("Model limit reached: node chains (80000 at most, 96000 needed)"),
// as room_refusal_reached tells it for a build put back, not the count the model holds.
int db_room_for_build(DbCounter table, int wanted, std::string& message);

}  // namespace quelm::model
