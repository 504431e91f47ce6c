// The database the movement benchmarks start from: a generated payroll imported
// into a new database with the sample index edition of March 2024, and the
// movement open on the file's payment date.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "files/ArqFolha.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo::bench {

// Creates `arquivo`, imports a payroll of `vinculos` links in `empresas`
// employers (seed 11, written beside it) and opens the movement when the import
// left it closed; answers the
// session `conectar` opened on it, still connected.
inline std::unique_ptr<TIbxUtils> ImportarFolha(
    const std::filesystem::path& arquivo, int empresas, int vinculos,
    const std::function<std::unique_ptr<TIbxUtils>(const std::filesystem::path&)>& conectar) {
  TEsquema::CriarBanco(arquivo, TEsquema::PastaPadrao(), [](TConexaoFb& con, TTransacaoFb& tra) {
    TEdicaoExemplo::Carregar(con, tra, datas::CodificarData(2024, 3, 1));
  });
  TOpcoesFolha o = TGeradorFolha::OpcoesAmostra(2024, 3);
  o.empresas = empresas;
  o.trabalhadores = vinculos;
  o.semente = 11;
  const std::filesystem::path folha = arquivo.parent_path() / ("folha-" + std::to_string(vinculos) + ".re");
  const TFolhaGerada gerada = TGeradorFolha::Gerar(o);
  gerada.Gravar(folha);
  auto s = conectar(arquivo);
  TArqFolha importacao(*s);
  importacao.NomeArquivo = folha;
  if (!importacao.Importar()) throw std::runtime_error("importação recusada: " + importacao.CodigoErro);
  // The import opens the movement on the file's payment date; a database left
  // without one gets it here.
  s->ExecutarSQL(
      "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, " +
      TUtilitarios::SQLData(gerada.dataPagamento, true) +
      " FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A') AND NOT EXISTS (SELECT 1 FROM "
      "ZQMTBG01_ABERTURA_RECOLHIMENTO) ROWS 1");
  return s;
}

}  // namespace tuvo::bench
