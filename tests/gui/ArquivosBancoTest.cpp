// The bank's answer files from the main window over the tree fixture and an
// imported generated payroll: each Carga command chooses its file through the
// file-choice port, runs its import in the progress window and shows its
// result; the processed-guides refusal offers the kind-5 listing; the protocol
// receipt is stored and handed to the guide consultation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <ctime>
#include <fstream>

#include "AmbienteJanelas.h"
#include "ArquivosBanco.h"
#include "ArvoreWidget.h"
#include "Comandos.h"
#include "ConfAtualSaldoRescisorio.h"
#include "ConsultaGuiasTotal.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "GradeMarcacao.h"
#include "ImportacaoFolha.h"
#include "Principal.h"
#include "amostras/FolhaLida.h"
#include "amostras/GeradorCargaSaldo.h"
#include "amostras/GeradorChaveIdentificacao.h"
#include "amostras/GeradorFolha.h"
#include "amostras/GeradorRetornoGuia.h"
#include "app/Global.h"
#include "domain/CargaDatasMovimento.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "support/CmsTeste.h"
#include "support/FechamentoAmostra.h"
#include "tree/IconeArvore.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

// Runs `passo` on the confirmation dialog once the balance load shows it (the
// progress window is modal before it); gives up after about ten seconds.
void QuandoConfirmacao(std::function<void(TfrmConfAtualSaldoRescisorio&)> passo, int tentativas = 1000) {
  // Each attempt copies `passo` and the remaining count into a fresh 10 ms timer, so the wait
  // keeps polling while the command below runs the progress window's and the dialog's modal loops;
  // once the count reaches zero nothing more is scheduled.
  QTimer::singleShot(10, [passo, tentativas] {
    auto* d = qobject_cast<TfrmConfAtualSaldoRescisorio*>(QApplication::activeModalWidget());
    if (d)
      passo(*d);
    else if (tentativas > 0)
      QuandoConfirmacao(passo, tentativas - 1);
  });
}

// Adds the payroll import and file writing to the program opened over the tree fixture; the
// tear-down also serves ProtocoloTest, which derives from it.
class ArquivosBancoTest : public teste::TesteEscolhaArquivo {
 protected:
  void TearDown() override {
    // ProtocoloTest points this global at a folder inside its own program folder; clearing it
    // keeps the next test from seeing a path left over from this one.
    global::PastaCertificados.clear();
    teste::TesteEscolhaArquivo::TearDown();
  }
  // The sample payroll of March 2024 imported through the main window.
  void ImportarFolha(TfrmPrincipal& janela) {
    // The edition of the same month the payroll is generated for is loaded first, so the import
    // runs against March 2024 index tables.
    teste::CarregarEdicaoExemplo(datas::CodificarData(2024, 3, 1));
    const TFolhaGerada f = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3));
    // The parsed payroll is kept because the balance and key file generators derive their
    // companies and links from it.
    folha = TFolhaLida::Ler(f.linhas);
    const fs::path arquivo = pasta / "TUVO.re";
    ASSERT_TRUE(f.Gravar(arquivo));
    ASSERT_TRUE(TImportacaoFolha::Importar(arquivo, janela, &janela));
    // Messages the import produced are dropped, so Codigos() in each test holds only what its own
    // command showed.
    mensageiro.Limpar();
  }
  fs::path Gravar(const std::vector<std::string>& linhas, const std::string& nome) {
    const fs::path arquivo = pasta / nome;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(GravarLinhas(linhas, arquivo.string()));
    return arquivo;
  }
  TFolhaLida folha;
};

TEST_F(ArquivosBancoTest, TheBalanceLoadStoresTheAccountsConsumesTheFileAndOffersTheConsultation) {
  TfrmPrincipal janela;
  ImportarFolha(janela);
  const TCargaGerada carga = TGeradorCargaSaldo::Gerar(folha, {});
  const fs::path arquivo = Gravar(carga.linhas, "SALDO.ZU");
  // The progress window is modal too: wait for the consultation above it.
  int consultas = 0;
  // The poll counts one consultation and then stops; 4000 tries of 5 ms allow about twenty
  // seconds, and tying the timer to `janela` drops it if the window goes away.
  std::function<void(int)> esperar = [&](int restantes) {
    QTimer::singleShot(5, &janela, [&, restantes] {
      if (auto* c = qobject_cast<TfrmConsultaSaldoCarregadoIS*>(QApplication::activeModalWidget())) {
        ++consultas;
        c->close();
      } else if (restantes > 0) {
        esperar(restantes - 1);
      }
    });
  };
  esperar(4000);
  // Answers are queued before the command because it runs synchronously, modal windows included;
  // the single Yes answers CT0076, the only message shown, which leads to the consultation counted
  // above.
  escolha.Responder(arquivo);
  mensageiro.Responder(ui::ResultadoSim);
  janela.ExecutarComando(Comando::CargaValorRescisorio);

  ASSERT_EQ(escolha.Pedidos().size(), 1u);
  EXPECT_EQ(escolha.Pedidos()[0].titulo, "Selecione o arquivo de Saldo Rescisório para importação");
  EXPECT_EQ(escolha.Pedidos()[0].pasta, pasta / "Arquivos" / "Saldo Rescisorio");
  EXPECT_EQ(Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), carga.contas);
  // A successful load deletes its file, while a refused one (next test) leaves it in place.
  EXPECT_FALSE(fs::exists(arquivo));
  EXPECT_EQ(Codigos(), std::vector<std::string>{"CT0076"});
  EXPECT_EQ(consultas, 1);
}

