/*
 * Connects the session and writes the statement log. Each log entry holds the active window's
 * title, the time and the text, followed by either the error's message or a success mark.
 */
#include "persistence/DBUtils.h"

#include "base/ArquivoSaida.h"
#include "base/Datas.h"
#include "persistence/EBancoDados.h"
#include "ui/Janelas.h"

namespace tuvo {

void TDBUtils::Conectar() {
  // Cleared first so that Conectado stays false when PrepararConexao throws.
  Conectado = false;
  PrepararConexao();
  Conectado = true;
}

void TDBUtils::GravarLog(const std::string& texto, const std::exception* erro) {
  // The title stays empty when there are no windows or none is active.
  std::string titulo;
  if (Janelas)
    if (auto t = Janelas->TituloJanelaAtiva()) titulo = *t;

  std::string entrada = "\n" + titulo + "\n" + datas::Formatar("dd/mm/yyyy hh:nn:ss", datas::Agora()) +
                        " ----------------------\n" + texto + "\n";
  if (erro)
    entrada += std::string("ERRO              ----------------------\n") + erro->what() + "\n";
  else
    entrada += "SUCESSO             ----------------------\n";
  entrada += "\n";
  // Every statement with its values: made for this user alone, like a backup.
  TArquivoSaida::Acrescentar(PastaLog / "MELQBD.log", entrada, PermissaoSaida::Privada);
}

}  // namespace tuvo
