// Running out of memory on a large record is one line and exit 1, not an abort. This program
// replaces operator new with one that refuses any block above a cap while a test sets one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "kifu/commands.h"

namespace {
std::size_t gCap = 0;  // 0: no cap
}  // namespace

void* operator new(std::size_t size) {
  if (gCap != 0 && size > gCap) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(OutOfMemory, IsOneLineAndExitOne) {
  char tmpl[] = "/tmp/rezo-kifu-oom-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string big(3 << 20, ' ');  // three megabytes of blanks
  const std::string kqv = dir + "/big.kqv";
  const std::string csa = dir + "/big.csa";
  std::ofstream(kqv, std::ios::binary) << "# \r\n1" << big << "\r\n6 6 6 5 0\r\n";
  std::ofstream(csa, std::ios::binary) << "PI\n+\n'" << big << "\n";
  const std::string out = dir + "/out";
  const std::vector<std::string> cases[] = {
      {"check", kqv},
      {"check", "--json", kqv},
      {"export", "--to", "kif", "-o", out, kqv},
      {"import", "-o", out, csa},
  };
  for (const auto& args : cases) {
    std::istringstream in;
    std::ostringstream sout, serr;
    gCap = 1 << 20;
    const int status = RunKifu(args, in, sout, serr);
    gCap = 0;
    EXPECT_EQ(status, 1) << args[0];
    EXPECT_EQ(serr.str(), "rezo-kifu: out of memory reading " + args.back() + "\n");
    EXPECT_NE(::access(out.c_str(), F_OK), 0) << args[0];
    if (args[1] == "--json") {
      EXPECT_EQ(sout.str(),
                "{\"files\":[{\"file\":\"" + kqv + "\",\"error\":\"out of memory reading\"}]}\n");
    } else {
      EXPECT_EQ(sout.str(), "") << args[0];
    }
  }
  // Without the cap the same records read.
  std::istringstream in;
  std::ostringstream sout, serr;
  EXPECT_EQ(RunKifu({"check", kqv}, in, sout, serr), 0) << serr.str();
  std::filesystem::remove_all(dir);
}

}  // namespace
