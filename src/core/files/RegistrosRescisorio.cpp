/*
 * Builds each 533-character line of the rescission file by joining fields through TArquivo's
 * writers, each padded or cut to its width. Two records are built in two steps. Cabecalho produces
 * the first 340 positions and CompletarCabecalho appends the identifier and the rest. Empresa
 * writes placeholders that FecharEmpresa overwrites with the guide's bar code. The sums come from
 * TotaisDoVinculo per link and from Somar per employer and for the file, and are written by
 * TotaisEmpresa and TotaisArquivo. The caller passes each sequence number, except that
 * Complementos numbers its own records upward from the one given.
 */
#include "files/RegistrosRescisorio.h"

#include <stdexcept>

#include "base/Texto.h"
#include "base/Valores.h"
#include "domain/ContratoConsignado.h"
#include "domain/Empresa.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "files/Arquivo.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using A = TArquivo;

std::string Texto(const std::string& s, int largura) { return A::EscreverTexto(s, largura); }
std::string Numero(int64_t v, int largura) { return A::EscreverNumero(v, largura); }
std::string Valor(double v, int largura = 15) { return A::EscreverValor(v, largura); }
std::string Data(TDataHora d) { return A::EscreverData(d); }
std::string Brancos(int n) { return A::EscreverPreenchimento(' ', n); }
std::string Repetir(char c, int n) { return A::EscreverPreenchimento(c, n); }
// Amounts already held as integer cents are written as plain zero-filled numbers.
std::string Centavos(int64_t v, int largura) { return Numero(v, largura); }

// An inscription held as text: its digits as a number of the width.
std::string Inscricao(const std::string& texto, int largura) {
  return TRegistrosRescisorio::NumeroDeTexto(texto, largura);
}

// Written as is (not upper-cased), cut or filled with blanks.
std::string Literal(const std::string& s, int largura) { return A::EscreverLiteral(s, largura); }

// Upper-cased, not filled (the state).
std::string Uf(const std::string& uf) {
  const std::string t = texto::Aparar(uf);
  // The width equals the trimmed length, so the state is never filled. The fields after it sit
  // where they should only when it has two letters.
  return A::EscreverTexto(t, static_cast<int>(texto::ComprimentoUtf8(t)));
}

// The last six positions of every record.
std::string Sequencia(int n) { return Numero(n, 6); }

// Positions 3-53 of the "42" to "46": employer, contractor and the link's key.
std::string ChaveTrabalhador(const TVinculo& v) {
  // The widths add up to 51: 1+14+1+14+11, an 8-character date, and 2. The key is shared by the
  // "40", "42" and "44"-"46" records so they line up.
  return Numero(v.TipoInscricao, 1) + Numero(v.Inscricao, 14) + Numero(v.TipoInscricaoTomador, 1) +
         Numero(v.InscricaoTomador, 14) + Numero(v.Pis, 11) + Data(v.DataAdmissao) + Numero(v.Categoria, 2);
}

}  // namespace

// All seven sums and the five record counts are added element by element.
void TTotaisRescisorio::Somar(const TTotaisRescisorio& o) {
  remuneracao += o.remuneracao;
  deposito += o.deposito;
  jam += o.jam;
  multa += o.multa;
  contribuicao += o.contribuicao;
  multaContribuicao += o.multaContribuicao;
  saldo += o.saldo;
  for (size_t i = 0; i < registros.size(); ++i) registros[i] += o.registros[i];
}

// Trims the text, keeps only its digits, drops leading zeros, then left-fills with zeros. For
// "123.456-78" at width 11 this gives "00012345678". Since the leading zeros are dropped,
// "0001234" still fits width 4. An empty or all-zero text gives only zeros. More significant
// digits than the width raise.
std::string TRegistrosRescisorio::NumeroDeTexto(const std::string& texto, int largura) {
  const std::string digitos = TUtilitarios::ApenasDigitos(texto::Aparar(texto));
  std::string semZeros = digitos.substr(std::min(digitos.find_first_not_of('0'), digitos.size()));
  if (static_cast<int>(semZeros.size()) > largura) throw std::out_of_range("Número não cabe no campo: " + texto);
  return std::string(static_cast<size_t>(largura) - semZeros.size(), '0') + semZeros;
}

