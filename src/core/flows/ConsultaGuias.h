// The guide consultation without the screen (message prefix "ZU"): the
// employer-level guides of a consultation mode, the workers of one guide, the
// guides that carry a PIS, and the delete of marked guides with the reset of
// their links from "guide processed" back to "closed" - one transaction, the
// company tree changed only after the commit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "flows/ResultadoFormulario.h"

namespace tuvo {

class TArvore;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

// Which guides a consultation lists.
enum class ModoConsultaGuias {
  Processadas,   // processed by the bank (DT_PROCESSAMENTO filled)
  Informativas,  // issued for payment, not processed yet
  Todas,         // both
};

// One employer-level guide as the consultation lists it.
struct TGuiaConsultada {
  std::string CodigoBarras;  // the guide's key
  int TipoInscricao = 0;
  int64_t Inscricao = 0;
  std::string RazaoSocial;
  bool Quitada = false;  // DT_QUITACAO filled
  TDataHora Vencimento = DataNula;
  double Total = 0;  // the stored VR_TOTAL_RECOLHIDO

  // A CNPJ formatted, a CEI in its 12 digits.
  std::string InscricaoFormatada() const;
};

// One worker of a guide, with the sum of its twenty computed amounts.
struct TLinhaTrabalhadorGuia {
  int64_t Pis = 0;
  std::string Nome;
  TDataHora Admissao = DataNula;
  int Categoria = 0;
  std::string CodigoBarras;
  double Total = 0;
};

class TConsultaGuias {
 public:
  TConsultaGuias(TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  static constexpr const char* Prefixo = "ZU";

  // The text the screens pass for a mode ("Processadas", "Informativas", empty)
  // and the caption suffix of the consultation window.
  static std::string TextoModo(ModoConsultaGuias modo);
  static std::string SufixoTitulo(ModoConsultaGuias modo);

  // The guides of the mode, ordered by inscription type, inscription and name.
  // With `protocolo`, the unprocessed guides of the modes Informativas and Todas
  // are only those of files the bank acknowledged (a protocol stored on the
  // file); without it, every unprocessed guide. A file identifier limits the
  // list to that file's guides. Each guide appears once. Nothing on a database
  // error.
  std::optional<std::vector<TGuiaConsultada>> Guias(ModoConsultaGuias modo, const std::string& identificador = {},
                                                    bool protocolo = true);

  // The workers of the guide, ordered by name; nothing on a database error.
  std::optional<std::vector<TLinhaTrabalhadorGuia>> Trabalhadores(const std::string& codigoBarras);

  // The bar codes of the guides of the mode that carry a worker of the PIS (a
  // typed text: the mask's characters are dropped; anything else finds
  // nothing), in bar-code order.
  std::vector<std::string> GuiasComPis(ModoConsultaGuias modo, const std::string& pis, bool protocolo = true);

  // Whether guides of the mode are left out only because their file waits for
  // the bank's protocol: issued guides, not processed, of a file with no
  // protocol stored (the guides of a closing before its receipt is imported).
  // Always false for the processed guides; false on a database error.
  bool AguardamProtocolo(ModoConsultaGuias modo);

  // "Excluir": a bar code that names no guide is refused with "ZU0092" (nothing
  // asked); otherwise the question "ZU0430" (No by default) and, on Yes, in one
  // transaction: each guide with its worker rows, then, one statement per
  // employer of a deleted guide, the links in state 3 (guide processed) that
  // have no worker row left on any guide of that employer go back to state 2.
  // After the commit the tree's records and icons of those links and employers
  // follow; the answer carries "ZU0430". A database failure rolls everything
  // back, leaves the tree and shows "ZU0144".
  TResultadoFormulario Excluir(const std::vector<std::string>& codigos, TArvore* arvore, IVisaoArvore* visao);

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
