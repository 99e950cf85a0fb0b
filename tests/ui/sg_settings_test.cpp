#include "ui/sg_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

class SettingsTest : public ::testing::Test {
 protected:
  std::string Path(const char* name = "rezo.conf") const {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
  }
  QTemporaryDir dir;
};

TEST_F(SettingsTest, EverySettingSurvivesARestart) {
  const std::string raw = "/tmp/\xff\xfe game.kqv";  // not UTF-8
  {
    SgSettings settings;
    settings.Load(Path());
    settings.SetLanguage(SgLanguage::English);
    settings.SetOpenFolder("/home/me/棋譜");
    settings.SetOpenFilter(3);
    settings.SetSaveFolder(raw);
    settings.SetSaveFilter(5);
    settings.AddRecentFile("/a.kqv");
    settings.AddRecentFile(raw);
    settings.SetFlag("view/flag", true);
    settings.SetText("match/name", "羽生");
    settings.SetNotation(SgNotation::Usi);
  }
  SgSettings settings;
  testing::internal::CaptureStderr();
  settings.Load(Path());
  EXPECT_EQ(settings.Language(), SgLanguage::English);
  EXPECT_EQ(settings.OpenFolder(), "/home/me/棋譜");
  EXPECT_EQ(settings.OpenFilter(), 3);
  EXPECT_EQ(settings.SaveFolder(), raw);
  EXPECT_EQ(settings.SaveFilter(), 5);
  EXPECT_EQ(settings.RecentFiles(), (std::vector<std::string>{raw, "/a.kqv"}));
  EXPECT_TRUE(settings.Flag("view/flag", false));
  EXPECT_EQ(settings.Text("match/name"), "羽生");
  EXPECT_EQ(settings.Notation(), SgNotation::Usi);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingsTest, AMissingFileGivesTheDefaultsAndTheFirstChangeCreatesIt) {
  SgSettings settings;
  testing::internal::CaptureStderr();
  settings.Load(Path());
  EXPECT_EQ(settings.Language(), SgLanguage::Desktop);
  EXPECT_EQ(settings.OpenFolder(), "");
  EXPECT_EQ(settings.OpenFilter(), 1);
  EXPECT_EQ(settings.SaveFilter(), 1);
  EXPECT_TRUE(settings.RecentFiles().empty());
  EXPECT_EQ(settings.Notation(), SgNotation::Language);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  settings.SetLanguage(SgLanguage::Japanese);
  EXPECT_NE(ReadFile(Path()).find("language=ja"), std::string::npos);
}

TEST_F(SettingsTest, RecentFilesKeepTheLastEightNewestFirstEachOnce) {
  SgSettings settings;
  settings.Load(Path());
  for (int i = 1; i <= 10; ++i) settings.AddRecentFile("/r" + std::to_string(i));
  settings.AddRecentFile("/r5");
  EXPECT_EQ(settings.RecentFiles(),
            (std::vector<std::string>{"/r5", "/r10", "/r9", "/r8", "/r7", "/r6", "/r4", "/r3"}));
}

// Each case leaves something at the settings' path that the board cannot read as settings:
// it starts with the defaults, says so once, and leaves the thing as it was.
TEST_F(SettingsTest, AFileThatCannotBeReadGivesTheDefaultsAndIsLeftAlone) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"random bytes",
       [](const std::string& p) { WriteFile(p, std::string("\x8f\x00\x13\xfe[\x01=\n\x7f", 10)); }},
      {"a good line, then damage",
       [](const std::string& p) {
         WriteFile(p, std::string("language=en\n\x00\x01\x02[x\n", 17));
       }},
      {"a folder", [](const std::string& p) { mkdir(p.c_str(), 0700); }},
      {"a pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
      {"a link to nothing",
       [](const std::string& p) { ASSERT_EQ(symlink("/nonexistent/rezo.conf", p.c_str()), 0); }},
      {"a file too large to be settings",
       [](const std::string& p) { WriteFile(p, "language=en\n" + std::string(2 << 20, '#')); }},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("rezo.conf")).toStdString();
    c.make(path);
    struct stat before;
    ASSERT_EQ(lstat(path.c_str(), &before), 0) << c.name;
    const std::string bytes = S_ISREG(before.st_mode) ? ReadFile(path) : "";

    SgSettings settings;
    testing::internal::CaptureStderr();
    // A pipe read as a file would block here; the test's time limit then fails it.
    settings.Load(path);
    EXPECT_EQ(settings.Language(), SgLanguage::Desktop) << c.name;
    settings.SetLanguage(SgLanguage::English);
    settings.AddRecentFile("/game.kqv");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not read the settings in " + path), std::string::npos) << c.name;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << c.name << ": said more than once: " << said;
    // The session keeps its changes.
    EXPECT_EQ(settings.Language(), SgLanguage::English) << c.name;

    struct stat after;
    ASSERT_EQ(lstat(path.c_str(), &after), 0) << c.name;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    if (S_ISREG(before.st_mode)) {
      EXPECT_EQ(ReadFile(path), bytes) << c.name;
    }
  }
}

// Values the board cannot read give their defaults, each said once; the rest of the file counts.
TEST_F(SettingsTest, AValueThatCannotBeReadGivesItsDefault) {
  WriteFile(Path(),
            "[General]\nlanguage=klingon\n[open]\nfilter=abc\nfolder=/home/me\n"
            "[save]\nfilter=-3\n[recent]\n1=/a.kqv\n2=one, two\n[view]\nnotation=kanji\n");
  SgSettings settings;
  testing::internal::CaptureStderr();
  settings.Load(Path());
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(settings.Language(), SgLanguage::Desktop);
    EXPECT_EQ(settings.OpenFilter(), 1);
    EXPECT_EQ(settings.SaveFilter(), 1);
    EXPECT_EQ(settings.OpenFolder(), "/home/me");
    EXPECT_EQ(settings.RecentFiles(), std::vector<std::string>{"/a.kqv"});
    EXPECT_EQ(settings.Notation(), SgNotation::Language);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  for (const char* key : {"language", "open/filter", "save/filter", "recent/2", "view/notation"}) {
    const std::string line = std::string("the setting ") + key + " in ";
    EXPECT_NE(said.find(line), std::string::npos) << key << "\n" << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << key << " said twice";
  }
}

// A folder where the settings' folder should be: nothing can be written, which is said once,
// and the changes last for the session.
TEST_F(SettingsTest, AFailedWriteIsSaidOnceAndTheChangeLastsTheSession) {
  WriteFile(Path("REzo"), "not a folder");
  const std::string path = Path("REzo/rezo.conf");
  SgSettings settings;
  testing::internal::CaptureStderr();
  settings.Load(path);
  settings.SetLanguage(SgLanguage::English);
  settings.SetOpenFilter(2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("could not write the settings to " + path), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  EXPECT_EQ(settings.Language(), SgLanguage::English);
  EXPECT_EQ(settings.OpenFilter(), 2);
  EXPECT_EQ(ReadFile(Path("REzo")), "not a folder");
}

}  // namespace
