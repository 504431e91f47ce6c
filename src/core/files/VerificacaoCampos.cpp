/*
 * Implements the checks both imports share. Each field is cut from the line at the layout's
 * 1-based positions and checked for digits, or for date format through the layout's own Data,
 * before it reaches the business object's rule. A field that fails the format check therefore
 * records one inconsistency, not two. Every failure goes through the derived class's Registrar.
 * The rules read the objects already filled from the same line, while the text recorded beside a
 * failure is always the line's own field.
 */
#include "files/VerificacaoCampos.h"

#include "base/Texto.h"
#include "domain/Endereco.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "files/Arquivo.h"
#include "persistence/Negocio.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using A = TArquivo;
using U = TUtilitarios;

// Start is the 1-based position the tables of positions give; the helper only shortens the many
// calls below.
std::string C(const std::string& linha, int inicio, int tamanho) { return A::Campo(linha, inicio, tamanho); }

}  // namespace

// On failure the label is put in front of the field, so the message shows which field it was, e.g.
// "CEP: 12A45678".
bool TVerificacaoCampos::Digitos(size_t indice, const std::string& campo, const char* rotulo) {
  if (A::VerificarDigitos(campo)) return true;
  Registrar(11, indice, rotulo + campo);
  return false;
}

// The rule has already run and left its code in the object's CodigoErro; that text becomes the
// number recorded, paired with the line's field rather than the object's value.
bool TVerificacaoCampos::Regra(size_t indice, bool passou, const TNegocio& objeto, const std::string& conteudo) {
  if (passou) return true;
  Registrar(U::TextoParaInteiro(objeto.CodigoErro), indice, conteudo);
  return false;
}

void TVerificacaoCampos::ValidarResponsavel(size_t i, const std::string& l, TResponsavel& r,
                                            const TCamposResponsavel& p) {
  TEndereco& e = r.Endereco();
  Regra(i, r.ValidarRazaoSocial(), r, C(l, p.razaoSocial, 30));
  // The 12 telephone digits are checked whole; only when they are all digits does the number's
  // rule run, on the 8 after the area code (ddd at 100 puts the number at 104).
  if (Digitos(i, C(l, p.ddd, 12), "Telefone: ")) Regra(i, r.ValidarTelefone(), r, C(l, p.ddd + 4, 8));
  // The area code's rule runs even when the telephone failed the digits check.
  Regra(i, r.ValidarDDD(), r, C(l, p.ddd, 4));
  Regra(i, r.ValidarContato(), r, C(l, p.contato, 20));
  Regra(i, r.ValidarEmail(), r, C(l, p.email, 60));
  Regra(i, e.ValidarLogradouro(), e, C(l, p.logradouro, 50));
  Regra(i, e.ValidarBairro(), e, C(l, p.bairro, 20));
  const std::string cep = C(l, p.cep, 8);
  // The postal code rule runs only on a field that is all digits.
  if (Digitos(i, cep, "CEP: ")) Regra(i, e.ValidarCEP(), e, cep);
  Regra(i, e.ValidarLocalidade(), e, C(l, p.localidade, 20));
  Regra(i, e.ValidarUF(), e, C(l, p.uf, 2));
}

