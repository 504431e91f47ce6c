// calc --link TYPE,INSCRIPTION,PIS,CATEGORY,DDMMYYYY [--json]: computes one
// stored link for the open movement's payment date and prints the four parcels
// (due date and the five amounts each), BaseSaldo and ValorTotal, or why it could
// not: code 372 or 475 of the calculation, 62 (no open movement) or 289 (no such
// link), with exit status 2. The command only consults: what the calculation
// writes (a missing index's closing inconsistency) is rolled back, so the stored
// inconsistencies keep describing the last closing.
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Argumentos.h"
#include "Cli.h"
#include "EscritaJson.h"
#include "Json.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "base/Formatacao.h"
#include "calculation/Calculo.h"
#include "domain/Vinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Negocio.h"

namespace tuvo::cli {

namespace {

using U = TFormatacao;

// Message numbers of the catalogue for the two refusals before any calculation.
constexpr int kSemMovimento = 62;         // "Data de recolhimento do movimento não informada."
constexpr int kVinculoInexistente = 289;  // "Vínculo do trabalhador não cadastrado."

// Amounts with two decimals and ".", as JSON numbers.
std::string Numero(double v) { return U::ValorComPonto(v); }

// Every refusal goes to standard output, not the error stream, and exits 2. With --json it is an
// object with "code" and "message"; otherwise the code is zero-padded to four places, so 62 prints
// as "Código 0062: ...".
int Recusar(bool json, int codigo, const std::string& mensagem) {
  if (json)
    std::cout << TEscritaJson::Objeto().Inteiro("code", codigo).Texto("message", mensagem).Escrever() << "\n";
  else
    std::cout << "Código " << U::CompletarZeros(std::to_string(codigo), 4) << ": " << mensagem << "\n";
  return SaidaRecusado;
}

// Portuguese label of a parcel kind, used only in the failure message; a value outside the four
// kinds gives an empty label.
std::string NomeParcela(TipoParcela t) {
  switch (t) {
    case TipoParcela::AnteriorRescisao:
      return "mês anterior à rescisão";
    case TipoParcela::Rescisao:
      return "mês da rescisão";
    case TipoParcela::AvisoPrevio:
      return "aviso prévio indenizado";
    case TipoParcela::MultaRescisoria:
      return "multa rescisória";
  }
  return {};
}

// Where and why the calculation stopped.
std::string MensagemFalha(const TCalculo& calc) {
  // The failure is placed in the balance unless the calculation says it was not there. Then the
  // first unsuccessful parcel is named by its number and label; if no parcel is marked
  // unsuccessful, the balance wording stays.
  std::string onde = "no saldo rescisório";
  if (!calc.FalhaNoSaldo)
    for (const auto& p : calc.Parcelas)
      if (!p.sucesso) {
        onde = "na parcela " + std::to_string(static_cast<int>(p.tipo)) + " (" + NomeParcela(p.tipo) + ")";
        break;
      }
  // An edital of zero or less shows "?" instead of a formatted date.
  const std::string edital = calc.Edital > 0 ? datas::Formatar("mm/yyyy", calc.Edital) : std::string("?");
  // Only the index error and the negative-value error get a specific hint; any other code gets the
  // generic sentence.
  if (calc.CodigoErro == TCalculo::ErroIndice)
    return "Índice do VELK não encontrado ou não positivo " + onde + " no edital de " + edital +
           ". Verifique a data de recolhimento e a tabela de índices.";
  if (calc.CodigoErro == TCalculo::ErroValorNegativo)
    return "O cálculo resultou em valor negativo " + onde + ". Verifique os valores informados e a tabela de índices.";
  return "O cálculo não foi concluído " + onde + ".";
}

void ImprimirJson(const TCalculo& calc) {
  // One object per parcel in calculation order; a due date that is not positive is written as JSON
  // null, and the amounts are bare numbers rather than strings.
  TEscritaJson parcelas = TEscritaJson::Lista();
  for (const auto& p : calc.Parcelas)
    parcelas.ItemJson(TEscritaJson::Objeto()
                          .Inteiro("kind", static_cast<int>(p.tipo))
                          .Json("due", p.dataDevida > 0 ? TextoJson(DataTexto(p.dataDevida)) : std::string("null"))
                          .Json("deposit", Numero(p.deposito))
                          .Json("jam", Numero(p.jam))
                          .Json("fine", Numero(p.multa))
                          .Json("contribution", Numero(p.contribuicao))
                          .Json("contribution_fine", Numero(p.multaContribuicao))
                          .Escrever());
  // "code" 0 marks success under the same key the refusal object uses, so a reader can branch on
  // that key alone.
  std::cout << TEscritaJson::Objeto()
                   .Inteiro("code", 0)
                   .Json("base_saldo", Numero(calc.BaseSaldo))
                   .Json("total", Numero(calc.ValorTotal()))
                   .Json("parcels", parcelas.Escrever())
                   .Escrever()
            << "\n";
}

// Right-aligns by left-padding with spaces. Text already at or over the width is returned whole,
// which widens that row. Example: "Depósito" is 9 bytes but 8 columns, so at width 14 it gets 6
// spaces.
std::string Coluna(const std::string& s, size_t largura) {
  // Width in characters of UTF-8 text: continuation bytes take no column.
  size_t colunas = 0;
  for (const unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++colunas;
  return colunas >= largura ? s : std::string(largura - colunas, ' ') + s;
}

// The "Parcela" heading is 7 characters, matching the width-7 column the parcel numbers are padded
// to below.
void ImprimirTexto(const TCalculo& calc, const TChaveVinculo& chave, TDataHora pagamento) {
  std::cout << "Vínculo: " << chave.TipoInscricao << " " << chave.Inscricao << " PIS " << chave.Pis << " categoria "
            << chave.Categoria << " admissão " << (chave.DataAdmissao() > 0 ? DataTexto(chave.DataAdmissao()) : "-")
            << "\n"
            << "Pagamento: " << DataTexto(pagamento) << " (edital " << datas::Formatar("mm/yyyy", calc.Edital)
            << ")\n\n"
            << "Parcela" << Coluna("Vencimento", 12) << Coluna("Depósito", 14) << Coluna("JAM", 14)
            << Coluna("Multa", 14) << Coluna("Contribuição", 14) << Coluna("Multa contrib.", 16) << "\n";
  for (const auto& p : calc.Parcelas)
    std::cout << Coluna(std::to_string(static_cast<int>(p.tipo)), 7)
              << Coluna(p.dataDevida > 0 ? DataTexto(p.dataDevida) : "-", 12)
              << Coluna(U::FormatarValor(p.deposito), 14) << Coluna(U::FormatarValor(p.jam), 14)
              << Coluna(U::FormatarValor(p.multa), 14) << Coluna(U::FormatarValor(p.contribuicao), 14)
              << Coluna(U::FormatarValor(p.multaContribuicao), 16) << "\n";
  std::cout << "\nBase do saldo (BaseSaldo): " << U::FormatarValor(calc.BaseSaldo) << "\n";
  // The balance's JAM line appears only when it is nonzero.
  if (calc.JamSaldo != 0) std::cout << "JAM do saldo: " << U::FormatarValor(calc.JamSaldo) << "\n";
  std::cout << "Valor total: " << U::FormatarValor(calc.ValorTotal()) << "\n";
}

}  // namespace

int ComandoCalc(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string uso = std::string("Uso: tuvo-cli calc --link ") + SintaxeVinculo + " [--json]\n";
  std::optional<std::string> textoVinculo;
  // A "--link" with no value throws; it is treated as absent, so the usage is printed and the exit
  // is 1.
  try {
    textoVinculo = TirarOpcao(args, "--link");
  } catch (const std::runtime_error&) {
    // "--link" without its value
  }
  const bool json = TirarChave(args, "--json");
  if (!textoVinculo || !args.empty()) {
    std::cerr << uso;
    return SaidaErro;
  }
  std::string erro;
  // The link is parsed before the program is opened, so a malformed link never touches the
  // database.
  const auto chave = LerVinculo(*textoVinculo, erro);
  if (!chave) {
    std::cerr << "Vínculo inválido: " << erro << "\n" << uso;
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  auto& sessao = global::SessaoAtual();

  TCalculo calc(sessao);
  // The payment date comes from the open movement; a date that is not positive means there is no
  // open movement, hence refusal 62.
  const TDataHora pagamento = calc.DataPagamento();
  if (!(pagamento > 0))
    return Recusar(json, kSemMovimento, "Data de recolhimento do movimento não informada: não há movimento aberto.");

  TVinculo vinculo(sessao);
  // A database failure while reading is thrown and becomes an error; any other failure is the
  // refusal 289.
  if (!vinculo.CarregarPorChave(*chave)) {
    if (vinculo.CodigoErro == CodigoErroBanco) throw EBancoDados("Falha ao ler o vínculo.");
    return Recusar(json, kVinculoInexistente, "Vínculo do trabalhador não cadastrado.");
  }

  // A transaction already open in the session is not rolled back here. Only the one started here
  // is undone, and that undo is what discards the calculation's writes.
  const bool propria = !sessao.EmTransacao();
  if (propria) sessao.IniciarTransacao();
  bool ok = false;
  try {
    ok = calc.Calcular(vinculo);
  } catch (...) {
    // On an exception the transaction started here is undone before rethrowing, so the session is
    // not left inside it.
    if (propria && sessao.EmTransacao()) sessao.DesfazerTransacao();
    throw;
  }
  // Undone on success too: the command only consults, so the stored inconsistencies still describe
  // the last closing.
  if (propria) sessao.DesfazerTransacao();

  // The calculation's own code is reported, for example 372 or 475, with the place and hint built
  // by MensagemFalha.
  if (!ok) return Recusar(json, calc.CodigoErro, MensagemFalha(calc));
  if (json)
    ImprimirJson(calc);
  else
    ImprimirTexto(calc, *chave, pagamento);
  return SaidaOk;
}

}  // namespace tuvo::cli
