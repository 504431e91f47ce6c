// The worker form's commands without the screen (message prefix "40"): the
// stored link shown as the form shows it, the balance of the link's accounts,
// the 26-step rule chain over the worker, its link and the rescission data,
// Salvar (the balance base, the question, one transaction, then the company
// tree) and Excluir.
#pragma once

#include <optional>
#include <string>

#include "domain/ChaveVinculo.h"
#include "flows/CamposTrabalhador.h"
#include "flows/ResultadoFormulario.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

class TArvore;
class TIbxUtils;
class TTrabalhador;

namespace ui {
class IMensageiro;
}

class TFluxoTrabalhador {
 public:
  TFluxoTrabalhador(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  static constexpr const char* Prefixo = "40";

  // The stored link with its worker and rescission data, as the form shows it;
  // nullopt when the link is not on file.
  std::optional<TCamposTrabalhador> Carregar(const TChaveVinculo& chave);

  // The sum of VR_SALDO_RESCISORIO over the link's account rows (only those of
  // PIS situation 1 with somenteSituacao1): what the TORVI balance recomputes
  // to, and what a save compares the shown balance with (400414).
  double SaldoContas(const TChaveVinculo& chave, bool somenteSituacao1);

  // The balance recomputation of the form: with no dissídio date and a
  // dissídio value of 0, the TORVI balance becomes the link's accounts of PIS
  // situation 1 (the link's key from the fields and the employer given).
  void RecalcularSaldo(TCamposTrabalhador& campos, int tipo, int64_t inscricao);

  // What the form's balance-base rule reads of the stored link.
  struct TSaldoArmazenado {
    std::string origem;          // IC_ORIGEM_SALDO_RESCISORIO, trimmed; empty when none stored
    double saldo = 0;            // VR_SALDO_RESCISORIO
    bool contaComSaldo = false;  // an account row of the link with a positive balance
  };
  TSaldoArmazenado SaldoArmazenado(const TChaveVinculo& chave);

  // The form's balance-base rule ("Valor Base para Fins Rescisórios"): the two
  // balance texts it shows and which of "..." and the employer balance can be
  // keyed. A stored link without a dissídio and not "I3" shows its stored
  // balance where its origin puts it; otherwise the TORVI balance is 0 and the
  // employer's (kept as typed) is open while the bank loaded nothing.
  struct TSaldoBase {
    std::string saldoTorvi;
    std::optional<std::string> saldoEmpresa;  // nullopt: keep what is shown
    bool escolhaHabilitada = false;
    bool empresaHabilitada = false;
  };
  static TSaldoBase RegraSaldoBase(const TCamposTrabalhador& campos, ModoEdicao modo,
                                   const TSaldoArmazenado& armazenado);

  // The PIS exit of a new worker: a worker on file with the PIS typed is
  // copied into the fields (name, PIS, education, CTPS, série, sex, birth,
  // CPF, telephone; category, notice and withdrawal cleared). When any of
  // name, education, CTPS, série, birth and CPF was already typed, "400453"
  // asks first (No by default).
  enum class CopiaPis { SemTrabalhador, Recusada, Copiada };
  CopiaPis SairPis(TCamposTrabalhador& campos);

  // Before saving a stored link whose "..." is open: when its accounts no
  // longer add up to the balance shown, "400414" asks whether to choose them
  // again; true (go on saving) unless the answer was Yes.
  bool ConferirSaldo(const TCamposTrabalhador& campos, const TChaveVinculo& chave);

  // Reads the fields into the worker (with the link of the employer given) and
  // runs the 26-step chain; the first failure is shown as an error "40" +
  // code, with the page and field that take the focus.
  static TResultadoFormulario ObterDados(const TCamposTrabalhador& campos, int tipo, int64_t inscricao,
                                         TTrabalhador& trabalhador, TUtilitarios utilitarios);

  // Salvar of a new link under the employer (Inserindo: question "400146") or
  // of the stored link `chave` (Alterando: "400371", No by default, when a
  // dissídio date is given and the link has complements, which the save then
  // deletes with the total; otherwise "400147"). The balance base is set from
  // the link's accounts and the balances given; the whole save is one
  // transaction; after the commit the tree gets the worker's node (inserted)
  // or relabels it, "400078" / "400001". A link already on file is refused
  // with "400208" (information); a database failure rolls back, leaves the
  // tree and shows "400144".
  TResultadoFormulario Salvar(const TCamposTrabalhador& campos, ModoEdicao modo, int tipo, int64_t inscricao);

  // The delete question: "400445" for a closed or guide-processed link in the
  // tree, "400036" otherwise.
  std::string PerguntaExclusao(const TChaveVinculo& chave) const;
  // Excluir: the question (No by default); on Yes the link with every row
  // hanging on it (and its worker when left without links) is deleted in one
  // transaction; after the commit its node goes, "400068". A database failure
  // rolls back, leaves the tree and shows "400144".
  TResultadoFormulario Excluir(const TChaveVinculo& chave);

 private:
  // Whether an account row of the link holds a positive balance.
  bool ContaComSaldo(const TChaveVinculo& chave);

  TArvore& arvore_;
  IVisaoArvore& visao_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
