// One employment link (ZQMTBG04_VINCULO_EMPREGATICIO): a worker (PIS) at an
// employer (type and inscription) in a category from an admission date, with the
// termination being collected, its rules, the full link validation that records
// failures as closing inconsistencies, the loads used by the movement and the
// pending-validation mark. Link rows are written only by the worker (TTrabalhador).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/ContratoConsignado.h"
#include "domain/EscopoVinculos.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TEmpresa;
class TEstabelecimento;
class TIndiceVinculos;
class TRescisao;
class TTrabalhador;

// Key records of the lines of a file (ten texts each: 0 record type, 1 and 2
// inscription type and number, 3 name, 4 PIS, 5 category, 6 admission date
// DDMMYYYY, 7 worker name, 8 birth date, 9 movement code).
using TRegistroChave = std::array<std::string, 10>;
using TRegistrosChave = std::vector<TRegistroChave>;

class TVinculo : public TNegocio {
 public:
  explicit TVinculo(TIbxUtils& sessao);
  ~TVinculo() override;

  void Inicializar() override;
  void Limpar() override;
  void CarregarCampos() override;

  // Related objects, created on first access and freed by Limpar; with
  // CarregaRelacionados they are loaded from the link's key at creation.
  TEmpresa& Empresa();          // the employer in state "E" or "A"
  TTrabalhador& Trabalhador();  // the worker with this link, loaded by CarregarVinculo
  TRescisao& Rescisao();        // the link's rescission row (its rules read this link)

  TChaveVinculo Chave() const;
  void DefinirChave(const TChaveVinculo& chave);

  // Loads (each fills the fields from the first row; Proximo walks the rest).
  bool CarregarPelaChave();  // the link's own key, ordered
  bool CarregarPorChave(const TChaveVinculo& chave);
  // Links of the scope taking part in the open movement (state 1).
  bool CarregarParticipantes(const TEscopoVinculos& escopo);
  bool CarregarTodos();

  // Lookups by key that leave the current rows alone ("0144" on a database error).
  std::string MovimentacaoArmazenada(const TChaveVinculo& chave);
  double ValorDissidioArmazenado(const TChaveVinculo& chave);
  // "1 - Trabalhado", "2 - Indenizado", "3 - Ausência/Dispensa"; empty otherwise.
  std::string TextoAvisoPrevio() const;

  // Makes ValidarDataAdmissao and ValidarDataMovimentacao answer from the index
  // what they would ask the database (the worker's other stored links, the
  // link's stored complements) and what they would look up in the file's key
  // records, with the same results; nullptr returns to the queries. Not owned.
  void DefinirIndice(const TIndiceVinculos* indice) { indice_ = indice; }

  // Rules; each clears CodigoErro and leaves the code of its first failure.
  bool ValidarCategoria(bool somenteExistencia);
  bool ValidarCbo();
  bool ValidarCodigoMovimentacao();
  bool ValidarMovimentacaoCategoria();  // sets ParametroMensagem
  // registros: the key records of the file being imported (none from screens).
  // With an index holding the file's admissions (DefinirIndice), the file step
  // asks it instead of walking the key records.
  bool ValidarDataAdmissao(bool comNascimento, const TRegistrosChave* registros = nullptr);
  bool ValidarDataOpcao();
  bool ValidarDataMovimentacao();
  bool ValidarTipoAviso();
  bool ValidarDataAvisoPrevio();
  bool ValidarHorasSemanais();
  bool ValidarReposicaoVaga();
  bool ValidarCodigoSaque();
  bool ValidarTipoTomador();
  bool ValidarInscricaoTomador();
  bool ValidarBanco();
  bool ValidarAgencia();
  bool ValidarConta();
  bool ValidarEmailReposicao();
  // Over Contratos (used for a link with loans).
  bool ValidarNumerosContrato();       // "490", "494"
  bool ValidarLinhasContrato();        // "514"
  bool ValidarInstituicoesContrato();  // "491", "495"
  bool ValidarDatasContrato();         // "516"

  // The full link validation of the current fields: the worker, link and
  // rescission rules in their fixed order. Answers the code of the first failure
  // (empty when all passed). Prepares the worker as the closing checks it: CTPS
  // and series padded to 7 and 5 digits (emptied for category 5), and a notice
  // start read from a NULL column taken as no date.
  std::string ValidarCompleto();
  // Runs ValidarCompleto for every row of the current set from the current one to
  // the end, writes each link's pending-validation mark ("S" when it failed, which
  // also takes a link in state 1 out of the movement) and, with registrar, records
  // each failure as a closing inconsistency naming the responsible party (loaded
  // when none is given), the employer and the worker. codigo is the last row's.
  void ValidarTodos(bool registrar, TEstabelecimento* responsavel, std::string& codigo, bool& registrou);
  // Writes IC_VALIDACAO_VINCULO of this link (todos false) or of every link; see
  // the operation for the movement state. "0144" and false on a database error.
  bool GravarValidacao(bool todos, bool pendente);

  // Key.
  int TipoInscricao = 0;  // 1 CNPJ, 2 CEI
  int64_t Inscricao = 0;
  int64_t Pis = 0;
  int Categoria = 0;  // -1: none chosen on the screen
  TDataHora DataAdmissao = DataNula;

  int EstadoMovimento = 0;  // 0 out, 1 taking part, 2 closed, 3 guide processed
  int TipoInscricaoTomador = 0;
  int64_t InscricaoTomador = 0;
  int HorasSemanais = 0;
  int AvisoPrevio = 0;  // 1 worked, 2 indemnified, 3 absence or dismissal
  std::string ReposicaoVaga;
  std::string Cbo;
  std::string CodigoMovimentacao;
  std::string CodigoSaque;
  TDataHora DataOpcao = DataNula;
  TDataHora DataMovimentacao = DataNula;
  TDataHora DataInicioAviso = DataNula;
  std::string DescricaoMovimentacao;
  bool PendenteValidacao = false;
  std::string Banco;
  std::string Agencia;
  std::string Conta;
  std::string Consignado;  // "S"/"N"
  // One loan contract of the link, set by the rescission file while it writes it.
  std::string InstituicaoContrato;
  std::string NumeroContrato;
  TDataHora DataContrato = DataNula;
  // Vacancy-refill data (ZQMTBG30_REPOSICAO_VAGA).
  std::string VagaPne;
  std::string CboReposicao;
  int DddRecrutador = 0;
  int TelefoneRecrutador = 0;
  std::string VagaNoAplicativo;
  std::string EmailRecrutador;
  // Parameter text ValidarMovimentacaoCategoria leaves for its message.
  std::string ParametroMensagem;
  // The link's loan contracts as the worker screen lists them: read by the
  // contract rules and written by the worker's save when Consignado is "S".
  std::vector<TContratoConsignado> Contratos;

 private:
  void LimparCampos();
  std::string OrdemChave() const;

  // Whether a reference table has a row (asked through the session's reference
  // memory when one is installed).
  bool Existe(const std::string& coluna, const std::string& tabela, const std::string& condicao);

  const TIndiceVinculos* indice_ = nullptr;

  std::unique_ptr<TEmpresa> empresa_;
  std::unique_ptr<TTrabalhador> trabalhador_;
  std::unique_ptr<TRescisao> rescisao_;
};

}  // namespace tuvo
