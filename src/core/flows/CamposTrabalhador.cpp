/*
 * Converts between the worker form's texts and the worker, link and rescission objects. One static
 * table keyed by the command line's names gives each field its member, its form page and its
 * caption, and Campo, Rotulo and Pagina all read it. Do turns stored values into display texts,
 * leaving zero or absent ones empty. Para parses the texts back: Inteiro gives -1, Data gives
 * DataInvalida, Valor gives -1 and DigitosCampo gives "X" for unreadable input, so that the
 * objects' rules refuse it.
 */
#include "flows/CamposTrabalhador.h"

#include <cmath>
#include <map>

#include "base/Texto.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "flows/CamposEstabelecimento.h"
#include "flows/RegrasFormulario.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using U = TUtilitarios;
using C = TCamposTrabalhador;

// One table entry: the member the key reaches, the page the field sits on (0 or 1) and its
// caption.
struct TCampo {
  std::string C::*membro;
  int pagina;
  const char* rotulo;  // the caption on the form
};

const std::map<std::string, TCampo>& Campos() {
  // Built once on first use and shared by every lookup; its keys are the names the command line
  // uses.
  static const std::map<std::string, TCampo> campos = {
      {"pis", {&C::pis, 0, "PIS/PASEP"}},
      {"category", {&C::categoria, 0, "Categoria"}},
      {"name", {&C::nome, 0, "Nome"}},
      {"sex", {&C::sexo, 0, "Sexo"}},
      {"education", {&C::grauInstrucao, 0, "Grau de Instrução"}},
      {"cpf", {&C::cpf, 0, "CPF"}},
      {"cbo", {&C::cbo, 0, "CBO"}},
      {"ctps", {&C::ctps, 0, "CTPS"}},
      {"serie", {&C::serie, 0, "Série"}},
      {"birth", {&C::nascimento, 0, "Nascimento"}},
      {"admission", {&C::admissao, 0, "Admissão"}},
      {"option", {&C::opcao, 0, "Opção"}},
      {"movement", {&C::movimentacao, 0, "Código de Movimentação"}},
      {"movement-date", {&C::dataMovimentacao, 0, "Data de Movimentação"}},
      {"notice", {&C::aviso, 0, "Tipo de Aviso Prévio"}},
      {"notice-date", {&C::dataAviso, 0, "Data Início do Aviso Prévio"}},
      {"hours", {&C::horas, 0, "Horas Trabalhadas (por semana)"}},
      {"withdrawal", {&C::saque, 0, "Código de Saque"}},
      {"ddd", {&C::ddd, 0, "Telefone do Trabalhador (DDD)"}},
      {"phone", {&C::telefone, 0, "Telefone do Trabalhador"}},
      {"dissidio-date", {&C::dataDissidio, 1, "Data do Dissídio"}},
      {"dissidio-value", {&C::valorDissidio, 1, "Valor VELK do Dissídio"}},
      {"rem-previous", {&C::remuneracaoAnterior, 1, "Remuneração do Mês Anterior à Rescisão"}},
      {"rem-rescission", {&C::remuneracaoRescisao, 1, "Remuneração do Mês de Rescisão"}},
      {"rem-notice", {&C::remuneracaoAviso, 1, "Remuneração do Aviso Prévio Indenizado"}},
      {"alimony", {&C::pensao, 1, "Indicativo de Pensão"}},
      {"alimony-value", {&C::valorPensao, 1, "Valor da Pensão"}},
      {"torvi-balance", {&C::saldoTorvi, 1, "Saldo Informado pela TORVI"}},
      {"employer-balance", {&C::saldoEmpresa, 1, "Saldo Informado pela Empresa"}},
      {"agency", {&C::agencia, 1, "Agência"}},
      {"bank", {&C::banco, 1, "Banco"}},
      {"account", {&C::conta, 1, "Conta Corrente"}},
      {"taker-type", {&C::tipoTomador, 1, "Tipo do Tomador"}},
      {"taker-inscription", {&C::inscricaoTomador, 1, "Número do Tomador"}},
  };
  return campos;
}

int Inteiro(const std::string& texto, size_t n) {
  const std::string d = DigitosCampo(texto, n);
  // -1 marks a text with characters outside the mask, e.g. "4a".
  return d == "X" ? -1 : U::TextoParaInteiro(d);
}

// Shown with the field's zeros when not 0, else empty.
std::string ComZeros(const std::string& texto, int n) {
  // The digits are read as a number and padded again, so "0123" with 6 shows as "000123"; 0 shows
  // as empty.
  const int64_t v = U::TextoParaInt64(U::ApenasDigitos(texto));
  return v != 0 ? U::CompletarZeros(std::to_string(v), n) : std::string();
}

std::string NumeroOuVazio(int64_t v) { return v != 0 ? std::to_string(v) : std::string(); }

}  // namespace

std::string* TCamposTrabalhador::Campo(const std::string& chave) {
  const auto i = Campos().find(chave);
  // An unknown key gives nullptr, so the caller can tell a wrong name from an empty field.
  return i == Campos().end() ? nullptr : &(this->*(i->second.membro));
}

