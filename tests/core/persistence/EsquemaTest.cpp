// The delivered database built from db/: every table and column with its kind,
// the round trips of the awkward values, the keys, the generators and the
// reference data that the business rules look up.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "persistence/EBancoDados.h"
#include "support/BancoTeste.h"

using namespace tuvo;

namespace {

// Kind of a column as the engine's catalogue describes it.
enum class Tipo { Pequeno, Inteiro, Inteiro64, Valor, Fator, Data, DataHora, Texto, Caractere };

// Gives the text that both sides of the type comparison use. The model's kinds pass through here,
// and TiposNoCatalogo maps the engine's type codes onto the same strings, so a column matches only
// when the two texts are equal. The strings only need to differ from one another and from the
// "?..." texts the catalogue reader builds for kinds it does not know.
const char* NomeTipo(Tipo t) {
  switch (t) {
    case Tipo::Pequeno:
      return "SMALLINT";
    case Tipo::Inteiro:
      return "INTEGER";
    case Tipo::Inteiro64:
      return "BIGINT";
    case Tipo::Valor:
      return "NUMERIC(18,2)";
    case Tipo::Fator:
      return "NUMERIC(18,9)";
    case Tipo::Data:
      return "DATE";
    case Tipo::DataHora:
      return "TIMESTAMP";
    case Tipo::Texto:
      return "VARCHAR WIN1252";
    case Tipo::Caractere:
      return "CHAR(1) WIN1252";
  }
  // Reached only when t holds a value outside the nine enumerators, since every case above
  // returns.
  return "?";
}

using Colunas = std::vector<std::pair<std::string, Tipo>>;

// One expected table: its name as the catalogue stores it, and each column the program uses paired
// with the kind it must have.
struct TabelaEsperada {
  std::string nome;
  Colunas colunas;
};

// Appends the parts in the order given and keeps repeats. A column named twice across the parts is
// caught by the uniqueness check in NoTableOrColumnOutsideTheModel.
Colunas Juntar(std::initializer_list<Colunas> partes) {
  Colunas r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// The five columns that identify a link. They are joined in front of the own columns of each table
// hung on a link, and KeysRefuseDuplicates inserts the same five values into several of those
// tables.
const Colunas kChaveVinculo = {{"NU_TIPO_INSO_EMPRA", Tipo::Pequeno},
                               {"NU_INSCRICAO", Tipo::Inteiro64},
                               {"NU_PIS", Tipo::Inteiro64},
                               {"NU_CATEGORIA", Tipo::Pequeno},
                               {"DT_ADMISSAO_VINCULO", Tipo::Data}};

// The twenty amounts of the four parcels (deposit, JAM, fine, contribution and
// fine on the contribution of each).
Colunas ValoresDasParcelas() {
  // Crossing four prefixes with four parcels gives sixteen names; for example, "VR_JAM_" with
  // "AVISO_PREVIO" gives VR_JAM_AVISO_PREVIO. The fines on the contribution are added by hand
  // below because their names are shortened differently ("RSCSO", not "RESCISAO"), which brings
  // the total to twenty.
  Colunas r;
  for (const char* prefixo : {"VR_DEPOSITO_", "VR_JAM_", "VR_MULTA_", "VR_CNTRO_"})
    for (const char* parcela : {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"})
      r.push_back({std::string(prefixo) + parcela, Tipo::Valor});
  for (const char* c : {"VR_MULTA_CNTRO_ANTERIOR_RSCSO", "VR_MULTA_CNTRO_RESCISAO", "VR_MULTA_CNTRO_AVISO_PREVIO",
                        "VR_MULTA_CNTRO_MULTA_RESCISORIA"})
    r.push_back({c, Tipo::Valor});
  // ZQMTBG06_INFORMACAO_RESCISAO and ZQMTBG09_GUIA_INDIVIDUAL both append this same list, so a
  // renamed amount column changes in one place only.
  return r;
}

// Every table and column the program reads or writes, with the kind it holds.
std::vector<TabelaEsperada> Modelo() {
  using T = Tipo;
  // Three tests read this list. Each listed column must exist with its kind, nothing outside the
  // list may exist, and every table whose name starts with "ZQMTBG" must be empty in the delivered
  // database. A table added to the database therefore needs an entry here with every one of its
  // columns.
  return {
      {"ZQMTBG01_ABERTURA_RECOLHIMENTO",
       {{"NU_TIPO_INSO_EMPRA", T::Pequeno}, {"NU_INSCRICAO", T::Inteiro64}, {"DT_PAGAMENTO", T::Data}}},
      {"ZQMTBG02_EMPRESA",
       {{"NU_TIPO_INSO_EMPRA", T::Pequeno},
        {"NU_INSCRICAO", T::Inteiro64},
        {"NU_SIMPLES", T::Pequeno},
        {"SG_UF", T::Texto},
        {"NU_IBGE", T::Inteiro},
        {"NU_INSS", T::Inteiro},
        {"NO_RAZAO_SOCIAL", T::Texto},
        {"DE_LOGRADOURO", T::Texto},
        {"NO_BAIRRO", T::Texto},
        {"NU_CEP", T::Inteiro},
        {"NO_LOCALIDADE", T::Texto},
        {"NU_DDD", T::Inteiro},
        {"NU_TELEFONE", T::Inteiro},
        {"NO_CONTATO", T::Texto},
        {"CO_ENDERECO_VIRTUAL_CONTATO", T::Texto},
        {"IC_ESTADO_EMPRESA", T::Caractere}}},
      {"ZQMTBG03_EMPREGADO",
       {{"NU_PIS", T::Inteiro64},
        {"NU_GRAU_INSTRUCAO", T::Pequeno},
        {"NO_EMPREGADO", T::Texto},
        {"NU_CTPS", T::Texto},
        {"NU_SERIE_CTPS", T::Texto},
        {"IC_SEXO", T::Pequeno},
        {"DT_NASCIMENTO", T::Data},
        {"NU_INSCRICAO_CPF", T::Texto},
        {"NU_DDD_CELULAR", T::Pequeno},
        {"NU_TEL_CELULAR", T::Inteiro}}},
      {"ZQMTBG04_VINCULO_EMPREGATICIO", Juntar({kChaveVinculo,
                                                {{"CO_MOVIMENTACAO", T::Texto},
                                                 {"CO_CBO", T::Texto},
                                                 {"CO_SAQUE", T::Texto},
                                                 {"DT_OPCAO", T::Data},
                                                 {"NU_TIPO_INSO_TMDR", T::Pequeno},
                                                 {"NU_INSCRICAO_TMDR", T::Inteiro64},
                                                 {"IC_AVISO_PREVIO", T::Pequeno},
                                                 {"DT_INICIO_AVISO_PRVO", T::Data},
                                                 {"IC_REPOSICAO_VAGAS", T::Caractere},
                                                 {"QT_HORAS_TRBS_SMNA", T::Pequeno},
                                                 {"IC_ESTADO_MOVIMENTO", T::Pequeno},
                                                 {"DT_MOVIMENTACAO_VINCULO", T::Data},
                                                 {"IC_VALIDACAO_VINCULO", T::Caractere},
                                                 {"NU_BANCO_CONTA", T::Texto},
                                                 {"NU_AGENCIA_CONTA", T::Texto},
                                                 {"NU_CONTA_BANCARIA", T::Texto},
                                                 {"IC_CONSIGNADO", T::Caractere}}})},
      {"ZQMTBG05_ALTERACAO_CADASTRAL", Juntar({kChaveVinculo,
                                               {{"NU_TIPO_ALTERACAO", T::Pequeno},
                                                {"DE_CONTEUDO_ANTERIOR", T::Texto},
                                                {"IC_CONFIRMACAO", T::Caractere},
                                                {"NU_EMPRESA_TORVI_ALT_CADASTRAL", T::Inteiro64},
                                                {"NU_EMPREGADO_TORVI_ALT_CDSTL", T::Inteiro64}}})},
      {"ZQMTBG06_INFORMACAO_RESCISAO", Juntar({kChaveVinculo,
                                               {{"DT_DISSIDIO", T::Data},
                                                {"VR_DISSIDIO", T::Valor},
                                                {"VR_REMUNERACAO_ANTERIOR_RSCSO", T::Valor},
                                                {"VR_REMUNERACAO_RESCISAO", T::Valor},
                                                {"VR_AVISO_PREVIO", T::Valor},
                                                {"IC_TIPO_PNSO_ALMNA", T::Caractere},
                                                {"VR_PENSAO_ALMNA", T::Valor},
                                                {"IC_ORIGEM_SALDO_RESCISORIO", T::Caractere},
                                                {"VR_SALDO_RESCISORIO", T::Valor},
                                                {"VR_JAM_SALDO_RESCISORIO", T::Valor},
                                                {"VR_DEPOSITO_CMPLO_SALDO", T::Valor},
                                                {"DT_DEVIDA_ANTERIOR_RESCISAO", T::Data},
                                                {"DT_DEVIDA_RESCISAO", T::Data},
                                                {"DT_DEVIDA_AVISO_PREVIO", T::Data},
                                                {"DT_DEVIDA_MULTA_RESCISORIA", T::Data}},
                                               ValoresDasParcelas()})},
      {"ZQMTBG07_COMPLEMENTO_SALDO", Juntar({kChaveVinculo,
                                             {{"NU_COMPLEMENTO", T::Pequeno},
                                              {"AA_COMPETENCIA", T::Pequeno},
                                              {"MM_COMPETENCIA", T::Pequeno},
                                              {"VR_REMUNERACAO", T::Valor},
                                              {"VR_DEPOSITO", T::Valor}}})},
      {"ZQMTBG10_CONTA_EMPREGADO_VELK", Juntar({kChaveVinculo,
                                                {{"NO_EMPREGADO", T::Texto},
                                                 {"NU_EMPREGADO_TORVI", T::Inteiro64},
                                                 {"NU_EMPRESA_TORVI", T::Inteiro64},
                                                 {"NU_SITUACAO_CONTA_EMPREGADO", T::Pequeno},
                                                 {"NU_SITUACAO_CONTA_EMPRESA", T::Pequeno},
                                                 {"NU_SITUACAO_PIS", T::Pequeno},
                                                 {"AA_MAIOR_COMPETENCIA", T::Pequeno},
                                                 {"MM_MAIOR_COMPETENCIA", T::Pequeno},
                                                 {"VR_SALDO_RESCISORIO", T::Valor},
                                                 {"DT_GRAVACAO_ARQUIVO", T::Data},
                                                 {"DT_CREDITO_JUROS", T::Data}}})},
      {"ZQMTBG22_EMPREGADO_CNSGTRA",
       Juntar({kChaveVinculo,
               {{"CO_INSTITUICAO_CNSGTRA", T::Texto}, {"NU_CONTRATO", T::Texto}, {"DT_NU_CONTRATO", T::Data}}})},
      {"ZQMTBG30_REPOSICAO_VAGA", Juntar({kChaveVinculo,
                                          {{"NU_REPOSICAO_VAGA", T::Pequeno},
                                           {"IC_VAGA_PNE", T::Caractere},
                                           {"IC_APP_EN_TORVI", T::Caractere},
                                           {"NU_DDD_TEL_RCTDOR", T::Pequeno},
                                           {"NU_TEL_RCTDOR", T::Inteiro},
                                           {"CO_CBO_REPOSICAO", T::Texto},
                                           {"END_EMAIL", T::Texto}}})},
      {"ZQMTBG13_ARQUIVO",
       {{"NU_IDENTIFICADOR_ARQUIVO", T::Texto},
        {"CO_PROTOCOLO", T::Texto},
        {"DT_ENVIO_PROTOCOLO", T::DataHora},
        {"NU_ARQUIVO", T::Pequeno},
        {"NM_ARQUIVO", T::Texto},
        {"DT_GERACAO_ARQUIVO", T::DataHora},
        {"IC_ARQUIVO_VALIDO", T::Caractere},
        {"IC_ARQUIVO_ATENDIDO", T::Caractere}}},
      {"ZQMTBG14_OCORRENCIA_GUIA",
       {{"NU_IDENTIFICADOR_ARQUIVO", T::Texto}, {"NU_LINHA", T::Inteiro}, {"DE_LINHA_ARQUIVO", T::Texto}}},
      {"ZQMTBG15_ENVIO_EMPRESA",
       {{"NU_IDENTIFICADOR_ARQUIVO", T::Texto},
        {"NU_TIPO_INSCRICAO_ENVIO", T::Pequeno},
        {"NU_INSCRICAO_ENVIO", T::Inteiro64},
        {"NU_ENVIO_EMPRESA", T::Inteiro},
        {"NO_RAZAO_SOCIAL", T::Texto},
        {"VR_TOTAL_RECOLHIDO", T::Valor},
        {"CO_BARRAS_ENVIO_EMPRESA", T::Texto},
        {"DT_RECOLHIMENTO_ENVIO_EMPRESA", T::Data},
        {"DT_PROCESSAMENTO", T::Data}}},
      {"ZQMTBG16_ENVIO_EMPREGADO",
       {{"NU_IDENTIFICADOR_ARQUIVO", T::Texto},
        {"NU_TIPO_INSCRICAO_ENVIO", T::Pequeno},
        {"NU_INSCRICAO_ENVIO", T::Inteiro64},
        {"NU_ENVIO_EMPRESA", T::Inteiro},
        {"NU_PIS_ENVIO", T::Inteiro64},
        {"NU_CATEGORIA_ENVIO", T::Pequeno},
        {"DT_ADMISSAO_ENVIO", T::Data},
        {"NO_EMPREGADO", T::Texto},
        {"VR_TOTAL_RECOLHIDO", T::Valor},
        {"CO_MOVIMENTACAO", T::Texto},
        {"DT_MOVIMENTACAO", T::Data}}},
      {"ZQMTBG08_GUIA_TOTALIZADORA",
       {{"CO_BARRAS", T::Texto},
        {"NU_IDENTIFICADOR_ARQUIVO", T::Texto},
        {"NU_TIPO_INSCRICAO_GUIA", T::Pequeno},
        {"NU_INSCRICAO_GUIA", T::Inteiro64},
        {"NO_RAZAO_SOCIAL", T::Texto},
        {"DE_LOGRADOURO", T::Texto},
        {"NO_BAIRRO", T::Texto},
        {"NO_LOCALIDADE", T::Texto},
        {"NU_DDD", T::Inteiro},
        {"NU_TELEFONE", T::Inteiro},
        {"NU_CEP", T::Inteiro},
        {"SG_UF_GUIA_TOTALIZADORA", T::Texto},
        {"NU_FPAS_GUIA", T::Inteiro},
        {"NU_SIMPLES_GUIA", T::Inteiro},
        {"NU_CNAE_GUIA", T::Inteiro},
        {"NU_BANCO", T::Inteiro},
        {"NU_AGENCIA", T::Inteiro},
        {"DT_RECOLHIMENTO", T::Data},
        {"DT_QUITACAO", T::Data},
        {"DT_PROCESSAMENTO", T::Data},
        {"VR_TOTAL_RECOLHIDO", T::Valor}}},
      {"ZQMTBG09_GUIA_INDIVIDUAL", Juntar({{{"CO_BARRAS", T::Texto},
                                            {"NU_PIS_GUIA", T::Inteiro64},
                                            {"DT_ADMISSAO_GUIA", T::Data},
                                            {"NU_CATEGORIA_GUIA", T::Pequeno},
                                            {"NO_EMPREGADO", T::Texto},
                                            {"DT_OPCAO", T::Data},
                                            {"DT_MOVIMENTACAO", T::Data},
                                            {"DT_DISSIDIO", T::Data},
                                            {"DT_NASCIMENTO", T::Data},
                                            {"CO_MOVIMENTACAO_GUIA", T::Texto},
                                            {"IC_AVISO_PREVIO", T::Pequeno},
                                            {"NU_CTPS", T::Texto},
                                            {"NU_SERIE_CTPS", T::Texto},
                                            {"NU_TIPO_INSO_TMDR_GUIA", T::Pequeno},
                                            {"NU_INSCRICAO_TMDR_GUIA", T::Inteiro64},
                                            {"VR_REMUNERACAO_ANTERIOR_RSCSO", T::Valor},
                                            {"VR_REMUNERACAO_RESCISAO", T::Valor},
                                            {"VR_AVISO_PREVIO", T::Valor},
                                            {"VR_MULTA_RESCISORIA", T::Valor}},
                                           ValoresDasParcelas()})},
      // CO_REGISTRO holds the record type as the file has it ("00", "1", or empty).
      {"ZQMTBG18_INCONSISTENCIA_ARQUIVO",
       {{"NU_INCONSISTENCIA", T::Inteiro},
        {"NU_MENSAGEM", T::Inteiro},
        {"NU_ARQUIVO", T::Pequeno},
        {"CO_REGISTRO", T::Texto},
        {"NU_LINHA_ERRO", T::Inteiro},
        {"DE_CONTEUDO_CAMPO", T::Texto},
        {"NU_TIPO_INSCRICAO_RSPNL_INCNA", T::Texto},
        {"NU_INSCRICAO_RSPNL_INCNA", T::Texto},
        {"NO_RAZAO_SOCIAL_RSPNL_INCNA", T::Texto},
        {"NU_TIPO_INSCRICAO_EMPRESA", T::Texto},
        {"NU_INSCRICAO_EMPRESA", T::Texto},
        {"NO_RAZAO_SOCIAL", T::Texto},
        {"CO_PIS_INCONSISTENCIA", T::Texto},
        {"DT_ADMISSAO_INCONSISTENCIA", T::Data},
        {"CO_CATEGORIA_INCONSISTENCIA", T::Texto},
        {"NO_EMPREGADO", T::Texto}}},
      {"ZQMTBG19_RESPONSAVEL_HMLGO",
       {{"NU_IDENTIFICADOR_ARQUIVO", T::Texto},
        {"NU_TIPO_INSCRICAO_RESPONSA", T::Pequeno},
        {"NU_INSCRICAO_RESPONSAVEL", T::Texto},
        {"NO_RAZAO_SOCIAL", T::Texto},
        {"TS_RETORNO_ARQUIVO", T::Data},
        {"IC_ESTADO_HMLGO", T::Caractere},
        {"CO_MENSAGEM", T::Texto},
        {"DE_MENSAGEM", T::Texto}}},
      {"ZQMTBG20_EMPRESA_HMLGO",
       {{"NU_IDENTIFICADOR_ARQUIVO", T::Texto},
        {"NU_LINHA_ARQUIVO_EMPRESA", T::Inteiro},
        {"NU_IDENTIFICADOR_GUIA", T::Inteiro64},
        {"NU_ESTABELECIMENTO", T::Inteiro64},
        {"NU_TIPO_INSCRICAO_EMPRESA", T::Pequeno},
        {"NU_INSCRICAO_EMPRESA", T::Inteiro64},
        {"NO_RAZAO_SOCIAL", T::Texto},
        {"CO_MENSAGEM", T::Texto},
        {"DE_MENSAGEM", T::Texto}}},
      {"ZQMTBG21_EMPREGADO_HMLGO",
       {{"NU_IDENTIFICADOR_ARQUIVO", T::Texto},
        {"NU_IDENTIFICADOR_GUIA", T::Inteiro64},
        {"NU_ESTABELECIMENTO", T::Inteiro64},
        {"NU_LINHA_ARQUIVO_EMPRESA", T::Inteiro},
        {"NU_PIS", T::Inteiro64},
        {"DT_ADMISSAO", T::Data},
        {"NU_CATEGORIA", T::Pequeno},
        {"NU_EMPREGADO", T::Inteiro64},
        {"NU_LINHA_ARQUIVO_EMPREGADO", T::Inteiro},
        {"NO_EMPREGADO", T::Texto},
        {"CO_SAQUE", T::Texto},
        {"DT_VALIDADE_GUIA", T::Data},
        {"CO_HOMOLOGACAO_TORVI", T::Texto},
        {"SG_BASE_DADOS", T::Texto},
        {"CO_MENSAGEM", T::Texto},
        {"DE_MENSAGEM", T::Texto},
        {"CO_MOVIMENTACAO", T::Texto},
        {"DT_MOVIMENTACAO", T::Data}}},
      {"ZQMTBT01_FPAS", {{"NU_INSS", T::Pequeno}}},
      {"ZQMTBT02_TIPO_OPCAO_SIMPLES", {{"NU_SIMPLES", T::Pequeno}, {"DE_SIMPLES", T::Texto}}},
      // Seven-digit CNAE codes do not fit a small integer.
      {"ZQMTBT03_ATIVIDADE_CNAE_NIVEL_5", {{"NU_IBGE", T::Inteiro}}},
      {"ZQMTBT04_CATEGORIA_EMPREGADO",
       {{"NU_CATEGORIA", T::Pequeno}, {"DE_CATEGORIA", T::Texto}, {"IC_CTPS", T::Caractere}}},
      {"ZQMTBT05_OCUPACAO_NIVEL_4", {{"CO_CBO", T::Texto}}},
      {"ZQMTBT06_MOTIVO_SAQUE", {{"CO_SAQUE", T::Texto}, {"DE_SAQUE", T::Texto}}},
      {"ZQMTBT07_TIPO_MOVIMENTACAO", {{"CO_MOVIMENTACAO", T::Texto}, {"DE_MOVIMENTACAO", T::Texto}}},
      {"ZQMTBT08_UNIDADE_FEDERACAO", {{"SG_UF", T::Texto}}},
      {"ZQMTBT09_TIPO_GRAU_INSTRUCAO", {{"NU_GRAU_INSTRUCAO", T::Pequeno}, {"DE_GRAU_INSTRUCAO", T::Texto}}},
      {"ZQMTBT12_TIPO_ARQUIVO", {{"NU_ARQUIVO", T::Pequeno}, {"DE_ARQUIVO", T::Texto}}},
      {"ZQMTBT13_MENSAGEM_SISTEMA", {{"NU_MENSAGEM", T::Inteiro}, {"DE_MENSAGEM", T::Texto}}},
      {"ZQMTBT13_MENSAGEM_CONTEXTO",
       {{"NU_MENSAGEM", T::Inteiro}, {"CO_CONTEXTO", T::Texto}, {"DE_MENSAGEM", T::Texto}}},
      {"ZQMTBT14_ALIQUOTA_CALCULO_DPSTO",
       {{"NU_CATEGORIA", T::Pequeno},
        {"AA_COMPETENCIA_ALIQUOTA", T::Pequeno},
        {"MM_COMPETENCIA_ALIQUOTA", T::Pequeno},
        {"PC_ALIQUOTA", T::Fator},
        {"VR_REMUNERACAO_MINIMA", T::Valor},
        {"VR_SALDO_RESCISORIO_MINIMO", T::Valor}}},
      {"ZQMTBT15_DIA_UTIL", {{"DT_UTIL", T::Data}}},
      {"ZQMTBT16_INDICE_GUIA_RESCISORIA",
       {{"DT_EDITAL_GUIA", T::Data},
        {"DT_VENCIMENTO", T::Data},
        {"DT_RCLTO_INDICE_RESCISORIA", T::Data},
        {"VR_INDICE", T::Fator},
        {"VR_INDICE_MULTA_RESCISORIA", T::Fator}}},
      {"ZQMTBT17_INDICE_SIMPLIFICADO",
       {{"DT_EDITAL_SIMPLIFICADO", T::Data},
        {"DT_COMPETENCIA_SIMPLIFICADO", T::Data},
        {"IN_JAM_OPCAO_67", T::Fator},
        {"IN_JAM_OPCAO_68", T::Fator},
        {"IN_JAM_OPCAO_69", T::Fator},
        {"IN_JAM_OPCAO_70", T::Fator},
        {"IN_JAM_OPCAO_ATE_0971", T::Fator},
        {"IN_JAM_OPCAO_MAIOR_0971", T::Fator},
        {"IN_SIMPLIFICADO_1_OPCAO_67", T::Fator},
        {"IN_SIMPLIFICADO_2_OPCAO_67", T::Fator},
        {"IN_SIMPLIFICADO_1_OPCAO_68", T::Fator},
        {"IN_SIMPLIFICADO_2_OPCAO_68", T::Fator},
        {"IN_SIMPLIFICADO_1_OPCAO_69", T::Fator},
        {"IN_SIMPLIFICADO_2_OPCAO_69", T::Fator},
        {"IN_SIMPLIFICADO_1_OPCAO_70", T::Fator},
        {"IN_SIMPLIFICADO_2_OPCAO_70", T::Fator},
        {"IN_SMPLO_1_OPCAO_ATE_0971", T::Fator},
        {"IN_SMPLO_2_OPCAO_ATE_0971", T::Fator},
        {"IN_SMPLO_1_OPCAO_MAIOR_0971", T::Fator},
        {"IN_SMPLO_2_OPCAO_MAIOR_0971", T::Fator}}},
      {"ZQMTBT18_INDICE_PRORATA",
       {{"DT_EDITAL_PRORATA", T::Data},
        {"DT_RECOLHIMENTO_PRORATA", T::Data},
        {"IN_ATRASO_MES", T::Fator},
        {"IN_ATRASO_1_MES", T::Fator},
        {"IN_ATRASO_2_MESES", T::Fator}}},
      {"ZQMTBT19_TPO_STCO_CONTA_EMPRESA",
       {{"NU_SITUACAO_CONTA_EMPRESA", T::Pequeno}, {"DE_SITUACAO_CONTA_EMPRESA", T::Texto}}},
      {"ZQMTBT22_PARAMETRO_SISTEMA", {{"CO_VERSAO_SISTEMA", T::Texto}, {"DT_VERSAO_SISTEMA", T::Data}}},
      {"ZQMTBT23_SAQUE_MVMNO_CATEGORIA",
       {{"CO_SAQUE", T::Texto}, {"CO_MOVIMENTACAO", T::Texto}, {"NU_CATEGORIA", T::Pequeno}}},
      {"ZQMTBT24_INSTITUICAO_CNSGTRA", {{"CO_INSTITUICAO_CNSGTRA", T::Texto}, {"DE_INSTITUICAO_CNSGTRA", T::Texto}}},
  };
}

// Kind of every user column, read from the engine's catalogue; "?" plus the raw
// description for anything outside the kinds the program uses.
std::map<std::pair<std::string, std::string>, std::string> TiposNoCatalogo(TIbxUtils& sessao) {
  // Lists every column of every relation whose system flag is zero or null, joined to the field
  // definition that holds its type code, scale, precision, character length and character set.
  // TRIM strips the padding of the stored names so they compare equal to the plain strings of the
  // model.
  auto r = sessao.AbrirConsulta(
      "SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS COLUNA, "
      "       F.RDB$FIELD_TYPE AS TIPO, F.RDB$FIELD_SCALE AS ESCALA, F.RDB$FIELD_PRECISION AS PRECISAO, "
      "       F.RDB$CHARACTER_LENGTH AS LARGURA, F.RDB$CHARACTER_SET_ID AS CHARSET "
      "FROM RDB$RELATION_FIELDS RF "
      "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
      "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
      "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
  // The character-set identifier compared with CHARSET below to accept a text column.
  constexpr int kWin1252 = 53;
  std::map<std::pair<std::string, std::string>, std::string> tipos;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const int tipo = r->Campo("TIPO").AsInteger();
    const int escala = r->Campo("ESCALA").AsInteger();
    const int precisao = r->Campo("PRECISAO").AsInteger();
    const int largura = r->Campo("LARGURA").AsInteger();
    const int charset = r->Campo("CHARSET").AsInteger();
    // Default text for a kind this reader does not know. It carries the raw type, scale and
    // character set so the failure message shows them. It never equals a NomeTipo string, so such
    // a column fails EveryColumnOfTheModelExistsWithItsType, yet it is still listed as present for
    // NoTableOrColumnOutsideTheModel.
    std::string nome = "?" + std::to_string(tipo) + "/" + std::to_string(escala) + "/" + std::to_string(charset);
    // The conditions below exclude one another, so at most one replaces the default. Type 16 is
    // split by scale and precision: scale 0 reads as BIGINT, scale -2 with precision 18 as
    // NUMERIC(18,2), and scale -9 with precision 18 as NUMERIC(18,9). Any other precision keeps
    // the "?..." default and fails the type check.
    if (tipo == 7 && escala == 0) nome = NomeTipo(Tipo::Pequeno);
    if (tipo == 8 && escala == 0) nome = NomeTipo(Tipo::Inteiro);
    if (tipo == 16 && escala == 0) nome = NomeTipo(Tipo::Inteiro64);
    if (tipo == 16 && escala == -2 && precisao == 18) nome = NomeTipo(Tipo::Valor);
    if (tipo == 16 && escala == -9 && precisao == 18) nome = NomeTipo(Tipo::Fator);
    if (tipo == 12) nome = NomeTipo(Tipo::Data);
    if (tipo == 35) nome = NomeTipo(Tipo::DataHora);
    // Variable text is accepted at any declared length, but only in WIN1252; fixed-width text only
    // with a width of one character. Text in another character set keeps the "?..." default.
    if (tipo == 37 && charset == kWin1252) nome = NomeTipo(Tipo::Texto);
    if (tipo == 14 && charset == kWin1252 && largura == 1) nome = NomeTipo(Tipo::Caractere);
    // Keyed by (table, column), the same pair that the model and both schema tests look up.
    tipos[{r->Campo("TABELA").AsString(), r->Campo("COLUNA").AsString()}] = nome;
  }
  return tipos;
}

// Reads the first column of the first row as text. An empty result gives "<nenhuma linha>"
// instead, so a query that finds nothing fails the comparison with a readable value rather than
// reading a field of an empty cursor.
std::string Texto(teste::TBancoTeste& db, const std::string& sql) {
  auto r = db.Sessao().AbrirConsulta(sql);
  return r->Vazio() ? "<nenhuma linha>" : r->Campo(size_t{0}).AsString();
}

}  // namespace

// Checks one direction only, from model to database. NoTableOrColumnOutsideTheModel checks the
// other.
TEST(Esquema, EveryColumnOfTheModelExistsWithItsType) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  const auto catalogo = TiposNoCatalogo(db.Sessao());
  for (const auto& tabela : Modelo())
    for (const auto& [coluna, tipo] : tabela.colunas) {
      SCOPED_TRACE(tabela.nome + "." + coluna);
      auto it = catalogo.find({tabela.nome, coluna});
      // ASSERT leaves the whole test at the first missing column, so later tables are not reported
      // until that column is added.
      ASSERT_NE(it, catalogo.end()) << "coluna ausente";
      EXPECT_EQ(it->second, NomeTipo(tipo));
    }
}

// A restore refuses a backup whose table lacks a column of the database, so the
// database must hold nothing beyond the model (no stray column, no extra table).
TEST(Esquema, NoTableOrColumnOutsideTheModel) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  std::set<std::pair<std::string, std::string>> modelo;
  for (const auto& tabela : Modelo())
    for (const auto& c : tabela.colunas) EXPECT_TRUE(modelo.insert({tabela.nome, c.first}).second) << c.first;
  // Every user column the engine reports must be in the model. A stray table shows up here through
  // its columns.
  for (const auto& [chave, tipo] : TiposNoCatalogo(db.Sessao()))
    EXPECT_TRUE(modelo.count(chave)) << chave.first << "." << chave.second << " fora do modelo";
}

// The inscription has fourteen digits, above the 32-bit integer range, so it round-trips only in a
// BIGINT column.
TEST(Esquema, AFourteenDigitInscriptionReadsBackWithoutLoss) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  db.Executar(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) "
      "VALUES (1, 99876543000195, 'E')");
  // The filter repeats the literal, so the row is found only if the stored value equals it
  // exactly.
  auto r = db.Sessao().AbrirConsulta("SELECT NU_INSCRICAO FROM ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = 99876543000195");
  ASSERT_FALSE(r->Vazio());
  EXPECT_EQ(r->Campo("NU_INSCRICAO").AsInt64(), 99876543000195LL);
  // Reading the value as text as well checks that it comes back as plain digits, with no decimal
  // point or exponent.
  EXPECT_EQ(r->Campo("NU_INSCRICAO").AsString(), "99876543000195");
}

