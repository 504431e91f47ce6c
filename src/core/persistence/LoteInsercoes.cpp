#include "persistence/LoteInsercoes.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <utility>

#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"

namespace tuvo {

namespace {

// The savepoint a send of several blocks is undone to.
constexpr const char* kPonto = "TUVO_LOTE";

// The blocks a send of `linhas` rows takes: full blocks, then the tail in
// powers of two (so a kind needs at most a handful of prepared blocks).
std::vector<size_t> Blocos(size_t linhas, size_t porBloco) {
  std::vector<size_t> b(linhas / porBloco, porBloco);
  size_t resto = linhas % porBloco;
  for (size_t p = std::bit_floor(porBloco); resto > 0 && p > 0; p /= 2)
    while (resto >= p) {
      b.push_back(p);
      resto -= p;
    }
  return b;
}

}  // namespace

TLoteInsercoes::TLoteInsercoes(TIbxUtils& sessao, size_t parametrosPorBloco)
    : sessao_(sessao), parametrosPorBloco_(std::max<size_t>(1, parametrosPorBloco)) {}

size_t TLoteInsercoes::Tabela(const std::string& tabela, const std::vector<std::string>& colunas) {
  if (colunas.empty()) throw EBancoDados("Tabela sem colunas: " + tabela);
  TTabela t{tabela, colunas, {}, {}};
  std::string lista, marcas;
  for (size_t i = 0; i < colunas.size(); ++i) {
    lista += (i ? ", " : "") + colunas[i];
    marcas += i ? ", ?" : "?";
  }
  t.insercao = "INSERT INTO " + tabela + " (" + lista + ") VALUES (" + marcas + ")";
  tabelas_.push_back(std::move(t));
  return tabelas_.size() - 1;
}

size_t TLoteInsercoes::LinhasPorBloco(size_t tipo) const {
  return std::clamp<size_t>(parametrosPorBloco_ / tabelas_.at(tipo).colunas.size(), 1, LinhasPorBlocoMaximas);
}

std::string TLoteInsercoes::TextoBloco(size_t tipo, size_t linhas) const {
  const TTabela& t = tabelas_.at(tipo);
  std::string lista;
  for (size_t c = 0; c < t.colunas.size(); ++c) lista += (c ? ", " : "") + t.colunas[c];
  // Each value declared as its own column: the engine converts the text as it
  // does for a parameter of the single INSERT.
  std::string entrada, corpo;
  for (size_t l = 0; l < linhas; ++l) {
    corpo += "INSERT INTO " + t.nome + " (" + lista + ") VALUES (";
    for (size_t c = 0; c < t.colunas.size(); ++c) {
      const std::string nome = "P" + std::to_string(l) + "_" + std::to_string(c);
      entrada += (l || c ? ", " : "") + nome + " TYPE OF COLUMN " + t.nome + "." + t.colunas[c] + " = ?";
      corpo += (c ? ", :" : ":") + nome;
    }
    corpo += "); ";
  }
  return "EXECUTE BLOCK (" + entrada + ") AS BEGIN " + corpo + "END";
}

void TLoteInsercoes::Acrescentar(size_t tipo, TValores valores, size_t origem) {
  if (valores.size() != tabelas_.at(tipo).colunas.size()) throw EBancoDados("Número de parâmetros incorreto");
  pendentes_.push_back(TLinha{tipo, std::move(valores), origem});
  if (pendentes_.size() >= LinhasPendentesMaximas) Enviar();
}

void TLoteInsercoes::Descartar() { pendentes_.clear(); }

void TLoteInsercoes::EnviarTipo(size_t tipo, const std::vector<const TLinha*>& linhas) {
  size_t i = 0;
  TValores valores;
  for (size_t n : Blocos(linhas.size(), LinhasPorBloco(tipo))) {
    valores.clear();
    for (size_t k = 0; k < n; ++k, ++i)
      valores.insert(valores.end(), linhas[i]->valores.begin(), linhas[i]->valores.end());
    TTabela& t = tabelas_[tipo];
    if (n == 1) {
      sessao_.ExecutarParametros(t.insercao, valores);
      continue;
    }
    auto texto = t.blocos.find(n);
    if (texto == t.blocos.end()) texto = t.blocos.emplace(n, TextoBloco(tipo, n)).first;
    sessao_.ExecutarParametros(texto->second, valores);
  }
}

void TLoteInsercoes::Reenviar() {
  // Under a savepoint of its own: the rows before the refused one go too.
  sessao_.ExecutarSQL(std::string("SAVEPOINT ") + kPonto);
  for (const TLinha& l : pendentes_) {
    try {
      sessao_.ExecutarParametros(tabelas_[l.tipo].insercao, l.valores);
    } catch (...) {
      origemFalha_ = l.origem;
      pendentes_.clear();
      try {
        sessao_.ExecutarSQL(std::string("ROLLBACK TO SAVEPOINT ") + kPonto);
        sessao_.ExecutarSQL(std::string("RELEASE SAVEPOINT ") + kPonto + " ONLY");
      } catch (...) {
      }
      throw;
    }
  }
  sessao_.ExecutarSQL(std::string("RELEASE SAVEPOINT ") + kPonto + " ONLY");
}

void TLoteInsercoes::Enviar() {
  origemFalha_.reset();
  if (pendentes_.empty()) return;
  if (!sessao_.EmTransacao()) {
    // Whole or not at all, as one statement would be.
    sessao_.IniciarTransacao();
    try {
      Enviar();
      sessao_.ConfirmarTransacao();
    } catch (...) {
      if (sessao_.EmTransacao()) sessao_.DesfazerTransacao();
      throw;
    }
    return;
  }

  std::vector<std::vector<const TLinha*>> porTipo(tabelas_.size());
  for (const TLinha& l : pendentes_) porTipo[l.tipo].push_back(&l);
  size_t blocos = 0;
  for (size_t t = 0; t < porTipo.size(); ++t)
    if (!porTipo[t].empty()) blocos += Blocos(porTipo[t].size(), LinhasPorBloco(t)).size();
  // One statement is undone whole by the engine when it fails; several need
  // a savepoint.
  const bool ponto = blocos > 1;
  try {
    if (ponto) sessao_.ExecutarSQL(std::string("SAVEPOINT ") + kPonto);
    for (size_t t = 0; t < porTipo.size(); ++t)
      if (!porTipo[t].empty()) EnviarTipo(t, porTipo[t]);
    if (ponto) sessao_.ExecutarSQL(std::string("RELEASE SAVEPOINT ") + kPonto + " ONLY");
  } catch (const std::exception&) {
    const std::exception_ptr erro = std::current_exception();
    const size_t primeira = pendentes_.front().origem;
    bool desfeito = !ponto;
    if (ponto) {
      try {
        sessao_.ExecutarSQL(std::string("ROLLBACK TO SAVEPOINT ") + kPonto);
        desfeito = true;
      } catch (...) {
      }
    }
    // Another copy holding or changing the rows: which row met it first tells
    // nothing, and running them again would wait for that copy once more.
    bool outraCopia = false;
    try {
      std::rethrow_exception(erro);
    } catch (const EBancoDados& e) {
      outraCopia = e.Concorrencia() && !e.ChaveRepetida();
    } catch (...) {
    }
    if (!desfeito || outraCopia || !sessao_.EmTransacao()) {
      origemFalha_ = primeira;
      pendentes_.clear();
      std::rethrow_exception(erro);
    }
    Reenviar();
  }
  pendentes_.clear();
}

}  // namespace tuvo
