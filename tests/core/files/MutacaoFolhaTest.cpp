// Bad input: a seeded generator of mutations of a valid payroll file (bytes
// flipped or zeroed, files cut short, lines swapped, repeated, dropped,
// lengthened or shortened, line breaks added) fed to the import over a database
// that already holds data. Whatever the bytes, no exception leaves the import, a
// refused file says why in its inconsistencies and leaves every domain table
// exactly as it was, and an accepted one leaves none behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>

#include "amostras/Aleatorio.h"
#include "amostras/GeradorFolha.h"
#include "core/files/CenarioFolha.h"
#include "files/ArqFolha.h"
#include "support/MutacaoLinhas.h"
#include "support/TabelasDominio.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

TEST(MutacaoFolha, NothingEscapesAndARefusedFileLeavesTheDatabaseUnchanged) {
  TBancoTeste db(NomeTesteAtual());
  PrepararEdicaoFolha(db);
  // Data already stored: another file of the same employers and workers.
  std::vector<std::string> base = FolhaBase(3, 12, 5, true);
  ASSERT_TRUE(ImportarFolha(db, FolhaBase(3, 12, 5, false)).empty());
  std::string antes = teste::AssinaturaDominio(db.Sessao());

  const auto pasta = PastaTeste(NomeTesteAtual() + "_mutacoes");
  TAleatorio rnd(20240322);
  int aceitos = 0, recusados = 0;
  for (int n = 0; n < 150; ++n) {
    std::string descricao;
    const std::string conteudo = MutarLinhas(base, rnd, descricao);
    SCOPED_TRACE("mutação " + std::to_string(n) + ":" + descricao);
    const auto arquivo = pasta / "TUVO.re";
    {
      std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
      saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    }
    TArqFolha importacao(db.Sessao());
    importacao.NomeArquivo = arquivo;
    bool importou = false;
    EXPECT_NO_THROW(importou = importacao.Importar());
    EXPECT_FALSE(db.Sessao().EmTransacao());
    const auto inconsistencias = InconsistenciasFolha(db);
    const std::string depois = teste::AssinaturaDominio(db.Sessao());
    if (importou) {
      ++aceitos;
      EXPECT_TRUE(inconsistencias.empty());
      antes = depois;
    } else {
      ++recusados;
      EXPECT_FALSE(inconsistencias.empty());
      EXPECT_EQ(depois, antes);
      if (depois != antes) antes = depois;  // report each change once
    }
  }
  EXPECT_GT(recusados, 100);
  EXPECT_GT(aceitos, 0);  // some mutations keep a valid file (a changed name, a line break at the end)
}

}  // namespace
