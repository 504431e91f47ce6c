// The session's answer to a SELECT: an owned, fully fetched, in-memory table with
// access by column name, row count and free navigation. It stays usable after the
// engine's cursor is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/Datas.h"

namespace tuvo {

enum class TipoColuna { Inteiro, Decimal, Real, Texto, Data, DataHora, Hora, Booleano };

struct TColuna {
  std::string nome;  // the column's alias as the query named it
  TipoColuna tipo = TipoColuna::Texto;
  int escala = 0;  // decimal places of a Decimal column
};

using TValor = std::variant<std::monostate, int64_t, double, std::string>;

class EResultado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One field of the current row, with the conversions a caller may ask for.
class TCampo {
 public:
  TCampo(const TColuna& coluna, const TValor& valor) : coluna_(&coluna), valor_(&valor) {}

  const std::string& Nome() const { return coluna_->nome; }
  TipoColuna Tipo() const { return coluna_->tipo; }
  bool IsNull() const { return std::holds_alternative<std::monostate>(*valor_); }

  // Text form as the process-wide formats give it: "," decimals, "dd/mm/yyyy" dates;
  // empty for NULL.
  std::string AsString() const;
  // Integer value; NULL gives 0; a text that is not an integer raises EResultado.
  int AsInteger() const;
  int64_t AsInt64() const;
  // Floating value; NULL gives 0.
  double AsFloat() const;
  // Day count with the time of day; NULL gives DataNula, the one "no date" of
  // every business object.
  TDataHora AsDateTime() const;
  // The same (the name the date columns are read with).
  TDataHora AsData() const;

  const TValor& Valor() const { return *valor_; }

 private:
  const TColuna* coluna_;
  const TValor* valor_;
};

class TResultado {
 public:
  TResultado() = default;
  explicit TResultado(std::vector<TColuna> colunas);

  // Filling, used by the session while fetching.
  void AcrescentarLinha(std::vector<TValor> linha);

  // Field of the current row by column name (case-insensitive); an unknown name
  // raises EResultado; reading with no current row raises EResultado.
  TCampo Campo(const std::string& nome) const;
  TCampo Campo(size_t indice) const;
  bool ExisteCampo(const std::string& nome) const;
  // The position of a column by name (as Campo looks it up), for readers of
  // many rows that look each column up once.
  size_t Indice(const std::string& nome) const { return IndiceColuna(nome); }
  const std::vector<TColuna>& Colunas() const { return colunas_; }
  std::vector<std::string> NomesCampos() const;

  bool Vazio() const { return linhas_.empty(); }
  int QuantidadeRegistros() const { return static_cast<int>(linhas_.size()); }

  void Primeiro();
  void Proximo();
  void Anterior();
  void Ultimo();
  bool Fim() const;                       // moved past the last row (or empty)
  bool Inicio() const;                    // moved before the first row (or empty)
  int Posicao() const { return atual_; }  // 0-based current row
  void IrPara(int linha);

  // Walks from the first row to the first whose columns, read as text, equal the
  // values exactly; that row becomes current. On no match the current row stays.
  bool Localizar(const std::vector<std::string>& colunas, const std::vector<std::string>& valores);

  // Releases every row (the set becomes empty).
  void Esvaziar();

  // A set of its own holding a copy of one row (0-based), with the same columns.
  std::unique_ptr<TResultado> CopiaDaLinha(int linha) const;
  // The same with the first columns only (all of them when there are fewer);
  // no row (linha < 0) gives an empty set of those columns.
  std::unique_ptr<TResultado> CopiaDaLinha(int linha, size_t colunas) const;

 private:
  size_t IndiceColuna(const std::string& nome) const;
  const std::vector<TValor>& LinhaAtual() const;

  std::vector<TColuna> colunas_;
  // Upper-cased name -> index; shared by copies (it never changes once built),
  // so that copying a set of many columns does not index their names again.
  std::shared_ptr<const std::unordered_map<std::string, size_t>> porNome_;
  std::vector<std::vector<TValor>> linhas_;
  int atual_ = 0;
  bool fim_ = false;
  bool inicio_ = false;
};

using PResultado = std::unique_ptr<TResultado>;

}  // namespace tuvo