// Each value is read both through AsFloat and through a text cast. The double comparison alone
// could hide a rounding that the text would show.
TEST(Esquema, AmountsKeepTwoDecimalsAndFactorsNineWithoutRounding) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  // Category 99 keeps the query below away from the delivered rows of the real categories, which
  // share this table.
  db.Executar(
      "INSERT INTO ZQMTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
      "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) "
      "VALUES (99, 2024, 1, 1.123456789, 1234.5, 0.07)");
  // 0.000000001 is the smallest step a nine-decimal factor holds, and 12345.987654321 fills all
  // nine decimals.
  db.Executar(
      "INSERT INTO ZQMTBT18_INDICE_PRORATA (IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) "
      "VALUES (0.000000001, 12345.987654321, 2)");
  auto r = db.Sessao().AbrirConsulta(
      "SELECT PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO, "
      "       CAST(PC_ALIQUOTA AS VARCHAR(30)) AS PC_TEXTO, CAST(VR_REMUNERACAO_MINIMA AS VARCHAR(30)) AS VR_TEXTO "
      "FROM ZQMTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = 99");
  ASSERT_FALSE(r->Vazio());
  // AsFloat returns a double, so EXPECT_DOUBLE_EQ, which allows a few units in the last place,
  // stands in for exact equality.
  EXPECT_DOUBLE_EQ(r->Campo("PC_ALIQUOTA").AsFloat(), 1.123456789);
  // The text casts show the stored scale. The factor keeps all nine decimals, and 1234.5 comes
  // back padded to two, "1234.50", with nothing rounded away.
  EXPECT_EQ(r->Campo("PC_TEXTO").AsString(), "1.123456789");
  EXPECT_DOUBLE_EQ(r->Campo("VR_REMUNERACAO_MINIMA").AsFloat(), 1234.5);
  EXPECT_EQ(r->Campo("VR_TEXTO").AsString(), "1234.50");
  EXPECT_DOUBLE_EQ(r->Campo("VR_SALDO_RESCISORIO_MINIMO").AsFloat(), 0.07);

  // The prorata table is delivered empty (ReferenceTablesAreDelivered), so this unfiltered query
  // reads only the row inserted above.
  auto p = db.Sessao().AbrirConsulta("SELECT IN_ATRASO_MES, IN_ATRASO_1_MES FROM ZQMTBT18_INDICE_PRORATA");
  EXPECT_DOUBLE_EQ(p->Campo("IN_ATRASO_MES").AsFloat(), 0.000000001);
  EXPECT_DOUBLE_EQ(p->Campo("IN_ATRASO_1_MES").AsFloat(), 12345.987654321);
}

