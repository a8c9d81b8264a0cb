// qvtool: dispatches to the authoring and inspection verbs.
#include <cstdio>

int main() {
  std::fputs("usage: qvtool <verb> ...\n", stderr);
  return 2;
}
