// The identification-key occurrence import: a generated file for a payroll's
// links is stored as one responsible with its employers and workers; each
// planted fault and each broken frame is refused with its code on its line and
// stores nothing; the run's result handling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "amostras/FolhaLida.h"
#include "amostras/GeradorChaveIdentificacao.h"
#include "amostras/GeradorFolha.h"
#include "base/Texto.h"
#include "core/domain/Cenario.h"
#include "core/files/CenarioFolha.h"
#include "files/ArqChaveIdentificacao.h"
#include "files/ExecucaoImportacao.h"
#include "files/TarefaChaveIdentificacao.h"
#include "support/MensageiroRoteiro.h"
#include "support/ProgressoRoteiro.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

using TLinhas = std::vector<std::string>;

// Each test gets its own database, named after the test. The helpers rebuild the same payroll,
// generate an occurrence file over it, import it, and read back the inconsistency rows recorded
// under file number 4.
class ArqChaveIdentificacaoTest : public ::testing::Test {
 protected:
  // A payroll of two employers and five workers.
  static TFolhaLida Folha() {
    // The field-by-field test compares the stored row with a second call of Folha(), so it relies
    // on these options producing the same payroll on every call.
    TOpcoesFolha o;
    o.empresas = 2;
    o.trabalhadores = 5;
    o.anoEdital = 2024;
    o.mesEdital = 3;
    o.complementos = false;
    return TFolhaLida::Ler(TGeradorFolha::Gerar(o).linhas);
  }

  // A planted fault is listed in the result's falhas with the line it sits on. The fault tests
  // match the expected code's line against that entry, not against a fixed line number.
  static TChaveGerada Gerar(std::vector<FalhaChave> falhas = {}) {
    TOpcoesChave o;
    o.identificacao = "ARQ20240315";
    o.falhas = std::move(falhas);
    return TGeradorChaveIdentificacao::Gerar(Folha(), o);
  }

  // Imports the lines on the run's date 15/03/2024; answers the inconsistencies.
  std::vector<std::string> Importar(const TLinhas& linhas, bool* importou = nullptr) {
    // Each call writes the lines to OCORRENCIA.ZU and processes them as on 15/03/2024. The stored
    // return date is checked against this date.
    TArqChaveIdentificacao a(db.Sessao());
    a.NomeArquivo = GravarFolha(linhas, "OCORRENCIA.ZU");
    a.DataExecucao = D(15, 3, 2024);
    const bool ok = a.Processar();
    // The identifier is read even when processing fails. The fault tests expect it to be empty for
    // a refused file.
    identificador = a.Identificador();
    if (importou) *importou = ok;
    // The tests compare this result with strings such as "113@2", which give the message number
    // and the line, in recording order.
    return Codigos(Inconsistencias());
  }

  // Trailing blanks of the content field are trimmed, so the size-limit test can compare the whole
  // text exactly.
  std::vector<TInconsistenciaLida> Inconsistencias() {
    std::vector<TInconsistenciaLida> r;
    auto q = db.Sessao().AbrirConsulta(
        "SELECT NU_MENSAGEM, NU_LINHA_ERRO, CO_REGISTRO, DE_CONTEUDO_CAMPO FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO "
        "WHERE NU_ARQUIVO = 4 ORDER BY NU_INCONSISTENCIA");
    for (q->Primeiro(); !q->Fim(); q->Proximo())
      r.push_back({q->Campo("NU_MENSAGEM").AsInteger(), q->Campo("NU_LINHA_ERRO").AsInteger(),
                   q->Campo("CO_REGISTRO").AsString(), texto::ApararDireita(q->Campo("DE_CONTEUDO_CAMPO").AsString())});
    return r;
  }

  // The rows of all three levels are summed, so zero means no responsible, employer or worker was
  // kept.
  int Armazenados() {
    return db.Contar("ZQMTBG19_RESPONSAVEL_HMLGO") + db.Contar("ZQMTBG20_EMPRESA_HMLGO") +
           db.Contar("ZQMTBG21_EMPREGADO_HMLGO");
  }

