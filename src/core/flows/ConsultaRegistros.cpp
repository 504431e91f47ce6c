/*
 * Reads one employer row, one worker link with its lookups, or one link's rescission row into
 * plain structs, and gives each struct's fields as captioned display texts. The query methods fill
 * the structs from the session. Each Campos() formats its struct alone, using the small helpers
 * that trim text, keep NULL numbers apart from zero and blank out dates that are not filled in.
 * NomeEstadoMovimento supplies the text for a link's state.
 */
#include "flows/ConsultaRegistros.h"

#include "base/Texto.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// Every text column is trimmed, so padded fixed-width values show without their trailing blanks.
std::string Texto(const TCampo& c) { return texto::Aparar(c.AsString()); }

// A NULL number stays empty (nullopt) and is shown blank, while a stored 0 is shown as "0".
std::optional<int64_t> Numero(const TCampo& c) {
  if (c.IsNull()) return std::nullopt;
  return c.AsInt64();
}

// Any date that TChaveVinculo::DataInformada rejects is shown as an empty text.
std::string Data(TDataHora d) { return TChaveVinculo::DataInformada(d) ? U::DataParaTexto(d) : std::string(); }

std::string NumeroTexto(const std::optional<int64_t>& n) { return n ? std::to_string(*n) : std::string(); }

std::string ComDescricao(const std::string& codigo, const std::string& descricao) {
  // With a code of "101" and a description of "Empregado", the result is "101 - Empregado". An
  // empty description leaves just "101".
  return descricao.empty() ? codigo : codigo + " - " + descricao;
}

}  // namespace

std::string TConsultaRegistros::NomeEstadoMovimento(int estado) {
  switch (estado) {
    case 0:
      return "Não participa do movimento";
    case 1:
      return "Participa do movimento";
    case 2:
      return "Fechado";
    case 3:
      return "Guia processada";
    default:
      // Any state outside 0–3 is shown as its bare number.
      return std::to_string(estado);
  }
}

TCamposRegistro TRegistroEmpresa::Campos() const {
  std::string cep;
  // A CEP of 0 shows blank. 1310100 is padded to "01310100" and then split into "01310-100".
  if (Cep != 0) {
    const std::string d = U::CompletarZeros(std::to_string(Cep), 8);
    cep = d.substr(0, 5) + "-" + d.substr(5);
  }
  std::string telefone;
  // The area code is added only when it is not zero. A DDD of 11 with 987654321 gives "(11)
  // 987654321". A telephone of 0 shows blank, even when a DDD is set.
  if (Telefone != 0)
    telefone = Ddd != 0 ? "(" + std::to_string(Ddd) + ") " + std::to_string(Telefone) : std::to_string(Telefone);
  std::string simples = NumeroTexto(Simples);
  // A description without a code is never shown.
  if (Simples && !DescricaoSimples.empty()) simples = ComDescricao(simples, DescricaoSimples);
  return {
      {"Tipo de Inscrição", TipoInscricao == 1 ? "CNPJ" : "CEI"},
      {"Inscrição", U::FormatarInscricao(TipoInscricao, Inscricao)},
      {"Razão Social", RazaoSocial},
      {"Logradouro", Logradouro},
      {"Bairro", Bairro},
      {"CEP", cep},
      {"Localidade", Localidade},
      {"UF", Uf},
      {"Telefone", telefone},
      {"Contato", Contato},
      {"E-mail", Email},
      {"CNAE", NumeroTexto(Cnae)},
      {"FPAS", NumeroTexto(Fpas)},
      {"SIMPLES", simples},
  };
}

