// Memory running out while a record is opened. This program replaces the global allocation
// functions so that a test can cap the memory in use, as a process limit would.

#include <malloc.h>

#include <QApplication>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <new>

#include "app_fixture.h"
#include "tests/support/ban_check.h"
#include "ui/sg_flags.h"

namespace {

std::atomic<std::size_t> inUse{0};
// Allocations that would take the bytes in use past this fail; none while it is zero.
std::atomic<std::size_t> cap{0};

void* Allocate(std::size_t size) {
  const std::size_t limit = cap.load();
  if (limit != 0 && inUse.load() + size > limit) throw std::bad_alloc();
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  inUse += malloc_usable_size(block);
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  inUse -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace {

using OomTest = AppTest;

TEST_F(OomTest, OpenThatRunsOutOfMemoryKeepsTheGame) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("long.kqv").toStdString();
  // Far more than the cap below holds, even at a few bytes a move.
  WriteLongRecord(path, 1000000);
  Play(6, 6, 6, 5);
  ClickSquare(7, 1);  // Gote's rook
  const std::string before = DescribeBan(Game());
  AnswerFileDialog(path, [] { cap = inUse.load() + (4u << 20); });
  EXPECT_NO_THROW(ChooseMenu("ファイル(&F)", "開く(&O)"));
  cap = 0;
  EXPECT_EQ(DescribeBan(Game()), before);
  EXPECT_EQ(sgFlags.BanSelected(), 1);
  EXPECT_TRUE(SaysWhy(Status(), kLoadFailed));
  EXPECT_EQ(form->Caption(), "REzo");
  // Only whether to save the move first (answered No).
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front().text, "棋譜を保存しますか？");
  ClickSquare(6, 1);  // the window goes on, and the rook is still selected

  EXPECT_EQ(Game().MoveCount(), 2);
}

}  // namespace
