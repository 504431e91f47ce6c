/*
 * Dumps the system's tables into a password-protected ZIP and restores them from one. Despejar
 * writes a version file and, for each table, one insert line per row in Windows-1252 through
 * TLinhaInsercao; Gerar runs it in a private working folder, packs the files with TArquivoZip and
 * copies the package over the target. Restaurar checks the version, then in one transaction
 * RestaurarNaTransacao empties the tables and inserts each entry's rows through TLeitorInsercoes,
 * reconciling the employer and opening rows, advancing sequences and revalidating links. erros_
 * and contagens_ are reset by each public run, and the flags set during a restore are left for the
 * caller to read.
 */
#include "maintenance/Backup.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include "base/ArquivoSaida.h"
#include "base/Datas.h"
#include "base/PastaTrabalho.h"
#include "base/PontoParada.h"
#include "base/Texto.h"
#include "domain/AtualizacaoBanco.h"
#include "domain/Inconsistencia.h"
#include "domain/Vinculo.h"
#include "files/ArqFolha.h"
#include "maintenance/ArquivoZip.h"
#include "maintenance/LeitorInsercoes.h"
#include "maintenance/LinhaInsercao.h"
#include "persistence/ComandoSQL.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "ui/Progresso.h"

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
  // Columns come in RDB$FIELD_POSITION order, the order the dump writes them, and the table name
  // goes in through SQLTexto as a quoted literal.
  auto r = consultar(
      "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, COALESCE(F.RDB$FIELD_SCALE, 0) AS ESCALA, "
      "CASE WHEN F.RDB$COMPUTED_BLR IS NULL THEN 0 ELSE 1 END AS CALCULADA, "
      "COALESCE(F.RDB$DIMENSIONS, 0) AS DIMENSOES "
      "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
      "WHERE RF.RDB$RELATION_NAME = " +
      TUtilitarios::SQLTexto(tabela) + " ORDER BY RF.RDB$FIELD_POSITION");
  // No row means the catalogue knows no columns under that name, and the table is refused.
  if (r->Vazio()) throw std::runtime_error("Tabela " + tabela + " não encontrada");
  std::vector<TColuna> colunas;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    // Computed and array columns are skipped before their type is read, so an unknown type there
    // never raises.
    if (r->Campo("CALCULADA").AsInteger() != 0 || r->Campo("DIMENSOES").AsInteger() != 0) continue;
    TColuna c;
    c.nome = r->Campo("NOME").AsString();
    const int escala = r->Campo("ESCALA").AsInteger();
    switch (r->Campo("TIPO").AsInteger()) {
      case Smallint:
      case Integer:
      case Bigint:
        // An integer kind with a negative scale is fixed-point: scale -2 on a Bigint gives Decimal
        // with escala 2; scale 0 stays Inteiro with escala 0.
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
        // Inside the switch, continue moves to the next catalogue row, so a blob column never
        // reaches push_back.
        continue;
      default:
        throw std::runtime_error("Tipo da coluna " + tabela + "." + c.nome + " não suportado");
    }
    colunas.push_back(std::move(c));
  }
  return colunas;
}

// The SELECT of the dumped columns (read with exact decimals: no digit goes
// through a double).
std::string ConsultaLinhas(const std::string& tabela, const std::vector<TColuna>& colunas, const std::string& filtro) {
  std::string sql = "SELECT ";
  for (size_t i = 0; i < colunas.size(); ++i) {
    if (i) sql += ", ";
    // Names are quoted as read, keeping their exact case; filtro goes in as raw SQL, and only a
    // blank one means no WHERE.
    sql += "\"" + colunas[i].nome + "\"";
  }
  sql += " FROM " + tabela;
  if (!texto::Aparar(filtro).empty()) sql += " WHERE " + filtro;
  return sql;
}

