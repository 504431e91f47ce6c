// Writes an index archive (the bank's form: DIAUTIL, GUIARESCISORIA, SIMPLIFICADO,
// PRORATA and their seal files) from the index tables of a program folder's
// database, e.g. after "tuvo-cli indexes sample"; with faults on request, to try
// the index import's refusals.
//
// Usage: tuvo-gerar-indices --dir PROGRAM_FOLDER ARCHIVE [--time "YYYY-MM-DD HH:MM"]
//          [--wrong-seal NAME] [--missing ENTRY] [--extra-entry] [--no-rows NAME]
//          [--append NAME "LINE"]
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "amostras/GeradorIndices.h"
#include "app/PastaPrograma.h"
#include "persistence/IbxUtils.h"

int main(int argc, char** argv) {
  using namespace tuvo;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string pasta, arquivo;
  TGeradorIndices::TOpcoes opcoes;
  const auto uso = [] {
    std::cerr << "Uso: tuvo-gerar-indices --dir PASTA ARQUIVO [--time \"AAAA-MM-DD HH:MM\"] [--wrong-seal NOME] "
                 "[--missing ENTRADA] [--extra-entry] [--no-rows NOME] [--append NOME \"LINHA\"]\n";
    return 1;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool temValor = i + 1 < args.size();
    if (a == "--dir" && temValor) {
      pasta = args[++i];
    } else if (a == "--time" && temValor) {
      std::tm t{};
      if (!strptime(args[++i].c_str(), "%Y-%m-%d %H:%M", &t)) return uso();
      t.tm_isdst = -1;
      opcoes.modificacao = std::mktime(&t);
    } else if (a == "--wrong-seal" && temValor) {
      opcoes.seloErrado = args[++i];
    } else if (a == "--missing" && temValor) {
      opcoes.semEntrada = args[++i];
    } else if (a == "--extra-entry") {
      opcoes.entradaExtra = true;
    } else if (a == "--no-rows" && temValor) {
      opcoes.semLinhas = args[++i];
    } else if (a == "--append" && i + 2 < args.size()) {
      opcoes.arquivoLinhaFinal = args[++i];
      opcoes.linhaFinal = args[++i];
    } else if (a.rfind("--", 0) != 0 && arquivo.empty()) {
      arquivo = a;
    } else {
      return uso();
    }
  }
  if (pasta.empty() || arquivo.empty()) return uso();
  try {
    TIbxUtils sessao;
    sessao.CaminhoBanco = TPastaPrograma::ArquivoBanco(pasta).string();
    sessao.Conectar();
    TGeradorIndices::Gravar(sessao, arquivo, opcoes);
    sessao.Encerrar();
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
