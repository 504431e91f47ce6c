/*
 * Reads the fixed positions of the guide layout's "00", "10", "40" and "42" records into the guide
 * objects, with no checks of its own. Every date field goes through Dia, so a zero, blank or
 * invalid date comes out as DataNula instead of a zero or negative value, and numeric text that is
 * zero becomes an empty string. The employer guide needs both its "10" and the "00" header,
 * because the file identifier and payment date are carried only by the header.
 */
#include "files/ArqGuia.h"

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "records/GuiaTrabalhador.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// A date field as a day, DataNula when it holds none (zeros, blanks, not a date).
TDataHora Dia(TDataHora data) { return data > 0 ? data : DataNula; }

// Day-month-year dates come from TArquivo::CampoData at the given start; the "yyyymmdd" fields use
// DataAnoMesDia below.
TDataHora DataDiaMesAno(std::string_view linha, int inicio) { return Dia(TArquivo::CampoData(linha, inicio)); }

TDataHora DataAnoMesDia(std::string_view linha, int inicio) {
  // The eight characters are read as year, month and day, so digits written in day-month-year
  // order would not give the same day here.
  return Dia(U::TextoParaData(TArquivo::Campo(linha, inicio, 8), OrdemData::AnoMesDia));
}

// A number held as text: the field as it is, empty when it is zero or blank.
std::string NumeroOuVazio(std::string_view linha, int inicio, int tamanho) {
  // A field of zeros or blanks gives ""; any non-zero value keeps the field's text as Campo
  // returns it, not the parsed number.
  return TArquivo::CampoNumero(linha, inicio, tamanho) == 0 ? std::string() : TArquivo::Campo(linha, inicio, tamanho);
}

}  // namespace

TArqGuia::TArqGuia(TIbxUtils& sessao) : TArquivo(sessao) {}

TArqGuia::~TArqGuia() = default;

std::string TArqGuia::IdentificadorArquivo(std::string_view linha00) { return texto::Aparar(Campo(linha00, 341, 30)); }

TDataHora TArqGuia::DataRecolhimento(std::string_view linha00) { return DataDiaMesAno(linha00, 305); }

std::string TArqGuia::CodigoBarras(std::string_view linha10) { return U::LinhaDigitavel(Campo(linha10, 217, 44)); }

void TArqGuia::PreencherGuiaEmpresa(TGuiaEmpresa& guia, std::string_view l, std::string_view linha00) {
  TEmpresa& e = guia.Empresa();
  TEndereco& a = e.Endereco();
  e.TipoInscricao = CampoInteiro(l, 3, 1);
  e.Inscricao = Campo(l, 4, 14);
  e.RazaoSocial = CampoTexto(l, 54, 40);
  a.Logradouro = CampoTexto(l, 94, 50);
  a.Bairro = CampoTexto(l, 144, 20);
  a.CEP = CampoTexto(l, 164, 8);
  a.Localidade = CampoTexto(l, 172, 20);
  a.UF = CampoTexto(l, 192, 2);
  e.DDD = CampoTexto(l, 194, 4);
  e.Telefone = CampoTexto(l, 198, 8);
  e.Simples = CampoInteiro(l, 206, 1);
  e.FPAS = CampoTexto(l, 207, 3);
  e.CNAE = CampoTexto(l, 210, 7);
  guia.CodigoBarras = CodigoBarras(l);
  guia.Banco = CampoTexto(l, 261, 3);
  guia.Agencia = CampoTexto(l, 264, 5);
  guia.DataQuitacao = DataAnoMesDia(l, 269);
  guia.DataProcessamento = DataAnoMesDia(l, 277);
  guia.IdentificadorArquivo = IdentificadorArquivo(linha00);
  guia.DataRecolhimento = DataRecolhimento(linha00);
  guia.TotalRecolhido = 0;
}

void TArqGuia::PreencherTrabalhador(TGuiaTrabalhador& guia, std::string_view l) {
  TVinculo& v = guia.Vinculo();
  TTrabalhador& t = guia.Trabalhador();
  TRescisao& r = guia.Rescisao();
  v.TipoInscricao = CampoInteiro(l, 3, 1);
  v.Inscricao = CampoNumero(l, 4, 14);
  v.TipoInscricaoTomador = CampoInteiro(l, 18, 1);
  v.InscricaoTomador = CampoNumero(l, 19, 14);
  v.Pis = CampoNumero(l, 33, 11);
  // The PIS at 33 is read twice: as a number for the link and as text for the worker.
  t.Pis = Campo(l, 33, 11);
  v.DataAdmissao = DataDiaMesAno(l, 44);
  v.Categoria = CampoInteiro(l, 52, 2);
  t.Nome = CampoTexto(l, 54, 70);
  t.Ctps = NumeroOuVazio(l, 125, 7);
  t.SerieCtps = NumeroOuVazio(l, 132, 5);
  v.DataOpcao = DataDiaMesAno(l, 137);
  t.DataNascimento = DataDiaMesAno(l, 145);
  v.DataMovimentacao = DataDiaMesAno(l, 153);
  v.CodigoMovimentacao = CampoTexto(l, 161, 2);
  r.DT_DISSIDIO = DataDiaMesAno(l, 163);
  v.AvisoPrevio = CampoInteiro(l, 171, 1);
  r.VR_REMUNERACAO_ANTERIOR_RSCSO = CampoValor(l, 270);
  r.VR_REMUNERACAO_RESCISAO = CampoValor(l, 293);
  r.VR_AVISO_PREVIO = CampoValor(l, 316);
  guia.BaseMultaRescisoria = CampoValor(l, 339);
}

void TArqGuia::PreencherValores(TGuiaTrabalhador& guia, std::string_view l) {
  const auto valores = guia.Parcelas();
  // Amount i starts at 54 + 13 × i: the first at 54, the twentieth at 301, ending at 313. Each is
  // written through the pointer Parcelas gives, so Parcelas must offer at least 20 entries.
  for (int i = 0; i < 20; ++i) *valores[i] = CampoValor(l, 54 + 13 * i, 13);
}

}  // namespace tuvo