// Writes the lines (UTF-8) in Windows-1252, each ending in CR LF.
bool GravarLinhas(const fs::path& arquivo, const std::vector<std::string>& linhas) {
  // Writing stops after the first failed insertion; close then flushes, and fail() reports either
  // failure.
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
  contagens_.clear();
  std::error_code ec;
  // Every table is tried even after one fails; errors pile up and the result is true only with
  // none, a cancel's message going first.
  if (!fs::is_directory(pasta, ec)) {
    erros_.push_back("Diretório não exite.");
    return false;
  }

  // Without a transaction of the caller, every query of the dump sees one and the
  // same state of the database.
  std::unique_ptr<TComandoSQL> propria;
  // A transaction of its own only when the session has none; otherwise every query runs in the
  // caller's.
  if (!sessao_.EmTransacao()) {
    propria = std::make_unique<TComandoSQL>(sessao_);
    propria->IniciarTransacao();
  }
  const TConsulta consultar = [&](const std::string& sql) {
    return propria ? sessao_.AbrirConsulta(sql, *propria) : sessao_.AbrirConsulta(sql);
  };

  try {
    // The version file comes first: without it the dump stops before any table is read.
    if (!GravarLinhas(pasta / ArquivoVersao, {TUtilitarios(sessao_).VersaoSistema(true)}))
      erros_.push_back("Erro ao criar arquivo de versão");
  } catch (const std::exception& e) {
    erros_.push_back(std::string("Erro ao criar arquivo de versão: ") + e.what());
  }
  if (!erros_.empty()) return false;

  // A local type lets the row callback leave Percorrer on a cancel without being taken for a
  // reading error, since it is caught before std::exception.
  struct TParada {};
  for (const auto& tabela : tabelas_) {
    if (DeveParar()) {
      erros_.insert(erros_.begin(), "Operação cancelada.");
      break;
    }
    const fs::path arquivo = pasta / ArquivoTabela(tabela);
    try {
      const auto colunas = ColunasDespejadas(consultar, tabela);
      const TLinhaInsercao insercao(tabela, colunas);
      // trunc replaces a file left by an earlier dump in the same folder.
      std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
      int64_t linhas = 0;
      sessao_.Percorrer(
          ConsultaLinhas(tabela, colunas, filtro_), propria.get(), true, [](const std::vector<TColuna>&) {},
          [&](std::vector<TValor>& valores) {
            saida << texto::Utf8ParaWin1252(insercao.Linha(valores)) << "\r\n";
            // Comparing addresses fires the stop point only once, on the first row of the first
            // table.
            if (++linhas == 1 && &tabela == &tabelas_.front()) PontoDeParada("backup-despejando");
            // The cancel is checked every 512 rows: a table of 2,000 rows checks after 512, 1,024
            // and 1,536.
            if (linhas % 512 == 0 && DeveParar()) throw TParada{};
          });
      saida.close();
      if (saida.fail()) {
        erros_.push_back("Erro ao gravar o arquivo " + arquivo.string());
        // The loop goes on to the next table; no count is recorded for this one.
        continue;
      }
      contagens_.emplace_back(tabela, linhas);
    } catch (const TParada&) {
      erros_.insert(erros_.begin(), "Operação cancelada.");
      break;
    } catch (const std::exception& e) {
      erros_.push_back("Erro ao ler a tabela " + tabela + ": " + e.what());
    }
  }

  if (propria) {
    try {
      // Committed only to end the transaction; a failure here is ignored.
      propria->ConfirmarTransacao();
    } catch (...) {  // nothing was written through it; its end changes nothing
    }
  }
  return erros_.empty();
}

bool TBackup::Gerar(const fs::path& arquivo) {
  TPastaTrabalho trabalho;
  // Despejar writes into the working folder, whose files Gerar then packs.
  if (!Despejar(trabalho.Caminho())) return false;
  // The version file goes first in the archive, then the tables in tabelas_ order, each entry
  // named as Despejar named its file.
  std::vector<TArquivoZip::TArquivoOrigem> arquivos = {{ArquivoVersao, trabalho.Caminho() / ArquivoVersao}};
  for (const auto& tabela : tabelas_)
    arquivos.push_back({ArquivoTabela(tabela), trabalho.Caminho() / ArquivoTabela(tabela)});
  // Packed in the private working folder, then written beside the target
  // through an exclusive temporary of mode 0600 (everyone's data) and renamed
  // over it: no library opens the target's name.
  const fs::path pacote = trabalho.Caminho() / "backup.zip";
  try {
    // The callback answers false once DeveParar holds, which makes Gravar raise; the message then
    // says cancelled instead of libzip's error.
    TArquivoZip::Gravar(pacote, arquivos, TArquivoZip::Senha, [this](double) { return !DeveParar(); });
  } catch (const EArquivoZip& e) {
    erros_.push_back(DeveParar() ? "Operação cancelada." : std::string("Erro ao compactar o backup: ") + e.what());
    return false;
  }
  try {
    TArquivoSaida saida(arquivo, true, PermissaoSaida::Privada);
    saida.CopiarDe(pacote);
    // Checked after the copy and before Confirmar: returning here skips the confirmation that
    // replaces the target.
    if (DeveParar()) {
      erros_.push_back("Operação cancelada.");
      return false;
    }
    saida.Confirmar();
  } catch (const EArquivoSaida& e) {
    erros_.push_back(std::string("Erro ao gravar o backup: ") + e.what());
    return false;
  }
  return true;
}

