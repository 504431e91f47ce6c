/*
 * Reads one employer, one employment link, or one link's termination data, and turns them into
 * label/value pairs for display. Each method builds a WHERE clause from the tree node's key, opens
 * one query through the session and formats each column. Nulls become empty text and texts are
 * trimmed; dates and money go through TFormatos, and CEP, phone and inscription get their masks.
 * An empty result gives no pairs, except DadosComplementares, which always keeps PIS and admission
 * date. Abertura reads only the global payment date.
 */
#include "LeitorRegistros.h"

#include <string>

#include "Formatos.h"
#include "app/Global.h"
#include "base/Texto.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo::gui {

namespace {

using U = TUtilitarios;

// Texts are passed through texto::Aparar before display.
QString Q(const std::string& s) { return QString::fromStdString(texto::Aparar(s)); }

// These four helpers turn a null field into empty text and otherwise format it as text, integer,
// date or money.
QString TextoCampo(const TCampo& c) { return c.IsNull() ? QString() : Q(c.AsString()); }

QString NumeroCampo(const TCampo& c) { return c.IsNull() ? QString() : QString::number(c.AsInt64()); }

QString DataCampo(const TCampo& c) { return c.IsNull() ? QString() : TFormatos::Data(c.AsData()); }

QString ValorCampo(const TCampo& c) { return c.IsNull() ? QString() : TFormatos::Valor(c.AsFloat()); }

QString Cep(const TCampo& c) {
  // A null or zero CEP shows nothing.
  if (c.IsNull() || c.AsInt64() == 0) return {};
  // The CEP is padded to 8 digits and split 5+3: 1310100 becomes "01310100", then "01310-100".
  const std::string d = U::CompletarZeros(std::to_string(c.AsInt64()), 8);
  return QString::fromStdString(d.substr(0, 5) + "-" + d.substr(5));
}

QString Telefone(const TCampo& ddd, const TCampo& numero) {
  // With no number nothing is shown; a null or zero DDD shows the bare number, else DDD 11 and
  // 12345678 give "(11) 12345678".
  if (numero.IsNull() || numero.AsInt64() == 0) return {};
  const QString n = QString::number(numero.AsInt64());
  return ddd.IsNull() || ddd.AsInt64() == 0 ? n : QStringLiteral("(%1) %2").arg(ddd.AsInt64()).arg(n);
}

// States 0 to 3 have texts; any other value is shown as its number.
QString EstadoMovimento(int estado) {
  switch (estado) {
    case 0:
      return QString::fromUtf8("Não participa do movimento");
    case 1:
      return QString::fromUtf8("Participa do movimento");
    case 2:
      return QString::fromUtf8("Fechado");
    case 3:
      return QString::fromUtf8("Guia processada");
    default:
      return QString::number(estado);
  }
}

// The key's integers are written straight into the SQL text.
std::string FiltroEmpresa(const TChaveNo& chave) {
  return "NU_TIPO_INSO_EMPRA = " + std::to_string(chave.tipoInscricao) + " AND NU_INSCRICAO = " +
         std::to_string(chave.inscricao);
}

std::string FiltroVinculo(const std::string& alias, const TChaveNo& chave) {
  // An empty alias leaves the columns unqualified, as in the single-table termination query.
  const std::string a = alias.empty() ? "" : alias + ".";
  return a + "NU_TIPO_INSO_EMPRA = " + std::to_string(chave.tipoInscricao) + " AND " + a +
         "NU_INSCRICAO = " + std::to_string(chave.inscricao) + " AND " + a + "NU_PIS = " +
         std::to_string(chave.pis) + " AND " + a + "NU_CATEGORIA = " + std::to_string(chave.categoria) + " AND " +
         (chave.dataAdmissao > DataNula ? a + "DT_ADMISSAO_VINCULO = " + U::SQLData(chave.dataAdmissao, true)
                                        : a + "DT_ADMISSAO_VINCULO IS NULL");
}

}  // namespace

QString TLeitorRegistros::Inscricao(int tipo, int64_t numero) {
  // Type 1 is formatted as CNPJ; any other type gets the 12-digit mask, so 123456789012 becomes
  // "12.345.67890/12", with shorter numbers padded with leading zeros.
  if (tipo == 1) return QString::fromStdString(U::FormatarCNPJ(std::to_string(numero)));
  const std::string d = U::CompletarZeros(std::to_string(numero), 12);
  return QString::fromStdString(d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 5) + "/" + d.substr(10, 2));
}