void TVerificacaoCampos::ValidarVinculo(size_t i, const std::string& l, TTrabalhador& t, const TCamposTrabalhador& p) {
  TVinculo& v = t.Vinculo();
  TRescisao& r = v.Rescisao();
  // The service taker.
  const std::string tipoTomador = C(l, 18, 1);
  // The taker's type (1 character at 18) and inscription (14 at 19) are at the same places in both
  // layouts.
  if (Digitos(i, tipoTomador, "Tipo Inscrição Tomador: ")) Regra(i, v.ValidarTipoTomador(), v, tipoTomador);
  const std::string tomador = C(l, 19, 14);
  if (Digitos(i, tomador, "Inscrição Tomador: ")) Regra(i, v.ValidarInscricaoTomador(), v, tomador);
  // The admission date, against the worker's other links too (0443 names the
  // birth date).
  if (!v.ValidarDataAdmissao(true))
    Registrar(U::TextoParaInteiro(v.CodigoErro), i, v.CodigoErro == "0443" ? C(l, p.nascimento, 8) : C(l, 44, 8));
  // Category (2 at 52) and name (70 at 54) have no format check first, so any text goes straight
  // to its rule.
  Regra(i, v.ValidarCategoria(false), v, C(l, 52, 2));
  Regra(i, t.ValidarNome(), t, C(l, 54, 70));
  // The worker's documents and personal data.
  const std::string cpf = C(l, p.cpf, 11);
  // Each numeric document runs its rule only after its digits check passes, so "12A" records 11
  // and nothing else.
  if (Digitos(i, cpf, "CPF: ")) Regra(i, t.ValidarCpf(), t, cpf);
  const std::string ctps = C(l, p.ctps, 7);
  if (Digitos(i, ctps, "Número CTPS: ")) Regra(i, t.ValidarCtps(true), t, ctps);
  const std::string serie = C(l, p.serie, 5);
  if (Digitos(i, serie, "Serie CTPS: ")) Regra(i, t.ValidarSerieCtps(true), t, serie);
  const std::string sexo = C(l, p.sexo, 1);
  if (Digitos(i, sexo, "Sexo: ")) Regra(i, t.ValidarSexo(), t, sexo);
  const std::string grau = C(l, p.grau, 2);
  if (Digitos(i, grau, "Grau Instrução: ")) Regra(i, t.ValidarGrauInstrucao(), t, grau);
  const std::string nascimento = C(l, p.nascimento, 8);
  // A date field goes through the layout's Data, so a bad format records 212 and the date rule is
  // skipped.
  if (Data(i, nascimento, "Data Nascimento: ")) Regra(i, t.ValidarDataNascimento(), t, nascimento);
  // The link's codes.
  Regra(i, v.ValidarCbo(), v, C(l, p.cbo, 6));
  const std::string horas = C(l, p.horas, 2);
  if (Digitos(i, horas, "Horas Trabalhadas: ")) Regra(i, v.ValidarHorasSemanais(), v, horas);
  Regra(i, v.ValidarReposicaoVaga(), v, C(l, p.reposicao, 1));
  Regra(i, v.ValidarCodigoSaque(), v, C(l, p.saque, 3));
  // The bank account; a bank or branch that fails its rule ends the checks.
  auto passou = [&](const std::string& campo, const char* rotulo, auto regra) {
    // A non-digit field stops the chain unless the layout's flag says to go on; a digit field goes
    // on only if its rule passes. With the flag false, a branch of "12A4" records 11 and the
    // account is never checked.
    if (!Digitos(i, campo, rotulo)) return p.contaAposNaoDigitos;
    return Regra(i, regra(), v, campo);
  };
  const std::string banco = C(l, p.banco, 3);
  if (passou(banco, "Banco: ", [&] { return v.ValidarBanco(); })) {
    const std::string agencia = C(l, p.agencia, 4);
    if (passou(agencia, "Agência: ", [&] { return v.ValidarAgencia(); })) {
      const std::string conta = C(l, p.conta, 13);
      if (Digitos(i, conta, "Conta Corrente: ")) Regra(i, v.ValidarConta(), v, conta);
    }
  }
  // Dates and codes of the termination.
  const std::string opcao = C(l, p.opcao, 8);
  if (Data(i, opcao, "Data Opção: ")) Regra(i, v.ValidarDataOpcao(), v, opcao);
  Regra(i, v.ValidarCodigoMovimentacao(), v, C(l, p.codigoMovimentacao, 2));
  const std::string movimento = C(l, p.dataMovimentacao, 8);
  if (Data(i, movimento, "Data Movimento: ")) Regra(i, v.ValidarDataMovimentacao(), v, movimento);
  const std::string aviso = C(l, p.aviso, 1);
  // The notice start date is checked only when the notice type passed both its digits check and
  // its rule.
  if (Digitos(i, aviso, "Aviso: ") && Regra(i, v.ValidarTipoAviso(), v, aviso)) {
    const std::string inicioAviso = C(l, p.inicioAviso, 8);
    if (Data(i, inicioAviso, "Data Aviso: ")) Regra(i, v.ValidarDataAvisoPrevio(), v, inicioAviso);
  }
  // The collective agreement.
  const std::string dissidio = C(l, p.dissidio, 8);
  // The agreement's value is checked only after its date passed format and rule.
  if (Data(i, dissidio, "Data Dissídio: ") && Regra(i, r.ValidarDataDissidio(), r, dissidio)) {
    const std::string valor = C(l, p.valorDissidio, 15);
    if (Digitos(i, valor, "Valor Dissídio: ")) Regra(i, r.ValidarValorDissidio(), r, valor);
  }
}

void TVerificacaoCampos::ValidarPensao(size_t i, const std::string& l, TRescisao& r, const TCamposTrabalhador& p) {
  // The kind's rule sees the raw character; the tests below compare its upper case, so "p" counts
  // as "P".
  Regra(i, r.ValidarTipoPensao(), r, C(l, p.pensao, 1));
  const std::string indicador = texto::Maiusculas(C(l, p.pensao, 1));
  const std::string percentual = C(l, p.pensao + 1, 5);
  const std::string valorPensao = C(l, p.pensao + 6, 15);
  if (Digitos(i, percentual, "Valor Percentual da Pensão: ")) {
    // Kind P or N with a value above 0 records 334 with the value field instead of running the
    // percentage rule.
    if ((indicador == "P" || indicador == "N") && A::CampoValor(l, p.pensao + 6, 15) > 0)
      Registrar(334, i, valorPensao);
    else
      Regra(i, r.ValidarPercentualPensao(), r, percentual);
  }
  if (Digitos(i, valorPensao, "Valor da Pensão: ")) {
    // Kind V or N with a percentage above 0 records 335 with the percentage field; the two blocks
    // run independently, so kind N with both filled records both 334 and 335.
    if ((indicador == "V" || indicador == "N") && A::CampoDecimal(l, p.pensao + 1, 5) > 0)
      Registrar(335, i, percentual);
    else
      Regra(i, r.ValidarValorPensao(), r, valorPensao);
  }
}

}  // namespace tuvo
