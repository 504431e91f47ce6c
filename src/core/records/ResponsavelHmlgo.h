// The responsible record of one imported identification-key occurrence file
// (ZQMTBG19_RESPONSAVEL_HMLGO): the file's header, with the employers and
// workers it carries below it (TEmpresaHmlgo, TEmpregadoHmlgo). The occurrence
// import writes the three levels; the occurrence consultation reads and deletes
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Datas.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TEmpresaHmlgo;

class TResponsavelHmlgo : public TNegocio {
 public:
  explicit TResponsavelHmlgo(TIbxUtils& sessao);
  ~TResponsavelHmlgo() override;

  void Inicializar() override;
  // Releases the owned employers object.
  void Limpar() override;
  void CarregarCampos() override;

  // Every stored record, in no particular order; fills from the first. Database
  // errors are raised.
  void CarregarTodos();
  // Draws a new identifier into Identificador and inserts the record. The
  // identifier comes from the record sequence and is never below the largest
  // stored numeric identifier + 1, so it is never "0" and never one in use.
  // False with "0144" on a database error.
  bool Incluir();
  // Deletes the record of the identifier (the object's own when empty) with its
  // employers and their workers, as one unit inside the caller's transaction or
  // in one of its own. On a database error sets "0144" and raises it again, so
  // that the caller's transaction is rolled back. True when the record existed.
  bool Excluir(const std::string& identificador = {});
  // Positions the current result on the record of the identifier and fills from
  // it; false for an empty identifier (nothing touched) or when there is none.
  bool LocalizarIdentificador(const std::string& identificador);

  // The employers of this record, created on first access (loaded when
  // CarregaRelacionados is set).
  TEmpresaHmlgo& Empresas();
  // Takes the given employers object in place of the owned one.
  void DefinirEmpresas(std::unique_ptr<TEmpresaHmlgo> empresas);

  std::string Identificador;         // NU_IDENTIFICADOR_ARQUIVO
  int TipoInscricao = 0;             // NU_TIPO_INSCRICAO_RESPONSA
  int64_t Inscricao = 0;             // NU_INSCRICAO_RESPONSAVEL (stored as its digits)
  std::string RazaoSocial;           // NO_RAZAO_SOCIAL
  TDataHora DataRetorno = DataNula;  // TS_RETORNO_ARQUIVO: the day the file was imported
  std::string CodigoMensagem;        // CO_MENSAGEM
  std::string DescricaoMensagem;     // DE_MENSAGEM
  // IC_ESTADO_HMLGO: "0" without power of attorney, "1" accepted, "2" rejected.
  std::string Estado;

 private:
  std::unique_ptr<TEmpresaHmlgo> empresas_;
};

}  // namespace tuvo
