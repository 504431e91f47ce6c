// tuvo-cli: the command-line program.
#include <iostream>

int main(int argc, char** argv) {
  std::cout << "tuvo-cli\n";
  return 0;
}
