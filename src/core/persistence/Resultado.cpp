/*
 * Implements the field conversions and the in-memory cursor of a fetched result. A TCampo keeps
 * pointers into its set's column list and current row, so it is valid only while that set keeps
 * both unchanged. TResultado holds each row as a vector of TValor in column order and indexes the
 * upper-cased column names once, in its constructor. It moves a current-row index with two flags
 * that record running past either end. Numbers become text and back without the C locale: they are
 * written with ',' and read with ',' or '.'.
 */
#include "persistence/Resultado.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "base/Texto.h"

namespace tuvo {

namespace {

// Locale-independent: the desktop toolkit may switch the C locale.
std::string RealComoTexto(double v) {
  char buf[64];
  // Fifteen significant digits in the shortest general form: 0.1 gives "0.1" and 1234.5 gives
  // "1234.5" before the point is swapped.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

bool LerInteiro(const std::string& s, int64_t& v) {
  // The text is trimmed first because strtoll stops at a trailing blank, and the end check below
  // would then reject it.
  std::string t = texto::Aparar(s);
  if (t.empty()) return false;
  char* fim = nullptr;
  errno = 0;
  long long r = std::strtoll(t.c_str(), &fim, 10);
  // errno catches a value beyond long long (ERANGE); a non-null end character means something
  // other than digits followed them, as in "12a".
  if (errno != 0 || *fim != '\0') return false;
  v = r;
  return true;
}

bool LerReal(const std::string& s, double& v) {
  std::string t = texto::Aparar(s);
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return false;
  // from_chars accepts no leading '+', so it is dropped here: "+3,5" becomes "3.5".
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double r = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), r);
  // The whole text must be consumed, so "3.5x" is refused, not read as 3.5.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
  v = r;
  return true;
}

}  // namespace

std::string TCampo::AsString() const {
  if (IsNull()) return {};
  if (auto s = std::get_if<std::string>(valor_)) return *s;
  if (auto i = std::get_if<int64_t>(valor_)) {
    // Booleans are kept as integers; any non-zero value reads as "True".
    if (coluna_->tipo == TipoColuna::Booleano) return *i ? "True" : "False";
    return std::to_string(*i);
  }
  double d = std::get<double>(*valor_);
  switch (coluna_->tipo) {
    case TipoColuna::Data:
      return datas::Formatar("dd/mm/yyyy", d);
    case TipoColuna::DataHora:
      // A timestamp with no time of day prints as a bare date: 45000.0 gives the date only, while
      // 45000.5 also gives "12:00:00".
      if (d - std::trunc(d) == 0.0) return datas::Formatar("dd/mm/yyyy", d);
      return datas::Formatar("dd/mm/yyyy hh:nn:ss", d);
    case TipoColuna::Hora:
      return datas::Formatar("hh:nn:ss", d);
    default:
      return RealComoTexto(d);
  }
}

// Narrows the 64-bit result to int with a plain cast.
int TCampo::AsInteger() const { return static_cast<int>(AsInt64()); }

int64_t TCampo::AsInt64() const {
  if (IsNull()) return 0;
  if (auto i = std::get_if<int64_t>(valor_)) return *i;
  // A floating value is rounded to the nearest integer, with halves away from zero: 2.5 gives 3
  // and -2.5 gives -3.
  if (auto d = std::get_if<double>(valor_)) return static_cast<int64_t>(std::llround(*d));
  int64_t v = 0;
  const auto& s = std::get<std::string>(*valor_);
  if (!LerInteiro(s, v)) throw EResultado("'" + s + "' não é um valor inteiro válido");
  return v;
}

double TCampo::AsFloat() const {
  if (IsNull()) return 0.0;
  if (auto d = std::get_if<double>(valor_)) return *d;
  if (auto i = std::get_if<int64_t>(valor_)) return static_cast<double>(*i);
  double v = 0;
  const auto& s = std::get<std::string>(*valor_);
  if (!LerReal(s, v)) throw EResultado("'" + s + "' não é um valor numérico válido");
  return v;
}

TDataHora TCampo::AsDateTime() const {
  if (IsNull()) return DataNula;
  if (auto d = std::get_if<double>(valor_)) return *d;
  // An integer is taken as a whole day count with no time of day.
  if (auto i = std::get_if<int64_t>(valor_)) return static_cast<double>(*i);
  const auto& s = std::get<std::string>(*valor_);
  // Text is read only in the dd/mm/yyyy form, after trimming.
  if (auto d = datas::LerDDMMAAAA(texto::Aparar(s))) return *d;
  throw EResultado("'" + s + "' não é uma data válida");
}

TDataHora TCampo::AsData() const { return AsDateTime(); }

TResultado::TResultado(std::vector<TColuna> colunas) : colunas_(std::move(colunas)) {
  auto porNome = std::make_shared<std::unordered_map<std::string, size_t>>();
  // emplace keeps the first index when two columns share an alias, so a repeated name always
  // resolves to the leftmost column.
  for (size_t i = 0; i < colunas_.size(); ++i) porNome->emplace(texto::Maiusculas(colunas_[i].nome), i);
  porNome_ = std::move(porNome);
  // A set with columns but no rows counts as being at both ends at once.
  fim_ = inicio_ = true;
}

void TResultado::AcrescentarLinha(std::vector<TValor> linha) {
  linhas_.push_back(std::move(linha));
  // Only the first row repositions the cursor, so Fim() turns false once the set has something to
  // read; later rows leave the position where it is.
  if (linhas_.size() == 1) Primeiro();
}

