// The employer collection guide: one A4 page per guide with the "Via Empresa"
// and "Via Banco" copies of the form (boxes 01-14, the typed line in four
// groups) and, on "Via Banco" only, the Interleaved 2 of 5 bars of the 44
// bar-code digits. A stored line that does not check prints as stored with
// "CÓDIGO DE BARRAS INVÁLIDO" instead of bars.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "reports/Emissao.h"
#include "reports/OrdemRelatorio.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;
class TGuiaEmpresa;

// One guide to print, as the guide consultation lists it.
struct TEntradaGuia {
  std::string codigoBarras;  // CO_BARRAS
  double total = 0;          // box 12
  int trabalhadores = 0;     // box 14
};

// The orders of the guides: the consultation's "Inscrição" (the default) and
// "Razão Social" columns, and the bar code.
enum class OrdemGuias { Inscricao, RazaoSocial, CodigoBarras };
using TOrdemGuias = TOrdemRelatorio<OrdemGuias>;

class TRelGuiaTotalizadora {
 public:
  static constexpr const char* Titulo = "TUVO - Guia de Recolhimento Rescisório do VELK";
  static constexpr const char* TextoCodigoInvalido = "CÓDIGO DE BARRAS INVÁLIDO";
  // Bars: narrow module 0.254 mm, wide three times that, 13 mm high.
  static constexpr double Modulo = 0.254;
  static constexpr double AlturaBarras = 13;

  explicit TRelGuiaTotalizadora(TIbxUtils& sessao);

  // The entries of the stored guides: each guide's total and its worker count.
  // Empty on a database error (CodigoErro "0144").
  std::vector<TEntradaGuia> EntradasDe(const std::vector<std::string>& codigos);
  // The same for every guide of a generated file.
  std::vector<TEntradaGuia> EntradasDoArquivo(const std::string& identificador);

  // The keys of the guides' order ("inscription", "name", "barcode").
  static std::span<const TChaveOrdem<OrdemGuias>> Ordens();

  // Loads the entries' guides in the given order (guides of the same key by bar
  // code) and lays out a page per guide found. SemDados when none is stored.
  SituacaoRelatorio Montar(const std::vector<TEntradaGuia>& entradas, const TOrdemGuias& ordem,
                           const TEmissao& emissao);

  TRelatorio& Relatorio() { return relatorio_; }
  // The stored lines of the guides printed without bars because they do not
  // check, in page order.
  const std::vector<std::string>& LinhasInvalidas() const { return invalidas_; }

  std::string CodigoErro;

 private:
  // Lays out the guide's page; false when its line does not check.
  bool AdicionarPagina(TGuiaEmpresa& guia, const TEntradaGuia& entrada, const TEmissao& emissao);

  TIbxUtils& sessao_;
  TRelatorio relatorio_;
  std::vector<std::string> invalidas_;
};

}  // namespace tuvo
