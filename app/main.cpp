#include <cstdio>

int main() {
  std::puts("tugra: the game is being built");
  return 0;
}
