/*
 * Reads, checks and stores a worker row of ZQMTBG03_EMPREGADO together with one of its links in
 * ZQMTBG04_VINCULO_EMPREGATICIO and the rows that depend on that link. Every load selects the same
 * joined columns; CarregarCampos copies each row into the worker fields and into a TVinculo
 * created on first use, then clears the work card for categories whose reference row says so. Each
 * validator clears CodigoErro and sets at most one code. Each save runs as one TTransacaoNegocio
 * unit: the worker row, then the link, its consigned contracts, its vacancy replacement and its
 * rescission row. On any exception the unit is left unconfirmed, CodigoErroBanco is set and the
 * exception is raised again. The balance functions rewrite the rescission balance from the account
 * rows.
 */
#include "domain/Trabalhador.h"

#include <stdexcept>

#include "base/Texto.h"
#include "base/Valores.h"
#include "domain/Empresa.h"
#include "domain/Rescisao.h"
#include "domain/TransacaoNegocio.h"
#include "domain/Vinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// A code written quoted as it is: an empty code is an empty string, not NULL.
std::string Citar(const std::string& texto) { return U::EstaVazio(texto) ? std::string("''") : U::SQLTexto(texto); }

// Text turned into a bare integer literal for SQL, as TextoParaInt64 reads it; leading zeros
// vanish, so "00012" and "12" give the same condition.
std::string Numero(const std::string& texto) { return std::to_string(U::TextoParaInt64(texto)); }

}  // namespace

// The qualified call runs this class's Inicializar; the select pieces it sets must exist before
// any load.
TTrabalhador::TTrabalhador(TIbxUtils& sessao) : TNegocio(sessao) { TTrabalhador::Inicializar(); }

// Limpar only drops the owned link.
TTrabalhador::~TTrabalhador() { TTrabalhador::Limpar(); }

// Resets the worker fields and builds the two select pieces the loads use. SelectCampos is the
// column list and SelectTabelas the FROM clause; CarregarPorEmpresa inserts its own extra column
// and joins between them.
void TTrabalhador::Inicializar() {
  CodigoErro.clear();
  Pis.clear();
  GrauInstrucao.clear();
  Nome.clear();
  Ctps.clear();
  SerieCtps.clear();
  Sexo = 0;
  DataNascimento = DataNula;
  Cpf.clear();
  DddCelular = TelefoneCelular = 0;
  // Each alias here is the name CarregarCampos reads back. Renaming one means changing the
  // matching Campo call as well.
  SelectCampos =
      "SELECT EMPREGADO.NU_PIS AS PIS_EMPREGADO, EMPREGADO.NU_GRAU_INSTRUCAO AS GRAU_INSTRUCAO_EMPREGADO, "
      "EMPREGADO.NO_EMPREGADO AS NO_EMPREGADO, EMPREGADO.NU_CTPS AS NU_CTPS_EMPREGADO, "
      "EMPREGADO.NU_SERIE_CTPS AS NU_SERIE_CTPS_EMPREGADO, EMPREGADO.IC_SEXO AS IC_SEXO_EMPREGADO, "
      "EMPREGADO.DT_NASCIMENTO AS DT_NASCIMENTO_EMPREGADO, EMPREGADO.NU_INSCRICAO_CPF AS NU_INSCRICAO_CPF_EMPREGADO, "
      "EMPREGADO.NU_DDD_CELULAR AS NU_DDD_CELULAR, EMPREGADO.NU_TEL_CELULAR AS NU_TEL_CELULAR, "
      "VINCULO.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, VINCULO.NU_INSCRICAO AS NU_INSCRICAO, "
      "VINCULO.NU_CATEGORIA AS CATEGORIA, VINCULO.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, "
      "VINCULO.CO_MOVIMENTACAO AS CO_MOVIMENTACAO_VINCULO, VINCULO.CO_CBO AS CO_CBO_VINCULO, "
      "VINCULO.CO_SAQUE AS CO_SAQUE_VINCULO, VINCULO.DT_OPCAO AS DT_OPCAO_VINCULO, "
      "VINCULO.NU_TIPO_INSO_TMDR AS NU_TIPO_INSO_TMDR_VINCULO, VINCULO.NU_INSCRICAO_TMDR AS NU_INSCRICAO_TMDR_VINCULO, "
      "VINCULO.IC_AVISO_PREVIO AS IC_AVISO_PREVIO_VINCULO, VINCULO.DT_INICIO_AVISO_PRVO AS DT_INCO_AVISO_PRVO_VINCULO, "
      "VINCULO.IC_REPOSICAO_VAGAS AS IC_REPOSICAO_VAGAS_VINCULO, "
      "VINCULO.QT_HORAS_TRBS_SMNA AS QT_HORAS_TRBS_SMNA_VINCULO, "
      "VINCULO.IC_ESTADO_MOVIMENTO AS IC_ESTADO_MOVIMENTO_VINCULO, "
      "VINCULO.DT_MOVIMENTACAO_VINCULO AS DT_MOVIMENTACAO_VINCULO, VINCULO.NU_BANCO_CONTA AS NU_BANCO_CONTA_EMPREGADO, "
      "VINCULO.NU_AGENCIA_CONTA AS NU_AGENCIA_CONTA_EMPREGADO, "
      "VINCULO.NU_CONTA_BANCARIA AS NU_CONTA_BANCARIA_EMPREGADO, VINCULO.IC_CONSIGNADO AS IC_CONSIGNADO_VINCULO, "
      "EMP_REPO.IC_VAGA_PNE AS IC_VAGA_PNE_CONSIG, EMP_REPO.CO_CBO_REPOSICAO AS CO_CBO_REPOSICAO_CONSIG, "
      "EMP_REPO.IC_APP_EN_TORVI AS IC_APP_EN_TORVI_CONSIG, EMP_REPO.NU_DDD_TEL_RCTDOR AS NU_DDD_TEL_RCTDOR_CONSIG, "
      "EMP_REPO.NU_TEL_RCTDOR AS NU_TEL_RCTDOR_CONSIG, EMP_REPO.END_EMAIL AS END_EMAIL_CONSIG ";
  // The replacement table is LEFT joined on the link key, so a link without a replacement row
  // still loads, with those columns null.
  SelectTabelas =
      "FROM ZQMTBG03_EMPREGADO EMPREGADO   JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINCULO   ON  VINCULO.NU_PIS = "
      "EMPREGADO.NU_PIS  LEFT JOIN ZQMTBG30_REPOSICAO_VAGA     EMP_REPO   ON  " +
      TChaveVinculo::Juncao("EMP_REPO", "VINCULO") + " ";
}

