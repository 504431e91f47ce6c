// One of a worker's fund accounts as the bank's balance file reported it
// (ZQMTBG10_CONTA_EMPREGADO_VELK; a link may have several): the loads by employer,
// PIS, link and movement, the balance questions of marking and calculation, the
// field rules of the balance load, the insert and the deletion of a link's or an
// employer's accounts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TRescisao;
class TTrabalhador;
class TVinculo;

class TContaSaldoTrabalhador : public TNegocio {
 public:
  explicit TContaSaldoTrabalhador(TIbxUtils& sessao);
  ~TContaSaldoTrabalhador() override;

  void Inicializar() override;
  void Limpar() override;
  void CarregarCampos() override;

  // Related objects, created on first access (loaded when CarregaRelacionados).
  TTrabalhador& Trabalhador();  // by PIS
  TRescisao& Rescisao();        // by the link key
  TVinculo& Vinculo();          // by the link key

  TChaveVinculo Chave() const;
  void DefinirChave(const TChaveVinculo& chave);

  // Loads (false with "0144" on a database error). Accounts the bank did not
  // locate (situation 3) are left out unless a list of situations says otherwise.
  // An order clause is program text (columns, ASC/DESC).
  bool CarregarPorEmpresa(const std::string& ordem = {});  // the object's employer
  bool CarregarPorPis(int64_t pis, const std::string& ordem = {});
  bool CarregarPorVinculo(const std::vector<int64_t>& situacoes = {});  // the object's link
  // Accounts of the links in the given movement states; with porEmpresa only the
  // object's employer; with numeros only those bank worker numbers.
  bool CarregarPorMovimento(const std::vector<int64_t>& estados, bool porEmpresa,
                            const std::vector<int64_t>& numerosTorvi = {});

  // Walks the current rows to the account with these values and fills the fields.
  bool LocalizarConta(const TChaveVinculo& vinculo, int64_t numeroTorvi);

  // Balance questions about the object's link (every situation); a database
  // error answers 0 / false.
  double SomaSaldos();
  bool ExisteSaldoPositivo();
  bool ExisteSaldoPis2();  // an account of PIS situation 2 with a positive balance

  // Inserts the account; with atualizarRescisao the link's rescission balance is
  // brought up to date from its accounts (TTrabalhador::AtualizarSaldoRescisorio).
  // One unit; "0144" and false on a database error.
  bool Incluir(bool atualizarRescisao);
  // What Incluir stores, without its look-ups, inside the caller's transaction
  // or savepoint: the account named `nomeRegistrado` (the worker's registered
  // name; blank: the bank's), and with atualizarRescisao the link's rescission
  // balance from the sums, in cents, of every account the link holds with this
  // one (TTrabalhador::GravarSaldoRescisorio). Database errors are raised.
  void IncluirConhecido(const std::string& nomeRegistrado, bool atualizarRescisao, int64_t somaTotal,
                        const std::optional<int64_t>& somaPisRegular);
  // Deletes the accounts of the object's link (or, with nivelEmpresa, of its
  // employer); with porNumeroTorvi only those of the object's bank worker number;
  // with somenteAbertos only accounts whose own link is not closed (movement
  // state 2 or 3). "0144" and false on a database error.
  bool ExcluirContas(bool nivelEmpresa, bool porNumeroTorvi, bool somenteAbertos);

  // Field rules of the balance load, in the order it applies them; each clears
  // CodigoErro.
  bool ValidarSituacaoConta();         // "0216"
  bool ValidarNumeroEmpregadoTorvi();  // "0282"
  bool ValidarSaldo();                 // "0379"
  bool ValidarSituacaoPis();           // "0285", "0345"
  bool ValidarMaiorCompetencia();      // "0286", "0034", "0102" (the year's code wins)
  bool ValidarDataCreditoJuros();      // "0346", "0369"

  int NU_TIPO_INSO_EMPRA = 0;
  int64_t NU_INSCRICAO = 0;
  int64_t NU_PIS = 0;
  int NU_CATEGORIA = 0;
  TDataHora DT_ADMISSAO_VINCULO = DataNula;
  int64_t NU_EMPREGADO_TORVI = 0;
  int NU_SITUACAO_CONTA_EMPREGADO = 0;  // 0-3; 3: the bank did not locate the account
  int NU_SITUACAO_PIS = 0;              // 1 or 2; 0 for situation 3
  double VR_SALDO_RESCISORIO = 0;
  int AA_MAIOR_COMPETENCIA = 0;
  int MM_MAIOR_COMPETENCIA = 0;
  TDataHora DT_GRAVACAO_ARQUIVO = DataNula;
  std::string NO_EMPREGADO;
  int NU_SITUACAO_CONTA_EMPRESA = 0;
  int64_t NU_EMPRESA_TORVI = 0;
  TDataHora DT_CREDITO_JUROS = DataNula;

 private:
  // The INSERT of the account with this name.
  void Inserir(const std::string& nome);
  void LimparCampos();
  bool ConsultarSaldo(const std::string& condicao);

  std::unique_ptr<TTrabalhador> trabalhador_;
  std::unique_ptr<TRescisao> rescisao_;
  std::unique_ptr<TVinculo> vinculo_;
};

}  // namespace tuvo
