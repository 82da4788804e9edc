/*
 * Passes the arguments and standard streams to Run.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/tugra-save/Tool.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // With argc 0 there is no program name to skip.
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tugra_save::Run(args, std::cin, std::cout, std::cerr);
}
