// The register of generated files: its entry (insert, loads, update, the bank's
// answer, the delete with everything the file carries), the stored lines, and
// the sent employers and workers with the totals the closing recomputes.
#include <gtest/gtest.h>

#include "base/Texto.h"
#include "core/domain/Cenario.h"
#include "persistence/Utilitarios.h"
#include "records/Protocolo.h"

using namespace tuvo;
using namespace tuvo::teste;
using U = TUtilitarios;

namespace {

const std::string kProtocoloArquivo1 = "202404011030150001234567890123";
const std::string kProtocoloArquivo2 = "202404021030150001234567890456";

class ProtocoloTest : public ::testing::Test {
 protected:
  std::unique_ptr<TProtocolo> Protocolo(const std::string& identificador, int tipo = 3) {
    auto p = std::make_unique<TProtocolo>(db.Sessao());
    p->Identificador = identificador;
    p->TipoArquivo = tipo;
    p->DataGeracao = D(1, 4, 2024) + 0.5;
    p->NomeArquivo = "C:\\TUVO\\GuiaTUVO.ZUT";
    return p;
  }

  void Linhas(const std::string& identificador, const std::vector<std::string>& linhas) {
    TProtocolo p(db.Sessao());
    for (size_t i = 0; i < linhas.size(); ++i)
      ASSERT_TRUE(p.IncluirLinha(identificador, static_cast<int>(i + 1), linhas[i]));
  }

  // One sent employer of the file with workers of the given totals.
  void Empresa(TProtocolo& p, const std::string& identificador, int64_t inscricao, const std::vector<double>& totais) {
    ASSERT_TRUE(p.IncluirEmpresaEnviada(identificador, 1, D(10, 4, 2024), "", "EMPRESA", inscricao));
    int64_t pis = PisA;
    for (double t : totais)
      ASSERT_TRUE(p.IncluirEmpregadoEnviado(identificador, 1, inscricao, pis++, 1, D(2, 1, 2000), "JOSE", t, "I1",
                                            D(15, 3, 2024)));
  }

  // VR_TOTAL_RECOLHIDO of a sent employer as text ("" for NULL).
  std::string Total(const std::string& identificador, int64_t inscricao) {
    auto r = db.Sessao().AbrirConsulta(
        "SELECT VR_TOTAL_RECOLHIDO FROM ZQMTBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador +
        "' AND NU_INSCRICAO_ENVIO = " + std::to_string(inscricao));
    return r->Campo("VR_TOTAL_RECOLHIDO").IsNull() ? "" : U::SQLValor(r->Campo("VR_TOTAL_RECOLHIDO").AsFloat());
  }

