// The processed-guides import over the bank's answer to a closed scenario's
// rescission file: the guides are stored, the closed links become processed and
// the generated file is marked; each planted fault and the checks that matter
// refuse the file with their code on their line and store nothing; a
// rejected-resend answer stores its reasons and marks the request not valid.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "amostras/Aleatorio.h"
#include "amostras/GeradorRetornoGuia.h"
#include "app/Global.h"
#include "base/Texto.h"
#include "core/files/CenarioFolha.h"
#include "core/tree/CenarioArvore.h"
#include "envelope/LeitorEnvelope.h"
#include "files/ArqGuia.h"
#include "files/ArqReenvioRejeitado.h"
#include "files/ArqRetornoGuia.h"
#include "files/ExecucaoImportacao.h"
#include "files/TarefaRetornoGuia.h"
#include "flows/FluxoFechamento.h"
#include "records/Protocolo.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "support/MensageiroRoteiro.h"
#include "support/MutacaoLinhas.h"
#include "support/ProgressoRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

using TLinhas = std::vector<std::string>;

// The fixture keeps one scenario database per test and the state of the last import. Importar
// fills reenvio, processados and conteudos, and the checks read them after it returns. SetUp's
// closing writes rescisorio and identificador, which every answer is built from and compared with.
class ArqRetornoGuiaTest : public ::testing::Test {
 protected:
  // The closing of the simulation scenario: lines 1 00, 2 10 GAMA, 3 40 Carla,
  // 4 42, 5 80, 6 10 BETA, 7 40 Bruno, 8 42, 9 40 Ana, 10 42, 11 80, 12 90; its
  // guides, generated-file record and sent employers stored, the links closed.
  void SetUp() override {
    // The scenario goes in first, because the two updates below change its responsible employer
    // and Ana's rescission row.
    cenario.Inserir(db);
    // What the bank's layout checks beyond the closing: the responsible's
    // contact, and no indemnified notice beside Ana's worked one.
    db.Executar("UPDATE ZQMTBG02_EMPRESA SET NO_CONTATO = 'MARIA SOUZA' WHERE NU_INSCRICAO = " + std::to_string(CnpjA));
    db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_AVISO_PREVIO = 0 WHERE NU_PIS = " + std::to_string(PisA));
    // The payment date stays set for the whole test; TearDown puts DataNula back so that the next
    // test's session does not start with it.
    db.Sessao().Datas().Pagamento = kPagamento;
    const fs::path destino = db.Pasta() / "saida" / "GuiaTUVO.ZUT";
    fs::create_directories(destino.parent_path());
    TArvore arvore(db.Sessao(), msg);
    TVisaoArvoreMemoria visao;
    ASSERT_TRUE(arvore.MontarArvore(visao));
    // The file choice and the yes answer are queued before Fechar, which asks for both while it
    // runs.
    escolha.Responder(destino);
    msg.Responder(ui::ResultadoSim);
    TFluxoFechamento f(arvore, visao, db.Sessao(), msg, escolha);
    // The declaration is confirmed without a screen, so Fechar can reach Fechado.
    f.Declarar = [] { return true; };
    ASSERT_EQ(f.Fechar(), ResultadoFechamento::Fechado) << f.Codigo;
    // Kept so that the first test can find the guides under the generated file's identifier.
    identificador = f.Identificador;
    const TLeitorEnvelope leitor = TLeitorEnvelope::LerArquivo(destino);
    ASSERT_NE(leitor.Conteudo("GuiaTUVO.ZU"), nullptr);
    // The twelve lines of the closing are the input that every bank answer in these tests is made
    // from.
    rescisorio = TArquivo::DividirLinhas(*leitor.Conteudo("GuiaTUVO.ZU"));
    ASSERT_EQ(rescisorio.size(), 12u);
    // Before any import no link is in state 3, so the counts the tests check come from the import
    // alone.
    ASSERT_EQ(Processados(), 0);
    // The messages of the closing are cleared, so a test sees only what its own import asks.
    msg.Limpar();
  }
  void TearDown() override { db.Sessao().Datas().Pagamento = DataNula; }

