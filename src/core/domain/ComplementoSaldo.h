// Balance complements (ZQMTBG07_COMPLEMENTO_SALDO): months whose deposit the
// employer owes and declares per link, with the deposit computed from the
// category's aliquot, the historical currencies and the JAM of the index edition,
// their rules, and the link's complement total on its rescission row
// (VR_DEPOSITO_CMPLO_SALDO), which the rescission fine adds to its base.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/EscopoVinculos.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TCalculo;
class TRescisao;
class TVinculo;

// Which links an operation over many complements reaches.
using TFiltroComplementos = TEscopoVinculos;

class TComplementoSaldo : public TNegocio {
 public:
  // Takes the edition date of the loaded index tables (the session's Datas().EditalProrata).
  // The aliquot table (ZQMTBT14_ALIQUOTA_CALCULO_DPSTO) is read once, on the
  // first deposit.
  explicit TComplementoSaldo(TIbxUtils& sessao);
  ~TComplementoSaldo() override;

  void Inicializar() override;
  void Limpar() override;
  void CarregarCampos() override;

  // Related objects, created on first access and freed by Limpar; with
  // CarregaRelacionados they are loaded by the link key at creation. The rules
  // read the option date, movement code and date from the link and the dissídio
  // date from the rescission.
  TVinculo& Vinculo();
  TRescisao& Rescisao();

  // The engine whose simplified-index lookups (and their caches) the deposits
  // use; one is created on first use unless a caller lends its own (not owned).
  void DefinirCalculo(TCalculo* calculo);

  TChaveVinculo Chave() const;
  void DefinirChave(const TChaveVinculo& chave);

  // Loads: every complement of the link (ordered by type, year, month), or those
  // of one type (NumeroComplemento); a link without complements yields one row
  // with empty complement columns. "0144" and false on a database error.
  bool CarregarComplementos();
  bool CarregarComplemento();

  // The deposit of the complement in the fields (competence, remuneration, the
  // link's category and option date), JAM included; -1 when it cannot be
  // computed. A database error (reading the aliquots or the JAM index) is raised
  // as EBancoDados: it is no reason to call the deposit impossible.
  double CalcularDeposito();

  // Computes the deposit and inserts the row: "0372" and nothing written when the
  // deposit is negative; "0144" and false on a database error, while computing
  // the deposit too.
  bool Incluir();
  // VR_DEPOSITO_CMPLO_SALDO of the link's rescission row := the sum of its
  // complements' deposits (NULL when it has none). "0144" and the error raised
  // again on a database error.
  bool AtualizarTotalRescisao();
  // The same for every link in the filter that has a rescission row, in one
  // statement: the sum, or NULL for a link whose complements are gone. Only
  // rows whose total differs are written, so that a job does not hold rows
  // another copy of the program is writing. With states, only links in one of
  // them. "0144" and false on a database error.
  bool AtualizarTotais(const TFiltroComplementos& filtro, const std::vector<int>& estados = {});
  // Deletes the complement in the fields (todos false) or every complement of the
  // link, then, with atualizarTotal, AtualizarTotalRescisao. "0144" and the error
  // raised again on a database error.
  bool Excluir(bool todos, bool atualizarTotal);
  bool ExisteComplemento();
  // Recomputes the deposit of every complement of the links in movement state 0
  // or 1 (or in the states given) within the filter and stores remuneration and
  // deposit; a row that holds them already is not written. A complement whose
  // deposit cannot be computed keeps its row ("0372"); a database error on one
  // row, computing or storing its deposit, sets "0144", which a later "0372"
  // does not replace; the walk goes on. True when every row was stored.
  bool RecalcularComplementos(const TFiltroComplementos& filtro, const std::vector<int>& estados = {0, 1});

  // Rules; each clears CodigoErro first.
  bool ValidarComplementoPermitido();               // "0489"
  bool ValidarCompetencia(bool competenciaZerada);  // "0034", "0102", "0395", "0411"
  bool ValidarRemuneracao();                        // "0355", "0356"

  // Key.
  int NU_TIPO_INSO_EMPRA = 0;
  int64_t NU_INSCRICAO = 0;
  int64_t NU_PIS = 0;
  int NU_CATEGORIA = 0;
  TDataHora DT_ADMISSAO_VINCULO = DataNula;
  std::string NumeroComplemento;  // "1", "2" or "3"
  std::string AnoCompetencia;     // four digits
  std::string MesCompetencia;     // two digits, "01".."12"
  double Remuneracao = 0;
  double Deposito = 0;

  // Edition month the deposits take their JAM from (first day); DataNula: none.
  TDataHora DataEdital = DataNula;

  // Queries run by RecalcularComplementos besides the per-row updates (for
  // measurements).
  uint64_t ConsultasUltimoRecalculo() const { return consultasRecalculo_; }

 private:
  struct TAliquota {
    int categoria = 0;
    int ano = 0;
    int mes = 0;
    double percentual = 0;
  };

  void LimparCampos();
  double Aliquota(int categoria, int ano, int mes);
  // The deposit for explicit inputs (the fields' or a row's); -1 when it cannot
  // be computed, EBancoDados on a database error.
  double Depositar(const TChaveVinculo& chave, int ano, int mes, double remuneracao, TDataHora dataOpcao);
  TCalculo& Calculo();
  std::string CondicaoComplemento() const;

  std::optional<std::vector<TAliquota>> aliquotas_;
  std::unique_ptr<TVinculo> vinculo_;
  std::unique_ptr<TRescisao> rescisao_;
  std::unique_ptr<TCalculo> calculoProprio_;
  TCalculo* calculo_ = nullptr;
  uint64_t consultasRecalculo_ = 0;
};

}  // namespace tuvo
