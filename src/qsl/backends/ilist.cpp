#include "qsl/backends/ilist.h"

#include <algorithm>
#include <new>

#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

// Removes the element at the cursor; the cursor keeps its index.
void remove_at_cursor(ilist& list) {
  std::copy(list.e + list.cur + 1, list.e + list.n, list.e + list.cur);
  --list.n;
}

bool cursor_valid(const ilist& list) { return list.cur >= 0 && list.cur < list.nmax; }

}  // namespace

int create_ilist(ilist& list, int capacity) {
  try {
    list.storage.assign(static_cast<std::size_t>(std::max(capacity, 0)), 0);
  } catch (const std::bad_alloc&) {
    list.storage.clear();
    list.e = nullptr;
    list.n = list.nmax = 0;
    qsl_fatal("ceate_ilist: creation failed");
    return 0;
  }
  list.e = list.storage.data();
  list.nmax = capacity;
  list.n = 0;
  list.cur = 0;
  return 1;
}

int il_destroy(ilist& list) {
  if (list.e == nullptr) qsl_fatal("il_destroy: pointer to ilist.e is NULL");
  list.storage.clear();
  list.storage.shrink_to_fit();
  list.e = nullptr;
  list.n = list.nmax = 0;
  return 1;
}

void il_clear(ilist& list) {
  std::fill(list.e, list.e + list.nmax, 0);
  list.n = 0;
}

void il_wrap(ilist& list, std::int32_t* array, int count) {
  list.storage.clear();
  list.e = array;
  list.n = list.nmax = count;
  list.cur = 0;
}

int il_add(ilist& list, int location, int value) {
  if (location != 0) {
    qsl_fatal("il_add: loc not yet implemented");
    return 0;
  }
  if (list.n >= list.nmax) {
    qsl_fatal("il_add: element overlflow");
    return 0;
  }
  list.e[list.n++] = value;
  return 1;
}

int il_add_unique(ilist& list, int location, int value) {
  for (list.cur = 0; list.cur < list.n; ++list.cur)
    if (list.e[list.cur] == value) return 0;
  if (list.n > 0) list.cur = list.n - 1;
  return il_add(list, location, value);
}

void il_addlist(ilist& source, ilist& destination, int& status) {
  int position = 0;
  il_setelpnt(source, kIlModeFirst, position, status);
  if (status != kIlDone) {
    qsl_fatal("il_addlist: couldn't set element pointer");
    return;
  }
  while (true) {
    int value = source.e[source.cur];
    int found = kIlEnd;
    il_find(destination, value, found);
    if (found != kIlFound) {
      if (destination.n >= destination.nmax) {
        qsl_fatal("il_add: element overlflow");
        status = kIlError;
        qsl_fatal("il_addlist: couldn't insert element");
        return;
      }
      il_add(destination, 0, value);
    }
    il_setelpnt(source, kIlModeNext, position, status);
    if (status != kIlDone) break;
  }
  status = kIlEnd;
}

void il_setelpnt(ilist& list, int mode, int& position, int& status) {
  if (mode < kIlModeFirst || mode > kIlModePrevious) return;
  if (list.n == 0) {
    status = kIlError;
    qsl_fatal("il_setelpnt: access to empty list");
    return;
  }
  switch (mode) {
    case kIlModeFirst:
      list.cur = 0;
      position = 1;
      status = kIlDone;
      break;
    case kIlModeLast:
      list.cur = list.n - 1;
      position = list.n;
      status = kIlDone;
      break;
    case kIlModeCurrent:
      position = list.cur + 1;
      status = kIlDone;
      break;
    case kIlModeAt:
      if (position < 1 || position > list.n) {
        status = kIlError;
      } else {
        list.cur = position - 1;
        status = kIlDone;
      }
      break;
    case kIlModeNext:
      if (list.cur + 1 < list.n) {
        ++list.cur;
        position = list.cur + 1;
        status = kIlDone;
      } else {
        status = kIlEnd;
      }
      break;
    case kIlModePrevious:
      if (position <= 1) status = kIlFirst;
      else if (list.cur > 0) --list.cur;
      break;
  }
}

int il_getel(ilist& list, int mode, int& position, int& status) {
  il_setelpnt(list, mode, position, status);
  if (status == kIlError || !cursor_valid(list)) return 0;
  return list.e[list.cur];
}

void il_setel(ilist& list, int mode, int& position, int value, int& status) {
  il_setelpnt(list, mode, position, status);
  if (status != kIlError && cursor_valid(list)) list.e[list.cur] = value;
}

void il_delel(ilist& list, int mode, int& position, int& status) {
  il_setelpnt(list, mode, position, status);
  if (status == kIlError || list.cur >= list.n) return;
  remove_at_cursor(list);
  status = list.n == 0 ? kIlEmpty : kIlDone;
}

void il_find(ilist& list, int value, int& status) {
  if (list.n == 0) {
    status = kIlEmpty;
    return;
  }
  list.cur = 0;
  status = kIlDone;
  while (true) {
    if (list.e[list.cur] == value) {
      status = kIlFound;
      return;
    }
    if (list.cur == list.n - 1) {
      status = kIlEnd;
      return;
    }
    ++list.cur;
  }
}

void il_remove(ilist& list, int value, int& status) {
  if (list.n == 0) {
    status = kIlError;
    qsl_fatal("il_setelpnt: access to empty list");
    return;
  }
  list.cur = 0;
  status = kIlDone;
  while (list.cur < list.n) {
    if (list.e[list.cur] == value) {
      remove_at_cursor(list);
      if (list.n == 0) {
        status = kIlEmpty;
        return;
      }
      continue;  // the element that moved into its place is compared next
    }
    ++list.cur;
  }
  status = kIlEnd;
}

void il_swap(ilist& list, int position_a, int position_b) {
  bool a_ok = position_a >= 1 && position_a <= list.n;
  bool b_ok = position_b >= 1 && position_b <= list.n;
  if (!a_ok) qsl_fatal("il_swap: loc1 out of range");
  if (!b_ok) qsl_fatal("il_swap: loc2 out of range");
  if (a_ok && b_ok) std::swap(list.e[position_a - 1], list.e[position_b - 1]);
}

int il_count(const ilist& list) { return list.n; }
int il_pos(const ilist& list) { return list.cur + 1; }
int il_curval(const ilist& list) { return cursor_valid(list) ? list.e[list.cur] : 0; }
std::int32_t* il_curptr(ilist& list) { return cursor_valid(list) ? list.e + list.cur : nullptr; }
void il_setcur(ilist& list, int value) {
  if (cursor_valid(list)) list.e[list.cur] = value;
}

void il_print(const ilist& list) {
  for (int i = 0; i < list.n; ++i) qsl_printf("%3d: %d\n", i + 1, list.e[i]);
}

}  // namespace quelm::qsl