std::string TCamposTrabalhador::Rotulo(const std::string& chave) {
  const auto i = Campos().find(chave);
  return i == Campos().end() ? std::string() : i->second.rotulo;
}

std::string TCamposTrabalhador::AjustarNome(const std::string& texto) {
  std::string r = TCamposEstabelecimento::AjustarDigitacao(texto);
  // The rule for names also drops the digits AjustarDigitacao keeps, so "ANA 2" becomes "ANA ".
  std::erase_if(r, [](char c) { return c >= '0' && c <= '9'; });
  return r;
}

int TCamposTrabalhador::Pagina(const std::string& chave) {
  const auto i = Campos().find(chave);
  // An unknown key answers 0, the same as a field on the first page.
  return i == Campos().end() ? 0 : i->second.pagina;
}

TDataHora TCamposTrabalhador::Data(const std::string& texto) {
  const std::string t = texto::Aparar(texto);
  // A blank field, or one of separators only, is no date rather than a wrong one.
  if (t.find_first_not_of("/. -") == std::string::npos) return DataNula;
  // Any letter or other character makes the date invalid before parsing, e.g. "05/O3/2001".
  if (t.find_first_not_of("0123456789/. -") != std::string::npos) return DataInvalida;
  return U::TextoParaData(t, OrdemData::DiaMesAno);
}

double TCamposTrabalhador::Valor(const std::string& texto) {
  std::string t = texto::Aparar(texto);
  if (t.empty()) return 0;
  // With a comma, dots are thousand separators and are dropped, and the comma becomes the decimal
  // point: "1.234,56" becomes "1234.56". Without a comma, a dot is the decimal point.
  if (t.find(',') != std::string::npos) {
    std::string s;
    for (char c : t)
      if (c != '.') s += c == ',' ? '.' : c;
    t = s;
  }
  // Any sign, letter or second dot gives -1, e.g. "-5", "1.2.3" or "1,2,3"; a lone dot also gives
  // -1. An empty field was already 0.
  if (t.find_first_not_of("0123456789.") != std::string::npos || t.find('.') != t.rfind('.') || t == ".") return -1;
  const double v = std::stod(t);
  return std::isfinite(v) ? v : -1;
}

std::string TCamposTrabalhador::TextoData(TDataHora data) {
  // Only a date DataInformada accepts is formatted; any other is shown empty.
  return TChaveVinculo::DataInformada(data) ? datas::Formatar("dd/mm/yyyy", data) : std::string();
}

std::string TCamposTrabalhador::TextoValor(double valor) { return U::FormatarValor(valor); }

TCamposTrabalhador TCamposTrabalhador::Do(TTrabalhador& t, const TRescisao& r) {
  TVinculo& v = t.Vinculo();
  TCamposTrabalhador c;
  c.pis = t.Pis;
  // Category, sex and notice type of 0 or below show as no choice.
  c.categoria = v.Categoria > 0 ? std::to_string(v.Categoria) : std::string();
  c.nome = texto::Aparar(t.Nome);
  c.sexo = t.Sexo > 0 ? std::to_string(t.Sexo) : std::string();
  c.grauInstrucao = texto::Aparar(t.GrauInstrucao);
  c.cpf = t.Cpf;
  c.cbo = ComZeros(v.Cbo, 6);
  c.ctps = ComZeros(t.Ctps, 7);
  c.serie = ComZeros(t.SerieCtps, 5);
  c.nascimento = TextoData(t.DataNascimento);
  c.admissao = TextoData(v.DataAdmissao);
  c.opcao = TextoData(v.DataOpcao);
  c.movimentacao = texto::Aparar(v.CodigoMovimentacao);
  c.dataMovimentacao = TextoData(v.DataMovimentacao);
  c.aviso = v.AvisoPrevio > 0 ? std::to_string(v.AvisoPrevio) : std::string();
  c.dataAviso = TextoData(v.DataInicioAviso);
  // Hours, area code and mobile number show empty when 0.
  c.horas = NumeroOuVazio(v.HorasSemanais);
  c.saque = texto::Aparar(v.CodigoSaque);
  c.ddd = NumeroOuVazio(t.DddCelular);
  c.telefone = NumeroOuVazio(t.TelefoneCelular);
  c.dataDissidio = TextoData(r.DT_DISSIDIO);
  c.valorDissidio = TextoValor(r.VR_DISSIDIO);
  c.remuneracaoAnterior = TextoValor(r.VR_REMUNERACAO_ANTERIOR_RSCSO);
  c.remuneracaoRescisao = TextoValor(r.VR_REMUNERACAO_RESCISAO);
  c.remuneracaoAviso = TextoValor(r.VR_AVISO_PREVIO);
  c.pensao = texto::Maiusculas(texto::Aparar(r.IC_TIPO_PNSO_ALMNA));
  c.valorPensao = TextoValor(r.VR_PENSAO_ALMNA);
  // The single stored balance is shown in one of two boxes by its origin: "C" puts it under TORVI,
  // any other origin under the employer, and the other box shows the formatted 0.
  const bool banco = texto::Aparar(r.IC_ORIGEM_SALDO_RESCISORIO) == "C";
  c.saldoTorvi = TextoValor(banco ? r.VR_SALDO_RESCISORIO : 0);
  c.saldoEmpresa = TextoValor(banco ? 0 : r.VR_SALDO_RESCISORIO);
  c.agencia = ComZeros(v.Agencia, 4);
  c.banco = ComZeros(v.Banco, 3);
  c.conta = ComZeros(v.Conta, 13);
  // The taker's type is always written, so a stored 0 shows as "0".
  c.tipoTomador = std::to_string(v.TipoInscricaoTomador);
  // The taker's inscription is padded to 12 digits for type 2 and 14 otherwise; 0 or below shows
  // empty.
  c.inscricaoTomador = v.InscricaoTomador > 0 ? U::CompletarZeros(std::to_string(v.InscricaoTomador),
                                                                  v.TipoInscricaoTomador == 2 ? 12 : 14)
                                              : std::string();
  return c;
}

