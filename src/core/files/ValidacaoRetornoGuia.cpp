/*
 * Checks each record of a bank's processed-guide return file and records failures on the file
 * object by line index and message number. Validar dispatches on the record type. While checking,
 * it builds per-employer running totals and record counts in empresa_, which start afresh at each
 * "10". At each "80" the employer totals are folded into the file totals and compared with the
 * trailer's fields; the "90" compares the file totals the same way. State also carries between
 * records: the worker filled at a "40" is the one its following "42" updates. The lines must
 * therefore arrive in file order.
 */
#include "files/ValidacaoRetornoGuia.h"

#include "base/Texto.h"
#include "calculation/DiaUtil.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "records/GuiaEmpresa.h"

namespace tuvo {

namespace {

using A = TArquivo;
using U = TUtilitarios;

std::string C(const std::string& linha, int inicio, int tamanho) { return A::Campo(linha, inicio, tamanho); }

// The running totals' positions.
enum : int { Deposito = 0, Jam, Multa, Contribuicao, MultaContribuicao, Remuneracao, Saldo };
// Counters, as indexes of TCampoTotal (10 + the record's counter).
enum : int { Q40 = 10, Q42, Q44, Q45, Q46, Q50 = 20, Q51 };

// Labels of the 20 value fields of a "42", in four groups of five: previous month, rescission
// month, notice, rescission fine. Each group runs deposit, JAM, fine, contribution, contribution
// fine. Index 7, for example, is the rescission-month fine, and 7 % 5 = 2 is Multa.
const char* const kRotulosValores[20] = {
    "Depósito VELK Mês Anterior: ",
    "JAM Calculado Mês Anterior: ",
    "Multa Mês Anterior: ",
    "Contribuição Social Mês Anterior: ",
    "Multa Contribuição Social Mês Anterior: ",
    "Depósito VELK Mês Rescisão: ",
    "JAM Calculado Mês Rescisão: ",
    "Multa Mês Rescisão: ",
    "Contribuição Social Mês Rescisão: ",
    "Multa Contribuição Social Mês Rescisão: ",
    "Depósito VELK Aviso Prévio: ",
    "JAM Calculado Aviso Prévio: ",
    "Multa Aviso Prévio: ",
    "Contribuição Social Aviso Prévio: ",
    "Multa Contribuição Social Aviso Prévio: ",
    "Depósito VELK Multa Rescisória: ",
    "JAM Calculado Multa Rescisória: ",
    "Multa Multa Rescisória: ",
    "Contribuição Social Multa Rescisória: ",
    "Multa Contribuição Social Multa Rescisória: ",
};

// The worker, its link and rescission from a processed "40" (bank layout); the
// link's employer gets the FPAS of the employer record above.
void PreencherTrabalhador(TTrabalhador& t, const std::string& l, const std::string& linhaEmpresa) {
  // Clearing and re-initialising keeps nothing from the previous worker.
  t.Limpar();
  t.Inicializar();
  t.Pis = C(l, 33, 11);
  t.Nome = A::CampoTexto(l, 54, 70);
  // A zero number becomes an empty text, so "0000000" stores no CTPS. The same holds for CPF and
  // the bank fields.
  t.Ctps = A::CampoNumero(l, 125, 7) == 0 ? std::string() : C(l, 125, 7);
  t.SerieCtps = A::CampoNumero(l, 132, 5) == 0 ? std::string() : C(l, 132, 5);
  t.Sexo = A::CampoInteiro(l, 178, 1);
  t.GrauInstrucao = C(l, 179, 2);
  t.DataNascimento = A::CampoData(l, 145, 8);
  t.Cpf = A::CampoNumero(l, 231, 11) == 0 ? std::string() : C(l, 231, 11);

  TVinculo& v = t.Vinculo();
  v.TipoInscricao = A::CampoInteiro(l, 3, 1);
  v.Inscricao = A::CampoNumero(l, 4, 14);
  v.TipoInscricaoTomador = A::CampoInteiro(l, 18, 1);
  v.InscricaoTomador = A::CampoNumero(l, 19, 14);
  v.Pis = A::CampoNumero(l, 33, 11);
  v.DataAdmissao = A::CampoData(l, 44, 8);
  v.Categoria = A::CampoInteiro(l, 52, 2);
  v.HorasSemanais = A::CampoInteiro(l, 181, 2);
  v.Cbo = A::CampoMaiusculo(l, 172, 6);
  v.DataOpcao = A::CampoData(l, 137, 8);
  v.CodigoMovimentacao = A::CampoMaiusculo(l, 161, 2);
  v.DataMovimentacao = A::CampoData(l, 153, 8);
  v.CodigoSaque = A::CampoTexto(l, 183, 3);
  v.AvisoPrevio = A::CampoInteiro(l, 171, 1);
  v.DataInicioAviso = A::CampoData(l, 186, 8);
  v.ReposicaoVaga = C(l, 194, 1);
  v.Banco = A::CampoNumero(l, 242, 3) == 0 ? std::string() : C(l, 242, 3);
  v.Agencia = A::CampoNumero(l, 245, 4) == 0 ? std::string() : C(l, 245, 4);
  v.Conta = A::CampoNumero(l, 249, 13) == 0 ? std::string() : C(l, 249, 13);
  // The link's own worker copy needs the PIS and birth date for the link rules.
  TTrabalhador& dono = v.Trabalhador();
  dono.Pis = t.Pis;
  dono.DataNascimento = t.DataNascimento;
  TEmpresa& e = v.Empresa();
  e.TipoInscricao = v.TipoInscricao;
  e.Inscricao = C(l, 4, 14);
  // The FPAS is read from the employer line handed in.
  e.FPAS = C(linhaEmpresa, 207, 3);

  TRescisao& r = v.Rescisao();
  // The rescission key is taken from the link after all the link fields above are set.
  r.DefinirChave(v.Chave());
  r.DT_DISSIDIO = A::CampoData(l, 163, 8);
  r.VR_DISSIDIO = A::CampoValor(l, 195, 15);
  r.VR_REMUNERACAO_ANTERIOR_RSCSO = A::CampoValor(l, 270, 15);
  r.VR_REMUNERACAO_RESCISAO = A::CampoValor(l, 293, 15);
  r.VR_AVISO_PREVIO = A::CampoValor(l, 316, 15);
  r.IC_TIPO_PNSO_ALMNA = A::CampoMaiusculo(l, 210, 1);
  // With "P", the five digits at 211 are a percentage with two decimals, so "01550" gives 15.5.
  // With "V", the value at 216 is used; any other kind gives 0.
  if (r.IC_TIPO_PNSO_ALMNA == "P")
    r.VR_PENSAO_ALMNA = A::CampoInteiro(l, 211, 5) / 100.0;
  else if (r.IC_TIPO_PNSO_ALMNA == "V")
    r.VR_PENSAO_ALMNA = A::CampoValor(l, 216, 15);
  else
    r.VR_PENSAO_ALMNA = 0;
}

}  // namespace

TValidacaoRetornoGuia::TValidacaoRetornoGuia(TArqRetornoGuia& arquivo)
    : a_(arquivo),
      estabelecimento_(std::make_unique<TEstabelecimento>(arquivo.Sessao())),
      responsavel_(std::make_unique<TResponsavel>(arquivo.Sessao())),
      empresaNegocio_(std::make_unique<TEmpresa>(arquivo.Sessao())),
      trabalhador_(std::make_unique<TTrabalhador>(arquivo.Sessao())) {
  trabalhador_->CarregaRelacionados = false;
  // The index is filled with the stored links once, here, and each worker's link is pointed at it.
  indice_.CarregarArmazenados(arquivo.Sessao());
}

TValidacaoRetornoGuia::~TValidacaoRetornoGuia() = default;

void TValidacaoRetornoGuia::Registrar(int numero, size_t indice, const std::string& conteudo) {
  a_.Registrar(numero, indice, conteudo);
}

// Fields without an order of their own are read day-month-year.
bool TValidacaoRetornoGuia::Data(size_t indice, const std::string& campo, const char* rotulo) {
  return Data(indice, campo, rotulo, OrdemData::DiaMesAno);
}

bool TValidacaoRetornoGuia::Data(size_t indice, const std::string& campo, const char* rotulo, OrdemData ordem) {
  if (U::TextoParaData(campo, ordem) != DataInvalida) return true;
  Registrar(212, indice, rotulo + campo);
  return false;
}

// Any non-blank character records 9 with the whole stretch as content.
void TValidacaoRetornoGuia::Brancos(size_t indice, const std::string& campo) {
  if (!A::VerificarBrancos(campo)) Registrar(9, indice, campo);
}

// ============================================================= key fields

void TValidacaoRetornoGuia::ValidarChaves(size_t i) {
  const TRegRegistro& r = a_.Registros()[i];
  // The type and inscription are checked on the establishment, and each failure is recorded
  // against line i through the lambda.
  A::VerificarInscricao(r[RegTipoInscricao], r[RegInscricao], *estabelecimento_, "Tipo de Inscrição: ", "Inscrição: ",
                        [&](int numero, const std::string& conteudo) { Registrar(numero, i, conteudo); });
  // Header and employer records carry no worker key fields.
  if (r[RegTipoRegistro] == "00" || r[RegTipoRegistro] == "10") return;
  const std::string& pis = r[RegPis];
  if (Digitos(i, pis, "PIS/PASEP: ")) {
    TTrabalhador& t = *trabalhador_;
    t.Pis = pis;
    Regra(i, t.ValidarPis(), t, pis);
  }
  const std::string& admissao = r[RegDataAdmissao];
  // A 212 from Data rules out the 43 range check for the same field.
  if (Data(i, admissao, "Data de Admissão: ") &&
      U::SituacaoData(U::TextoParaData(admissao, OrdemData::DiaMesAno)) == SituacaoDataValor::ForaDoIntervalo)
    Registrar(43, i, admissao);
  Digitos(i, r[RegCategoria], "Categoria: ");
}

// ================================================================ records

void TValidacaoRetornoGuia::Validar(size_t i, const std::string& l) {
  const std::string tipo = C(l, 1, 2);
  // Any type not named here ("44", "45", "46" and others) is treated as a competence record.
  if (tipo == "00")
    ValidarCabecalho(i, l);
  else if (tipo == "10")
    ValidarEmpresa(i, l);
  else if (tipo == "40")
    ValidarTrabalhador(i, l);
  else if (tipo == "42")
    ValidarValores(i, l);
  else if (tipo == "80")
    ValidarTotaisEmpresa(i, l);
  else if (tipo == "90")
    ValidarTotaisArquivo(i, l);
  else
    ValidarCompetencias(i, l);
  // The employer record is longer, so its sequence number sits at 527; every other type keeps it
  // at 495.
  Digitos(i, tipo == "10" ? C(l, 527, 6) : C(l, 495, 6), "Número Sequêncial: ");
}

void TValidacaoRetornoGuia::ValidarCabecalho(size_t i, const std::string& l) {
  const std::string identificador = C(l, 341, 30);
  // The identifier at 341–370 must be neither all blanks nor all zeros.
  if (A::VerificarBrancos(identificador) || A::VerificarZeros(identificador, 30)) Registrar(451, i, identificador);
  const std::string remessa = C(l, 54, 1);
  // The remittance type must be 1, and the service code at 656 must be 2. A non-digit value gets
  // only the Digitos message.
  if (Digitos(i, remessa, "Tipo Remessa: ") && U::TextoParaInteiro(remessa) != 1) Registrar(131, i, remessa);
  const std::string servico = C(l, 55, 2);
  if (Digitos(i, servico, "Código de Serviço: ") && U::TextoParaInteiro(servico) != 2) Registrar(246, i, servico);
  const std::string fundo = C(l, 57, 4);
  // The fund text is compared after upper-casing, so lower-case input still matches.
  if (texto::Maiusculas(fundo) != "VELK") Registrar(247, i, fundo);

  TResponsavel& r = *responsavel_;
  // The responsible object is filled here from this layout's positions before the shared checks
  // read it.
  r.Limpar();
  r.Inicializar();
  r.TipoInscricao = A::CampoInteiro(l, 61, 1);
  r.Inscricao = C(l, 62, 14);
  r.RazaoSocial = A::CampoTexto(l, 76, 30);
  r.Contato = A::CampoTexto(l, 106, 20);
  TEndereco& e = r.Endereco();
  e.Logradouro = A::CampoTexto(l, 126, 50);
  e.Bairro = A::CampoTexto(l, 176, 20);
  e.CEP = C(l, 196, 8);
  e.Localidade = A::CampoTexto(l, 204, 20);
  e.UF = A::CampoTexto(l, 224, 2);
  r.DDD = C(l, 226, 4);
  r.Telefone = C(l, 230, 8);
  r.Email = A::CampoTexto(l, 238, 60);

  static const TCamposResponsavel campos{76, 226, 106, 238, 126, 176, 196, 204, 224};
  ValidarResponsavel(i, l, r, campos);

  const std::string campoPagamento = C(l, 305, 8);
  const TDataHora pagamento = A::CampoData(l, 305, 8);
  // Only the first failing step is recorded. A valid date gets 397 only when it lies in the
  // edital's window and is not a business day; outside the window nothing is recorded.
  if (pagamento == DataNula) {
    Registrar(62, i, "Data Recolhimento: " + campoPagamento);
  } else if (U::SituacaoData(pagamento) != SituacaoDataValor::Valida) {
    Registrar(63, i, "Data Recolhimento: " + campoPagamento);
  } else {
    // The business-day helper is built on the first valid date and reused for the rest of the
    // file.
    if (!diaUtil_) diaUtil_ = std::make_unique<TDiaUtil>(a_.Sessao());
    if (diaUtil_->PagamentoNaJanelaDoEdital(pagamento) && !diaUtil_->EhDiaUtil(pagamento))
      Registrar(397, i, campoPagamento);
  }
  Brancos(i, C(l, 3, 51));
}

void TValidacaoRetornoGuia::ValidarEmpresa(size_t i, const std::string& l) {
  // A new employer starts its money totals and counts from zero.
  empresa_ = TTotaisGuia{};
  TGuiaEmpresa guia(a_.Sessao());
  // The guide is filled from this line together with the file's first line, the header.
  TArqGuia::PreencherGuiaEmpresa(guia, l, a_.Linhas().front());
  TEmpresa& r = guia.Empresa();
  TEndereco& e = r.Endereco();

  Regra(i, r.ValidarRazaoSocial(), r, C(l, 54, 40));
  if (Digitos(i, C(l, 194, 12), "Telefone: ")) Regra(i, r.ValidarTelefone(), r, C(l, 198, 8));
  const std::string cnae = C(l, 210, 7);
  if (Digitos(i, cnae, "CNAE: ")) Regra(i, r.ValidarCNAE(), r, cnae);
  const std::string simples = C(l, 206, 1);
  if (Digitos(i, simples, "Simples: ")) Regra(i, r.ValidarSimples(), r, simples);
  Digitos(i, C(l, 261, 3), "Banco: ");
  Digitos(i, C(l, 264, 5), "Agência: ");
  const std::string fpas = C(l, 207, 3);
  if (Digitos(i, fpas, "FPAS: ")) Regra(i, r.ValidarFPAS(), r, fpas);
  Regra(i, r.ValidarDDD(), r, C(l, 194, 4));
  Regra(i, e.ValidarLogradouro(), e, C(l, 94, 50));
  Regra(i, e.ValidarBairro(), e, C(l, 144, 20));
  const std::string cep = C(l, 164, 8);
  if (Digitos(i, cep, "CEP: ")) Regra(i, e.ValidarCEP(), e, cep);
  Regra(i, e.ValidarLocalidade(), e, C(l, 172, 20));
  Regra(i, e.ValidarUF(), e, C(l, 192, 2));
  // The bar code names the guide the bank processed: without its 44 digits
  // there is no guide to store.
  Digitos(i, C(l, 217, 44), "Código de Barras: ");
  // Both dates are year-month-day. A date that parses but reads as DataNula gets 212 a second time
  // through the check on the next line.
  for (const auto& [inicio, rotulo] : {std::pair{269, "Data Recolhimento: "}, std::pair{277, "Data Processamento: "}}) {
    const std::string campo = C(l, inicio, 8);
    if (Data(i, campo, rotulo, OrdemData::AnoMesDia) && U::TextoParaData(campo, OrdemData::AnoMesDia) == DataNula)
      Registrar(212, i, rotulo + campo);
  }
  // Columns 18–53 must be all zeros.
  const std::string zeros = C(l, 18, 36);
  if (!A::VerificarZeros(zeros, 36)) Registrar(13, i, zeros);
  Brancos(i, C(l, 285, 210));
}

void TValidacaoRetornoGuia::ValidarTrabalhador(size_t i, const std::string& l) {
  // Every "40" is counted, valid or not.
  ++empresa_.quantidades[0];
  std::string linhaEmpresa;
  for (size_t j = i; j-- > 0;)
    if (a_.Registros()[j][RegTipoRegistro] == "10") {
      linhaEmpresa = a_.Linhas()[j];
      break;
    }
  TTrabalhador& t = *trabalhador_;
  PreencherTrabalhador(t, l, linhaEmpresa);
  TVinculo& v = t.Vinculo();
  v.DefinirIndice(&indice_);
  TRescisao& r = v.Rescisao();

  // 1-25: the fields both layouts share.
  static const TCamposTrabalhador campos{145, 231, 125,   132, 178, 179, 172, 181, 194, 183, 242,
                                         245, 249, false, 137, 161, 153, 171, 186, 163, 195, 210};
  ValidarVinculo(i, l, t, campos);
  // 26-30: the remunerations and their due dates.
  Data(i, C(l, 262, 8), "Data Recolhimento Mês Anterior: ");
  const std::string anterior = C(l, 270, 15);
  if (Digitos(i, anterior, "Valor Remuneração do Mês Anterior: "))
    Regra(i, r.ValidarRemuneracaoAnterior(), r, anterior);
  const std::string doMes = C(l, 293, 15);
  if (Digitos(i, doMes, "Valor Remuneração do Mês Rescisório: ")) Regra(i, r.ValidarRemuneracaoRescisao(), r, doMes);
  Data(i, C(l, 308, 8), "Data Devida Aviso Prévio Indenizado: ");
  const std::string indenizado = C(l, 316, 15);
  if (Digitos(i, indenizado, "Valor Aviso Indenizado: ")) Regra(i, r.ValidarAvisoPrevio(), r, indenizado);
  // 31-37: alimony.
  ValidarPensao(i, l, r, campos);
  Brancos(i, C(l, 465, 30));

  // The three remunerations go into one Remuneracao total and the balance at 339 into Saldo,
  // whatever the line's own checks found.
  for (int inicio : {270, 293, 316}) empresa_.Somar(Remuneracao, A::CampoNumero(l, inicio, 15));
  empresa_.Somar(Saldo, A::CampoNumero(l, 339, 15));
}

void TValidacaoRetornoGuia::ValidarValores(size_t i, const std::string& l) {
  // The tomador fields go onto the link of the last "40" filled, so the tomador rules judge that
  // worker's link.
  ++empresa_.quantidades[1];
  TVinculo& v = trabalhador_->Vinculo();
  v.TipoInscricaoTomador = A::CampoInteiro(l, 18, 1);
  v.InscricaoTomador = A::CampoNumero(l, 19, 14);
  const std::string tipoTomador = C(l, 18, 1);
  if (Digitos(i, tipoTomador, "Tipo Inscrição Tomador: ")) Regra(i, v.ValidarTipoTomador(), v, tipoTomador);
  const std::string tomador = C(l, 19, 14);
  if (Digitos(i, tomador, "Inscrição Tomador: ")) Regra(i, v.ValidarInscricaoTomador(), v, tomador);
  // Twenty 13-character values run from 54 to 313.
  for (int k = 0; k < 20; ++k) Digitos(i, C(l, 54 + 13 * k, 13), kRotulosValores[k]);
  Brancos(i, C(l, 314, 181));
  // Only a record that passed every check counts (the sequence check ran first).
  if (!a_.RegistroValido()) return;
  // Each value goes to position k % 5, so the four groups add into the same five totals.
  for (int k = 0; k < 20; ++k) empresa_.Somar(static_cast<size_t>(k % 5), A::CampoNumero(l, 54 + 13 * k, 13));
}

void TValidacaoRetornoGuia::ValidarCompetencias(size_t i, const std::string& l) {
  // The counter index is the type minus 42: "44" counts at 2 and "46" at 4, matching Q44 and Q46.
  ++empresa_.quantidades[static_cast<size_t>(A::CampoInteiro(l, 1, 2) - 42)];
  // Twenty-one pairs, each 6 characters of competence then 15 of value, run from 54 to 494.
  for (int n = 0; n < 21; ++n) {
    Digitos(i, C(l, 54 + 21 * n, 6), "Competência: ");
    Digitos(i, C(l, 60 + 21 * n, 15), "Valor da Competência: ");
  }
}

// Field positions, label, message and total index come from each TCampoTotal entry.
template <size_t N>
void TValidacaoRetornoGuia::CompararTotais(size_t i, const std::string& l, const TCampoTotal (&campos)[N],
                                           const TTotaisGuia& totais) {
  for (const TCampoTotal& c : campos) {
    const std::string campo = C(l, c.inicio, c.tamanho);
    // A field that is not all digits was already reported by Digitos, and an entry with message 0
    // is never compared.
    if (!A::VerificarDigitos(campo) || c.mensagem == 0) continue;
    const int64_t lido = A::CampoNumero(l, c.inicio, c.tamanho);
    bool confere;
    if (c.indice >= Q50)
      confere = lido == 0;
    else if (c.indice >= Q40)
      confere = lido == totais.quantidades[static_cast<size_t>(c.indice - Q40)];
    else
      confere = totais.Confere(static_cast<size_t>(c.indice), lido);
    if (!confere) Registrar(c.mensagem, i, campo);
  }
}

void TValidacaoRetornoGuia::ValidarTotaisEmpresa(size_t i, const std::string& l) {
  static const TCampoTotal campos[] = {
      {54, 15, "Depósito VELK: ", 315, Deposito},
      {69, 15, "JAM Calculado: ", 316, Jam},
      {84, 15, "Multa: ", 317, Multa},
      {99, 15, "Contribução Social: ", 318, Contribuicao},
      {114, 15, "Multa Contribução Social: ", 319, MultaContribuicao},
      {129, 15, "Remuneração: ", 320, Remuneracao},
      {144, 15, "Saldo Rescisório: ", 321, Saldo},
      {159, 6, "Quantidade de Registro tipo 40: ", 322, Q40},
      {165, 6, "Quantidade de Registro tipo 42: ", 323, Q42},
      {171, 6, "Quantidade de Registro tipo 44: ", 324, Q44},
      {177, 6, "Quantidade de Registro tipo 45: ", 325, Q45},
      {183, 6, "Quantidade de Registro tipo 46: ", 326, Q46},
      {189, 6, "Quantidade de Registro tipo 50: ", 327, Q50},
      {195, 6, "Quantidade de Registro tipo 51: ", 328, Q51},
  };
  // The employer's totals join the file totals at its "80", before the comparison, so the "90"
  // sees every employer that closed.
  arquivo_.Acumular(empresa_);
  for (const TCampoTotal& c : campos) Digitos(i, C(l, c.inicio, c.tamanho), c.rotulo);
  CompararTotais(i, l, campos, empresa_);
  const std::string noves = C(l, 18, 36);
  // Columns 18–53 must be all nines.
  if (!A::VerificarNoves(noves, 36)) Registrar(10, i, noves);
  Brancos(i, C(l, 201, 146));
  Brancos(i, C(l, 347, 147));
}

void TValidacaoRetornoGuia::ValidarTotaisArquivo(size_t i, const std::string& l) {
  static const TCampoTotal campos[] = {
      {54, 17, "Total Remuneração: ", 320, Remuneracao},
      {71, 16, "Total Depósito VELK: ", 315, Deposito},
      {87, 15, "Total JAM Calculado: ", 316, Jam},
      {102, 15, "Total Multa: ", 317, Multa},
      {117, 15, "Total Contribução Social: ", 318, Contribuicao},
      {132, 15, "Total Multa Contribução Social: ", 319, MultaContribuicao},
      {147, 6, "Quantidade de Registro tipo 40: ", 322, Q40},
      {153, 6, "Quantidade de Registro tipo 42: ", 323, Q42},
      {159, 6, "Quantidade de Registro tipo 44: ", 324, Q44},
      {165, 6, "Quantidade de Registro tipo 45: ", 325, Q45},
      {171, 6, "Quantidade de Registro tipo 46: ", 326, Q46},
      {177, 6, "Quantidade de Registro tipo 50: ", 327, Q50},
      {183, 6, "Quantidade de Registro tipo 51: ", 328, Q51},
  };
  // Columns 3–53 must be all nines.
  const std::string noves = C(l, 3, 51);
  if (!A::VerificarNoves(noves, 51)) Registrar(9, i, noves);
  for (const TCampoTotal& c : campos) Digitos(i, C(l, c.inicio, c.tamanho), c.rotulo);
  // Compared against the file totals built up at each "80".
  CompararTotais(i, l, campos, arquivo_);
  const std::string primeira = C(l, 189, 152), segunda = C(l, 341, 153);
  // Both filler stretches are reported together as one inconsistency with their texts joined.
  if (!A::VerificarBrancos(primeira) || !A::VerificarBrancos(segunda)) Registrar(9, i, primeira + segunda);
}

}  // namespace tuvo
