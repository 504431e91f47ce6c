// The calculation engine: for one employment link being rescinded, the four
// parcels the employer collects to the fund (month before the rescission,
// rescission month, indemnified notice, rescission fine), each with a due date,
// deposit, JAM, social contribution and the fines for late payment, computed
// with the index edition in force for the payment date.
//
// The engine works on a TEntradaCalculo (a copy of the link's, rescission's and
// employer's fields) and reads the index tables, the business-day calendar and
// the worker's accounts itself; the link adapter (Calcular(TVinculo&),
// CalcularEGravar(TVinculo&)) fills one from the loaded business objects. What it reads from the index tables is kept
// for the life of the object (the tables do not change while it lives): each edition's rows are read once, so a run
// over many links reads each table a handful of times.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "base/Datas.h"
#include "calculation/DiaUtil.h"
#include "calculation/EntradaCalculo.h"
#include "domain/ChaveVinculo.h"
#include "persistence/Resultado.h"

namespace tuvo {

class TIbxUtils;
class TComandoSQL;
class TRescisao;
class TMemoriaVinculos;
class TVinculo;

// Kind codes of the four parcels, in their fixed order.
enum class TipoParcela : int { AnteriorRescisao = 406, Rescisao = 407, AvisoPrevio = 408, MultaRescisoria = 400 };

// One parcel. The due date, the five amounts, the base, the deposit plus JAM and
// the success flag are results; the competence, the two flags and the regular due
// date are the inputs the parcel was computed with.
struct TRegParcela {
  TipoParcela tipo = TipoParcela::AnteriorRescisao;
  TDataHora dataDevida = DataNula;  // DT_DEVIDA_...: DataNula (NULL) when the base is not positive
  double deposito = 0;              // VR_DEPOSITO_...
  double jam = 0;                   // VR_JAM_...
  double contribuicao = 0;          // VR_CNTRO_...
  double multaContribuicao = 0;     // VR_MULTA_CNTRO_...
  double multa = 0;                 // VR_MULTA_...
  TDataHora competencia = 0;        // first day of the month
  bool contribuicaoSocial = false;  // the social contribution is due ("S")
  bool noPrazo = false;             // paid on time ("S")
  TDataHora vencimentoRegular = 0;
  double base = 0;             // B
  double depositoMaisJam = 0;  // for the rescission fine: its base B
  double jamSaldo = 0;         // the engine's JamSaldo when the parcel was computed
  bool sucesso = false;

  double Total() const { return deposito + jam + contribuicao + multaContribuicao + multa; }
};

using TParcelas = std::array<TRegParcela, 4>;

class TCalculo {
 public:
  // Message codes of CodigoErro.
  static constexpr int ErroIndice = 372;         // an index is missing or not positive
  static constexpr int ErroValorNegativo = 475;  // a computed amount is negative
  static constexpr int ErroGravacao = 144;       // the rescission row to write was not found

  // Creates the shared business-day calendar (read once).
  explicit TCalculo(TIbxUtils& sessao);
  ~TCalculo();
  TCalculo(const TCalculo&) = delete;
  TCalculo& operator=(const TCalculo&) = delete;

  // Computes the four parcels of the link; true when all four succeeded. The
  // parcels, BaseSaldo, JamSaldo and CodigoErro stay readable. Parcels after a
  // failing one are left empty.
  bool Calcular(const TEntradaCalculo& entrada);

  // Calcular, then, when all four parcels succeeded, writes them to the link's
  // rescission row and answers ValorTotal(); otherwise (or when the row does not
  // exist, CodigoErro 144) answers -1 and writes nothing.
  double CalcularEGravar(const TEntradaCalculo& entrada);

  // The link adapter. The inputs are the link's current fields, its rescission
  // (the one the link holds; when it holds none, read for it: a link of a cursor
  // of participating links (state 1) takes its row from one query that reads the
  // rescission rows of every participating link once per object, so a run over
  // such a cursor reads no rescission row by row; any other link reads its own), its
  // employer's FPAS and SIMPLES codes (state "E" or "A"; read once per employer
  // for the life of this object) and the payment date of the open movement
  // (read once, on the first link: a run never changes the movement). ENegocio,
  // computing nothing, when no movement is open; database errors are raised.
  // The names a missing-index inconsistency carries (responsible, employer,
  // worker) are read only when one is written.
  bool Calcular(TVinculo& vinculo);
  // Calcular(vinculo); when all four parcels succeeded, stores them on the link's
  // rescission row, reloads the link's rescission and answers ValorTotal();
  // otherwise (or when the link has no rescission row, CodigoErro 144) answers
  // -1 and writes nothing.
  double CalcularEGravar(TVinculo& vinculo);
  // The same for a run that writes many links: the link's rescission takes the
  // values just stored (amounts to the cent, as the row holds them) without
  // reading the row again.
  double CalcularEGravarSemReler(TVinculo& vinculo);
  // The inputs Calcular(vinculo) computes with.
  TEntradaCalculo EntradaDoVinculo(TVinculo& vinculo);

  // The sum of the five amounts of the four parcels.
  double ValorTotal() const;
  // A run's links read at once (not owned): the link adapter takes the
  // employers' codes and the accounts' interest credit dates from it, for the
  // links it read, instead of asking the database.
  void DefinirMemoria(const TMemoriaVinculos* memoria) { memoria_ = memoria; }
  // What the worker's account receives: deposit and JAM of the four parcels,
  // summed in whole cents.
  int64_t CentavosTrabalhador() const;

  // The simplified JAM index of a category, competence (first day of a month) and
  // option date in an edition, or -1: no row for the edition and competence (an
  // inconsistency 372 of the closing is recorded), or an option year before 1967
  // for a category other than 2.
  double IndiceSimplificado(int categoria, TDataHora competencia, TDataHora dataOpcao, TDataHora edital);

