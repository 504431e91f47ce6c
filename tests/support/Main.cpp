// Test entry point; "--build-template" builds the shared database template and
// exits (run once per CTest run before the database tests).
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "support/BancoTeste.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--build-template") == 0) {
      try {
        tuvo::teste::ConstruirModelo(/*refazer=*/true);
        return 0;
      } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
      }
    }
  ::testing::InitGoogleTest(&argc, argv);
  tuvo::teste::LimparPastasAoPassar();
  return RUN_ALL_TESTS();
}