std::string TBackup::NomePadrao(TIbxUtils& sessao) {
  // The time comes from the database server, not the local clock, and is formatted to the minute,
  // so two backups in one minute share a default name.
  const TDataHora agora =
      sessao.AbrirConsulta("SELECT CURRENT_TIMESTAMP AS AGORA FROM RDB$DATABASE")->Campo("AGORA").AsDateTime();
  return "TUVO_db_" + datas::Formatar("yyyymmddhhnn", agora) + ".zip";
}

std::vector<std::string> TBackup::ColunasArmazenadas(TIbxUtils& sessao, const std::string& tabela) {
  std::vector<std::string> nomes;
  for (const auto& c : ColunasDespejadas([&](const std::string& sql) { return sessao.AbrirConsulta(sql); }, tabela))
    nomes.push_back(texto::Maiusculas(c.nome));
  return nomes;
}

TBackup::TVersao TBackup::LerVersao(const TArquivoZip& arquivo) {
  const TEntradaZip* entrada = arquivo.Procurar(ArquivoVersao);
  if (!entrada) throw ERecusaBackup(std::string("o backup não tem o arquivo ") + ArquivoVersao);
  std::string conteudo;
  try {
    // At most 4096 bytes: a larger version entry raises and becomes a refusal.
    conteudo = arquivo.LerTudo(*entrada, 4096);
  } catch (const EArquivoZip& e) {
    throw ERecusaBackup(e.what());
  }
  TVersao v;
  // Only the first line counts, up to the first CR or LF; an entry without a line end is taken
  // whole.
  v.texto = texto::Aparar(texto::Win1252ParaUtf8(conteudo.substr(0, conteudo.find_first_of("\r\n"))));
  v.mesmaVersao =
      v.texto.substr(0, 6) == VersaoAtual && v.texto == texto::Aparar(TUtilitarios(sessao_).VersaoSistema(true));
  return v;
}

namespace {

// The version as the integer of its first six characters' digits ("3.3.15" is
// 3315); nothing when those are not a version.
std::optional<int> NumeroVersao(const std::string& versao) {
  // Only the first six characters are read, dots skipped: "3.10.2" gives 3102, while a letter or
  // space among them gives nothing.
  const std::string seis = versao.substr(0, 6);
  std::string digitos;
  for (char c : seis) {
    if (c >= '0' && c <= '9')
      digitos += c;
    else if (c != '.')
      return std::nullopt;
  }
  if (digitos.empty() || digitos.size() > 6) return std::nullopt;
  return std::stoi(digitos);
}

// Moves the sequence past `maior` (never back). A sequence is outside
// transactions: a rollback leaves it moved, which only skips numbers.
void AvancarSequencia(TIbxUtils& s, const std::string& sequencia, const std::string& consultaMaior) {
  auto maior = s.AbrirConsulta(consultaMaior);
  // An empty or NULL maximum, as from an empty table, leaves the sequence as it is.
  if (maior->Vazio() || maior->Campo(0).IsNull()) return;
  const int64_t alvo = maior->Campo(0).AsInt64();
  // GEN_ID with 0 reads without moving; with the difference it moves by exactly that: a maximum of
  // 120 and a current 100 give GEN_ID(seq, 20), landing on 120.
  const int64_t atual = s.AbrirConsulta("SELECT GEN_ID(" + sequencia + ", 0) FROM RDB$DATABASE")->Campo(0).AsInt64();
  if (alvo > atual)
    s.AbrirConsulta("SELECT GEN_ID(" + sequencia + ", " + std::to_string(alvo - atual) + ") FROM RDB$DATABASE");
}

}  // namespace

