// tuvo-capturas: starts the desktop program on a program folder (made when
// missing, filled from an SQL fixture when given) and, instead of waiting for a
// user, saves PNG pictures of its windows: the main window on both tabs, a
// message dialog, the about box, the payroll file dialog, the first-run wizard
// (also with its responsible form), the worker form editing on both pages and
// its account choice, the import progress window, the simulation screen and its
// worker detail screen (over the sample index edition of April 2024, paid on
// 10/04/2024), the closing's declaration and its progress window, the refused
// bank file's question, the balance-update confirmation, the maintenance
// windows, the key-entry dialogs, the company selection, the complementary
// data form (with complements, its entry dialog, and a closed worker), the
// consultation and request windows of the guides, files, balances and keys, and the
// reports: the preview on a guide, the guide's page, a receipt page and four
// listings.
//
// With --guia, the pictures the user's guide shows are also saved there, small.
//
//   tuvo-capturas --dir PASTA --saida PASTA_PNG [--fixture ARQUIVO.sql] [--guia PASTA_GUIA]
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

#include "AdicionarCompetencia.h"
#include "AplicacaoQt.h"
#include "ArvoreWidget.h"
#include "Backup.h"
#include "CaminhosEntrada.h"
#include "ConfAtualSaldoRescisorio.h"
#include "DadosComplementares.h"
#include "Declaracao.h"
#include "DetalhesRecolEmp.h"
#include "DialogoArquivoFolha.h"
#include "DialogoEscolhaArquivo.h"
#include "DialogoMensagem.h"
#include "DocumentoRelatorio.h"
#include "Entrada.h"
#include "FramePadrao.h"
#include "Funcionarios.h"
#include "GradeMarcacao.h"
#include "ImportInstConsig.h"
#include "ImportacaoIndice.h"
#include "InicializacaoJanelas.h"
#include "LocalizaEmpresa.h"
#include "LocalizaProtocolo.h"
#include "LocalizaTrabalhador.h"
#include "Localizar.h"
#include "Principal.h"
#include "ProgImporta.h"
#include "QReportPreview.h"
#include "RestaurarBackup.h"
#include "SaldoRecisorio.h"
#include "SelecaoEmpresa.h"
#include "SimulaMovimento.h"
#include "Sobre.h"
#include "amostras/EdicaoExemplo.h"
#include "amostras/PastaExemplo.h"
#include "app/Global.h"
#include "app/PastaPrograma.h"
#include "base/Texto.h"
#include "domain/EdicaoIndices.h"
#include "domain/Empresa.h"
#include "files/ArqCargaSaldo.h"
#include "flows/EscolhaSaldo.h"
#include "flows/FluxoComplemento.h"
#include "maintenance/TarefaImportacaoIndice.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelAlteracaoCadastral.h"
#include "reports/RelEmpresas.h"
#include "reports/RelGuiaTotalizadora.h"
#include "reports/RelInconsistencia.h"
#include "reports/RelTrabalhadores.h"

namespace tuvo::gui {
// The guide and generated-file windows (CapturasGuias.cpp).
void CapturarConsultasGuias(QWidget* pai, void (*salvar)(QWidget*, const char*));
}  // namespace tuvo::gui

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::gui;
using U = TUtilitarios;

namespace tuvo::gui {
// The balance road's windows (CapturasConsultas.cpp).
void CapturarConsultas(TfrmPrincipal& janela, const QString& pasta);
// The small copy a picture of the user's guide keeps (with --guia).
void SalvarParaGuia(const QPixmap& captura, const char* nome);
}  // namespace tuvo::gui

