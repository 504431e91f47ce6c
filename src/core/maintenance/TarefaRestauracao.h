// The restore of a backup archive as a mode of the background import run. The
// caller opens the archive first (Abrir, on its own thread: the archive is
// checked and the version question "990477" asked when it comes from another
// version); the run then replaces the tables in one transaction with the
// display's cancel (rollback). Result handling: "990255", or, when the
// revalidation recorded inconsistencies, the question "990478" whose Yes opens
// the closing inconsistency listing; a refusal shows "990479" (the table
// structure differs) or "990104" (any other reason, in Detalhe).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "files/TarefaImportacao.h"
#include "maintenance/Backup.h"

namespace tuvo {

class TArquivoZip;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TTarefaRestauracao : public TTarefaImportacao {
 public:
  TTarefaRestauracao(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo);
  ~TTarefaRestauracao() override;

  // Caller's thread, before the run: opens the archive and reads its version;
  // for another version asks "990477" (Yes: the links are validated again). False
  // when the archive is refused: CodigoErro "0104" and Detalhe say why, and the
  // refusal was shown.
  bool Abrir();

  std::string Titulo() const override { return "Restaurar Backup"; }
  ui::TEtapas Etapas() const override;
  bool Executar(ui::IProgresso& progresso) override;
  // "0479", "0104"; empty on success or when cancelled.
  std::string CodigoErro() const override { return codigoErro_; }
  void ConcluirImportacao(const TResultadoImportacao& resultado) override;

  // The reason of a refusal ("entry, line N: reason"), empty otherwise.
  const std::string& Detalhe() const { return detalhe_; }
  const TBackup& Backup() const { return backup_; }
  const TBackup::TVersao& Versao() const { return versao_; }
  bool Revalidar() const { return revalidar_; }

  // Caller's thread, on success, before the closing message: the views
  // rebuilt over the restored data ("Preparando visualização da tela!").
  std::function<void()> RecarregarArvore;
  // Caller's thread, on success, before the closing message: the restored
  // counts.
  std::function<void()> MostrarContagens;
  // Caller's thread: the closing inconsistency listing (Yes to "990478").
  std::function<void()> MostrarInconsistencias;

 private:
  void Recusar(const std::string& codigo, const std::string& detalhe);

  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  std::filesystem::path nome_;
  std::unique_ptr<TArquivoZip> arquivo_;
  TBackup backup_;
  TBackup::TVersao versao_;
  bool revalidar_ = false;
  std::string codigoErro_;
  std::string detalhe_;
};

}  // namespace tuvo
