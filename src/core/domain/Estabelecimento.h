// An employer row of ZQMTBG02_EMPRESA seen as an establishment: identification,
// name, address, telephone and e-mail with their checks, and the basic load. Base
// of TEmpresa (the employer) and TResponsavel (the responsible party).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Datas.h"
#include "domain/Endereco.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TEstabelecimento : public TNegocio {
 public:
  explicit TEstabelecimento(TIbxUtils& sessao);
  ~TEstabelecimento() override;

  void Inicializar() override;
  void Limpar() override;
  void CarregarCampos() override;

  // Loads the row of the key whatever its state. False (with "0144") when the
  // database failed; combine with TemRegistro() to know whether it was found.
  virtual bool Carregar(int tipo, int64_t inscricao);

  // The inscription as 14 digits (type 1) or 12 digits (type 2); "0" otherwise.
  std::string InscricaoFormatada() const;
  // The inscription as a number (0 when the text is not one).
  int64_t InscricaoNumero() const;

  // The owned address, created empty on first use.
  TEndereco& Endereco();

  // Checks; each clears CodigoErro and leaves its code on failure.
  bool ValidarTipoInscricao();                                // "0129"
  bool ValidarInscricao();                                    // "0021" CNPJ, "0018" CEI
  bool ValidarRazaoSocial(bool verificarEspacoDuplo = true);  // "0177"; trims the field
  bool ValidarDDD();                                          // "0024"; writes the code back as 4 digits
  bool ValidarTelefone();                                     // "0128"; trims the field
  bool ValidarEmail();                                        // "0065"

  // Blank, or exactly one "@", at least one ".", and otherwise only A-Z (any
  // case), digits, "-" and "_".
  static bool EmailValido(const std::string& email);

  int TipoInscricao = 0;  // 1 CNPJ, 2 CEI
  std::string Inscricao;  // 14 digits with leading zeros
  std::string RazaoSocial;
  std::string Contato;  // read only by TResponsavel
  std::string Telefone;
  std::string DDD;
  std::string Email;                   // read only by TResponsavel
  TDataHora DataPagamento = DataNula;  // DT_PAGAMENTO of the open movement
  std::string Estado;                  // "E", "R" or "A"

 protected:
  // SQL values of the columns held as text of digits: never spliced as typed, so
  // a stray character cannot break the statement (0 or no digits give Null).
  std::string SQLUF();
  std::string SQLCEP();
  std::string SQLDDD() const;
  std::string SQLTelefone() const;

 private:
  std::unique_ptr<TEndereco> endereco_;
};

}  // namespace tuvo