namespace {

QString saida;
// With --guia: where the user's guide's pictures go (docs/ajuda/imagens).
QString guia;

// The pictures the user's guide shows, saved small: at most 720 pixels wide,
// in 256 colours.
const char* const kImagensGuia[] = {"assistente",
                                    "dialogo-arquivo-folha",
                                    "progresso-importacao",
                                    "principal-cadastro-responsavel",
                                    "principal-cadastro-empresa",
                                    "principal-cadastro-trabalhador",
                                    "principal-cadastro-trabalhador-edicao",
                                    "principal-movimento-abertura",
                                    "simulacao-empresas",
                                    "fechamento-declaracao",
                                    "localizar",
                                    "solicitacao-saldo-trabalhadores",
                                    "reenvio-guias-processadas",
                                    "relatorio-previa-guia"};

void GuardarParaGuia(const QPixmap& captura, const char* nome) {
  if (guia.isEmpty() || std::none_of(std::begin(kImagensGuia), std::end(kImagensGuia),
                                     [nome](const char* n) { return std::string_view(n) == nome; }))
    return;
  QImage imagem = captura.toImage();
  if (imagem.width() > 720) imagem = imagem.scaledToWidth(720, Qt::SmoothTransformation);
  imagem = imagem.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  const QString arquivo = QDir(guia).filePath(QString::fromLatin1(nome) + QStringLiteral(".png"));
  if (!imagem.save(arquivo, "PNG", 0)) std::cerr << "não foi possível gravar " << arquivo.toStdString() << "\n";
  std::cout << arquivo.toStdString() << "\n";
}

void Esperar() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Salvar(QWidget* w, const char* nome) {
  Esperar();
  const QString arquivo = QDir(saida).filePath(QString::fromLatin1(nome) + QStringLiteral(".png"));
  const QPixmap captura = w->grab();
  if (!captura.save(arquivo)) std::cerr << "não foi possível gravar " << arquivo.toStdString() << "\n";
  std::cout << arquivo.toStdString() << "\n";
  GuardarParaGuia(captura, nome);
}

// ------------------------------------------------------------- reports

// The guide of the reports' pictures: an employer inscription of its own, so
// that the other pictures' guides never meet it.
constexpr int64_t kInscricaoGuiaCapturas = 19131243000197;

std::string LinhaGuiaCapturas() {
  return U::LinhaDigitavel(U::CodigoBarrasGuia(kInscricaoGuiaCapturas, datas::CodificarData(2024, 4, 15), 3456.78,
                                               datas::CodificarData(2024, 4, 10) + datas::CodificarHora(9, 30, 0)));
}

// The rows the reports' pictures print: a settled guide with two workers, and
// a payroll import's inconsistencies, and cadastral changes.
void IncluirLinhasRelatorios(TIbxUtils& s) {
  const std::string linha = U::SQLTexto(LinhaGuiaCapturas());
  s.ExecutarSQL(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
      "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NU_CEP, "
      "SG_UF_GUIA_TOTALIZADORA, NU_FPAS_GUIA, NU_SIMPLES_GUIA, NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, DT_RECOLHIMENTO, "
      "DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES (" +
      linha +
      ", '202404100930000001913124300019', 1, 19131243000197, 'OFICINA CAPTURAS LTDA', 'RUA DAS FLORES 100', "
      "'CENTRO', 'CAMPINAS', 19, 32345678, 13010000, 'SP', 515, 1, 4520001, 1, 3456, '2024-04-15', '2024-04-12', "
      "'2024-04-13', 3456.78)");
  const char* trabalhadores[][3] = {{"12011223344", "ANA CAPTURA SOUZA", "'2015-02-01'"},
                                    {"12022334455", "BRUNO CAPTURA LIMA", "'2010-06-10'"}};
  for (const auto& t : trabalhadores)
    s.ExecutarSQL(
        "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
        "NO_EMPREGADO, DT_NASCIMENTO, NU_CTPS, NU_SERIE_CTPS, DT_OPCAO, DT_MOVIMENTACAO, CO_MOVIMENTACAO_GUIA, "
        "IC_AVISO_PREVIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
        "VR_MULTA_RESCISORIA, VR_DEPOSITO_RESCISAO, VR_JAM_RESCISAO, VR_MULTA_RESCISAO, VR_DEPOSITO_AVISO_PREVIO, "
        "VR_DEPOSITO_MULTA_RESCISORIA) VALUES (" +
        linha + ", " + t[0] + ", " + t[2] + ", 1, '" + t[1] + "', '1985-03-12', '1234567', '00123', " + t[2] +
        ", '2024-03-28', 'I1', 2, 2100.00, 1400.00, 2100.00, 1500.00, 112.00, 0.35, 11.20, 168.00, 1105.34)");
  struct {
    int arquivo, mensagem, linha;
    const char *registro, *conteudo, *pis, *nome;
  } const inconsistencias[] = {
      {1, 93, 12, "10", "JOAO  DA SILVA", "12011223344", "JOAO  DA SILVA"},
      {1, 372, 13, "40", "032024", "12022334455", "BRUNO CAPTURA LIMA"},
      {1, 201, 14, "43", "30/12/1899", "12066778899", "CARLA CAPTURA DIAS"},
  };
  int numero = 900000;
  for (const auto& i : inconsistencias)
    s.ExecutarSQL(
        "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, CO_REGISTRO, "
        "NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, "
        "NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
        "CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES (" +
        std::to_string(++numero) + ", " + std::to_string(i.mensagem) + ", " + std::to_string(i.arquivo) + ", " +
        U::SQLTexto(i.registro) + ", " + std::to_string(i.linha) + ", " + U::SQLTexto(i.conteudo) +
        ", '1', '19131243000197', 'OFICINA CAPTURAS LTDA', '1', '19131243000197', 'OFICINA CAPTURAS LTDA', '" + i.pis +
        "', '2015-02-01', '1', '" + i.nome + "')");
  // Two confirmed cadastral changes of the fixture's workers.
  const char* alteracoes[][4] = {{"12022334455", "'2010-06-10'", "1", "JOSE C LIMA"},
                                 {"12011223344", "'2015-02-01'", "2", "15/03/1985"}};
  for (const auto& a : alteracoes)
    s.ExecutarSQL(
        "INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPRESA_TORVI_ALT_CADASTRAL, "
        "NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES (1, 45723174000110, " +
        std::string(a[0]) + ", 1, " + a[1] + ", " + a[2] + ", '" + a[3] + "', 'S', 9001, 7001)");
}

// A report page as a picture at 100 dpi on white.
void SalvarPagina(const relatorios::TDocumentoRelatorio& documento, int indice, const char* nome) {
  constexpr double kDpi = 100;
  const QSizeF mm(documento.Relatorio().LarguraPagina(), documento.Relatorio().AlturaPagina());
  QImage imagem((mm * kDpi / 25.4).toSize(), QImage::Format_RGB32);
  imagem.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254));
  imagem.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254));
  imagem.fill(Qt::white);
  {
    QPainter p(&imagem);
    documento.DesenharPagina(p, indice);
  }
  const QString arquivo = QDir(saida).filePath(QString::fromLatin1(nome) + QStringLiteral(".png"));
  if (!imagem.save(arquivo)) std::cerr << "não foi possível gravar " << arquivo.toStdString() << "\n";
  std::cout << arquivo.toStdString() << "\n";
}

