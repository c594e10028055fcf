// The mechanical work buffer: the state of the last mechanical calculation (its mesh, node
// keys, equation numbers, superelement attributes and press-fit lists, with the solution and
// the loads in the node columns), kept in memory so that the result routines can put it back
// into the database and read the solution on the mesh it was computed on. It never writes the
// model file and works with or without one.
//
// The buffer holds 159 records: the counter header, the twelve geometry and mesh records of
// the database, then the mechanical records (the seven mechanical and thermal values per
// superelement, the second equation number per node, the four expansion coefficients and
// reference temperatures, the expansion coefficient and temperature per superelement, the 64
// node lists with their counts and values, the 64 superelement lists with their count and
// three arrays). The lists are kept whole, whatever their counts (about 21.5 MB).
#pragma once

#include <cstddef>
#include <string>

namespace quelm::store {

// `mech_work_buffer`: the records of the last save and whether there is one.
struct MechWorkBuffer {
  bool saved = false;  // `mech_buf_saved`
  std::string records;
  // The mechanical temporary buffer ("mtp"): a snapshot of the whole database in the layout of
  // the rotation buffer, kept in memory (`mech_tmp_saved`).
  bool tmp_saved = false;
  std::string tmp_records;
};

// `save_wrkbuf_mech`: replaces the buffer by the state in memory. Returns 0, or the status of
// the model-file routines when the state cannot be written (the buffer is then as it was).
int save_wrkbuf_mech();
// `rest_wrkbuf_mech`: puts the saved state back: the database is cleared and its geometry,
// mesh and mechanical records come from the buffer; the windings, groups, curves and free-key
// stacks are empty afterwards (their counts are those of the save). Nothing happens while no
// state is saved; the buffer stays, so it can be restored any number of times. Returns 0 or
// the status of the model-file routines.
int rest_wrkbuf_mech();

// `save_wrkbuf_mech_tmp` / `rest_wrkbuf_mech_tmp`: the mechanical temporary buffer, the
// same records as the rotation buffer ("TMR") byte for byte, in memory, with or without a
// model file. A restore before the first save changes nothing; a restore keeps the snapshot.
int save_wrkbuf_mech_tmp();
int rest_wrkbuf_mech_tmp();

// Bytes held by the buffer.
std::size_t mech_work_buffer_bytes();

}  // namespace quelm::store
