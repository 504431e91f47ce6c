#include "maintenance/Backup.h"

#include <fstream>
#include <functional>
#include <memory>

#include "base/Texto.h"
#include "maintenance/LinhaInsercao.h"
#include "persistence/ComandoSQL.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

// Column kinds of the catalogue (RDB$FIELDS.RDB$FIELD_TYPE).
enum TipoCatalogo : int {
  Smallint = 7,
  Integer = 8,
  Float = 10,
  DFloat = 11,
  Date = 12,
  Time = 13,
  Char = 14,
  Bigint = 16,
  Boolean = 23,
  Double = 27,
  Timestamp = 35,
  Varchar = 37,
  Cstring = 40,
  Blob = 261,
};

using TConsulta = std::function<PResultado(const std::string&)>;

// The dumped columns of a table, in their order: computed, blob and array
// columns are left out; a column of a kind the dump does not know raises.
std::vector<TColuna> ColunasDespejadas(const TConsulta& consultar, const std::string& tabela) {
  auto r = consultar(
      "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, COALESCE(F.RDB$FIELD_SCALE, 0) AS ESCALA, "
      "CASE WHEN F.RDB$COMPUTED_BLR IS NULL THEN 0 ELSE 1 END AS CALCULADA, "
      "COALESCE(F.RDB$DIMENSIONS, 0) AS DIMENSOES "
      "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
      "WHERE RF.RDB$RELATION_NAME = " +
      TUtilitarios::SQLTexto(tabela) + " ORDER BY RF.RDB$FIELD_POSITION");
  if (r->Vazio()) throw std::runtime_error("Tabela " + tabela + " não encontrada");
  std::vector<TColuna> colunas;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    if (r->Campo("CALCULADA").AsInteger() != 0 || r->Campo("DIMENSOES").AsInteger() != 0) continue;
    TColuna c;
    c.nome = r->Campo("NOME").AsString();
    const int escala = r->Campo("ESCALA").AsInteger();
    switch (r->Campo("TIPO").AsInteger()) {
      case Smallint:
      case Integer:
      case Bigint:
        c.tipo = escala < 0 ? TipoColuna::Decimal : TipoColuna::Inteiro;
        c.escala = -escala;
        break;
      case Float:
      case DFloat:
      case Double:
        c.tipo = TipoColuna::Real;
        break;
      case Date:
        c.tipo = TipoColuna::Data;
        break;
      case Time:
        c.tipo = TipoColuna::Hora;
        break;
      case Timestamp:
        c.tipo = TipoColuna::DataHora;
        break;
      case Boolean:
        c.tipo = TipoColuna::Booleano;
        break;
      case Char:
      case Varchar:
      case Cstring:
        c.tipo = TipoColuna::Texto;
        break;
      case Blob:
        continue;
      default:
        throw std::runtime_error("Tipo da coluna " + tabela + "." + c.nome + " não suportado");
    }
    colunas.push_back(std::move(c));
  }
  return colunas;
}

// The SELECT of the dumped columns. A decimal comes as the engine's own text of
// its value, so that no digit goes through a double.
std::string ConsultaLinhas(const std::string& tabela, const std::vector<TColuna>& colunas, const std::string& filtro) {
  std::string sql = "SELECT ";
  for (size_t i = 0; i < colunas.size(); ++i) {
    const std::string nome = "\"" + colunas[i].nome + "\"";
    if (i) sql += ", ";
    sql += colunas[i].tipo == TipoColuna::Decimal ? "CAST(" + nome + " AS VARCHAR(40)) AS " + nome : nome;
  }
  sql += " FROM " + tabela;
  if (!texto::Aparar(filtro).empty()) sql += " WHERE " + filtro;
  return sql;
}

// Writes the lines (UTF-8) in Windows-1252, each ending in CR LF.
bool GravarLinhas(const fs::path& arquivo, const std::vector<std::string>& linhas) {
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  for (const auto& l : linhas) {
    if (!saida) break;
    saida << texto::Utf8ParaWin1252(l) << "\r\n";
  }
  saida.close();
  return !saida.fail();
}

}  // namespace

