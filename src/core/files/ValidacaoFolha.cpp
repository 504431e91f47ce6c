/*
 * Checks every field of a payroll file and records each failure as an inconsistency on the file
 * object, keyed by line index and message number. The validation keeps its own business objects,
 * built on the file's session. It fills them from the record bytes and lets their rules judge the
 * values through the base class's Regra, Digitos and Data. ValidarChaves works on the already
 * split key fields of Registros, while the per-record methods take the raw line. The record
 * methods share state: the last employer line feeds each worker, the last worker line feeds each
 * complement, and the competence set lives for one worker. Records must therefore be given in file
 * order.
 */
#include "files/ValidacaoFolha.h"

#include <cstdio>

#include "base/Texto.h"
#include "domain/ComplementoSaldo.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/IndiceVinculos.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "files/ArqFolha.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using A = TArquivo;
using U = TUtilitarios;

// Reads `tamanho` characters from `inicio`, counting the record type at 1 with length 2 and the
// end marker at 360.
std::string C(const std::string& linha, int inicio, int tamanho) { return A::Campo(linha, inicio, tamanho); }

}  // namespace

// ================================================================== window

// ================================================================== object

TValidacaoFolha::TValidacaoFolha(TArqFolha& arquivo, const TIndiceVinculos& indice, const TJanelaRecolhimento& janela)
    : arquivo_(arquivo),
      indice_(indice),
      janela_(janela),
      estabelecimento_(std::make_unique<TEstabelecimento>(arquivo.Sessao())),
      responsavel_(std::make_unique<TResponsavel>(arquivo.Sessao())),
      empresa_(std::make_unique<TEmpresa>(arquivo.Sessao())),
      trabalhador_(std::make_unique<TTrabalhador>(arquivo.Sessao())),
      complemento_(std::make_unique<TComplementoSaldo>(arquivo.Sessao())) {
  trabalhador_->CarregaRelacionados = false;
  complemento_->CarregaRelacionados = false;
}

TValidacaoFolha::~TValidacaoFolha() = default;

// Overrides the base hook, so every inconsistency found here lands in the file's list for that
// line.
void TValidacaoFolha::Registrar(int numero, size_t indice, const std::string& conteudo) {
  arquivo_.Registrar(numero, indice, conteudo);
}

// On failure records 212 with the label in front of the raw text, such as "Data de Admissão: "
// followed by the field. The false return tells callers not to parse the date further.
bool TValidacaoFolha::Data(size_t indice, const std::string& campo, const char* rotulo) {
  if (A::VerificarData(campo)) return true;
  Registrar(212, indice, rotulo + campo);
  return false;
}

// ============================================================= key fields

void TValidacaoFolha::ValidarChaves(size_t i) {
  // Uses the key fields split out earlier, not the raw line.
  const TRegRegistro& r = arquivo_.Registros()[i];
  TEstabelecimento& e = *estabelecimento_;
  const std::string& tipo = r[RegTipoInscricao];
  const std::string& inscricao = r[RegInscricao];
  if (Digitos(i, tipo, "Tipo de Inscrição: ")) {
    e.TipoInscricao = U::TextoParaInteiro(tipo);
    Regra(i, e.ValidarTipoInscricao(), e, tipo);
  }
  if (Digitos(i, inscricao, "Inscrição: ")) {
    e.TipoInscricao = U::TextoParaInteiro(tipo);
    e.Inscricao = inscricao;
    Regra(i, e.ValidarInscricao(), e, inscricao);
  }
  // Only worker and complement records carry PIS, admission and category; header and employer
  // records stop here.
  if (!TArqFolha::EhTrabalhadorOuComplemento(r[RegTipoRegistro])) return;

  const std::string& pis = r[RegPis];
  if (Digitos(i, pis, "PIS/PASEP: ")) {
    TTrabalhador& t = *trabalhador_;
    t.Pis = pis;
    Regra(i, t.ValidarPis(), t, pis);
  }
  const std::string& admissao = r[RegDataAdmissao];
  // A date that fails to parse already got 212 from Data, so 43 is recorded only for a parsed date
  // outside the accepted range.
  if (Data(i, admissao, "Data de Admissão: ") &&
      U::SituacaoData(U::TextoParaData(admissao, OrdemData::DiaMesAno)) == SituacaoDataValor::ForaDoIntervalo)
    Registrar(43, i, admissao);
  // Category gets only the digit check here.
  Digitos(i, r[RegCategoria], "Categoria: ");
}

