// "Consulta de Arquivos Gerados para Envio à TORVI" (message prefix "AE"): the
// files generated for the bank on "Controle de Arquivos"; on "Detalhes" the
// sending box and the employers ("Empresa") and workers ("Trabalhador") the
// marked file carried. Writes a rescission file again ("&Salvar Arquivo"),
// deletes a file with everything under it, prints the file's listing and
// searches by protocol, inscription, PIS or name.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "ChaveConsulta.h"
#include "flows/ConsultaArquivosGerados.h"
#include "reports/RelArquivosEnviados.h"

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tuvo {
class TIbxUtils;
namespace ui {
class IEscolhaArquivo;
class IMensageiro;
}  // namespace ui
}  // namespace tuvo

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmArquivosEnviadosTv : public QDialog {
  Q_OBJECT

 public:
  TfrmArquivosEnviadosTv(TIbxUtils& sessao, ui::IMensageiro& mensageiro, ui::IEscolhaArquivo& escolha,
                         QWidget* pai = nullptr);

  // Fills the file list; false, after "AE0310", when there is no file.
  bool Carregar();
  // Where "&Localizar" gets its key; without it the button stays disabled.
  void DefinirPedidoChave(TPedirChave pedido);

  // The details of the marked file ("AE0299" without one, "AE0297" and back
  // to the list when it carried no employer). Answers whether they are shown.
  bool AbrirDetalhes();
  // The workers of the current employer (not for a resend request). Leaving
  // the employer tab this way or back to the file list with an empty employer
  // list shows "AE0229" and keeps the employer tab.
  bool AbrirTrabalhadores();
  void VoltarLista();
  bool Salvar();
  bool Excluir();
  bool Imprimir();
  void Localizar();

  // The file of the current row of the list (nullptr when the list is empty).
  const TLinhaArquivoGerado* ArquivoAtual() const;

  TGradeMarcacao* GradeArquivos() const { return gradeArquivos_; }
  TGradeMarcacao* GradeEmpresas() const { return gradeEmpresas_; }
  TGradeMarcacao* GradeTrabalhadores() const { return gradeTrabalhadores_; }
  QTabWidget* Abas() const { return abas_; }
  QTabWidget* AbasDetalhe() const { return abasDetalhe_; }
  QLabel* RotuloProtocolo() const { return lblProtocolo_; }
  QLineEdit* Protocolo() const { return edtProtocolo_; }
  QLineEdit* DataRecolhimento() const { return edtRecolhimento_; }
  QPushButton* BotaoLocalizar() const { return btnLocalizar_; }
  QPushButton* BotaoSalvar() const { return btnSalvar_; }
  QPushButton* BotaoExcluir() const { return btnExcluir_; }
  QPushButton* BotaoImprimir() const { return btnImprimir_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  void PreencherArquivos(const std::string& manter);
  // The employer grid with the date column of the kind.
  void CriarGradeEmpresas(int tipo);
  void AtualizarBotoes();
  void AoMudarAba(int aba);
  void AoMudarAbaDetalhe(int aba);
  // "AE0229" and false when the employer list is empty.
  bool PodeDeixarEmpresas();
  bool MarcarArquivo(const std::string& identificador);
  void Informar(const std::string& codigo);

  TConsultaArquivosGerados consulta_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  ui::IEscolhaArquivo& escolha_;
  TPedirChave pedirChave_;
  std::vector<TLinhaArquivoGerado> arquivos_;
  std::vector<TEmpresaArquivo> empresas_;
  std::string arquivoCarregado_;  // the file whose employers are listed
  int tipoGradeEmpresas_ = -1;
  int64_t empresaCarregada_ = -1;  // the employer whose workers are listed
  // What "&Imprimir" prints in: each list's last header click on a column the
  // listing orders by, with its direction.
  TOrdemRelatorio<OrdemEmpresasEnvio> ordemEmpresas_;
  TOrdemRelatorio<OrdemTrabalhadoresEnvio> ordemTrabalhadores_;
  bool trocandoAba_ = false;

  QTabWidget* abas_ = nullptr;
  QTabWidget* abasDetalhe_ = nullptr;
  TGradeMarcacao* gradeArquivos_ = nullptr;
  TGradeMarcacao* gradeEmpresas_ = nullptr;
  TGradeMarcacao* gradeTrabalhadores_ = nullptr;
  QBoxLayout* layoutEmpresas_ = nullptr;
  QLineEdit* edtArquivo_ = nullptr;
  QLineEdit* edtGeracao_ = nullptr;
  QLabel* lblProtocolo_ = nullptr;
  QLineEdit* edtProtocolo_ = nullptr;
  QLabel* lblRecolhimento_ = nullptr;
  QLineEdit* edtRecolhimento_ = nullptr;
  QPushButton* btnLocalizar_ = nullptr;
  QPushButton* btnSalvar_ = nullptr;
  QPushButton* btnExcluir_ = nullptr;
  QPushButton* btnImprimir_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
