// The employer: a row of ZQMTBG02_EMPRESA in state "E" (employer) or "A" (the
// responsible party that is also an employer) with its activity data (SIMPLES,
// CNAE, FPAS), their checks, its insert, update and delete, and the employer lists.
#pragma once

#include <cstdint>
#include <string>

#include "domain/Estabelecimento.h"

namespace tuvo {

class TEmpresa : public TEstabelecimento {
 public:
  explicit TEmpresa(TIbxUtils& sessao);

  void Inicializar() override;
  void CarregarCampos() override;

  // Checks (see each for the codes).
  bool ValidarCNAE();     // "0019" blank, "0140" not digits or unknown
  bool ValidarFPAS();     // "0070", "0244", "0226", "0429", "0432"
  bool ValidarSimples();  // "0123", "0124", "0213", "0126" (the last failing step's)

  // Inserts the employer; re-uses the responsible party's row ("R" becomes "A").
  // "0207" and false when the employer already exists. A database error undoes
  // the operation's statements, sets "0144" and is raised again.
  bool Incluir();
  // Updates the employer's columns (contact and e-mail stay). "0144" and false on
  // a database error.
  bool Alterar();
  // Deletes the employer with every worker datum of its links; the responsible
  // party's row ("A") stays as responsible only ("R"). All or nothing: a database
  // error undoes the operation, sets "0144" and is raised again.
  bool Excluir();

  // Loads (false with "0144" on a database error).
  bool CarregarAtiva(int tipo, int64_t inscricao);  // only states "E" and "A"
  bool CarregarTodas();                             // every employer, by name
  bool CarregarComVinculos();                       // employers with at least one link
  bool CarregarPorNome(const std::string& parteNome);
  // Employers with the sum of their workers' loaded balances (SaldoEmpresa), for
  // the balance screens. With todos clear the type, inscription and PIS narrow the
  // list when positive; the order clause is program text (columns, ASC/DESC).
  bool CarregarComSaldo(int tipo, bool todos, const std::string& ordem, int64_t pis, int64_t inscricao);

  // Walks the current rows to the one with that inscription (compared as numbers)
  // and fills the fields from it; false at the end of the rows or for an empty text.
  bool LocalizarInscricao(const std::string& inscricao);

  // Links of the employer of the given category (igual) or of any other category.
  int ContarVinculos(int tipo, int categoria, bool igual, int64_t inscricao);

  int Simples = 0;
  std::string CNAE;
  std::string FPAS;
  double SaldoEmpresa = 0;  // alias SALDO_EMPRESA, when the select has it

 private:
  std::string SQLAlteracao();
  std::string CondicaoAtivas() const;
  std::string OrdemPadrao() const;
  // Deletes the links of the employer with every row that hangs on them, then the
  // workers left without links.
  void ExcluirTrabalhadores();
};

}  // namespace tuvo
