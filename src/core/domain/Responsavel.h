// The responsible party: the row of ZQMTBG02_EMPRESA in state "R" (responsible
// only) or "A" (also an employer), its contact, its save with the state changes
// of the rows involved, and its inscription on the open-movement row.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "domain/Estabelecimento.h"

namespace tuvo {

class TResponsavel : public TEstabelecimento {
 public:
  explicit TResponsavel(TIbxUtils& sessao);

  void Inicializar() override;
  void CarregarCampos() override;

  // "0097" when not a valid name of letters; "0177" for a run of three equal
  // letters or blanks or a double blank. Trims the field.
  bool ValidarContato();

  // Loads the row in state "R" or "A". False (with "0144") on a database error.
  bool CarregarResponsavel();

  // Saves the responsible party: a new key is inserted as "R" and the former
  // responsible stays an employer ("A" becomes "E") or is deleted ("R"); an
  // employer that becomes the responsible turns "A". The open-movement row takes
  // the new key. The former responsible is the row now in state "R" or "A". A
  // row whose columns already hold the values is not written. One unit: inside
  // the caller's transaction when one is open, else its own; on a database
  // error everything it wrote is undone, "0144" and false. The database keeps
  // one responsible: when another copy of the program saved one first, the
  // unit runs again over what that copy left (a transaction that reads the
  // latest rows sees it).
  bool Gravar();

  // Writes DataPagamento with the key into ZQMTBG01_ABERTURA_RECOLHIMENTO:
  // inserted when empty, else updated, untouched when it holds them already.
  // The database keeps one row: an insert another copy of the program made
  // first is updated instead. "0144" and false on a database error.
  bool GravarAbertura();

  // Single statements used by Gravar; each answers false on a database error.
  bool AtualizarAbertura(int tipo, int64_t inscricao);
  bool ExcluirEmpresa(int tipo, int64_t inscricao);
  bool MudarEstado(int tipo, int64_t inscricao, const std::string& novo, const std::string& atual);
  // Inserts the row in state "R"; "0144" and the error raised again on failure.
  bool IncluirResponsavel();
  bool AlterarResponsavel();

 private:
  void Executar(const std::string& sql);
  bool GravarUmaVez(int tipo, int64_t inscricao);
  // The columns the save writes with their SQL values, and whether the row of
  // the key already holds them.
  std::vector<std::pair<std::string, std::string>> Colunas();
  std::string CondicaoChave() const;
  bool Inalterado();
};

}  // namespace tuvo
