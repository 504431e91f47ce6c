// The worker (ZQMTBG03_EMPREGADO, one row per PIS/PASEP) with one of its
// employment links, which it owns: the identification checks, the loads for
// screens, searches and files, and the one place where a worker is stored — the
// worker row, the link, its loan contracts, its vacancy data and its declared
// rescission data, written as one unit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/ContratoConsignado.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TVinculo;

class TTrabalhador : public TNegocio {
 public:
  explicit TTrabalhador(TIbxUtils& sessao);
  ~TTrabalhador() override;

  void Inicializar() override;
  void Limpar() override;
  void CarregarCampos() override;

  // The owned link, created empty on first use (the worker's loads fill it from
  // the same row). Freed by Limpar.
  TVinculo& Vinculo();
  // The link's loan contracts as the screen lists them (replaces the screen's
  // grid); written by the save when the link's Consignado is "S".
  void DefinirContratos(std::vector<TContratoConsignado> contratos);

  // Checks; each clears CodigoErro and leaves its code on failure.
  bool ValidarPis();                        // "0109"
  bool ValidarGrauInstrucao();              // "0071", "0072"
  bool ValidarNome();                       // "0093"; trims the name
  bool ValidarCtps(bool obrigatorio);       // "0098", "0099", "0100"
  bool ValidarSerieCtps(bool obrigatorio);  // "0118", "0119", "0120"
  bool ValidarCelular();                    // "0502"
  bool ValidarSexo();                       // "0121", "0122"
  bool ValidarDataNascimento();             // "0329", "0055", "0053"
  bool ValidarCpf();                        // "0038"

  // Loads; each fills the fields (worker and link) from the first row.
  // One link; false when not found. A database error sets "0144" and is raised.
  bool CarregarVinculo(int tipo, const std::string& inscricao, TDataHora admissao, int categoria,
                       const std::string& pis);
  // The links of a PIS; false when none, "0144" and false on a database error.
  bool CarregarPorPis(const std::string& pis);
  bool CarregarPorNome(const std::string& parteNome);
  // The employer's links that have a rescission row, with NO_RAZAO_SOCIAL.
  bool CarregarPorEmpresa(const std::string& tipo, const std::string& inscricao);
  bool CarregarTodos();
  // NO_EMPREGADO of the first current row with that PIS; empty when none.
  // ENegocio without a current set.
  std::string NomeDoPis(const std::string& pis);

  // Storage. Incluir, Alterar and Excluir run as one unit (inside the caller's
  // transaction when one is open, else in their own): a database error undoes
  // everything they wrote, sets "0144" and is raised again.
  // The link's key is already stored: "0208".
  bool ExisteVinculo();
  // A new link of a new or existing worker (an existing worker row takes this
  // object's values); "0208" and false, writing nothing, when the link exists.
  bool Incluir();
  // Incluir for a caller that read the stored workers and links once (the
  // payroll import) and knows the link is not stored: no existence queries;
  // trabalhadorExiste says whether the PIS has a worker row (then updated, as
  // Incluir does), and semDependentes that no loan contract or vacancy row is
  // stored under the key, so none is deleted. Writes what Incluir writes.
  bool IncluirNovo(bool trabalhadorExiste, bool semDependentes);
  // The worker row and, unless somenteTrabalhador, the link with its contracts,
  // vacancy data and declared rescission values (clears the pending mark).
  bool Alterar(bool somenteTrabalhador);
  // One link (or, with todaEmpresa, every link of the link's employer) with every
  // row that hangs on it, then the workers left without links.
  bool Excluir(bool todaEmpresa);
  // The rescission balance of one link from its bank accounts: the sum over the
  // accounts of PIS situation 1, origin "C" when any account holds a balance,
  // else "N" (and no JAM). False, writing nothing, unless every key value is
  // greater than 0. Database errors are raised.
  bool AtualizarSaldoRescisorio(const TChaveVinculo& vinculo);
  // The same write from sums the caller already knows, in cents: `total` over
  // every account of the link, `pisRegular` over those of PIS situation 1
  // (nullopt when there is none: the balance becomes NULL, as the sum of no row).
  // False, writing nothing, under the same key rule. Database errors are raised.
  bool GravarSaldoRescisorio(const TChaveVinculo& vinculo, int64_t total, const std::optional<int64_t>& pisRegular);
  // The same for the links of one employer whose balance came from the bank
  // (origin "C") and that are not closed (movement state 2 or 3): after the
  // employer's loaded balances were removed. A balance the employer informed
  // ("E") is left as it is. Database errors are raised.
  bool AtualizarSaldosRescisorios(int tipo, int64_t inscricao);

  // The link's loan contracts (caller owns the result).
  PResultado ConsultarContratos(int tipo, const std::string& inscricao, TDataHora admissao, int categoria,
                                const std::string& pis);

  std::string Pis;  // 11 digits
  std::string GrauInstrucao;
  std::string Nome;
  std::string Ctps;
  std::string SerieCtps;
  int Sexo = 0;  // 1 male, 2 female, 0 not given
  TDataHora DataNascimento = DataNula;
  std::string Cpf;  // 11 digits, empty when none
  int DddCelular = 0;
  int TelefoneCelular = 0;

 private:
  // The link's key with the worker's PIS and, when the link has none, the type
  // and inscription of its employer object.
  TChaveVinculo ChaveGravacao();
  void GravarContratos(const TChaveVinculo& chave);
  void ExcluirContratos(const TChaveVinculo& chave);
  void GravarReposicao(const TChaveVinculo& chave);
  void ExcluirReposicao(const TChaveVinculo& chave);
  void AplicarRegraCtps();
  // The rows of a new link (and its worker row, inserted or updated).
  void GravarInclusao(const TChaveVinculo& chave, bool trabalhadorExiste, bool semDependentes);
  void ExecutarAlteracao(bool somenteTrabalhador);
  std::string CondicaoChave(int tipo, const std::string& inscricao, TDataHora admissao, int categoria,
                            const std::string& pis) const;

  std::unique_ptr<TVinculo> vinculo_;
  std::map<int, bool> semCtps_;  // category -> IC_CTPS is "N"
};

}  // namespace tuvo