// Dots are removed before trimming. "3.3.15" becomes "3315" and then "03315". A longer "10.20.300"
// keeps its first five digits, "10203".
std::string TRegistrosRescisorio::VersaoCabecalho(const std::string& versao) {
  std::string v = texto::Aparar(texto::Substituir(versao, ".", ""));
  if (v.size() < 5) v = std::string(5 - v.size(), '0') + v;
  return v.substr(0, 5);
}

std::string TRegistrosRescisorio::Cabecalho(TResponsavel& r, const std::string& versao, TDataHora pagamento,
                                            TDataHora geracao) {
  TEndereco& e = r.Endereco();
  // The blanks take positions 3-53.
  std::string l = "00" + Brancos(51) + "1" + "02" + "VELK";
  l += Numero(r.TipoInscricao, 1) + Inscricao(r.Inscricao, 14) + Texto(r.RazaoSocial, 30) + Texto(r.Contato, 20);
  l += Texto(e.Logradouro, 50) + Texto(e.Bairro, 20) + NumeroDeTexto(e.CEP, 8) + Texto(e.Localidade, 20) + Uf(e.UF);
  l += NumeroDeTexto(r.DDD, 4) + NumeroDeTexto(r.Telefone, 8) + Texto(r.Email, 60);
  l += VersaoCabecalho(versao) + "0T" + Data(pagamento) + "MELQ01" + A::EscreverDataHora(geracao) + "00000000";
  return l;
}

std::string TRegistrosRescisorio::CompletarCabecalho(const std::string& inicio, const std::string& identificador) {
  // The 340 positions, then 30 of identifier, 3 + 121 + 33 fill, and 6 of sequence, give 533.
  return inicio + identificador + "ICP" + Brancos(121) + Brancos(33) + Sequencia(1);
}

std::string TRegistrosRescisorio::Empresa(TEmpresa& emp, int sequencia) {
  TEndereco& e = emp.Endereco();
  // Field widths place the 44 "9"s at 217-260 and the "0000" at 285-288, exactly where
  // FecharEmpresa writes. The line totals 533 with the 206 + 33 blanks and the sequence.
  std::string l = "10" + Numero(emp.TipoInscricao, 1) + Inscricao(emp.Inscricao, 14) + Repetir('0', 36);
  l += Texto(emp.RazaoSocial, 40) + Texto(e.Logradouro, 50) + Texto(e.Bairro, 20) + NumeroDeTexto(e.CEP, 8) +
       Texto(e.Localidade, 20) + Uf(e.UF);
  l += NumeroDeTexto(emp.DDD, 4) + NumeroDeTexto(emp.Telefone, 8) + Numero(emp.Simples, 1) +
       NumeroDeTexto(emp.FPAS, 3) + NumeroDeTexto(emp.CNAE, 7);
  l += Repetir('9', 44) + "000" + "00000" + "00000000" + "00000000" + "0000" + Brancos(206) + Brancos(33) +
       Sequencia(sequencia);
  return l;
}

std::string TRegistrosRescisorio::FecharEmpresa(const std::string& linha10, const std::string& codigoBarras) {
  // DigitosLinha must answer exactly four digits; any other count raises before the line is
  // touched.
  const std::string digitos = TUtilitarios::DigitosLinha(codigoBarras);
  if (digitos.size() != 4) throw std::invalid_argument("Código de barras inválido: " + codigoBarras);
  // Measured in characters: both replacements must fall inside the line.
  if (A::LarguraLinha(linha10) < 288) throw std::out_of_range("Registro de empresa curto");
  // Positions count characters: the names before them may take more than one
  // byte each in the text.
  std::string l = linha10;
  // The byte offset of character 216 shifts with multi-byte names earlier in the line. Three
  // two-byte letters before it make the offset 219. The 44 one-byte "9"s are replaced, so the line
  // keeps 533 characters only when the bar code has 44.
  l.replace(texto::PrefixoUtf8(l, 216).size(), 44, codigoBarras);
  // Computed after the bar code is in place, so the offset reflects its bytes.
  l.replace(texto::PrefixoUtf8(l, 284).size(), 4, digitos);
  return l;
}

