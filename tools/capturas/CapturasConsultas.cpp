// The balance road's windows for tuvo-capturas: the balance-load consultation
// on both tabs and its "Seleção de Conta Saldo", the identification-key
// occurrences on their three tabs, the balance request screen on both tabs and
// the resend request screen with a guide listed. Their rows (loaded accounts,
// an occurrence file) are written into the fixture database first.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <iostream>

#include "ArvoreWidget.h"
#include "ConsultaOcorrenciaChaveIdentificacao.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "EditData.h"
#include "GradeMarcacao.h"
#include "Principal.h"
#include "ReenvioArqProcessado.h"
#include "SelecaoContaSaldo.h"
#include "SolicitacaoIS.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "records/EmpregadoHmlgo.h"
#include "records/EmpresaHmlgo.h"
#include "records/ResponsavelHmlgo.h"
#include "ui/EscolhaArquivo.h"

namespace tuvo::gui {

// The small copy a picture of the user's guide keeps (Capturas.cpp).
void SalvarParaGuia(const QPixmap& captura, const char* nome);

namespace {

// Shows the widget, pumps the event loop five times so pending layout and paint events run, then
// grabs it into pasta/nome.png. It prints the path on standard output even when saving failed, and
// always hands the same picture on to SalvarParaGuia.
void Salvar(QWidget* w, const QString& pasta, const char* nome) {
  w->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QString arquivo = QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png"));
  // grab() renders the widget as it is now, so the screen must be shown and settled first.
  const QPixmap captura = w->grab();
  if (!captura.save(arquivo)) std::cerr << "não foi possível gravar " << arquivo.toStdString() << "\n";
  std::cout << arquivo.toStdString() << "\n";
  SalvarParaGuia(captura, nome);
}

// File chooser that always answers with no file, so any file prompt on the request screens comes
// back empty.
class TEscolhaNenhuma : public ui::IEscolhaArquivo {
 public:
  std::optional<std::filesystem::path> Escolher(const ui::TPedidoArquivo&) override { return std::nullopt; }
};

// Writes the fixture rows the screens read: five loaded accounts, one responsible record, and for
// two of the companies one company row and one worker row each.
void GravarLinhas(TIbxUtils& s) {
  const char* contas[] = {
      "1, 45723174000110, 12011223344, 1, '2015-02-01', 'ANA MARIA SOUZA', 10101010101, 2510.37",
      "1, 45723174000110, 12022334455, 1, '2010-06-10', 'JOSE CARLOS LIMA', 10101010102, 18765.43",
      "1, 45723174000110, 12033445566, 1, '2020-09-01', 'ALVARO PEREIRA', 10101010103, 830.00",
      "1, 60701190000104, 12044556677, 1, '2005-04-04', 'MARIA DAS DORES', 10101010104, 40210.99",
      "1, 33000167000101, 12066778899, 1, '2019-02-11', 'ZULMIRA COSTA', 10101010105, 15230.10",
  };
  // Each string supplies the first eight columns; the same eight trailing values are appended to
  // every account, giving the sixteen listed columns.
  for (const char* c : contas)
    s.ExecutarSQL(std::string("INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, "
                              "VR_SALDO_RESCISORIO, NU_EMPRESA_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
                              "NU_SITUACAO_CONTA_EMPRESA, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
                              "DT_GRAVACAO_ARQUIVO, DT_CREDITO_JUROS) VALUES (") +
                  c + ", 777, 0, 0, 1, 2024, 2, '2024-03-01', '2024-02-10')");
  TResponsavelHmlgo r(s);
  r.TipoInscricao = 1;
  r.Inscricao = 11222333000181;
  r.RazaoSocial = "ESCRITORIO CONTABIL MODELO LTDA";
  r.DataRetorno = datas::CodificarData(2024, 3, 15);
  r.Estado = "1";
  r.Incluir();
  // Two companies, each with its file line, inscription, name, and the PIS and name of the one
  // worker written under it.
  const struct {
    int linha;
    int64_t inscricao;
    const char* nome;
    int64_t pis;
    const char* trabalhador;
  } empresas[] = {{2, 45723174000110, "MERCADO BOA VISTA LTDA", 12011223344, "ANA MARIA SOUZA"},
                  {3, 60701190000104, "OFICINA SAO JORGE ME", 12044556677, "MARIA DAS DORES"}};
  for (const auto& e : empresas) {
    TEmpresaHmlgo emp(s);
    // Company and worker rows reuse r.Identificador, read only after r.Incluir(), so they are tied
    // to that responsible record.
    emp.Identificador = r.Identificador;
    emp.LinhaEmpresa = e.linha;
    emp.IdentificadorGuia = 12345678900000 + e.linha;
    emp.TipoInscricao = 1;
    emp.Inscricao = e.inscricao;
    emp.RazaoSocial = e.nome;
    emp.Incluir();
    TEmpregadoHmlgo t(s);
    t.Identificador = r.Identificador;
    t.LinhaEmpresa = e.linha;
    t.LinhaEmpregado = e.linha + 1;
    t.Pis = e.pis;
    t.Nome = e.trabalhador;
    t.Categoria = 1;
    t.DataAdmissao = datas::CodificarData(2015, 2, 1);
    t.Incluir();
  }
}

}  // namespace

// Each screen lives in its own block, so it is destroyed before the next one is built; all of them
// share the session s and the messenger m.
void CapturarConsultas(TfrmPrincipal& janela, const QString& pasta) {
  TIbxUtils& s = global::SessaoAtual();
  // Rows must exist before any screen calls Carregar, or the grids would be empty.
  GravarLinhas(s);
  ui::IMensageiro& m = *global::Mensageiro;
  {
    TfrmConsultaSaldoCarregadoIS tela(TfrmPrincipal::Modelo(), *janela.Arvore(), s, m, &janela);
    tela.Carregar();
    Salvar(&tela, pasta, "consulta-saldo-empresas");
    // Opens the worker tab for the company with inscription type 1 and inscription 45723174000110,
    // which has three accounts in the fixture.
    tela.AbrirEmpresa(1, 45723174000110);
    Salvar(&tela, pasta, "consulta-saldo-trabalhadores");
    // The consultation is hidden before the selection window is shown and saved on its own.
    tela.hide();
    TfrmSelecaoContaSaldo selecao(
        TFluxoSaldoCarregado(TfrmPrincipal::Modelo(), *janela.Arvore(), s, m).CarregarComSaldo(), &janela);
    Salvar(&selecao, pasta, "consulta-saldo-selecao-conta");
  }
  {
    TfrmConsultaOcorrenciaChaveIdentificacao tela(s, m, &janela);
    tela.Carregar();
    Salvar(&tela, pasta, "ocorrencia-chave-responsavel");
    // Each tab change is followed by a capture, giving one picture per tab.
    tela.Abas()->setCurrentIndex(TfrmConsultaOcorrenciaChaveIdentificacao::AbaEmpresa);
    Salvar(&tela, pasta, "ocorrencia-chave-empresa");
    tela.Abas()->setCurrentIndex(TfrmConsultaOcorrenciaChaveIdentificacao::AbaTrabalhador);
    Salvar(&tela, pasta, "ocorrencia-chave-trabalhador");
  }
  // Declared outside the blocks because both the request screen and the resend screen keep a
  // reference to it.
  TEscolhaNenhuma escolha;
  {
    TfrmSolicitacaoIS tela(s, m, escolha, &janela);
    tela.Carregar();
    // Marks only available row 2 and moves it, so the companies tab shows one selected company.
    tela.EmpresasDisponiveis()->MarcarSomente(2);
    tela.MoverEmpresas(true, false);
    Salvar(&tela, pasta, "solicitacao-saldo-empresas");
    tela.EmpresasSelecionadas()->MarcarSomente(0);
    tela.Abas()->setCurrentIndex(TfrmSolicitacaoIS::AbaTrabalhador);
    tela.TrabalhadoresSelecionados()->MarcarSomente(0);
    tela.MoverTrabalhadores(false, false);
    Salvar(&tela, pasta, "solicitacao-saldo-trabalhadores");
  }
  {
    TfrmReenvioArqProcessado tela(s, m, escolha, &janela);
    const std::string linha = TUtilitarios::LinhaDigitavel("85810000001234567890123456789012345678901234");
    tela.TipoInscricao()->setCurrentIndex(0);
    tela.Inscricao()->setText(QStringLiteral("45723174000110"));
    tela.DataPagamento()->DefinirData(datas::CodificarData(2024, 4, 10));
    // p advances by the width just taken, alternating 11 and 1 characters: fields start at 0, 11,
    // 12, 23, 24, 35, 36 and 47, using the first 48 characters of linha.
    for (int i = 0, p = 0; i < 8; p += i % 2 == 0 ? 11 : 1, ++i)
      tela.CampoBarras(i)->setText(QString::fromStdString(linha.substr(static_cast<size_t>(p), i % 2 == 0 ? 11 : 1)));
    // Adds the guide to the list before capture, so the picture shows one guide listed.
    tela.Incluir();
    Salvar(&tela, pasta, "reenvio-guias-processadas");
  }
}

}  // namespace tuvo::gui