// The next call to Vinculo creates a fresh link.
void TTrabalhador::Limpar() { vinculo_.reset(); }

// CarregaRelacionados is copied only when the link is created. Changing it later does not reach an
// existing link until Limpar drops it.
TVinculo& TTrabalhador::Vinculo() {
  if (!vinculo_) {
    vinculo_ = std::make_unique<TVinculo>(Sessao());
    vinculo_->CarregaRelacionados = CarregaRelacionados;
  }
  return *vinculo_;
}

// Creates the link first if it does not exist yet.
void TTrabalhador::DefinirContratos(std::vector<TContratoConsignado> contratos) {
  Vinculo().Contratos = std::move(contratos);
}

// Reads the current row. The owned link is reused from row to row, so any link field not assigned
// below keeps what the previous row left.
void TTrabalhador::CarregarCampos() {
  TNegocio::CarregarCampos();
  // The PIS is read as an integer and padded back to 11 digits, so 1234567890 becomes
  // "01234567890".
  Pis = U::CompletarZeros(std::to_string(Campo("PIS_EMPREGADO").AsInt64()), 11);
  GrauInstrucao = Campo("GRAU_INSTRUCAO_EMPREGADO").AsString();
  Nome = Campo("NO_EMPREGADO").AsString();
  Ctps = Campo("NU_CTPS_EMPREGADO").AsString();
  SerieCtps = Campo("NU_SERIE_CTPS_EMPREGADO").AsString();
  Sexo = Campo("IC_SEXO_EMPREGADO").AsInteger();
  DataNascimento = Campo("DT_NASCIMENTO_EMPREGADO").AsDateTime();
  // The CPF text is parsed and padded the same way; a value that parses to zero gives eleven
  // zeros, which the next line turns into an empty CPF.
  Cpf = U::CompletarZeros(std::to_string(U::TextoParaInt64(Campo("NU_INSCRICAO_CPF_EMPREGADO").AsString())), 11);
  if (Cpf == "00000000000") Cpf.clear();
  DddCelular = Campo("NU_DDD_CELULAR").AsInteger();
  TelefoneCelular = Campo("NU_TEL_CELULAR").AsInteger();

  TVinculo& v = Vinculo();
  v.TipoInscricao = Campo("TP_INSCRICAO").AsInteger();
  v.Inscricao = Campo("NU_INSCRICAO").AsInt64();
  v.Pis = Campo("PIS_EMPREGADO").AsInt64();
  v.Categoria = Campo("CATEGORIA").AsInteger();
  v.DataAdmissao = Campo("DT_ADMISSAO").AsDateTime();
  v.CodigoMovimentacao = texto::Aparar(Campo("CO_MOVIMENTACAO_VINCULO").AsString());
  v.Cbo = Campo("CO_CBO_VINCULO").AsString();
  v.CodigoSaque = texto::Aparar(Campo("CO_SAQUE_VINCULO").AsString());
  v.DataOpcao = Campo("DT_OPCAO_VINCULO").AsDateTime();
  v.TipoInscricaoTomador = Campo("NU_TIPO_INSO_TMDR_VINCULO").AsInteger();
  v.InscricaoTomador = Campo("NU_INSCRICAO_TMDR_VINCULO").AsInt64();
  v.AvisoPrevio = Campo("IC_AVISO_PREVIO_VINCULO").AsInteger();
  v.DataInicioAviso = Campo("DT_INCO_AVISO_PRVO_VINCULO").AsDateTime();
  v.ReposicaoVaga = texto::Aparar(Campo("IC_REPOSICAO_VAGAS_VINCULO").AsString());
  v.HorasSemanais = Campo("QT_HORAS_TRBS_SMNA_VINCULO").AsInteger();
  v.EstadoMovimento = Campo("IC_ESTADO_MOVIMENTO_VINCULO").AsInteger();
  v.DataMovimentacao = Campo("DT_MOVIMENTACAO_VINCULO").AsDateTime();
  // A bank code that parses to a positive number is padded to three digits ("1" becomes "001").
  // Zero or unparsable text leaves Banco empty.
  const int banco = U::TextoParaInteiro(Campo("NU_BANCO_CONTA_EMPREGADO").AsString());
  v.Banco = banco > 0 ? U::CompletarZeros(std::to_string(banco), 3) : std::string();
  v.Agencia = Campo("NU_AGENCIA_CONTA_EMPREGADO").AsString();
  v.Conta = Campo("NU_CONTA_BANCARIA_EMPREGADO").AsString();
  v.Consignado = Campo("IC_CONSIGNADO_VINCULO").AsString();
  v.VagaPne = Campo("IC_VAGA_PNE_CONSIG").AsString();
  v.CboReposicao = Campo("CO_CBO_REPOSICAO_CONSIG").AsString();
  v.VagaNoAplicativo = Campo("IC_APP_EN_TORVI_CONSIG").AsString();
  v.DddRecrutador = Campo("NU_DDD_TEL_RCTDOR_CONSIG").AsInteger();
  v.TelefoneRecrutador = Campo("NU_TEL_RCTDOR_CONSIG").AsInteger();
  v.EmailRecrutador = Campo("END_EMAIL_CONSIG").AsString();
  // The link's employer object is loaded for this row's key when first reached.
  AplicarRegraCtps();
}

