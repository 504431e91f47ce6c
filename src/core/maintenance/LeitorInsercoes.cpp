/*
 * Reads a stream of INSERT statements one byte at a time from a pull source and runs them through
 * a single prepared statement. Only Olhar and Tirar touch the buffer. Olhar refills the buffer
 * from the source when it is drained. Tirar advances the position, counts lines and enforces the
 * per-statement size cap. PularBrancos, Palavra, Esperar, EsperarPalavra, Texto and Valor build
 * tokens on those two, and Proxima strings the tokens into one statement. Proxima also resets
 * inicioComando_ and linhaInicio_, so every refusal names the line where the statement starts.
 * Executar calls Proxima until it answers false and remaps each row's values into the column order
 * fixed by the first statement.
 */
#include "maintenance/LeitorInsercoes.h"

#include <algorithm>

#include "base/Texto.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"

namespace tuvo {

namespace {

// ASCII only: a byte of 128 or above, such as an accented Windows-1252 letter, is neither a letter
// nor a digit here, so it ends a word.
bool Letra(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool Digito(int c) { return c >= '0' && c <= '9'; }
// Spelled out byte by byte, so the current locale has no effect on what counts as blank.
bool Branco(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Renders a byte for a refusal message: -1 from Olhar reads as end of file, printable ASCII is
// quoted, and anything else is given by number, e.g. a tab becomes "o byte 9".
std::string Mostrar(int c) {
  if (c < 0) return "o fim do arquivo";
  if (c >= 32 && c < 127) return std::string("\"") + static_cast<char>(c) + "\"";
  return "o byte " + std::to_string(c);
}

}  // namespace

// The full "entry, linha N: reason" text goes to what(), and the three parts are also kept apart
// for callers.
ELeitorInsercoes::ELeitorInsercoes(const std::string& entrada, int64_t linha, const std::string& motivo)
    : std::runtime_error(entrada + ", linha " + std::to_string(linha) + ": " + motivo),
      entrada_(entrada),
      linha_(linha),
      motivo_(motivo) {}

// The table name is upper-cased to match Palavra's upper-cased output; the column names are
// compared exactly as given, so they must already be upper case.
TLeitorInsercoes::TLeitorInsercoes(std::string entrada, std::string tabela, std::vector<std::string> colunasTabela,
                                   TFonte fonte)
    : entrada_(std::move(entrada)),
      tabela_(texto::Maiusculas(tabela)),
      colunasTabela_(std::move(colunasTabela)),
      fonte_(std::move(fonte)),
      buffer_(64 * 1024) {}

// Always reports linhaInicio_, the statement's first line, even when the fault is several lines
// further on.
void TLeitorInsercoes::Recusar(const std::string& motivo) const {
  throw ELeitorInsercoes(entrada_, linhaInicio_, motivo);
}

// After the source once answers 0, acabou_ keeps it from being called again. The byte is returned
// as unsigned char, so 128–255 never collide with the -1 end marker.
int TLeitorInsercoes::Olhar() {
  if (posicao_ == fim_) {
    if (acabou_) return -1;
    fim_ = fonte_(buffer_.data(), buffer_.size());
    posicao_ = 0;
    if (fim_ == 0) {
      acabou_ = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(buffer_[posicao_]);
}

// Returns -1 at the end without moving, so loops must test for a negative result or they would
// spin forever.
int TLeitorInsercoes::Tirar() {
  const int c = Olhar();
  if (c < 0) return c;
  ++posicao_;
  ++lidos_;
  if (c == '\n') ++linha_;
  // Counts bytes since inicioComando_, so a statement of TamanhoMaximo + 1 bytes is refused as the
  // last byte is taken.
  if (lidos_ - inicioComando_ > TamanhoMaximo) Recusar("comando maior que " + std::to_string(TamanhoMaximo) + " bytes");
  return c;
}

void TLeitorInsercoes::PularBrancos() {
  while (Branco(Olhar())) Tirar();
}

// A word or an identifier: letters, digits, "_" and "$", upper-cased; or a
// name in double quotes, as written.
std::string TLeitorInsercoes::Palavra() {
  // The quoted form keeps case and takes any byte but a line break. The bare form may return an
  // empty string when no word character follows, so callers check for empty.
  PularBrancos();
  std::string r;
  if (Olhar() == '"') {
    Tirar();
    for (int c; (c = Tirar()) != '"';) {
      if (c < 0 || c == '\n') Recusar("nome entre aspas duplas sem o fechamento");
      r += static_cast<char>(c);
    }
    if (r.empty()) Recusar("nome vazio");
    return r;
  }
  while (Letra(Olhar()) || Digito(Olhar()) || Olhar() == '$') {
    const int c = Tirar();
    // Only ASCII a–z are upper-cased; any other byte is kept as it is.
    r += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return r;
}

// `oque` describes the expected token in the message, e.g. "esperava \")\" ou \",\" e encontrou o
// fim do arquivo".
void TLeitorInsercoes::Esperar(char c, const char* oque) {
  PularBrancos();
  const int lido = Olhar();
  if (lido != c) Recusar(std::string("esperava ") + oque + " e encontrou " + Mostrar(lido));
  Tirar();
}

void TLeitorInsercoes::EsperarPalavra(const char* palavra) {
  PularBrancos();
  // Checking for a letter first gives a message naming the byte found, rather than an empty word.
  // It also refuses a quoted keyword.
  if (!Letra(Olhar())) Recusar(std::string("esperava ") + palavra + " e encontrou " + Mostrar(Olhar()));
  // Palavra upper-cases, so "insert" and "Insert" both match the upper-case keyword.
  const std::string lida = Palavra();
  if (lida != palavra) Recusar(std::string("esperava ") + palavra + " e encontrou \"" + lida + "\"");
}

std::string TLeitorInsercoes::Texto() {
  Esperar('\'', "um texto entre aspas");
  std::string r;
  for (;;) {
    const int c = Tirar();
    if (c < 0) Recusar("texto sem a aspa de fechamento");
    if (c == '\'') {
      // A lone quote ends the text and a doubled one stands for one quote, so 'it''s' reads as
      // it's. Line breaks are kept.
      if (Olhar() != '\'') break;
      Tirar();
    }
    r += static_cast<char>(c);
  }
  // The raw bytes are gathered first and converted from Windows-1252 to UTF-8 as a whole.
  return texto::Win1252ParaUtf8(r);
}

std::optional<std::string> TLeitorInsercoes::Valor() {
  PularBrancos();
  const int c = Olhar();
  if (c == '\'') return Texto();
  if (Letra(c)) {
    const std::string palavra = Palavra();
    if (palavra == "NULL") return std::nullopt;
    // The keyword itself is dropped; only the quoted text is returned, for the engine to convert.
    if (palavra == "DATE" || palavra == "TIMESTAMP" || palavra == "TIME") return Texto();
    // Recusar never returns, so control never falls through into the number branch from here.
    Recusar("valor não aceito: \"" + palavra + "\"");
  }
  // A number: sign, digits with at most one ".", an exponent.
  std::string r;
  // The number is kept as typed: "-12.50e3" is returned unchanged, and both ".5" and "5." are
  // accepted because digits on either side of the "." count.
  if (c == '-' || c == '+') r += static_cast<char>(Tirar());
  size_t digitos = 0;
  while (Digito(Olhar())) r += static_cast<char>(Tirar()), ++digitos;
  if (Olhar() == '.') {
    r += static_cast<char>(Tirar());
    while (Digito(Olhar())) r += static_cast<char>(Tirar()), ++digitos;
  }
  // Catches a bare sign or "." with no digits. When nothing was taken, the first byte itself is
  // named.
  if (digitos == 0) Recusar("valor não aceito: encontrou " + Mostrar(r.empty() ? c : Olhar()));
  if (Olhar() == 'e' || Olhar() == 'E') {
    r += static_cast<char>(Tirar());
    if (Olhar() == '-' || Olhar() == '+') r += static_cast<char>(Tirar());
    if (!Digito(Olhar())) Recusar("expoente sem dígitos no número \"" + r + "\"");
    while (Digito(Olhar())) r += static_cast<char>(Tirar());
  }
  // Refuses a number glued to more text, e.g. "12abc", "1.2.3" or "5'x'".
  if (Letra(Olhar()) || Olhar() == '.' || Olhar() == '\'')
    Recusar("número malformado: \"" + r + static_cast<char>(Olhar()) + "\"");
  return r;
}

bool TLeitorInsercoes::Proxima(TInsercao& insercao) {
  // Set before the blanks are skipped, so an over-long run of blanks between statements is refused
  // too.
  inicioComando_ = lidos_;
  PularBrancos();
  // The end is accepted only at a statement boundary; running out of text inside a statement is
  // refused by the readers above.
  if (Olhar() < 0) return false;
  // Taken after the blanks, so the line named is the one holding INSERT.
  linhaInicio_ = linha_;
  inicioComando_ = lidos_;

  EsperarPalavra("INSERT");
  EsperarPalavra("INTO");
  const std::string tabela = Palavra();
  if (tabela.empty()) Recusar("falta o nome da tabela");
  // A quoted table name keeps its case, so a quoted lower-case name never matches the upper-cased
  // tabela_.
  if (tabela != tabela_) Recusar("inserção em outra tabela (" + tabela + ")");

  insercao.linha = linhaInicio_;
  insercao.colunas.clear();
  insercao.valores.clear();
  PularBrancos();
  const bool comColunas = Olhar() == '(';
  if (comColunas) {
    Tirar();
    do {
      const std::string coluna = Palavra();
      if (coluna.empty()) Recusar("falta o nome de uma coluna");
      // The check is exact, so a quoted lower-case column name is reported as unknown.
      if (std::find(colunasTabela_.begin(), colunasTabela_.end(), coluna) == colunasTabela_.end())
        Recusar("coluna desconhecida: " + coluna);
      if (std::find(insercao.colunas.begin(), insercao.colunas.end(), coluna) != insercao.colunas.end())
        Recusar("coluna repetida: " + coluna);
      insercao.colunas.push_back(coluna);
      PularBrancos();
    } while (Olhar() == ',' && Tirar());
    Esperar(')', "\")\" ou \",\"");
  } else {
    // With no column list, every table column is expected, in table order.
    insercao.colunas = colunasTabela_;
  }

  EsperarPalavra("VALUES");
  Esperar('(', "\"(\"");
  do {
    insercao.valores.push_back(Valor());
    PularBrancos();
  } while (Olhar() == ',' && Tirar());
  Esperar(')', "\")\" ou \",\"");
  if (insercao.valores.size() != insercao.colunas.size())
    Recusar(std::to_string(insercao.valores.size()) + " valor(es) para " + std::to_string(insercao.colunas.size()) +
            " coluna(s)");

  // An optional ";" and the rest of the line's blanks.
  while (Olhar() == ' ' || Olhar() == '\t') Tirar();
  if (Olhar() == ';') Tirar();
  return true;
}

// The SQL text is built once from the first statement's columns, reordered into table order.
int64_t TLeitorInsercoes::Executar(TIbxUtils& sessao, const std::function<void(const TInsercao&)>& antes) {
  // One prepared statement for the whole text: the columns of the first
  // statement in the table's order. Every later statement must name the same
  // columns; its values are put in that order. A text of many column orders
  // thus costs the engine one statement, never one per order.
  std::string sql;
  int64_t linhaPrimeira = 0;
  TInsercao ordenada;
  std::vector<std::string> colunasAnteriores;  // the last statement's own order
  std::vector<size_t> origem;                  // for each column of `ordenada`, its place in that order
  int64_t linhas = 0;
  // `ins` is reused across rows; Proxima clears its vectors, so the values moved out below leave
  // no stale entries.
  for (TInsercao ins; Proxima(ins); ++linhas) {
    if (sql.empty()) {
      linhaPrimeira = ins.linha;
      for (const auto& c : colunasTabela_)
        if (std::find(ins.colunas.begin(), ins.colunas.end(), c) != ins.colunas.end()) ordenada.colunas.push_back(c);
      sql = "INSERT INTO " + tabela_ + " (";
      for (size_t i = 0; i < ordenada.colunas.size(); ++i) sql += (i ? ", " : "") + ordenada.colunas[i];
      sql += ") VALUES (";
      for (size_t i = 0; i < ordenada.colunas.size(); ++i) sql += i ? ", ?" : "?";
      sql += ")";
    }
    // Runs for the first statement too, since a statement's columns are never empty. A repeat of
    // the previous order reuses `origem`.
    if (ins.colunas != colunasAnteriores) {
      // Columns are known and never repeated (Proxima): the same count and
      // each one found means the same columns.
      origem.assign(ordenada.colunas.size(), 0);
      bool mesmas = ins.colunas.size() == ordenada.colunas.size();
      for (size_t i = 0; mesmas && i < ordenada.colunas.size(); ++i) {
        const auto it = std::find(ins.colunas.begin(), ins.colunas.end(), ordenada.colunas[i]);
        mesmas = it != ins.colunas.end();
        if (mesmas) origem[i] = static_cast<size_t>(it - ins.colunas.begin());
      }
      if (!mesmas)
        throw ELeitorInsercoes(
            entrada_, ins.linha,
            "as colunas diferem das da primeira inserção (linha " + std::to_string(linhaPrimeira) + ")");
      colunasAnteriores = ins.colunas;
    }
    ordenada.linha = ins.linha;
    ordenada.valores.resize(origem.size());
    // E.g. ordenada A, B and a statement (B, A) VALUES (2, 1): origem is [1, 0], giving the values
    // 1, 2.
    for (size_t i = 0; i < origem.size(); ++i) ordenada.valores[i] = std::move(ins.valores[origem[i]]);
    if (antes) antes(ordenada);
    try {
      sessao.ExecutarParametros(sql, ordenada.valores);
    } catch (const EBancoDados& e) {
      // A cancel propagates unchanged; any other engine error is rethrown naming the row's
      // starting line.
      if (e.Cancelada()) throw;
      throw ELeitorInsercoes(entrada_, ins.linha, e.what());
    }
  }
  return linhas;
}

}  // namespace tuvo
