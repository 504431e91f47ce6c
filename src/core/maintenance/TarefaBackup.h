// The backup as a mode of the background import run: the dump of the 24 tables
// and the packing of the archive on the worker thread, with the display's
// cancel (no archive is made then, and a file already at the target stays as
// it was). The result handling shows "990252" when the archive was written and
// "990107" when it was not.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "files/TarefaImportacao.h"
#include "maintenance/Backup.h"

namespace tuvo {

class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TTarefaBackup : public TTarefaImportacao {
 public:
  TTarefaBackup(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo);

  std::string Titulo() const override { return "Backup do Sistema"; }
  ui::TEtapas Etapas() const override;
  bool Executar(ui::IProgresso& progresso) override;
  // "0107" when the archive was not written (cancelled included).
  std::string CodigoErro() const override { return codigoErro_; }
  void ConcluirImportacao(const TResultadoImportacao& resultado) override;

  // Caller's thread, on success, before "990252": the archive written and its
  // counts.
  std::function<void()> MostrarContagens;

  // The dump's counts and failures (after the run).
  const TBackup& Backup() const { return backup_; }

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  std::filesystem::path arquivo_;
  TBackup backup_;
  std::string codigoErro_;
};

}  // namespace tuvo
