#include "move_koma.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// Fixed-size slots carved from large blocks, reused through a free list. Blocks are never
// returned: the pool keeps what the longest game needed.
class RecordPool {
 public:
  void* Take() {
    if (free == nullptr) return TakeGrown();
    Slot* slot = free;
    free = slot->next;
    return slot;
  }

  void Give(void* record) {
    Slot* slot = static_cast<Slot*>(record);
    slot->next = free;
    free = slot;
  }

 private:
  union Slot {
    Slot* next;
    alignas(MoveKoma) unsigned char bytes[sizeof(MoveKoma)];
  };
  static constexpr std::size_t kBlockSlots = 4096;

  // Kept out of Take, so that taking a free slot saves no registers.
  [[gnu::noinline]] void* TakeGrown() {
    blocks.push_back(std::make_unique<Slot[]>(kBlockSlots));
    Slot* block = blocks.back().get();
    for (std::size_t i = kBlockSlots; i-- > 1;) {
      block[i].next = free;
      free = &block[i];
    }
    return &block[0];
  }

  std::vector<std::unique_ptr<Slot[]>> blocks;
  Slot* free = nullptr;
};

// Never destroyed, so a board that outlives static termination can still free its records.
RecordPool& Pool() {
  static RecordPool* pool = new RecordPool;
  return *pool;
}

}  // namespace

// Under AddressSanitizer every record goes to the general allocator, so that a record used
// after it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define REZO_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REZO_RECORD_POOL 0
#endif
#endif
#ifndef REZO_RECORD_POOL
#define REZO_RECORD_POOL 1
#endif

void* MoveKoma::operator new(std::size_t size) {
  return REZO_RECORD_POOL ? Pool().Take() : ::operator new(size);
}

void MoveKoma::operator delete(void* record) noexcept {
  if (record == nullptr) return;
  if (REZO_RECORD_POOL) {
    Pool().Give(record);
  } else {
    ::operator delete(record);
  }
}