// Clears the work card and its series when the category's reference row has IC_CTPS "N". A
// category with no reference row keeps its card. The answer is cached per category in semCtps_, so
// each category is queried once per object.
void TTrabalhador::AplicarRegraCtps() {
  const int categoria = Vinculo().Categoria;
  auto it = semCtps_.find(categoria);
  if (it == semCtps_.end()) {
    auto r = Sessao().ConsultarReferencia(
        "SELECT IC_CTPS FROM ZQMTBT04_CATEGORIA_EMPREGADO  WHERE NU_CATEGORIA = " + std::to_string(categoria) + " ");
    const bool sem = !r->Vazio() && texto::Aparar(r->Campo("IC_CTPS").AsString()) == "N";
    it = semCtps_.emplace(categoria, sem).first;
  }
  if (it->second) {
    Ctps.clear();
    SerieCtps.clear();
  }
}

// ------------------------------------------------------------------ checks

bool TTrabalhador::ValidarPis() {
  // Fails with "0109" unless every step passes in order: 11 digit characters passing SemRepeticao,
  // neither of the two listed values, the first ten digits within range, and a matching check
  // digit.
  CodigoErro.clear();
  const std::string& p = Pis;
  bool valido = p.size() == 11 && U::SemRepeticao(p) && U::SoDigitos(p) && p != "19999999991" && p != "12345678900";
  if (valido) {
    const int64_t dez = U::TextoParaInt64(p.substr(0, 10));
    // The range bounds mean the first ten digits must lie between 1000000001 and 2999999999, so
    // the first digit is 1 or 2.
    valido = dez >= 1000000001 && dez <= 2999999999;
  }
  if (valido) {
    // Check digit: weight each of the first ten digits and take the sum modulo 11. A remainder of
    // 0 or 1 gives 0; any other remainder r gives 11 − r. For example, a sum of 95 leaves 7 and
    // gives 4, while a sum of 100 leaves 1 and gives 0.
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i) soma += (p[i] - '0') * pesos[i];
    const int r = soma % 11;
    valido = (r < 2 ? 0 : 11 - r) == p[10] - '0';
  }
  if (!valido) CodigoErro = "0109";
  return valido;
}

// An empty CPF is accepted. Otherwise it must be 11 digits, not all zero, with two check digits
// computed the same way as the PIS one: the first over nine digits with weights 10 down to 2, the
// second over ten digits with weights 11 down to 2.
bool TTrabalhador::ValidarCpf() {
  CodigoErro.clear();
  if (U::EstaVazio(Cpf)) return true;
  const std::string& c = Cpf;
  bool valido = U::SoDigitos(c) && c.size() == 11 && U::TextoParaInt64(c) != 0;
  auto digito = [&](int n, int pesoInicial) {
    int soma = 0;
    for (int i = 0; i < n; ++i) soma += (c[i] - '0') * (pesoInicial - i);
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
  };
  // The && chain runs digito only when the size check has passed, so c[9] and c[10] are never read
  // on a shorter text.
  valido = valido && digito(9, 10) == c[9] - '0' && digito(10, 11) == c[10] - '0';
  if (!valido) CodigoErro = "0038";
  return valido;
}

// "0071" when the trimmed grade is empty. "0072" when it has a non-digit or no reference row
// matches its numeric value. The reference query runs in both of those cases.
bool TTrabalhador::ValidarGrauInstrucao() {
  CodigoErro.clear();
  const std::string grau = texto::Aparar(GrauInstrucao);
  if (grau.empty()) {
    CodigoErro = "0071";
  } else {
    auto r = Sessao().ConsultarReferencia(
        "SELECT NU_GRAU_INSTRUCAO   FROM ZQMTBT09_TIPO_GRAU_INSTRUCAO   WHERE NU_GRAU_INSTRUCAO = " +
        std::to_string(U::TextoParaInteiro(grau)));
    if (!U::SoDigitos(grau) || r->Vazio()) CodigoErro = "0072";
  }
  return CodigoErro.empty();
}

// A name failing NomeValido gets "0093" and is left untouched. Otherwise Nome is trimmed in place,
// and any digit in it gives "0093".
bool TTrabalhador::ValidarNome() {
  CodigoErro.clear();
  if (!U::NomeValido(Nome)) {
    CodigoErro = "0093";
    return false;
  }
  Nome = texto::Aparar(Nome);
  for (char c : Nome)
    if (c >= '0' && c <= '9') CodigoErro = "0093";
  return CodigoErro.empty();
}

// Rules are checked in order and the first match wins. An empty card fails only outside category
// 5. Non-digit or single-character text gives "0099". Category 5 with any card gives "0100". With
// obrigatorio, a card whose value is zero gives "0098".
bool TTrabalhador::ValidarCtps(bool obrigatorio) {
  CodigoErro.clear();
  const std::string ctps = texto::Aparar(Ctps);
  const bool categoria5 = Vinculo().Categoria == 5;
  if (ctps.empty()) {
    if (!categoria5) CodigoErro = "0098";
  } else if (!U::SoDigitos(ctps) || U::MesmoCaractere(ctps)) {
    CodigoErro = "0099";
  } else if (categoria5) {
    CodigoErro = "0100";
  } else if (obrigatorio && U::TextoParaInteiro(ctps) == 0) {
    CodigoErro = "0098";
  }
  return CodigoErro.empty();
}

