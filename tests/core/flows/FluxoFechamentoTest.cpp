// The closing of the movement over a real database: the file and everything it
// registers on success, and a table of failures after which nothing of the
// closing exists (no guide, no register row, no file) while the links stay
// marked, the opening stays and the inconsistency that stopped it is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/tree/CenarioArvore.h"
#include "domain/Inconsistencia.h"
#include "envelope/LeitorEnvelope.h"
#include "files/ArqRescisorio.h"
#include "files/RegistrosRescisorio.h"
#include "flows/FluxoFechamento.h"
#include "persistence/IbxUtils.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "support/ExecucaoCli.h"
#include "support/MensageiroRoteiro.h"
#include "support/ProgressoRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/Mensageiro.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

class FluxoFechamentoTest : public ::testing::Test {
 protected:
  const TCenarioSimulacao cenario;

  void SetUp() override {
    db = std::make_unique<TBancoTeste>(NomeTesteAtual());
    cenario.Inserir(*db);
    db->Sessao().Datas().Pagamento = kPagamento;
    destino = db->Pasta() / "saida" / "GuiaTUVO.ZUT";
    fs::create_directories(destino.parent_path());
  }
  void TearDown() override { db->Sessao().Datas().Pagamento = DataNula; }

  ResultadoFechamento Fechar(bool declarar = true, ui::IProgresso* progresso = nullptr) {
    arvore = std::make_unique<TArvore>(db->Sessao(), msg);
    EXPECT_TRUE(arvore->MontarArvore(v));
    escolha.Responder(destino);
    TFluxoFechamento f(*arvore, v, db->Sessao(), msg, escolha);
    f.Declarar = [declarar] { return declarar; };
    f.Progresso = progresso;
    f.Preparar = [this](TArqRescisorio& a) {
      if (antesDaGeracao) antesDaGeracao();
      // Pinned clocks: 13/02/2024 10:00:00 local and server, guides a second apart.
      const TDataHora base = D(13, 2, 2024) + 10.0 / 24;
      a.RelogioLocal = [base] { return base; };
      a.RelogioServidor = [base] { return base; };
      a.MomentoGuia = [base, n = 0]() mutable { return base + (n++) / 86400.0; };
    };
    const ResultadoFechamento r = f.Fechar();
    fluxoCodigo = f.Codigo;
    identificador = f.Identificador;
    guias = f.Guias;
    return r;
  }

  int Contar(const std::string& t) { return db->Contar(t); }
  std::vector<std::string> Linhas(const fs::path& envelope) {
    const TLeitorEnvelope leitor = TLeitorEnvelope::LerArquivo(envelope);
    EXPECT_TRUE(leitor.Integro());
    const std::string* guia = leitor.Conteudo("GuiaTUVO.ZU");
    if (!guia) {
      ADD_FAILURE() << "GuiaTUVO.ZU missing";
      return {};
    }
    const std::string conteudo = *guia;
    std::vector<std::string> linhas;
    size_t p = 0;
    while (p < conteudo.size()) {
      const size_t fim = conteudo.find("\r\n", p);
      linhas.push_back(conteudo.substr(p, fim - p));
      p = fim == std::string::npos ? conteudo.size() : fim + 2;
    }
    return linhas;
  }
  void NadaDoFechamento(const std::string& caso) {
    for (const char* t : {"ZQMTBG08_GUIA_TOTALIZADORA", "ZQMTBG09_GUIA_INDIVIDUAL", "ZQMTBG13_ARQUIVO",
                          "ZQMTBG14_OCORRENCIA_GUIA", "ZQMTBG15_ENVIO_EMPRESA", "ZQMTBG16_ENVIO_EMPREGADO"})
      EXPECT_EQ(Contar(t), 0) << caso << ": " << t;
    EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 3) << caso;
    EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1) << caso;
    EXPECT_EQ(Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0) << caso;
    EXPECT_FALSE(fs::exists(destino)) << caso;
    EXPECT_TRUE(Temporarios(destino.parent_path()).empty()) << caso;
  }

  std::unique_ptr<TBancoTeste> db;
  TMensageiroRoteiro msg;
  TEscolhaArquivoRoteiro escolha;
  TVisaoArvoreMemoria v;
  std::unique_ptr<TArvore> arvore;
  fs::path destino;
  std::string fluxoCodigo, identificador;
  std::vector<TGuiaGerada> guias;
  // Runs after the tree was read, right before the generation.
  std::function<void()> antesDaGeracao;
};

