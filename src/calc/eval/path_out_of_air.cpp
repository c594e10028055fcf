/*
 * Puts the matching refusal on the message line or a mask row; an `error` other than 0 writes
 * nothing.
 */
#include "calc/eval/path_out_of_air.h"

#include "base/messages.h"

namespace quelm::calc {

void say_element_out_of_air(int error) {
  if (error == 0) write_mess(kElementOutOfAir);
}

void say_run_path_out_of_air(int row) { write_mess_at(row, 1, 4, kPathOutOfAir); }

void say_run_end_out_of_air(int path) {
  write_mess(path == 2 ? kPath2OutOfAir : kPathOutOfAir);
}

}  // namespace quelm::calc
