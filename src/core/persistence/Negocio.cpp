/*
 * Keeps one current result set and the object's fields in step with it: each move or load calls
 * Limpar and, when the set has a row, the derived CarregarCampos. Streaming loads make a new set
 * from the column list, then for each row empty it, append that row, fill the fields and call
 * back.
 */
#include "persistence/Negocio.h"

#include "persistence/IbxUtils.h"

namespace tuvo {

TNegocio::TNegocio(TIbxUtils& sessao) : sessao_(&sessao) {}

TNegocio::~TNegocio() {
  // The set is emptied before the object goes.
  if (dados_) dados_->Esvaziar();
}

void TNegocio::CarregarCampos() { Limpar(); }

TResultado& TNegocio::Dados() const {
  if (!dados_) throw ENegocio(erros_negocio::DataSetNaoInicializado);
  return *dados_;
}

void TNegocio::DefinirDados(PResultado dados) {
  if (dados_) {
    // Limpar runs while the old set still exists, before it is emptied and released.
    Limpar();
    dados_->Esvaziar();
    dados_.reset();
  }
  dados_ = std::move(dados);
}

TCampo TNegocio::Campo(const std::string& nome) const { return Dados().Campo(nome); }

bool TNegocio::ExisteCampo(const std::string& nome) const { return Dados().ExisteCampo(nome); }

void TNegocio::DepoisDeMover() {
  Limpar();
  // dados_ is not null here: Primeiro and Proximo reached it through Dados() first.
  if (!dados_->Vazio()) CarregarCampos();
}

void TNegocio::Primeiro() {
  Dados().Primeiro();
  DepoisDeMover();
}

void TNegocio::Proximo() {
  Dados().Proximo();
  DepoisDeMover();
}

bool TNegocio::Fim() const { return Dados().Fim(); }

int TNegocio::QuantidadeRegistros() const { return Dados().QuantidadeRegistros(); }

bool TNegocio::Localizar(const std::string& coluna, const std::string& valor) {
  // When nothing matches, the fields are not reloaded.
  if (!Dados().Localizar({coluna}, {valor})) return false;
  CarregarCampos();
  return true;
}

// With "WHERE A = 1" this gives SelectCampos, a blank, SelectTabelas, a blank and the condition;
// an empty rest adds no trailing blank.
std::string TNegocio::SelectCompleto(const std::string& restante) const {
  std::string sql = SelectCampos;
  sql += ' ';
  sql += SelectTabelas;
  if (!restante.empty()) {
    sql += ' ';
    sql += restante;
  }
  return sql;
}

void TNegocio::PercorrerSQL(const std::string& sql, const std::function<void()>& registro) {
  sessao_->Percorrer(sql, nullptr, false, ColunasLidas(), LinhaLida(registro));
}

void TNegocio::PercorrerSQL(const std::string& sql, const std::vector<std::optional<std::string>>& valores,
                            const std::function<void()>& registro) {
  sessao_->PercorrerParametros(sql, valores, ColunasLidas(), LinhaLida(registro));
}

std::function<void(const std::vector<TColuna>&)> TNegocio::ColunasLidas() {
  return [this](const std::vector<TColuna>& colunas) { DefinirDados(std::make_unique<TResultado>(colunas)); };
}

std::function<void(std::vector<TValor>&)> TNegocio::LinhaLida(const std::function<void()>& registro) {
  // registro is held by reference, so the handler is valid only during the PercorrerSQL call that
  // made it.
  return [this, &registro](std::vector<TValor>& linha) {
    // Emptying first keeps each streamed row the set's only one.
    dados_->Esvaziar();
    dados_->AcrescentarLinha(std::move(linha));
    CarregarCampos();
    registro();
  };
}

bool TNegocio::CarregarSQL(const std::string& sql, FalhaBanco falha) {
  return ProtegerBanco(
      [&] {
        // A failing AbrirConsulta raises before DefinirDados, so the current set stays as it was
        // and ProtegerBanco handles the error.
        DefinirDados(sessao_->AbrirConsulta(sql));
        if (!dados_->Vazio()) CarregarCampos();
      },
      falha);
}

}  // namespace tuvo
