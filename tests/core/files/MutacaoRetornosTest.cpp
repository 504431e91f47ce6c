// Bad input for the bank's answer files: seeded mutations of valid generated
// files fed to the identification-key import and the balance load over a
// database that holds a payroll's links. Whatever the bytes, nothing escapes
// and no transaction stays open; a refused occurrence file stores nothing and
// says why; the balance load stores no account from a line it refused.
#include <gtest/gtest.h>

#include <fstream>

#include "amostras/Aleatorio.h"
#include "amostras/FolhaLida.h"
#include "amostras/GeradorCargaSaldo.h"
#include "amostras/GeradorChaveIdentificacao.h"
#include "core/files/CenarioFolha.h"
#include "files/ArqCargaSaldo.h"
#include "files/ArqChaveIdentificacao.h"
#include "support/MutacaoLinhas.h"
#include "support/TabelasDominio.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

class MutacaoRetornos : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepararEdicaoFolha(db);
    const auto l = FolhaBase(3, 12, 5);
    ASSERT_TRUE(ImportarFolha(db, l).empty());
    folha = TFolhaLida::Ler(l);
  }
  std::filesystem::path Gravar(const std::string& conteudo) {
    const auto arquivo = PastaTeste(NomeTesteAtual() + "_mutacoes") / "ARQUIVO.ZU";
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    return arquivo;
  }
  int Contar(const std::string& t) { return db.Contar(t); }

  TBancoTeste db{NomeTesteAtual()};
  TFolhaLida folha;
};

}  // namespace

TEST_F(MutacaoRetornos, TheIdentificationKeyImportStoresAWholeFileOrNothing) {
  const auto base = TGeradorChaveIdentificacao::Gerar(folha, {}).linhas;
  TAleatorio rnd(20240401);
  int recusados = 0;
  for (int n = 0; n < 60; ++n) {
    std::string descricao;
    const auto arquivo = Gravar(MutarLinhas(base, rnd, descricao));
    SCOPED_TRACE("mutação " + std::to_string(n) + ":" + descricao);
    const int antes = Contar("ZQMTBG21_EMPREGADO_HMLGO");
    TArqChaveIdentificacao a(db.Sessao());
    a.NomeArquivo = arquivo;
    bool ok = false;
    EXPECT_NO_THROW(ok = a.Processar());
    EXPECT_FALSE(db.Sessao().EmTransacao());
    if (!ok) {
      ++recusados;
      EXPECT_EQ(Contar("ZQMTBG21_EMPREGADO_HMLGO"), antes);
      EXPECT_GT(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 4"), 0);
    }
  }
  EXPECT_GT(recusados, 30);
}

TEST_F(MutacaoRetornos, TheBalanceLoadStoresNoAccountOfARefusedLine) {
  TOpcoesCargaSaldo o;
  o.segundaConta = 0;
  const auto base = TGeradorCargaSaldo::Gerar(folha, o).linhas;
  TAleatorio rnd(20240402);
  for (int n = 0; n < 60; ++n) {
    std::string descricao;
    const std::string conteudo = MutarLinhas(base, rnd, descricao);
    const auto arquivo = Gravar(conteudo);
    SCOPED_TRACE("mutação " + std::to_string(n) + ":" + descricao);
    db.Executar("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK");
    TArqCargaSaldo a(db.Sessao());
    a.NomeArquivo = arquivo;
    EXPECT_NO_THROW(a.Importar());
    EXPECT_FALSE(db.Sessao().EmTransacao());
    // Every stored account comes from a line of the file that recorded no
    // inconsistency.
    const auto linhas = TArquivo::DividirLinhas(conteudo);
    auto q = db.Sessao().AbrirConsulta("SELECT NU_EMPREGADO_TORVI FROM ZQMTBG10_CONTA_EMPREGADO_VELK");
    for (q->Primeiro(); !q->Fim(); q->Proximo()) {
      const std::string numero = TArquivo::EscreverNumero(q->Campo("NU_EMPREGADO_TORVI").AsInt64(), 11);
      bool limpa = false;
      for (size_t i = 0; i < linhas.size(); ++i)
        if (!linhas[i].empty() && linhas[i][0] == '2' && TArquivo::Trecho(linhas[i], 16, 11) == numero &&
            Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2 AND NU_LINHA_ERRO = " +
                   std::to_string(i + 1)) == 0)
          limpa = true;
      EXPECT_TRUE(limpa) << numero;
    }
  }
}
