// The complementary data form's commands without the screen: the link's balance
// complements in their three tabs with the totals panel as numbers, the entry
// of one complement (the checks of the "Adicionar Competência" dialog, the
// deposit stored with the link's total in one transaction) and the deletion of
// one. Message prefix "43", "44" or "45" by the complement type (1, 2, 3).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "flows/ResultadoFormulario.h"

namespace tuvo {

class TIbxUtils;

namespace ui {
class IMensageiro;
}

struct TLinhaComplemento {
  int mes = 0;
  int ano = 0;
  double remuneracao = 0;
  double deposito = 0;

  // "MM/YYYY".
  std::string Competencia() const;
};

// What the form shows of a link: the rows of each type (index type - 1) and
// the totals panel.
struct TPainelComplementos {
  std::array<std::vector<TLinhaComplemento>, 3> linhas;
  std::array<double, 3> totais{};  // the deposits of each type
  double saldoBase = 0;            // VR_DISSIDIO when above 0, else the balance + its JAM
  double totalTuvo = 0;            // the four parcels' deposits + JAM, for a closed link
  double totalGeral = 0;           // saldoBase + VR_DEPOSITO_CMPLO_SALDO (+ totalTuvo when closed)
  int estadoMovimento = 0;
  bool Fechado() const { return estadoMovimento == 2 || estadoMovimento == 3; }
};

class TFluxoComplemento {
 public:
  TFluxoComplemento(TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  // "43", "44", "45" for the types 1, 2, 3.
  static std::string Prefixo(int tipo);

  TPainelComplementos Carregar(const TChaveVinculo& chave);

  // "&Novo Complemento" before the dialog: without an open movement prefix +
  // "0062"; a complement not allowed for the link (a dissídio, movement "I3")
  // its code (information). Nothing shown when a complement may be keyed.
  TResultadoFormulario PodeIncluir(const TChaveVinculo& chave, int tipo);

  // The dialog's Salvar checks, each failure shown as information with the
  // prefix: month ("0278", field "month"), year ("0279", "year"), remuneration
  // given and not zero ("0274", "remuneration"), the competence rule, and no
  // complement of that type and competence yet ("0292", "month").
  TResultadoFormulario ValidarCompetencia(const TChaveVinculo& chave, int tipo, const std::string& mes,
                                          const std::string& ano, const std::string& remuneracao);

  // PodeIncluir, the dialog's checks, then the complement with its deposit and
  // the link's total in one transaction; "0078". A deposit that cannot be
  // computed shows "0372" with the competence and the index edition date and
  // stores nothing; a database failure rolls back and shows "0144".
  TResultadoFormulario Incluir(const TChaveVinculo& chave, int tipo, const std::string& mes, const std::string& ano,
                               const std::string& remuneracao);

  // "Excl&uir" of the complement of that type and competence: none, "0290"
  // (information); otherwise the question "0036" (No by default) and, on Yes,
  // the row and the link's total in one transaction, "0068". A database
  // failure rolls back and shows "0144".
  TResultadoFormulario Excluir(const TChaveVinculo& chave, int tipo, int mes, int ano);

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
