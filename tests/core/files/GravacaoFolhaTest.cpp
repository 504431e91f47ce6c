// The payroll import's rows written in groups: the same rows the worker's own
// save writes one at a time, a refused row anywhere in a group recorded on its
// own line with nothing kept, another copy holding a row still refused as a
// conflict, and fewer statements than workers.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/files/CenarioFolha.h"
#include "domain/Empresa.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "files/ArqFolha.h"
#include "files/Arquivo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "support/TabelasDominio.h"

using namespace tuvo;
using namespace tuvo::teste;
using A = TArquivo;

namespace {

using TLinhas = std::vector<std::string>;

// Every row of the table, each column as text, in key order.
std::vector<std::string> Linhas(TIbxUtils& s, const std::string& tabela) {
  std::vector<std::string> r;
  auto c = s.AbrirConsulta("SELECT * FROM " + tabela + " ORDER BY 1, 2, 3, 4, 5, 6");
  for (c->Primeiro(); !c->Fim(); c->Proximo()) {
    std::string linha;
    for (const TColuna& coluna : c->Colunas()) {
      const TCampo campo = c->Campo(coluna.nome);
      linha += (campo.IsNull() ? std::string("NULL") : "'" + campo.AsString() + "'") + "|";
    }
    r.push_back(linha);
  }
  return r;
}

int ContarDominio(TBancoTeste& db) {
  int n = 0;
  for (const char* t : TabelasDominio) n += db.Contar(t);
  return n;
}

// The 1-based line of the n-th worker record (0-based) of the file.
int LinhaTrabalhador(const TLinhas& l, int n) {
  for (size_t i = 0; i < l.size(); ++i)
    if (A::TipoRegistro(l[i]) == 40 && n-- == 0) return static_cast<int>(i) + 1;
  return 0;
}

int64_t Pis(const std::string& linha) { return A::CampoNumero(linha, 33, 11); }

}  // namespace

// Three employers of 100 workers: groups larger than a block of every table,
// with tails of every size.
TEST(GravacaoFolha, TheRowsAreThoseEachWorkersOwnSaveWrites) {
  const TLinhas l = FolhaBase(3, 300, 5, false);
  TBancoTeste lote(NomeTesteAtual() + "_lote");
  PrepararEdicaoFolha(lote);
  bool importou = false;
  EXPECT_EQ(Codigos(ImportarFolha(lote, l, &importou)), std::vector<std::string>{});
  ASSERT_TRUE(importou);

  // The same workers saved one by one by the business objects.
  TBancoTeste unico(NomeTesteAtual() + "_unico");
  PrepararEdicaoFolha(unico);
  TIbxUtils& s = unico.Sessao();
  s.IniciarTransacao();
  std::set<int64_t> vistos;
  std::string empresa;
  for (const std::string& linha : l) {
    if (A::TipoRegistro(linha) == 10) {
      empresa = linha;
      continue;
    }
    if (A::TipoRegistro(linha) != 40) continue;
    TTrabalhador t(s);
    TArqFolha::PreencherTrabalhador(t, linha, empresa);
    ASSERT_TRUE(t.IncluirNovo(!vistos.insert(Pis(linha)).second, true));
  }
  s.ConfirmarTransacao();

  for (const char* tabela : {"ZQMTBG03_EMPREGADO", "ZQMTBG04_VINCULO_EMPREGATICIO"}) {
    SCOPED_TRACE(tabela);
    EXPECT_EQ(Linhas(lote.Sessao(), tabela), Linhas(s, tabela));
  }
  // The rescission's declared columns (the import also totals complements).
  const std::string colunas =
      "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, "
      "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, "
      "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO FROM ZQMTBG06_INFORMACAO_RESCISAO";
  EXPECT_EQ(Linhas(lote.Sessao(), "(SELECT " + colunas + ") R"), Linhas(s, "(SELECT " + colunas + ") R"));
}