  int Contar(const std::string& tabela, const std::string& identificador) {
    return db.Contar(tabela + " WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "'");
  }

  TBancoTeste db{NomeTesteAtual()};
};

}  // namespace

TEST_F(ProtocoloTest, InsertLoadAndUpdateOfTheRegister) {
  // A type not given is looked up by its description.
  auto p = Protocolo(kProtocoloArquivo1, 0);
  p->DescricaoTipo = "Solicitação de Saldo Rescisório";
  p->DataEnvio = D(2, 4, 2024) + 0.75;
  ASSERT_TRUE(p->Incluir());
  EXPECT_EQ(p->TipoArquivo, 7);

  TProtocolo lido(db.Sessao());
  EXPECT_EQ(lido.Identificador, "1");
  lido.Identificador = kProtocoloArquivo1;
  ASSERT_TRUE(lido.CarregarPorIdentificador());
  EXPECT_EQ(lido.TipoArquivo, 7);
  EXPECT_EQ(lido.DescricaoTipo, "Solicitação de Saldo Rescisório");
  EXPECT_EQ(lido.NomeArquivo, "C:\\TUVO\\GuiaTUVO.ZUT");
  EXPECT_EQ(lido.DataGeracao, D(1, 4, 2024) + 0.5);
  EXPECT_EQ(lido.DataEnvio, D(2, 4, 2024) + 0.75);
  EXPECT_EQ(lido.CodigoProtocolo, "");

  // The update writes the sending date without its time, the generation date
  // with it.
  lido.CodigoProtocolo = "ABCD1234";
  lido.Valido = "S";
  ASSERT_TRUE(lido.Atualizar());
  TProtocolo relido(db.Sessao());
  relido.Identificador = kProtocoloArquivo1;
  ASSERT_TRUE(relido.CarregarPorIdentificador());
  EXPECT_EQ(relido.DataEnvio, D(2, 4, 2024));
  EXPECT_EQ(relido.DataGeracao, D(1, 4, 2024) + 0.5);
  EXPECT_EQ(relido.CodigoProtocolo, "ABCD1234");
  EXPECT_EQ(relido.Valido, "S");

  relido.Identificador = kProtocoloArquivo2;
  EXPECT_FALSE(relido.CarregarPorIdentificador());
  // The same identifier twice: refused by the key, answered as false.
  EXPECT_FALSE(Protocolo(kProtocoloArquivo1)->Incluir());
}

TEST_F(ProtocoloTest, MarkingTheBanksAnswer) {
  // Not registered: false, nothing written.
  EXPECT_FALSE(Protocolo(kProtocoloArquivo2)->MarcarValidade(true, D(5, 4, 2024)));
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO", kProtocoloArquivo2), 0);

  ASSERT_TRUE(Protocolo(kProtocoloArquivo1)->Incluir());
  auto p = Protocolo(kProtocoloArquivo1);
  ASSERT_TRUE(p->MarcarValidade(false, D(5, 4, 2024)));
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO WHERE IC_ARQUIVO_VALIDO = 'N' AND IC_ARQUIVO_ATENDIDO = 'S' AND "
                      "DT_GERACAO_ARQUIVO = '2024-04-05'"),
            1);
  // No date: the server's moment, with its time (not the day's midnight).
  ASSERT_TRUE(p->MarcarValidade(true, 0));
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO WHERE IC_ARQUIVO_VALIDO = 'S' AND "
                      "DT_GERACAO_ARQUIVO >= DATEADD(-1 MINUTE TO CURRENT_TIMESTAMP) AND "
                      "DT_GERACAO_ARQUIVO <= CURRENT_TIMESTAMP"),
            1);
}

TEST_F(ProtocoloTest, LoadsByTypesOrderedByDescription) {
  ASSERT_TRUE(Protocolo(kProtocoloArquivo1, 7)->Incluir());
  ASSERT_TRUE(Protocolo(kProtocoloArquivo2, 3)->Incluir());
  ASSERT_TRUE(Protocolo("202404031030150001234567890789", 6)->Incluir());
  TProtocolo p(db.Sessao());
  ASSERT_TRUE(p.CarregarPorTipos({3, 7}));
  ASSERT_EQ(p.QuantidadeRegistros(), 2);
  EXPECT_EQ(p.DescricaoTipo, "Arquivo Rescisório");
  p.Proximo();
  EXPECT_EQ(p.DescricaoTipo, "Solicitação de Saldo Rescisório");
  ASSERT_TRUE(p.CarregarPorTipos({}));
  EXPECT_EQ(p.QuantidadeRegistros(), 3);
  EXPECT_FALSE(p.CarregarPorTipos({9}));
}

TEST_F(ProtocoloTest, StoredLinesAreCompleteFromHeaderToTrailer) {
  struct Caso {
    const char* nome;
    std::vector<std::string> linhas;
    bool completas;
  };
  const std::vector<Caso> casos = {
      {"no lines", {}, false},
      {"ends with a worker record", {"00 A", "10 B", "40 C"}, false},
      {"header to trailer", {"00 A", "10 B", "40 C", "42 D", "80 E", "90 F"}, true},
      {"no header", {"10 B", "90 F"}, false},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string id = kProtocoloArquivo1.substr(0, 29) + std::to_string(n++);
    Linhas(id, c.linhas);
    EXPECT_EQ(TProtocolo(db.Sessao()).LinhasCompletas(id), c.completas);
  }
}