void TCamposTrabalhador::Para(TTrabalhador& t, TRescisao& r) const {
  TVinculo& v = t.Vinculo();
  const std::string pisDigitos = DigitosCampo(pis, 11);
  // A PIS with characters outside its mask becomes "0", and the link's number is read from that
  // same text.
  t.Pis = pisDigitos == "X" ? "0" : pisDigitos;
  v.Pis = U::TextoParaInt64(t.Pis);
  const std::string cat = texto::Aparar(categoria);
  // An empty category becomes -1; otherwise only its first two characters are read.
  v.Categoria = cat.empty() ? -1 : Inteiro(cat.substr(0, 2), 2);
  t.Nome = texto::PrefixoUtf8(nome, 70);
  const int s = Inteiro(sexo.substr(0, 1), 1);
  // A first character that is not a digit becomes 9.
  t.Sexo = s < 0 ? 9 : s;
  t.GrauInstrucao = texto::Aparar(texto::PrefixoUtf8(grauInstrucao, 2));
  const std::string cpfDigitos = DigitosCampo(cpf, 11);
  t.Cpf = cpfDigitos;
  const std::string cboDigitos = DigitosCampo(cbo, 6);
  // The CBO is padded to six unless it is empty or the "X" answer, which stay as they are for the
  // rule.
  v.Cbo = cboDigitos.empty() || cboDigitos == "X" ? cboDigitos : U::CompletarZeros(cboDigitos, 6);
  t.Ctps = DigitosCampo(ctps, 7);
  t.SerieCtps = DigitosCampo(serie, 5);
  t.DataNascimento = Data(nascimento);
  v.DataAdmissao = Data(admissao);
  v.DataOpcao = Data(opcao);
  v.CodigoMovimentacao = texto::Aparar(texto::PrefixoUtf8(movimentacao, 2));
  v.DataMovimentacao = Data(dataMovimentacao);
  // An empty notice type becomes 0, while a non-digit one becomes -1.
  v.AvisoPrevio = aviso.empty() ? 0 : Inteiro(aviso.substr(0, 1), 1);
  v.DataInicioAviso = Data(dataAviso);
  v.HorasSemanais = Inteiro(horas, 2);
  v.CodigoSaque = texto::Aparar(texto::PrefixoUtf8(saque, 2));
  t.DddCelular = Inteiro(ddd, 2);
  t.TelefoneCelular = Inteiro(telefone, 9);
  r.DT_DISSIDIO = Data(dataDissidio);
  r.VR_DISSIDIO = Valor(valorDissidio);
  r.VR_REMUNERACAO_ANTERIOR_RSCSO = Valor(remuneracaoAnterior);
  r.VR_REMUNERACAO_RESCISAO = Valor(remuneracaoRescisao);
  r.VR_AVISO_PREVIO = Valor(remuneracaoAviso);
  r.IC_TIPO_PNSO_ALMNA = texto::Maiusculas(texto::Aparar(pensao));
  r.VR_PENSAO_ALMNA = Valor(valorPensao);
  v.Agencia = DigitosCampo(agencia, 4);
  v.Banco = DigitosCampo(banco, 3);
  v.Conta = DigitosCampo(conta, 13);
  const std::string tipo = texto::Aparar(tipoTomador);
  // An empty taker type becomes 0; a taker inscription with characters outside its mask becomes
  // -1.
  v.TipoInscricaoTomador = tipo.empty() ? 0 : Inteiro(tipo.substr(0, 1), 1);
  const std::string tomador = DigitosCampo(inscricaoTomador, 14);
  v.InscricaoTomador = tomador == "X" ? -1 : U::TextoParaInt64(tomador);
  // The dormant sections: no loans, no vacancy offer (a stored "S" is kept by
  // the save).
  v.Consignado = "N";
  v.ReposicaoVaga = "N";
}

}  // namespace tuvo