// 'JOÃO AÇAÍ' has nine characters, three of them accented. Written in UTF-8, those three take two
// bytes each, giving twelve bytes; WIN1252 stores one byte each, giving nine.
TEST(Esquema, AccentedTextIsStoredInWin1252AndReadsBackTheSame) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  db.Executar("INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOÃO AÇAÍ')");
  auto r = db.Sessao().AbrirConsulta(
      "SELECT NO_EMPREGADO, OCTET_LENGTH(NO_EMPREGADO) AS BYTES, CHAR_LENGTH(NO_EMPREGADO) AS LETRAS "
      "FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = 12345678919");
  ASSERT_FALSE(r->Vazio());
  // Reading back through the session gives the same text the statement wrote, accents included.
  EXPECT_EQ(r->Campo("NO_EMPREGADO").AsString(), "JOÃO AÇAÍ");
  // One byte per letter: the column holds WIN1252, not UTF-8.
  EXPECT_EQ(r->Campo("BYTES").AsInteger(), 9);
  // CHAR_LENGTH also counts nine, so each stored byte is one whole character.
  EXPECT_EQ(r->Campo("LETRAS").AsInteger(), 9);
}

// A NULL date must stay NULL and read as DataNula through AsData, not as some default day.
TEST(Esquema, ANullDateReadsBackNull) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  db.Executar("INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, DT_NASCIMENTO) VALUES (12345678919, NULL)");
  // The send date is left NULL, while the generation timestamp carries milliseconds (123) for the
  // checks below.
  db.Executar(
      "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, DT_ENVIO_PROTOCOLO, DT_GERACAO_ARQUIVO) "
      "VALUES ('202403151030450001234567890123', NULL, '2024-03-15 10:30:45.123')");
  // Data tables are delivered empty, so the row just inserted is the only one and no filter is
  // needed.
  auto r = db.Sessao().AbrirConsulta("SELECT DT_NASCIMENTO FROM ZQMTBG03_EMPREGADO");
  EXPECT_TRUE(r->Campo("DT_NASCIMENTO").IsNull());
  EXPECT_EQ(r->Campo("DT_NASCIMENTO").AsData(), DataNula);
  auto a = db.Sessao().AbrirConsulta(
      "SELECT DT_ENVIO_PROTOCOLO, DT_GERACAO_ARQUIVO, "
      "       EXTRACT(MILLISECOND FROM DT_GERACAO_ARQUIVO) AS MS FROM ZQMTBG13_ARQUIVO");
  EXPECT_TRUE(a->Campo("DT_ENVIO_PROTOCOLO").IsNull());
  // AsString formats the timestamp as day/month/year with seconds and drops the milliseconds,
  // which EXTRACT still finds stored.
  EXPECT_EQ(a->Campo("DT_GERACAO_ARQUIVO").AsString(), "15/03/2024 10:30:45");
  EXPECT_EQ(a->Campo("MS").AsInteger(), 123);  // the generated-files screen shows milliseconds
}