  // With no faults the answer is valid. The payment date of 16/02/2024 is the one the first test
  // finds in DT_QUITACAO.
  TLinhas Processado(std::vector<FalhaRetornoGuia> falhas = {}) const {
    TOpcoesRetornoGuia o;
    o.quitacao = D(16, 2, 2024);
    o.falhas = std::move(falhas);
    return TGeradorRetornoGuia::Processado(rescisorio, o).linhas;
  }

  std::vector<std::string> Importar(const TLinhas& linhas, bool* importou = nullptr) {
    TArqRetornoGuia a(db.Sessao());
    a.NomeArquivo = GravarFolha(linhas, "PROCESSADO.ZU");
    const bool ok = a.Importar();
    reenvio = a.ReenvioRejeitado();
    processados = a.Processados();
    if (importou) *importou = ok;
    std::vector<std::string> r;
    // Cleared here, so conteudos[i] always belongs to the i-th returned entry.
    conteudos.clear();
    auto q = db.Sessao().AbrirConsulta(
        "SELECT NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = "
        "5 "
        "ORDER BY NU_INCONSISTENCIA");
    for (q->Primeiro(); !q->Fim(); q->Proximo()) {
      r.push_back(std::to_string(q->Campo("NU_MENSAGEM").AsInteger()) + "@" +
                  std::to_string(q->Campo("NU_LINHA_ERRO").AsInteger()));
      conteudos.push_back(texto::ApararDireita(q->Campo("DE_CONTEUDO_CAMPO").AsString()));
    }
    return r;
  }

  // What a processed file changes in the guides: the bank's data.
  int GuiasProcessadas() { return db.Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO IS NOT NULL"); }
  // Links in state 3 are the processed ones; state 1 is used below for a link that is not closed.
  int Processados() { return db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"); }
  // This reads the valid flag from the first row of the query. The tests expect "S" after an
  // accepted answer and "N" after a refused one.
  std::string Valido() {
    auto q = db.Sessao().AbrirConsulta("SELECT IC_ARQUIVO_VALIDO FROM ZQMTBG13_ARQUIVO");
    return q->Campo("IC_ARQUIVO_VALIDO").AsString();
  }
  // A sent employer counts as processed once it has a processing date.
  int EmpresasProcessadas() { return db.Contar("ZQMTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO IS NOT NULL"); }

  const TCenarioSimulacao cenario;
  TBancoTeste db{NomeTesteAtual()};
  TMensageiroRoteiro msg;
  TEscolhaArquivoRoteiro escolha;
  std::string identificador;
  TLinhas rescisorio;
  bool reenvio = false;
  std::vector<TChaveVinculo> processados;
  std::vector<std::string> conteudos;
};

}  // namespace

TEST_F(ArqRetornoGuiaTest, AProcessedFileStoresItsGuidesAndProcessesItsClosedLinks) {
  bool importou = false;
  // An empty list means no inconsistency was stored.
  EXPECT_EQ(Importar(Processado(), &importou), std::vector<std::string>{});
  ASSERT_TRUE(importou);
  EXPECT_FALSE(reenvio);
  // Each of the two employer guides, GAMA's and BETA's, gets bank 104, the payment date and the
  // processing date, under this closing's identifier.
  EXPECT_EQ(db.Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = 104 AND DT_QUITACAO = '2024-02-16' AND "
                      "DT_PROCESSAMENTO = '2024-02-17' AND NU_IDENTIFICADOR_ARQUIVO = '" +
                      identificador + "'"),
            2);
  // There are three worker guides, one each for Carla, Bruno and Ana, and each gets its deposit
  // value.
  EXPECT_EQ(db.Contar("ZQMTBG09_GUIA_INDIVIDUAL WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 3);
  EXPECT_EQ(Processados(), 3);
  // Importar returns the same three link keys that it moves to state 3.
  EXPECT_EQ(processados.size(), 3u);
  EXPECT_EQ(Valido(), "S");
  // Both sent employers get the same processing date as the guides.
  EXPECT_EQ(db.Contar("ZQMTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = '2024-02-17'"), 2);
}

// The guides' bar codes are the closing's: the worker rows sit under their
// employer guide's line.
TEST_F(ArqRetornoGuiaTest, WorkerGuidesSitUnderTheirEmployersBarCodeLine) {
  const TLinhas l = Processado();
  ASSERT_EQ(Importar(l), std::vector<std::string>{});
  const std::string gama = TArqGuia::CodigoBarras(l[1]);
  ASSERT_EQ(gama.size(), 48u);
  EXPECT_EQ(
      db.Contar("ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '" + gama + "' AND NU_PIS_GUIA = " + std::to_string(PisC)),
      1);
}

TEST_F(ArqRetornoGuiaTest, OnlyClosedLinksBecomeProcessed) {
  // Ana's link is put back in state 1. It is not closed, so the import must leave it there and
  // process only the other two.
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE NU_PIS = " +
              std::to_string(PisA));
  ASSERT_EQ(Importar(Processado()), std::vector<std::string>{});
  EXPECT_EQ(Processados(), 2);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 1);
}

