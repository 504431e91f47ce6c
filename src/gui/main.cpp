// tuvo: the desktop program.
#include <filesystem>
#include <iostream>

#include "AplicacaoQt.h"
#include "InicializacaoJanelas.h"
#include "SinalTermino.h"

int main(int argc, char** argv) {
  using namespace tuvo::gui;
  // A text-only request, answered on standard output, ends the program with its own code before
  // any Qt application exists.
  if (auto codigo = TInicializacaoJanelas::AtenderPedidoTexto({argv + 1, argv + argc}, std::cout)) return *codigo;
  TSinalTermino::Preparar();
  int codigo = SaidaNormal;
  {
    // The inner scope destroys the termination handler and the application before the global
    // objects are released.
    TAplicacaoQt app(argc, argv);
    TSinalTermino termino;
    auto opcoes = TInicializacaoJanelas::LerArgumentos(app.arguments());
    if (!opcoes) {
      codigo = SaidaArgumentos;
    } else {
      std::error_code ec;
      const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
      // The real executable path comes from /proc/self/exe, and argv[0] is used when that link
      // cannot be read.
      opcoes->executavel = ec ? std::filesystem::path(argv[0]) : exe;
      TInicializacaoJanelas inicio;
      codigo = inicio.Executar(*opcoes);
    }
  }
  TInicializacaoJanelas::LiberarObjetosGlobais();
  return codigo;
}