// A row the engine refuses, wherever it falls among the rows sent together,
// is recorded as inconsistency 250 on its own line, as when each row went by
// itself, and nothing of the file is kept.
TEST(GravacaoFolha, ARefusedRowInAGroupIsRecordedOnItsLineAndNothingIsKept) {
  const TLinhas l = FolhaBase(2, 150, 3, true);
  int trabalhadores = 0;
  for (const auto& linha : l) trabalhadores += A::TipoRegistro(linha) == 40;
  int complemento = 0;  // 1-based line of the first complement record
  for (size_t i = 0; i < l.size() && !complemento; ++i)
    if (A::TipoRegistro(l[i]) == 43) complemento = static_cast<int>(i) + 1;
  ASSERT_GT(complemento, 0);

  struct Caso {
    std::string nome;
    std::vector<std::pair<std::string, int>> recusas;  // table, 1-based line whose PIS it refuses
    int linha;
  };
  const int primeiro = LinhaTrabalhador(l, 0), meio = LinhaTrabalhador(l, 40),
            ultimo = LinhaTrabalhador(l, trabalhadores - 1);
  const std::vector<Caso> casos{
      {"first worker's link", {{"ZQMTBG04_VINCULO_EMPREGATICIO", primeiro}}, primeiro},
      {"worker in a full block", {{"ZQMTBG03_EMPREGADO", meio}}, meio},
      {"last worker, sent with the header", {{"ZQMTBG06_INFORMACAO_RESCISAO", ultimo}}, ultimo},
      {"complement", {{"ZQMTBG07_COMPLEMENTO_SALDO", complemento}}, complemento},
      // The later table's row is sent first; the earlier line is the failure.
      {"earlier line in a later table",
       {{"ZQMTBG06_INFORMACAO_RESCISAO", LinhaTrabalhador(l, 10)}, {"ZQMTBG03_EMPREGADO", LinhaTrabalhador(l, 20)}},
       LinhaTrabalhador(l, 10)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TBancoTeste db(NomeTesteAtual());
    PrepararEdicaoFolha(db);
    db.Executar("CREATE EXCEPTION E_RECUSA_TESTE 'recusada pelo teste'");
    int n = 0;
    for (const auto& [tabela, linha] : c.recusas) {
      const std::string pis = std::to_string(Pis(l[static_cast<size_t>(linha - 1)]));
      db.Executar("CREATE TRIGGER T_RECUSA_" + std::to_string(++n) + " FOR " + tabela +
                  " BEFORE INSERT AS BEGIN IF (NEW.NU_PIS = " + pis + ") THEN EXCEPTION E_RECUSA_TESTE; END");
    }
    bool importou = true;
    const auto lidas = ImportarFolha(db, l, &importou);
    EXPECT_FALSE(importou);
    ASSERT_EQ(lidas.size(), 1u);
    EXPECT_EQ(lidas[0], (TInconsistenciaLida{250, c.linha, "00", ""}));
    EXPECT_EQ(ContarDominio(db), 0);
  }
}

// Another copy of the program holding a row the import writes: the import is
// refused as a conflict (0521), with no inconsistency and nothing kept.
TEST(GravacaoFolha, ARowAnotherCopyHoldsIsStillAConflict) {
  const TLinhas l = FolhaBase(2, 60, 4, false);
  TBancoTeste db(NomeTesteAtual());
  PrepararEdicaoFolha(db);
  TIbxUtils outra;
  outra.CaminhoBanco = db.Arquivo().string();
  outra.Conectar();
  outra.IniciarTransacao();
  outra.ExecutarSQL("INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS) VALUES (" +
                    std::to_string(Pis(l[static_cast<size_t>(LinhaTrabalhador(l, 30) - 1)])) + ")");
  db.Sessao().EsperaMaxima = std::chrono::milliseconds(0);

  TArqFolha arquivo(db.Sessao());
  arquivo.NomeArquivo = GravarFolha(l);
  EXPECT_FALSE(arquivo.Importar());
  EXPECT_EQ(arquivo.CodigoErro, "0521");
  EXPECT_TRUE(InconsistenciasFolha(db).empty());
  outra.DesfazerTransacao();
  outra.Encerrar();
  EXPECT_EQ(ContarDominio(db), 0);
}

TEST(GravacaoFolha, AWorkerCostsLessThanOneStatement) {
  const TLinhas l = FolhaBase(4, 400, 6, true);
  TBancoTeste db(NomeTesteAtual());
  PrepararEdicaoFolha(db);
  TArqFolha arquivo(db.Sessao());
  arquivo.NomeArquivo = GravarFolha(l);
  ASSERT_TRUE(arquivo.Importar());
  // Three rows a worker and its complements' rows, written many to a statement
  // (the checks' reference queries and the employers' own rows besides).
  EXPECT_LT(arquivo.ComandosUltimaImportacao(), 400u);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 400);
}
