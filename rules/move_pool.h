#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "move_koma.h"

// The storage of one board's move records. A long game makes and frees them by the hundred
// thousand, and the general allocator then scatters them and slows down as games are loaded
// one after another; fixed-size slots carved from blocks and reused through a free list do not.
// Each board has its own, so boards on different threads share nothing; it is not itself safe
// to use from two threads at once. Blocks are kept until the pool goes: it holds what the
// longest game needed. Under AddressSanitizer every record goes to the general allocator
// instead, so that a record used after it was freed is still caught.
class MovePool {
 public:
  MovePool() = default;
  MovePool(const MovePool&) = delete;
  MovePool& operator=(const MovePool&) = delete;

  // A new record; throws std::bad_alloc, with nothing taken, when memory runs out.
  MoveKoma* Make(SquareIndex from, SquareIndex to, Koma* koma, bool promote, Koma* captured) {
    return new (Take()) MoveKoma(from, to, koma, promote, captured);
  }
  // Returns a record this pool made; null is ignored.
  void Free(MoveKoma* record) noexcept;
  // Exchanges the storage with `other`'s, so records follow the game they belong to.
  void Swap(MovePool* other) noexcept {
    blocks.swap(other->blocks);
    std::swap(free, other->free);
  }

 private:
  union Slot {
    Slot* next;
    alignas(MoveKoma) unsigned char bytes[sizeof(MoveKoma)];
  };

  void* Take() {
    if (free == nullptr) return TakeGrown();
    Slot* slot = free;
    free = slot->next;
    return slot;
  }
  // Kept out of Take, so that taking a free slot saves no registers.
  [[gnu::noinline]] void* TakeGrown();

  std::vector<std::unique_ptr<Slot[]>> blocks;
  Slot* free = nullptr;
};