TEST_F(ArquivosBancoTest, ARefusedBalanceFileShowsItsCodeStoresNothingAndStays) {
  TfrmPrincipal janela;
  ImportarFolha(janela);
  TOpcoesCargaSaldo o;
  // A single injected fault is enough for the load to be refused as a whole.
  o.falhas = {FalhaCargaSaldo::SemEmpresa};
  const fs::path arquivo = Gravar(TGeradorCargaSaldo::Gerar(folha, o).linhas, "SALDO.ZU");
  escolha.Responder(arquivo);
  janela.ExecutarComando(Comando::CargaValorRescisorio);
  EXPECT_EQ(Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 0);
  EXPECT_TRUE(fs::exists(arquivo));
  ASSERT_EQ(Codigos().size(), 1u);
  // Any CT code other than the success message CT0076 counts as the refusal.
  EXPECT_EQ(Codigos()[0].substr(0, 2), "CT");
  EXPECT_NE(Codigos()[0], "CT0076");
}

// Accounts of a link in the movement wait for the confirmation: the checked
// link takes them and leaves the movement.
TEST_F(ArquivosBancoTest, TheConfirmedLinkTakesItsLoadedAccountsAndLeavesTheMovement) {
  TfrmPrincipal janela;
  ImportarFolha(janela);
  const auto& empresa = folha.empresas.front();
  const std::string vinculo = "NU_INSCRICAO = " + empresa.inscricao + " AND NU_PIS = " + empresa.vinculos.front().pis;
  // State 1 puts only the first link of the first employer into the movement; the tree is reloaded
  // so the window sees it, and the confirmation grid then lists exactly that one link.
  Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE " + vinculo);
  janela.RecarregarArvore();
  const TCargaGerada carga = TGeradorCargaSaldo::Gerar(folha, {});
  escolha.Responder(Gravar(carga.linhas, "SALDO.ZU"));
  int linhas = -1;
  // Registered before the command, since the confirmation dialog opens inside it; checking every
  // row and saving hands the link its accounts.
  QuandoConfirmacao([&](TfrmConfAtualSaldoRescisorio& d) {
    linhas = d.Grade()->Quantidade();
    d.SelecionarTodas()->click();
    d.BotaoSalvar()->click();
  });
  // The answers are consumed in the order the messages appear: the question first, then CT0076.
  mensageiro.Responder(ui::ResultadoSim);  // "Confirmar dados?"
  mensageiro.Responder(ui::ResultadoNao);  // CT0076
  janela.ExecutarComando(Comando::CargaValorRescisorio);
  EXPECT_EQ(linhas, 1);
  EXPECT_EQ(Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), carga.contas);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0 AND " + vinculo), 1);
  ASSERT_EQ(mensageiro.Mensagens().size(), 2u);
  EXPECT_EQ(mensageiro.Mensagens()[0].texto, "Confirmar dados?");
  // Index 1 is used because the first message is the plain question, whose first six characters
  // are no code.
  EXPECT_EQ(Codigos()[1], "CT0076");
}

// The refusal's question: Yes opens the listing of kind 5 through the main
// window's command, No says where to find it.
TEST_F(ArquivosBancoTest, ARefusedProcessedGuidesFileAsksWhetherToOpenTheInconsistencyListing) {
  TfrmPrincipal janela;
  int listagens = 0;
  // The listing command's flow is replaced by a counter, so a Yes is observed without opening the
  // listing window.
  janela.DefinirFluxo(Comando::InconsistenciaGuias, [&] { ++listagens; });
  // A one-line junk file is always refused, and it stays in place, so the loop can offer the same
  // path twice: Yes runs the listing, No adds 990476.
  const fs::path arquivo = Gravar({"lixo"}, "PROCESSADO.ZU");
  for (const int resposta : {ui::ResultadoSim, ui::ResultadoNao}) {
    escolha.Responder(arquivo);
    mensageiro.Responder(resposta);
    janela.ExecutarComando(Comando::CargaGuiasProcessadas);
  }
  EXPECT_EQ(escolha.Pedidos()[0].titulo, "Selecione o arquivo de Guias Processadas na Torvi para importação");
  EXPECT_EQ(escolha.Pedidos()[0].pasta, pasta / "Arquivos" / "Guia Processada");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"CT0209", "CT0209", "990476"}));
  EXPECT_EQ(listagens, 1);
  // The refusal itself recorded inconsistencies of file kind 5, which the listing reads.
  EXPECT_GT(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5"), 0);
}

