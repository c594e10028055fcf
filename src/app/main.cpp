/*
 * Passes the process arguments to wqmain and returns its result.
 */
#include "app/program_entry.h"

int main(int argc, char** argv) { return quelm::wqmain(argc, argv); }