// The preview on the guide, the guide's page, a receipt page and four listings
// (workers, companies, a payroll import's inconsistencies, cadastral changes).
void CapturarRelatorios(QWidget& janela) {
  TIbxUtils& sessao = global::SessaoAtual();
  TEmissao emissao;
  emissao.momento = datas::CodificarData(2024, 4, 10) + datas::CodificarHora(14, 15, 16);
  emissao.versao = TMensagensCatalogo(sessao, *global::Mensageiro).VersaoSistema(true);
  auto salvar = [](SituacaoRelatorio situacao, TRelatorio& relatorio, const char* nome) {
    if (situacao != SituacaoRelatorio::Pronto) {
      std::cerr << "sem dados para " << nome << "\n";
      return;
    }
    const relatorios::TDocumentoRelatorio documento(relatorio);
    SalvarPagina(documento, 0, nome);
  };

  TRelGuiaTotalizadora guia(sessao);
  const auto situacaoGuia = guia.Montar(guia.EntradasDe({LinhaGuiaCapturas()}), {}, emissao);
  salvar(situacaoGuia, guia.Relatorio(), "relatorio-guia");
  if (situacaoGuia == SituacaoRelatorio::Pronto) {
    TQReportPreview previa(guia.Relatorio(), &janela, 50);
    previa.resize(900, 700);
    previa.show();
    Salvar(&previa, "relatorio-previa-guia");
    previa.hide();
  }
  TREL_Padrao_Recolhimento recibo(sessao);
  salvar(recibo.Montar(LinhaGuiaCapturas(), std::nullopt, std::nullopt, emissao), recibo.Relatorio(),
         "relatorio-recibo");
  TRelTrabalhadores trabalhadores(sessao, {}, true);
  salvar(trabalhadores.Montar(OrdemTrabalhadores::Nome, OrdemEmpresas::RazaoSocial, emissao), trabalhadores.Relatorio(),
         "relatorio-trabalhadores");
  TRelEmpresas empresas(sessao);
  salvar(empresas.Montar(emissao), empresas.Relatorio(), "relatorio-empresas");
  TRelInconsistencia carga(sessao);
  salvar(carga.Montar(1, emissao), carga.Relatorio(), "relatorio-inconsistencias-folha");
  TRelAlteracaoCadastral alteracoes(sessao);
  salvar(alteracoes.Montar(emissao), alteracoes.Relatorio(), "relatorio-alteracoes-cadastrais");
}

