// The field checks of the processed-guides import: the key fields of every key
// record (second pass) and every field of each record (third pass), in their
// fixed order, each failure recorded as an inconsistency of the line; and the
// running totals of each employer and of the file, compared with the "80" and
// "90" records. The rules are those of the business objects, as the payroll
// import applies them, over objects filled from the bank's layout.
#pragma once

#include <memory>
#include <string>

#include "domain/IndiceVinculos.h"
#include "files/ArqRetornoGuia.h"
#include "files/VerificacaoCampos.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

class TDiaUtil;
class TEmpresa;
class TEstabelecimento;
class TNegocio;
class TResponsavel;
class TTrabalhador;

class TValidacaoRetornoGuia : public TVerificacaoCampos {
 public:
  explicit TValidacaoRetornoGuia(TArqRetornoGuia& arquivo);
  ~TValidacaoRetornoGuia() override;
  TValidacaoRetornoGuia(const TValidacaoRetornoGuia&) = delete;
  TValidacaoRetornoGuia& operator=(const TValidacaoRetornoGuia&) = delete;

  // Second pass: inscription type and inscription; for worker records also PIS,
  // admission date and category.
  void ValidarChaves(size_t indice);
  // Third pass: the checks of the line's record type, then its sequence number.
  void Validar(size_t indice, const std::string& linha);

  const TTotaisGuia& TotaisEmpresa() const { return empresa_; }
  const TTotaisGuia& TotaisArquivo() const { return arquivo_; }

 private:
  void ValidarCabecalho(size_t i, const std::string& l);
  void ValidarEmpresa(size_t i, const std::string& l);
  void ValidarTrabalhador(size_t i, const std::string& l);
  void ValidarValores(size_t i, const std::string& l);
  void ValidarCompetencias(size_t i, const std::string& l);
  void ValidarTotaisEmpresa(size_t i, const std::string& l);
  void ValidarTotaisArquivo(size_t i, const std::string& l);
  // The totals fields of an "80" or "90" against the running totals: each field
  // at its position, with the message of a mismatch (0 for none).
  struct TCampoTotal {
    int inicio;
    int tamanho;
    const char* rotulo;
    int mensagem;
    int indice;  // the running value compared (-1 for none; 10+ a counter)
  };
  template <size_t N>
  void CompararTotais(size_t i, const std::string& l, const TCampoTotal (&campos)[N], const TTotaisGuia& totais);

  void Registrar(int numero, size_t indice, const std::string& conteudo) override;
  bool Data(size_t indice, const std::string& campo, const char* rotulo) override;
  bool Data(size_t indice, const std::string& campo, const char* rotulo, OrdemData ordem);
  void Brancos(size_t indice, const std::string& campo);

  TArqRetornoGuia& a_;
  std::unique_ptr<TEstabelecimento> estabelecimento_;
  std::unique_ptr<TResponsavel> responsavel_;
  std::unique_ptr<TEmpresa> empresaNegocio_;
  std::unique_ptr<TTrabalhador> trabalhador_;
  // The stored links, workers and complements the link rules ask about, read
  // once per file.
  TIndiceVinculos indice_;
  std::unique_ptr<TDiaUtil> diaUtil_;
  TTotaisGuia empresa_;
  TTotaisGuia arquivo_;
};

}  // namespace tuvo