const std::vector<std::string>& TBackup::TabelasSistema() {
  static const std::vector<std::string> tabelas = {
      "ZQMTBG02_EMPRESA",
      "ZQMTBG01_ABERTURA_RECOLHIMENTO",
      "ZQMTBG03_EMPREGADO",
      "ZQMTBG04_VINCULO_EMPREGATICIO",
      "ZQMTBG06_INFORMACAO_RESCISAO",
      "ZQMTBG05_ALTERACAO_CADASTRAL",
      "ZQMTBG07_COMPLEMENTO_SALDO",
      "ZQMTBG10_CONTA_EMPREGADO_VELK",
      "ZQMTBG13_ARQUIVO",
      "ZQMTBG08_GUIA_TOTALIZADORA",
      "ZQMTBG09_GUIA_INDIVIDUAL",
      "ZQMTBG15_ENVIO_EMPRESA",
      "ZQMTBG16_ENVIO_EMPREGADO",
      "ZQMTBG14_OCORRENCIA_GUIA",
      "ZQMTBG18_INCONSISTENCIA_ARQUIVO",
      "ZQMTBT15_DIA_UTIL",
      "ZQMTBT16_INDICE_GUIA_RESCISORIA",
      "ZQMTBT17_INDICE_SIMPLIFICADO",
      "ZQMTBT18_INDICE_PRORATA",
      "ZQMTBG22_EMPREGADO_CNSGTRA",
      "ZQMTBG30_REPOSICAO_VAGA",
      "ZQMTBG19_RESPONSAVEL_HMLGO",
      "ZQMTBG20_EMPRESA_HMLGO",
      "ZQMTBG21_EMPREGADO_HMLGO",
  };
  return tabelas;
}

TBackup::TBackup(TIbxUtils& sessao) : sessao_(sessao), tabelas_(TabelasSistema()) {}

TBackup::TBackup(TIbxUtils& sessao, std::string tabela, std::string filtro)
    : sessao_(sessao), tabelas_{std::move(tabela)}, filtro_(std::move(filtro)) {}

bool TBackup::Despejar(const fs::path& pasta) {
  erros_.clear();
  std::error_code ec;
  if (!fs::is_directory(pasta, ec)) {
    erros_.push_back("Diretório não exite.");
    return false;
  }

  // Without a transaction of the caller, every query of the dump sees one and the
  // same state of the database.
  std::unique_ptr<TComandoSQL> propria;
  if (!sessao_.EmTransacao()) {
    propria = std::make_unique<TComandoSQL>(sessao_);
    propria->IniciarTransacao();
  }
  const TConsulta consultar = [&](const std::string& sql) {
    return propria ? sessao_.AbrirConsulta(sql, *propria) : sessao_.AbrirConsulta(sql);
  };

  try {
    if (!GravarLinhas(pasta / ArquivoVersao, {TUtilitarios(sessao_).VersaoSistema(true)}))
      erros_.push_back("Erro ao criar arquivo de versão");
  } catch (const std::exception& e) {
    erros_.push_back(std::string("Erro ao criar arquivo de versão: ") + e.what());
  }
  if (!erros_.empty()) return false;

  for (const auto& tabela : tabelas_) {
    try {
      const auto colunas = ColunasDespejadas(consultar, tabela);
      auto r = consultar(ConsultaLinhas(tabela, colunas, filtro_));
      const TLinhaInsercao insercao(tabela, colunas);
      std::vector<std::string> linhas;
      linhas.reserve(static_cast<size_t>(r->QuantidadeRegistros()));
      for (r->Primeiro(); !r->Fim(); r->Proximo()) linhas.push_back(insercao.Linha(*r));
      r.reset();
      if (!GravarLinhas(pasta / ArquivoTabela(tabela), linhas))
        erros_.push_back("Erro ao gravar o arquivo " + (pasta / ArquivoTabela(tabela)).string());
    } catch (const std::exception& e) {
      erros_.push_back("Erro ao ler a tabela " + tabela + ": " + e.what());
    }
  }

  if (propria) {
    try {
      propria->ConfirmarTransacao();
    } catch (...) {  // nothing was written through it; its end changes nothing
    }
  }
  return erros_.empty();
}

}  // namespace tuvo