// ================================================================= header

void TValidacaoFolha::ValidarCabecalho(size_t i, const std::string& l) {
  TResponsavel& r = *responsavel_;
  // The responsible object is filled from the line before any of its rules run, since the rules
  // read the object and the line text is only passed as the content to report.
  TArqFolha::PreencherResponsavel(r, l);

  const std::string remessa = C(l, 54, 1);
  // The remittance type must be digits and equal 2. A non-digit value is reported by Digitos
  // alone, not also with 131.
  if (Digitos(i, remessa, "Tipo Remessa: ") && U::TextoParaInteiro(remessa) != 2) Registrar(131, i, remessa);
  Regra(i, r.ValidarTipoInscricao(), r, C(l, 55, 1));
  Regra(i, r.ValidarInscricao(), r, C(l, 56, 14));
  static const TCamposResponsavel campos{70, 220, 100, 232, 120, 170, 190, 198, 218};
  ValidarResponsavel(i, l, r, campos);

  const std::string campoPagamento = C(l, 292, 8);
  const TDataHora pagamento = A::CampoData(l, 292, 8);
  // Only the first failing step is recorded, in order: no date (62), an invalid date (63), outside
  // the collection window (201), not a business day (397).
  if (pagamento == DataNula) {
    Registrar(62, i, "Data Recolhimento: " + campoPagamento);
  } else if (U::SituacaoData(pagamento) != SituacaoDataValor::Valida) {
    Registrar(63, i, "Data Recolhimento: " + campoPagamento);
  } else if (!janela_.Contem(pagamento)) {
    Registrar(201, i, campoPagamento);
  } else if (!TUtilitarios(arquivo_.Sessao()).EhDiaUtil(pagamento)) {
    Registrar(397, i, campoPagamento);
  }

  // Both stretches, 3–53 and 300–359, must be blank. Each non-blank one is recorded with its own
  // content.
  for (const auto& [inicio, tamanho] : {std::pair{3, 51}, std::pair{300, 60}}) {
    const std::string enchimento = C(l, inicio, tamanho);
    if (!A::VerificarBrancos(enchimento)) Registrar(9, i, enchimento);
  }
  // Column 360 must hold "*".
  if (C(l, 360, 1) != "*") Registrar(211, i, C(l, 360, 1));
}

// =============================================================== employer

void TValidacaoFolha::ValidarEmpresa(size_t i, const std::string& l) {
  // Kept so the workers that follow are filled against this employer's line.
  linhaEmpresa_ = l;
  TEmpresa& r = *empresa_;
  TArqFolha::PreencherEmpresa(r, l);
  TEndereco& e = r.Endereco();

  Regra(i, r.ValidarTipoInscricao(), r, C(l, 3, 1));
  Regra(i, r.ValidarInscricao(), r, C(l, 4, 14));
  Regra(i, r.ValidarRazaoSocial(), r, C(l, 54, 40));
  // The telephone block 194–205 must be all digits before the rule checks the 8-digit number at
  // 198. The area code rule at 267 has no digit gate.
  if (Digitos(i, C(l, 194, 12), "Telefone: ")) Regra(i, r.ValidarTelefone(), r, C(l, 198, 8));
  const std::string cnae = C(l, 206, 7);
  if (Digitos(i, cnae, "CNAE: ")) Regra(i, r.ValidarCNAE(), r, cnae);
  const std::string simples = C(l, 213, 1);
  if (Digitos(i, simples, "Simples: ")) Regra(i, r.ValidarSimples(), r, simples);
  const std::string fpas = C(l, 214, 3);
  if (Digitos(i, fpas, "FPAS: ")) Regra(i, r.ValidarFPAS(), r, fpas);
  Regra(i, r.ValidarDDD(), r, C(l, 194, 4));
  Regra(i, e.ValidarLogradouro(), e, C(l, 94, 50));
  Regra(i, e.ValidarBairro(), e, C(l, 144, 20));
  const std::string cep = C(l, 164, 8);
  if (Digitos(i, cep, "CEP: ")) Regra(i, e.ValidarCEP(), e, cep);
  Regra(i, e.ValidarLocalidade(), e, C(l, 172, 20));
  Regra(i, e.ValidarUF(), e, C(l, 192, 2));
  const std::string enchimento = C(l, 217, 143);
  if (!A::VerificarBrancos(enchimento)) Registrar(9, i, enchimento);
  // Columns 18–53 must all be zeros.
  const std::string zeros = C(l, 18, 36);
  if (!A::VerificarZeros(zeros, 36)) Registrar(13, i, zeros);
  if (C(l, 360, 1) != "*") Registrar(211, i, C(l, 360, 1));
}