TEST_F(ArqRetornoGuiaTest, EachPlantedFaultGivesItsCodeOnItsLineAndStoresNothing) {
  const struct {
    FalhaRetornoGuia falha;
    int numero;
  } casos[] = {
      {FalhaRetornoGuia::TipoRegistroInvalido, 113},    {FalhaRetornoGuia::LinhaCurta, 410},
      {FalhaRetornoGuia::CodigoBarrasInvalido, 11},     {FalhaRetornoGuia::TotalDeposito, 315},
      {FalhaRetornoGuia::QuantidadeTrabalhadores, 322}, {FalhaRetornoGuia::IdentificadorZerado, 451},
      {FalhaRetornoGuia::SemProcessamento, 212},        {FalhaRetornoGuia::SemTrailer, 385},
  };
  // Every fault the generator can plant must have a row here, so a new fault without an expected
  // code fails this check.
  ASSERT_EQ(std::size(casos), TGeradorRetornoGuia::TodasFalhas().size());
  for (const auto& c : casos) {
    SCOPED_TRACE(TGeradorRetornoGuia::NomeFalha(c.falha));
    TOpcoesRetornoGuia o;
    o.falhas = {c.falha};
    const auto g = TGeradorRetornoGuia::Processado(rescisorio, o);
    bool importou = true;
    conteudos.clear();
    const auto lidas = Importar(g.linhas, &importou);
    EXPECT_FALSE(importou);
    ASSERT_FALSE(lidas.empty());
    // The generator reports the line where it planted the fault, and the first inconsistency must
    // name that line with the fault's code.
    EXPECT_EQ(lidas.front(), std::to_string(c.numero) + "@" + std::to_string(g.falhas.at(0).linha));
    // A refused file stores no bank data in any guide, processes no link and dates no employer.
    EXPECT_EQ(GuiasProcessadas(), 0);
    EXPECT_EQ(Processados(), 0);
    EXPECT_EQ(EmpresasProcessadas(), 0);
  }
}

// The refused file marks its generated file not valid, and leaves the sent
// employers' processing date alone.
TEST_F(ArqRetornoGuiaTest, ARefusedFileMarksItsGeneratedFileNotValidOnly) {
  conteudos.clear();
  const auto lidas = Importar(Processado({FalhaRetornoGuia::CodigoBarrasInvalido}));
  ASSERT_EQ(lidas.size(), 1u);
  // The stored content starts with the field's label, "Código de Barras: ".
  EXPECT_EQ(conteudos[0].rfind("Código de Barras: ", 0), 0u) << conteudos[0];
  EXPECT_EQ(Valido(), "N");
  EXPECT_EQ(EmpresasProcessadas(), 0);
}

