/*
 * Prints one worker account on one page. De copies a loaded account into TDadosSaldoTrabalhador,
 * turning numbers and dates into text, and Montar lays those strings out as labelled lines in a
 * single band.
 */
#include "reports/RelSaldoTrabalhador.h"

#include "domain/ContaSaldoTrabalhador.h"
#include "persistence/Utilitarios.h"
#include "reports/FormatosRelatorio.h"
#include "reports/RelPadrao.h"

namespace tuvo {

using U = TUtilitarios;
using F = TFormatosRelatorio;

TDadosSaldoTrabalhador TDadosSaldoTrabalhador::De(const TContaSaldoTrabalhador& conta, const std::string& empresa) {
  TDadosSaldoTrabalhador d;
  d.tipoInscricao = conta.NU_TIPO_INSO_EMPRA;
  d.inscricao = std::to_string(conta.NU_INSCRICAO);
  d.empresa = empresa;
  d.numeroEmpresa = std::to_string(conta.NU_EMPRESA_TORVI);
  d.saldo = conta.VR_SALDO_RESCISORIO;
  d.numeroTrabalhador = std::to_string(conta.NU_EMPREGADO_TORVI);
  d.categoria = std::to_string(conta.NU_CATEGORIA);
  d.admissao = F::Data(conta.DT_ADMISSAO_VINCULO);
  d.nome = conta.NO_EMPREGADO;
  d.pis = std::to_string(conta.NU_PIS);
  d.creditoJuros = F::Data(conta.DT_CREDITO_JUROS);
  return d;
}

TRelatorio TRelSaldoTrabalhador::Montar(const TDadosSaldoTrabalhador& d, const TEmissao& emissao) {
  TRelatorio r = TRelPadrao::Montar(Titulo, emissao);
  TBanda& b = r.bandas.emplace_back(90);
  const double w = r.LarguraUtil();
  double y = 2;
  // Each labelled line takes 6 mm and each rule 7 mm: nine lines and two rules, starting at 2 mm,
  // end at 2 + 54 + 14 = 70 mm, inside the 90 mm band.
  auto linha = [&](const std::string& rotulo, const std::string& valor) {
    b.Texto(0, y, 70, 5, rotulo, 9, Alinhamento::Esquerda, true);
    b.Texto(70, y, w - 70, 5, valor, 9);
    y += 6;
  };
  auto traco = [&] {
    b.Texto(0, y, w, 5, std::string(90, '_'), 9);
    y += 7;
  };
  linha("EMPRESA", d.empresa);
  // Any company type other than 1 is formatted as type 2.
  linha("INSCRIÇÃO", F::Inscricao(d.tipoInscricao == 1 ? 1 : 2, d.inscricao, true));
  linha("CÓDIGO EMPRESA TORVI", F::Digitos(d.numeroEmpresa, 14));
  traco();
  linha("NOME TRABALHADOR ", d.nome);
  linha("CÓDIGO TRABALHADOR TORVI ", F::Digitos(d.numeroTrabalhador, 11));
  // A PIS with any non-digit character prints as given instead of formatted.
  linha("PIS/PASEP", U::SoDigitos(d.pis) ? U::FormatarPIS(d.pis) : d.pis);
  linha("ADMISSÃO", d.admissao);
  linha("CATEGORIA", F::Digitos(d.categoria, 2));
  traco();
  linha("SALDO EM  ", d.creditoJuros);
  linha("SALDO PARA FINS RESCISÓRIOS ", "R$ " + U::FormatarValor(d.saldo));
  return r;
}

}  // namespace tuvo