std::string TRegistrosRescisorio::Trabalhador(const TVinculo& v, const TTrabalhador& t, const TRescisao& r,
                                              bool alteracaoNome, double baseSaldo, const TContratoConsignado* contrato,
                                              int sequencia) {
  // Type, the 51-character key, the 70-character name and the one-character flag fill positions
  // 1-124.
  std::string l = "40" + Numero(v.TipoInscricao, 1) + Numero(v.Inscricao, 14) + Numero(v.TipoInscricaoTomador, 1) +
                  Numero(v.InscricaoTomador, 14) + Numero(v.Pis, 11) + Data(v.DataAdmissao) + Numero(v.Categoria, 2) +
                  Texto(t.Nome, 70) + (alteracaoNome ? "S" : "N");
  // 125-353.
  l += NumeroDeTexto(t.Ctps, 7) + NumeroDeTexto(t.SerieCtps, 5) + Data(v.DataOpcao) + Data(t.DataNascimento) +
       Data(v.DataMovimentacao) + Texto(v.CodigoMovimentacao, 2) + Data(r.DT_DISSIDIO) + Numero(v.AvisoPrevio, 1) +
       Literal(v.Cbo, 6) + Numero(t.Sexo, 1) + NumeroDeTexto(t.GrauInstrucao, 2) + Numero(v.HorasSemanais, 2) +
       Literal(v.CodigoSaque, 3) + Data(v.DataInicioAviso) + Texto(v.ReposicaoVaga, 1) + Valor(r.VR_DISSIDIO);
  // The trimmed type chooses the field to fill. "P" writes the value in 5 positions and zeros in
  // the 15. "V" does the reverse. Any other type leaves both fields as zeros.
  const std::string tipoPensao = texto::Aparar(r.IC_TIPO_PNSO_ALMNA);
  // One position: a blank type (data not checked by the payroll import) keeps
  // the record's length instead of shifting every field after it.
  l += Literal(tipoPensao, 1);
  l += tipoPensao == "P" ? Valor(r.VR_PENSAO_ALMNA, 5) : std::string("00000");
  l += tipoPensao == "V" ? Valor(r.VR_PENSAO_ALMNA, 15) : Repetir('0', 15);
  l += NumeroDeTexto(t.Cpf, 11) + "000" + "0000" + Repetir('0', 13);
  l += Data(r.DT_DEVIDA_ANTERIOR_RESCISAO) + Valor(r.VR_REMUNERACAO_ANTERIOR_RSCSO) + Data(r.DT_DEVIDA_RESCISAO) +
       Valor(r.VR_REMUNERACAO_RESCISAO) + Data(r.DT_DEVIDA_AVISO_PREVIO) + Valor(r.VR_AVISO_PREVIO) +
       Data(r.DT_DEVIDA_MULTA_RESCISORIA) + Valor(baseSaldo);
  // 354-533.
  const std::string reposicao = texto::Aparar(v.ReposicaoVaga);
  const std::string pne = texto::Aparar(v.VagaPne);
  // A blank vacancy replacement is written as "N"; the PNE field below follows the same rule.
  l += Texto(texto::Aparar(v.Consignado), 1) + Literal(reposicao.empty() ? "N" : reposicao, 1);
  if (contrato) {
    l += Literal(contrato->Instituicao, 5) + Literal(texto::Aparar(contrato->Numero), 40) + Data(contrato->Data);
  } else {
    // With no contract, the same 53 positions are blanks for institution and number and zeros for
    // the date.
    l += Brancos(5) + Brancos(40) + "00000000";
  }
  l += Literal(pne.empty() ? "N" : pne, 1) + Numero(v.DddRecrutador, 2) + Numero(v.TelefoneRecrutador, 9) +
       Literal(v.EmailRecrutador, 60) + NumeroDeTexto(v.CboReposicao, 6) + Numero(t.DddCelular, 2) +
       Numero(t.TelefoneCelular, 9) + Brancos(30) + Sequencia(sequencia);
  return l;
}

