// The listing of a generated file from the register of generated files: the
// rescission files (kinds 3 and 9) with their employers, totals and workers; a
// balance request (kind 7) with its employers and workers; a resend request
// (kind 6) with its employers' bar codes. Every selection is of the file's own
// identifier, so a file without protocol lists only itself; protocol and
// sending date come from the file's record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reports/Emissao.h"
#include "reports/OrdemRelatorio.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;
class TResultado;

// The orders of the file's employers: the control's "Inscrição" (type and
// inscription, the default), "Razão Social", "Valor Total" and "Código de
// Barras" columns; and of each employer's workers: "PIS/PASEP" (the default),
// "Nome", "Admissão" and "Valor".
enum class OrdemEmpresasEnvio { Inscricao, RazaoSocial, Total, CodigoBarras };
enum class OrdemTrabalhadoresEnvio { Pis, Nome, Admissao, Valor };

struct TOrdemArquivoEnviado {
  TOrdemRelatorio<OrdemEmpresasEnvio> empresas;
  // Nothing: by name and PIS. A resend request lists no worker.
  std::optional<TOrdemRelatorio<OrdemTrabalhadoresEnvio>> trabalhadores;
};

class TRelArquivosEnviados {
 public:
  static constexpr const char* TituloEnviados = "RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS ";
  static constexpr const char* TituloAEnviar = "RELAÇÃO DOS ARQUIVOS RESCISÓRIOS A SEREM ENVIADOS ";
  static constexpr const char* TituloSaldo = "RELAÇÃO DOS ARQUIVOS DE SOLICITAÇÃO DE SALDO RESCISÓRIO ENVIADOS";
  static constexpr const char* TituloReenvio = "RELATÓRIO PARA CONFERÊNCIA";
  // What the balance- and resend-request listings show instead of "RE0086".
  static constexpr const char* SemDadosSolicitacao = "Não há dados para gerar o relatório";

  explicit TRelArquivosEnviados(TIbxUtils& sessao) : sessao_(sessao) {}

  // The keys of the employers' order ("inscription", "name", "total",
  // "barcode") and of the workers' ("pis", "name", "admission", "value").
  static std::span<const TChaveOrdem<OrdemEmpresasEnvio>> OrdensEmpresas();
  static std::span<const TChaveOrdem<OrdemTrabalhadoresEnvio>> OrdensTrabalhadores();

  // The listing of the file, restricted to the inscriptions when some are
  // given, its employers and their workers in the given order (employers of
  // the same key by type and inscription, each employer's rows together).
  // Without an order: by inscription, then the workers by name and PIS.
  // SemDados for an unknown file, a kind without listing or no row.
  SituacaoRelatorio Montar(const std::string& identificador, const std::vector<int64_t>& inscricoes,
                           const std::optional<TOrdemArquivoEnviado>& ordem, const TEmissao& emissao);
  TRelatorio& Relatorio() { return relatorio_; }
  // The kind of the file listed (0 when the file is not registered).
  int TipoArquivo() const { return tipo_; }

  // "AAAAAAAA.AAAAAAAA.AAAAAAAA.AAAAAAAA": groups of eight characters of the
  // protocol without its dots (what there is of a shorter one).
  static std::string FormatarProtocolo(const std::string& protocolo);
  // "00000000000 0 00000000000 0 ...": each block of a typed line with a blank
  // before its check digit.
  static std::string FormatarCodigoBarras(const std::string& linha);

 private:
  void MontarRescisorio(TResultado& r, const std::string& protocolo, TDataHora envio, const TEmissao& emissao);
  void MontarSaldo(TResultado& r, const std::string& protocolo, TDataHora envio, const TEmissao& emissao);
  void MontarReenvio(TResultado& r, TDataHora envio, const TEmissao& emissao);

  TIbxUtils& sessao_;
  TRelatorio relatorio_;
  int tipo_ = 0;
};

}  // namespace tuvo
