// The autosave files: one per running board, never taken over while their board runs, found
// when their board ended without removing them, and kept aside when damaged.

#include "fileio/autosave.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fileio/interrupt.h"

namespace {

class AutosaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/rezo-autosave-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    folder = dir + "/state/REzo";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A board that wrote `text` and was then killed: its file stays, its lock is free.
  std::string LeftBehind(const std::string& text) const {
    Autosave save;
    EXPECT_TRUE(save.Start(folder));
    save.Write(text);
    save.Flush();
    return save.Path();
  }

  std::string dir;
  std::string folder;
};

TEST_F(AutosaveTest, FolderFollowsTheStateVariableElseHome) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string kept = state ? state : "";
  ::setenv("XDG_STATE_HOME", "/x/state", 1);
  EXPECT_EQ(AutosaveFolder(), "/x/state/REzo");
  ::setenv("XDG_STATE_HOME", "relative", 1);  // ignored, as the base directories say
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(AutosaveFolder(), "/home/u/.local/state/REzo");
  if (state)
    ::setenv("XDG_STATE_HOME", kept.c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
}

TEST_F(AutosaveTest, KeepsTheNewestTextUntilRemovedOrEnded) {
  Autosave save;
  ASSERT_TRUE(save.Start(folder));
  for (int i = 0; i < 50; ++i) save.Write("move " + std::to_string(i));
  save.Flush();
  EXPECT_EQ(Read(save.Path()), "move 49");
  save.Remove();
  save.Flush();
  EXPECT_FALSE(std::filesystem::exists(save.Path()));
  save.Write("again");
  save.Flush();
  EXPECT_EQ(Read(save.Path()), "again");
  save.End();
  EXPECT_TRUE(Names().empty()) << "a normal end leaves nothing";
}

// A text handed over without a copy is written as it was, a long one too (whose buffer is not
// kept), and the buffer given back serves the next.
TEST_F(AutosaveTest, ATextHandedOverIsWrittenWhole) {
  Autosave save;
  ASSERT_TRUE(save.Start(folder));
  const std::string longText = std::string(65u << 20, 'x') + "end";
  for (const std::string& expected : {longText, std::string("move 1"), longText}) {
    std::string text = expected;
    save.Write(&text);
    save.Flush();
    EXPECT_TRUE(Read(save.Path()) == expected) << expected.size();
  }
}

// Settling waits for a long text to be written, so the next is made without it beside.
TEST_F(AutosaveTest, SettlingWaitsForALongTextOnly) {
  Autosave save;
  ASSERT_TRUE(save.Start(folder));
  const std::string longText = std::string(65u << 20, 'x') + "end";
  std::string text = longText;
  save.Write(&text);
  save.Settle();
  EXPECT_TRUE(Read(save.Path()) == longText);
}

TEST_F(AutosaveTest, ARunningBoardsFileIsNeverTakenOver) {
  Autosave running;
  ASSERT_TRUE(running.Start(folder));
  running.Write("running");
  running.Flush();
  AbandonedAutosave found;
  EXPECT_FALSE(found.Find(folder));
  const std::string left = LeftBehind("killed");
  ASSERT_TRUE(found.Find(folder));
  EXPECT_EQ(found.Path(), left);
  // A second board starting meanwhile does not get the one this board took over.
  AbandonedAutosave second;
  EXPECT_FALSE(second.Find(folder));
  found.Remove();
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_FALSE(second.Find(folder));
  EXPECT_EQ(Read(running.Path()), "running");
}

TEST_F(AutosaveTest, TheNewestLeftFileIsFoundFirstAndDamagedOnesAreKeptAside) {
  const std::string older = LeftBehind("older");
  std::filesystem::last_write_time(older,
                                   std::filesystem::last_write_time(older) - std::chrono::hours(1));
  const std::string newer = LeftBehind("newer");
  AbandonedAutosave found;
  ASSERT_TRUE(found.Find(folder));
  EXPECT_EQ(found.Path(), newer);
  std::string text, why;
  ASSERT_TRUE(found.Read(&text, &why)) << why;
  EXPECT_EQ(text, "newer");
  const std::string aside = found.KeepAside();
  EXPECT_NE(aside, newer);
  EXPECT_EQ(Read(aside), "newer");
  AbandonedAutosave next;
  ASSERT_TRUE(next.Find(folder));
  EXPECT_EQ(next.Path(), older);
}

TEST_F(AutosaveTest, AFolderThatCannotBeMadeLeavesTheBoardWithoutAutosave) {
  std::ofstream(dir + "/state") << "a file";
  Autosave save;
  std::string why;
  EXPECT_FALSE(save.Start(folder, &why));
  EXPECT_FALSE(why.empty());
  save.Write("nowhere");  // does nothing, and says nothing
  save.Flush();
  EXPECT_FALSE(save.Start("", &why));
}

// The board's way: the handler removes the temporary files, tells the loop through a pipe and
// returns; a second interrupt ends the program at once.
TEST(BoardInterrupts, AreHandedToTheLoopAndASecondOneEnds) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CatchInterrupts(pipeFds[1]);
    ::raise(SIGTERM);
    unsigned char got = 0;
    if (::read(pipeFds[0], &got, 1) != 1 || got != SIGTERM) ::_exit(1);
    ::raise(SIGHUP);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

}  // namespace
