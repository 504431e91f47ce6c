// A cadastral change of an employment link (ZQMTBG05_ALTERACAO_CADASTRAL): the
// bank's balance file named the worker differently from the registered name. The
// row stays pending ("N") until the user adopts the bank's name or confirms the
// registered one ("S"); the balance load, the company tree and the rescission
// file read and write these rows through this object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/EscopoVinculos.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TTrabalhador;

class TAlteracaoCadastral : public TNegocio {
 public:
  // Change type: the worker's name at the bank differs from the registered one.
  static constexpr int TipoNome = 406;

  explicit TAlteracaoCadastral(TIbxUtils& sessao);
  ~TAlteracaoCadastral() override;

  void Inicializar() override;
  void Limpar() override;
  void CarregarCampos() override;

  // The worker of Pis, created on first access; with CarregaRelacionados it is
  // loaded by its PIS (the main window switches that off to get an empty worker
  // whose name rule it runs). Freed by Limpar.
  TTrabalhador& Trabalhador();

  // The changes of one link, ordered by type and bank worker number; the first
  // fills the fields. False with "0144" on a database error.
  bool CarregarPorVinculo(const TChaveVinculo& chave);

  // Writes. Each answers false on a database error, raises nothing and leaves
  // CodigoErro alone.
  // Inserts the row the fields describe.
  bool Incluir();
  // Content, confirmation and bank numbers of the row with the same link key,
  // change type and bank worker number.
  bool Alterar();
  // Every row (todas), or the rows of the employer narrowed by each further key
  // field that is filled: PIS, category, admission date, change type.
  bool Excluir(bool todas);
  // The rows of every link of the scope (a link without an admission date:
  // its own rows only). Database errors are raised.
  void ExcluirDoEscopo(const TEscopoVinculos& escopo);

  // Whether the name equals, regardless of case and surrounding blanks, the
  // registered name of that PIS (a PIS without a worker row has an empty name).
  // Database errors are raised.
  bool MesmoNome(const std::string& nome, int64_t pis);
  // The comparison MesmoNome makes, with the registered name given.
  static bool NomesIguais(const std::string& nome, const std::string& registrado);
  // Whether the link of the fields has a change of type 406, pending or
  // confirmed; for the bank worker number in EmpregadoBanco when it is filled.
  // Database errors are raised.
  bool ExisteAlteracaoNome();
  // Applies the user's decision on a pending name change of a link. "N" adopts
  // the bank's name (nome): the worker is renamed for all of its links and the
  // link's changes are deleted. Any other decision keeps the registered name: the
  // change of the bank worker number whose account carries nome becomes "S" and
  // the link's other pending changes are deleted. One unit (a savepoint inside
  // the caller's transaction); database errors are raised. ENegocio, writing
  // nothing, when "N" comes with a blank name.
  void Confirmar(const TChaveVinculo& vinculo, char decisao, const std::string& nome);

  TChaveVinculo Chave() const;
  void DefinirChave(const TChaveVinculo& chave);

  // Held as text, as they are written into SQL.
  std::string Confirmacao;            // IC_CONFIRMACAO: "N" pending, "S" confirmed
  std::string Pis;                    // NU_PIS
  std::string ConteudoAnterior;       // DE_CONTEUDO_ANTERIOR: for type 406 the bank's name
  std::string Inscricao;              // NU_INSCRICAO
  std::string TipoAlteracao;          // NU_TIPO_ALTERACAO
  std::string Categoria;              // NU_CATEGORIA
  std::string TipoInscricao;          // NU_TIPO_INSO_EMPRA
  TDataHora DataAdmissao = DataNula;  // DT_ADMISSAO_VINCULO
  std::string EmpregadoBanco;         // NU_EMPREGADO_TORVI_ALT_CDSTL
  std::string EmpresaBanco;           // NU_EMPRESA_TORVI_ALT_CADASTRAL

 private:
  void LimparCampos();
  // The link key of the fields as SQL conditions.
  std::string CondicaoVinculo() const;

  std::unique_ptr<TTrabalhador> trabalhador_;
};

}  // namespace tuvo
