// The employer-level (totalizing) collection guide: one row of
// ZQMTBG08_GUIA_TOTALIZADORA per bar-code line, with the employer's
// identification, the bank data of the payment and the total collected. Written
// by the closing (rescission file) and the processed-guides import, read to print
// guides, deleted from the consultation screens.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "persistence/Negocio.h"
#include "persistence/Resultado.h"

namespace tuvo {

class TEmpresa;

class TGuiaEmpresa : public TNegocio {
 public:
  // Characters of a stored bar-code line (CO_BARRAS of the guide tables).
  static constexpr size_t TamanhoCodigoBarras = 60;

  explicit TGuiaEmpresa(TIbxUtils& sessao);
  ~TGuiaEmpresa() override;

  // Empties every field: bar code, file identifier, bank and branch, the three
  // dates (DataNula), the total (0) and the employer's columns.
  void Inicializar() override;
  // The employer object is owned for the object's whole life: nothing to release.
  void Limpar() override {}
  void CarregarCampos() override;

  // The employer columns of the guide: inscription type and inscription, name,
  // address (Endereco()), DDD and telephone, FPAS, SIMPLES option and CNAE. It is
  // never loaded from the employer table.
  TEmpresa& Empresa() { return *empresa_; }
  const TEmpresa& Empresa() const { return *empresa_; }

  // ------------------------------------------------------------------ loads
  // Each makes its result current and fills the fields from the first row; a
  // database error sets "0144" and answers false.

  // The guide of CodigoBarras; true when the query ran (TemRegistro: found).
  bool CarregarPorCodigoBarras();
  // The guides of the bar codes, ordered by the given column of
  // ZQMTBG08_GUIA_TOTALIZADORA, ascending or descending, then by bar code (an
  // empty list loads no row); true when the query ran. ENegocio for an order
  // that is not a column name.
  bool CarregarPorCodigosBarras(const std::vector<std::string>& codigos, const std::string& ordem,
                                bool decrescente = false);
  // The same guides with their worker counts (QuantidadeTrabalhadores),
  // streamed in no given order, one prepared statement run for each group of
  // codes (TUtilitarios::GruposParametros), all in one transaction: each row, as the engine delivers it, is the only
  // row of the current set and is handed to `registro` (TNegocio::PercorrerSQL); none is kept. False with "0144" on a
  // database error.
  bool PercorrerPorCodigosBarras(const std::vector<std::string>& codigos, const std::function<void()>& registro);
  // The guides of the file IdentificadorArquivo; true only when there is one.
  bool CarregarPorArquivo();
  // The stored lines of the guide file of a generated file (DE_LINHA_ARQUIVO of
  // ZQMTBG14_OCORRENCIA_GUIA as UTF-8 text), in line order; none for an empty
  // identifier or on a database error ("0144").
  PResultado LinhasDoArquivo(const std::string& identificador);

  // ----------------------------------------------------------------- writes
  // Each answers true when its statements ran and false on a database error.

  // Inserts the guide when the bar code is not blank and no row has it (bank and
  // branch NULL); otherwise updates every column of the row with the bar code
  // but the file identifier (bank and branch NULL). A blank bar code thus writes
  // nothing and answers true.
  bool Salvar();
  // Inserts the guide without looking for it first (the closing, which makes a
  // new line for each guide), bank and branch NULL. False on a database error;
  // `repetida` then tells whether it was another guide holding the bar code (the
  // unique index refused the row; nothing was written).
  bool Incluir(bool* repetida = nullptr);
  // The bank's processing data: false at once for a blank bar code. An existing
  // row gets bank, branch, payment, settlement and processing dates only; a new
  // one is inserted with every column but the total.
  bool SalvarProcessamento();
  // Moves the row of one bar-code line to another with the final total (the
  // closing, once a guide's bar code is known). False also when no guide has the
  // old line: nothing moved. The guide's worker rows are moved by
  // TGuiaTrabalhador::TrocarCodigoBarras.
  bool TrocarCodigoBarras(const std::string& antigo, const std::string& novo, double total);
  // Deletes the guide of CodigoBarras with its worker-level rows
  // (ZQMTBG09_GUIA_INDIVIDUAL of the same bar code), as one unit inside the
  // caller's transaction or in one of its own.
  bool ExcluirPorCodigoBarras();
  // The same for every guide of a generated file.
  bool ExcluirPorArquivo(const std::string& identificador);

  // ----------------------------------------------------------------- fields

  std::string CodigoBarras;                // CO_BARRAS: the 48-digit bar-code line
  std::string IdentificadorArquivo;        // NU_IDENTIFICADOR_ARQUIVO (trimmed when read)
  std::string Banco;                       // NU_BANCO
  std::string Agencia;                     // NU_AGENCIA
  TDataHora DataRecolhimento = DataNula;   // DT_RECOLHIMENTO: payment date of the collection
  TDataHora DataQuitacao = DataNula;       // DT_QUITACAO: settlement (guide paid)
  TDataHora DataProcessamento = DataNula;  // DT_PROCESSAMENTO: processed at the bank
  double TotalRecolhido = 0;               // VR_TOTAL_RECOLHIDO
  // Its worker rows in ZQMTBG09_GUIA_INDIVIDUAL, read by PercorrerPorCodigosBarras
  // only (0 otherwise).
  int QuantidadeTrabalhadores = 0;

 private:
  // Values of the insert's columns; of the payment, settlement and processing
  // dates and the total.
  std::vector<std::optional<std::string>> ValoresInsercao();
  std::vector<std::optional<std::string>> ValoresDatas() const;

  std::unique_ptr<TEmpresa> empresa_;
};

}  // namespace tuvo
