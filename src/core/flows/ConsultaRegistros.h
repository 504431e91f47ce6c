// The records the main window's right panel shows for the selected node, read
// from the database as plain records: the responsible or an employer, a worker
// link, the link's declared rescission values. Each record also gives its fields
// as captioned texts in the Brazilian formats, so that every shell shows them
// alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"

namespace tuvo {

class TIbxUtils;

// One captioned field as shown.
struct TCampoRegistro {
  std::string rotulo;
  std::string texto;
  bool operator==(const TCampoRegistro&) const = default;
};
using TCamposRegistro = std::vector<TCampoRegistro>;

// The employer (or responsible) row.
struct TRegistroEmpresa {
  int TipoInscricao = 0;
  int64_t Inscricao = 0;
  std::string RazaoSocial, Logradouro, Bairro, Localidade, Uf, Contato, Email;
  int64_t Cep = 0;
  int Ddd = 0;
  int64_t Telefone = 0;
  std::optional<int64_t> Cnae, Fpas, Simples;
  std::string DescricaoSimples;

  TCamposRegistro Campos() const;
};

// The worker and the link.
struct TRegistroTrabalhador {
  TChaveVinculo Chave;
  std::string Nome, Ctps, SerieCtps, Cpf, DescricaoCategoria, CodigoMovimentacao, DescricaoMovimentacao, Cbo,
      CodigoSaque;
  TDataHora DataNascimento = DataNula, DataOpcao = DataNula, DataMovimentacao = DataNula;
  int EstadoMovimento = 0;

  TCamposRegistro Campos() const;
};

// The link's declared rescission values (none read when the link has no row).
struct TRegistroDadosComplementares {
  TChaveVinculo Chave;
  bool TemRescisao = false;
  double RemuneracaoAnterior = 0, RemuneracaoRescisao = 0, AvisoPrevio = 0, Pensao = 0, ValorDissidio = 0,
         SaldoRescisorio = 0;
  TDataHora DataDissidio = DataNula;
  std::string OrigemSaldo;

  TCamposRegistro Campos() const;
};

class TConsultaRegistros {
 public:
  explicit TConsultaRegistros(TIbxUtils& sessao) : sessao_(sessao) {}

  // nullopt when the row does not exist.
  std::optional<TRegistroEmpresa> Empresa(int tipoInscricao, int64_t inscricao);
  std::optional<TRegistroTrabalhador> Trabalhador(const TChaveVinculo& vinculo);
  TRegistroDadosComplementares DadosComplementares(const TChaveVinculo& vinculo);

  // How a link's movement state reads: "Não participa do movimento",
  // "Participa do movimento", "Fechado", "Guia processada".
  static std::string NomeEstadoMovimento(int estado);

 private:
  TIbxUtils& sessao_;
};

}  // namespace tuvo
