#include "persistence/DBUtils.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "base/Datas.h"
#include "persistence/EBancoDados.h"
#include "ui/Janelas.h"

namespace tuvo {

void TDBUtils::Conectar() {
  Conectado = false;
  PrepararConexao();
  Conectado = true;
}

void TDBUtils::GravarLog(const std::string& texto, const std::exception* erro) {
  const auto arquivo = PastaLog / "MELQBD.log";
  std::ofstream log(arquivo, std::ios::app | std::ios::binary);
  if (!log) throw std::system_error(errno, std::generic_category(), "Não foi possível abrir " + arquivo.string());

  std::string titulo;
  if (Janelas)
    if (auto t = Janelas->TituloJanelaAtiva()) titulo = *t;

  log << '\n'
      << titulo << '\n'
      << datas::Formatar("dd/mm/yyyy hh:nn:ss", datas::Agora()) << " ----------------------\n"
      << texto << '\n';
  if (erro)
    log << "ERRO              ----------------------\n" << erro->what() << '\n';
  else
    log << "SUCESSO             ----------------------\n";
  log << '\n';
  log.flush();
  if (!log) throw std::system_error(errno, std::generic_category(), "Falha ao gravar " + arquivo.string());
}

}  // namespace tuvo
