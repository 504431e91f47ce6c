// The guide consultation and generated-files control screenshots: rows of
// generated files of the four listed kinds and of guides (processed and not)
// are added to the captures' own program folder over the tree fixture's
// companies, then each window and tab is saved.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <string>

#include "ArquivosEnviadosTv.h"
#include "ConsultaGuiasTotal.h"
#include "DialogoMensagem.h"
#include "GradeMarcacao.h"
#include "SelecaoArqEnvio.h"
#include "SelecaoConsultaGuias.h"
#include "SelecaoGuias.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {

// Statements run in this order by CapturarConsultasGuias: five ZQMTBG13 file rows with NU_ARQUIVO
// values 3, 3, 9, 6 and 7, which is four distinct kinds, then guide, per-file company and per-file
// worker rows that point back to file identifiers and barcodes inserted above them. Some file rows
// leave out CO_PROTOCOLO or the validity flags, so the list mixes files with and without a
// protocol.
const char* const kLinhas[] = {
    "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO, "
    "NM_ARQUIVO, DT_GERACAO_ARQUIVO, IC_ARQUIVO_VALIDO, IC_ARQUIVO_ATENDIDO) VALUES "
    "('202403011030150001234567890001', 'A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6', '2024-03-04 09:00:00', 3, "
    "'C:\\TUVO\\Arquivos\\Guia Rescisoria\\GuiaTUVO.ZUT', '2024-03-01 10:30:15', 'S', 'S')",
    "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO) VALUES "
    "('202403081115420009876543210002', 3, 'C:\\TUVO\\Arquivos\\Guia Rescisoria\\GuiaTUVO-marco.ZUT', "
    "'2024-03-08 11:15:42')",
    "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO, "
    "NM_ARQUIVO, DT_GERACAO_ARQUIVO) VALUES ('202403121400000001111111110003', "
    "'F0E1D2C3B4A5968778695A4B3C2D1E0F', '2024-03-13 08:00:00', 9, 'C:\\TUVO\\Arquivos\\Retorno\\GuiasPagas.ZU', "
    "'2024-03-12 14:00:00')",
    "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO, "
    "IC_ARQUIVO_VALIDO, IC_ARQUIVO_ATENDIDO) VALUES ('202403150900000002222222220004', 6, "
    "'C:\\TUVO\\Arquivos\\Reenvio\\Reenvio.ZUT', '2024-03-15 09:00:00', 'N', 'S')",
    "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO) VALUES "
    "('202403200800000003333333330005', 7, 'C:\\TUVO\\Arquivos\\Saldo\\SolicitacaoIS.ZUT', '2024-03-20 08:00:00')",
    // Guides: the closed company's processed guide, the school's guide for payment.
    "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
    "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES "
    "('858100000019607011900001040000000000000000000019', '202403011030150001234567890001', 1, 60701190000104, "
    "'OFICINA SAO JORGE ME', '2024-03-10', '2024-03-11', '2024-03-12', 5321.77)",
    "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
    "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, VR_TOTAL_RECOLHIDO) VALUES "
    "('858200000027330001670001010000000000000000000027', '202403011030150001234567890001', 1, 33000167000101, "
    "'ESCOLA ABC', '2024-03-10', 2840.15)",
    "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
    "NO_EMPREGADO, VR_DEPOSITO_RESCISAO, VR_JAM_RESCISAO, VR_DEPOSITO_MULTA_RESCISORIA) VALUES "
    "('858100000019607011900001040000000000000000000019', 12055667788, '2018-08-08', 1, 'PEDRO HENRIQUE ALVES', "
    "1200.00, 21.77, 4100.00)",
    "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
    "NO_EMPREGADO, VR_DEPOSITO_RESCISAO, VR_DEPOSITO_MULTA_RESCISORIA) VALUES "
    "('858200000027330001670001010000000000000000000027', 12066778899, '2019-02-11', 1, 'ZULMIRA COSTA', 640.15, "
    "2200.00)",
    // What each file carried.
    "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
    "NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA, DT_PROCESSAMENTO) "
    "VALUES ('202403011030150001234567890001', 1, 60701190000104, 'OFICINA SAO JORGE ME', 5321.77, "
    "'858100000019607011900001040000000000000000000019', '2024-03-10', '2024-03-12')",
    "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
    "NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES "
    "('202403011030150001234567890001', 1, 33000167000101, 'ESCOLA ABC', 2840.15, "
    "'858200000027330001670001010000000000000000000027', '2024-03-10')",
    "INSERT INTO ZQMTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
    "NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO) VALUES "
    "('202403011030150001234567890001', 1, 60701190000104, 12055667788, 1, '2018-08-08', 'PEDRO HENRIQUE ALVES', "
    "5321.77)",
    "INSERT INTO ZQMTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
    "NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO) VALUES "
    "('202403011030150001234567890001', 1, 33000167000101, 12066778899, 1, '2019-02-11', 'ZULMIRA COSTA', 2840.15)",
    "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
    "NO_RAZAO_SOCIAL, CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES "
    "('202403150900000002222222220004', 1, 60701190000104, 'OFICINA SAO JORGE ME', "
    "'858100000019607011900001040000000000000000000019', '2024-03-10')",
    "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
    "NO_RAZAO_SOCIAL) VALUES ('202403200800000003333333330005', 1, 45723174000110, 'MERCADO BOA VISTA LTDA')",
};

}  // namespace

