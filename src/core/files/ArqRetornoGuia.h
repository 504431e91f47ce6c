// The bank's processed-guides file: the records of a rescission file the bank
// processed, completed with the bank's data (bank, branch, settlement and
// processing dates of each employer guide). The import checks the frame, the
// order, every field and the totals of every employer and of the whole file,
// recording each failure as an inconsistency of file kind 5; only a file free of
// them is stored, in one transaction: the employer-level and worker-level guides,
// and the links of the file that were closed (state 2) become processed (state
// 3). The generated file the answer names is marked valid or not valid after
// the run; a file that is a rejected-resend answer goes to that reader
// (TArqReenvioRejeitado) instead.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/RegRegistro.h"
#include "files/ArqGuia.h"

namespace tuvo {

class TGuiaEmpresa;
class TGuiaTrabalhador;
class TValidacaoRetornoGuia;

// Running totals of an employer or of the whole file, in cents. A sum that
// leaves the 64-bit range is marked overflowed and then differs from any total
// read.
struct TTotaisGuia {
  // Deposit, JAM, fine, contribution, fine on the contribution, remuneration,
  // balance for rescission purposes.
  std::array<int64_t, 7> valores{};
  std::array<bool, 7> estouro{};
  // Records "40", "42", "44", "45", "46".
  std::array<int64_t, 5> quantidades{};

  void Somar(size_t indice, int64_t centavos);
  void Acumular(const TTotaisGuia& outro);
  // The sum equals the total read (never after an overflow).
  bool Confere(size_t indice, int64_t lido) const { return !estouro[indice] && valores[indice] == lido; }
};

class TArqRetornoGuia : public TArqGuia {
 public:
  // The guide kind is also the file kind of the inconsistencies (5: processed
  // guides).
  explicit TArqRetornoGuia(TIbxUtils& sessao, int tipoGuia = 5);
  ~TArqRetornoGuia() override;

  // The whole import of NomeArquivo; true only when the file was valid and its
  // guides committed. After false, CodigoErro holds the code of the last
  // inconsistency (empty for a rejected-resend answer that was stored). Never
  // raises for what the file holds; a message number missing from the catalogue
  // ends it with EAbortoArquivo ("0396").
  bool Importar() override;

  // Clears both validity flags, then records as TArquivo does.
  void GravarInconsistencia(const TDadosInconsistencia& dados) override;
  // Records an inconsistency about line `indice` (0-based) on the line's record
  // type with the keys its key record holds: the responsible's always, the
  // employer's for employer, worker and totals lines, the worker's for worker
  // lines. `tipoRegistro` replaces the line's record type when given.
  void Registrar(int numero, size_t indice, const std::string& conteudo, const std::string& tipoRegistro = {});

  const TArrRegRegistro& Registros() const { return registros_; }
  bool ArquivoValido() const { return arquivoValido_; }
  void IniciarRegistro() { registroValido_ = true; }
  bool RegistroValido() const { return registroValido_; }

  // The file identifier of the header (or of the rejected-resend answer).
  const std::string& Identificador() const { return identificador_; }
  // The file was a rejected-resend answer (whatever its outcome).
  bool ReenvioRejeitado() const { return reenvio_; }
  // The links the load moved from closed (2) to processed (3).
  const std::vector<TChaveVinculo>& Processados() const { return processados_; }

  // Called on the import's thread after the commit with the links made
  // processed, so that a tree shows them (the desktop program's).
  std::function<void(const std::vector<TChaveVinculo>&)> AtualizarArvore;

  // Statements sent by the last import (for measurements).
  uint64_t ComandosUltimaImportacao() const { return comandos_; }

 private:
  bool ImportarArquivo();
  bool EhReenvioRejeitado() const;
  bool ImportarReenvio();
  bool PassarEstrutura();
  bool PassarChaves();
  bool PassarRegistros();
  bool PassarCarga();
  bool VerificarSequencia(size_t indice);
  void PreencherRegistro(size_t indice, const std::string& linha);
  void RegistrarEstrutura(int numero, int linha, const std::string& conteudo = {});
  void AtualizarProtocolo(bool sucesso);

  int tipoGuia_;
  TArrRegRegistro registros_;
  bool arquivoValido_ = true;
  bool registroValido_ = true;
  bool reenvio_ = false;
  bool carregado_ = false;
  std::string identificador_;
  TDataHora ultimoProcessamento_ = DataNula;
  std::vector<TChaveVinculo> processados_;
  uint64_t comandos_ = 0;

  // Sequence state: previous employer (key and bar code), the worker keys seen
  // under the current employer, the previous worker key.
  bool temEmpresaAnterior_ = false;
  int64_t empresaAnterior_ = 0;
  std::string tipoEmpresaAnterior_, inscricaoEmpresaAnterior_, codigoBarrasAnterior_;
  std::set<std::tuple<std::string, std::string, std::string>> vinculosEmpresa_;
  bool temTrabalhadorAnterior_ = false;
  std::string trabalhadorAnterior_[5];

  std::unique_ptr<TValidacaoRetornoGuia> validacao_;
  std::unique_ptr<TGuiaEmpresa> guiaEmpresa_;
  std::unique_ptr<TGuiaTrabalhador> guiaTrabalhador_;

  friend class TValidacaoRetornoGuia;
};

}  // namespace tuvo
