// The identification-key occurrences the bank returned for a file: the
// responsible party's answer, each company's and each worker's, accepted
// ("ACATADAS", with the key) or rejected ("REJEITADAS", with the error).
#pragma once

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

// The orders of the file's companies: the consultation's "Inscrição",
// "Razão Social" and "Identificador" columns; and of each company's workers:
// "PIS/PASEP", "Nome", "Admissão" and "Categoria".
enum class OrdemEmpresasChave { Inscricao, RazaoSocial, Identificador };
enum class OrdemTrabalhadoresChave { Pis, Nome, Admissao, Categoria };

// Each level without an order keeps the file's own line order.
struct TOrdemOcorrenciaChave {
  std::optional<TOrdemRelatorio<OrdemEmpresasChave>> empresas;
  std::optional<TOrdemRelatorio<OrdemTrabalhadoresChave>> trabalhadores;
};

class TRelOcorrenciaChaveIdentificacao {
 public:
  static constexpr const char* TituloRejeitadas = "RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS";
  static constexpr const char* TituloAcatadas = "RELATÓRIO DE MOVIMENTAÇÕES ACATADAS";

  explicit TRelOcorrenciaChaveIdentificacao(TIbxUtils& sessao) : sessao_(sessao) {}

  // The keys of the companies' order ("inscription", "name", "identifier") and
  // of the workers' ("pis", "name", "admission", "category").
  static std::span<const TChaveOrdem<OrdemEmpresasChave>> OrdensEmpresas();
  static std::span<const TChaveOrdem<OrdemTrabalhadoresChave>> OrdensTrabalhadores();

  // The file's occurrences: of the workers at the given lines of the last given
  // company line; else of the given company lines; else of the whole file. The
  // companies and their workers come in the given order (each company's rows
  // together; rows of the same key in file order).
  SituacaoRelatorio Montar(const std::string& identificador, const std::vector<int>& linhasEmpresa,
                           const std::vector<int>& linhasTrabalhador, const TOrdemOcorrenciaChave& ordem,
                           const TEmissao& emissao);
  TRelatorio& Relatorio() { return relatorio_; }

  // Every "MOTIVO:" (any letter case) becomes a line break and "MOTIVO".
  static std::string QuebrarMotivos(const std::string& mensagem);
  // The key in "0-00000000000-00000000-00" when it has 22 characters (trimmed),
  // otherwise in "00-00000000000-00000000-00", as far as its characters go.
  static std::string FormatarChave(const std::string& chave);

 private:
  TIbxUtils& sessao_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