// Category 5 must have no series. For other categories, the zero check under obrigatorio comes
// before the digit check, the reverse of ValidarCtps.
bool TTrabalhador::ValidarSerieCtps(bool obrigatorio) {
  CodigoErro.clear();
  const std::string serie = texto::Aparar(SerieCtps);
  if (Vinculo().Categoria == 5) {
    if (!serie.empty()) CodigoErro = "0120";
  } else if (serie.empty()) {
    CodigoErro = "0118";
  } else if (obrigatorio && U::TextoParaInteiro(serie) == 0) {
    CodigoErro = "0118";
  } else if (!U::SoDigitos(serie) || U::MesmoCaractere(serie)) {
    CodigoErro = "0119";
  }
  return CodigoErro.empty();
}

// A DDD needs a phone of at least 8 digits, and a phone needs a DDD of at least 2 digits; both
// zero passes. For example, DDD 11 with phone 9876543 (seven digits) gives "0502".
bool TTrabalhador::ValidarCelular() {
  CodigoErro.clear();
  const bool invalido = (DddCelular > 0 && std::to_string(TelefoneCelular).size() < 8) ||
                        (TelefoneCelular > 0 && std::to_string(DddCelular).size() < 2) ||
                        !U::SoDigitos(std::to_string(DddCelular)) || !U::SoDigitos(std::to_string(TelefoneCelular));
  if (invalido) CodigoErro = "0502";
  return !invalido;
}

// 0 means not given ("0121"); only 1 and 2 are accepted.
bool TTrabalhador::ValidarSexo() {
  CodigoErro.clear();
  if (Sexo == 0)
    CodigoErro = "0121";
  else if (Sexo != 1 && Sexo != 2)
    CodigoErro = "0122";
  return CodigoErro.empty();
}

// The null date is tested first, so it gives "0329" whatever SituacaoData reports for it.
bool TTrabalhador::ValidarDataNascimento() {
  CodigoErro.clear();
  const auto situacao = U::SituacaoData(DataNascimento);
  if (DataNascimento == DataNula)
    CodigoErro = "0329";
  else if (situacao == SituacaoDataValor::Invalida)
    CodigoErro = "0055";
  else if (situacao == SituacaoDataValor::ForaDoIntervalo)
    CodigoErro = "0053";
  return CodigoErro.empty();
}

// ------------------------------------------------------------------- loads

std::string TTrabalhador::CondicaoChave(int tipo, const std::string& inscricao, TDataHora admissao, int categoria,
                                        const std::string& pis) const {
  // Inscription and PIS go through Numero, so text with leading zeros still matches the integer
  // columns. The admission date goes through CondicaoData.
  return "WHERE VINCULO.NU_INSCRICAO = " + Numero(inscricao) +
         " AND VINCULO.NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
         " AND VINCULO.NU_CATEGORIA = " + std::to_string(categoria) + " AND " +
         TChaveVinculo::CondicaoData("VINCULO.DT_ADMISSAO_VINCULO", admissao) +
         " AND EMPREGADO.NU_PIS = " + Numero(pis);
}

// Database errors are raised here rather than answered, and true needs at least one row loaded.
bool TTrabalhador::CarregarVinculo(int tipo, const std::string& inscricao, TDataHora admissao, int categoria,
                                   const std::string& pis) {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto(CondicaoChave(tipo, inscricao, admissao, categoria, pis) +
                                    " ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS"),
                     FalhaBanco::Relancar) &&
         TemRegistro();
}

// Can load several rows, one for each link of the worker; true when there is at least one.
bool TTrabalhador::CarregarPorPis(const std::string& pis) {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto(" WHERE EMPREGADO.NU_PIS = " + Numero(pis))) && TemRegistro();
}

// Matches the text anywhere in the name. No TemRegistro check, so an empty match still answers
// what CarregarSQL answers.
bool TTrabalhador::CarregarPorNome(const std::string& parteNome) {
  CodigoErro.clear();
  return CarregarSQL(
      SelectCompleto(" WHERE EMPREGADO.NO_EMPREGADO LIKE " + U::SQLTexto("%" + parteNome + "%") +
                     " ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS,    VINCULO.NU_TIPO_INSO_EMPRA, "
                     "VINCULO.NU_INSCRICAO, VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA"));
}

// The inner join keeps only links that have a rescission row. The employer name comes through a
// left join, so a missing employer row does not drop a link.
bool TTrabalhador::CarregarPorEmpresa(const std::string& tipo, const std::string& inscricao) {
  CodigoErro.clear();
  return CarregarSQL(SelectCampos + ", EMP.NO_RAZAO_SOCIAL " + SelectTabelas +
                     " LEFT OUTER JOIN ZQMTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
                     "AND EMP.NU_INSCRICAO = VINCULO.NU_INSCRICAO "
                     " INNER JOIN ZQMTBG06_INFORMACAO_RESCISAO INFO_RESC ON " +
                     TChaveVinculo::Juncao("INFO_RESC", "VINCULO") +
                     " WHERE VINCULO.NU_TIPO_INSO_EMPRA = " + Numero(tipo) +
                     "  AND VINCULO.NU_INSCRICAO        = " + Numero(inscricao) + " ORDER BY EMPREGADO.NO_EMPREGADO");
}

bool TTrabalhador::CarregarTodos() {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto());
}

// Scans the loaded rows for the PIS, compared as text and as an integer, so "01234567890" matches
// a stored 1234567890. Returns an empty name when no row matches.
std::string TTrabalhador::NomeDoPis(const std::string& pis) {
  TResultado& dados = Dados();
  const int posicao = dados.Posicao();
  std::string nome;
  for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
    if (dados.Campo("PIS_EMPREGADO").AsString() == pis ||
        dados.Campo("PIS_EMPREGADO").AsInt64() == U::TextoParaInt64(pis)) {
      nome = dados.Campo("NO_EMPREGADO").AsString();
      break;
    }
  }
  // Puts the cursor back where the caller had it, so the scan does not move the current row.
  if (!dados.Vazio()) dados.IrPara(posicao);
  return nome;
}