TCamposRegistro TRegistroTrabalhador::Campos() const {
  return {
      {"PIS/PASEP", U::FormatarPIS(std::to_string(Chave.Pis))},
      {"Nome", Nome},
      {"Data de Nascimento", Data(DataNascimento)},
      {"CTPS", Ctps},
      {"Série", SerieCtps},
      {"CPF", Cpf},
      {"Categoria", ComDescricao(std::to_string(Chave.Categoria), DescricaoCategoria)},
      {"Data de Admissão", Data(Chave.DataAdmissao())},
      {"Data de Opção", Data(DataOpcao)},
      {"Movimentação",
       CodigoMovimentacao.empty() ? std::string() : ComDescricao(CodigoMovimentacao, DescricaoMovimentacao)},
      {"Data de Movimentação", Data(DataMovimentacao)},
      {"CBO", Cbo},
      {"Código de Saque", CodigoSaque},
      {"Situação", TConsultaRegistros::NomeEstadoMovimento(EstadoMovimento)},
  };
}

TCamposRegistro TRegistroDadosComplementares::Campos() const {
  TCamposRegistro campos = {
      {"PIS/PASEP", U::FormatarPIS(std::to_string(Chave.Pis))},
      {"Data de Admissão", Data(Chave.DataAdmissao())},
  };
  // A link without a rescission row shows only its PIS and admission date.
  if (!TemRescisao) return campos;
  campos.insert(campos.end(), {
                                  {"Remuneração do Mês Anterior", U::FormatarValor(RemuneracaoAnterior)},
                                  {"Remuneração do Mês da Rescisão", U::FormatarValor(RemuneracaoRescisao)},
                                  {"Aviso Prévio Indenizado", U::FormatarValor(AvisoPrevio)},
                                  {"Pensão Alimentícia", U::FormatarValor(Pensao)},
                                  {"Data do Dissídio", Data(DataDissidio)},
                                  {"Valor do Dissídio", U::FormatarValor(ValorDissidio)},
                                  {"Origem do Saldo Rescisório", OrigemSaldo},
                                  {"Saldo para Fins Rescisórios", U::FormatarValor(SaldoRescisorio)},
                              });
  return campos;
}

std::optional<TRegistroEmpresa> TConsultaRegistros::Empresa(int tipoInscricao, int64_t inscricao) {
  // Only the first row is read. The LEFT JOIN keeps an employer whose NU_SIMPLES has no row in the
  // lookup table.
  auto r = sessao_.AbrirConsulta(
      "SELECT EMP.*, SIMP.DE_SIMPLES FROM ZQMTBG02_EMPRESA EMP "
      "LEFT JOIN ZQMTBT02_TIPO_OPCAO_SIMPLES SIMP ON SIMP.NU_SIMPLES = EMP.NU_SIMPLES WHERE " +
      TChaveVinculo::CondicaoEmpresa(tipoInscricao, inscricao, "EMP."));
  if (r->Vazio()) return std::nullopt;
  TRegistroEmpresa e;
  e.TipoInscricao = r->Campo("NU_TIPO_INSO_EMPRA").AsInteger();
  e.Inscricao = r->Campo("NU_INSCRICAO").AsInt64();
  e.RazaoSocial = Texto(r->Campo("NO_RAZAO_SOCIAL"));
  e.Logradouro = Texto(r->Campo("DE_LOGRADOURO"));
  e.Bairro = Texto(r->Campo("NO_BAIRRO"));
  e.Cep = r->Campo("NU_CEP").AsInt64();
  e.Localidade = Texto(r->Campo("NO_LOCALIDADE"));
  e.Uf = Texto(r->Campo("SG_UF"));
  e.Ddd = r->Campo("NU_DDD").AsInteger();
  e.Telefone = r->Campo("NU_TELEFONE").AsInt64();
  e.Contato = Texto(r->Campo("NO_CONTATO"));
  e.Email = Texto(r->Campo("CO_ENDERECO_VIRTUAL_CONTATO"));
  e.Cnae = Numero(r->Campo("NU_IBGE"));
  e.Fpas = Numero(r->Campo("NU_INSS"));
  e.Simples = Numero(r->Campo("NU_SIMPLES"));
  e.DescricaoSimples = Texto(r->Campo("DE_SIMPLES"));
  return e;
}

