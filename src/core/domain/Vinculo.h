// One employment link (ZQMTBG04_VINCULO_EMPREGATICIO): a worker (PIS) at an
// employer (type and inscription) in a category from an admission date, with the
// termination being collected, its rules, the full link validation that records
// failures as closing inconsistencies, the loads used by the movement and the
// pending-validation mark. Link rows are written only by the worker (TTrabalhador).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TEmpresa;
class TRescisao;

class TVinculo : public TNegocio {
 public:
  explicit TVinculo(TIbxUtils& sessao);
  ~TVinculo() override;

  void Inicializar() override;
  void Limpar() override;
  void CarregarCampos() override;

  // Related objects, created on first access and freed by Limpar; with
  // CarregaRelacionados they are loaded from the link's key at creation.
  TEmpresa& Empresa();    // the employer in state "E" or "A"
  TRescisao& Rescisao();  // the link's rescission row (its rules read this link)

  TChaveVinculo Chave() const;
  void DefinirChave(const TChaveVinculo& chave);

  // Loads (each fills the fields from the first row; Proximo walks the rest).
  bool CarregarPelaChave();  // the link's own key, ordered
  bool CarregarPorChave(int tipo, int64_t inscricao, int64_t pis, int categoria, TDataHora admissao);
  // Links taking part in the open movement (state 1); without todos, narrowed by
  // each key value greater than 0.
  bool CarregarParticipantes(bool todos, int tipo, int64_t inscricao, int64_t pis, int categoria, TDataHora admissao);
  bool CarregarTodos();

  // Key.
  int TipoInscricao = 0;  // 1 CNPJ, 2 CEI
  int64_t Inscricao = 0;
  int64_t Pis = 0;
  int Categoria = 0;  // -1: none chosen on the screen
  TDataHora DataAdmissao = 0;

  int EstadoMovimento = 0;  // 0 out, 1 taking part, 2 closed, 3 guide processed
  int TipoInscricaoTomador = 0;
  int64_t InscricaoTomador = 0;
  int HorasSemanais = 0;
  int AvisoPrevio = 0;  // 1 worked, 2 indemnified, 3 absence or dismissal
  std::string ReposicaoVaga;
  std::string Cbo;
  std::string CodigoMovimentacao;
  std::string CodigoSaque;
  TDataHora DataOpcao = 0;
  TDataHora DataMovimentacao = 0;
  TDataHora DataInicioAviso = 0;
  std::string DescricaoMovimentacao;
  bool PendenteValidacao = false;
  std::string Banco;
  std::string Agencia;
  std::string Conta;
  std::string Consignado;  // "S"/"N"
  // One loan contract of the link, set by the rescission file while it writes it.
  std::string InstituicaoContrato;
  std::string NumeroContrato;
  TDataHora DataContrato = 0;
  // Vacancy-refill data (ZQMTBG30_REPOSICAO_VAGA).
  std::string VagaPne;
  std::string CboReposicao;
  int DddRecrutador = 0;
  int TelefoneRecrutador = 0;
  std::string VagaNoAplicativo;
  std::string EmailRecrutador;
  // Parameter text ValidarMovimentacaoCategoria leaves for its message.
  std::string ParametroMensagem;

 private:
  void LimparCampos();
  std::string OrdemChave() const;

  std::unique_ptr<TEmpresa> empresa_;
  std::unique_ptr<TRescisao> rescisao_;
};

}  // namespace tuvo