size_t TResultado::IndiceColuna(const std::string& nome) const {
  // A default-constructed set has no name index, so every lookup by name raises.
  if (!porNome_) throw EResultado("Campo '" + nome + "' não encontrado");
  auto it = porNome_->find(texto::Maiusculas(nome));
  if (it == porNome_->end()) throw EResultado("Campo '" + nome + "' não encontrado");
  return it->second;
}

const std::vector<TValor>& TResultado::LinhaAtual() const {
  // The position is checked on every read, because IrPara, Proximo and Esvaziar can each leave the
  // index at a row that no longer exists.
  if (linhas_.empty() || atual_ < 0 || atual_ >= static_cast<int>(linhas_.size()))
    throw EResultado("Nenhum registro corrente");
  return linhas_[static_cast<size_t>(atual_)];
}

TCampo TResultado::Campo(const std::string& nome) const {
  size_t i = IndiceColuna(nome);
  return TCampo(colunas_[i], LinhaAtual()[i]);
}

TCampo TResultado::Campo(size_t indice) const {
  if (indice >= colunas_.size()) throw EResultado("Índice de campo fora do intervalo");
  return TCampo(colunas_[indice], LinhaAtual()[indice]);
}

bool TResultado::ExisteCampo(const std::string& nome) const {
  return porNome_ && porNome_->count(texto::Maiusculas(nome)) != 0;
}

std::vector<std::string> TResultado::NomesCampos() const {
  std::vector<std::string> nomes;
  for (const auto& c : colunas_) nomes.push_back(c.nome);
  return nomes;
}

void TResultado::Primeiro() {
  atual_ = 0;
  fim_ = linhas_.empty();
  inicio_ = true;
}

// At the last row this sets fim_ without moving, so "Primeiro; while !Fim: read; Proximo" reads
// each row once and stays on the last row afterwards.
void TResultado::Proximo() {
  if (linhas_.empty()) {
    fim_ = true;
    return;
  }
  if (atual_ + 1 < static_cast<int>(linhas_.size())) {
    ++atual_;
    inicio_ = false;
  } else {
    fim_ = true;
  }
}

void TResultado::Anterior() {
  if (linhas_.empty()) {
    inicio_ = true;
    return;
  }
  // Mirrors Proximo: at the first row only inicio_ is set and the index stays at 0.
  if (atual_ > 0) {
    --atual_;
    fim_ = false;
  } else {
    inicio_ = true;
  }
}

void TResultado::Ultimo() {
  atual_ = linhas_.empty() ? 0 : static_cast<int>(linhas_.size()) - 1;
  // Fim() is true right after Ultimo, even though the last row is current and readable.
  fim_ = true;
  inicio_ = linhas_.empty();
}

bool TResultado::Fim() const { return fim_ || linhas_.empty(); }
bool TResultado::Inicio() const { return inicio_ || linhas_.empty(); }

void TResultado::IrPara(int linha) {
  if (linha < 0 || linha >= static_cast<int>(linhas_.size())) throw EResultado("Registro fora do intervalo");
  atual_ = linha;
  // Jumping to a row clears both end flags, even when that row is the first or the last.
  fim_ = inicio_ = false;
}

bool TResultado::Localizar(const std::vector<std::string>& colunas, const std::vector<std::string>& valores) {
  if (colunas.size() != valores.size()) throw EResultado("Localizar: colunas e valores não conferem");
  std::vector<size_t> indices;
  // Every name is looked up before any row is visited, so an unknown column raises without moving
  // the cursor.
  for (const auto& c : colunas) indices.push_back(IndiceColuna(c));
  for (size_t r = 0; r < linhas_.size(); ++r) {
    bool confere = true;
    for (size_t k = 0; k < indices.size() && confere; ++k)
      confere = TCampo(colunas_[indices[k]], linhas_[r][indices[k]]).AsString() == valores[k];
    if (confere) {
      IrPara(static_cast<int>(r));
      return true;
    }
  }
  return false;
}

std::unique_ptr<TResultado> TResultado::CopiaDaLinha(int linha) const {
  if (linha < 0 || linha >= static_cast<int>(linhas_.size())) throw EResultado("Registro fora do intervalo");
  // The copy builds its own name index from the copied columns; AcrescentarLinha below makes its
  // one row current.
  auto copia = std::make_unique<TResultado>(colunas_);
  copia->AcrescentarLinha(linhas_[static_cast<size_t>(linha)]);
  return copia;
}

std::unique_ptr<TResultado> TResultado::CopiaDaLinha(int linha, size_t colunas) const {
  // Asking for more columns than exist copies them all: asking for 10 of 3 gives 3.
  colunas = std::min(colunas, colunas_.size());
  if (linha >= static_cast<int>(linhas_.size())) throw EResultado("Registro fora do intervalo");
  auto copia = std::make_unique<TResultado>(
      std::vector<TColuna>(colunas_.begin(), colunas_.begin() + static_cast<std::ptrdiff_t>(colunas)));
  // Any negative row gives a set with the chosen columns and no rows; a row past the end still
  // raises above.
  if (linha >= 0) {
    const auto& origem = linhas_[static_cast<size_t>(linha)];
    copia->AcrescentarLinha(std::vector<TValor>(origem.begin(), origem.begin() + static_cast<std::ptrdiff_t>(colunas)));
  }
  return copia;
}

void TResultado::Esvaziar() {
  linhas_.clear();
  // shrink_to_fit returns the rows' memory as well. Columns and the name index stay, so Campo by
  // name finds the column but raises for lack of a current row.
  linhas_.shrink_to_fit();
  atual_ = 0;
  fim_ = inicio_ = true;
}

}  // namespace tuvo
