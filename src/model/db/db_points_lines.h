// Geometry points and lines of the model database: the drawing from which node chains are
// built. A line whose two point keys are both stored negated is an arc about the origin.
#pragma once

#include <cstdint>
#include <vector>

#include "model/db/db_access.h"

namespace quelm::model {

// Point cursor; a miss writes "record not found" with the access code and stops.
void set_pptr(int access, int& key);
// Line cursor. A miss sets the line cursor to 0 and starts the geometry keys again from 1:
// the line bookkeeping when no line is in use, the point bookkeeping when no point is in use.
// The key argument is left unchanged.
void set_lptr(int access, int& key);

// Next free key (free-key stack, else high-water mark + 1; full: stop).
void nxt_ptkey(int& key);
void nxt_lnkey(int& key);
// Key check of a new record; the key becomes the cursor.
void nxt_pptr(int key);
void nxt_lptr(int key);

void writ_pnt(int key, float x, float y);
// Point keys stored with their signs.
void writ_lin(int key, int pnt1, int pnt2);

// Access 2 reads the point of the absolute key. A free key writes "Data structure error:
// subroutine READ_PNT" to the console and returns false with the outputs unchanged.
bool read_pnt(int access, int& key, float& x, float& y);
// Point keys as absolute values, or with their signs. A free key with access 2 writes the
// READ_LIN message and returns false; a cursor miss (see set_lptr) returns false.
bool read_lin(int access, int& key, int& pnt1, int& pnt2);
bool read_lin_sign(int access, int& key, int& pnt1, int& pnt2);

// Rewrite of the record read last.
void rewr_pnt(int key, float x, float y);
void rewr_lin(int key, int pnt1, int pnt2);

void del_pnt(int key);
// Deletes the line; a line key not in use resets as set_lptr says and deletes nothing.
void del_lin(int key);

int get_numpt();
int get_numln();

// All point keys (mode 1) or all node keys (any other mode), ascending; returns the count.
int get_pnt_nod_keys(int mode, std::vector<std::int32_t>& keys);

}  // namespace quelm::model