PResultado TTrabalhador::ConsultarContratos(int tipo, const std::string& inscricao, TDataHora admissao, int categoria,
                                            const std::string& pis) {
  // The text key parts are parsed to integers before the condition is built.
  TChaveVinculo c{tipo, U::TextoParaInt64(inscricao), U::TextoParaInt64(pis), categoria, admissao};
  return Sessao().AbrirConsulta(
      " SELECT CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO  FROM ZQMTBG22_EMPREGADO_CNSGTRA   WHERE " +
      c.Condicao());
}

// ------------------------------------------------------------------ storage

TChaveVinculo TTrabalhador::ChaveGravacao() {
  // Fills a missing employer key from the link's employer object and copies the worker's PIS into
  // the link. This changes the link itself, not just the returned key.
  TVinculo& v = Vinculo();
  if (v.TipoInscricao == 0 || v.Inscricao == 0) {
    TEmpresa& e = v.Empresa();
    v.TipoInscricao = e.TipoInscricao;
    v.Inscricao = e.InscricaoNumero();
  }
  // Raised before any SQL is run, so callers record it as CodigoErroBanco and the unit is never
  // confirmed.
  if (v.TipoInscricao == 0 || v.Inscricao == 0) throw ENegocio("Vínculo sem empregador");
  v.Pis = U::TextoParaInt64(Pis);
  return v.Chave();
}

// True with "0208" when the link key is already stored. ChaveGravacao may raise first.
bool TTrabalhador::ExisteVinculo() {
  CodigoErro.clear();
  const TChaveVinculo c = ChaveGravacao();
  auto r = Sessao().AbrirConsulta(
      "SELECT EMPREGADO.NU_PIS AS PIS_EMPREGADO FROM ZQMTBG03_EMPREGADO EMPREGADO   JOIN "
      "ZQMTBG04_VINCULO_EMPREGATICIO VINCULO ON    (VINCULO.NU_PIS = EMPREGADO.NU_PIS) WHERE " +
      c.Condicao("VINCULO."));
  if (!r->Vazio()) CodigoErro = "0208";
  return !r->Vazio();
}

void TTrabalhador::ExcluirContratos(const TChaveVinculo& c) {
  Sessao().ExecutarSQL("DELETE FROM ZQMTBG22_EMPREGADO_CNSGTRA  WHERE " + c.Condicao());
}

void TTrabalhador::GravarContratos(const TChaveVinculo& c) {
  // Every contract of the link is deleted first. The select below can then find a row only when
  // Contratos repeats an institution and number pair, and that repeat takes the update path.
  ExcluirContratos(c);
  for (const auto& contrato : Vinculo().Contratos) {
    const std::string instituicao = texto::Aparar(contrato.Instituicao);
    const std::string numero = texto::Aparar(contrato.Numero);
    // An absent or invalid contract date raises std::invalid_argument. The saves catch it as
    // std::exception and leave the unit unconfirmed.
    if (!TChaveVinculo::DataInformada(contrato.Data) || U::SituacaoData(contrato.Data) != SituacaoDataValor::Valida)
      throw std::invalid_argument("Data de contrato inválida");
    const std::string condicao = c.Condicao() + " AND   CO_INSTITUICAO_CNSGTRA = " + U::SQLTexto(instituicao) +
                                 " AND   NU_CONTRATO            = " + U::SQLTexto(numero);
    auto r = Sessao().AbrirConsulta(" SELECT NU_PIS  FROM ZQMTBG22_EMPREGADO_CNSGTRA  WHERE " + condicao);
    if (!r->Vazio())
      Sessao().ExecutarSQL("UPDATE ZQMTBG22_EMPREGADO_CNSGTRA SET   CO_INSTITUICAO_CNSGTRA  = " +
                           U::SQLTexto(instituicao) + ", NU_CONTRATO = " + U::SQLTexto(numero) +
                           ", DT_NU_CONTRATO = " + TChaveVinculo::SQLData(contrato.Data) + " WHERE " + condicao);
    else
      Sessao().ExecutarSQL(
          "INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, DT_ADMISSAO_VINCULO,   "
          "NU_CATEGORIA, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO ) VALUES (" +
          std::to_string(c.TipoInscricao) + ", " + std::to_string(c.Inscricao) + ", " + std::to_string(c.Pis) + ", " +
          TChaveVinculo::SQLData(c.DataAdmissao()) + ", " + std::to_string(c.Categoria) + ", " +
          U::SQLTexto(instituicao) + ", " + U::SQLTexto(numero) + ", " + TChaveVinculo::SQLData(contrato.Data) + ")");
  }
}

void TTrabalhador::ExcluirReposicao(const TChaveVinculo& c) {
  Sessao().ExecutarSQL("DELETE FROM ZQMTBG30_REPOSICAO_VAGA  WHERE " + c.Condicao());
}