// Both tables number their rows on their own. The inserts leave NU_ENVIO_EMPRESA out and the
// database fills it in.
TEST(Esquema, TheDatabaseNumbersEmployerAndWorkerSubmissions) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  for (const char* tabela : {"ZQMTBG15_ENVIO_EMPRESA", "ZQMTBG16_ENVIO_EMPREGADO"}) {
    SCOPED_TRACE(tabela);
    // The inscription type also goes in as text, '1', into a SMALLINT column.
    const std::string insere = std::string("INSERT INTO ") + tabela +
                               " (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO) "
                               "VALUES ('202403151030450001234567890123', '1', '00012345000195')";
    // The same statement runs twice and both runs must succeed, so the two rows differ only in the
    // number the database assigned.
    db.Executar(insere);
    db.Executar(insere);
    auto r = db.Sessao().AbrirConsulta(std::string("SELECT NU_ENVIO_EMPRESA, NU_INSCRICAO_ENVIO FROM ") + tabela +
                                       " ORDER BY NU_ENVIO_EMPRESA");
    ASSERT_EQ(r->QuantidadeRegistros(), 2);
    EXPECT_FALSE(r->Campo("NU_ENVIO_EMPRESA").IsNull());
    const int64_t primeiro = r->Campo("NU_ENVIO_EMPRESA").AsInt64();
    // '00012345000195' arrives as quoted text with leading zeros and is stored in the BIGINT
    // column as 12345000195.
    EXPECT_EQ(r->Campo("NU_INSCRICAO_ENVIO").AsInt64(), 12345000195LL);  // quoted digits become the number
    r->Proximo();
    // In ascending order, the second row has a larger number than the first, so the numbering
    // grows.
    EXPECT_GT(r->Campo("NU_ENVIO_EMPRESA").AsInt64(), primeiro);
  }
}

