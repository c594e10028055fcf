// The work buffers beside the model file that keep snapshots of the model database, so that
// templates and calculations can go back to an earlier model (the common rules of saving and
// restoring are in work_buffer_frame.h). Each routine returns the status of the model-file
// routines: 0 done (or nothing to do), otherwise the snapshot was refused or not written, with
// a message, and the model is as it was.
#pragma once

#include <string>

namespace quelm::store {

// Temporary model buffer ("TMC"): the whole database, the force and torque path radius, the
// teeth-foot nodes and the deformation radius. The one-level undo of templates and macros.
int save_wrkbuf_tmp_new();
int rest_wrkbuf_tmp_new();

// Rotation buffer ("TMR"): the same snapshot, the reference position of the script commands
// `rotate` and `displace`.
int save_wrkbuf_rotate();
int rest_wrkbuf_rotate();

// Displacement buffer ("TMD"): the same snapshot, the reference position of the script command
// `displace`, kept apart from that of `rotate`.
int save_wrkbuf_displace();
int rest_wrkbuf_displace();

// Displacement undo buffer ("TMU"): the same snapshot, the model before the last displacement
// or deformation that a script's `pre_models` made, which its "undo_disp" brings back.
int save_wrkbuf_displace_undo();
int rest_wrkbuf_displace_undo();

// Fast buffer: the whole database, on the file and under the saved flag of the temporary
// buffer ("TMP"), whose leading records it shares; a restore reads those records and ignores
// the rest. Without a work file it shares the records the temporary buffer keeps in
// memory in the same way. The save also keeps its records in memory (`FastBufferCopy`) until the temporary
// buffer writes the file: a restore whose file is refused (removed, cut short, its unit
// closed) puts that copy back instead, says so ("Fast buffer refused: <reason>; the model is
// put back from its copy in memory") and returns 0, so that a calculation that changed the
// model after the save does not leave it changed.
int save_wrkbuf_fast();
int rest_wrkbuf_fast();

// The records of the last fast save, as its file holds them (`state().store.fast_copy`);
// empty while the file holds no fast snapshot of this run (none taken, or the temporary
// buffer wrote the file since).
struct FastBufferCopy {
  std::string records;
};

// Mesh buffer ("TMCx"): the whole database, so that every table whose counts the restore puts
// back comes back with its records, and the force and torque path radius. The first-order
// mesh of the element-order change.
int save_wrkbuf_tmp_mesh();
int rest_wrkbuf_tmp_mesh();

// Material buffer ("mat"): the two magnetisation components of the elements, interleaved per
// element. The save covers every element key up to the element high-water mark and returns that
// number in `n`; the restore reads the components of keys 1 to n and changes nothing else; a
// record with fewer values is refused. While no model file (and so no work file) is open the
// record is kept in memory instead (`MemoryWorkBuffers`).
int save_wrkbuf_mat(int& n);
int rest_wrkbuf_mat(int n);

}  // namespace quelm::store
