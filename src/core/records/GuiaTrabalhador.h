// The worker-level (individual) collection guide: rows of
// ZQMTBG09_GUIA_INDIVIDUAL, one per worker link on an employer-level guide (the
// same CO_BARRAS), with the worker's data, the declared bases and the computed
// amounts of the four parcels. Written by the closing and the processed-guides
// import, read by guide printing.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TLoteInsercoes;
class TRescisao;
class TTrabalhador;
class TVinculo;

class TGuiaTrabalhador : public TNegocio {
 public:
  explicit TGuiaTrabalhador(TIbxUtils& sessao);
  ~TGuiaTrabalhador() override;

  // Empties the bar code and the fine base and gives the object empty worker,
  // link and rescission objects.
  void Inicializar() override;
  // The owned objects carry the values for the object's whole life: nothing to
  // release.
  void Limpar() override {}
  void CarregarCampos() override;

  // The objects that carry the guide's values (none is ever loaded from its own
  // table):
  // - link: Pis, DataAdmissao and Categoria (the key with the bar code), DataOpcao,
  //   DataMovimentacao, CodigoMovimentacao, AvisoPrevio, TipoInscricaoTomador,
  //   InscricaoTomador; TipoInscricao and Inscricao of the employer are not
  //   stored (the file's worker record or the caller sets them; the settled-guide
  //   load reads them);
  // - worker: Nome, DataNascimento, Ctps, SerieCtps; its Pis is filled with the
  //   link's by the loads and the file reader, but the key is the link's;
  // - rescission: DT_DISSIDIO, the three declared remunerations and the 20
  //   computed amounts (its VR_ fields of the same names).
  TTrabalhador& Trabalhador() { return *trabalhador_; }
  TVinculo& Vinculo() { return *vinculo_; }
  TRescisao& Rescisao() { return *rescisao_; }

  // The 20 computed amounts of the rescission object in the order of the guide
  // files' "42" record: per parcel (month before the rescission, rescission
  // month, indemnified notice, rescission fine) deposit, JAM, fine,
  // contribution, fine on the contribution.
  std::array<double*, 20> Parcelas();
  // The same twenty fields of any rescission.
  static std::array<double*, 20> ParcelasDe(TRescisao& rescisao);
  // Their sum, to the cent: the worker's total on the guide.
  double Total();

  // ------------------------------------------------------------------ loads
  // Each makes its result current and fills the fields from the first row; a
  // database error sets "0144" and answers false.

  // The settled and processed guide of the link of the owned link object
  // (employer, PIS, category, admission date): the employer-level guide has a
  // settlement and a processing date. True only when one is found; several
  // (the link collected more than once) come latest settlement first.
  bool CarregarGuiaQuitada();
  // The workers of the guide CodigoBarras; with keys, only the links whose PIS,
  // admission date and category equal one of the keys (the employer part of a
  // key is not looked at: the guide fixes the employer; an empty list finds no
  // row). Ordered by the given column of ZQMTBG09_GUIA_INDIVIDUAL, ascending or
  // descending, then by the key; without a column, by the key. True when the
  // query ran. ENegocio for an order that is not a column name.
  bool CarregarPorGuia(const std::optional<std::vector<TChaveVinculo>>& chaves = std::nullopt,
                       const std::string& ordem = {}, bool decrescente = false);
  // Every worker of the guide CodigoBarras in CarregarPorGuia's order, read one
  // row at a time (the receipts of a guide of 10,000 workers): each row, as the
  // engine delivers it, becomes the only row of the current set, fills the
  // fields and is handed to `registro`; no row is kept past its call. True when
  // the query ran; CodigoErro "0144" and false on a database error. ENegocio
  // for an order that is not a column name.
  bool PercorrerPorGuia(const std::string& ordem, bool decrescente, const std::function<void()>& registro);

  // ----------------------------------------------------------------- writes
  // Each answers true when its statements ran and false on a database error;
  // none sets a message code.

  // Inserts the row of the fields when the bar code is not blank and no row has
  // its key (bar code, PIS, admission date, category); otherwise updates the
  // row of the key with every column.
  bool Salvar();
  // The same with its look-up answered by the caller: whether a row has the
  // fields' key (the processed-guides load reads an employer guide's worker
  // keys once).
  bool Salvar(bool existe);
  // The same without any look-up: the row of the fields' key is updated, and
  // inserted when there was none (a blank bar code only updates). One
  // statement for a row already stored (the processed-guides load, whose
  // guides the closing stored).
  bool SalvarSemConsulta();
  // Inserts the row of the fields without looking for it first (the closing,
  // which writes each link once): a row already stored under the key makes the
  // unique index refuse it (false). The statement is prepared once per session.
  bool Incluir();
  // The row of the fields as Incluir binds it, bar-code line first. The closing
  // keeps an employer's worker rows until the guide's line is known and then
  // stores each with IncluirValores under that line.
  std::vector<std::optional<std::string>> Valores();
  bool IncluirValores(std::vector<std::optional<std::string>> valores, const std::string& codigoBarras);
  // The same rows grouped (the closing at scale): the table's kind in `lote`,
  // then each row of Valores() queued on it under the line, sent when the
  // caller sends the group.
  static size_t TipoLote(TLoteInsercoes& lote);
  static void AcrescentarValores(TLoteInsercoes& lote, size_t tipo, std::vector<std::optional<std::string>> valores,
                                 const std::string& codigoBarras);
  // Moves every worker row of one bar-code line to another in one statement.
  // The closing stores a guide's workers under the placeholder line and moves
  // them at each employer close, so that two employers with a worker of the
  // same key never meet under the placeholder.
  bool TrocarCodigoBarras(const std::string& antigo, const std::string& novo);

  // ----------------------------------------------------------------- fields

  std::string CodigoBarras;        // CO_BARRAS: the employer-level guide's bar-code line
  double BaseMultaRescisoria = 0;  // VR_MULTA_RESCISORIA: the balance base of the rescission fine

 private:
  // The SELECT of CarregarPorGuia; `filtrar`: with the keys' condition.
  std::string ConsultaPorGuia(const std::optional<std::vector<TChaveVinculo>>& chaves, bool filtrar,
                              const std::string& ordem, bool decrescente) const;

  std::unique_ptr<TTrabalhador> trabalhador_;
  std::unique_ptr<TVinculo> vinculo_;
  std::unique_ptr<TRescisao> rescisao_;
};

}  // namespace tuvo
