/*
 * Brings an older database up to date when Atualizar runs. For each unique index of IndicesUnicos
 * that RDB$INDICES lacks, ReconciliarUnicos first leaves at most one opening row and one
 * responsible row, in a transaction of its own, and then the index is created. Afterwards the two
 * message catalogue tables receive those rows of their delivered TSV files whose key they lack. A
 * step that throws is rolled back and recorded in TResultado::falhas, the loop goes on with the
 * next index, and the catalogue step still runs.
 */
#include "domain/AtualizacaoBanco.h"

#include <map>
#include <set>
#include <utility>

#include "base/Texto.h"
#include "persistence/EBancoDados.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace fs = std::filesystem;

namespace tuvo {

using U = TUtilitarios;

namespace {

// The name is quoted by SQLTexto. Any row found means the index is there, and its creation is
// skipped.
bool IndiceExiste(TIbxUtils& s, const std::string& nome) {
  return !s.AbrirConsulta("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = " + U::SQLTexto(nome))->Vazio();
}

// The delivered rows of a catalogue table that the database lacks, inserted;
// answers how many. `chaves` are the columns that identify a row.
int IncluirFaltantes(TIbxUtils& s, const std::string& tabela, const fs::path& arquivo,
                     const std::vector<std::string>& chaves) {
  // The error_code overload keeps a missing or unreadable path from throwing, so a folder without
  // the file just adds nothing.
  std::error_code ec;
  if (!fs::is_regular_file(arquivo, ec)) return 0;
  // Each database key is read as its trimmed columns joined by '|', the same form built for each
  // file row below. For example, message 12 in context AB compares as "12|AB" on both sides.
  std::string listaChaves;
  for (const auto& c : chaves)
    listaChaves += (listaChaves.empty() ? "" : " || '|' || ") + ("TRIM(CAST(" + c + " AS VARCHAR(100)))");
  std::set<std::string> existentes;
  for (auto r = s.AbrirConsulta("SELECT " + listaChaves + " AS CHAVE FROM " + tabela); !r->Fim(); r->Proximo())
    existentes.insert(r->Campo("CHAVE").AsString());

  std::vector<std::string> colunas;
  std::vector<size_t> posicoes;
  std::vector<std::vector<std::optional<std::string>>> faltantes;
  TEsquema::LerTsv(
      arquivo,
      [&](const std::vector<std::string>& nomes) {
        colunas = nomes;
        for (const auto& c : chaves)
          for (size_t i = 0; i < nomes.size(); ++i)
            if (texto::IgualSemCaixa(nomes[i], c)) posicoes.push_back(i);
      },
      [&](const std::vector<std::optional<std::string>>& valores) {
        // When the header lacks one of the key columns, posicoes is short and every row of the
        // file is ignored instead of inserted without a key check.
        if (posicoes.size() != chaves.size()) return;
        // A NULL value counts as an empty text in the key.
        std::string chave;
        for (size_t i = 0; i < posicoes.size(); ++i)
          chave += (i ? "|" : "") + texto::Aparar(valores[posicoes[i]].value_or(""));
        if (!existentes.count(chave)) faltantes.push_back(valores);
      });
  if (faltantes.empty()) return 0;
  // The INSERT lists the header's columns in file order, so each row's values bind position by
  // position.
  std::string sql = "INSERT INTO " + tabela + " (", marcas;
  for (size_t i = 0; i < colunas.size(); ++i) {
    sql += (i ? ", " : "") + colunas[i];
    marcas += i ? ", ?" : "?";
  }
  sql += ") VALUES (" + marcas + ")";
  // All missing rows go in one transaction. On any failure none of them stays, and the exception
  // reaches Atualizar, which records the step.
  s.IniciarTransacao();
  try {
    for (const auto& v : faltantes) s.ExecutarParametros(sql, v);
    s.ConfirmarTransacao();
  } catch (...) {
    if (s.EmTransacao()) s.DesfazerTransacao();
    throw;
  }
  return static_cast<int>(faltantes.size());
}

}  // namespace

// Both keys are computed by expressions. The opening table's index on the constant 0 allows one
// row in the whole table. The company's index gives 0 only to rows in state R or A, so at most one
// of those may exist, while the NULL that other states get does not collide.
const std::vector<TAtualizacaoBanco::TIndiceUnico>& TAtualizacaoBanco::IndicesUnicos() {
  static const std::vector<TIndiceUnico> indices = {
      {"UK_ZQMTBG01_ABERTURA", "ZQMTBG01_ABERTURA_RECOLHIMENTO",
       "CREATE UNIQUE INDEX UK_ZQMTBG01_ABERTURA ON ZQMTBG01_ABERTURA_RECOLHIMENTO COMPUTED BY (0)"},
      {"UK_ZQMTBG02_RESPONSAVEL", "ZQMTBG02_EMPRESA",
       "CREATE UNIQUE INDEX UK_ZQMTBG02_RESPONSAVEL ON ZQMTBG02_EMPRESA\n"
       "  COMPUTED BY (CASE WHEN IC_ESTADO_EMPRESA IN ('R', 'A') THEN 0 END)"},
  };
  return indices;
}

// Example: rows A(1,10) and R(1,20) with opening key (1,10) give 0; with no opening row they give
// 1, the first R. An empty list gives nothing.
std::optional<size_t> TAtualizacaoBanco::EscolherResponsavel(const std::vector<TResponsavelEncontrado>& linhas,
                                                             std::optional<std::pair<int, int64_t>> chaveAbertura) {
  if (chaveAbertura)
    for (size_t i = 0; i < linhas.size(); ++i)
      if (linhas[i].tipo == chaveAbertura->first && linhas[i].inscricao == chaveAbertura->second) return i;
  for (const char* estado : {"R", "A"})
    for (size_t i = 0; i < linhas.size(); ++i)
      if (linhas[i].estado == estado) return i;
  return std::nullopt;
}

bool TAtualizacaoBanco::ReconciliarUnicos(TIbxUtils& s) {
  struct TAbertura {
    int tipo;
    int64_t inscricao;
    std::optional<std::string> pagamento;
  };
  std::vector<TAbertura> aberturas;
  for (auto r =
           s.AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
       !r->Fim(); r->Proximo()) {
    // The payment date is carried as yyyy-mm-dd text, or as NULL, so it can be bound again to the
    // reinserted row.
    std::optional<std::string> pagamento;
    if (!r->Campo("DT_PAGAMENTO").IsNull())
      pagamento = datas::Formatar("yyyy-mm-dd", r->Campo("DT_PAGAMENTO").AsData());
    aberturas.push_back({r->Campo("NU_TIPO_INSO_EMPRA").AsInteger(), r->Campo("NU_INSCRICAO").AsInt64(), pagamento});
  }
  std::vector<TResponsavelEncontrado> responsaveis;
  for (auto r = s.AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA "
                                "WHERE IC_ESTADO_EMPRESA IN ('R', 'A')");
       !r->Fim(); r->Proximo())
    responsaveis.push_back({r->Campo("NU_TIPO_INSO_EMPRA").AsInteger(), r->Campo("NU_INSCRICAO").AsInt64(),
                            texto::Aparar(r->Campo("IC_ESTADO_EMPRESA").AsString())});
  // At most one row in each table leaves nothing to reconcile: nothing is written and the answer
  // is false.
  if (aberturas.size() <= 1 && responsaveis.size() <= 1) return false;