std::string TRegistrosRescisorio::Valores(const TVinculo& v, const TRescisao& r, int sequencia) {
  // Four moments (before the rescission, the rescission, the notice, and the rescission fine) each
  // carry five amounts in the same order. TotalDoRegistroValores reads them back in this order.
  const double valores[20] = {r.VR_DEPOSITO_ANTERIOR_RESCISAO,
                              r.VR_JAM_ANTERIOR_RESCISAO,
                              r.VR_MULTA_ANTERIOR_RESCISAO,
                              r.VR_CNTRO_ANTERIOR_RESCISAO,
                              r.VR_MULTA_CNTRO_ANTERIOR_RSCSO,
                              r.VR_DEPOSITO_RESCISAO,
                              r.VR_JAM_RESCISAO,
                              r.VR_MULTA_RESCISAO,
                              r.VR_CNTRO_RESCISAO,
                              r.VR_MULTA_CNTRO_RESCISAO,
                              r.VR_DEPOSITO_AVISO_PREVIO,
                              r.VR_JAM_AVISO_PREVIO,
                              r.VR_MULTA_AVISO_PREVIO,
                              r.VR_CNTRO_AVISO_PREVIO,
                              r.VR_MULTA_CNTRO_AVISO_PREVIO,
                              r.VR_DEPOSITO_MULTA_RESCISORIA,
                              r.VR_JAM_MULTA_RESCISORIA,
                              r.VR_MULTA_MULTA_RESCISORIA,
                              r.VR_CNTRO_MULTA_RESCISORIA,
                              r.VR_MULTA_CNTRO_MULTA_RESCISORIA};
  std::string l = "42" + ChaveTrabalhador(v);
  for (double x : valores) l += Valor(x, 13);
  // 53 positions of key, 260 of amounts, 181 + 33 blanks and the sequence: 533.
  l += Brancos(181) + Brancos(33) + Sequencia(sequencia);
  return l;
}

std::vector<std::string> TRegistrosRescisorio::Complementos(const TVinculo& v, int tipo,
                                                            const std::vector<TComplementoRegistro>& complementos,
                                                            int sequencia) {
  std::vector<std::string> linhas;
  if (complementos.empty()) return linhas;
  // tipo 1, 2 and 3 give "44", "45" and "46".
  const std::string inicio = std::to_string(43 + tipo) + ChaveTrabalhador(v);
  std::string l = inicio;
  int pares = 0;
  auto completar = [&] {
    // Each pair takes 21 positions: 4 of year, 2 of month and 15 of value. Full records hold 53 +
    // 462 = 515 before the zero fill to 527. Three complements leave 116, so 411 zeros are added.
    // The sequence then closes the line at 533.
    l += Repetir('0', 527 - static_cast<int>(l.size()));
    // The number advances per record. Twenty-three complements give two records, numbered
    // sequencia and sequencia + 1, the second holding one pair. The caller's counter must move by
    // the number of lines answered.
    l += Sequencia(sequencia++);
    linhas.push_back(std::move(l));
    l = inicio;
    pares = 0;
  };
  for (const auto& c : complementos) {
    l += Numero(c.ano, 4) + Numero(c.mes, 2) + Valor(c.deposito);
    if (++pares == ParesPorRegistro) completar();
  }
  // A partly filled last record is flushed; an empty list has already returned no lines.
  if (pares > 0) completar();
  return linhas;
}

std::string TRegistrosRescisorio::TotaisEmpresa(int tipoInscricao, int64_t inscricao, const TTotaisRescisorio& t,
                                                int sequencia) {
  // 53 positions, seven sums of 15, five counts of 6 and twelve zeros reach 200. The 294 + 33
  // blanks and the sequence bring it to 533.
  std::string l = "80" + Numero(tipoInscricao, 1) + Numero(inscricao, 14) + Repetir('9', 36);
  // The order differs from the "90": here remuneration comes after the five guide amounts and the
  // balance base follows it.
  l += Centavos(t.deposito, 15) + Centavos(t.jam, 15) + Centavos(t.multa, 15) + Centavos(t.contribuicao, 15) +
       Centavos(t.multaContribuicao, 15) + Centavos(t.remuneracao, 15) + Centavos(t.saldo, 15);
  for (int n : t.registros) l += Numero(n, 6);
  l += "000000"
       "000000" +
       Brancos(294) + Brancos(33) + Sequencia(sequencia);
  return l;
}

