/*
 * Builds the landscape company listing. It loads every employer and the responsible party,
 * returning ErroBanco when either load fails and SemDados when no employer is registered. The
 * responsible party's inscription, contact, telephone and e-mail go in heading lines, and the
 * column titles are appended to the page header. One detail band per employer follows, in the
 * order CarregarTodas delivers them.
 */
#include "reports/RelEmpresas.h"

#include <string>

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/Responsavel.h"
#include "persistence/Utilitarios.h"
#include "reports/FormatosRelatorio.h"
#include "reports/RelPadrao.h"

namespace tuvo {

using U = TUtilitarios;
using F = TFormatosRelatorio;

namespace {

constexpr double kTamanho = 7;
constexpr double kAltura = 3.6;

constexpr TColunaListagem kColunas[] = {
    {0, 50, "EMPRESA"},   {50, 30, "INSCRIÇÃO"}, {80, 16, "CNAE"},      {96, 10, "FPAS"},
    {106, 15, "SIMPLES"}, {121, 50, "ENDEREÇO"}, {171, 28, "BAIRRO"},   {199, 28, "CIDADE"},
    {227, 7, "UF"},       {234, 17, "CEP"},      {251, 26, "TELEFONE"},
};

// "(0061) 33445566": the DDD in the mask "(0000)" when it is a number.
std::string Telefone(const std::string& ddd, const std::string& numero) {
  // An empty trimmed DDD returns the number alone, with no parentheses.
  const std::string d = texto::Aparar(ddd);
  const std::string t = texto::Aparar(numero);
  if (d.empty()) return t;
  return "(" + F::Digitos(d, 4) + ") " + t;
}

}  // namespace

SituacaoRelatorio TRelEmpresas::Montar(const TEmissao& emissao) {
  TEmpresa empresas(sessao_);
  if (!empresas.CarregarTodas()) return SituacaoRelatorio::ErroBanco;
  if (!empresas.TemRegistro()) return SituacaoRelatorio::SemDados;
  TResponsavel responsavel(sessao_);
  // A failed load of the responsible party aborts the listing here. The resend listing of sent
  // files prints a blank responsible party instead.
  if (!responsavel.CarregarResponsavel()) return SituacaoRelatorio::ErroBanco;

  relatorio_ = TRelPadraoPaisagem::Montar(Titulo, emissao);
  TRelPadrao::Linha(relatorio_, "RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE");
  // Without a responsible record, each heading line still prints its label, with an empty value.
  const bool temResponsavel = responsavel.TemRegistro();
  TRelPadrao::Linha(relatorio_,
                    "RESPONSÁVEL: " + (temResponsavel ? F::Inscricao(responsavel.TipoInscricao == 1 ? 1 : 2,
                                                                     responsavel.Inscricao, true) +
                                                            " - " + texto::Aparar(responsavel.RazaoSocial)
                                                      : std::string()),
                    8, false);
  TRelPadrao::Linha(relatorio_, "NOME CONTATO: " + (temResponsavel ? responsavel.Contato : std::string()), 8, false);
  TRelPadrao::Linha(relatorio_,
                    "TELEFONE: " + (temResponsavel ? Telefone(responsavel.DDD, responsavel.Telefone) : std::string()),
                    8, false);
  TRelPadrao::Linha(relatorio_, "INTERNET: " + (temResponsavel ? responsavel.Email : std::string()), 8, false);
  TBanda& c = relatorio_.cabecalho;
  // The titles start 1 mm below the current header, and the header grows by 4.5 mm beyond that
  // point so the rule sits under them.
  const double y = c.altura + 1;
  c.Titulos(kColunas, y, kTamanho);
  c.altura = y + 4.5;
  c.Linha(0, c.altura - 0.3, relatorio_.LarguraUtil());

  for (empresas.Primeiro(); !empresas.Fim(); empresas.Proximo()) {
    TEndereco& e = empresas.Endereco();
    TBanda& d = relatorio_.bandas.emplace_back(kAltura);
    const std::string valores[] = {
        empresas.RazaoSocial,
        F::Inscricao(empresas.TipoInscricao == 1 ? 1 : 2, empresas.Inscricao, true),
        empresas.CNAE,
        empresas.FPAS,
        std::to_string(empresas.Simples),
        e.Logradouro,
        e.Bairro,
        e.Localidade,
        e.UF,
        U::FormatarCEP(e.CEP),
        Telefone(empresas.DDD, empresas.Telefone),
    };
    d.Celulas(kColunas, valores, 0, kAltura, kTamanho);
    relatorio_.Compactar(d);
  }
  return SituacaoRelatorio::Pronto;
}

}  // namespace tuvo
