// The rescission file the closing writes for the bank ("GuiaTUVO.ZU" inside a
// sealed envelope): every link taking part in the movement, computed once more
// and stored, with one collection guide per employer.
//
// One unit of work: in one transaction the parcels are stored, the guides, the
// generated-file record with its sent employers, sent workers and lines are
// registered, the envelope is written beside the chosen file into an exclusive
// temporary (TArquivoSaida), the caller's own steps run (the closing turns the links closed and
// deletes the opening), and only then the transaction commits and the envelope
// takes the chosen name. Any failure before that leaves nothing: no row, no
// file. The inconsistencies found are recorded in a transaction of their own
// and outlive the rollback.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "files/Arquivo.h"
#include "files/RegistrosRescisorio.h"
#include "ui/EscolhaArquivo.h"

namespace tuvo {

class TArquivoSaida;
class TComandoSQL;
class TResponsavel;

// One guide of the file, for reports and the command line.
struct TGuiaGerada {
  int tipoInscricao = 0;
  int64_t inscricao = 0;
  std::string linha;  // the 48-digit bar-code line
  int64_t centavos = 0;
};

class TArqRescisorio : public TArquivo {
 public:
  explicit TArqRescisorio(TIbxUtils& sessao);
  ~TArqRescisorio() override;

  // The file the envelope is written to, chosen before the run (replaced when
  // it exists). Its folder must exist; a link or a folder there is refused
  // ("0491").
  std::filesystem::path Destino;

  // Clocks: the local time (header, guide numbers) and the database server's
  // (file identifier, generation date). Tests pin them.
  std::function<TDataHora()> RelogioLocal;
  std::function<TDataHora()> RelogioServidor;
  // The moment each guide number is taken from; never the same second twice.
  std::function<TDataHora()> MomentoGuia;
  // Business information "versaotuvo".
  std::string VersaoTuvo = "24.1";

  // Runs inside the generation's transaction right before its commit, after the
  // envelope was written under its temporary name (the closing's own steps).
  // Raising undoes everything.
  std::function<void()> AntesDeConfirmar;

  // The payment date the closing's checks used; when set, an open movement of
  // another date (another copy of the program opened it again) refuses the run.
  TDataHora DataPagamentoEsperada = DataNula;

  // The whole generation; true when the file was written and everything
  // committed. Its transaction takes the open movement's row under lock first
  // (TTravaAbertura), so that marks and closings of other copies of the
  // program wait for it, and it for them. On false CodigoErro holds the number
  // of the inconsistency that stopped it, the envelope's code ("0489",
  // "0490", "0491"), "0144" for a database failure, "0521" when another copy
  // of the program holds or changed the same data (the movement closed or
  // opened again, marks changed meanwhile), or nothing (cancelled).
  bool Processar() override;
  // The failure behind "0521" (for the error log).
  std::exception_ptr ErroConcorrencia;

  // Writes stored lines again as an envelope at Destino (the generated-files
  // screen, "files save"): the file's employer-level guides dumped beside it
  // when despejo is set. Clears the line list in every case. No database row
  // changes.
  bool GravarArquivo(std::vector<std::string> linhas, const std::string& identificador, bool despejo,
                     TDataHora pagamento);

  // What the last generation produced.
  std::string Identificador;
  int QuantidadeEmpresas = 0;
  int QuantidadeVinculos = 0;
  std::vector<TGuiaGerada> Guias;
  int64_t TotalCentavos() const;

  // The save request for the envelope: "Salvar Arquivo Rescisório", "*.ZUT",
  // "GuiaTUVO.ZUT" in the rescission folder under "Arquivos" (the closing and
  // the generated-files control).
  static ui::TPedidoArquivo PedidoDestino();

  // Statements the last generation sent (for measurements).
  uint64_t ComandosUltimaGeracao() const { return comandos_; }

 private:
  struct TDados;
  struct TEstado;

  bool Gerar(TEstado& e);
  void EscreverEmpresa(TEstado& e);
  void FecharEmpresa(TEstado& e);
  bool EscreverVinculo(TEstado& e);
  bool Adicionar(TEstado& e, std::string linha);
  void Registrar(TEstado& e, int numeroMensagem);
  // Packs the lines (and the dump) into the envelope, written into `saida`
  // (its temporary, not yet renamed) and flushed.
  bool Empacotar(TArquivoSaida& saida, const std::string& identificador, bool despejo, TDataHora pagamento);

  std::unique_ptr<TResponsavel> responsavel_;
  std::unique_ptr<TComandoSQL> comando_;
  uint64_t comandos_ = 0;
};

}  // namespace tuvo
