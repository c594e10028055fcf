// Subregions of superelements: a subregion groups meshed superelements that play one part in
// the machine (a coil side, a magnet, a piece of iron). Templates and menus start a subregion
// with key 0 and pass the returned key back for every further superelement of it.
//
// A pick terminator of 46 (the full stop) ends a selection: the pick routines return at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

// Adds the superelement of the element at (x, y) to subregion sr; with sr = 0 a new subregion
// (name cut or padded to 4 characters, colour, every other field 0) is created first and its
// key returned in sr. Nothing in contour-only mode, after a full stop, or when no element lies
// at the point; an element without superelement gives "Data error: Delete all Mesh, Define Mesh
// or SE-Mesh again" in a message box; a superelement already in a subregion is refused with
// " This superelement is a subregion - Try next!!".
void sel_se_subregion(float x, float y, int key, int& sr, std::string_view name, int colour);
// The same with the superelement key given (0 does nothing).
void sel_se_subregion_2(int se, int& sr, std::string_view name, int colour);
// Sets the superelement's colour and subregion and appends it to the subregion's list.
void add_se_to_subregion(int colour, int se, int sr);

// Name, colour and direction of a subregion as the menus show them; in read mode also the
// first word + 1 and the area of its elements in mm^2.
struct SrAttributes {
  int first = 0;
  std::string name;  // 4 characters
  float area = 0.0f;
  int dir = 0;  // 6, 7, 8 for the stored directions +1, 0, -1 (plane; r-z the other way)
  int colour = 0;
};
// Mode 1 reads (and lists the subregion's elements); any other mode writes name, colour and
// direction and redraws the subregion.
void sr_attributes(int mode, int sr, SrAttributes& a, std::vector<std::int32_t>& elements);

// The subregion whose stored name equals the first four characters of `name` (blank-padded,
// case kept): its key and colour, the smallest key of those named alike; key and colour 0 when
// there is none.
void lua_add_to_subreg(std::string_view name, int& key, int& colour);

// Deletes the subregion of the element at (x, y); nothing after a full stop or when the
// element belongs to no subregion.
void del_subregion(float x, float y, int key);
// Deletes every winding, then every subregion.
void del_all_subregions();

// Moves superelement se into the subregion of `element` (0: out of its subregion, which makes
// it air). flag 0 does nothing; a move within one subregion gives " Both subregions have the
// same key !!!" and flag 0. The current density of the old subregion is recomputed.
void change_se_subregion(int key, int& flag, int se, int element);
// The move: se takes the colour of sr_new (1 outside 1..16), the material words and values of
// se_new and its elements the values of `element`; sr_new's current density is recomputed.
void move_se_to_subregion(int sr_new, int sr_old, int se, int se_new, int element);
// se leaves sr_old and becomes air: background colour, no material, no current; its elements
// relative reluctivity 1 and no magnetisation.
void remove_se_from_subregion(int se, int sr_old);

}  // namespace quelm::model
