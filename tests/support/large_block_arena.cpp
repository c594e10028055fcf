// Large blocks of the test programs: kept and handed out again.
//
// Every test starts from a new program state. Its fixed-capacity columns map their own blocks,
// whose unused pages stay untouched (base/zeroed_column.h); its other large blocks, and those
// of the runs, the allocator maps fresh from the system and unmaps when freed, so every test
// paid for faulting those pages in anew (under the address sanitizer much of a short test's
// time went there). The test programs therefore
// replace the global operator new and delete: a request of 128 kB or more is served from an arena
// of this file, which keeps a freed block and gives it to the next request of the same size;
// the pages stay mapped. Smaller requests go on to the operator new and delete that come next
// (the sanitizer's or the standard library's), so their checks stay as they were.
//
// Each arena block ends at a page boundary with an inaccessible page after it: a write past the
// end of a large table stops the test at once, as the sanitizer would. The bytes between the
// end of the request and the page boundary (the rounding of the size: a column of 80001
// floats leaves 12) and those between the guard page before the block and its start are
// poisoned for the address sanitizer, so that an access just beyond either end of a table is
// reported as well.
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kLarge = std::size_t{1} << 17;  // 128 kB: requests from here on
constexpr std::size_t kReserve = std::size_t{64} << 30;    // address space of the arena
constexpr std::size_t kAlign = alignof(std::max_align_t);

struct Arena {
  std::mutex lock;
  char* begin = nullptr;
  char* end = nullptr;
  char* next = nullptr;  // first unused byte
  std::size_t page = 4096;
  // Allocated from the next operator (they are small): kept blocks by rounded size, and the
  // rounded size of every block handed out.
  std::map<std::size_t, std::vector<char*>>* free = nullptr;
  std::map<const char*, std::size_t>* sizes = nullptr;
};

Arena& arena() {
  static Arena a;
  static std::once_flag once;
  std::call_once(once, [] {
    a.page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* p = ::mmap(nullptr, kReserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
    if (p != MAP_FAILED) {
      a.begin = static_cast<char*>(p);
      a.end = a.begin + kReserve;
      a.next = a.begin;
    }
    a.free = new std::map<std::size_t, std::vector<char*>>;
    a.sizes = new std::map<const char*, std::size_t>;
  });
  return a;
}

// Poisons the bytes of a block's pages outside the `size` bytes handed out at `p`: from the
// page boundary before it to `p`, and from `p + size` to the page boundary after it.
void poison_around(const Arena& a, char* p, std::size_t size, std::size_t rounded) {
#if defined(__SANITIZE_ADDRESS__)
  const std::size_t span = (rounded + a.page - 1) / a.page * a.page;
  char* first = p + rounded - span;
  ASAN_UNPOISON_MEMORY_REGION(p, size);
  ASAN_POISON_MEMORY_REGION(first, static_cast<std::size_t>(p - first));
  ASAN_POISON_MEMORY_REGION(p + size, rounded - size);
#else
  (void)a, (void)p, (void)size, (void)rounded;
#endif
}

// A block of at least `size` bytes: a kept one of the same rounded size, or a new one ending
// at a guard page. Null when the arena is full (the next operator then serves the request).
void* take_large(std::size_t size) {
  Arena& a = arena();
  if (a.begin == nullptr) return nullptr;
  const std::size_t rounded = (size + kAlign - 1) / kAlign * kAlign;
  std::lock_guard<std::mutex> hold(a.lock);
  char* p = nullptr;
  auto kept = a.free->find(rounded);
  if (kept != a.free->end() && !kept->second.empty()) {
    p = kept->second.back();
    kept->second.pop_back();
  } else {
    const std::size_t span = (rounded + a.page - 1) / a.page * a.page;
    if (static_cast<std::size_t>(a.end - a.next) < span + a.page) return nullptr;
    if (::mprotect(a.next, span, PROT_READ | PROT_WRITE) != 0) return nullptr;
    p = a.next + span - rounded;
    a.next += span + a.page;
  }
  (*a.sizes)[p] = rounded;
  poison_around(a, p, size, rounded);
  return p;
}

// Keeps a block of the arena for the next request of its size; false for any other address.
bool give_back_large(void* p) {
  if (p == nullptr) return false;
  Arena& a = arena();
  char* c = static_cast<char*>(p);
  if (c < a.begin || c >= a.end) return false;
  std::lock_guard<std::mutex> hold(a.lock);
  auto it = a.sizes->find(c);
  if (it == a.sizes->end()) std::abort();  // inside the arena but not a block: a bad pointer
  (*a.free)[it->second].push_back(c);
  a.sizes->erase(it);
  return true;
}

// The operators that come after ours: the sanitizer's or the standard library's.
using NewFn = void* (*)(std::size_t);
using NewNothrowFn = void* (*)(std::size_t, const std::nothrow_t&) noexcept;
using DeleteFn = void (*)(void*) noexcept;
using SizedDeleteFn = void (*)(void*, std::size_t) noexcept;

template <class Fn>
Fn next_operator(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

NewFn next_new() {
  static const NewFn f = next_operator<NewFn>("_Znwm");
  return f;
}
NewFn next_new_array() {
  static const NewFn f = next_operator<NewFn>("_Znam");
  return f;
}
NewNothrowFn next_new_nothrow() {
  static const NewNothrowFn f = next_operator<NewNothrowFn>("_ZnwmRKSt9nothrow_t");
  return f;
}
NewNothrowFn next_new_array_nothrow() {
  static const NewNothrowFn f = next_operator<NewNothrowFn>("_ZnamRKSt9nothrow_t");
  return f;
}
DeleteFn next_delete() {
  static const DeleteFn f = next_operator<DeleteFn>("_ZdlPv");
  return f;
}
DeleteFn next_delete_array() {
  static const DeleteFn f = next_operator<DeleteFn>("_ZdaPv");
  return f;
}
SizedDeleteFn next_sized_delete() {
  static const SizedDeleteFn f = next_operator<SizedDeleteFn>("_ZdlPvm");
  return f;
}
SizedDeleteFn next_sized_delete_array() {
  static const SizedDeleteFn f = next_operator<SizedDeleteFn>("_ZdaPvm");
  return f;
}

}  // namespace

void* operator new(std::size_t size) {
  if (size >= kLarge) {
    if (void* p = take_large(size)) return p;
  }
  return next_new()(size);
}

void* operator new[](std::size_t size) {
  if (size >= kLarge) {
    if (void* p = take_large(size)) return p;
  }
  return next_new_array()(size);
}

void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
  if (size >= kLarge) {
    if (void* p = take_large(size)) return p;
  }
  return next_new_nothrow()(size, tag);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  if (size >= kLarge) {
    if (void* p = take_large(size)) return p;
  }
  return next_new_array_nothrow()(size, tag);
}

void operator delete(void* p) noexcept {
  if (!give_back_large(p)) next_delete()(p);
}

void operator delete[](void* p) noexcept {
  if (!give_back_large(p)) next_delete_array()(p);
}

void operator delete(void* p, std::size_t size) noexcept {
  if (!give_back_large(p)) next_sized_delete()(p, size);
}

void operator delete[](void* p, std::size_t size) noexcept {
  if (!give_back_large(p)) next_sized_delete_array()(p, size);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
  if (!give_back_large(p)) next_delete()(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
  if (!give_back_large(p)) next_delete_array()(p);
}