std::optional<TRegistroTrabalhador> TConsultaRegistros::Trabalhador(const TChaveVinculo& vinculo) {
  // The LEFT JOINs keep the link even when its worker, category or movement lookup row is missing.
  // COALESCE makes a NULL state read as 0, "Não participa do movimento".
  auto r = sessao_.AbrirConsulta(
      "SELECT TRAB.NO_EMPREGADO, TRAB.DT_NASCIMENTO, TRAB.NU_CTPS, TRAB.NU_SERIE_CTPS, TRAB.NU_INSCRICAO_CPF, "
      "CAT.DE_CATEGORIA, VINC.DT_OPCAO, VINC.CO_MOVIMENTACAO, MOV.DE_MOVIMENTACAO, VINC.DT_MOVIMENTACAO_VINCULO, "
      "VINC.CO_CBO, VINC.CO_SAQUE, COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO "
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC "
      "LEFT JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
      "LEFT JOIN ZQMTBT04_CATEGORIA_EMPREGADO CAT ON CAT.NU_CATEGORIA = VINC.NU_CATEGORIA "
      "LEFT JOIN ZQMTBT07_TIPO_MOVIMENTACAO MOV ON MOV.CO_MOVIMENTACAO = VINC.CO_MOVIMENTACAO WHERE " +
      vinculo.Condicao("VINC."));
  if (r->Vazio()) return std::nullopt;
  TRegistroTrabalhador t;
  // The key comes from the argument and is not read from the row, so the PIS, category and
  // admission date shown are the ones that were asked for.
  t.Chave = vinculo;
  t.Nome = Texto(r->Campo("NO_EMPREGADO"));
  t.DataNascimento = r->Campo("DT_NASCIMENTO").AsData();
  t.Ctps = Texto(r->Campo("NU_CTPS"));
  t.SerieCtps = Texto(r->Campo("NU_SERIE_CTPS"));
  t.Cpf = Texto(r->Campo("NU_INSCRICAO_CPF"));
  t.DescricaoCategoria = Texto(r->Campo("DE_CATEGORIA"));
  t.DataOpcao = r->Campo("DT_OPCAO").AsData();
  t.CodigoMovimentacao = Texto(r->Campo("CO_MOVIMENTACAO"));
  t.DescricaoMovimentacao = Texto(r->Campo("DE_MOVIMENTACAO"));
  t.DataMovimentacao = r->Campo("DT_MOVIMENTACAO_VINCULO").AsData();
  t.Cbo = Texto(r->Campo("CO_CBO"));
  t.CodigoSaque = Texto(r->Campo("CO_SAQUE"));
  t.EstadoMovimento = r->Campo("IC_ESTADO_MOVIMENTO").AsInteger();
  return t;
}

// Always returns a record. When the link has no rescission row, the result is the key with
// TemRescisao false and every value zero.
TRegistroDadosComplementares TConsultaRegistros::DadosComplementares(const TChaveVinculo& vinculo) {
  TRegistroDadosComplementares d;
  d.Chave = vinculo;
  auto r = sessao_.AbrirConsulta(
      "SELECT DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
      "VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO "
      "FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " +
      vinculo.Condicao());
  if (r->Vazio()) return d;
  d.TemRescisao = true;
  d.RemuneracaoAnterior = r->Campo("VR_REMUNERACAO_ANTERIOR_RSCSO").AsFloat();
  d.RemuneracaoRescisao = r->Campo("VR_REMUNERACAO_RESCISAO").AsFloat();
  d.AvisoPrevio = r->Campo("VR_AVISO_PREVIO").AsFloat();
  d.Pensao = r->Campo("VR_PENSAO_ALMNA").AsFloat();
  d.DataDissidio = r->Campo("DT_DISSIDIO").AsData();
  d.ValorDissidio = r->Campo("VR_DISSIDIO").AsFloat();
  d.OrigemSaldo = Texto(r->Campo("IC_ORIGEM_SALDO_RESCISORIO"));
  d.SaldoRescisorio = r->Campo("VR_SALDO_RESCISORIO").AsFloat();
  return d;
}

}  // namespace tuvo
