// The generated-files control's flow: the files of the four listed kinds by
// generation date, the employers and workers each carried, writing a
// rescission file again (its new name on the register), deleting a file with
// everything under its identifier in one transaction, and the key search.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/flows/CenarioGuias.h"
#include "flows/ConsultaArquivosGerados.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "support/MensageiroRoteiro.h"

using namespace tuvo;
using namespace tuvo::teste;
using C = TCenarioGuias;

namespace {

// Members are built in declaration order, so db and msg exist before consulta takes db's session
// and msg. The constructor body then seeds the scenario, which gives every test, including each
// search case, a freshly seeded database.
class ConsultaArquivosGeradosTest : public ::testing::Test {
 protected:
  ConsultaArquivosGeradosTest() : db(NomeTesteAtual()), consulta(db.Sessao(), msg) { cenario.Inserir(db); }

  // Counts the rows of one table under a file identifier. id is spliced into the literal as it
  // stands, so only the scenario's identifiers are passed here.
  int Sob(const std::string& tabela, const std::string& id) {
    return db.Contar(tabela + " WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'");
  }
  // Everything registered under the identifier.
  int TudoDoArquivo(const std::string& id) {
    // Worker guide rows have no identifier, so they are counted through their totalizing guide's
    // barcode. Once those guides are gone the rows no longer count, which is why the delete test
    // also counts the worker table directly.
    return Sob("ZQMTBG13_ARQUIVO", id) + Sob("ZQMTBG14_OCORRENCIA_GUIA", id) + Sob("ZQMTBG15_ENVIO_EMPRESA", id) +
           Sob("ZQMTBG16_ENVIO_EMPREGADO", id) + Sob("ZQMTBG08_GUIA_TOTALIZADORA", id) +
           db.Contar(
               "ZQMTBG09_GUIA_INDIVIDUAL IND WHERE EXISTS (SELECT 1 FROM ZQMTBG08_GUIA_TOTALIZADORA TOT WHERE "
               "TOT.CO_BARRAS = IND.CO_BARRAS AND TOT.NU_IDENTIFICADOR_ARQUIVO = '" +
               id + "')");
  }

