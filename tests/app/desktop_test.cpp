// The language the board starts in: the desktop's, as its locale variables name it, unless the
// settings hold another. Each case starts this program again as a child in a clean
// environment, since Qt reads the locale once per process.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tk/forms.h"
#include "ui/sg_app.h"
#include "ui/sg_lang.h"
#include "ui/sg_main.h"

extern char** environ;

namespace {

constexpr char kChildFlag[] = "--print-window-language";

// The child: the board's start-up, then the File menu's caption and Qt's own Yes button as the
// window would show them.
int PrintWindowLanguage(int argc, char** argv) {
  QApplication app(argc, argv);
  StartBoard(argc, argv);
  {
    TSgMainForm form;
    std::printf("%s\n%s\n", form.FileF1->Caption().c_str(),
                QCoreApplication::translate("QPlatformTheme", "&Yes").toStdString().c_str());
  }
  Application->SetCatalogues({});
  return 0;
}

// Runs the child with only `variables` (and the offscreen platform and `config` as the settings
// folder) in its environment; its two lines.
std::vector<std::string> ChildLines(const std::vector<std::string>& variables,
                                    const std::string& config) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> env = variables;
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("XDG_CONFIG_HOME=" + config);
  env.push_back("XDG_RUNTIME_DIR=" + config);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char flag[sizeof kChildFlag];
  std::memcpy(flag, kChildFlag, sizeof kChildFlag);
  char* args[] = {self, flag, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, envp.data());
  close(fds[1]);
  posix_spawn_file_actions_destroy(&actions);
  std::string out;
  char buffer[256];
  ssize_t got = 0;
  while (spawned == 0 && (got = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, got);
  close(fds[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(out.substr(at, end - at));
  return lines;
}

struct Case {
  const char* name;
  std::vector<std::string> variables;
  const char* setting;  // the settings file's language, or null for no file
  bool japanese;
};

TEST(DesktopLanguageTest, TheBoardSpeaksTheDesktopsLanguageUnlessTheSettingsSayOtherwise) {
  const Case cases[] = {
      {"Japanese desktop", {"LANG=ja_JP.UTF-8"}, nullptr, true},
      {"Japanese messages on an English desktop",
       {"LANG=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"},
       nullptr,
       true},
      {"LANGUAGE naming Japanese first", {"LANG=C.UTF-8", "LANGUAGE=ja"}, nullptr, true},
      {"Japanese after a language the board lacks",
       {"LANG=fr_FR.UTF-8", "LANGUAGE=fr:ja"},
       nullptr,
       true},
      {"English before Japanese", {"LANG=ja_JP.UTF-8", "LANGUAGE=en:ja"}, nullptr, false},
      {"English desktop", {"LANG=en_GB.UTF-8"}, nullptr, false},
      {"German desktop", {"LANG=de_DE.UTF-8"}, nullptr, false},
      {"C locale", {"LANG=C"}, nullptr, false},
      {"POSIX locale", {"LANG=POSIX"}, nullptr, false},
      {"LC_ALL=C over a Japanese LANG", {"LANG=ja_JP.UTF-8", "LC_ALL=C"}, nullptr, false},
      {"no locale at all", {}, nullptr, false},
      {"English chosen on a Japanese desktop", {"LANG=ja_JP.UTF-8"}, "en", false},
      {"Japanese chosen on an English desktop", {"LANG=en_US.UTF-8"}, "ja", true},
      {"the desktop's chosen", {"LANG=ja_JP.UTF-8"}, "desktop", true},
  };
  for (const Case& c : cases) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    if (c.setting != nullptr) {
      ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("REzo")));
      std::ofstream(config.filePath(QStringLiteral("REzo/rezo.conf")).toStdString())
          << "[General]\nlanguage=" << c.setting << "\n";
    }
    const std::vector<std::string> lines = ChildLines(c.variables, config.path().toStdString());
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[0], c.japanese ? "ファイル(&F)" : "&File") << c.name;
    EXPECT_EQ(lines[1], c.japanese ? "はい(&Y)" : "&Yes") << c.name << " (Qt's own button)";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChildFlag) == 0) return PrintWindowLanguage(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
