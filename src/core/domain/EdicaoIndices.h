// The index edition loaded in the database, read in one query: its edition
// date and the collection dates its pro-rata table covers. It is the one source
// of the edition date (start-up, the payroll import, the balance complements)
// and of the payment window the movement opening and the payroll import check a
// payment date against.
#pragma once

#include <string>

#include "base/Datas.h"

namespace tuvo {

class TIbxUtils;

// The payment dates an edition accepts, both ends included.
struct TJanelaRecolhimento {
  TDataHora inicio = DataNula;
  TDataHora fim = DataNula;

  // Whole days are compared; an empty window contains nothing.
  bool Contem(TDataHora data) const;
  // "inicio à fim" (curto) or "(entre inicio e fim)", dates "dd/mm/yyyy"
  // ("00/00/0000" for an empty end).
  std::string Texto(bool curto) const;
};

struct TEdicaoIndices {
  TDataHora Edital = DataNula;             // DT_EDITAL_PRORATA (the lowest, were several loaded)
  TDataHora MenorRecolhimento = DataNula;  // lowest DT_RECOLHIMENTO_PRORATA
  TDataHora MaiorRecolhimento = DataNula;  // highest DT_RECOLHIMENTO_PRORATA

  static TEdicaoIndices Ler(TIbxUtils& sessao);

  bool Carregada() const { return MenorRecolhimento > 0 && MaiorRecolhimento > 0; }
  // Whether the collection window ends on the 20th (the highest collection date
  // falls after the 19th); false with no edition loaded.
  bool RegimeNovo() const;
  // The lowest to the highest collection date of the edition; with no edition
  // loaded, the 10th of the month of `editalSemTabela` to the 9th of the next
  // (empty when that is no date).
  TJanelaRecolhimento Janela(TDataHora editalSemTabela) const;

  // The loaded edition's payment window as text: "lowest à highest" (curto) or
  // "(entre lowest e highest)"; with no edition loaded, the 10th of the month of
  // the session's edition date to the 9th of the next ("00/00/0000" when that is
  // DataNula).
  static std::string FaixaProrata(TIbxUtils& sessao, bool curto);
  // The loaded edition's window ends after the 19th (RegimeNovo); false with no edition.
  static bool ProrataAposDia19(TIbxUtils& sessao);
  // The date lies in the loaded edition's payment window, the period FaixaProrata shows.
  static bool DentroFaixaProrata(TIbxUtils& sessao, TDataHora data);
};

}  // namespace tuvo