// ================================================================= worker

void TValidacaoFolha::ValidarTrabalhador(size_t i, const std::string& l) {
  // Duplicate competences are only sought among the complements of one worker, so the set starts
  // empty at each worker.
  competencias_.clear();
  // The complements that follow take their option date, movement and agreement date from this
  // line.
  linhaTrabalhador_ = l;
  TTrabalhador& t = *trabalhador_;
  TArqFolha::PreencherTrabalhador(t, l, linhaEmpresa_);
  TVinculo& v = t.Vinculo();
  // The link rules answer their questions about stored rows and admissions through this index.
  v.DefinirIndice(&indice_);
  TRescisao& r = v.Rescisao();
  TEstabelecimento& e = *estabelecimento_;

  // 1-2: the employer of the record.
  e.TipoInscricao = A::CampoInteiro(l, 3, 1);
  e.Inscricao = C(l, 4, 14);
  Regra(i, e.ValidarTipoInscricao(), e, C(l, 3, 1));
  Regra(i, e.ValidarInscricao(), e, C(l, 4, 14));
  // 3-45: the fields both layouts share.
  static const TCamposTrabalhador campos{139, 275, 124,  131, 136, 137, 149, 147, 185, 173, 286,
                                         289, 293, true, 155, 163, 165, 176, 177, 186, 194, 254};
  ValidarVinculo(i, l, t, campos);
  // 46-53: the remunerations.
  const std::string anterior = C(l, 209, 15);
  // The category-movement check runs only when the previous-month remuneration is all digits. Its
  // message number comes from the link's CodigoErro read as an integer, and its detail comes from
  // ParametroMensagem.
  if (Digitos(i, anterior, "Valor Remuneração do Mês Anterior a Rescisão: ")) {
    if (!v.ValidarMovimentacaoCategoria())
      Registrar(U::TextoParaInteiro(v.CodigoErro), i,
                "Informações Rescisão - Reforma Trabalhista: " + v.ParametroMensagem);
    Regra(i, r.ValidarRemuneracaoAnterior(), r, anterior);
  }
  const std::string doMes = C(l, 224, 15);
  if (Digitos(i, doMes, "Valor Remuneração do Mês da Rescisão: ")) Regra(i, r.ValidarRemuneracaoRescisao(), r, doMes);
  const std::string avisoIndenizado = C(l, 239, 15);
  // When the notice value is all digits, the I3 remuneration rule also runs, reported with the
  // movement code at 163–164.
  if (Digitos(i, avisoIndenizado, "Valor Aviso Indenizado: ")) {
    Regra(i, r.ValidarAvisoPrevio(), r, avisoIndenizado);
    Regra(i, r.ValidarRemuneracoesI3(true), r, C(l, 163, 2));
  }
  // 54-60: alimony.
  ValidarPensao(i, l, r, campos);
  // 61-63.
  Digitos(i, C(l, 306, 15), "Valor de Saldo Informado pela Empresa: ");
  const std::string enchimento = C(l, 321, 39);
  if (!A::VerificarBrancos(enchimento)) Registrar(9, i, enchimento);
  if (C(l, 360, 1) != "*") Registrar(211, i, C(l, 360, 1));
}

// ============================================================= complement

