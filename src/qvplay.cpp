// qvplay: the player's command line.
#include <cstdio>

int main() {
  std::fputs("usage: qvplay [options] [GAME_DIR]\n", stderr);
  return 2;
}
