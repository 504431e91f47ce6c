// A worker record of an imported identification-key occurrence file
// (ZQMTBG21_EMPREGADO_HMLGO): the bank's answer for one withdrawal, with the
// identification key it issued, under the employer line it belongs to.
#pragma once

#include <cstdint>
#include <string>

#include "base/Datas.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TEmpregadoHmlgo : public TNegocio {
 public:
  explicit TEmpregadoHmlgo(TIbxUtils& sessao);
  ~TEmpregadoHmlgo() override;

  void Inicializar() override;
  void Limpar() override {}
  void CarregarCampos() override;

  // Inserts the record; false with "0144" on a database error.
  bool Incluir();
  // The workers of one employer line of a file (line 0: the employers stored
  // without a line); fills from the first. Database errors are raised.
  void CarregarPorEmpresa(const std::string& identificador, int linhaEmpresa);
  // Walks the current result from its first row to the worker of the line and
  // fills from it; false for a negative line or when there is none.
  bool LocalizarLinha(int linha);
  // The records of the PIS (digits); true and filled when one exists. False with
  // "0144" on a database error.
  bool CarregarPorPis(const std::string& pis);

  std::string Identificador;              // NU_IDENTIFICADOR_ARQUIVO
  int64_t IdentificadorGuia = 0;          // NU_IDENTIFICADOR_GUIA (the employer's)
  int64_t Estabelecimento = 0;            // NU_ESTABELECIMENTO (the employer's)
  int LinhaEmpresa = 0;                   // NU_LINHA_ARQUIVO_EMPRESA
  int64_t Pis = 0;                        // NU_PIS
  TDataHora DataAdmissao = DataNula;      // DT_ADMISSAO
  int Categoria = 0;                      // NU_CATEGORIA
  int64_t CodigoEmpregado = 0;            // NU_EMPREGADO: the worker's code at the bank
  int LinhaEmpregado = 0;                 // NU_LINHA_ARQUIVO_EMPREGADO
  std::string Nome;                       // NO_EMPREGADO
  std::string CodigoSaque;                // CO_SAQUE
  TDataHora DataValidadeGuia = DataNula;  // DT_VALIDADE_GUIA
  std::string ChaveIdentificacao;         // CO_HOMOLOGACAO_TORVI
  std::string BaseDados;                  // SG_BASE_DADOS
  std::string CodigoMensagem;             // CO_MENSAGEM
  std::string DescricaoMensagem;          // DE_MENSAGEM
  std::string CodigoMovimentacao;         // CO_MOVIMENTACAO
  TDataHora DataMovimentacao = DataNula;  // DT_MOVIMENTACAO
};

}  // namespace tuvo