void TValidacaoFolha::ValidarComplemento(size_t i, const std::string& l) {
  TComplementoSaldo& c = *complemento_;
  // The record type sets the complement number: "43" gives "1" and "45" gives "3".
  const std::string tipo = C(l, 1, 2);
  // Cleared first so nothing from the previous complement carries into this one's rules.
  c.Limpar();
  c.DefinirChave(TChaveVinculo{A::CampoInteiro(l, 3, 1), A::CampoNumero(l, 4, 14), A::CampoNumero(l, 33, 11),
                               A::CampoInteiro(l, 52, 2), A::CampoData(l, 44, 8)});
  c.NumeroComplemento = std::to_string(U::TextoParaInteiro(tipo) - 42);
  // What the worker record above says about the link.
  const std::string& w = linhaTrabalhador_;
  TVinculo& v = c.Vinculo();
  // The complement carries no link dates, so they come from the last worker line.
  v.DataOpcao = A::CampoData(w, 155, 8);
  v.DataMovimentacao = A::CampoData(w, 165, 8);
  v.CodigoMovimentacao = A::CampoMaiusculo(w, 163, 2);
  const TDataHora dissidio = A::CampoData(w, 186, 8);
  c.Rescisao().DT_DISSIDIO = dissidio;

  // When the complement is not allowed, that one inconsistency is all the line gets.
  if (!Regra(i, c.ValidarComplementoPermitido(), c, {})) return;

  const std::string tipoTomador = C(l, 18, 1);
  // The service taker must be absent, meaning type "0" and 14 zeros.
  if (tipoTomador != "0") Registrar(13, i, tipoTomador);
  const std::string tomador = C(l, 19, 14);
  if (!A::VerificarZeros(tomador, 14)) Registrar(13, i, tomador);

  // A pair is zero when, read as one number, it is 0 (or is not a number).
  auto par = [&](int n) { return C(l, 54 + 21 * (n - 1), 21); };
  auto parZerado = [&](int n) { return U::TextoParaNumero(par(n)) == 0; };
  auto competencia = [&](int n) { return A::CampoInteiro(l, 54 + 21 * (n - 1), 6); };
  auto valor = [&](int n) { return A::CampoValor(l, 60 + 21 * (n - 1), 15); };
  // When all 14 pairs are zero, 360 is recorded with the agreement date as text, or with empty
  // content when no date is informed.
  if (parZerado(1)) {
    bool todos = true;
    for (int n = 2; n <= 14 && todos; ++n) todos = parZerado(n);
    if (todos) Registrar(360, i, TChaveVinculo::DataInformada(dissidio) ? U::DataParaTexto(dissidio) : std::string());
  }
  // A filled pair after an empty one is a gap. For example, pair 4 filled while pair 3 is all zero
  // records 361 with pair 4's text.
  for (int n = 2; n <= 14; ++n)
    if (competencia(n) > 0 && valor(n) > 0 && competencia(n - 1) == 0 && valor(n - 1) == 0) Registrar(361, i, par(n));

  for (int n = 1; n <= 14; ++n) {
    const std::string campoCompetencia = C(l, 54 + 21 * (n - 1), 6);
    const std::string campoValor = C(l, 60 + 21 * (n - 1), 15);
    // Keyed with the record type, so the same competence in a "43" and a "44" is not a duplicate.
    // A second sighting within one type records 292. Zero competences are never counted.
    if (campoCompetencia != "000000") {
      if (!competencias_.insert(tipo + campoCompetencia).second) Registrar(292, i, campoCompetencia);
    }
    // The text is year then month: "202301" gives year "2023", month "01" and mesAno "012023". The
    // competence rule runs for every pair, zero ones included.
    c.AnoCompetencia = campoCompetencia.substr(0, 4);
    c.MesCompetencia = campoCompetencia.size() > 4 ? campoCompetencia.substr(4) : std::string();
    const std::string mesAno = c.MesCompetencia + c.AnoCompetencia;
    Regra(i, c.ValidarCompetencia(true), c, mesAno);
    if (Digitos(i, campoValor, "Valor da Competência: ")) {
      // The remuneration is set only when its text is all digits, so the rule never sees a value
      // parsed from bad text.
      c.Remuneracao = A::CampoValor(l, 60 + 21 * (n - 1), 15);
      Regra(i, c.ValidarRemuneracao(), c, mesAno);
    }
  }
  // The 14 pairs end at 347; columns 348–359 are filler.
  const std::string enchimento = C(l, 348, 12);
  if (!A::VerificarBrancos(enchimento)) Registrar(9, i, enchimento);
  if (C(l, 360, 1) != "*") Registrar(211, i, C(l, 360, 1));
}

// ================================================================ trailer

void TValidacaoFolha::ValidarTrailer(size_t i, const std::string& l) {
  // Columns 3–53 must all be nines.
  const std::string noves = C(l, 3, 51);
  if (!A::VerificarNoves(noves, 51)) Registrar(10, i, noves);
  // The fillers 54–308 and 309–359 are each checked and reported on their own.
  for (const auto& [inicio, tamanho] : {std::pair{54, 255}, std::pair{309, 51}}) {
    const std::string enchimento = C(l, inicio, tamanho);
    if (!A::VerificarBrancos(enchimento)) Registrar(9, i, enchimento);
  }
  if (C(l, 360, 1) != "*") Registrar(211, i, C(l, 360, 1));
}

}  // namespace tuvo
