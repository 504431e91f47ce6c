/*
 * Takes the moment of emission and the version text once, and formats the moment's date and time
 * for the report.
 */
#include "reports/Emissao.h"

#include "persistence/Utilitarios.h"

namespace tuvo {

TEmissao TEmissao::Agora(TIbxUtils& sessao) {
  TEmissao e;
  e.momento = datas::Agora();
  e.versao = TUtilitarios(sessao).VersaoSistema(true);
  return e;
}

std::string TEmissao::Data() const { return datas::Formatar("dd/mm/yyyy", momento); }

std::string TEmissao::Hora() const { return datas::Formatar("hh:nn:ss", momento); }

}  // namespace tuvo