  TBancoTeste db{NomeTesteAtual()};
  std::string identificador;
};

}  // namespace

// For a file of N bytes, a limit of N-1 is refused and a limit of N is accepted, so the limit
// includes the file's own size.
TEST_F(ArqChaveIdentificacaoTest, AFileBeyondItsSizeLimitIsRecorded151AndNothingIsStored) {
  const std::filesystem::path nome = GravarFolha(Gerar().linhas, "OCORRENCIA.ZU");
  const uint64_t tamanho = std::filesystem::file_size(nome);
  for (const uint64_t limite : {tamanho - 1, tamanho}) {
    SCOPED_TRACE(limite);
    TArqChaveIdentificacao a(db.Sessao());
    a.NomeArquivo = nome;
    a.DataExecucao = D(15, 3, 2024);
    a.TamanhoMaximo = limite;
    const bool importou = a.Processar();
    EXPECT_EQ(importou, limite == tamanho);
    // The refused pass runs first, so the rows counted here come only from the accepted pass.
    if (importou) {
      EXPECT_GT(Armazenados(), 0);
      continue;
    }
    EXPECT_EQ(a.CodigoErro, "0151");
    EXPECT_EQ(Armazenados(), 0);
    EXPECT_EQ(Inconsistencias(),
              (std::vector<TInconsistenciaLida>{
                  {151, 0, "", "Arquivo acima do limite de " + std::to_string(limite) + " bytes: OCORRENCIA.ZU"}}));
  }
}

