// An employer record of an imported identification-key occurrence file
// (ZQMTBG20_EMPRESA_HMLGO), identified by the file's identifier and its line
// (sequence number) in the file; owns the workers below it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "persistence/Negocio.h"

namespace tuvo {

class TEmpregadoHmlgo;

class TEmpresaHmlgo : public TNegocio {
 public:
  explicit TEmpresaHmlgo(TIbxUtils& sessao);
  ~TEmpresaHmlgo() override;

  void Inicializar() override;
  // Releases the owned workers object.
  void Limpar() override;
  void CarregarCampos() override;

  // Inserts the record; a database error is raised to the caller (its
  // transaction is rolled back).
  bool Incluir();
  // The employers of a file; fills from the first. Database errors are raised.
  void CarregarPorIdentificador(const std::string& identificador);
  // Walks the current result from its first row to the employer of the file and
  // line and fills from it; false when there is none.
  bool LocalizarLinha(const std::string& identificador, int linha);
  // Deletes the employer of Identificador at the line with its workers, as one
  // unit inside the caller's transaction or in one of its own. On a database
  // error sets "0144" and raises it again. True when the employer existed.
  bool ExcluirLinha(int linha);

  // The workers of this employer, created on first access (loaded when
  // CarregaRelacionados is set).
  TEmpregadoHmlgo& Trabalhadores();

  std::string Identificador;      // NU_IDENTIFICADOR_ARQUIVO
  int LinhaEmpresa = 0;           // NU_LINHA_ARQUIVO_EMPRESA (NULL stored for 0)
  int64_t IdentificadorGuia = 0;  // NU_IDENTIFICADOR_GUIA
  int64_t Estabelecimento = 0;    // NU_ESTABELECIMENTO
  int TipoInscricao = 0;          // NU_TIPO_INSCRICAO_EMPRESA
  int64_t Inscricao = 0;          // NU_INSCRICAO_EMPRESA
  std::string RazaoSocial;        // NO_RAZAO_SOCIAL
  std::string CodigoMensagem;     // CO_MENSAGEM
  std::string DescricaoMensagem;  // DE_MENSAGEM

 private:
  std::unique_ptr<TEmpregadoHmlgo> trabalhadores_;
};

}  // namespace tuvo