std::vector<TCampoExibido> TLeitorRegistros::Empresa(const TChaveNo& chave) {
  auto r = sessao_.AbrirConsulta(
      "SELECT EMP.*, SIMP.DE_SIMPLES FROM ZQMTBG02_EMPRESA EMP "
      "LEFT JOIN ZQMTBT02_TIPO_OPCAO_SIMPLES SIMP ON SIMP.NU_SIMPLES = EMP.NU_SIMPLES WHERE EMP." +
      FiltroEmpresa(chave));
  // No employer row gives an empty list.
  if (r->Vazio()) return {};
  // The type drives both the label (1 is CNPJ, anything else CEI) and the mask in Inscricao.
  const int tipo = r->Campo("NU_TIPO_INSO_EMPRA").AsInteger();
  QString simples = NumeroCampo(r->Campo("NU_SIMPLES"));
  // The SIMPLES code is followed by " - " and its description only when the join found one.
  if (!r->Campo("DE_SIMPLES").IsNull()) simples += QStringLiteral(" - ") + TextoCampo(r->Campo("DE_SIMPLES"));
  return {
      {QString::fromUtf8("Tipo de Inscrição"), tipo == 1 ? QStringLiteral("CNPJ") : QStringLiteral("CEI")},
      {QString::fromUtf8("Inscrição"), Inscricao(tipo, r->Campo("NU_INSCRICAO").AsInt64())},
      {QString::fromUtf8("Razão Social"), TextoCampo(r->Campo("NO_RAZAO_SOCIAL"))},
      {QString::fromUtf8("Logradouro"), TextoCampo(r->Campo("DE_LOGRADOURO"))},
      {QString::fromUtf8("Bairro"), TextoCampo(r->Campo("NO_BAIRRO"))},
      {QString::fromUtf8("CEP"), Cep(r->Campo("NU_CEP"))},
      {QString::fromUtf8("Localidade"), TextoCampo(r->Campo("NO_LOCALIDADE"))},
      {QString::fromUtf8("UF"), TextoCampo(r->Campo("SG_UF"))},
      {QString::fromUtf8("Telefone"), Telefone(r->Campo("NU_DDD"), r->Campo("NU_TELEFONE"))},
      {QString::fromUtf8("Contato"), TextoCampo(r->Campo("NO_CONTATO"))},
      {QString::fromUtf8("E-mail"), TextoCampo(r->Campo("CO_ENDERECO_VIRTUAL_CONTATO"))},
      {QString::fromUtf8("CNAE"), NumeroCampo(r->Campo("NU_IBGE"))},
      {QString::fromUtf8("FPAS"), NumeroCampo(r->Campo("NU_INSS"))},
      {QString::fromUtf8("SIMPLES"), simples},
  };
}

