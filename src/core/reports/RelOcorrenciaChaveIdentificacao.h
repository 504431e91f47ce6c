// The identification-key occurrences the bank returned for a file: the
// responsible party's answer, each company's and each worker's, accepted
// ("ACATADAS", with the key) or rejected ("REJEITADAS", with the error).
#pragma once

#include <string>
#include <vector>

#include "reports/Emissao.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;

class TRelOcorrenciaChaveIdentificacao {
 public:
  static constexpr const char* TituloRejeitadas = "RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS";
  static constexpr const char* TituloAcatadas = "RELATÓRIO DE MOVIMENTAÇÕES ACATADAS";

  explicit TRelOcorrenciaChaveIdentificacao(TIbxUtils& sessao) : sessao_(sessao) {}

  // The file's occurrences: of the workers at the given lines of the last given
  // company line; else of the given company lines; else of the whole file.
  SituacaoRelatorio Montar(const std::string& identificador, const std::vector<int>& linhasEmpresa,
                           const std::vector<int>& linhasTrabalhador, const TEmissao& emissao);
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
