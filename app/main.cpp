/*
 * Parses the command line, then either prints the error with the usage text and returns
 * kExitUsage, or runs the program.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  base::Expected<app::Options> options = app::ParseOptions(args);
  if (!options) {
    std::cerr << "tugra: " << options.error().message << "\n" << app::UsageText();
    return app::kExitUsage;
  }
  return app::Run(*options);
}
