// Inconsistency records: the insert with its catalogue check and field shaping,
// the separate transaction of the closing, deletion per file kind and listings.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/Inconsistencia.h"
#include "persistence/ComandoSQL.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

class InconsistenciaTest : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};
  TInconsistencia inc{db.Sessao()};

  void Preencher(int mensagem, int arquivo) {
    inc.Inicializar();
    inc.NumeroMensagem = mensagem;
    inc.NumeroArquivo = arquivo;
    inc.CodigoRegistro = "40";
    inc.LinhaErro = 12;
    inc.Conteudo = "PIS: 123";
    inc.Pis = "20000000013";
    inc.DataAdmissao = "25122020";
    inc.Categoria = "01";
    inc.NomeEmpregado = "JOANA D'ARC";
  }
};

TEST_F(InconsistenciaTest, MensagemForaDoCatalogoDa396ENaoGrava) {
  Preencher(9999, 1);
  EXPECT_EQ(inc.Gravar(), TInconsistencia::MensagemDesconhecida);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 0);
}

TEST_F(InconsistenciaTest, GravaCamposFormatadosEDevolveNaListagem) {
  Preencher(144, 1);
  inc.Conteudo = std::string(100, 'X');
  ASSERT_EQ(inc.Gravar(), TInconsistencia::GravacaoOk);
  Preencher(109, 1);
  inc.Conteudo = "CURTO";
  inc.LinhaErro = 0;
  inc.DataAdmissao = "00000000";
  ASSERT_EQ(inc.Gravar(), TInconsistencia::GravacaoOk);

  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE DE_CONTEUDO_CAMPO = '" + std::string(70, 'X') + "'"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE DE_CONTEUDO_CAMPO = 'CURTO" + std::string(65, ' ') +
                      "' AND CHAR_LENGTH(DE_CONTEUDO_CAMPO) = 70"),
            1);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_LINHA_ERRO IS NULL AND "
                      "DT_ADMISSAO_INCONSISTENCIA IS NULL"),
            1);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE DT_ADMISSAO_INCONSISTENCIA = '2020-12-25'"), 1);

  inc.ListarFolha();
  ASSERT_EQ(inc.QuantidadeRegistros(), 2);
  EXPECT_EQ(inc.NumeroMensagem, 144);  // recording order
  EXPECT_FALSE(inc.DescricaoMensagem.empty());
  EXPECT_EQ(inc.NomeEmpregado, "JOANA D'ARC");
  EXPECT_EQ(inc.LinhaErro, 12);
  inc.Proximo();
  EXPECT_EQ(inc.NumeroMensagem, 109);
}

TEST_F(InconsistenciaTest, LeOCatalogoUmaVezPorObjeto) {
  Preencher(144, 2);
  ASSERT_EQ(inc.Gravar(), TInconsistencia::GravacaoOk);
  const auto antes = db.Sessao().ContadorComandos();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(inc.Gravar(), TInconsistencia::GravacaoOk);
  EXPECT_EQ(db.Sessao().ContadorComandos() - antes, 5u);
}

TEST_F(InconsistenciaTest, ErroDoBancoEhAbsorvido) {
  Preencher(144, 1);
  inc.CodigoRegistro = "ABC";  // wider than the column
  EXPECT_EQ(inc.Gravar(), TInconsistencia::GravacaoFalhou);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 0);
}

TEST_F(InconsistenciaTest, ExcluirPorTipoSoApagaOTipo) {
  for (int tipo = 1; tipo <= 5; ++tipo) {
    Preencher(144, tipo);
    ASSERT_EQ(inc.Gravar(), TInconsistencia::GravacaoOk);
  }
  inc.NumeroArquivo = 1;
  ASSERT_TRUE(inc.ExcluirPorTipoArquivo());
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 4);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1"), 0);
  inc.Listar("");
  EXPECT_EQ(inc.QuantidadeRegistros(), 4);
}

TEST_F(InconsistenciaTest, FechamentoEmTransacaoPropriaSobreviveAoDesfazerDaSessao) {
  EXPECT_FALSE(inc.ListarFechamento());
  db.Sessao().IniciarTransacao();
  TComandoSQL comando(db.Sessao());
  comando.IniciarTransacao();
  ASSERT_TRUE(inc.GravarFechamento("FE0144", "1", "11222333000181", "RESP", "1", "98765432000198", "EMPRESA",
                                   "20000000013", "01022010", "01", "JOSE", &comando));
  comando.ConfirmarTransacao();
  db.Sessao().DesfazerTransacao();
  ASSERT_TRUE(inc.ListarFechamento());
  EXPECT_EQ(inc.NumeroMensagem, 144);
  EXPECT_EQ(inc.NumeroArquivo, 3);
  EXPECT_EQ(inc.CodigoRegistro, "");
  EXPECT_EQ(inc.InscricaoEmpresa, "98765432000198");
}

}  // namespace