TEST_F(ArqChaveIdentificacaoTest, AValidFileIsStoredUnderOneNewIdentifier) {
  const auto g = Gerar();
  bool importou = false;
  EXPECT_EQ(Importar(g.linhas, &importou), std::vector<std::string>{});
  ASSERT_TRUE(importou);
  ASSERT_FALSE(identificador.empty());
  // An identifier of "0" is rejected as well as an empty one.
  EXPECT_NE(identificador, "0");
  // The identifier is compared as a quoted text value in every table.
  const std::string filtro = " WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "'";
  EXPECT_EQ(db.Contar("ZQMTBG19_RESPONSAVEL_HMLGO" + filtro + " AND TS_RETORNO_ARQUIVO = '2024-03-15'"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG20_EMPRESA_HMLGO" + filtro), g.empresas);
  EXPECT_EQ(db.Contar("ZQMTBG21_EMPREGADO_HMLGO" + filtro), g.trabalhadores);
  // Each worker sits under the employer line above it, with that employer's
  // guide identifier.
  EXPECT_EQ(db.Contar("ZQMTBG21_EMPREGADO_HMLGO T WHERE NOT EXISTS (SELECT 1 FROM ZQMTBG20_EMPRESA_HMLGO E WHERE "
                      "E.NU_IDENTIFICADOR_ARQUIVO = T.NU_IDENTIFICADOR_ARQUIVO AND E.NU_LINHA_ARQUIVO_EMPRESA = "
                      "T.NU_LINHA_ARQUIVO_EMPRESA AND E.NU_IDENTIFICADOR_GUIA = T.NU_IDENTIFICADOR_GUIA)"),
            0);
}

// The columns given to Trocar in the other tests are one-based, while substr here is zero-based.
// For example, the name that FrameAndLineFailures edits at column 54 is read here as substr(53,
// 40).
TEST_F(ArqChaveIdentificacaoTest, AWorkerRecordIsStoredFieldByField) {
  const TFolhaLida folha = Folha();
  const auto g = Gerar();
  ASSERT_EQ(Importar(g.linhas), std::vector<std::string>{});
  const std::string& l = g.linhas[2];  // the first worker
  const TVinculoLido& v = folha.empresas[0].vinculos[0];
  auto q = db.Sessao().AbrirConsulta(
      "SELECT NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NU_EMPREGADO, NO_EMPREGADO, CO_HOMOLOGACAO_TORVI, "
      "DT_VALIDADE_GUIA, SG_BASE_DADOS, NU_LINHA_ARQUIVO_EMPREGADO, NU_LINHA_ARQUIVO_EMPRESA, DE_MENSAGEM "
      "FROM ZQMTBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPREGADO = 3");
  ASSERT_FALSE(q->Vazio());
  EXPECT_EQ(q->Campo("NU_PIS").AsInt64(), std::stoll(v.pis));
  EXPECT_EQ(q->Campo("DT_ADMISSAO").AsData(), TUtilitarios::TextoParaData(v.admissao, OrdemData::DiaMesAno));
  EXPECT_EQ(q->Campo("NU_CATEGORIA").AsInteger(), std::stoi(v.categoria));
  EXPECT_EQ(q->Campo("NU_EMPREGADO").AsInt64(), std::stoll(l.substr(93, 11)));
  EXPECT_EQ(q->Campo("NO_EMPREGADO").AsString(), texto::ApararDireita(l.substr(53, 40)));
  EXPECT_EQ(q->Campo("CO_HOMOLOGACAO_TORVI").AsString(), l.substr(118, 23));
  EXPECT_EQ(q->Campo("DT_VALIDADE_GUIA").AsData(), D(31, 12, 2099));
  EXPECT_EQ(q->Campo("SG_BASE_DADOS").AsString(), "FG");
  EXPECT_EQ(q->Campo("NU_LINHA_ARQUIVO_EMPRESA").AsInteger(), 2);
  // The message text is trimmed on both sides, while the name is trimmed only on the right.
  EXPECT_EQ(q->Campo("DE_MENSAGEM").AsString(), texto::Aparar(l.substr(156, 250)));
}

// Every file gets an identifier of its own; an earlier import of the same file
// is neither replaced nor touched.
TEST_F(ArqChaveIdentificacaoTest, ImportingAFileTwiceStoresItTwice) {
  const auto g = Gerar();
  ASSERT_EQ(Importar(g.linhas), std::vector<std::string>{});
  const std::string primeiro = identificador;
  // The same lines are imported a second time. Both imports stay, each under its own identifier,
  // so every count doubles.
  ASSERT_EQ(Importar(g.linhas), std::vector<std::string>{});
  EXPECT_NE(identificador, primeiro);
  EXPECT_EQ(db.Contar("ZQMTBG19_RESPONSAVEL_HMLGO"), 2);
  EXPECT_EQ(db.Contar("ZQMTBG21_EMPREGADO_HMLGO"), 2 * g.trabalhadores);
}

TEST_F(ArqChaveIdentificacaoTest, EachPlantedFaultGivesItsCodeOnItsLineAndStoresNothing) {
  const struct {
    FalhaChave falha;
    int numero;
  } casos[] = {
      {FalhaChave::TipoRegistroInvalido, 113}, {FalhaChave::LinhaCurta, 410},
      {FalhaChave::PisInvalido, 109},          {FalhaChave::AdmissaoAntiga, 43},
      {FalhaChave::DataImpossivel, 212},       {FalhaChave::SemCabecalho, 385},
      {FalhaChave::CabecalhoRepetido, 135},    {FalhaChave::TrabalhadorSemEmpresa, 135},
      {FalhaChave::SequenciaInvalida, 11},
  };
  // Every fault kind the generator knows must appear in the table. A new kind makes this assertion
  // fail until its code is listed.
  ASSERT_EQ(std::size(casos), TGeradorChaveIdentificacao::TodasFalhas().size());
  for (const auto& c : casos) {
    SCOPED_TRACE(TGeradorChaveIdentificacao::NomeFalha(c.falha));
    const auto g = Gerar({c.falha});
    bool importou = true;
    const auto lidas = Importar(g.linhas, &importou);
    EXPECT_FALSE(importou);
    // Each fault gives exactly one inconsistency, so processing does not go on to report later
    // lines once a fault is found.
    EXPECT_EQ(lidas, std::vector<std::string>{std::to_string(c.numero) + "@" + std::to_string(g.falhas.at(0).linha)});
    EXPECT_EQ(Armazenados(), 0);
    EXPECT_TRUE(identificador.empty());
  }
}

// Failures of the frame and the lines, on small edits of a valid file.
TEST_F(ArqChaveIdentificacaoTest, FrameAndLineFailures) {
  const TLinhas base = Gerar().linhas;
  const struct {
    const char* caso;
    std::function<void(TLinhas&)> editar;
    std::vector<std::string> esperado;
  } casos[] = {
      {"second line of type 20", [](TLinhas& l) { l[1] = Trocar(l[1], 1, "20"); }, {"113@2"}},
      {"empty file", [](TLinhas& l) { l.clear(); }, {"385@0"}},
      {"499 characters on line 3", [](TLinhas& l) { l[2].resize(499); }, {"410@3"}},
      {"trailing blanks do not count", [](TLinhas& l) { l[2] += "     "; }, {}},
      {"a worker's message code not digits", [](TLinhas& l) { l[2] = Trocar(l[2], 153, "00A0"); }, {"11@3"}},
      {"an employer's guide identifier not digits", [](TLinhas& l) { l[1] = Trocar(l[1], 87, "X"); }, {"11@2"}},
      {"an impossible guide validity date", [](TLinhas& l) { l[2] = Trocar(l[2], 142, "20240230"); }, {"212@3"}},
      {"a header name with two blanks", [](TLinhas& l) { l[0] = Trocar(l[0], 18, "ESCRITORIO  CENTRAL"); }, {"177@1"}},
      {"a worker name with a digit", [](TLinhas& l) { l[2] = Trocar(l[2], 54, "ANA 2 SILVA"); }, {"93@3"}},
      {"an inscription type 3", [](TLinhas& l) { l[1] = Trocar(l[1], 18, "3"); }, {"129@2"}},
  };
  // Each case edits a fresh copy of the one base file, so edits never pile up.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TLinhas l = base;
    c.editar(l);
    bool importou = false;
    EXPECT_EQ(Importar(l, &importou), c.esperado);
    EXPECT_EQ(importou, c.esperado.empty());
    if (!c.esperado.empty()) {
      EXPECT_EQ(Armazenados(), 0);
    }
    // The "trailing blanks" case is accepted and stores rows. They are deleted in child-first
    // order so the next case's Armazenados starts from zero.
    db.Executar("DELETE FROM ZQMTBG21_EMPREGADO_HMLGO");
    db.Executar("DELETE FROM ZQMTBG20_EMPRESA_HMLGO");
    // The inconsistency rows are not deleted between cases. Each case's exact expectation
    // therefore depends on an import replacing the rows left by the previous one.
    db.Executar("DELETE FROM ZQMTBG19_RESPONSAVEL_HMLGO");
  }
}

// A worker's failure names the responsible, its employer and itself; its
// message code names the responsible only.
TEST_F(ArqChaveIdentificacaoTest, AnInconsistencyNamesTheKeysOfItsLevel) {
  TLinhas l = Gerar().linhas;
  // Two faults are planted on the same worker line: a non-digit sequence number at column 496 and
  // a message code at column 153.
  l[2] = Trocar(l[2], 496, "0000X");
  l[2] = Trocar(l[2], 153, "ABCD");
  Importar(l);
  auto q = db.Sessao().AbrirConsulta(
      "SELECT NU_MENSAGEM, NU_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_EMPRESA, CO_PIS_INCONSISTENCIA, DE_CONTEUDO_CAMPO "
      "FROM "
      "ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 4 ORDER BY NU_INCONSISTENCIA");
  // The message-code row comes first, although its column lies before the sequence number on the
  // line only by position. The order checked is the order of recording.
  ASSERT_EQ(q->QuantidadeRegistros(), 2);
  q->Primeiro();
  EXPECT_EQ(texto::ApararDireita(q->Campo("DE_CONTEUDO_CAMPO").AsString()), "Código da Mensagem: ABCD");
  EXPECT_FALSE(q->Campo("NU_INSCRICAO_RSPNL_INCNA").IsNull());
  EXPECT_TRUE(q->Campo("NU_INSCRICAO_EMPRESA").IsNull());
  EXPECT_TRUE(q->Campo("CO_PIS_INCONSISTENCIA").IsNull());
  q->Proximo();
  EXPECT_EQ(texto::ApararDireita(q->Campo("DE_CONTEUDO_CAMPO").AsString()), "Número Sequêncial: 0000X");
  EXPECT_FALSE(q->Campo("NU_INSCRICAO_EMPRESA").IsNull());
  // The worker's row carries the PIS read from one-based columns 33 to 43 of its line.
  EXPECT_EQ(q->Campo("CO_PIS_INCONSISTENCIA").AsString(), l[2].substr(32, 11));
}

// ------------------------------------------------------------- the run

TEST_F(ArqChaveIdentificacaoTest, TheRunShowsNothingOnSuccessAnd990385OnRefusal) {
  // One messenger serves both runs. A successful run shows nothing, so the single message seen in
  // the second block belongs to the refusal.
  TMensageiroRoteiro mensageiro;
  {
    TTarefaChaveIdentificacao tarefa(db.Sessao(), mensageiro, GravarFolha(Gerar().linhas, "OK.ZU"));
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_TRUE(r.sucesso);
    EXPECT_EQ(tarefa.CodigoErro(), "");
    EXPECT_FALSE(tarefa.Identificador().empty());
    EXPECT_TRUE(mensageiro.Mensagens().empty());
    EXPECT_EQ(progresso.Titulo(), "Importação de Arquivo Chave Identificação");
  }
  {
    TTarefaChaveIdentificacao tarefa(db.Sessao(), mensageiro,
                                     GravarFolha(Gerar({FalhaChave::LinhaCurta}).linhas, "RUIM.ZU"));
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_FALSE(r.sucesso);
    // The task reports 0209 while the user is shown a message beginning with 990385. Neither is
    // the 410 recorded for the short line itself.
    EXPECT_EQ(tarefa.CodigoErro(), "0209");
    ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
    EXPECT_EQ(mensageiro.Ultima().texto.rfind("990385", 0), 0u);
  }
}

// A copy of the file read is kept only where the run is told to keep it (the
// configuration's GRAVA_ARQUIVO=S: the program folder).
TEST_F(ArqChaveIdentificacaoTest, TheRunKeepsACopyOfTheFileOnlyWhereItIsTold) {
  const fs::path arquivo = GravarFolha(Gerar().linhas, "OK.ZU");
  const fs::path copias = arquivo.parent_path() / "copias";
  fs::create_directories(copias);
  // The pass without a folder runs first. If it ran second, the copy left by the other pass would
  // make its check fail.
  for (const bool copiar : {false, true}) {
    SCOPED_TRACE(copiar);
    TMensageiroRoteiro mensageiro;
    TTarefaChaveIdentificacao tarefa(db.Sessao(), mensageiro, arquivo);
    if (copiar) tarefa.PastaCopiaEntrada = copias;
    TProgressoRoteiro progresso;
    ASSERT_TRUE(TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao()).sucesso);
    // The copy keeps a fixed name, whatever the input file is called.
    EXPECT_EQ(fs::exists(copias / "TESTE_OCORRENCIA_CHAVE.txt"), copiar);
  }
  // Both files are read in binary mode, so the copy must match byte for byte, line endings
  // included.
  std::ifstream original(arquivo, std::ios::binary), copia(copias / "TESTE_OCORRENCIA_CHAVE.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copia), {}),
            std::string(std::istreambuf_iterator<char>(original), {}));
}

TEST_F(ArqChaveIdentificacaoTest, ACancelDuringTheLoadStoresNothing) {
  TMensageiroRoteiro mensageiro;
  TTarefaChaveIdentificacao tarefa(db.Sessao(), mensageiro, GravarFolha(Gerar().linhas));
  TProgressoRoteiro progresso;
  // Cancelling at step 3 must roll back everything already written, show no message and leave no
  // transaction open.
  progresso.CancelarNaEtapa(ui::EtapaEmAndamento(3));
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
  EXPECT_TRUE(r.cancelado);
  EXPECT_FALSE(r.sucesso);
  EXPECT_EQ(Armazenados(), 0);
  EXPECT_TRUE(mensageiro.Mensagens().empty());
  EXPECT_FALSE(db.Sessao().EmTransacao());
}