TEST_F(ArquivosBancoTest, TheKeyFileIsStoredAndARefusedOneShows990385) {
  TfrmPrincipal janela;
  ImportarFolha(janela);
  escolha.Responder(Gravar(TGeradorChaveIdentificacao::Gerar(folha, {}).linhas, "CHAVE.ZU"));
  janela.ExecutarComando(Comando::CargaOcorrenciaChave);
  EXPECT_EQ(escolha.Pedidos()[0].pasta, pasta / "Arquivos" / "Arquivo de Ocorrencia");
  EXPECT_TRUE(Codigos().empty());
  // A valid key file stores one responsible row; the refused file below must leave that count at
  // 1.
  EXPECT_EQ(Contar("ZQMTBG19_RESPONSAVEL_HMLGO"), 1);

  TOpcoesChave o;
  o.falhas = {FalhaChave::SemCabecalho};
  escolha.Responder(Gravar(TGeradorChaveIdentificacao::Gerar(folha, o).linhas, "RUIM.ZU"));
  janela.ExecutarComando(Comando::CargaOcorrenciaChave);
  EXPECT_EQ(Codigos(), std::vector<std::string>{"990385"});
  EXPECT_EQ(Contar("ZQMTBG19_RESPONSAVEL_HMLGO"), 1);
}

// The bank's answer to a real closing: the command line imports the sample
// payroll of March 2024 into an empty program folder, opens the movement,
// marks every link and closes it; the main window then imports the processed
// guides and its tree shows every worker with its guide processed.
class GuiasProcessadasTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    // An empty program folder without the tree fixture, because the closing below fills it from
    // the sample payroll.
    AbrirPrograma(false);
    global::PastaPrograma = pasta;
    // Set here by hand, since this fixture derives from TesteJanelas and not from
    // TesteEscolhaArquivo.
    global::EscolhaArquivo = &escolha;
    const teste::TFechamentoAmostra f = teste::FecharAmostra(pasta);
    // An empty error string means the import, marking and closing all succeeded.
    ASSERT_EQ(f.erro, "");
    // The rescission lines feed the processed-guides generator in the test, and the link count is
    // the expected number of processed workers.
    rescisorio = f.rescisorio;
    trabalhadores = f.vinculos;
    // The session's movement dates are reloaded after the closing, before the main window is built
    // in the test.
    TCargaDatasMovimento::Recarregar(global::SessaoAtual());
  }

  teste::TEscolhaArquivoRoteiro escolha;
  std::vector<std::string> rescisorio;
  int trabalhadores = 0;
};

TEST_F(GuiasProcessadasTest, TheProcessedGuidesAreStoredAndTheTreeShowsTheirWorkersProcessed) {
  TfrmPrincipal janela;
  const fs::path arquivo = pasta / "PROCESSADO.ZU";
  ASSERT_TRUE(GravarLinhas(TGeradorRetornoGuia::Processado(rescisorio, {}).linhas, arquivo.string()));
  escolha.Responder(arquivo);
  janela.ExecutarComando(Comando::CargaGuiasProcessadas);
  EXPECT_TRUE(mensageiro.Mensagens().empty());
  // Every closed link reaches state 3 once its guide is processed.
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), trabalhadores);
  int processados = 0;
  for (TNoArvore n : janela.Arvore()->Todos())
    if (janela.Arvore()->Icone(n) == icone::TrabalhadorGuiaProcessada) ++processados;
  EXPECT_EQ(processados, trabalhadores);
}