namespace {

// The value of a column of a statement; nothing when the column is absent or NULL.
std::optional<std::string> Valor(const TInsercao& ins, const std::string& coluna) {
  // colunas and valores go in step, one index for both; the first column of that name wins.
  for (size_t i = 0; i < ins.colunas.size(); ++i)
    if (ins.colunas[i] == coluna) return ins.valores[i];
  return std::nullopt;
}

void DefinirValor(TInsercao& ins, const std::string& coluna, const std::string& valor) {
  // Every column of that name is set; an absent column stays absent, nothing is added.
  for (size_t i = 0; i < ins.colunas.size(); ++i)
    if (ins.colunas[i] == coluna) ins.valores[i] = valor;
}

int64_t Numero(const std::optional<std::string>& v) {
  if (!v) return 0;
  try {
    // stoll reads a leading number and ignores what follows ("12 " gives 12); a value with no
    // number at its start gives 0, as does a missing one.
    return std::stoll(*v);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

void TBackup::Inserir(const std::string& entrada, const std::string& tabela, const TInsercao& ins) {
  // One marker per column, so ins.valores must follow the order of ins.colunas; the values go as
  // parameters, never inside the SQL text.
  std::string sql = "INSERT INTO " + tabela + " (", marcas;
  for (size_t i = 0; i < ins.colunas.size(); ++i) {
    sql += (i ? ", " : "") + ins.colunas[i];
    marcas += i ? ", ?" : "?";
  }
  try {
    sessao_.ExecutarParametros(sql + ") VALUES (" + marcas + ")", ins.valores);
  } catch (const EBancoDados& e) {
    // A cancel by the engine passes unchanged, for the caller to tell as a cancel; other database
    // errors gain the entry name and line.
    if (e.Cancelada()) throw;
    throw ERecusaBackup(entrada + ", linha " + std::to_string(ins.linha) + ": " + e.what());
  }
}

void TBackup::UnificarResponsavel(std::vector<TInsercao>& linhas, const TArquivoZip& arquivo) {
  // Cleared first so a previous restore's choice never carries over.
  responsavelEscolhido_.reset();
  // The open movement's rows of the backup, read ahead: the first names the
  // responsible that stays.
  aberturas_.clear();
  if (const TEntradaZip* entrada = arquivo.Procurar(ArquivoTabela(kTabelaAbertura))) {
    auto leitura = arquivo.Abrir(*entrada);
    // The column names come from the database, as for every other table read.
    TLeitorInsercoes leitor(entrada->nome, kTabelaAbertura, ColunasArmazenadas(sessao_, kTabelaAbertura),
                            [&](char* destino, size_t tamanho) { return leitura->Ler(destino, tamanho); });
    for (TInsercao ins; leitor.Proxima(ins);) aberturas_.push_back(std::move(ins));
  }
  std::vector<TAtualizacaoBanco::TResponsavelEncontrado> responsaveis;
  std::vector<size_t> posicoes;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const std::string estado = texto::Aparar(Valor(linhas[i], "IC_ESTADO_EMPRESA").value_or(""));
    // Only rows in state R or A compete; posicoes keeps each one's index so its row can be found
    // again below.
    if (estado != "R" && estado != "A") continue;
    responsaveis.push_back({static_cast<int>(Numero(Valor(linhas[i], "NU_TIPO_INSO_EMPRA"))),
                            Numero(Valor(linhas[i], "NU_INSCRICAO")), estado});
    posicoes.push_back(i);
  }
  // With at most one responsible and at most one opening row there is nothing to reconcile:
  // reconciliou_ stays as it was.
  if (responsaveis.size() <= 1 && aberturas_.size() <= 1) return;
  std::optional<std::pair<int, int64_t>> chaveAbertura;
  // The first opening row's employer key guides the choice when there is one.
  if (!aberturas_.empty())
    chaveAbertura = std::make_pair(static_cast<int>(Numero(Valor(aberturas_.front(), "NU_TIPO_INSO_EMPRA"))),
                                   Numero(Valor(aberturas_.front(), "NU_INSCRICAO")));
  const std::optional<size_t> escolhido = TAtualizacaoBanco::EscolherResponsavel(responsaveis, chaveAbertura);
  // With no choice, responsavelEscolhido_ stays empty and every candidate below is treated as a
  // former one.
  if (escolhido)
    responsavelEscolhido_ = std::make_pair(responsaveis[*escolhido].tipo, responsaveis[*escolhido].inscricao);
  reconciliou_ = true;
  // The others are former responsibles: an "A" stays an employer, an "R" goes.
  std::vector<bool> excluir(linhas.size(), false);
  // Rows of states R, A, R with the second chosen: both R rows are removed; had the first been
  // chosen, the A row would become E and the third would be removed.
  for (size_t k = 0; k < responsaveis.size(); ++k) {
    if (escolhido && k == *escolhido) continue;
    if (responsaveis[k].estado == "A")
      DefinirValor(linhas[posicoes[k]], "IC_ESTADO_EMPRESA", "E");
    else
      excluir[posicoes[k]] = true;
  }
  std::vector<TInsercao> ficam;
  // The rows that stay keep their order.
  for (size_t i = 0; i < linhas.size(); ++i)
    if (!excluir[i]) ficam.push_back(std::move(linhas[i]));
  linhas = std::move(ficam);
}

void TBackup::UnificarAbertura(std::vector<TInsercao>& linhas) {
  // Reads reconciliou_ and responsavelEscolhido_, so UnificarResponsavel must have run earlier in
  // the same restore for the choice to reach the opening row.
  if (linhas.size() > 1) {
    linhas.resize(1);  // the row every reader took
    reconciliou_ = true;
  }
  if (!reconciliou_ || linhas.empty() || !responsavelEscolhido_) return;
  // The kept opening row is pointed at the chosen responsible, whose row is the one
  // UnificarResponsavel kept.
  DefinirValor(linhas.front(), "NU_TIPO_INSO_EMPRA", std::to_string(responsavelEscolhido_->first));
  DefinirValor(linhas.front(), "NU_INSCRICAO", std::to_string(responsavelEscolhido_->second));
}

bool TBackup::Restaurar(const TArquivoZip& arquivo, bool revalidar, ui::IProgresso* progresso) {
  erros_.clear();
  contagens_.clear();
  estruturaAlterada_ = inconsistencias_ = cancelado_ = concorrencia_ = reconciliou_ = false;
  // The session's command count before the restore; ConcorrenciaDesde(marca) later tells whether
  // any command since then met a concurrency conflict.
  const uint64_t marca = sessao_.ContadorComandos();
  try {
    // Read before the transaction starts, so an archive without a version is refused with nothing
    // begun.
    const TVersao versao = LerVersao(arquivo);
    sessao_.IniciarTransacao();
    RestaurarNaTransacao(arquivo, versao, revalidar, progresso);
    PontoDeParada("restauracao-antes-de-confirmar");
    // The progress dialog gets a last chance to cancel before the commit; a false answer undoes
    // everything.
    if (progresso && !progresso->EncerrarCancelamento()) throw ERecusaBackup("Operação cancelada.");
    sessao_.ConfirmarTransacao();
    return true;
  } catch (const std::exception& e) {
    erros_.push_back(e.what());
    const auto* banco = dynamic_cast<const EBancoDados*>(&e);
    concorrencia_ = (banco && banco->Concorrencia()) || sessao_.ConcorrenciaDesde(marca);
  }
  // Undone only while the transaction is still open; a failing rollback adds its message after the
  // first error.
  if (sessao_.EmTransacao()) {
    try {
      sessao_.DesfazerTransacao();
    } catch (const std::exception& e) {
      erros_.push_back(std::string("Erro ao desfazer a restauração: ") + e.what());
    }
  }
  // A cancel asked through the dialog is reported even when another error ended the restore.
  cancelado_ = cancelado_ || (progresso && progresso->CancelamentoSolicitado());
  // Nothing stayed, so no table's count is reported.
  contagens_.clear();
  return false;
}

void TBackup::RestaurarNaTransacao(const TArquivoZip& arquivo, const TVersao& versao, bool revalidar,
                                   ui::IProgresso* progresso) {
  // Checks both the stop flag and the dialog, and raises, so a cancel anywhere unwinds to
  // Restaurar's rollback.
  const auto parar = [&] {
    if (DeveParar() || (progresso && progresso->CancelamentoSolicitado())) {
      cancelado_ = true;
      throw ERecusaBackup("Operação cancelada.");
    }
  };
  const std::optional<int> numero = NumeroVersao(versao.texto);
  if (!numero) throw ERecusaBackup("versão do backup ilegível: \"" + versao.texto + "\"");
  // A backup older than VersaoConsignados need not hold ZQMTBG22_EMPREGADO_CNSGTRA, and that table
  // is then skipped.
  const bool comConsignados = *numero >= VersaoConsignados;

  // The entries: the version file and each table's file, nothing else.
  for (const auto& e : arquivo.Entradas()) {
    // Names are matched ignoring case; any other entry refuses the whole backup.
    const bool conhecida = texto::IgualSemCaixa(e.nome, ArquivoVersao) ||
                           std::any_of(tabelas_.begin(), tabelas_.end(), [&](const std::string& t) {
                             return texto::IgualSemCaixa(e.nome, ArquivoTabela(t));
                           });
    if (!conhecida) throw ERecusaBackup("entrada desconhecida no backup: " + e.nome);
  }
  for (const auto& tabela : tabelas_) {
    if (!comConsignados && tabela == "ZQMTBG22_EMPREGADO_CNSGTRA") continue;
    // Every required file is checked before any table is emptied.
    if (!arquivo.Procurar(ArquivoTabela(tabela)))
      throw ERecusaBackup("o backup não tem o arquivo " + ArquivoTabela(tabela));
  }

  if (progresso) {
    uint64_t total = 0;
    for (const auto& e : arquivo.Entradas()) total += e.tamanho;
    // One step per table plus one per 64 KiB of the entries' stated sizes: 24 tables and 3,000,000
    // bytes give 45 + 24 = 69 steps.
    progresso->DefinirTotalProgresso(static_cast<int64_t>(total / 65536 + tabelas_.size()));
  }

  for (auto t = tabelas_.rbegin(); t != tabelas_.rend(); ++t) {
    parar();
    // Tables are emptied in the reverse of the order the inserts below follow.
    sessao_.ExecutarSQL("DELETE FROM " + *t);
  }

  for (const auto& tabela : tabelas_) {
    parar();
    // The table's step counts before the skip too, so the total set above is reached.
    if (progresso) progresso->AvancarProgresso(false);
    if (!comConsignados && tabela == "ZQMTBG22_EMPREGADO_CNSGTRA") continue;
    const std::vector<std::string> colunasTabela = ColunasArmazenadas(sessao_, tabela);

    // Never null: the check above refused any missing file for a table not skipped.
    const TEntradaZip& entrada = *arquivo.Procurar(ArquivoTabela(tabela));
    auto leitura = arquivo.Abrir(entrada);
    uint64_t lidos = 0;
    TLeitorInsercoes leitor(entrada.nome, tabela, colunasTabela, [&](char* destino, size_t tamanho) {
      const size_t n = leitura->Ler(destino, tamanho);
      // Advances once per 64 KiB boundary crossed: with 65,000 read, a block of 1,000 reaches
      // 66,000 and advances; a block crossing two boundaries still advances once.
      if (progresso && (lidos + n) / 65536 > lidos / 65536) progresso->AvancarProgresso(false);
      lidos += n;
      return n;
    });

    std::vector<std::string> colunasConferidas;
    int64_t linhas = 0;
    const auto conferir = [&](const TInsercao& ins) {
      // The column check runs only when a statement's column list differs from the last one
      // checked, so a file whose lines all name the same columns is checked once.
      if (ins.colunas != colunasConferidas) {
        // Every column of the database must come from the backup.
        for (const auto& c : colunasTabela) {
          if (std::find(ins.colunas.begin(), ins.colunas.end(), c) == ins.colunas.end()) {
            estruturaAlterada_ = true;
            throw ERecusaBackup("Estrutura da tabela alterada. " + entrada.nome + ", linha " +
                                std::to_string(ins.linha) + ": falta a coluna " + c);
          }
        }
        colunasConferidas = ins.colunas;
      }
      // The cancel is checked every 256 rows.
      if (++linhas % 256 == 0) parar();
      if (linhas == 2) PontoDeParada("restauracao-inserindo");
    };
    try {
      // These two tables are read whole before any insert, since their rows need reconciling
      // first; every other table goes through Executar as it is read.
      if (tabela == kTabelaEmpresa || tabela == kTabelaAbertura) {
        // Rows of a key the database keeps single: read whole, reconciled, inserted.
        std::vector<TInsercao> todas;
        for (TInsercao ins; leitor.Proxima(ins);) {
          conferir(ins);
          todas.push_back(std::move(ins));
        }
        if (tabela == kTabelaEmpresa)
          UnificarResponsavel(todas, arquivo);
        else
          UnificarAbertura(todas);
        for (const TInsercao& ins : todas) Inserir(entrada.nome, tabela, ins);
        // The count is the rows actually inserted, after reconciliation removed some.
        linhas = static_cast<int64_t>(todas.size());
      } else {
        linhas = leitor.Executar(sessao_, conferir);
      }
    } catch (const ELeitorInsercoes& e) {
      // Reader and archive errors become refusals; database errors keep their type so Restaurar
      // can detect a concurrency conflict.
      throw ERecusaBackup(e.what());
    } catch (const EArquivoZip& e) {
      throw ERecusaBackup(e.what());
    } catch (const EBancoDados&) {
      // A cancel by the engine surfaces as a database error; calling parar first reports it as a
      // cancel when one was asked.
      parar();  // a cancel of the engine
      throw;
    }
    contagens_.emplace_back(tabela, linhas);
  }

  // Later numbers must not collide with the restored keys.
  AvancarSequencia(sessao_, "GEN_ZQMTBG18_ARQUIVO_ID",
                   "SELECT MAX(NU_INCONSISTENCIA) FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
  // Only identifiers of 1 to 18 digits are cast, so the cast to BIGINT meets no text and no value
  // over 18 digits.
  AvancarSequencia(sessao_, "S_ZQMTBG19_RESPONSAVEL_HMLGO",
                   "SELECT MAX(CAST(NU_IDENTIFICADOR_ARQUIVO AS BIGINT)) FROM ZQMTBG19_RESPONSAVEL_HMLGO WHERE "
                   "NU_IDENTIFICADOR_ARQUIVO SIMILAR TO '[0-9]{1,18}'");

  parar();
  // A backup of another version has its links checked again: with revalidar at once, after
  // clearing the closing inconsistencies, otherwise by marking them for a later validation.
  if (!versao.mesmaVersao) {
    TVinculo vinculos(sessao_);
    if (revalidar) {
      TInconsistencia fechamento(sessao_);
      fechamento.NumeroArquivo = 3;
      if (!fechamento.ExcluirPorTipoArquivo()) throw ERecusaBackup("Erro ao apagar as inconsistências de fechamento");
      if (vinculos.CarregarTodos()) {
        std::string codigo;
        bool registrou = false;
        vinculos.ValidarTodos(true, nullptr, codigo, registrou);
        inconsistencias_ = registrou;
      }
      if (vinculos.CodigoErro == "0144") throw ERecusaBackup("Erro ao validar os vínculos restaurados");
    } else if (!vinculos.GravarValidacao(true, true)) {
      throw ERecusaBackup("Erro ao marcar os vínculos restaurados para validação");
    }
  }
  TArqFolha::RedefinirAposImportacao(sessao_);
  // Whatever the backup held, every consignment mark is cleared and ZQMTBG22_EMPREGADO_CNSGTRA
  // emptied, in the same transaction.
  sessao_.ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'N' WHERE IC_CONSIGNADO = 'S'");
  sessao_.ExecutarSQL("DELETE FROM ZQMTBG22_EMPREGADO_CNSGTRA");
  // The restored index tables replace what the session kept of them.
  sessao_.TabelasAlteradas();
}

}  // namespace tuvo
