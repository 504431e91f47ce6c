// The payroll file ("TUVO.re") and its import: the responsible party with the
// payment date, the employers, their workers with links and rescission data, and
// balance complements, in fixed-width records of 360 characters. Four passes
// (structure, key fields, records, loading) record every failure as an
// inconsistency of file kind 1; only a file free of them is stored, in one
// transaction, whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/Datas.h"
#include "domain/RegRegistro.h"
#include "files/Arquivo.h"

namespace tuvo {

class TCalculo;
class TComplementoSaldo;
class TContaSaldoTrabalhador;
class TEmpresa;
class TGravacaoFolha;
class TIndiceVinculos;
class TMemoriaReferencias;
class TResponsavel;
class TTrabalhador;
class TValidacaoFolha;

class TArqFolha : public TArquivo {
 public:
  explicit TArqFolha(TIbxUtils& sessao);
  ~TArqFolha() override;

  // The whole import of the file named in NomeArquivo; true when the file was
  // valid and its data committed. Never raises for what the file holds; a
  // message number missing from the catalogue ends it with EAbortoArquivo
  // ("0396"). A load refused because another copy of the program holds or
  // changed the same rows records no inconsistency: false with CodigoErro
  // "0521" and nothing kept. On success the payment date of the open movement is read again
  // (the session's Datas().Pagamento) and RecarregarArvore is called.
  bool Importar() override;

  // Clears both validity flags, then records as TArquivo does.
  void GravarInconsistencia(const TDadosInconsistencia& dados) override;

  // Records an inconsistency about line `indice` (0-based) on the line's own
  // record type, with the key values its key record holds: the responsible's
  // always, the employer's for employer, worker and complement lines, the
  // worker's for worker and complement lines.
  void Registrar(int numeroMensagem, size_t indice, const std::string& conteudo);

  // The key record of every line, filled by the structure pass; after a
  // successful import they are what the balance request is built from.
  const TArrRegRegistro& Registros() const { return registros_; }

  // Called on the import's thread after the data was committed, between the
  // step markers of "Preparando visualização da tela": rebuilds the company
  // tree (the desktop program's).
  std::function<void()> RecarregarArvore;

  // The post-import reset of the main window, run by the command that started
  // the import after its progress display closed: links marked for vacancy
  // replacement lose the mark, and every link with loans that has no complete
  // contract (institution, number and date) loses the loan mark. Each statement
  // commits by itself; database errors are raised.
  static void RedefinirAposImportacao(TIbxUtils& sessao);

  // ------------------------------------------------------------ the layout
  // Filling the business objects from a record, for the checks and the load.

  static void PreencherResponsavel(TResponsavel& r, std::string_view linha);
  static void PreencherEmpresa(TEmpresa& e, std::string_view linha);
  // The worker, its link (the worker's) and the link's rescission; the employer
  // object of the link gets the FPAS of the employer record given.
  static void PreencherTrabalhador(TTrabalhador& t, std::string_view linha, std::string_view linhaEmpresa);

  // The record types of the payroll layout.
  static bool TipoConhecido(int tipo);
  static bool EhTrabalhadorOuComplemento(const std::string& tipo);

  // Whether the import still holds no inconsistency.
  bool ArquivoValido() const { return arquivoValido_; }
  bool RegistroValido() const { return registroValido_; }
  void IniciarRegistro() { registroValido_ = true; }

  // Statements sent and rows loaded by the last import (for measurements).
  uint64_t ComandosUltimaImportacao() const { return comandos_; }

 private:
  bool ImportarArquivo();
  bool PassarEstrutura();
  bool PassarChaves();
  bool PassarRegistros();
  bool PassarCarga();
  // Whether the load's last refusal came from another copy of the program
  // (after PassarCarga undid it): a lock or a changed row, or a key found
  // taken while another copy is connected.
  bool OutraCopiaNaCarga();
  bool VerificarSequencia(size_t indice);
  bool Carregar(size_t indice, const std::string& linha, bool& cresce, std::string& competenciaFalha);
  bool CarregarComplemento(size_t indice, const std::string& linha, std::string& competenciaFalha);
  // Whether line i is the employer record of the header's responsible.
  bool EhResponsavel(size_t i) const;
  // The responsible and the open movement of the header, written at the end of
  // the load; false with CodigoErro when the database refused them.
  bool GravarCabecalho();
  void PreencherRegistro(size_t indice, const std::string& linha);
  void RegistrarEstrutura(int numeroMensagem, int linha, const std::string& conteudo = {});
  bool Cancelar();

  TArrRegRegistro registros_;
  bool arquivoValido_ = true;
  bool registroValido_ = true;
  uint64_t comandos_ = 0;

  // Keys of the previous employer and worker records, for the order and
  // duplicate checks.
  std::string empresaAnteriorTipo_, empresaAnteriorInscricao_;
  bool temEmpresaAnterior_ = false;
  std::string trabalhadorAnteriorTipo_, trabalhadorAnteriorInscricao_, trabalhadorAnteriorPis_,
      trabalhadorAnteriorAdmissao_, trabalhadorAnteriorCategoria_;
  bool temTrabalhadorAnterior_ = false;
  // Index of the last employer and worker lines seen by the load.
  size_t ultimaEmpresa_ = 0;
  size_t ultimoTrabalhador_ = 0;

  // Working objects of one import.
  std::unique_ptr<TMemoriaReferencias> memoria_;
  std::unique_ptr<TIndiceVinculos> indice_;
  std::unique_ptr<TCalculo> calculo_;
  std::unique_ptr<TResponsavel> responsavel_;
  std::unique_ptr<TEmpresa> empresa_;
  std::unique_ptr<TTrabalhador> trabalhador_;
  std::unique_ptr<TComplementoSaldo> complemento_;
  std::unique_ptr<TContaSaldoTrabalhador> conta_;
  std::unique_ptr<TValidacaoFolha> validacao_;
  // The new rows of the load, written in groups.
  std::unique_ptr<TGravacaoFolha> gravacao_;

  friend class TValidacaoFolha;
};

}  // namespace tuvo
