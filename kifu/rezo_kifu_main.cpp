#include <iostream>
#include <string>
#include <vector>

#include "fileio/interrupt.h"
#include "kifu/commands.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CatchInterrupts();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunKifu(args, std::cin, std::cout, std::cerr);
}