TEST_F(FluxoFechamentoTest, TheFileIsWrittenRegisteredAndTheLinksClosed) {
  msg.Responder(ui::ResultadoSim);  // 990404
  ASSERT_EQ(Fechar(), ResultadoFechamento::Fechado) << fluxoCodigo;
  ASSERT_TRUE(fs::exists(destino));
  EXPECT_TRUE(Temporarios(destino.parent_path()).empty());
  EXPECT_EQ(msg.Ultima().texto.substr(0, 6), "990245");

  // 00, 10 (GAMA), 40, 42, 80, 10 (BETA), 40, 42, 40, 42, 80, 90.
  const auto linhas = Linhas(destino);
  std::string tipos;
  for (size_t i = 0; i < linhas.size(); ++i) {
    ASSERT_EQ(linhas[i].size(), 533u) << i;
    EXPECT_EQ(linhas[i].substr(527), TRegistrosRescisorio::NumeroDeTexto(std::to_string(i + 1), 6)) << i;
    tipos += linhas[i].substr(0, 2) + " ";
  }
  EXPECT_EQ(tipos, "00 10 40 42 80 10 40 42 40 42 80 90 ");
  EXPECT_EQ(linhas[0].substr(340, 30), identificador);

  // Guides: the real lines, their totals in the "80" and on the bar code.
  ASSERT_EQ(guias.size(), 2u);
  EXPECT_EQ(guias[0].centavos, 42800);
  EXPECT_EQ(guias[1].centavos, 182560);
  EXPECT_EQ(linhas[1].substr(216, 44).substr(4, 11), "00000042800");
  EXPECT_EQ(
      Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '" + guias[1].linha + "' AND VR_TOTAL_RECOLHIDO = 1825.60"),
      1);
  EXPECT_EQ(Contar("ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '" + guias[1].linha + "'"), 2);
  EXPECT_EQ(Contar("ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS LIKE '999999999997%'"), 0);
  EXPECT_EQ(Contar("ZQMTBG15_ENVIO_EMPRESA WHERE VR_TOTAL_RECOLHIDO = 1825.60"), 1);
  EXPECT_EQ(Contar("ZQMTBG16_ENVIO_EMPREGADO"), 3);
  EXPECT_EQ(Contar("ZQMTBG14_OCORRENCIA_GUIA"), static_cast<int>(linhas.size()));
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE NU_ARQUIVO = 3 AND NM_ARQUIVO = '" + destino.string() + "'"), 1);

  // The links closed, their parcels stored, the opening gone.
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 3);
  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
  EXPECT_EQ(db->Sessao().Datas().Pagamento, DataNula);
  EXPECT_EQ(Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 3);
  ASSERT_TRUE(arvore->PosicionarVinculo(cenario.ana));
  EXPECT_EQ(arvore->Atual().EstadoMovimento, 2);
}

TEST_F(FluxoFechamentoTest, NothingIsGeneratedWithoutConfirmationDeclarationOrFile) {
  msg.Responder(ui::ResultadoNao);
  EXPECT_EQ(Fechar(), ResultadoFechamento::NaoConfirmado);
  NadaDoFechamento("990404 no");
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(Fechar(false), ResultadoFechamento::NaoConfirmado);
  NadaDoFechamento("not declared");
  db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
  EXPECT_EQ(Fechar(), ResultadoFechamento::SemParticipantes);
  EXPECT_EQ(fluxoCodigo, "FE0108");
}

struct CasoFalha {
  const char* nome;
  std::vector<std::string> preparo;  // statements run on the scenario
  std::string codigo;                // the code the run ends with
};

