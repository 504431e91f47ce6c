// Mode 4 of the background import run: the processed-guides import, its step
// texts and its result handling (on a refusal the question "CT0209", whose Yes
// prints the inconsistency report of kind 5 and whose No shows "990476";
// "990396" for a missing message number; nothing on success or for a stored
// rejected-resend answer).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "files/TarefaImportacao.h"

namespace tuvo {

class TArqRetornoGuia;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TTarefaRetornoGuia : public TTarefaImportacao {
 public:
  TTarefaRetornoGuia(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo);
  ~TTarefaRetornoGuia() override;

  std::string Titulo() const override { return "Importação de Arquivo Processado"; }
  ui::TEtapas Etapas() const override;
  // Success only when the guides were stored and the run was not cancelled.
  bool Executar(ui::IProgresso& progresso) override;
  // "0396" for a missing message number, "0209" for any other failure, empty on
  // success and for a stored rejected-resend answer.
  std::string CodigoErro() const override;
  void ConcluirImportacao(const TResultadoImportacao& resultado) override;
  void Liberar() override;

  // Where a copy of a rejected resend read is kept (TArquivo::PastaCopiaEntrada).
  std::filesystem::path PastaCopiaEntrada;
  // On the worker thread, after the commit: the links made processed.
  std::function<void(const std::vector<TChaveVinculo>&)> AtualizarArvore;
  // On the caller's thread: the inconsistency report of kind 5.
  std::function<void()> ImprimirInconsistencias;

  // Kept after Liberar: the file was a rejected-resend answer; the file
  // identifier the answer names; the links made processed.
  bool ReenvioRejeitado() const { return reenvio_; }
  const std::string& Identificador() const { return identificador_; }
  const std::vector<TChaveVinculo>& Processados() const { return processados_; }
  uint64_t Comandos() const { return comandos_; }

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  std::filesystem::path nome_;
  std::unique_ptr<TArqRetornoGuia> arquivo_;
  std::string codigoArquivo_;
  bool reenvio_ = false;
  std::string identificador_;
  std::vector<TChaveVinculo> processados_;
  uint64_t comandos_ = 0;
};

}  // namespace tuvo