void TTrabalhador::GravarReposicao(const TChaveVinculo& c) {
  TVinculo& v = Vinculo();
  // Each link keeps at most one replacement row, numbered 1. It is updated when present, otherwise
  // inserted.
  const std::string condicao = c.Condicao() + " AND NU_REPOSICAO_VAGA      = 1 ";
  auto r = Sessao().AbrirConsulta(" SELECT NU_PIS  FROM ZQMTBG30_REPOSICAO_VAGA    WHERE " + condicao);
  if (!r->Vazio())
    Sessao().ExecutarSQL("UPDATE ZQMTBG30_REPOSICAO_VAGA SET   IC_VAGA_PNE             = " + U::SQLTexto(v.VagaPne) +
                         ", IC_APP_EN_TORVI = " + U::SQLTexto(v.VagaNoAplicativo) + ", NU_DDD_TEL_RCTDOR = " +
                         std::to_string(v.DddRecrutador) + ", NU_TEL_RCTDOR = " + std::to_string(v.TelefoneRecrutador) +
                         ", CO_CBO_REPOSICAO = " + U::SQLTexto(v.CboReposicao) +
                         ", END_EMAIL = " + U::SQLTexto(v.EmailRecrutador) + " WHERE " + condicao);
  else
    Sessao().ExecutarSQL(
        "INSERT INTO ZQMTBG30_REPOSICAO_VAGA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, DT_ADMISSAO_VINCULO, "
        "NU_CATEGORIA, NU_REPOSICAO_VAGA, IC_VAGA_PNE, IC_APP_EN_TORVI, NU_DDD_TEL_RCTDOR, NU_TEL_RCTDOR, "
        "CO_CBO_REPOSICAO, END_EMAIL) VALUES (" +
        std::to_string(c.TipoInscricao) + ", " + std::to_string(c.Inscricao) + ", " + std::to_string(c.Pis) + ", " +
        TChaveVinculo::SQLData(c.DataAdmissao()) + ", " + std::to_string(c.Categoria) + ", 1, " + Citar(v.VagaPne) +
        ", " + Citar(v.VagaNoAplicativo) + ", " + std::to_string(v.DddRecrutador) + ", " +
        std::to_string(v.TelefoneRecrutador) + ", " + Citar(v.CboReposicao) + ", " + Citar(v.EmailRecrutador) + ")");
}

// Updates the worker row by PIS. Unless somenteTrabalhador is set, it then updates the link and
// rewrites its contracts, replacement row and rescission row.
void TTrabalhador::ExecutarAlteracao(bool somenteTrabalhador) {
  TVinculo& v = Vinculo();
  std::string sql =
      "UPDATE ZQMTBG03_EMPREGADO SET NU_GRAU_INSTRUCAO = " + U::SQLInteiro(U::TextoParaInteiro(GrauInstrucao)) +
      ", NO_EMPREGADO = " + U::SQLTexto(Nome) + ", IC_SEXO = " + std::to_string(Sexo) +
      ", DT_NASCIMENTO = " + TChaveVinculo::SQLData(DataNascimento) + ", NU_INSCRICAO_CPF = " + U::SQLTexto(Cpf) +
      ", NU_DDD_CELULAR = " + std::to_string(DddCelular) + ", NU_TEL_CELULAR = " + std::to_string(TelefoneCelular);
  // A category without work card never erases the card another link stored.
  if (v.Categoria != 5) sql += ", NU_CTPS = " + U::SQLTexto(Ctps) + ", NU_SERIE_CTPS = " + U::SQLTexto(SerieCtps);
  Sessao().ExecutarSQL(sql + " WHERE NU_PIS = " + Numero(Pis));
  if (somenteTrabalhador) return;

  const TChaveVinculo c = ChaveGravacao();
  // An empty consigned flag is stored as "N", and the object takes that value too.
  if (U::EstaVazio(v.Consignado)) v.Consignado = "N";
  Sessao().ExecutarSQL(
      "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = " + U::SQLTexto(v.CodigoMovimentacao) +
      ", CO_CBO = " + U::SQLTexto(v.Cbo) + ", CO_SAQUE = " + U::SQLTexto(v.CodigoSaque) + ", DT_OPCAO = " +
      TChaveVinculo::SQLData(v.DataOpcao) + ", NU_TIPO_INSO_TMDR = " + std::to_string(v.TipoInscricaoTomador) +
      ", NU_INSCRICAO_TMDR = " + std::to_string(v.InscricaoTomador) + ", IC_AVISO_PREVIO = " +
      std::to_string(v.AvisoPrevio) + ", DT_INICIO_AVISO_PRVO = " + TChaveVinculo::SQLData(v.DataInicioAviso) +
      ", IC_REPOSICAO_VAGAS = 'N', QT_HORAS_TRBS_SMNA = " + std::to_string(v.HorasSemanais) +
      ", IC_ESTADO_MOVIMENTO = " + std::to_string(v.EstadoMovimento) + ", DT_MOVIMENTACAO_VINCULO = " +
      TChaveVinculo::SQLData(v.DataMovimentacao) + ", NU_BANCO_CONTA = " + U::SQLTexto(v.Banco) +
      ", NU_AGENCIA_CONTA = " + U::SQLTexto(v.Agencia) + ", NU_CONTA_BANCARIA = " + U::SQLTexto(v.Conta) +
      ", IC_VALIDACAO_VINCULO = 'N', IC_CONSIGNADO = " + U::SQLTexto(v.Consignado) + " WHERE " + c.Condicao());
  // Mirrors the IC_VALIDACAO_VINCULO = 'N' just written.
  v.PendenteValidacao = false;
  // Contracts are written only when the flag is "S"; any other value deletes every contract of the
  // link.
  if (texto::Aparar(v.Consignado) == "S")
    GravarContratos(c);
  else
    ExcluirContratos(c);
  if (texto::Aparar(v.ReposicaoVaga) == "S")
    GravarReposicao(c);
  else
    ExcluirReposicao(c);
  // Alterar on the rescission inserts its row when the link has none yet.
  v.Rescisao().Alterar(c);
}

