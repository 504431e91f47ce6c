// The index table import as a mode of the background import run: the archive
// imported on the worker thread with the display's cancel (rollback). Result
// handling: "TI0074" (after MostrarResumo), or "TI" + the error code.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "files/TarefaImportacao.h"
#include "maintenance/ImportacaoIndice.h"

namespace tuvo {

namespace ui {
class IMensageiro;
}

class TTarefaImportacaoIndice : public TTarefaImportacao {
 public:
  TTarefaImportacaoIndice(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo);

  std::string Titulo() const override { return "TUVO Eletrônica"; }
  ui::TEtapas Etapas() const override { return {"Aguarde. Importando Índices do VELK...", "", "", ""}; }
  bool Executar(ui::IProgresso& progresso) override;
  std::string CodigoErro() const override { return importacao_.CodigoErro(); }
  void ConcluirImportacao(const TResultadoImportacao& resultado) override;

  const TImportacaoIndice& Importacao() const { return importacao_; }
  // Caller's thread, on success, before "TI0074".
  std::function<void()> MostrarResumo;

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  std::filesystem::path arquivo_;
  TImportacaoIndice importacao_;
};

}  // namespace tuvo