class ProtocoloTest : public ArquivosBancoTest {
 protected:
  void SetUp() override {
    ArquivosBancoTest::SetUp();
    // A generated file of kind 3 with one guide under it, so the receipt's content_id names a file
    // that exists.
    Executar("INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO) VALUES ('" + kArquivo + "', 3)");
    Executar(
        "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
        "NU_INSCRICAO_GUIA) VALUES ('858100000019123456789010999999999997000000000019', '" +
        kArquivo + "', 1, 98765432000198)");
    // A trust folder holding the test authority's certificate; ArquivosBancoTest::TearDown clears
    // the global afterwards.
    global::PastaCertificados = pasta / "confianca";
    fs::create_directories(global::PastaCertificados);
    ac.GravarCertificado(global::PastaCertificados / "ac.pem");
  }
  fs::path Recibo(const std::string& rodape) {
    const fs::path arquivo = pasta / "recibo.xml";
    std::ofstream(arquivo, std::ios::binary) << "<receipt>" << rodape << "</receipt>";
    return arquivo;
  }
  // The footer repeats the file, protocol and date as elements next to the signature, and the
  // signed content must name the same values.
  std::string Rodape(const std::string& assinatura) {
    return "<footer><signature>" + assinatura + "</signature><content_id>" + kArquivo +
           "</content_id><protocol_id>PRT77</protocol_id><protocol_date>05/03/2024</protocol_date></footer>";
  }
  std::string Assinado() { return teste::AssinarCms(teste::ConteudoRecibo(kArquivo, "PRT77", "05/03/2024"), banco); }

  // Members are initialised in declaration order: `agora` must come before `ac` and `banco`, which
  // use it, and `kArquivo` before any use.
  const std::string kArquivo = "202403011030150001234567890123";
  const time_t agora = time(nullptr);
  // Both certificates are valid from one day (86400 s) before the fixture is built until one day
  // after.
  teste::TIdentidadeTeste ac = teste::TIdentidadeTeste::Autoridade("AC Teste", agora - 86400, agora + 86400);
  teste::TIdentidadeTeste banco = teste::TIdentidadeTeste::Assinante("Banco", ac, agora - 86400, agora + 86400);
};

TEST_F(ProtocoloTest, AStoredReceiptOpensTheGuideConsultationOfItsFile) {
  TfrmPrincipal janela;
  bool consultou = false;
  // Registered before the command, because the consultation opens modally inside it; closing it
  // lets exec() return.
  teste::QuandoModal([&](QWidget* w) {
    consultou = dynamic_cast<TfrmConsultaGuiasTotal*>(w) != nullptr;
    w->close();
  });
  escolha.Responder(Recibo(Rodape(Assinado())));
  janela.ExecutarComando(Comando::GuiasPorProtocolo);
  EXPECT_EQ(escolha.Pedidos()[0].titulo, "Selecione o arquivo de Protocolo");
  EXPECT_TRUE(Codigos().empty());
  EXPECT_TRUE(consultou);
  // Only a stored receipt writes the protocol onto the file's row.
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE CO_PROTOCOLO = 'PRT77'"), 1);
}

TEST_F(ProtocoloTest, RefusedReceiptsShowTheirErrorAndLeaveTheRegisterAlone) {
  const struct {
    std::string rodape;
    std::string codigo;
  } casos[] = {
      {"", "FE0385"},
      {Rodape(teste::AlterarAssinatura(Assinado())), "FE0491"},
      // The footer's values only as words of a signed text, not as its elements.
      {Rodape(teste::AssinarCms("recibo do arquivo " + kArquivo + " protocolo PRT77 de 05/03/2024", banco)), "FE0491"},
  };
  TfrmPrincipal janela;
  for (const auto& c : casos) {
    // Messages are cleared for each case, so Codigos() holds that case's single code.
    mensageiro.Limpar();
    escolha.Responder(Recibo(c.rodape));
    janela.ExecutarComando(Comando::GuiasPorProtocolo);
    EXPECT_EQ(Codigos(), std::vector<std::string>{c.codigo}) << c.codigo;
    EXPECT_EQ(mensageiro.Ultima().tipo, ui::TipoMensagem::Erro) << c.codigo;
  }
  // A receipt over the size limit is refused unread, saying so.
  mensageiro.Limpar();
  const fs::path grande = Recibo(Rodape(Assinado()));
  // 16 << 20 is 16,777,216 bytes, that is 16 MiB, and one byte more puts the file just over the
  // limit; the added bytes are zeros.
  fs::resize_file(grande, (uintmax_t{16} << 20) + 1);
  escolha.Responder(grande);
  janela.ExecutarComando(Comando::GuiasPorProtocolo);
  ASSERT_EQ(Codigos(), std::vector<std::string>{"FE0385"});
  EXPECT_NE(mensageiro.Ultima().texto.find("mais que o limite de 16 MiB"), std::string::npos)
      << mensageiro.Ultima().texto;
  // After all the refusals, the row inserted in SetUp still has no protocol.
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE CO_PROTOCOLO IS NULL"), 1);
}

}  // namespace
}  // namespace tuvo::gui