// Field and order checks on small edits of a valid answer.
TEST_F(ArqRetornoGuiaTest, ChecksThatMatter) {
  // Each case edits a fresh copy of one valid answer, and its first inconsistency must be the
  // expected code on the expected line.
  const TLinhas base = Processado();
  // Lines: 1 00, 2 10 GAMA, 3 40 Carla, 4 42, 5 80, 6 10 BETA, 7 40 Bruno, 8 42, ...
  const struct {
    const char* caso;
    std::function<void(TLinhas&)> editar;
    std::string primeira;
  } casos[] = {
      {"remittance type 2", [](TLinhas& l) { l[0] = Trocar(l[0], 54, "2"); }, "131@1"},
      {"fund code other than VELK", [](TLinhas& l) { l[0] = Trocar(l[0], 57, "ABCD"); }, "247@1"},
      {"a 90 with a blank among its nines", [](TLinhas& l) { l.back() = Trocar(l.back(), 10, " "); },
       "9@" + std::to_string(base.size())},
      {"an employer repeating the previous bar code",
       [](TLinhas& l) { l[5] = Trocar(l[5], 217, std::string(TArquivo::Trecho(l[1], 217, 44))); }, "386@6"},
      {"a worker's bank with letters", [](TLinhas& l) { l[2] = Trocar(l[2], 242, "ABC"); }, "11@3"},
      {"an amount with a letter", [](TLinhas& l) { l[3] = Trocar(l[3], 54, "X"); }, "11@4"},
      {"a sequence number with a letter", [](TLinhas& l) { l[4] = Trocar(l[4], 500, "X"); }, "11@5"},
  };
  // A refused import stores nothing (checked below), so each case starts from the same database.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TLinhas l = base;
    c.editar(l);
    bool importou = true;
    const auto lidas = Importar(l, &importou);
    EXPECT_FALSE(importou);
    ASSERT_FALSE(lidas.empty());
    EXPECT_EQ(lidas.front(), c.primeira);
    EXPECT_EQ(GuiasProcessadas(), 0);
  }
}

// The header's responsible is checked at the bank layout's own positions, with
// the payroll's rules and labels.
TEST_F(ArqRetornoGuiaTest, TheHeaderChecksTheResponsibleAtItsOwnPositions) {
  const TLinhas base = Processado();
  // The telephone field spans positions 226 to 237. Position 234 is 234 - 226 = 8 places in, its
  // ninth character, so the expected content keeps characters 0 to 7, then "X", then the rest from
  // index 9.
  const std::string telefone(TArquivo::Trecho(base[0], 226, 12));
  const struct {
    const char* caso;
    int inicio;
    std::string valor, primeira, conteudo;
  } casos[] = {
      {"a CEP with a letter", 196, "0130100A", "11@1", "CEP: 0130100A"},
      {"a state that does not exist", 224, "XX", "133@1", "XX"},
      {"a telephone with a letter", 234, "X", "11@1", "Telefone: " + telefone.substr(0, 8) + "X" + telefone.substr(9)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TLinhas l = base;
    l[0] = Trocar(l[0], c.inicio, c.valor);
    bool importou = true;
    const auto lidas = Importar(l, &importou);
    EXPECT_FALSE(importou);
    ASSERT_FALSE(lidas.empty());
    EXPECT_EQ(lidas.front(), c.primeira);
    // The content names the field with the payroll's label, except the state case, which holds
    // only the value.
    EXPECT_EQ(conteudos.front(), c.conteudo);
  }
}

// Two links of one worker with one employer are allowed; the same link twice
// under one employer is refused.
TEST_F(ArqRetornoGuiaTest, ARepeatedPisIsRefusedOnlyForTheSameLink) {
  TLinhas l = Processado();
  // BETA's workers are Bruno (line 7) and Ana (line 9): Ana becomes Bruno with
  // a later admission, then the very same link.
  auto comoBruno = [&](const std::string& admissao) {
    TLinhas m = l;
    for (int k : {8, 9}) {
      m[k] = Trocar(m[k], 33, std::string(TArquivo::Trecho(l[6], 33, 11)));
      m[k] = Trocar(m[k], 44, admissao);
    }
    return m;
  };
  // With a different admission date this is another link of the same worker, so no 359 may be
  // stored.
  Importar(comoBruno("01012020"));
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 AND NU_MENSAGEM = 359"), 0);
  Importar(comoBruno(std::string(TArquivo::Trecho(l[6], 44, 8))));
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 AND NU_MENSAGEM = 359 AND "
                      "NU_LINHA_ERRO = 9"),
            1);
}