// A line is the text it was built as, stored as it is: read back, it becomes the
// file's bytes again (one Windows-1252 byte a letter).
TEST_F(ProtocoloTest, LinesAreStoredAsText) {
  Linhas(kProtocoloArquivo1, {"10 PADARIA SÃO JOÃO"});
  auto r = db.Sessao().AbrirConsulta("SELECT DE_LINHA_ARQUIVO FROM ZQMTBG14_OCORRENCIA_GUIA");
  const std::string guardada = r->Campo("DE_LINHA_ARQUIVO").AsString();
  EXPECT_EQ(guardada, "10 PADARIA SÃO JOÃO");
  EXPECT_EQ(texto::Utf8ParaWin1252(guardada), "10 PADARIA S\xC3O JO\xC3O");
}

TEST_F(ProtocoloTest, SentEmployerIsWrittenWithTheValuesGiven) {
  TProtocolo p(db.Sessao());
  ASSERT_TRUE(p.IncluirEmpresaEnviada(kProtocoloArquivo1, 1, DataNula, " ", "", CnpjA));
  EXPECT_EQ(db.Contar("ZQMTBG15_ENVIO_EMPRESA WHERE NO_RAZAO_SOCIAL IS NULL AND CO_BARRAS_ENVIO_EMPRESA IS NULL "
                      "AND DT_RECOLHIMENTO_ENVIO_EMPRESA IS NULL AND NU_ENVIO_EMPRESA IS NOT NULL"),
            1);
  ASSERT_TRUE(p.AtualizarEmpresaEnviada(kProtocoloArquivo1, 1, D(10, 4, 2024), "", 0, "EMPRESA A", CnpjA));
  ASSERT_TRUE(p.AtualizarEmpresaEnviada(kProtocoloArquivo1, 1, DataNula, "8581", 12.5, "", CnpjA));
  EXPECT_EQ(db.Contar("ZQMTBG15_ENVIO_EMPRESA WHERE NO_RAZAO_SOCIAL = 'EMPRESA A' AND CO_BARRAS_ENVIO_EMPRESA = "
                      "'8581' AND DT_RECOLHIMENTO_ENVIO_EMPRESA = '2024-04-10' AND VR_TOTAL_RECOLHIDO = 12.5"),
            1);
  auto r = p.EmpresasEnviadas(kProtocoloArquivo1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->QuantidadeRegistros(), 1);
  EXPECT_EQ(r->Campo("NU_INSCRICAO_ENVIO").AsInt64(), CnpjA);
}

// The workers join their employer on NU_ENVIO_EMPRESA, which the two tables
// number apart: each worker takes its employer's number when inserted, so every
// employer sums its own workers, in one file and across files.
TEST_F(ProtocoloTest, TotalsSumEachSentEmployersOwnWorkers) {
  TProtocolo p(db.Sessao());
  Empresa(p, kProtocoloArquivo1, CnpjA, {100.10, 200.20});
  Empresa(p, kProtocoloArquivo1, CnpjB, {5});
  Empresa(p, kProtocoloArquivo1, CnpjC, {0});  // workers without total
  Empresa(p, kProtocoloArquivo2, CnpjA, {7, 8});
  Empresa(p, kProtocoloArquivo2, CeiA, {});  // no workers: not touched
  ASSERT_TRUE(p.AtualizarEmpresaEnviada(kProtocoloArquivo2, 1, DataNula, "", 99, "", CeiA));
  EXPECT_EQ(db.Contar("ZQMTBG16_ENVIO_EMPREGADO T JOIN ZQMTBG15_ENVIO_EMPRESA E ON "
                      "E.NU_ENVIO_EMPRESA = T.NU_ENVIO_EMPRESA AND E.NU_IDENTIFICADOR_ARQUIVO = "
                      "T.NU_IDENTIFICADOR_ARQUIVO AND E.NU_INSCRICAO_ENVIO = T.NU_INSCRICAO_ENVIO"),
            6);

  p.Identificador = kProtocoloArquivo1;
  ASSERT_TRUE(p.RecalcularTotais());
  EXPECT_EQ(Total(kProtocoloArquivo1, CnpjA), "300.30");
  EXPECT_EQ(Total(kProtocoloArquivo1, CnpjB), "5.00");
  EXPECT_EQ(Total(kProtocoloArquivo1, CnpjC), "");
  EXPECT_EQ(Total(kProtocoloArquivo2, CnpjA), "");  // the other file is not recomputed
  p.Identificador = kProtocoloArquivo2;
  ASSERT_TRUE(p.RecalcularTotais());
  EXPECT_EQ(Total(kProtocoloArquivo2, CnpjA), "15.00");
  EXPECT_EQ(Total(kProtocoloArquivo2, CeiA), "99.00");
  EXPECT_EQ(Total(kProtocoloArquivo1, CnpjA), "300.30");

  auto r = p.TrabalhadoresEnviados(kProtocoloArquivo1, CnpjA);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->QuantidadeRegistros(), 2);
}