// The first node whose text is the given one, searched in the order shown.
TNoArvore Achar(TArvoreWidget& a, const std::string& texto) {
  for (TNoArvore n : a.Todos())
    if (a.Texto(n) == texto) return n;
  return {};
}

// Shows the window, saves its picture and hides it again.
void Mostrar(QWidget& w, const char* nome) {
  w.show();
  Salvar(&w, nome);
  w.hide();
}

// The bank files' and the maintenance windows: the refused processed-guides
// file's question, the balance-update confirmation, the backup and restore
// windows, the index import while it runs and the (normally hidden) consignee
// update window at its last stage.
void CapturarCargasManutencao(TfrmPrincipal& janela) {
  {
    ui::TPedidoMensagem pedido;
    pedido.botoes = ui::BotoesSimNao;
    const auto [texto, tipo] =
        global::MensagensAtuais().MontarMensagem("CT0209", ui::TipoMensagem::Confirmacao, "", {});
    pedido.texto = texto;
    pedido.tipo = tipo;
    pedido.titulo = ui::TituloTipo(tipo);
    TfrmMensagem pergunta(pedido, &janela);
    Mostrar(pergunta, "carga-guias-recusada");
  }
  // The balance-update confirmation over the fixture's links in the movement,
  // one of them checked.
  {
    std::vector<TContaCarregada> fila(3);
    fila[0].chave = TChaveVinculo{1, 45723174000110, 12022334455, 1, datas::CodificarData(2010, 6, 10)};
    fila[0].estadoMovimento = 1;
    fila[1].chave = TChaveVinculo{1, 60701190000104, 12044556677, 1, datas::CodificarData(2005, 4, 4)};
    fila[1].estadoMovimento = 2;
    fila[2].chave = TChaveVinculo{1, 60701190000104, 12055667788, 1, datas::CodificarData(2018, 8, 8)};
    fila[2].estadoMovimento = 3;
    TfrmConfAtualSaldoRescisorio confirmacao(global::SessaoAtual(), fila, &janela);
    confirmacao.Preparar();
    confirmacao.Grade()->MarcarSomente(1);
    Mostrar(confirmacao, "carga-saldo-confirmacao");
  }
  {
    TfrmBackup backup(&janela);
    Mostrar(backup, "manutencao-backup");
    TfrmRestaurarBackup restauracao(&janela, &janela);
    Mostrar(restauracao, "manutencao-restaurar");
  }
  {
    TfrmImportacaoIndice indice(&janela);
    TTarefaImportacaoIndice tarefa(global::SessaoAtual(), *global::Mensageiro, {});
    indice.PrepararEtapas(tarefa.Titulo(), tarefa.Etapas());
    indice.DefinirTotalProgresso(8);
    indice.MarcarEtapa(ui::EtapaEmAndamento(1));
    for (int i = 0; i < 5; ++i) indice.AvancarProgresso(false);
    Mostrar(indice, "manutencao-indices");
  }
  {
    TfrmImportInstConsig consignatarias(&janela);
    consignatarias.Status()->setText(QString::fromUtf8("Atualizando informações de Instituição Consignatária."));
    consignatarias.Barra()->setValue(80);
    Mostrar(consignatarias, "manutencao-consignatarias");
  }
}

