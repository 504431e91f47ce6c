#include "amostras/PastaExemplo.h"

#include <stdexcept>

#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "app/PastaPrograma.h"

namespace fs = std::filesystem;

namespace tuvo {

TPastaExemplo::TResultado TPastaExemplo::Criar(const fs::path& pasta) {
  TResultado r;
  // A new database gets a sample index edition for the current month, so that a
  // movement can be opened and simulated at once.
  const auto criacao = TPastaPrograma::Criar(pasta, [&r](TConexaoFb& con, TTransacaoFb& tra) {
    r.edicaoExemplo = TEdicaoExemplo::Carregar(con, tra, TEdicaoExemplo::MesAtual()).edital;
  });
  r.criouIni = criacao.criouIni;
  r.criouBanco = criacao.criouBanco;
  // A payroll file to try the import with, whose payment date lies in the sample
  // edition just loaded. A file of that name already there is kept.
  if (r.edicaoExemplo > DataNula && !fs::exists(ArquivoAmostra(pasta))) {
    const TDataCivil mes = datas::DecodificarData(r.edicaoExemplo);
    if (!TGeradorFolha::GravarAmostra(ArquivoAmostra(pasta), mes.ano, mes.mes))
      throw std::runtime_error("Não foi possível gravar " + ArquivoAmostra(pasta).string());
    r.criouAmostra = true;
  }
  return r;
}

}  // namespace tuvo