  std::optional<std::pair<int, int64_t>> chaveAbertura;
  if (!aberturas.empty()) chaveAbertura = std::make_pair(aberturas.front().tipo, aberturas.front().inscricao);
  const std::optional<size_t> escolhido = EscolherResponsavel(responsaveis, chaveAbertura);
  // Every responsible row except the chosen one is demoted: an A becomes an employer E, and an R
  // is deleted.
  for (size_t i = 0; i < responsaveis.size(); ++i) {
    if (escolhido && i == *escolhido) continue;
    const TResponsavelEncontrado& r = responsaveis[i];
    const std::vector<std::optional<std::string>> chave{std::to_string(r.tipo), std::to_string(r.inscricao)};
    if (r.estado == "A")
      s.ExecutarParametros(
          "UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ?",
          chave);
    else
      s.ExecutarParametros("DELETE FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ?", chave);
  }
  if (!aberturas.empty()) {
    TAbertura a = aberturas.front();
    // The kept opening row takes the chosen responsible's key; with no responsible it keeps its
    // own.
    if (escolhido) {
      a.tipo = responsaveis[*escolhido].tipo;
      a.inscricao = responsaveis[*escolhido].inscricao;
    }
    // The whole table is emptied and one row is written back, which also drops every further
    // opening row.
    s.ExecutarSQL("DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
    s.ExecutarParametros(
        "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (?, ?, ?)",
        {std::to_string(a.tipo), std::to_string(a.inscricao), a.pagamento});
  }
  return true;
}

TAtualizacaoBanco::TResultado TAtualizacaoBanco::Atualizar(TIbxUtils& s, const fs::path& pastaDb) {
  TResultado r;
  // Rolls back a transaction the failing step left open, ignoring a second failure so that the
  // first reason is the one recorded.
  const auto falhou = [&](const std::string& passo, const std::exception& e) {
    if (s.EmTransacao()) {
      try {
        s.DesfazerTransacao();
      } catch (...) {
      }
    }
    r.falhas.push_back(passo + ": " + e.what());
  };
  for (const TIndiceUnico& indice : IndicesUnicos()) {
    try {
      // Reconciliation runs only while an index is missing; once the index exists, it enforces the
      // rule itself.
      if (IndiceExiste(s, indice.nome)) continue;
      // Rows the key would refuse are resolved first, in their own transaction.
      s.IniciarTransacao();
      // The reconciliation is committed before the CREATE, so the index is built over rows that
      // already satisfy it.
      if (ReconciliarUnicos(s)) r.reconciliou = true;
      s.ConfirmarTransacao();
      s.ExecutarSQL(indice.comando);
      r.indicesCriados.push_back(indice.nome);
    } catch (const std::exception& e) {
      falhou(indice.nome, e);
    }
  }
  // Both catalogue tables share one try block. If the system messages throw, the context messages
  // wait for the next start; if the context messages throw, the count of system messages already
  // inserted stays in the result.
  try {
    r.mensagensIncluidas += IncluirFaltantes(s, "ZQMTBT13_MENSAGEM_SISTEMA",
                                             pastaDb / "ref" / "ZQMTBT13_MENSAGEM_SISTEMA.tsv", {"NU_MENSAGEM"});
    r.mensagensIncluidas +=
        IncluirFaltantes(s, "ZQMTBT13_MENSAGEM_CONTEXTO", pastaDb / "ref" / "ZQMTBT13_MENSAGEM_CONTEXTO.tsv",
                         {"NU_MENSAGEM", "CO_CONTEXTO"});
  } catch (const std::exception& e) {
    falhou("ZQMTBT13", e);
  }
  return r;
}

}  // namespace tuvo