// The key-entry dialogs, the company selection, and the complementary data form
// with complements on two tabs and its entry dialog.
void CapturarDialogos(TfrmPrincipal& janela) {
  {
    TfrmLocalizaEmpresa empresa(3, &janela);
    empresa.RazaoSocial()->setText(QStringLiteral("MERCADO"));
    Mostrar(empresa, "localiza-empresa");
    TfrmLocalizaTrabalhador trabalhador(&janela);
    trabalhador.Pis()->setText(QStringLiteral("12022334455"));
    Mostrar(trabalhador, "localiza-trabalhador");
    TfrmLocalizaProtocolo protocolo(2, {}, &janela);
    protocolo.Protocolo()->setText(QStringLiteral("ABCD1234.EF"));
    Mostrar(protocolo, "localiza-protocolo");
  }
  {
    TfrmSelecaoEmpresa selecao(&janela);
    TEmpresa empresas(global::SessaoAtual());
    empresas.CarregaRelacionados = false;
    empresas.CarregarTodas();
    selecao.Preencher(empresas);
    selecao.Grade()->MarcarTodas();
    Mostrar(selecao, "selecao-empresas");
  }
  TArvoreWidget& arvore = *janela.Arvore();
  global::SessaoAtual().ExecutarSQL(
      "INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, 1, 2010, 3, 1000, 120 "
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = 12022334455");
  global::SessaoAtual().ExecutarSQL(
      "INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, 1, 2011, 7, 1500.5, "
      "180.06 "
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = 12022334455");
  janela.MudarAba(Aba::Movimento);
  if (TNoArvore n = Achar(arvore, "JOSE CARLOS LIMA")) arvore.Selecionar(n);
  Salvar(&janela, "complementos");
  if (auto* dados = qobject_cast<TfrmDadosComplementares*>(janela.FrameVisivel())) {
    TFluxoComplemento fluxo(global::SessaoAtual(), *global::Mensageiro);
    TfrmAdicionarCompetencia dialogo(fluxo, dados->Vinculo(), dados->Tipo(), datas::Hoje(), &janela);
    dialogo.Mes()->setCurrentIndex(2);
    dialogo.Ano()->setCurrentIndex(dialogo.Ano()->findText(QStringLiteral("2012")));
    dialogo.Remuneracao()->setText(QStringLiteral("2.500,00"));
    Mostrar(dialogo, "complemento-adicionar");
  }
  if (TNoArvore n = Achar(arvore, "MARIA DAS DORES")) arvore.Selecionar(n);
  Salvar(&janela, "complementos-fechado");
  janela.MudarAba(Aba::Cadastro);
}

void CapturarPrincipal() {
  TfrmPrincipal janela;
  janela.show();
  QApplication::setActiveWindow(&janela);
  Esperar();
  TArvoreWidget& arvore = *janela.Arvore();
  for (TNoArvore n : arvore.Filhos(arvore.Primeiro())) arvore.Expandir(n);
  Salvar(&janela, "principal-cadastro-responsavel");
  // The responsible's and a company's forms while editing, and the company browsing.
  janela.FrameDe(Frame::Responsavel)->BotaoAlterar()->click();
  Salvar(&janela, "principal-cadastro-responsavel-edicao");
  janela.FrameDe(Frame::Responsavel)->BotaoCancelar()->click();
  if (TNoArvore n = Achar(arvore, "MERCADO BOA VISTA LTDA")) arvore.Selecionar(n);
  Salvar(&janela, "principal-cadastro-empresa");
  janela.FrameDe(Frame::Empresas)->BotaoAlterar()->click();
  Salvar(&janela, "principal-cadastro-empresa-edicao");
  janela.FrameDe(Frame::Empresas)->BotaoCancelar()->click();
  {
    TfrmLocalizar localizar(global::SessaoAtual(), *global::Mensageiro, &janela);
    localizar.Conteudo()->setText(QStringLiteral("MARIA"));
    localizar.ProcurarPor()->setCurrentIndex(1);
    localizar.Conteudo()->setText(QStringLiteral("MARIA"));
    localizar.Localizar();
    localizar.show();
    Salvar(&localizar, "localizar");
    localizar.hide();
  }
  if (TNoArvore n = Achar(arvore, "ANA MARIA SOUZA")) arvore.Selecionar(n);
  Salvar(&janela, "principal-cadastro-trabalhador");
  // The worker form editing, on both pages, and the account choice of "...".
  if (auto* trabalhador = qobject_cast<TfrmFuncionarios*>(janela.FrameDe(Frame::Funcionarios))) {
    trabalhador->BotaoAlterar()->click();
    Salvar(&janela, "principal-cadastro-trabalhador-edicao");
    trabalhador->Paginas()->setCurrentIndex(TfrmFuncionarios::Financeiros);
    Salvar(&janela, "principal-cadastro-trabalhador-financeiros");
    trabalhador->BotaoCancelar()->click();
    trabalhador->Paginas()->setCurrentIndex(TfrmFuncionarios::Cadastrais);
  }
  {
    TEscolhaSaldo escolha(global::SessaoAtual(), global::UtilitariosAtuais());
    if (escolha.Preparar(TChaveVinculo(1, 45723174000110, 12033445566, 1, datas::CodificarData(2020, 9, 1)))) {
      TfrmSaldoRecisorio dialogo(escolha, &janela);
      dialogo.Preparar();
      dialogo.Grade()->MarcarSomente(1);
      dialogo.show();
      Salvar(&dialogo, "saldo-recisorio");
      dialogo.hide();
    }
  }

  janela.MudarAba(Aba::Movimento);
  arvore.Selecionar(arvore.Primeiro());
  Salvar(&janela, "principal-movimento-abertura");
  if (TNoArvore n = Achar(arvore, "JOSE CARLOS LIMA")) arvore.Selecionar(n);
  Salvar(&janela, "principal-movimento-complementares");

  // The simulation of every marked link: both tabs of its screen.
  arvore.Selecionar(arvore.Primeiro());
  QTimer::singleShot(0, [] {
    auto* tela = qobject_cast<TfrmSimulaMovimento*>(QApplication::activeModalWidget());
    if (!tela) return;
    Salvar(tela, "simulacao-empresas");
    tela->GradeEmpresa()->selectRow(0);
    tela->ExibirTrabalhadores(0);
    tela->OrdenarPor(TfrmSimulaMovimento::TrabNome);
    Salvar(tela, "simulacao-trabalhadores");
    tela->reject();
  });
  janela.Simular(arvore.Primeiro());

  // The tree pop-up menu of a closed employer.
  if (TNoArvore n = Achar(arvore, "OFICINA SAO JORGE ME")) {
    arvore.Selecionar(n);
    janela.AplicarRegras();
    if (QMenu* m = janela.MenuPopup(janela.Estado().menu)) {
      m->popup(arvore.mapToGlobal(arvore.visualItemRect(arvore.Item(n)).center()));
      Salvar(m, "menu-movimento-empresa-fechada");
      m->hide();
    }
  }

  // A message dialog from the catalogue.
  ui::TPedidoMensagem pedido;
  pedido.tipo = ui::TipoMensagem::Confirmacao;
  pedido.botoes = ui::BotoesSimNao;
  pedido.botaoPadrao = ui::BotaoNao;
  const auto [texto, tipo] = global::MensagensAtuais().MontarMensagem("FE0224", pedido.tipo, "", {});
  pedido.texto = texto;
  pedido.tipo = tipo;
  pedido.titulo = ui::TituloTipo(tipo);
  TfrmMensagem mensagem(pedido, &janela);
  mensagem.show();
  Salvar(&mensagem, "mensagem-confirmacao");
  mensagem.hide();

  TfrmSobre sobre(janela.VersaoTexto(),
                  QString::fromStdString(TEdicaoIndices::FaixaProrata(global::SessaoAtual(), true)), &janela);
  sobre.show();
  Salvar(&sobre, "sobre");
  sobre.hide();

  // The payroll file dialog as the first-run wizard opens it, in the program
  // folder's "Arquivos": Qt's own dialog, in Portuguese.
  {
    TDialogoEscolhaArquivo arquivo(
        TDialogoArquivoFolha::Pedido(QStringLiteral("Selecione o arquivo de folha de pagamento para importação"),
                                     QStringLiteral("Arquivo de importação de folha de pagamento"),
                                     QString::fromStdString((global::PastaPrograma / "Arquivos").string())),
        &janela);
    arquivo.resize(820, 460);
    arquivo.show();
    Salvar(&arquivo, "dialogo-arquivo-folha");
    arquivo.hide();
  }

  {
    TfrmEntrada entrada;
    TCaminhosEntrada::Registrar(entrada);
    entrada.show();
    Salvar(&entrada, "assistente");
    entrada.Escolher(OpcaoEntrada::CadastrarResponsavel);
    entrada.Avancar();
    Salvar(&entrada, "assistente-responsavel");
    entrada.hide();
  }

  // The import progress window halfway through a payroll import.
  TfrmProgImporta progresso(&janela);
  progresso.PrepararEtapas("Importação de Folha de Pagamento",
                           {"Validando arquivo", "Validando informações", "Incluindo informações na base",
                            "Preparando visualização da tela"});
  progresso.DefinirTotalProgresso(100);
  progresso.MarcarEtapa(ui::EtapaEmAndamento(1));
  progresso.MarcarEtapa(ui::EtapaConcluida(1));
  progresso.MarcarEtapa(ui::EtapaEmAndamento(2));
  progresso.MarcarEtapa(ui::EtapaConcluida(2));
  progresso.MarcarEtapa(ui::EtapaEmAndamento(3));
  for (int i = 0; i < 55; ++i) progresso.AvancarProgresso(false);
  progresso.show();
  Salvar(&progresso, "progresso-importacao");
  progresso.hide();

  // The closing's declaration, and its progress window while the file is made.
  {
    TfrmDeclaracao declaracao(&janela);
    declaracao.show();
    Salvar(&declaracao, "fechamento-declaracao");
    declaracao.hide();
  }
  {
    TfrmProgImporta geracao(&janela);
    geracao.PrepararEtapas("Geração de arquivo TUVO", {"Calculando TUVO", "", "", ""});
    geracao.DefinirTotalProgresso(3);
    geracao.MarcarEtapa(ui::EtapaEmAndamento(1));
    geracao.AvancarProgresso(false);
    geracao.show();
    Salvar(&geracao, "fechamento-progresso");
    geracao.hide();
  }

  // The detail screen of a marked worker.
  TfrmDetalhesRecolEmp detalhes(global::SessaoAtual(),
                                {TChaveVinculo{1, 45723174000110, 12022334455, 1, datas::CodificarData(2010, 6, 10)}},
                                0, &janela);
  detalhes.show();
  Salvar(&detalhes, "simulacao-detalhes");
  detalhes.hide();
  CapturarConsultas(janela, saida);

  CapturarCargasManutencao(janela);
  CapturarConsultasGuias(&janela, Salvar);
  CapturarRelatorios(janela);

  CapturarDialogos(janela);
  janela.Sair();
}

std::vector<std::string> Comandos(const fs::path& arquivo) {
  std::ifstream in(arquivo);
  if (!in) throw std::runtime_error("fixture ausente: " + arquivo.string());
  std::vector<std::string> comandos;
  std::string atual, linha;
  while (std::getline(in, linha)) {
    const std::string a = texto::Aparar(linha);
    if (a.empty() || a.rfind("--", 0) == 0) continue;
    atual += linha + "\n";
    if (a.back() == ';') {
      atual = texto::Aparar(atual);
      atual.pop_back();
      comandos.push_back(atual);
      atual.clear();
    }
  }
  return comandos;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int codigo = 0;
  {
    TAplicacaoQt app(argc, argv);
    QStringList args = app.arguments();
    QString fixture;
    QStringList resto{args.value(0)};
    for (qsizetype i = 1; i < args.size(); ++i) {
      if (args[i] == QStringLiteral("--saida") && i + 1 < args.size())
        saida = args[++i];
      else if (args[i] == QStringLiteral("--fixture") && i + 1 < args.size())
        fixture = args[++i];
      else if (args[i] == QStringLiteral("--guia") && i + 1 < args.size())
        guia = args[++i];
      else
        resto << args[i];
    }
    auto opcoes = TInicializacaoJanelas::LerArgumentos(resto);
    if (!opcoes || !opcoes->pasta || saida.isEmpty()) {
      std::cerr << "Uso: tuvo-capturas --dir PASTA --saida PASTA_PNG [--fixture ARQUIVO.sql] [--guia PASTA_GUIA]\n";
      return 2;
    }
    QDir().mkpath(saida);
    if (!guia.isEmpty()) QDir().mkpath(guia);
    try {
      const fs::path pasta = fs::absolute(*opcoes->pasta);
      const bool novo = !fs::exists(TPastaPrograma::ArquivoBanco(pasta));
      TPastaExemplo::Criar(pasta);
      if (novo && !fixture.isEmpty()) {
        TIbxUtils s;
        s.CaminhoBanco = TPastaPrograma::ArquivoBanco(pasta).string();
        s.Conectar();
        for (const auto& c : Comandos(fixture.toStdString())) s.ExecutarSQL(c);
        // The sample edition of a pinned month, its payment date, and a marked
        // link complete enough to be computed.
        s.IniciarTransacao();
        TEdicaoExemplo::Substituir(s.Conexao(), s.Transacao(), datas::CodificarData(2024, 4, 1));
        s.ExecutarSQL("UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = '2024-04-10'");
        // Three marked links whose checks pass, for the simulation screen.
        s.ExecutarSQL(
            "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET DT_OPCAO = DT_ADMISSAO_VINCULO, IC_AVISO_PREVIO = 2, "
            "CO_MOVIMENTACAO = 'I1', DT_MOVIMENTACAO_VINCULO = '2024-02-20', IC_ESTADO_MOVIMENTO = 1 "
            "WHERE NU_PIS IN (12011223344, 12022334455, 12066778899)");
        s.ExecutarSQL(
            "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
            "VR_AVISO_PREVIO, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (1, 45723174000110, "
            "12011223344, 1, '2015-02-01', 2100.00, 1400.00, 2100.00, 'N', 9120.50)");
        s.ExecutarSQL(
            "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
            "VR_AVISO_PREVIO, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (1, 33000167000101, "
            "12066778899, 1, '2019-02-11', 4800.00, 3200.00, 4800.00, 'N', 15230.10)");
        // ÁLVARO PEREIRA's accounts at the bank: one matched, two to choose from.
        for (const char* conta : {"111, 1, 3450.00", "222, 2, 1200.00", "333, 2, 780.50"})
          s.ExecutarSQL(
              std::string("INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                          "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_SITUACAO_CONTA_EMPREGADO, "
                          "NU_SITUACAO_CONTA_EMPRESA, NU_EMPREGADO_TORVI, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) "
                          "VALUES (1, 45723174000110, 12033445566, 1, '2020-09-01', 'ALVARO PEREIRA', 0, 0, ") +
              conta + ")");
        IncluirLinhasRelatorios(s);
        s.ConfirmarTransacao();
        s.Encerrar();
      }
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
    TInicializacaoJanelas inicio;
    inicio.ExibirAssistente = [] {
      TfrmEntrada entrada;
      TCaminhosEntrada::Registrar(entrada);
      entrada.show();
      Salvar(&entrada, "assistente");
      entrada.Escolher(OpcaoEntrada::CadastrarResponsavel);
      entrada.Avancar();
      Salvar(&entrada, "assistente-responsavel");
    };
    inicio.ExibirPrincipal = CapturarPrincipal;
    codigo = inicio.Executar(*opcoes);
  }
  TInicializacaoJanelas::LiberarObjetosGlobais();
  return codigo;
}

void tuvo::gui::SalvarParaGuia(const QPixmap& captura, const char* nome) { GuardarParaGuia(captura, nome); }
