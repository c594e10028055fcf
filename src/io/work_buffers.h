// The work buffers beside the model file that keep snapshots of the model database, so that
// templates and calculations can go back to an earlier model.
//
// Each save rewinds its work file, marks the buffer as saved and writes its records; it does
// nothing while no model (and so no work file) is open. A restore does nothing while the buffer
// is not marked as saved; otherwise it reads the whole buffer and checks it (the counts against
// the capacities, every record against the counts) before it empties the database and puts the
// snapshot in. A buffer that holds no complete snapshot leaves the model as it is and is
// reported on the message line. A restore leaves the buffer saved: a snapshot can be restored
// any number of times. The restores return whether the snapshot came back.
#pragma once

namespace quelm::io {

// Temporary model buffer ("TMC"): the whole database, the force and torque path radius, the
// teeth-foot nodes and the deformation radius. The one-level undo of templates and macros.
void save_wrkbuf_tmp_new();
bool rest_wrkbuf_tmp_new();

// Rotation buffer ("TMR"): the same snapshot, the reference position of the script commands
// `rotate` and `displace`.
void save_wrkbuf_rotate();
bool rest_wrkbuf_rotate();

// Fast buffer: the whole database, on the file and under the saved flag of the temporary
// buffer ("TMP"), whose leading records it shares; a restore reads those records and ignores
// the rest.
void save_wrkbuf_fast();
bool rest_wrkbuf_fast();

// Mesh buffer ("TMCx"): the mesh part of the database and the force and torque path radius,
// followed by the windings, the spare tables and the curve records, so that a restore gives
// back every table whose counts it restores. The first-order mesh of the element-order change.
void save_wrkbuf_tmp_mesh();
bool rest_wrkbuf_tmp_mesh();

// Material buffer ("mat"): the two magnetisation components of the elements, interleaved per
// element. The save covers every element key up to the element high-water mark and returns that
// number in `n`; the restore reads the components of keys 1 to n and changes nothing else.
// Both do nothing while the work file is not open (the save then leaves `n` as it was).
void save_wrkbuf_mat(int& n);
bool rest_wrkbuf_mat(int n);

}  // namespace quelm::io