TEST(Esquema, GeneratorsAdvanceAsTheInsertsReadThem) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  // Inconsistencies take their number inside the INSERT.
  for (int i = 0; i < 2; ++i)
    db.Executar(
        "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, CO_REGISTRO) "
        "VALUES (GEN_ID(GEN_ZQMTBG18_ARQUIVO_ID, 1), 385, 1, '')");
  // Inside each INSERT, GEN_ID(..., 1) advances the generator by one and returns the new value, so
  // the two rows get consecutive numbers.
  auto r = db.Sessao().AbrirConsulta(
      "SELECT NU_INCONSISTENCIA, CO_REGISTRO FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO ORDER BY NU_INCONSISTENCIA");
  ASSERT_EQ(r->QuantidadeRegistros(), 2);
  const int64_t primeiro = r->Campo("NU_INCONSISTENCIA").AsInt64();
  EXPECT_GT(primeiro, 0);
  // The engine keeps '' apart from NULL, so an empty record type is stored as an empty text.
  EXPECT_FALSE(r->Campo("CO_REGISTRO").IsNull());  // an empty record type stays an empty text
  r->Proximo();
  // primeiro + 1 holds because nothing else in this test draws from the generator between the two
  // inserts.
  EXPECT_EQ(r->Campo("NU_INCONSISTENCIA").AsInt64(), primeiro + 1);

  // The identification-key import draws its identifier from the responsible table:
  // no row while the table is empty, then a positive, growing number.
  const std::string seq = "select GEN_ID(S_ZQMTBG19_RESPONSAVEL_HMLGO, 1) AS SEQ  FROM ZQMTBG19_RESPONSAVEL_HMLGO";
  // GEN_ID in the select list is evaluated once per row of the table. With no rows, the query
  // returns nothing and leaves the generator untouched.
  EXPECT_TRUE(db.Sessao().AbrirConsulta(seq)->Vazio());
  db.Executar("INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('0')");
  auto s1 = db.Sessao().AbrirConsulta(seq);
  ASSERT_FALSE(s1->Vazio());
  // With one row in the table, the query advances the generator once and returns that value.
  const int64_t n1 = s1->Campo("SEQ").AsInt64();
  EXPECT_GT(n1, 0);
  db.Executar("INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('" + std::to_string(n1) +
              "')");
  // The table now has two rows, so the query advances the generator twice. The first row read
  // still holds a value above n1.
  EXPECT_GT(db.Sessao().AbrirConsulta(seq)->Campo("SEQ").AsInt64(), n1);
}

