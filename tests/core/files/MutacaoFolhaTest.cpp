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
#include "support/TabelasDominio.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// One to three mutations of the file's content (lines joined by CR LF).
std::string Mutar(const std::vector<std::string>& base, TAleatorio& rnd, std::string& descricao) {
  std::vector<std::string> l = base;
  const size_t quantas = 1 + rnd.Ate(3);
  std::string cortarEm;
  bool cortar = false;
  for (size_t k = 0; k < quantas; ++k) {
    if (l.empty()) break;
    const size_t i = rnd.Ate(l.size());
    std::string& linha = l[i];
    switch (rnd.Ate(10)) {
      case 0:
        descricao += " troca-byte";
        if (!linha.empty()) linha[rnd.Ate(linha.size())] = rnd.Byte();
        break;
      case 1:
        descricao += " nul";
        if (!linha.empty()) linha[rnd.Ate(linha.size())] = '\0';
        break;
      case 2:
        descricao += " corta-arquivo";
        cortar = true;
        break;
      case 3:
        descricao += " troca-linhas";
        std::swap(linha, l[rnd.Ate(l.size())]);
        break;
      case 4:
        descricao += " repete-linha";
        l.insert(l.begin() + static_cast<long>(rnd.Ate(l.size())), linha);
        break;
      case 5:
        descricao += " apaga-linha";
        l.erase(l.begin() + static_cast<long>(i));
        break;
      case 6: {
        descricao += " linha-longa";
        const size_t n = 1 + rnd.Ate(600);
        for (size_t j = 0; j < n; ++j)
          linha.insert(linha.begin() + static_cast<long>(rnd.Ate(linha.size() + 1)), rnd.Byte());
        break;
      }
      case 7:
        descricao += " linha-curta";
        linha.resize(rnd.Ate(linha.size() + 1));
        break;
      case 8: {
        descricao += " campo";
        // A run of digits, letters or blanks over what may be a field.
        const char* alfabeto[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", " ", "9", "0"};
        const std::string a = alfabeto[rnd.Ate(5)];
        const size_t inicio = rnd.Ate(linha.size() + 1), n = 1 + rnd.Ate(20);
        for (size_t j = inicio; j < std::min(linha.size(), inicio + n); ++j) linha[j] = a[rnd.Ate(a.size())];
        break;
      }
      case 9:
        descricao += " quebra";
        linha.insert(linha.begin() + static_cast<long>(rnd.Ate(linha.size() + 1)), rnd.Ate(2) ? '\n' : '\r');
        break;
    }
  }
  std::string conteudo;
  for (const auto& x : l) conteudo += x + "\r\n";
  if (cortar) conteudo.resize(rnd.Ate(conteudo.size() + 1));
  return conteudo;
}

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
    const std::string conteudo = Mutar(base, rnd, descricao);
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
