// The field checks the payroll import and the processed-guides import share.
// Both layouts carry the same responsible in their header (name, telephone,
// contact, e-mail, address) and the same worker record (taker, admission,
// category, name, documents, link codes, bank account, termination, collective
// agreement, alimony) at their own positions; the checks run in one order, from
// one table of positions per layout. A reader's validation derives from this
// class and says where an inconsistency goes and how a date field is read.
#pragma once

#include <cstddef>
#include <string>

namespace tuvo {

class TNegocio;
class TResponsavel;
class TRescisao;
class TTrabalhador;

class TVerificacaoCampos {
 public:
  virtual ~TVerificacaoCampos() = default;

  // Where a layout's header holds the responsible's fields (1-based starts; the
  // lengths are equal in both). The telephone's 12 digits are the area code's 4
  // followed by the number's 8.
  struct TCamposResponsavel {
    int razaoSocial, ddd, contato, email;
    int logradouro, bairro, cep, localidade, uf;
  };

  // Where a layout holds the worker fields the shared checks read (1-based
  // starts; the lengths are the layout's, equal in both). Taker, admission,
  // category and name stand at the same places in both layouts.
  struct TCamposTrabalhador {
    int nascimento, cpf, ctps, serie, sexo, grau;
    int cbo, horas, reposicao, saque;
    int banco, agencia, conta;
    // A bank or branch that is not digits still lets the next account check
    // run (the payroll's rule); otherwise it ends them.
    bool contaAposNaoDigitos;
    int opcao, codigoMovimentacao, dataMovimentacao, aviso, inicioAviso;
    int dissidio, valorDissidio;
    // The alimony kind; its percentage follows at +1 (5), its value at +6 (15).
    int pensao;
  };

 protected:
  // Records the number on the line with the content as given.
  virtual void Registrar(int numero, size_t indice, const std::string& conteudo) = 0;
  // The date format check of the layout (day, month, year); on failure records
  // 212 with the label before the field.
  virtual bool Data(size_t indice, const std::string& campo, const char* rotulo) = 0;
  // Digits only; on failure records 11 with the label before the field.
  bool Digitos(size_t indice, const std::string& campo, const char* rotulo);
  // A rule's answer: on failure records the object's code with the content.
  bool Regra(size_t indice, bool passou, const TNegocio& objeto, const std::string& conteudo);

  // The header's responsible from the name to the state, on the responsible
  // object filled from line `l`.
  void ValidarResponsavel(size_t i, const std::string& l, TResponsavel& r, const TCamposResponsavel& p);
  // The worker record from the taker to the collective agreement, on the
  // worker, link and rescission objects filled from line `l`.
  void ValidarVinculo(size_t i, const std::string& l, TTrabalhador& t, const TCamposTrabalhador& p);
  // The alimony fields.
  void ValidarPensao(size_t i, const std::string& l, TRescisao& r, const TCamposTrabalhador& p);
};

}  // namespace tuvo