// Sums of many amounts are checked in whole cents without leaving the 64-bit
// range: an overflow is a mismatch.
TEST(TotaisGuia, AnOverflowingSumNeverMatches) {
  TTotaisGuia t;
  // INT64_MAX alone still matches itself.
  t.Somar(0, INT64_MAX);
  EXPECT_TRUE(t.Confere(0, INT64_MAX));
  // One more cent would wrap to INT64_MIN. The check must not match that value, so an overflow can
  // never pass as an equal total.
  t.Somar(0, 1);
  EXPECT_FALSE(t.Confere(0, INT64_MIN));
  TTotaisGuia arquivo;
  // Accumulated into the file's totals, the overflow still does not match, even against the value
  // the file totals hold.
  arquivo.Acumular(t);
  EXPECT_FALSE(arquivo.Confere(0, arquivo.valores[0]));
}

// ----------------------------------------------------- rejected resend

TEST_F(ArqRetornoGuiaTest, ARejectedResendAnswerStoresItsReasonsAndMarksTheRequest) {
  const auto g = TGeradorRetornoGuia::Rejeitado(rescisorio, {10, 0});
  bool importou = true;
  const auto lidas = Importar(g.linhas, &importou);
  EXPECT_FALSE(importou);
  EXPECT_TRUE(reenvio);
  EXPECT_EQ(lidas, std::vector<std::string>{"296@2"});
  EXPECT_EQ(Valido(), "N");
  EXPECT_EQ(GuiasProcessadas(), 0);
  EXPECT_EQ(Processados(), 0);
}

