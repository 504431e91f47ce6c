// The bank's identification-key occurrence file: per responsible, employer and
// worker, the outcome of the identification keys issued for the withdrawals of
// dismissed workers, in fixed-width records of 500 characters ("00" header,
// "10" employer, "40" worker; dates YYYYMMDD). Every failure becomes an
// inconsistency of file kind 4; only a file free of them is stored, as one
// responsible record with its employers and workers (TResponsavelHmlgo), in one
// transaction, whole or not at all.
#pragma once

#include <memory>
#include <string>

#include "base/Datas.h"
#include "domain/RegRegistro.h"
#include "files/Arquivo.h"

namespace tuvo {

class TEmpregadoHmlgo;
class TEmpresaHmlgo;
class TEstabelecimento;
class TResponsavelHmlgo;
class TTrabalhador;

class TArqChaveIdentificacao : public TArquivo {
 public:
  explicit TArqChaveIdentificacao(TIbxUtils& sessao);
  ~TArqChaveIdentificacao() override;

  // The whole import of the file named in NomeArquivo; true only when the file
  // held no inconsistency and was stored. After false CodigoErro holds the code
  // of the last inconsistency, or "0144" for a failed insert. A message number
  // missing from the catalogue ends it with EAbortoArquivo ("0396").
  bool Processar() override;

  // Clears both validity flags, then records as TArquivo does.
  void GravarInconsistencia(const TDadosInconsistencia& dados) override;

  // The run's date: the stored records' return date (DataNula: the day's date).
  TDataHora DataExecucao = DataNula;

  // The key record of every line, filled by the key pass.
  const TArrRegRegistro& Registros() const { return registros_; }
  // The identifier the stored file received (empty until it was stored).
  const std::string& Identificador() const { return identificador_; }

 private:
  // What an inconsistency names besides the responsible.
  enum class Chave { Responsavel, Empresa, Trabalhador };

  bool ProcessarArquivo();
  bool PassarChaves();
  bool PassarEstrutura();
  bool PassarCampos();
  bool PassarRegistros();
  bool PassarCarga();
  void VerificarCabecalho(size_t indice, const std::string& linha);
  void VerificarEmpresa(size_t indice, const std::string& linha);
  void VerificarTrabalhador(size_t indice, const std::string& linha);
  bool Carregar(const std::string& linha);

  // Records the number on line `indice` (0-based) with its record type and the
  // keys asked for (the line's own level by default).
  void Registrar(int numero, size_t indice, const std::string& conteudo);
  void Registrar(int numero, size_t indice, const std::string& conteudo, Chave chave);
  // A failure of the whole file's structure: no record type, the responsible's
  // key when the first line is a header.
  void RegistrarEstrutura(int numero, int linha, const std::string& conteudo = {});
  // Digits only, else 11 with the label before the field.
  bool Digitos(size_t indice, const std::string& campo, const char* rotulo, Chave chave);
  // A YYYYMMDD date: 212 with the label when it is not a calendar date, 43
  // with the field when it lies before 1900 (both only for a date given).
  bool Data(size_t indice, const std::string& campo, const char* rotulo);

  TArrRegRegistro registros_;
  bool arquivoValido_ = true;
  bool registroValido_ = true;
  std::string identificador_;

  std::unique_ptr<TEstabelecimento> estabelecimento_;
  std::unique_ptr<TTrabalhador> trabalhador_;
  std::unique_ptr<TResponsavelHmlgo> responsavelHmlgo_;
  std::unique_ptr<TEmpresaHmlgo> empresaHmlgo_;
  std::unique_ptr<TEmpregadoHmlgo> empregadoHmlgo_;
};

}  // namespace tuvo
