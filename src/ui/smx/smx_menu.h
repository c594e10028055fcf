// The menu of the SM winding-matrix analysis (mask MFSMTX, "*** INDUCTANCES OF SYNCHRONOUS
// MASCHINE ***"): the buffer file, the machine parameters, the three sub-winding sequences, the
// matrix run, the SM windings, the listing and the one-pair diagram. Every change goes into a
// new copy of the file while the previous version stays as its backup, so that leaving without
// saving leaves the previous file.
#pragma once

namespace quelm::ui {

// `synchro_mtx`: runs the menu until QUIT / RETURN (the file is left as it was) or SAVE /
// RETURN (a modified file is written). A run without a screen returns at once.
void synchro_mtx();

}  // namespace quelm::ui