// What the modules write must be accepted; true duplicates must be refused.
TEST(Esquema, KeysAcceptWhatTheModulesStore) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  // The five link-key values shared by the statements below, in the order of the key columns.
  const std::string chave = "1, 12345678000195, 12345678919, 1, '2020-01-02'";
  // The statements come in pairs. Each second statement must be accepted after its first, so each
  // pair shows two rows that a module stores, that look alike, and that must both be kept.
  const std::vector<std::string> aceitos = {
      // Two payroll-loan contracts of one link.
      "INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) VALUES (" +
          chave + ", '00001', 'A-1', '2023-01-01')",
      "INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) VALUES (" +
          chave + ", '00001', 'A-2', '2023-02-01')",
      // Two accounts of one link that the bank did not locate (number 0).
      "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO) VALUES (" +
          chave + ", 0, 3)",
      "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO) VALUES (" +
          chave + ", 0, 3)",
      // A resend request with two guides of one employer.
      "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
      "CO_BARRAS_ENVIO_EMPRESA) VALUES ('1', 1, 12345678000195, '858100000000')",
      "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
      "CO_BARRAS_ENVIO_EMPRESA) VALUES ('1', 1, 12345678000195, '858200000000')",
      // Employer guides without a bar code.
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) VALUES (NULL, '1')",
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) VALUES (NULL, '1')",
      // A link of a category without admission date, next to a dated one.
      "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO) VALUES (1, 12345678000195, 12345678919, 2, NULL)",
      "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO) VALUES (1, 12345678000195, 12345678919, 2, '2020-01-02')",
      // Employer lines of an occurrence file with an empty line number.
      "INSERT INTO ZQMTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA) VALUES ('0', NULL)",
      "INSERT INTO ZQMTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA) VALUES ('0', NULL)",
      // The inconsistency record type arrives as quoted text.
      "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, CO_REGISTRO) VALUES (1, '02')",
  };
  // All statements run in order against one database, so the second row of each pair meets the
  // first. EXPECT_NO_THROW keeps going after a failure, so every statement is reported.
  for (const auto& sql : aceitos) {
    SCOPED_TRACE(sql);
    EXPECT_NO_THROW(db.Executar(sql));
  }
}