// Seeds the rows, then builds one window at a time, shows it, hands it to salvar with the
// capture's name and hides it. Each window lives in its own braces, so it is destroyed before the
// next one is built and only one is on screen at a time. Where a window changes view between
// captures, salvar gets the same widget more than once.
void CapturarConsultasGuias(QWidget* pai, void (*salvar)(QWidget*, const char*)) {
  TIbxUtils& sessao = global::SessaoAtual();
  // Every call inserts the rows again into the current session's database; nothing here checks
  // whether they already exist.
  for (const char* sql : kLinhas) sessao.ExecutarSQL(sql);

  {
    // The filter form takes no session, so it is captured with nothing loaded.
    TfrmSelecaoGuias filtro(pai);
    filtro.show();
    salvar(&filtro, "guias-filtro");
    filtro.hide();
  }
  {
    // The empty consultation right after a closing: the offer of the protocol import.
    ui::TPedidoMensagem pedido;
    pedido.tipo = ui::TipoMensagem::Confirmacao;
    // The title is derived from the type, so it matches the confirmation kind set just above.
    pedido.titulo = ui::TituloTipo(pedido.tipo);
    // The text comes from the message catalogue entry "ZU0540" with both argument lists empty;
    // only the first element of the pair that MontarMensagem returns is used.
    pedido.texto = TMensagensCatalogo(sessao, *global::Mensageiro).MontarMensagem("ZU0540", pedido.tipo, {}, {}).first;
    pedido.botoes = ui::BotoesSimNao;
    TfrmMensagem mensagem(pedido, pai);
    mensagem.show();
    salvar(&mensagem, "guias-aguardam-protocolo");
    mensagem.hide();
  }
  {
    // Escape on a form with typed data.
    TfrmMensagem mensagem(ui::PerguntaSimNao("Descartar os dados digitados?", ui::BotaoNao), pai);
    mensagem.show();
    salvar(&mensagem, "formulario-descartar");
    mensagem.hide();
  }
  {
    // Carregar runs before show, so the grid already holds the seeded guides when the first
    // capture is taken.
    TfrmConsultaGuiasTotal consulta(sessao, *global::Mensageiro, ModoConsultaGuias::Todas, pai);
    consulta.Carregar();
    consulta.show();
    salvar(&consulta, "guias-consulta-empresa");
    // The same window switches to the workers' view and is captured again without reloading.
    consulta.MostrarTrabalhadores();
    salvar(&consulta, "guias-consulta-trabalhador");
    consulta.hide();
  }
  {
    // The guide selection uses the same session, messenger and mode as the consultation above, and
    // is loaded before it is shown.
    TfrmSelecaoConsultaGuias selecao(sessao, *global::Mensageiro, ModoConsultaGuias::Todas, pai);
    selecao.Carregar();
    selecao.show();
    salvar(&selecao, "guias-selecao");
    selecao.hide();
  }
  {
    // The generated-files control also takes the program's file chooser; after Carregar, the list
    // capture shows the seeded file rows.
    TfrmArquivosEnviadosTv controle(sessao, *global::Mensageiro, *global::EscolhaArquivo, pai);
    controle.Carregar();
    controle.show();
    salvar(&controle, "arquivos-gerados-lista");
    // Grid row 0 is marked before details are opened, so the companies and workers captures that
    // follow belong to that row.
    controle.GradeArquivos()->MarcarSomente(0);
    controle.AbrirDetalhes();
    salvar(&controle, "arquivos-gerados-empresas");
    controle.AbrirTrabalhadores();
    salvar(&controle, "arquivos-gerados-trabalhadores");
    // Back on the list, row 3 is marked and its details are opened for the resend capture.
    controle.VoltarLista();
    controle.GradeArquivos()->MarcarSomente(3);
    controle.AbrirDetalhes();
    salvar(&controle, "arquivos-gerados-reenvio");
    controle.hide();
    // The selection dialog gets the files from a query of its own; when Arquivos() yields nothing,
    // the last capture is skipped and the function still returns normally.
    const auto arquivos = TConsultaArquivosGerados(sessao, *global::Mensageiro).Arquivos();
    if (arquivos) {
      TfrmSelecaoArqEnvio selecao(*arquivos, pai);
      selecao.show();
      salvar(&selecao, "arquivos-gerados-selecao");
      selecao.hide();
    }
  }
}

}  // namespace tuvo::gui