TEST_F(ArqRetornoGuiaTest, RejectedResendChecks) {
  const TLinhas base = TGeradorRetornoGuia::Rejeitado(rescisorio, {1, 2}).linhas;
  const struct {
    const char* caso;
    std::function<void(TLinhas&)> editar;
    std::vector<std::string> esperado;
  } casos[] = {
      {"second line a trailer", [](TLinhas& l) { l.erase(l.begin() + 1, l.end() - 1); }, {"385@0"}},
      {"a trailer counting three guides", [](TLinhas& l) { l.back() = Trocar(l.back(), 2, "00000003"); }, {"385@4"}},
      {"a request identifier of zeros", [](TLinhas& l) { l[0] = Trocar(l[0], 55, std::string(30, '0')); }, {"385@1"}},
      {"a guide line of 499 characters", [](TLinhas& l) { l[2].resize(499); }, {"385@3"}},
      {"both reasons stored", [](TLinhas&) {}, {"456@2", "457@3"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TLinhas l = base;
    c.editar(l);
    EXPECT_EQ(Importar(l), c.esperado);
    // reenvio is true in each case, even when the answer's structure is refused with 385.
    EXPECT_TRUE(reenvio);
  }
}

TEST_F(ArqRetornoGuiaTest, AFileBeyondItsSizeLimitIsRecorded151AndNothingIsStored) {
  const struct {
    const char* caso;
    TLinhas linhas;
  } casos[] = {
      {"processed guides", Processado()},
      {"rejected resend", TGeradorRetornoGuia::Rejeitado(rescisorio, {10, 0}).linhas},
  };
  // The flag is read before the import, because an answer that is too large must leave it as it
  // was.
  const std::string valido = Valido();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TArqRetornoGuia a(db.Sessao());
    a.NomeArquivo = GravarFolha(c.linhas, "PROCESSADO.ZU");
    a.TamanhoMaximo = std::filesystem::file_size(a.NomeArquivo) - 1;
    EXPECT_FALSE(a.Importar());
    // Even for the rejected-resend lines, no resend is reported.
    EXPECT_FALSE(a.ReenvioRejeitado());
    EXPECT_EQ(a.CodigoErro, "0151");
    auto q = db.Sessao().AbrirConsulta(
        "SELECT NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = "
        "5");
    ASSERT_EQ(q->QuantidadeRegistros(), 1);
    EXPECT_EQ(q->Campo("NU_MENSAGEM").AsInteger(), 151);
    EXPECT_EQ(q->Campo("NU_LINHA_ERRO").AsInteger(), 0);
    EXPECT_EQ(texto::ApararDireita(q->Campo("DE_CONTEUDO_CAMPO").AsString()),
              "Arquivo acima do limite de " + std::to_string(a.TamanhoMaximo) + " bytes: PROCESSADO.ZU");
    EXPECT_EQ(Valido(), valido);
    EXPECT_EQ(GuiasProcessadas(), 0);
    EXPECT_EQ(Processados(), 0);
  }
}

// ------------------------------------------------------------- the run

TEST_F(ArqRetornoGuiaTest, TheRunAsksAboutTheReportOnlyForARefusedFile) {
  TMensageiroRoteiro mensageiro;
  {
    TTarefaRetornoGuia tarefa(db.Sessao(), mensageiro, GravarFolha(Processado(), "OK.ZU"));
    std::vector<TChaveVinculo> arvore;
    // An accepted file hands the three processed link keys to the tree and asks nothing.
    tarefa.AtualizarArvore = [&](const std::vector<TChaveVinculo>& v) { arvore = v; };
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_TRUE(r.sucesso);
    EXPECT_EQ(arvore.size(), 3u);
    EXPECT_TRUE(mensageiro.Mensagens().empty());
  }
  {
    TTarefaRetornoGuia tarefa(db.Sessao(), mensageiro,
                              GravarFolha(Processado({FalhaRetornoGuia::TotalDeposito}), "RUIM.ZU"));
    bool relatorio = false;
    tarefa.ImprimirInconsistencias = [&] { relatorio = true; };
    // The yes answer is queued before the run. The run asks one question, whose text starts with
    // "CT0209", and the yes leads it to print the inconsistencies report.
    mensageiro.Responder(ui::ResultadoSim);
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_FALSE(r.sucesso);
    ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
    EXPECT_EQ(mensageiro.Ultima().texto.rfind("CT0209", 0), 0u);
    EXPECT_TRUE(relatorio);
  }
  {
    // The earlier question is cleared, so the empty check below covers only the rejected-resend
    // run, which asks nothing.
    mensageiro.Limpar();
    TTarefaRetornoGuia tarefa(db.Sessao(), mensageiro,
                              GravarFolha(TGeradorRetornoGuia::Rejeitado(rescisorio, {3}).linhas, "REJ.ZU"));
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(tarefa.ReenvioRejeitado());
    EXPECT_TRUE(mensageiro.Mensagens().empty());
  }
}

TEST_F(ArqRetornoGuiaTest, ACancelDuringTheLoadLeavesEverythingAsItWas) {
  TMensageiroRoteiro mensageiro;
  TTarefaRetornoGuia tarefa(db.Sessao(), mensageiro, GravarFolha(Processado()));
  TProgressoRoteiro progresso;
  // A cancel at stage 3 leaves no guide, link or employer processed. The generated file's flag
  // stays NULL, and no transaction stays open.
  progresso.CancelarNaEtapa(ui::EtapaEmAndamento(3));
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
  EXPECT_TRUE(r.cancelado);
  EXPECT_EQ(GuiasProcessadas(), 0);
  EXPECT_EQ(Processados(), 0);
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO WHERE IC_ARQUIVO_VALIDO IS NULL"), 1);
  EXPECT_EQ(EmpresasProcessadas(), 0);
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

// Bad input: seeded mutations of the valid answer. Nothing escapes, no
// transaction stays open, and a refused file changes no guide and no link.
TEST_F(ArqRetornoGuiaTest, MutatedAnswersNeverHalfLoad) {
  const TLinhas base = Processado();
  // A fixed seed makes the same 40 mutations on every run, so a failing mutation can be found
  // again by its number.
  TAleatorio rnd(20240403);
  int recusados = 0;
  for (int n = 0; n < 40; ++n) {
    std::string descricao;
    const std::string conteudo = MutarLinhas(base, rnd, descricao);
    SCOPED_TRACE("mutação " + std::to_string(n) + ":" + descricao);
    const fs::path arquivo = db.Pasta() / "MUTADO.ZU";
    {
      // trunc makes each mutation replace the last one.
      std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
      f << conteudo;
    }
    TArqRetornoGuia a(db.Sessao());
    a.NomeArquivo = arquivo;
    bool ok = false;
    EXPECT_NO_THROW(ok = a.Importar());
    EXPECT_FALSE(db.Sessao().EmTransacao());
    if (ok) {
      // After an accepted mutation, every link goes to state 2 and the guides' bank is cleared, so
      // the zero counts checked after a later refusal do not carry over from this acceptance.
      db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
      db.Executar("UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET NU_BANCO = NULL");
      continue;
    }
    ++recusados;
    EXPECT_EQ(GuiasProcessadas(), 0);
    EXPECT_EQ(Processados(), 0);
  }
  // More than 20 of the 40 mutations must be refused, or the run would hardly test refusal.
  EXPECT_GT(recusados, 20);
}

// The link rules ask about stored rows (read once per file): another stored link
// of the worker admitted before the birth date (443) and a stored complement of a
// competence after the movement month (441) refuse the worker's record.
TEST_F(ArqRetornoGuiaTest, TheLinkRulesAnswerFromTheStoredLinksAndComplements) {
  // Carla's link key: her employer, her PIS, category 7 and admission on 2014-04-01. The later
  // complement is stored under it.
  const std::string carla = std::to_string(CnpjC) + ", " + std::to_string(PisC) + ", 7, '2014-04-01'";
  const struct {
    const char* nome;
    std::string linha;
    std::string desfazer;
    std::string esperada;
  } casos[] = {
      {"earlier link",
       "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, " +
           std::to_string(CnpjC) + ", " + std::to_string(PisC) + ", 1, '1901-01-02', 0)",
       "DELETE FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE DT_ADMISSAO_VINCULO = '1901-01-02'", "443@3"},
      {"later complement",
       "INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) VALUES "
       "(1, " +
           carla + ", 99, 2099, 1)",
       "DELETE FROM ZQMTBG07_COMPLEMENTO_SALDO WHERE NU_COMPLEMENTO = 99", "441@3"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    db.Executar(c.linha);
    bool importou = true;
    const auto lidas = Importar(Processado(), &importou);
    EXPECT_FALSE(importou);
    EXPECT_EQ(lidas, std::vector<std::string>{c.esperada});
    EXPECT_EQ(GuiasProcessadas(), 0);
    db.Executar(c.desfazer);
  }
  // With both rows gone, the same answer imports with no inconsistency, so both refusals came from
  // the added rows.
  EXPECT_EQ(Importar(Processado()), std::vector<std::string>{});
}
