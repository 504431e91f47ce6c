#include "persistence/RegistroErro.h"

#include <fstream>

#include "base/Datas.h"
#include "ui/Janelas.h"

namespace tuvo {

void TRegistroErro::Gravar(const std::filesystem::path& pasta, const std::string& textoUsuario,
                           const std::string& mensagemTecnica, const std::string& tipo, const ui::IJanelas* janelas) {
  std::ofstream log(pasta / "LogErro.log", std::ios::app | std::ios::binary);
  if (!log) return;
  const std::string traco(68, '-');
  auto linha = [&](const std::string& s) -> bool {
    log << s << '\n';
    return static_cast<bool>(log);
  };
  if (!linha("") || !linha(traco) || !linha("Data e Hora: " + datas::Formatar("dd/mm/yyyy hh:nn:ss", datas::Agora())) ||
      !linha("Erro: " + textoUsuario) || !linha("Erro Técnico: " + mensagemTecnica) || !linha("Tipo de Erro: " + tipo))
    return;
  if (janelas) {
    if (auto f = janelas->NomeJanelaAtiva())
      if (!linha("Form: " + *f)) return;
    if (auto c = janelas->NomeControleFocado())
      if (!linha("Controle: " + *c)) return;
  }
  if (!linha(traco)) return;
  linha("");
}

}  // namespace tuvo
