// Provisional read-only loads of the records the main window's right panel
// shows: the responsible or an employer, a worker link, its rescission data and
// the open movement. They stand in for the data-entry frames' own loads until
// those frames exist. Numbers and dates come out in the Brazilian formats.
#pragma once

#include <vector>

#include "FrameRegistro.h"
#include "tree/VisaoArvore.h"

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::gui {

class TLeitorRegistros {
 public:
  explicit TLeitorRegistros(TIbxUtils& sessao) : sessao_(sessao) {}

  // The employer (or responsible) row of the key's inscription type and number.
  std::vector<TCampoExibido> Empresa(const TChaveNo& chave);
  // The worker and the link of the key.
  std::vector<TCampoExibido> Trabalhador(const TChaveNo& chave);
  // The declared rescission values of the link of the key.
  std::vector<TCampoExibido> DadosComplementares(const TChaveNo& chave);
  // The payment date of the open movement (the process-wide date).
  static std::vector<TCampoExibido> Abertura();

  // "00.000.000/0000-00" for a CNPJ (type 1), "00.000.00000/00" for a CEI.
  static QString Inscricao(int tipo, int64_t numero);

 private:
  TIbxUtils& sessao_;
};

}  // namespace tuvo::gui
