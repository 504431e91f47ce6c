// The balance-load consultation without the screen (message prefix "SR"): the
// companies with loaded balances, a company's accounts, the companies where a
// PIS has balances, and the two deletes - a company's loaded balances and one
// link's accounts - each one transaction, the company tree changed only after
// the commit. The screen and the command line both drive it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "tree/VisaoArvore.h"

namespace tuvo {

class TArvore;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

// A company of the list: its key, name (upper case) and the sum of its loaded
// balances (accounts the bank located).
struct TEmpresaComSaldo {
  int tipoInscricao = 0;
  int64_t inscricao = 0;
  std::string razaoSocial;
  double saldo = 0;

  std::string InscricaoTexto() const;  // a CNPJ formatted, a CEI as digits
  bool operator==(const TEmpresaComSaldo&) const = default;
};

// One loaded account of a company.
struct TContaSaldoCarregada {
  TChaveVinculo chave;
  std::string nome;  // as the bank has it
  TDataHora creditoJuros = DataNula;
  double saldo = 0;
  int64_t numeroTorvi = 0;
  int situacaoPis = 0;
};

// Sort columns of the account list and of the company balance report.
enum class OrdemContas { Pis, Nome, Admissao, Saldo };

enum class DesfechoExclusaoSaldo {
  Excluida,       // "SR0068": nothing of the company (or link) is left loaded
  ParteMantida,   // "SR0362": some balances went, those of closed links stayed
  NadaExcluido,   // "SR0381": every balance belongs to a closed link
  Recusada,       // "SR0231": the link is closed or its guide was processed
  NaoConfirmada,  // "SR0036" not answered yes: nothing written
  FalhaBanco,     // "SR0144": rolled back, nothing changed
};

struct TResultadoExclusaoSaldo {
  DesfechoExclusaoSaldo desfecho = DesfechoExclusaoSaldo::NaoConfirmada;
  std::string codigo;  // the code shown last ("SR" and four digits)
  // The company's balance after the delete and whether it still has loaded
  // accounts (it stays in the list).
  double saldoEmpresa = 0;
  bool empresaNaLista = false;

  bool Feito() const {
    return desfecho == DesfechoExclusaoSaldo::Excluida || desfecho == DesfechoExclusaoSaldo::ParteMantida ||
           desfecho == DesfechoExclusaoSaldo::NadaExcluido;
  }
};

class TFluxoSaldoCarregado {
 public:
  TFluxoSaldoCarregado(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  static constexpr const char* Prefixo = "SR";

  // The companies (states "E" and "A") with loaded balances, by name; with a PIS,
  // only those where that PIS has balances. Database errors are raised.
  std::vector<TEmpresaComSaldo> CarregarComSaldo(int64_t pis = 0);
  // The company's located accounts in the order asked. Database errors are raised.
  std::vector<TContaSaldoCarregada> CarregarPorEmpresa(int tipo, int64_t inscricao,
                                                       OrdemContas ordem = OrdemContas::Pis, bool ascendente = true);
  // The order clause of the account list and the company balance report
  // ("NU_PIS ASC ").
  static std::string TextoOrdem(OrdemContas ordem, bool ascendente);

  // A searched PIS typed by the user (a mask's separators allowed): the
  // companies where it has balances. Anything but a PIS finds nothing.
  std::vector<TEmpresaComSaldo> EmpresasDoPis(const std::string& pisDigitado);

  // The company tab's delete: "SR0036" (No by default); on Yes, in one
  // transaction, the company's cadastral changes go, its accounts go except
  // those of closed links (movement states 2 and 3), and the rescission
  // balances that came from the bank are recomputed for the employer's open
  // links. After the commit the change nodes leave the tree and "SR0068" (no
  // balance left), "SR0362" (some left, some removed) or "SR0381" (nothing
  // removed) is shown. A database failure rolls back and shows "SR0144".
  TResultadoExclusaoSaldo ExcluirEmpresa(int tipo, int64_t inscricao);

  // The worker tab's delete of one link's accounts: "SR0036"; on Yes a closed
  // link is refused with "SR0231"; otherwise, in one transaction, every
  // account of the link goes (with the worker's cadastral changes when an
  // account had PIS situation 2) and the link's rescission balance is
  // recomputed; "SR0068". The answer carries the company's new balance so
  // that the screen reloads both lists.
  TResultadoExclusaoSaldo ExcluirVinculo(const TChaveVinculo& vinculo);

 private:
  // The company's total over the accounts the lists show, and whether any.
  std::pair<double, bool> SaldoEmpresa(int tipo, int64_t inscricao);
  TResultadoExclusaoSaldo Mostrar(DesfechoExclusaoSaldo desfecho, const std::string& numero, int tipo,
                                  int64_t inscricao);
  void RemoverAlteracoesDaArvore(int tipo, int64_t inscricao, int64_t pis);

  TArvore& arvore_;
  IVisaoArvore& visao_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
