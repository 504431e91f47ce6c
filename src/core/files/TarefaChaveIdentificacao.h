// Mode 3 of the background import run: the identification-key occurrence
// import, its step texts and its result handling (error "990385" when the file
// was refused; nothing on success).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "files/TarefaImportacao.h"

namespace tuvo {

class TArqChaveIdentificacao;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TTarefaChaveIdentificacao : public TTarefaImportacao {
 public:
  TTarefaChaveIdentificacao(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo);
  ~TTarefaChaveIdentificacao() override;

  std::string Titulo() const override { return "Importação de Arquivo Chave Identificação"; }
  ui::TEtapas Etapas() const override;
  // Today's date as the run's date; success only when the file was stored and
  // the run was not cancelled.
  bool Executar(ui::IProgresso& progresso) override;
  // "0396" for a missing message number, "0209" for any other failure, empty
  // on success.
  std::string CodigoErro() const override;
  // Failure (not a cancel): "990385" as an error.
  void ConcluirImportacao(const TResultadoImportacao& resultado) override;
  void Liberar() override;

  // Where a copy of the file read is kept (TArquivo::PastaCopiaEntrada).
  std::filesystem::path PastaCopiaEntrada;
  // The identifier the stored file received (kept after Liberar).
  const std::string& Identificador() const { return identificador_; }

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  std::filesystem::path nome_;
  std::unique_ptr<TArqChaveIdentificacao> arquivo_;
  std::string codigoArquivo_;
  std::string identificador_;
};

}  // namespace tuvo
