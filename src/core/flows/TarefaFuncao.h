// A run of the background machinery (TExecucaoImportacao: a worker thread, the
// progress display, cancel and rollback) whose work is a function: the flows
// run their long work over many links through it.
#pragma once

#include <functional>
#include <string>

#include "files/TarefaImportacao.h"

namespace tuvo {

class TIbxUtils;

class TTarefaFuncao : public TTarefaImportacao {
 public:
  // `executar` runs on the worker thread and answers success; it commits what
  // it keeps (the run rolls back a cancelled or failed one).
  TTarefaFuncao(std::string titulo, ui::TEtapas etapas, std::function<bool(ui::IProgresso&)> executar)
      : titulo_(std::move(titulo)), etapas_(std::move(etapas)), executar_(std::move(executar)) {}

  // Runs `trabalho` in one transaction (its own, unless the caller has one
  // open), which it answers false for when it saw a cancel. With a progress
  // display it runs on the background run's worker thread and a cancel stops
  // it until the point of no return; a cancel or a failure rolls back. Answers
  // false when the run was cancelled; a failure is raised.
  static bool ExecutarEmTransacao(std::string titulo, ui::TEtapas etapas,
                                  const std::function<bool(ui::IProgresso*)>& trabalho, ui::IProgresso* progresso,
                                  TIbxUtils& sessao);

  std::string Titulo() const override { return titulo_; }
  ui::TEtapas Etapas() const override { return etapas_; }
  bool Executar(ui::IProgresso& progresso) override { return executar_(progresso); }
  std::string CodigoErro() const override { return {}; }
  void ConcluirImportacao(const TResultadoImportacao&) override {}

 private:
  std::string titulo_;
  ui::TEtapas etapas_;
  std::function<bool(ui::IProgresso&)> executar_;
};

}  // namespace tuvo