std::vector<TCampoExibido> TLeitorRegistros::Trabalhador(const TChaveNo& chave) {
  // The left joins keep the link visible without matching employee, category or movement rows.
  // COALESCE turns a missing state into 0, shown as "Não participa do movimento".
  auto r = sessao_.AbrirConsulta(
      "SELECT TRAB.NO_EMPREGADO, TRAB.DT_NASCIMENTO, TRAB.NU_CTPS, TRAB.NU_SERIE_CTPS, TRAB.NU_INSCRICAO_CPF, "
      "VINC.NU_CATEGORIA, CAT.DE_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, VINC.DT_OPCAO, VINC.CO_MOVIMENTACAO, "
      "MOV.DE_MOVIMENTACAO, VINC.DT_MOVIMENTACAO_VINCULO, VINC.CO_CBO, VINC.CO_SAQUE, "
      "COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO "
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC "
      "LEFT JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
      "LEFT JOIN ZQMTBT04_CATEGORIA_EMPREGADO CAT ON CAT.NU_CATEGORIA = VINC.NU_CATEGORIA "
      "LEFT JOIN ZQMTBT07_TIPO_MOVIMENTACAO MOV ON MOV.CO_MOVIMENTACAO = VINC.CO_MOVIMENTACAO WHERE " +
      FiltroVinculo("VINC", chave));
  if (r->Vazio()) return {};
  QString categoria = NumeroCampo(r->Campo("NU_CATEGORIA"));
  // The category and the movement show their code, followed by the description when one was found.
  if (!r->Campo("DE_CATEGORIA").IsNull()) categoria += QStringLiteral(" - ") + TextoCampo(r->Campo("DE_CATEGORIA"));
  QString movimentacao = TextoCampo(r->Campo("CO_MOVIMENTACAO"));
  if (!r->Campo("DE_MOVIMENTACAO").IsNull())
    movimentacao += QStringLiteral(" - ") + TextoCampo(r->Campo("DE_MOVIMENTACAO"));
  return {
      {QString::fromUtf8("PIS/PASEP"), QString::fromStdString(U::FormatarPIS(std::to_string(chave.pis)))},
      {QString::fromUtf8("Nome"), TextoCampo(r->Campo("NO_EMPREGADO"))},
      {QString::fromUtf8("Data de Nascimento"), DataCampo(r->Campo("DT_NASCIMENTO"))},
      {QString::fromUtf8("CTPS"), TextoCampo(r->Campo("NU_CTPS"))},
      {QString::fromUtf8("Série"), TextoCampo(r->Campo("NU_SERIE_CTPS"))},
      {QString::fromUtf8("CPF"), TextoCampo(r->Campo("NU_INSCRICAO_CPF"))},
      {QString::fromUtf8("Categoria"), categoria},
      {QString::fromUtf8("Data de Admissão"), DataCampo(r->Campo("DT_ADMISSAO_VINCULO"))},
      {QString::fromUtf8("Data de Opção"), DataCampo(r->Campo("DT_OPCAO"))},
      {QString::fromUtf8("Movimentação"), movimentacao},
      {QString::fromUtf8("Data de Movimentação"), DataCampo(r->Campo("DT_MOVIMENTACAO_VINCULO"))},
      {QString::fromUtf8("CBO"), TextoCampo(r->Campo("CO_CBO"))},
      {QString::fromUtf8("Código de Saque"), TextoCampo(r->Campo("CO_SAQUE"))},
      {QString::fromUtf8("Situação"), EstadoMovimento(r->Campo("IC_ESTADO_MOVIMENTO").AsInteger())},
  };
}

std::vector<TCampoExibido> TLeitorRegistros::DadosComplementares(const TChaveNo& chave) {
  // These two pairs come from the key, so they are shown even without a termination row.
  std::vector<TCampoExibido> campos = {
      {QString::fromUtf8("PIS/PASEP"), QString::fromStdString(U::FormatarPIS(std::to_string(chave.pis)))},
      {QString::fromUtf8("Data de Admissão"), TFormatos::Data(chave.dataAdmissao)},
  };
  auto r = sessao_.AbrirConsulta(
      "SELECT DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
      "VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO "
      "FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " +
      FiltroVinculo("", chave));
  // Without a termination row only the two key fields are returned.
  if (r->Vazio()) return campos;
  campos.insert(campos.end(),
                {
                    {QString::fromUtf8("Remuneração do Mês Anterior"), ValorCampo(r->Campo("VR_REMUNERACAO_ANTERIOR_RSCSO"))},
                    {QString::fromUtf8("Remuneração do Mês da Rescisão"), ValorCampo(r->Campo("VR_REMUNERACAO_RESCISAO"))},
                    {QString::fromUtf8("Aviso Prévio Indenizado"), ValorCampo(r->Campo("VR_AVISO_PREVIO"))},
                    {QString::fromUtf8("Pensão Alimentícia"), ValorCampo(r->Campo("VR_PENSAO_ALMNA"))},
                    {QString::fromUtf8("Data do Dissídio"), DataCampo(r->Campo("DT_DISSIDIO"))},
                    {QString::fromUtf8("Valor do Dissídio"), ValorCampo(r->Campo("VR_DISSIDIO"))},
                    {QString::fromUtf8("Origem do Saldo Rescisório"), TextoCampo(r->Campo("IC_ORIGEM_SALDO_RESCISORIO"))},
                    {QString::fromUtf8("Saldo para Fins Rescisórios"), ValorCampo(r->Campo("VR_SALDO_RESCISORIO"))},
                });
  return campos;
}

std::vector<TCampoExibido> TLeitorRegistros::Abertura() {
  // The single pair is the global payment date of the movement, not read from the database here.
  return {{QString::fromUtf8("Data de Pagamento"), TFormatos::Data(global::DataPagamentoMovimento)}};
}

}  // namespace tuvo::gui