TEST_F(FluxoFechamentoTest, AFailureLeavesNothingButTheInconsistency) {
  const std::string ana = cenario.ana.Condicao();
  const CasoFalha casos[] = {
      {"balance below the minimum",
       {"UPDATE ZQMTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 999999 WHERE NU_CATEGORIA = 1"},
       "FE0449"},
      {"consigned without a contract",
       {"UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'S' WHERE " + ana},
       "FE0519"},
      {"envelope cannot be written", {}, "FE0491"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    for (const auto& sql : c.preparo) db->Executar(sql);
    // A link planted at the chosen name once it was chosen: the closing must
    // neither write through it nor replace it.
    const fs::path alvo = db->Pasta() / "alvo.ZUT";
    antesDaGeracao = {};
    if (c.codigo == "FE0491") {
      std::ofstream(alvo) << "x";
      antesDaGeracao = [&] { fs::create_symlink(alvo, destino); };
    }
    msg.Responder(ui::ResultadoSim);  // 990404
    msg.Responder(ui::ResultadoNao);  // FE0367: no report
    const ResultadoFechamento r = Fechar();
    antesDaGeracao = {};
    EXPECT_EQ(r, ResultadoFechamento::Falhou) << fluxoCodigo;
    EXPECT_EQ(fluxoCodigo, c.codigo);
    if (c.codigo == "FE0491") {
      EXPECT_TRUE(fs::is_symlink(destino));
      EXPECT_EQ(LerArquivo(alvo), "x");
      EXPECT_TRUE(Temporarios(destino.parent_path()).empty());
      fs::remove(destino);
    }
    NadaDoFechamento(c.nome);
    if (c.codigo != "FE0491") {
      EXPECT_EQ(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = " +
                       std::to_string(std::stoi(c.codigo.substr(2)))),
                1);
    }
  }
}

// A link chosen as the file is refused by the choice itself: nothing is
// generated, and neither the link nor its target changes.
TEST_F(FluxoFechamentoTest, ALinkChosenAsTheFileIsRefused) {
  const fs::path alvo = db->Pasta() / "alvo.ZUT";
  std::ofstream(alvo) << "x";
  fs::create_symlink(alvo, destino);
  msg.Responder(ui::ResultadoSim);  // 990404
  EXPECT_EQ(Fechar(), ResultadoFechamento::SemArquivo);
  EXPECT_TRUE(fs::is_symlink(destino));
  EXPECT_EQ(LerArquivo(alvo), "x");
  EXPECT_TRUE(Temporarios(destino.parent_path()).empty());
  fs::remove(destino);
  NadaDoFechamento("link chosen");
}

// A link taken out of the movement elsewhere (another copy of the program)
// after this one read its tree is not in the file: the links the closing would
// close are not the tree's, and nothing of it is kept.
TEST_F(FluxoFechamentoTest, ALinkUnmarkedElsewhereDuringTheClosingUndoesIt) {
  antesDaGeracao = [&] {
    db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " + cenario.bruno.Condicao());
  };
  msg.Responder(ui::ResultadoSim);  // 990404
  EXPECT_EQ(Fechar(), ResultadoFechamento::Concorrencia);
  EXPECT_EQ(fluxoCodigo, "FE0521");
  for (const char* t : {"ZQMTBG08_GUIA_TOTALIZADORA", "ZQMTBG09_GUIA_INDIVIDUAL", "ZQMTBG13_ARQUIVO",
                        "ZQMTBG14_OCORRENCIA_GUIA", "ZQMTBG15_ENVIO_EMPRESA", "ZQMTBG16_ENVIO_EMPREGADO"})
    EXPECT_EQ(Contar(t), 0) << t;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 0);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 2);
  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_FALSE(fs::exists(destino));
  EXPECT_TRUE(Temporarios(destino.parent_path()).empty());
}

TEST_F(FluxoFechamentoTest, ACancelLeavesNothing) {
  TProgressoRoteiro progresso;
  progresso.CancelarNaEtapa(ui::EtapaEmAndamento(1));
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(Fechar(true, &progresso), ResultadoFechamento::Cancelado);
  NadaDoFechamento("cancel");
}

}  // namespace
