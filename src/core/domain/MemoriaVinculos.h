// What a run over many links (marking an employer or everything, the
// simulation, the closing) reads once for its scope instead of asking link by
// link: the links; their rescission rows, movement codes and workers' names;
// their bank accounts; their employers: four queries. Each link then answers from
// memory exactly what its own queries would answer; a link the run did not read
// keeps its queries.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/EscopoVinculos.h"
#include "persistence/LinhasCompactas.h"
#include "persistence/Resultado.h"

namespace tuvo {

class TEmpresa;
class TIbxUtils;
class TRescisao;
class TVinculo;

class TMemoriaVinculos {
 public:
  // What the link's bank accounts answer (see TContaSaldoTrabalhador).
  struct TContas {
    // The first account (by bank worker number) in situation 1, 2 or 3: there
    // is one, and its recording date.
    bool temConta123 = false;
    TDataHora gravacao = DataNula;
    // An account with a positive balance of PIS situation 2.
    bool saldoPis2 = false;
    // The sum of every account's balance.
    double soma = 0;
    // The first account (by bank worker number) not in situation 3, and its
    // interest credit date (none when that account has none).
    bool temContaAtiva = false;
    std::optional<TDataHora> creditoJuros;
  };

  explicit TMemoriaVinculos(TIbxUtils& sessao) : sessao_(sessao) {}

  // Reads the scope's links in the given movement states (none: every state).
  // Database errors are raised.
  void Carregar(const TEscopoVinculos& escopo, const std::vector<int64_t>& estados = {});
  // Queries the last Carregar sent.
  uint64_t Consultas() const { return consultas_; }

  // Whether the link was read (with a movement code the movement table knows).
  bool Contem(const TChaveVinculo& chave) const { return vinculos_.count(chave) != 0; }
  // The links read, in key order.
  const std::vector<TChaveVinculo>& Chaves() const { return chaves_; }

  // The link as TVinculo::CarregarPorChave leaves it, with its rescission row,
  // its employer and its worker's name already in place (no related object is
  // loaded from the database afterwards: CarregaRelacionados is left false).
  // False, the object untouched, for a link that was not read.
  bool PrepararVinculo(const TChaveVinculo& chave, TVinculo& vinculo) const;
  // The link's rescission row (an empty row set when it has none).
  void PrepararRescisao(const TChaveVinculo& chave, TRescisao& rescisao) const;
  // The active employer ("E"/"A") of the type and inscription (an empty set when
  // it has none); false, the object untouched, for an employer outside the scope.
  bool PrepararEmpresa(int tipoInscricao, int64_t inscricao, TEmpresa& empresa) const;

  // The stored movement code of a link of the scope the movement table does not
  // know ("" when it has none); nullopt for a link that was read, or not in the scope.
  std::optional<std::string> MovimentacaoDesconhecida(const TChaveVinculo& chave) const;
  // The link's accounts (none: every answer false or zero).
  TContas Contas(const TChaveVinculo& chave) const;
  // The worker's name as its row holds it (empty when there is no worker row).
  std::string NomeTrabalhador(int64_t pis) const;

 private:
  PResultado Consultar(const std::string& sql);
  // Runs a query handing each row over as the engine delivers it (none kept).
  void Percorrer(const std::string& sql, const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                 const std::function<void(std::vector<TValor>&)>& linhaLida);

  TIbxUtils& sessao_;
  TEscopoVinculos escopo_;
  uint64_t consultas_ = 0;
  // The links' and their rescissions' rows, packed: a run over every link of a
  // large office holds one of each per link.
  TLinhasCompactas vinculosLidos_, rescisoes_;
  PResultado empresas_;
  std::unordered_map<TChaveVinculo, int> vinculos_, linhaRescisao_;
  std::unordered_map<TChaveVinculo, int> linhaEmpresa_;  // employer part of the key
  std::unordered_map<TChaveVinculo, std::string> movimentacaoDesconhecida_;
  std::unordered_map<TChaveVinculo, TContas> contas_;
  std::unordered_map<int64_t, std::string> nomes_;
  std::vector<TChaveVinculo> chaves_;
};

}  // namespace tuvo