// A worker has no number to take before its employer is sent: refused.
TEST_F(ProtocoloTest, SentWorkerNeedsItsEmployerFirst) {
  TProtocolo p(db.Sessao());
  EXPECT_FALSE(p.IncluirEmpregadoEnviado(kProtocoloArquivo1, 1, CnpjA, PisA, 1, D(2, 1, 2000), "", 10, "", DataNula));
  EXPECT_TRUE(p.CodigoErro.empty());
  Empresa(p, kProtocoloArquivo2, CnpjA, {});  // the same employer in another file
  EXPECT_FALSE(p.IncluirEmpregadoEnviado(kProtocoloArquivo1, 1, CnpjA, PisA, 1, D(2, 1, 2000), "", 10, "", DataNula));
  EXPECT_EQ(db.Contar("ZQMTBG16_ENVIO_EMPREGADO"), 0);
}

TEST_F(ProtocoloTest, ProcessingDateMarksEverySentEmployerOfTheFile) {
  TProtocolo p(db.Sessao());
  Empresa(p, kProtocoloArquivo1, CnpjA, {});
  Empresa(p, kProtocoloArquivo1, CnpjB, {});
  Empresa(p, kProtocoloArquivo2, CnpjA, {});
  p.Identificador = kProtocoloArquivo1;
  ASSERT_TRUE(p.MarcarProcessamento(D(15, 4, 2024)));
  EXPECT_EQ(db.Contar("ZQMTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = '2024-04-15'"), 2);
}

TEST_F(ProtocoloTest, DeleteTakesEverythingTheFileCarries) {
  for (const auto& id : {kProtocoloArquivo1, kProtocoloArquivo2}) {
    ASSERT_TRUE(Protocolo(id)->Incluir());
    Linhas(id, {"00", "90"});
    TProtocolo p(db.Sessao());
    Empresa(p, id, CnpjA, {1, 2});
  }
  const auto restantes = [&](const std::string& id) {
    return Contar("ZQMTBG13_ARQUIVO", id) + Contar("ZQMTBG14_OCORRENCIA_GUIA", id) +
           Contar("ZQMTBG15_ENVIO_EMPRESA", id) + Contar("ZQMTBG16_ENVIO_EMPREGADO", id);
  };
  ASSERT_EQ(restantes(kProtocoloArquivo1), 6);

  // Inside the caller's transaction: its rollback brings everything back.
  db.Sessao().IniciarTransacao();
  EXPECT_TRUE(Protocolo(kProtocoloArquivo1)->Excluir());
  db.Sessao().DesfazerTransacao();
  EXPECT_EQ(restantes(kProtocoloArquivo1), 6);

  EXPECT_TRUE(Protocolo(kProtocoloArquivo1)->Excluir());
  EXPECT_EQ(restantes(kProtocoloArquivo1), 0);
  EXPECT_EQ(restantes(kProtocoloArquivo2), 6);
  EXPECT_FALSE(Protocolo(kProtocoloArquivo1)->Excluir());  // nothing left to delete
}