TEST(Esquema, KeysRefuseDuplicates) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  // Each statement runs twice in a row below: the first run must be accepted and the second
  // refused as a duplicate.
  const std::vector<std::string> duplicados = {
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO) VALUES (1, 12345678000195)",
      "INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS) VALUES (12345678919)",
      "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO) VALUES (1, 12345678000195, 12345678919, 1, '2020-01-02')",
      // Two undated links of one worker, employer and category are the same link.
      "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO) VALUES (1, 12345678000195, 12345678919, 2, NULL)",
      "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO) VALUES (1, 12345678000195, 12345678919, 1, '2020-01-02')",
      "INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) "
      "VALUES (1, 12345678000195, 12345678919, 1, '2020-01-02', 1, 2021, 5)",
      "INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO) "
      "VALUES (1, 12345678000195, 12345678919, 1, '2020-01-02', '00001', 'A-1')",
      "INSERT INTO ZQMTBG30_REPOSICAO_VAGA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_REPOSICAO_VAGA) VALUES (1, 12345678000195, 12345678919, 1, '2020-01-02', 1)",
      "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('202403151030450001234567890123')",
      "INSERT INTO ZQMTBG14_OCORRENCIA_GUIA (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA) VALUES ('1', 1)",
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) VALUES ('858200000000', '1')",
      "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA) "
      "VALUES ('858200000000', 12345678919, '2020-01-02', 1)",
      "INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('0')",
  };
  // The rows these statements leave stay in the database. The check after the loop relies on the
  // guide with bar code '858200000000' for file '1' inserted here.
  for (const auto& sql : duplicados) {
    SCOPED_TRACE(sql);
    // The first run must succeed, so a statement that fails for another reason, such as a missing
    // column, is reported before the duplicate run is judged.
    EXPECT_NO_THROW(db.Executar(sql));
    // EBancoDados is what Executar throws when the engine refuses the row.
    EXPECT_THROW(db.Executar(sql), EBancoDados);
  }
  // A guide's bar code belongs to one file only.
  EXPECT_THROW(db.Executar("INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) "
                           "VALUES ('858200000000', '2')"),
               EBancoDados);
}

// Reference tables need at least a minimum number of rows, not an exact count, so extending the
// delivered data keeps the test passing.
TEST(Esquema, ReferenceTablesAreDelivered) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  struct Caso {
    const char* tabela;
    int minimo;  // rows at least
  };
  // Each case pairs a reference table with the fewest rows it may hold.
  const Caso preenchidas[] = {
      {"ZQMTBT01_FPAS", 20},
      {"ZQMTBT02_TIPO_OPCAO_SIMPLES", 6},
      {"ZQMTBT03_ATIVIDADE_CNAE_NIVEL_5", 1300},
      {"ZQMTBT04_CATEGORIA_EMPREGADO", 20},
      {"ZQMTBT05_OCUPACAO_NIVEL_4", 2600},
      {"ZQMTBT06_MOTIVO_SAQUE", 10},
      {"ZQMTBT07_TIPO_MOVIMENTACAO", 40},
      {"ZQMTBT08_UNIDADE_FEDERACAO", 27},
      {"ZQMTBT09_TIPO_GRAU_INSTRUCAO", 11},
      {"ZQMTBT12_TIPO_ARQUIVO", 4},
      {"ZQMTBT14_ALIQUOTA_CALCULO_DPSTO", 7},
      {"ZQMTBT19_TPO_STCO_CONTA_EMPRESA", 4},
      {"ZQMTBT22_PARAMETRO_SISTEMA", 1},
      {"ZQMTBT23_SAQUE_MVMNO_CATEGORIA", 10},
      {"ZQMTBT24_INSTITUICAO_CNSGTRA", 50},
  };
  // Each table is checked on its own, and the failing table is named in the message.
  for (const auto& c : preenchidas) EXPECT_GE(db.Contar(c.tabela), c.minimo) << c.tabela;
  // The business-day calendar is delivered (1998 to 2035); an index edition comes
  // from the bank's archive (or the sample edition a new program folder gets).
  EXPECT_GE(db.Contar("ZQMTBT15_DIA_UTIL"), 9000);
  // The three index tables must be empty in the delivered database; their editions are loaded into
  // it later.
  for (const char* t : {"ZQMTBT16_INDICE_GUIA_RESCISORIA", "ZQMTBT17_INDICE_SIMPLIFICADO", "ZQMTBT18_INDICE_PRORATA"})
    EXPECT_EQ(db.Contar(t), 0) << t;
  // No data table holds a row in the delivered database.
  for (const auto& tabela : Modelo()) {
    // rfind with position 0 matches only at the very start, so only names beginning with "ZQMTBG"
    // are checked; the ZQMTBT reference tables are skipped.
    if (tabela.nome.rfind("ZQMTBG", 0) == 0) {
      EXPECT_EQ(db.Contar(tabela.nome), 0) << tabela.nome;
    }
  }
}

// Codes the rules compare literally must be present exactly as they compare them.
TEST(Esquema, CodesTheRulesLookFor) {
  // Each entry is a table and its filter, passed to Contar as one text, plus the exact count it
  // must give. The rules compare these codes as literals, so text codes must keep their leading
  // zeros and their width.
  teste::TBancoTeste db(teste::NomeTesteAtual());
  const std::pair<const char*, int> presentes[] = {
      {"ZQMTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = 'I6'", 1},  // left out of the choice list only
      {"ZQMTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO IN ('I1', 'I2', 'I3', 'I4', 'I5', 'L', 'H', 'J')", 8},
      {"ZQMTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '005121'", 1},  // the CBO of category 6
      {"ZQMTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '010105'", 1},  // codes keep their leading zeros
      {"ZQMTBT06_MOTIVO_SAQUE WHERE CO_SAQUE IN ('01', '07')", 2},
      {"ZQMTBT06_MOTIVO_SAQUE WHERE CHAR_LENGTH(CO_SAQUE) <> 2", 0},  // the worker form keeps two characters
      {"ZQMTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA BETWEEN 1 AND 7", 7},
      {"ZQMTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA BETWEEN 11 AND 26", 16},
      {"ZQMTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE IN (111301, 9900800, 8888888)", 3},
      {"ZQMTBT01_FPAS WHERE NU_INSS IN (582, 604, 639, 868)", 4},
      {"ZQMTBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES BETWEEN 1 AND 6", 6},
      {"ZQMTBT08_UNIDADE_FEDERACAO WHERE SG_UF IN ('DF', 'SP', 'TO')", 3},
      {"ZQMTBT09_TIPO_GRAU_INSTRUCAO WHERE NU_GRAU_INSTRUCAO = '01'", 1},  // the insert writes the code quoted
      {"ZQMTBT12_TIPO_ARQUIVO WHERE NU_ARQUIVO IN (3, 6, 7, 9)", 4},
      {"ZQMTBT19_TPO_STCO_CONTA_EMPRESA WHERE NU_SITUACAO_CONTA_EMPRESA BETWEEN 0 AND 3", 4},
      {"ZQMTBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '00001'", 1},
      {"ZQMTBT24_INSTITUICAO_CNSGTRA WHERE CHAR_LENGTH(CO_INSTITUICAO_CNSGTRA) <> 5", 0},
  };
  // Because the count is exact, a code present twice is caught as surely as a missing one.
  for (const auto& [filtro, esperado] : presentes) EXPECT_EQ(db.Contar(filtro), esperado) << filtro;
}

