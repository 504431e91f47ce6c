// Mode 1 of the background import run: the payroll file import, its step texts
// and its result handling (the success message and the offer of a balance
// request; on failure the offer of the inconsistency report). The callers
// provide what lies beyond the import: the tree rebuild, the balance request
// file and the report.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "domain/RegRegistro.h"
#include "files/TarefaImportacao.h"

namespace tuvo {

class TArqFolha;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TTarefaFolha : public TTarefaImportacao {
 public:
  TTarefaFolha(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo);
  ~TTarefaFolha() override;

  std::string Titulo() const override { return "Importação de Folha de Pagamento"; }
  ui::TEtapas Etapas() const override;
  bool Executar(ui::IProgresso& progresso) override;
  std::string CodigoErro() const override { return codigoErro_; }
  // The display is hidden before the handling of a successful import.
  bool EsconderAntesDeConcluir(const TResultadoImportacao& resultado) const override { return resultado.sucesso; }
  // Success: "990074"; then the question "990075", whose Yes hands the key
  // records to GerarSolicitacaoSaldo. Failure: "990396" as an error for a
  // missing message number; otherwise the question "990209", whose Yes calls
  // ImprimirInconsistencias and whose No shows "990476". A cancelled run shows
  // nothing.
  void ConcluirImportacao(const TResultadoImportacao& resultado) override;
  void Liberar() override;

  // On the worker thread, after the data was committed.
  std::function<void()> RecarregarArvore;
  // On the caller's thread: the balance request file for the imported workers.
  std::function<void(const TArrRegRegistro&)> GerarSolicitacaoSaldo;
  // On the caller's thread: the inconsistency report of kind 1.
  std::function<void()> ImprimirInconsistencias;

  // The file object while the run lasts (null after Liberar).
  TArqFolha* Arquivo() const { return arquivo_.get(); }
  // Statements the import sent (kept after Liberar).
  uint64_t Comandos() const { return comandos_; }

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  std::filesystem::path nome_;
  std::unique_ptr<TArqFolha> arquivo_;
  std::string codigoErro_;
  uint64_t comandos_ = 0;
};

}  // namespace tuvo