  TBancoTeste db;
  TCenarioGuias cenario;
  TMensageiroRoteiro msg;
  TConsultaArquivosGerados consulta;
};

// Only kinds 3, 9, 6 and 7 are listed, in ascending generation time, and the kind 5 return file is
// absent. The fourth entry is the resend file, which was seeded with served S and valid N.
TEST_F(ConsultaArquivosGeradosTest, ListsTheFourKindsByGenerationDate) {
  const auto arquivos = consulta.Arquivos();
  ASSERT_TRUE(arquivos);
  std::vector<std::string> ids;
  for (const auto& a : *arquivos) ids.push_back(a.Identificador);
  EXPECT_EQ(ids,
            (std::vector<std::string>{C::ArqReconhecido, C::ArqSemProtocolo, C::ArqPago, C::ArqReenvio, C::ArqSaldo}));
  EXPECT_EQ((*arquivos)[0].Descricao, "Arquivo Rescisório");
  EXPECT_EQ((*arquivos)[0].Protocolo, C::Protocolo);
  EXPECT_EQ((*arquivos)[3].Valido, "N");
  EXPECT_EQ((*arquivos)[3].Atendido, "S");
}

// The single BETA row carries 1534.66, the sum of its two guides. Workers come ordered by PIS, so
// BRUNO precedes ANA. The resend file has an employer row but no workers.
TEST_F(ConsultaArquivosGeradosTest, EmployersAndWorkersOfAFile) {
  const auto empresas = consulta.Empresas(C::ArqReconhecido);
  ASSERT_TRUE(empresas);
  ASSERT_EQ(empresas->size(), 1u);
  EXPECT_EQ((*empresas)[0].InscricaoFormatada(), "98.765.432/0001-98");
  EXPECT_DOUBLE_EQ((*empresas)[0].Total, 1534.66);
  EXPECT_EQ((*empresas)[0].DataRecolhimento, D(15, 3, 2024));
  const auto trabalhadores = consulta.Trabalhadores(C::ArqReconhecido, CnpjB);
  ASSERT_TRUE(trabalhadores);
  ASSERT_EQ(trabalhadores->size(), 2u);
  EXPECT_EQ((*trabalhadores)[0].Pis, PisB);  // by PIS
  EXPECT_EQ((*trabalhadores)[1].Nome, "ANA LIMA");
  EXPECT_TRUE(consulta.Trabalhadores(C::ArqReenvio, CnpjB)->empty());
}

TEST_F(ConsultaArquivosGeradosTest, DeletingAFileTakesEverythingUnderItsIdentifier) {
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = consulta.Excluir(C::ArqReconhecido);
  EXPECT_TRUE(r.Feito());
  EXPECT_EQ(r.codigo, "AE0068");
  EXPECT_EQ(msg.Mensagens().front().botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(TudoDoArquivo(C::ArqReconhecido), 0);
  // Of the four seeded worker guide rows, three belong to the acknowledged file's two guides, so
  // one remains.
  EXPECT_EQ(db.Contar("ZQMTBG09_GUIA_INDIVIDUAL"), 1);  // GAMA's guide stays
  EXPECT_GT(TudoDoArquivo(C::ArqSemProtocolo), 0);
}

// Without a scripted answer the confirmation is not yes, and an identifier containing quotes is
// refused as not found. Under the trigger, the equal counts before and after show that rows
// removed before the failure are restored.
TEST_F(ConsultaArquivosGeradosTest, ADeleteNotConfirmedOrFailingLeavesEverything) {
  const int antes = TudoDoArquivo(C::ArqReconhecido);
  EXPECT_EQ(consulta.Excluir(C::ArqReconhecido).desfecho, DesfechoFormulario::NaoConfirmado);
  EXPECT_EQ(consulta.Excluir("1' OR '1'='1").codigo, "AE0092");

  // The register's row cannot go: the guides already deleted come back.
  db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  db.Executar("CREATE TRIGGER T_TESTE_FALHA FOR ZQMTBG13_ARQUIVO BEFORE DELETE AS BEGIN EXCEPTION E_TESTE_FALHA; END");
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = consulta.Excluir(C::ArqReconhecido);
  EXPECT_EQ(r.codigo, "AE0258");
  EXPECT_EQ(r.desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(TudoDoArquivo(C::ArqReconhecido), antes);
}

// Salvar asks for a path, writes the stored lines there, reports the path through nome and records
// it as NM_ARQUIVO.
TEST_F(ConsultaArquivosGeradosTest, SavingAgainWritesTheFileAndRecordsItsName) {
  TEscolhaArquivoRoteiro escolha;
  const std::filesystem::path destino = db.Pasta() / "de-novo.ZUT";
  escolha.Responder(destino);
  std::filesystem::path nome;
  const TResultadoFormulario r = consulta.Salvar(C::ArqReconhecido, escolha, &nome);
  ASSERT_TRUE(r.Feito()) << r.codigo;
  EXPECT_EQ(r.codigo, "AE0485");
  EXPECT_NE(msg.Ultima().texto.find("salvo"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(destino));
  EXPECT_EQ(nome, destino);
  EXPECT_EQ(Texto(db,
                  "SELECT NM_ARQUIVO FROM ZQMTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '" +
                      std::string(C::ArqReconhecido) + "'",
                  "NM_ARQUIVO"),
            destino.string());
}

// A file without stored lines is refused before any path is asked for, so nothing is written.
TEST_F(ConsultaArquivosGeradosTest, AFileWithoutStoredLinesIsNotSaved) {
  TEscolhaArquivoRoteiro escolha;
  escolha.Responder(db.Pasta() / "nada.ZUT");
  const TResultadoFormulario r = consulta.Salvar(C::ArqSemProtocolo, escolha);
  EXPECT_EQ(r.codigo, "AE0306");
  EXPECT_TRUE(escolha.Pedidos().empty());  // nothing asked
  EXPECT_FALSE(std::filesystem::exists(db.Pasta() / "nada.ZUT"));
}

// codigo is the expected message code; it is empty when the search finds files or quietly finds
// none.
struct TCasoBusca {
  const char* nome;
  std::string chave;
  std::vector<std::string> arquivos;
  const char* codigo;
};

class BuscaArquivos : public ConsultaArquivosGeradosTest, public ::testing::WithParamInterface<TCasoBusca> {};

TEST_P(BuscaArquivos, AKeyResolvesToTheListedFilesThatCarryIt) {
  const TCasoBusca& c = GetParam();
  const auto busca = consulta.Localizar(c.chave);
  std::vector<std::string> ids;
  for (const auto& a : busca.arquivos) ids.push_back(a.Identificador);
  EXPECT_EQ(ids, c.arquivos);
  EXPECT_EQ(busca.codigo, c.codigo);
}

// The protocol key is cut at the first blank. The formatted inscription matches the three files
// with BETA sending rows, and the PIS case expects exactly the files holding CARLA's sending
// worker rows. A protocol found only on the unlisted kind gives AE0348. Unmatched, quoted,
// non-numeric or overlong keys give AE0092, and a name key matches no file and shows no message.
INSTANTIATE_TEST_SUITE_P(
    Casos, BuscaArquivos,
    ::testing::Values(
        TCasoBusca{"protocol", std::string("PROTOCOLO-") + C::Protocolo, {C::ArqReconhecido}, ""},
        TCasoBusca{"protocol_cut_at_a_blank", std::string("PROTOCOLO-") + C::Protocolo + " X", {C::ArqReconhecido}, ""},
        // By kind description: rescission, paid rescission, resend request.
        TCasoBusca{"inscription", "INSCRICAO-98.765.432/0001-98", {C::ArqReconhecido, C::ArqPago, C::ArqReenvio}, ""},
        TCasoBusca{"pis", "PIS/PASEP-10111111118", {C::ArqSemProtocolo, C::ArqSaldo}, ""},
        TCasoBusca{"only_an_unlisted_kind", "PROTOCOLO-RETORNO00000000000000000000000000", {}, "AE0348"},
        TCasoBusca{"nothing", "PROTOCOLO-NAOEXISTE", {}, "AE0092"},
        TCasoBusca{"quote_and_percent", "PROTOCOLO-' OR '1'='1%", {}, "AE0092"},
        TCasoBusca{"letters_for_a_pis", "PIS/PASEP-12A", {}, "AE0092"},
        TCasoBusca{"long_paste", "INSCRICAO-" + std::string(400, '9'), {}, "AE0092"},
        TCasoBusca{"a_name_is_not_a_file_key", "RAZAO-BETA", {}, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
