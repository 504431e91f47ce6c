// tuvo-cli: the command-line program; every main job of the system, scriptable.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "Argumentos.h"
#include "Cli.h"
#include "EscolhaArquivoCli.h"
#include "MensageiroCli.h"
#include "app/Global.h"
#include "app/Inicializacao.h"
#include "app/TratadorExcecao.h"
#include "tree/Arvore.h"

using namespace tuvo;

int main(int argc, char** argv) {
  cli::TOpcoes o;
  o.executavel = std::filesystem::path("/proc/self/exe");
  {
    std::error_code ec;
    auto real = std::filesystem::read_symlink("/proc/self/exe", ec);
    o.executavel = ec ? std::filesystem::path(argv[0]) : real;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (auto d = cli::TirarOpcao(args, "--dir")) o.pasta = std::filesystem::path(*d);
    if (cli::TirarChave(args, "--yes")) o.resposta = true;
    if (cli::TirarChave(args, "--no")) o.resposta = false;
    if (auto a = cli::TirarOpcao(args, "--out")) o.arquivo = std::filesystem::path(*a);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return cli::SaidaErro;
  }
  if (args.empty() || args[0] == "-h" || args[0] == "--help") {
    o.comando = "help";
    if (!args.empty()) args.erase(args.begin());
  } else if (args[0] == "--version") {
    o.comando = "version";
    args.erase(args.begin());
  } else {
    o.comando = args[0];
    args.erase(args.begin());
  }
  o.argumentos = args;

  // Process-wide objects, as the desktop program has them. A command asked for
  // JSON keeps standard output for it: its messages go to the error stream.
  const bool saidaJson = std::find(o.argumentos.begin(), o.argumentos.end(), "--json") != o.argumentos.end();
  cli::TMensageiroCli mensageiro(saidaJson ? std::cerr : std::cout, std::cerr,
                                 cli::TMensageiroCli::RespostaDaOpcao(o.resposta));
  global::Mensageiro = &mensageiro;
  cli::TEscolhaArquivoCli escolha(std::cerr, o.arquivo, o.resposta.value_or(false));
  global::EscolhaArquivo = &escolha;

  for (const auto& c : cli::Comandos()) {
    if (o.comando != c.nome) continue;
    // "COMMAND --help" (or -h): the command's own help, nothing run.
    if (cli::PedeAjuda(c.nome, o.argumentos)) return cli::AjudaDoComando(c);
    if (const auto opcao = cli::OpcaoDesconhecida(c.nome, o.argumentos)) {
      std::cerr << "opção desconhecida para " << c.nome << ": " << *opcao << " (tuvo-cli help " << c.nome << ")\n";
      return cli::SaidaErro;
    }
    int rc = cli::SaidaErro;
    try {
      rc = c.funcao(o);
    } catch (const cli::EChaveInexistente& e) {
      // A typed key no record can have: not found, as a key that is not stored.
      std::cerr << e.what() << "\n";
      rc = cli::SaidaRecusado;
    } catch (const std::exception& e) {
      TTratadorExcecao::TratarExcecao(e);
      // Another copy of the program holds or changed the same data: refused,
      // its message shown (the engine's text is in LogErro.log).
      if (TTratadorExcecao::Concorrencia(e)) {
        rc = cli::SaidaRecusado;
      } else {
        std::cerr << e.what() << "\n";
        rc = cli::SaidaErro;
      }
    }
    TInicializacao::Encerrar();
    return rc;
  }
  std::cerr << "Comando desconhecido: " << o.comando << "\n\n";
  cli::ComandoHelp(o);
  return cli::SaidaErro;
}
