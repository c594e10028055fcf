// The data exchange with a coupled field program: whole columns of the model tables into the
// script array "dat" and single entries back, by kind code; the curve text of every
// superelement; the points of a magnetisation curve; the magnetic voltage along a straight
// path. Values cross in the units of the database (metres, A/m², Vs/m); nothing is scaled.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quelm::qsl {

// How a column is stored: 4-byte or 2-byte integers, reals, or four characters in one integer.
enum class FetStorage { I4, I2, R4, C4 };

// One kind of the column table: its code, storage, the values a get delivers (the table's
// capacity), the value slot a set takes (0: get only).
struct FetKind {
  int kind;
  FetStorage storage;
  int capacity;
  int slot;
};

// The four value slots of a set: 1 an occupancy flag, 2 another 4-byte integer, 3 a 2-byte
// integer, 4 a real; the command fills only the one its type names.
struct FetValues {
  std::int32_t flag = 0;
  std::int32_t integer = 0;
  std::int16_t short_integer = 0;
  float real = 0.0f;
};

// `lua_data_fet`: operation 1 writes the column of `kind` into the script array "dat" (2-byte
// values and four-character groups widened to integers); operation 2 stores the slot of the
// column's own storage at entry `index` (1-based). Status 0. Script errors: an unknown kind
// ("QLM_GetData_FET(), unknown data kind <k>"), a set of a get-only kind, an index outside the
// column, and a key or link column set to a value that names no record.
void lua_data_fet(int operation, int kind, int index, const FetValues& values, int& status);

// `lua_get_mc_name`: the first 40 characters of every curve record's name go to the curve text
// of each superelement that carries the curve; others keep theirs. Status 0, the message blank
// (60 characters).
void lua_get_mc_name(int& status, std::string& message);

// `lua_get_nonlin_mat`: curve n (1..20) loaded; its flux densities into "dat_nlmB", its field
// strengths into "dat_nlmH" (50 values each, 0 after the last point), the number of points into
// "dat_nlmNum" (one integer). A curve number outside 1..20 or curves that cannot be loaded are
// script errors, and no curve is detached.
void lua_get_nonlin_mat(int n);

// `lua_calc_mag_voltage`: the magnetic voltage (A) along the straight path from (x1, y1) to
// (x2, y2) (metres) into `voltage`; the line "Magnetic voltage [A] = " goes to unit 83 when it
// is open. False with the reason, nothing computed, for a path that leaves the model
// (`calc::kPathLeavesModel`) and for a model that holds no field (`calc::kNoFieldSolution`).
// In a transient problem the field is that of the state the last run left.
bool lua_calc_mag_voltage(float x1, float y1, float x2, float y2, float& voltage,
                          std::string& reason);

}  // namespace quelm::qsl