// An existing worker gets only its own row updated, through ExecutarAlteracao(true); otherwise the
// worker row is inserted. The link is then inserted with movement state 0. With semDependentes,
// the deletes for links without contracts or replacement are skipped, and only flagged rows are
// written.
void TTrabalhador::GravarInclusao(const TChaveVinculo& c, bool trabalhadorExiste, bool semDependentes) {
  TVinculo& v = Vinculo();
  if (trabalhadorExiste)
    ExecutarAlteracao(true);
  else
    Sessao().ExecutarSQL(
        "INSERT INTO ZQMTBG03_EMPREGADO   (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS,   "
        "IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF, NU_DDD_CELULAR, NU_TEL_CELULAR) VALUES (" +
        Numero(Pis) + ", " + U::SQLInteiro(U::TextoParaInteiro(GrauInstrucao)) + ", " + U::SQLTexto(Nome) + ", " +
        U::SQLTexto(Ctps) + ", " + U::SQLTexto(SerieCtps) + ", " + std::to_string(Sexo) + ", " +
        TChaveVinculo::SQLData(DataNascimento) + ", " + U::SQLTexto(Cpf) + ", " + std::to_string(DddCelular) + ", " +
        std::to_string(TelefoneCelular) + ")");
  if (U::EstaVazio(v.Consignado)) v.Consignado = "N";
  Sessao().ExecutarSQL(
      "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, NU_TIPO_INSO_TMDR, NU_INSCRICAO_TMDR, "
      "IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, "
      "DT_MOVIMENTACAO_VINCULO, NU_BANCO_CONTA, NU_AGENCIA_CONTA, NU_CONTA_BANCARIA, IC_CONSIGNADO) VALUES (" +
      std::to_string(c.TipoInscricao) + ", " + std::to_string(c.Inscricao) + ", " + std::to_string(c.Pis) + ", " +
      std::to_string(c.Categoria) + ", " + TChaveVinculo::SQLData(c.DataAdmissao()) + ", " +
      Citar(v.CodigoMovimentacao) + ", " + Citar(v.Cbo) + ", " + Citar(v.CodigoSaque) + ", " +
      TChaveVinculo::SQLData(v.DataOpcao) + ", " + U::SQLInteiro(v.TipoInscricaoTomador) + ", " +
      U::SQLInteiro64(v.InscricaoTomador) + ", " + std::to_string(v.AvisoPrevio) + ", " +
      TChaveVinculo::SQLData(v.DataInicioAviso) + ", 'N', " + std::to_string(v.HorasSemanais) + ", 0, " +
      TChaveVinculo::SQLData(v.DataMovimentacao) + ", " + U::SQLTexto(v.Banco) + ", " + U::SQLTexto(v.Agencia) + ", " +
      U::SQLTexto(v.Conta) + ", " + Citar(v.Consignado) + ")");
  // Mirrors the movement state 0 written in the insert.
  v.EstadoMovimento = 0;
  if (texto::Aparar(v.Consignado) == "S")
    GravarContratos(c);
  else if (!semDependentes)
    ExcluirContratos(c);
  if (texto::Aparar(v.ReposicaoVaga) == "S")
    GravarReposicao(c);
  else if (!semDependentes)
    ExcluirReposicao(c);
  // Rescisao().Incluir writes the declared rescission columns for the new key.
  v.Rescisao().Incluir(c);
}

// False only when the link already exists ("0208"); that return leaves the unit unconfirmed.
// Whether the worker row exists decides between insert and update.
bool TTrabalhador::Incluir() {
  CodigoErro.clear();
  try {
    TTransacaoNegocio transacao(Sessao());
    if (ExisteVinculo()) return false;
    const TChaveVinculo c = ChaveGravacao();
    auto existe = Sessao().AbrirConsulta(" SELECT NU_PIS  FROM ZQMTBG03_EMPREGADO  WHERE NU_PIS = " + Numero(Pis));
    GravarInclusao(c, !existe->Vazio(), false);
    transacao.Confirmar();
    return true;
  } catch (const std::exception&) {
    CodigoErro = CodigoErroBanco;
    // Any exception, including the raises from ChaveGravacao and GravarContratos, sets
    // CodigoErroBanco and is raised again after the transaction leaves scope unconfirmed.
    throw;
  }
}

// The caller says whether the worker row exists, and there is no duplicate-link check here.
bool TTrabalhador::IncluirNovo(bool trabalhadorExiste, bool semDependentes) {
  CodigoErro.clear();
  try {
    TTransacaoNegocio transacao(Sessao());
    GravarInclusao(ChaveGravacao(), trabalhadorExiste, semDependentes);
    transacao.Confirmar();
    return true;
  } catch (const std::exception&) {
    CodigoErro = CodigoErroBanco;
    throw;
  }
}

bool TTrabalhador::Alterar(bool somenteTrabalhador) {
  CodigoErro.clear();
  try {
    TTransacaoNegocio transacao(Sessao());
    ExecutarAlteracao(somenteTrabalhador);
    transacao.Confirmar();
    return true;
  } catch (const std::exception&) {
    CodigoErro = CodigoErroBanco;
    throw;
  }
}

// Deletes one link, or all links of the employer when todaEmpresa is set. The condition uses the
// link's own employer key as loaded, without ChaveGravacao.
bool TTrabalhador::Excluir(bool todaEmpresa) {
  CodigoErro.clear();
  try {
    TTransacaoNegocio transacao(Sessao());
    TVinculo& v = Vinculo();
    std::string condicao = " WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(v.TipoInscricao) +
                           " AND   NU_INSCRICAO       = " + std::to_string(v.Inscricao);
    if (!todaEmpresa)
      condicao += " AND NU_PIS              = " + Numero(Pis) +
                  " AND NU_CATEGORIA        = " + std::to_string(v.Categoria) + " AND " +
                  TChaveVinculo::CondicaoData("DT_ADMISSAO_VINCULO", v.DataAdmissao);
    // The tables are deleted in this order, with the link table last, after every table keyed by
    // the link.
    for (const char* tabela :
         {"ZQMTBG10_CONTA_EMPREGADO_VELK", "ZQMTBG07_COMPLEMENTO_SALDO", "ZQMTBG06_INFORMACAO_RESCISAO",
          "ZQMTBG05_ALTERACAO_CADASTRAL", "ZQMTBG22_EMPREGADO_CNSGTRA", "ZQMTBG30_REPOSICAO_VAGA",
          "ZQMTBG04_VINCULO_EMPREGATICIO"})
      Sessao().ExecutarSQL(std::string("DELETE FROM ") + tabela + condicao);
    // A whole-employer delete then removes every worker left without any link, including workers
    // of other employers who had none.
    if (todaEmpresa) {
      Sessao().ExecutarSQL(
          "DELETE FROM ZQMTBG03_EMPREGADO EMPR  WHERE  NOT EXISTS (SELECT * FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC "
          "       WHERE VINC.NU_PIS = EMPR.NU_PIS) ");
    } else {
      auto r = Sessao().AbrirConsulta(
          " SELECT COUNT(NU_TIPO_INSO_EMPRA) AS TOT_TRABALHADOR  FROM ZQMTBG04_VINCULO_EMPREGATICIO  WHERE NU_PIS = " +
          Numero(Pis));
      // A single-link delete removes the worker only when no link of that PIS remains anywhere.
      if (r->Campo("TOT_TRABALHADOR").AsInteger() == 0)
        Sessao().ExecutarSQL("DELETE FROM ZQMTBG03_EMPREGADO   WHERE NU_PIS = " + Numero(Pis));
    }
    transacao.Confirmar();
    return true;
  } catch (const std::exception&) {
    CodigoErro = CodigoErroBanco;
    throw;
  }
}

