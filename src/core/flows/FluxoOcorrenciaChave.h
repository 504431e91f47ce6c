// The identification-key occurrence consultation without the screen (message
// codes written in full with "ZU"): the three levels of the imported records
// (a file's responsible, its companies, their workers), the PIS search, and
// the deletes of whole files and of company lines - each one transaction that
// deletes the lower levels explicitly (the schema has no cascade).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"

namespace tuvo {

class TIbxUtils;

namespace ui {
class IMensageiro;
}

struct TResponsavelOcorrencia {
  std::string identificador;  // the file's
  int tipoInscricao = 0;
  int64_t inscricao = 0;
  std::string razaoSocial;
  TDataHora recebimento = DataNula;
  std::string situacao;  // "0" without power of attorney, "1" accepted, "2" rejected

  std::string InscricaoTexto() const;  // a CNPJ formatted, a CEI as 12 digits
  // "Sem Procuração", "Acatado" or "Rejeitado".
  std::string NomeSituacao() const;
};

struct TEmpresaOcorrencia {
  std::string identificador;
  int linha = 0;  // the company's sequence in the file
  int tipoInscricao = 0;
  int64_t inscricao = 0;
  std::string razaoSocial;
  int64_t identificadorGuia = 0;

  std::string InscricaoTexto() const;
};

struct TTrabalhadorOcorrencia {
  int linha = 0;  // the worker's sequence in the file
  int64_t pis = 0;
  std::string nome;
  TDataHora admissao = DataNula;
  int categoria = 0;
};

// Where a searched PIS is: the file, the company line and the worker line.
struct TLocalOcorrencia {
  std::string identificador;
  int linhaEmpresa = 0;
  int linhaTrabalhador = 0;
};

enum class DesfechoExclusaoOcorrencia { Feito, NaoConfirmado, FalhaBanco };

struct TResultadoExclusaoOcorrencia {
  DesfechoExclusaoOcorrencia desfecho = DesfechoExclusaoOcorrencia::NaoConfirmado;
  std::string codigo;  // the code shown last
  int excluidos = 0;   // responsible or company records deleted
};

class TFluxoOcorrenciaChave {
 public:
  TFluxoOcorrenciaChave(TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  static constexpr const char* Prefixo = "ZU";

  // Every responsible record, by reception date and identifier. Database
  // errors are raised, as for the other loads.
  std::vector<TResponsavelOcorrencia> Responsaveis();
  std::vector<TEmpresaOcorrencia> Empresas(const std::string& identificador);
  std::vector<TTrabalhadorOcorrencia> Trabalhadores(const std::string& identificador, int linhaEmpresa);

  // The first worker record of a PIS typed by the user (a mask's separators
  // allowed); nothing for any other text.
  std::optional<TLocalOcorrencia> LocalizarPis(const std::string& pisDigitado);

  // The responsible tab's delete: "ZU0036" (No by default); on Yes every
  // record of each file (workers, companies, responsible) in one transaction.
  TResultadoExclusaoOcorrencia ExcluirArquivos(const std::vector<std::string>& identificadores);
  // The company tab's delete: "ZU0036"; on Yes each company line of the file
  // with its workers, or with todas the whole file, in one transaction.
  TResultadoExclusaoOcorrencia ExcluirEmpresas(const std::string& identificador, const std::vector<int>& linhas,
                                               bool todas);

 private:
  template <class Acao>
  TResultadoExclusaoOcorrencia Excluir(Acao&& acao);

  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
