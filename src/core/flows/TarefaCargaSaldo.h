// Mode 2 of the background import run: the balance load, its step texts and its
// result handling: the confirmation of the queued accounts (the caller chooses
// the links; TConfirmacaoSaldo stores them), then "CT0253" or the error, or on
// success the question "CT0076" offering the loaded-balance consultation. The
// bank's file is deleted only when the run ends successful, after the
// confirmation.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "files/ArqCargaSaldo.h"
#include "files/TarefaImportacao.h"
#include "flows/ConfirmacaoSaldo.h"

namespace tuvo {

class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TTarefaCargaSaldo : public TTarefaImportacao {
 public:
  TTarefaCargaSaldo(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo);
  ~TTarefaCargaSaldo() override;

  std::string Titulo() const override { return "Importação de Arquivo de Saldo Rescisório"; }
  ui::TEtapas Etapas() const override;
  // The run's start as reference date; success when the file was valid.
  bool Executar(ui::IProgresso& progresso) override;
  // The file's code when the import failed ("0253", "0402", "0401", "0396").
  std::string CodigoErro() const override { return codigoErro_; }
  void ConcluirImportacao(const TResultadoImportacao& resultado) override;
  void Liberar() override;

  // On the worker thread, after the commit (the tree shows the new accounts).
  std::function<void()> RecarregarArvore;
  // On the caller's thread, when accounts were queued: the links whose
  // balances the user chose to replace; nothing when the user cancelled.
  std::function<std::optional<std::vector<TChaveVinculo>>(const std::vector<TContaCarregada>&)> EscolherVinculos;
  // On the caller's thread, on a Yes to "CT0076": the loaded-balance
  // consultation.
  std::function<void()> ConsultarSaldos;

  // Kept after the run: the outcome as the result handling left it.
  bool Sucesso() const { return sucesso_; }
  const std::vector<TContaCarregada>& Fila() const { return fila_; }
  const TResultadoConfirmacao& Confirmacao() const { return confirmacao_; }
  uint64_t Comandos() const { return comandos_; }

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  std::filesystem::path nome_;
  std::unique_ptr<TArqCargaSaldo> arquivo_;
  std::string codigoErro_;
  std::string identificador_;
  bool armazenou_ = false;
  bool sucesso_ = false;
  std::vector<TContaCarregada> fila_;
  TResultadoConfirmacao confirmacao_;
  uint64_t comandos_ = 0;
};

}  // namespace tuvo