// ------------------------------------------------------------- balances

bool TTrabalhador::AtualizarSaldoRescisorio(const TChaveVinculo& c) {
  // False without a complete key. The sum over all account rows decides the origin and whether JAM
  // is cleared.
  if (!(c.TipoInscricao > 0 && c.Inscricao > 0 && c.Pis > 0 && c.Categoria > 0 && c.TemAdmissao())) return false;
  auto r = Sessao().AbrirConsulta("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " +
                                  c.Condicao());
  const bool comSaldo = r->Campo("SOMA").AsFloat() > 0;
  // The stored balance sums only rows with NU_SITUACAO_PIS = 1. For example, rows of 100
  // (situation 1) and 50 (situation 2) give origin 'C' and a balance of 100. With no situation-1
  // row, SUM over no rows is NULL and so is the balance.
  Sessao().ExecutarSQL(std::string(" UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET ") +
                       (comSaldo ? "" : " VR_JAM_SALDO_RESCISORIO = 0 , ") +
                       "   IC_ORIGEM_SALDO_RESCISORIO = " + (comSaldo ? "'C'" : "'N'") +
                       "  ,VR_SALDO_RESCISORIO = (SELECT SUM(VR_SALDO_RESCISORIO) FROM ZQMTBG10_CONTA_EMPREGADO_VELK "
                       "WHERE " +
                       c.Condicao() + " AND   NU_SITUACAO_PIS     = 1) WHERE " + c.Condicao());
  return true;
}

bool TTrabalhador::GravarSaldoRescisorio(const TChaveVinculo& c, int64_t total,
                                         const std::optional<int64_t>& pisRegular) {
  // False without a complete key. A positive total chooses the text that keeps JAM; otherwise JAM
  // is zeroed and the origin becomes 'N'.
  if (!(c.TipoInscricao > 0 && c.Inscricao > 0 && c.Pis > 0 && c.Categoria > 0 && c.TemAdmissao())) return false;
  // Two texts, each prepared once: with a balance the JAM stays as it is.
  static const std::string comSaldo =
      "UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'C', VR_SALDO_RESCISORIO = ? WHERE "
      "NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?";
  static const std::string semSaldo =
      "UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 0, IC_ORIGEM_SALDO_RESCISORIO = 'N', "
      "VR_SALDO_RESCISORIO = ? WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? "
      "AND DT_ADMISSAO_VINCULO = ?";
  namespace P = parametros;
  P::TParametro saldo;
  // The balance is bound as centavos text from pisRegular; without it, the parameter stays as the
  // default-constructed TParametro.
  if (pisRegular) saldo = valores::TextoCentavos(*pisRegular);
  Sessao().ExecutarParametros(total > 0 ? comSaldo : semSaldo,
                              {saldo, P::Inteiro(c.TipoInscricao), P::Inteiro(c.Inscricao), P::Inteiro(c.Pis),
                               P::Inteiro(c.Categoria), P::Data(c.DataAdmissao())});
  return true;
}

// Recomputes, for one employer, the balance, origin and JAM of every rescission row with origin
// 'C' in a single statement, with the same rules as AtualizarSaldoRescisorio. It skips rows whose
// link is in movement state 2 or 3. It answers true whenever it returns.
bool TTrabalhador::AtualizarSaldosRescisorios(int tipo, int64_t inscricao) {
  const std::string contas = "FROM ZQMTBG10_CONTA_EMPREGADO_VELK CTA WHERE " + TChaveVinculo::Juncao("CTA", "INFO");
  Sessao().ExecutarSQL(
      "UPDATE ZQMTBG06_INFORMACAO_RESCISAO INFO SET VR_SALDO_RESCISORIO = (SELECT SUM(CTA.VR_SALDO_RESCISORIO) " +
      contas +
      " AND CTA.NU_SITUACAO_PIS = 1), IC_ORIGEM_SALDO_RESCISORIO = CASE WHEN (SELECT "
      "SUM(CTA.VR_SALDO_RESCISORIO) " +
      contas +
      ") > 0 THEN  'C' ELSE 'N' END, VR_JAM_SALDO_RESCISORIO = CASE WHEN (SELECT "
      "SUM(CTA.VR_SALDO_RESCISORIO) " +
      contas + ") > 0 THEN VR_JAM_SALDO_RESCISORIO ELSE 0 END WHERE INFO.NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
      " AND INFO.NU_INSCRICAO = " + std::to_string(inscricao) +
      " AND INFO.IC_ORIGEM_SALDO_RESCISORIO = 'C' AND NOT EXISTS (SELECT 1 FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC "
      "WHERE " +
      TChaveVinculo::Juncao("VINC", "INFO") + " AND VINC.IC_ESTADO_MOVIMENTO IN (2, 3))");
  return true;
}

}  // namespace tuvo
