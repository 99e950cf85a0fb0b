// Long work on a second thread: the busy cursor comes back on every way out, the thread that
// cannot start included. This program replaces the global allocation functions so that the
// n-th allocation the window's thread makes after arming fails (the worker's are never failed).

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "tk/busy.h"

namespace {

// Allocations left to the window's thread before one fails; negative while disarmed.
thread_local int allowed = -1;

void* Allocate(std::size_t size) {
  if (allowed == 0) throw std::bad_alloc();
  if (allowed > 0) --allowed;
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

// Failing the window thread's 0th, 1st, 2nd... allocation fails RunBusy before the work, when
// the thread cannot start, or later; every time the cursor is back when it returns.
TEST(BusyTest, TheCursorComesBackWhenTheThreadCannotStart) {
  bool ran = false;
  int failures = 0;
  for (int n = 0; n < 200 && !ran; ++n) {
    allowed = n;
    try {
      RunBusy([&] { ran = true; });
    } catch (const std::bad_alloc&) {
      ++failures;
    }
    allowed = -1;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << n << " allocations allowed";
  }
  EXPECT_TRUE(ran);
  EXPECT_GT(failures, 0);
}

TEST(BusyTest, WhatTheWorkThrowsComesThroughWithTheCursorBack) {
  EXPECT_THROW(RunBusy([] { throw std::runtime_error("work failed"); }), std::runtime_error);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  bool ran = false;
  RunBusy([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