// Texto returns the first column of the single result row, or "<nenhuma linha>" when there is
// none.
TEST(Esquema, OnlyCategory5HasNoWorkCard) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  // LIST joins the categories of every row marked 'N' into one text, so "5" means exactly one
  // category, 5, is marked 'N'. The next check rejects any mark other than 'S' or 'N', NULL
  // included.
  EXPECT_EQ(Texto(db, "SELECT LIST(NU_CATEGORIA) FROM ZQMTBT04_CATEGORIA_EMPREGADO WHERE IC_CTPS = 'N'"), "5");
  EXPECT_EQ(db.Contar("ZQMTBT04_CATEGORIA_EMPREGADO WHERE IC_CTPS IS NULL OR IC_CTPS NOT IN ('S', 'N')"), 0);
}

// FIRST 1 with descending dates reads the version of the newest row.
TEST(Esquema, TheLatestVersionIsTheSystems) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  EXPECT_EQ(Texto(db,
                  "SELECT FIRST 1 CO_VERSAO_SISTEMA FROM ZQMTBT22_PARAMETRO_SISTEMA "
                  "ORDER BY DT_VERSAO_SISTEMA DESC"),
            "3.3.15");
  // The derived table lists each date used by more than one row. It must be empty, so the newest
  // row is never tied and the check above has one answer.
  EXPECT_EQ(db.Contar("(SELECT DT_VERSAO_SISTEMA FROM ZQMTBT22_PARAMETRO_SISTEMA GROUP BY 1 HAVING COUNT(*) > 1)"), 0);
}

// The aliquot a category's deposit uses at a competence: the row with the latest
// competence not after it.
TEST(Esquema, AliquotOfTheCategoryAtTheCompetence) {
  // After the loop, each row's minimum must be the smallest amount whose truncated deposit reaches
  // 1. TRUNC(minimum * rate) must be at least 1, while one cent less must truncate below 1. With a
  // rate of 8, only 0.13 passes: 0.13*8 = 1.04 truncates to 1, and 0.12*8 = 0.96 truncates to 0.
  teste::TBancoTeste db(teste::NomeTesteAtual());
  struct Caso {
    int categoria;
    const char* competencia;  // YYYYMM
    const char* aliquota;     // "" when no row applies
  };
  // Cases are (category, YYYYMM, rate). Category 4 finds "2" at 200301 and "8" at 200302, so a row
  // starting at 2003/02 exists. Category 1 finds a row at 196701 and none at 196612. Categories 11
  // and 26 find no row at all.
  const Caso casos[] = {
      {1, "196701", "8"}, {1, "202403", "8"}, {1, "196612", ""},  {4, "199712", ""},  {4, "199801", "2"},
      {4, "200301", "2"}, {4, "200302", "8"}, {6, "200002", ""},  {6, "200003", "8"}, {7, "200012", "2"},
      {7, "202403", "2"}, {5, "198106", "8"}, {11, "202403", ""}, {26, "202403", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.categoria) + " em " + c.competencia);
    // A row's competence is year*100+month, so 2003 and 2 give 200302, compared with the asked
    // YYYYMM. The descending order with FIRST 1 picks the latest row not after it. The double CAST
    // turns a rate stored with nine decimals into bare digits such as "8".
    auto r = db.Sessao().AbrirConsulta(
        "SELECT FIRST 1 CAST(CAST(PC_ALIQUOTA AS INTEGER) AS VARCHAR(5)) AS PC "
        "FROM ZQMTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = " +
        std::to_string(c.categoria) + " AND AA_COMPETENCIA_ALIQUOTA * 100 + MM_COMPETENCIA_ALIQUOTA <= " +
        c.competencia + " ORDER BY AA_COMPETENCIA_ALIQUOTA DESC, MM_COMPETENCIA_ALIQUOTA DESC");
    // An empty result means no row applies, and it compares as "".
    EXPECT_EQ(r->Vazio() ? "" : r->Campo("PC").AsString(), c.aliquota);
  }
  // The minimums refuse only amounts whose deposit would truncate to zero.
  EXPECT_EQ(db.Contar("ZQMTBT14_ALIQUOTA_CALCULO_DPSTO WHERE "
                      "TRUNC(VR_REMUNERACAO_MINIMA * PC_ALIQUOTA) < 1 OR "
                      "TRUNC((VR_REMUNERACAO_MINIMA - 0.01) * PC_ALIQUOTA) >= 1"),
            0);
}

// Allowed withdrawal / movement / category combinations against the link rules:
// I4 only for category 6, never I1 for category 6, I5 and I6 only with code 07,
// I6 only for category 4.
TEST(Esquema, WithdrawalMovementAndCategoryCombinations) {
  // Each case is one triple of withdrawal, movement and category, looked up as a row of the
  // combination table.
  teste::TBancoTeste db(teste::NomeTesteAtual());
  struct Caso {
    const char* saque;
    const char* movimentacao;
    int categoria;
    bool permitida;
  };
  // {"01","I4",1} refused and {"01","I1",6} refused tie I4 to category 6 from both sides.
  // {"07","I6",4} allowed and {"07","I6",1} refused tie I6 to category 4.
  const Caso casos[] = {
      {"01", "I1", 1, true},  {"01", "I4", 6, true},   {"01", "I1", 6, false}, {"01", "I4", 1, false},
      {"02", "I2", 1, true},  {"04", "I3", 1, true},   {"04", "I3", 4, true},  {"07", "I5", 1, true},
      {"01", "I5", 1, false}, {"07", "I6", 4, true},   {"07", "I6", 1, false}, {"03", "L", 1, true},
      {"01", "I1", 2, false}, {"01", "I1", 11, false},
  };
  // An allowed triple must appear exactly once, and a refused one not at all.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.saque) + "/" + c.movimentacao + "/" + std::to_string(c.categoria));
    EXPECT_EQ(
        db.Contar(std::string("ZQMTBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_SAQUE = '") + c.saque +
                  "' AND CO_MOVIMENTACAO = '" + c.movimentacao + "' AND NU_CATEGORIA = " + std::to_string(c.categoria)),
        c.permitida ? 1 : 0);
  }
  // Every combination names codes of the reference tables.
  EXPECT_EQ(
      db.Contar("ZQMTBT23_SAQUE_MVMNO_CATEGORIA C WHERE "
                "NOT EXISTS (SELECT 1 FROM ZQMTBT06_MOTIVO_SAQUE S WHERE S.CO_SAQUE = C.CO_SAQUE) OR "
                "NOT EXISTS (SELECT 1 FROM ZQMTBT07_TIPO_MOVIMENTACAO M WHERE M.CO_MOVIMENTACAO = C.CO_MOVIMENTACAO) "
                "OR NOT EXISTS (SELECT 1 FROM ZQMTBT04_CATEGORIA_EMPREGADO K WHERE K.NU_CATEGORIA = C.NU_CATEGORIA)"),
      0);
  // The cases above sample a few triples. These two counts check the I4 rule and the I5/I6 rule
  // over every row of the table.
  EXPECT_EQ(db.Contar("ZQMTBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_MOVIMENTACAO = 'I4' AND NU_CATEGORIA <> 6"), 0);
  // Any I5 or I6 row whose withdrawal code is not '07' is counted, whatever its category.
  EXPECT_EQ(db.Contar("ZQMTBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_MOVIMENTACAO IN ('I5', 'I6') AND CO_SAQUE <> '07'"), 0);
}
