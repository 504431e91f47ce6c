// Before a payroll file is loaded again: the links it names that are closed
// (state 2) or have a processed guide (state 3) are counted, each once, from the
// file's worker records; the question names the count and is answered No by
// default.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/tree/CenarioArvore.h"
#include "flows/ReimportacaoFolha.h"
#include "persistence/IbxUtils.h"
#include "support/ArquivosTeste.h"
#include "support/MensageiroRoteiro.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

// A "40" record of the link: type, inscription (14), blanks up to the PIS (11),
// admission DDMMYYYY, category (2), then filler as the layout has.
std::string Registro40(const TChaveVinculo& c, const std::string& admissao) {
  std::string inscricao = std::to_string(c.Inscricao), pis = std::to_string(c.Pis),
              categoria = std::to_string(c.Categoria);
  inscricao.insert(0, 14 - inscricao.size(), '0');
  pis.insert(0, 11 - pis.size(), '0');
  categoria.insert(0, 2 - categoria.size(), '0');
  return "40" + std::to_string(c.TipoInscricao) + inscricao + std::string(15, ' ') + pis + admissao + categoria +
         std::string(100, ' ');
}

class ReimportacaoFolha : public ::testing::Test {
 protected:
  ReimportacaoFolha() : db(NomeTesteAtual()) {
    cenario.Inserir(db);
    // ANA closed, BRUNO with a processed guide, CARLA taking part (state 1).
    Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 2", cenario.ana);
    Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 3", cenario.bruno);
    arquivo = db.Pasta() / "TUVO.re";
  }
  void Gravar(const std::vector<std::string>& linhas) {
    std::ofstream f(arquivo, std::ios::binary);
    for (const auto& l : linhas) f << l << "\r\n";
  }

  TBancoTeste db;
  const TCenarioSimulacao cenario;
  fs::path arquivo;
};

TEST_F(ReimportacaoFolha, CountsTheClosedAndProcessedLinksTheFileNamesOnce) {
  const std::string ana = Registro40(cenario.ana, "01022010"), bruno = Registro40(cenario.bruno, "01032012");
  struct TCaso {
    const char* nome;
    std::vector<std::string> linhas;
    int quantos;
  };
  const TCaso casos[] = {
      {"both, one twice, with the open link and others around",
       {"00HEADER", "10" + std::string(60, '1'), ana, "43 complement", bruno, ana,
        Registro40(cenario.carla, "01042014")},
       2},
      {"a link not stored, another category or admission",
       {Registro40(Chave(CnpjB, PisC, 1, D(1, 2, 2010)), "01022010"),
        Registro40(Chave(CnpjB, PisA, 2, D(1, 2, 2010)), "01022010"), Registro40(cenario.ana, "02022010")},
       0},
      {"a record too short, with a letter in its key, after a very long line",
       {ana.substr(0, 52), "40X" + ana.substr(3), std::string(10000, '4'), bruno},
       1},
      {"no worker record", {"00HEADER", "99TRAILER"}, 0},
  };
  for (const auto& c : casos) {
    Gravar(c.linhas);
    EXPECT_EQ(TReimportacaoFolha::VinculosQueVoltam(db.Sessao(), arquivo), c.quantos) << c.nome;
  }
  EXPECT_EQ(TReimportacaoFolha::VinculosQueVoltam(db.Sessao(), db.Pasta() / "nao-existe.re"), 0);
}

TEST_F(ReimportacaoFolha, AsksWithTheCountAndNoByDefault) {
  Gravar({Registro40(cenario.ana, "01022010"), Registro40(cenario.bruno, "01032012")});
  TMensageiroRoteiro msg;
  EXPECT_FALSE(TReimportacaoFolha::Confirmar(db.Sessao(), msg, arquivo));
  ASSERT_EQ(msg.Mensagens().size(), 1u);
  const auto& pergunta = msg.Ultima();
  EXPECT_EQ(pergunta.botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(pergunta.texto, TReimportacaoFolha::Pergunta(2));
  EXPECT_NE(pergunta.texto.find("2 vínculos"), std::string::npos) << pergunta.texto;
  EXPECT_NE(pergunta.texto.find("\"não participante\""), std::string::npos) << pergunta.texto;
  EXPECT_NE(pergunta.texto.find("guias"), std::string::npos) << pergunta.texto;
  msg.Responder(ui::ResultadoSim);
  EXPECT_TRUE(TReimportacaoFolha::Confirmar(db.Sessao(), msg, arquivo));
  // Nothing would return: nothing is asked.
  Gravar({Registro40(cenario.carla, "01042014")});
  msg.Limpar();
  EXPECT_TRUE(TReimportacaoFolha::Confirmar(db.Sessao(), msg, arquivo));
  EXPECT_TRUE(msg.Mensagens().empty());
}

}  // namespace