  // The pro-rata late index of a monthly parcel: the factor of the collection date
  // for the months from the competence to the edition, times (two months or more)
  // the simplified accrual of the index competence; cut to nine decimals.
  double IndiceProrata(TDataHora competenciaIndice, TDataHora pagamento, TDataHora competencia, TDataHora dataOpcao,
                       TDataHora edital);

  // DT_PAGAMENTO of the open movement (ZQMTBG01_ABERTURA_RECOLHIMENTO); DataNula
  // when no movement is open.
  TDataHora DataPagamento();

  // Stores the parcels on a link's rescission row: one UPDATE of
  // ZQMTBG06_INFORMACAO_RESCISAO setting VR_JAM_SALDO_RESCISORIO and, per
  // parcel, DT_DEVIDA_, VR_DEPOSITO_, VR_JAM_, VR_MULTA_, VR_CNTRO_ and
  // VR_MULTA_CNTRO_ (a date NULL when not after DataNula, amounts with two
  // decimals). Its text is prepared once per session (one for a key with an
  // admission date, one for a key without), the values are its parameters, so
  // a run over many links sends one execution per link. Answers the rows
  // updated (1, or 0 when the link has no rescission row).
  static int64_t GravarParcelas(TIbxUtils& sessao, const TChaveVinculo& chave, double jamSaldo,
                                const TParcelas& parcelas);

  // Names the link written on the inconsistency a missing simplified index leaves
  // when IndiceSimplificado is called outside Calcular (Calcular names its own).
  void IdentificarVinculo(const TEntradaCalculo& entrada);

  TDiaUtil& DiaUtil() { return *diaUtil_; }

  // Queries of the index tables and the calendar run by this object (for
  // measurements).
  uint64_t ConsultasIndices() const { return consultasIndices_; }

  // 0, or the message code of the last failure (ErroIndice, ErroValorNegativo).
  int CodigoErro = 0;
  // The last failure was the index of the balance JAM (before any parcel); a
  // parcel's failure shows as its sucesso flag left false.
  bool FalhaNoSaldo = false;
  TParcelas Parcelas;
  // Base of the rescission fine before the three monthly parcels are added.
  double BaseSaldo = 0;
  // JAM added to a balance loaded from the bank.
  double JamSaldo = 0;
  // Edition month of the last calculation.
  TDataHora Edital = DataNula;
  // When set, the inconsistencies are written in this statement object's
  // transaction (so that they survive a rollback of the session's).
  TComandoSQL* ComandoInconsistencias = nullptr;

 private:
  struct TLinhaGuia {
    double indice = 0;       // VR_INDICE
    double indiceMulta = 0;  // VR_INDICE_MULTA_RESCISORIA
  };
  // The eighteen factors of a ZQMTBT17 row: the six JAM columns (67, 68, 69, 70,
  // up to 09/71, after 09/71), then the twelve accrual columns (set 1 and set 2 of
  // each of those six).
  using TLinhaSimplificado = std::array<double, 18>;
  struct TLinhaProrata {
    double atrasoMes = 0;
    double atraso1Mes = 0;
    double atraso2Meses = 0;
  };

  struct TCodigosEmpresa {
    int fpas = 0;
    int simples = 0;
  };
  struct TNomeResponsavel {
    std::string tipo, inscricao, razaoSocial;
  };

  bool CalcularParcela(int indice);
  double Gravar(const TEntradaCalculo& entrada);
  const TCodigosEmpresa& CodigosEmpresa(int tipo, int64_t inscricao);
  TRescisao& RescisaoDoVinculo(TVinculo& vinculo);
  void CompletarIdentificacao();
  TDataHora MesEdital(TDataHora pagamento);
  std::optional<TDataHora> DataCreditoJuros(const TChaveVinculo& chave);
  void RegistrarIndiceAusente();

  const TLinhaGuia* LinhaGuia(TDataHora edital, TDataHora vencimento, TDataHora recolhimento);
  const TLinhaSimplificado* LinhaSimplificado(TDataHora edital, TDataHora competencia);
  const TLinhaProrata* LinhaProrata(TDataHora edital, TDataHora recolhimento);

  TIbxUtils& sessao_;
  std::unique_ptr<TDiaUtil> diaUtil_;
  uint64_t consultasIndices_ = 0;

  // Read once per object.
  std::optional<bool> regimeNovo_;
  std::map<std::pair<long long, long long>, std::unordered_map<long long, TLinhaGuia>> guia_;  // (edition, collection)
  std::unordered_map<long long, std::unordered_map<long long, TLinhaSimplificado>> simplificado_;  // edition
  std::unordered_map<long long, std::unordered_map<long long, TLinhaProrata>> prorata_;            // edition

  // Read once per object by the link adapter.
  std::optional<TDataHora> pagamentoMovimento_;
  std::map<std::pair<int, int64_t>, TCodigosEmpresa> empresas_;
  std::optional<TNomeResponsavel> responsavel_;
  // Rescission rows of the participating links and, per link key, the row's index.
  PResultado rescisoesParticipantes_;
  std::unordered_map<TChaveVinculo, int> linhaRescisao_;
  const TMemoriaVinculos* memoria_ = nullptr;
  // The link Calcular(TVinculo&) is computing (names for an inconsistency).
  TVinculo* vinculoAtual_ = nullptr;

  // The link being computed and its derived inputs.
  TEntradaCalculo identificacao_;
  TDataHora pagamento_ = DataNula;
  TDataHora rescisao_ = DataNula;
  TDataHora opcao_ = DataNula;
  TDataHora dissidio_ = DataNula;
  std::string movimentacao_;
  int categoria_ = 0;
};

}  // namespace tuvo