std::string TRegistrosRescisorio::TotaisArquivo(const TTotaisRescisorio& t, int sequencia) {
  // In the "90" remuneration comes first, in 17 positions, and the deposit takes 16. There is no
  // balance-base field. With the counts, the zeros, 306 + 33 blanks and the sequence, the line
  // totals 533.
  std::string l = "90" + Repetir('9', 51);
  l += Centavos(t.remuneracao, 17) + Centavos(t.deposito, 16) + Centavos(t.jam, 15) + Centavos(t.multa, 15) +
       Centavos(t.contribuicao, 15) + Centavos(t.multaContribuicao, 15);
  for (int n : t.registros) l += Numero(n, 6);
  l += "000000"
       "000000" +
       Brancos(306) + Brancos(33) + Sequencia(sequencia);
  return l;
}

TTotaisRescisorio TRegistrosRescisorio::TotaisDoVinculo(const TRescisao& r, double baseSaldo) {
  using valores::CentavosInteiros;
  TTotaisRescisorio t;
  // Each amount is turned into cents before adding, so the sums equal the fields as written rather
  // than a rounded total. The record counts are left at zero here.
  t.remuneracao = CentavosInteiros(r.VR_REMUNERACAO_ANTERIOR_RSCSO) + CentavosInteiros(r.VR_REMUNERACAO_RESCISAO) +
                  CentavosInteiros(r.VR_AVISO_PREVIO);
  t.saldo = CentavosInteiros(baseSaldo);
  t.deposito = CentavosInteiros(r.VR_DEPOSITO_ANTERIOR_RESCISAO) + CentavosInteiros(r.VR_DEPOSITO_RESCISAO) +
               CentavosInteiros(r.VR_DEPOSITO_AVISO_PREVIO) + CentavosInteiros(r.VR_DEPOSITO_MULTA_RESCISORIA);
  t.jam = CentavosInteiros(r.VR_JAM_ANTERIOR_RESCISAO) + CentavosInteiros(r.VR_JAM_RESCISAO) +
          CentavosInteiros(r.VR_JAM_AVISO_PREVIO) + CentavosInteiros(r.VR_JAM_MULTA_RESCISORIA);
  t.multa = CentavosInteiros(r.VR_MULTA_ANTERIOR_RESCISAO) + CentavosInteiros(r.VR_MULTA_RESCISAO) +
            CentavosInteiros(r.VR_MULTA_AVISO_PREVIO) + CentavosInteiros(r.VR_MULTA_MULTA_RESCISORIA);
  t.contribuicao = CentavosInteiros(r.VR_CNTRO_ANTERIOR_RESCISAO) + CentavosInteiros(r.VR_CNTRO_RESCISAO) +
                   CentavosInteiros(r.VR_CNTRO_AVISO_PREVIO) + CentavosInteiros(r.VR_CNTRO_MULTA_RESCISORIA);
  t.multaContribuicao = CentavosInteiros(r.VR_MULTA_CNTRO_ANTERIOR_RSCSO) +
                        CentavosInteiros(r.VR_MULTA_CNTRO_RESCISAO) + CentavosInteiros(r.VR_MULTA_CNTRO_AVISO_PREVIO) +
                        CentavosInteiros(r.VR_MULTA_CNTRO_MULTA_RESCISORIA);
  return t;
}

int64_t TRegistrosRescisorio::TotalDoRegistroValores(const std::string& linha42) {
  int64_t total = 0;
  // Reads the twenty 13-position fields back from the line, starting right after the key, and adds
  // them.
  for (int i = 0; i < 20; ++i) total += A::CampoNumero(linha42, 54 + 13 * i, 13);
  return total;
}

}  // namespace tuvo
