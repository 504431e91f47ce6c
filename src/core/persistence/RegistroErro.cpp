#include "persistence/RegistroErro.h"

#include "base/ArquivoSaida.h"
#include "base/Datas.h"
#include "ui/Janelas.h"

namespace tuvo {

void TRegistroErro::Gravar(const std::filesystem::path& pasta, const std::string& textoUsuario,
                           const std::string& mensagemTecnica, const std::string& tipo, const ui::IJanelas* janelas) {
  const std::string traco(68, '-');
  std::string entrada = "\n" + traco + "\nData e Hora: " + datas::Formatar("dd/mm/yyyy hh:nn:ss", datas::Agora()) +
                        "\nErro: " + textoUsuario + "\nErro Técnico: " + mensagemTecnica + "\nTipo de Erro: " + tipo +
                        "\n";
  if (janelas) {
    if (auto f = janelas->NomeJanelaAtiva()) entrada += "Form: " + *f + "\n";
    if (auto c = janelas->NomeControleFocado()) entrada += "Controle: " + *c + "\n";
  }
  entrada += traco + "\n\n";
  // One write: the entry is there whole or not at all; a link at the log's
  // name is never followed.
  try {
    TArquivoSaida::Acrescentar(pasta / "LogErro.log", entrada);
  } catch (const EArquivoSaida&) {
  }
}

}  // namespace tuvo
