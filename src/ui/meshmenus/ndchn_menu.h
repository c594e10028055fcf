// The node-chain menu of the stage NODCHN (`fem_ndchn`, mask MFNDCHN, "***  Node  Chains  ***"):
// node chains drawn along lines and arcs, through free points or along a geometry area (the
// construction dialogs), deleted one by one, in a polygon or all, undone, built along all
// geometry lines, built from the templates (the CAD model menu), imported from a drawing (the
// CAD exchange mask), exchanged with a file, refined, unrefined, turned or counted in a polygon,
// redrawn; QUIT reads the model file back, EXIT saves it.
#pragma once

namespace quelm::ui {

// Items of the menu.
enum NdchnItem {
  kNdDefFl = 1, kNdDefFr, kNdDelSq, kNdDelNc, kNdUndo, kNdSelAa, kNdDefNc, kNdDefaut, kNdDefnut,
  kNdCad, kNdExImp, kNdClear, kNdDrwGe, kNdDrwNc, kNdQuit, kNdExit
};

// group, entry: the macro group and entry of the last template DEFNUT ran (handed to the CAD
// model menu as its previous group and menu item).
void fem_ndchn(int& group, int& entry);
// The stage NODCHN of the main routine: the menu with the group and entry the last call left.
void fem_ndchn();

}  // namespace quelm::ui
