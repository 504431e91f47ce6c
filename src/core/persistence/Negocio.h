// Base of every business object (employer, worker, link, guide, file classes...):
// the current result set and its navigation, the object's select list and from
// clause, the error code of the last failed rule and the shared session.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/EBancoDados.h"
#include "persistence/ENegocio.h"
#include "persistence/Resultado.h"
#include "ui/CodigosErro.h"

namespace tuvo {

class TIbxUtils;

// How to derive:
//   class TEmpresa : public TNegocio {
//    public:
//     explicit TEmpresa(TIbxUtils& s) : TNegocio(s) { Inicializar(); }
//     void Inicializar() override;     // clear fields and CodigoErro, set SelectCampos/SelectTabelas
//     void Limpar() override;          // release the lazily created related objects
//     void CarregarCampos() override;  // TNegocio::CarregarCampos(), then read the columns
//     bool Carregar(int tipo, int64_t inscricao) {
//       CodigoErro.clear();
//       return CarregarSQL(SelectCompleto("WHERE ...")) && TemRegistro();
//     }
//   };
// A constructor cannot reach the overrides of a class not yet constructed, so
// TNegocio's constructor does not call Inicializar: every concrete class calls
// its own Inicializar() at the end of its constructor.
//
// Business rules never raise for bad data: a rule clears CodigoErro, stores the
// message code of the first rule that fails and answers whether CodigoErro is
// still empty. ENegocio is raised for misuse only.
class TNegocio {
 public:
  explicit TNegocio(TIbxUtils& sessao);
  virtual ~TNegocio();

  TNegocio(const TNegocio&) = delete;
  TNegocio& operator=(const TNegocio&) = delete;

  // Clears the object's own fields and CodigoErro and sets SelectCampos and
  // SelectTabelas.
  virtual void Inicializar() = 0;
  // Releases the lazily created related objects, so that the next access creates
  // (and, with CarregaRelacionados, loads) them again.
  virtual void Limpar() = 0;
  // Fills the fields from the current row. The base only calls Limpar; overrides
  // call it first and then read their columns by name.
  virtual void CarregarCampos();

  // The current result set; ENegocio "DataSet não inicializado" when there is none.
  TResultado& Dados() const;
  // Whether a result set is current.
  bool TemDados() const { return dados_ != nullptr; }
  // Whether a result set is current and has at least one row.
  bool TemRegistro() const { return dados_ && !dados_->Vazio(); }
  // Makes the given set current (the object owns it). A set that was current is
  // released first, after Limpar. A null set leaves the object without one.
  void DefinirDados(PResultado dados);

  // Field of the current row; ENegocio without a set; an unknown name is an error
  // of the result set (EResultado).
  TCampo Campo(const std::string& nome) const;
  // Whether the current set has a column of that name; ENegocio without a set.
  bool ExisteCampo(const std::string& nome) const;

  // Moves to the first / next row, calls Limpar and, when the set has rows, fills
  // the fields (CarregarCampos). ENegocio without a set.
  void Primeiro();
  void Proximo();
  // End of rows; row count. ENegocio without a set.
  bool Fim() const;
  int QuantidadeRegistros() const;
  // Walks the set from its first row to the first whose column, read as text,
  // equals the value exactly (case-sensitive); that row becomes current and fills
  // the fields. Answers whether one was found (the current row stays otherwise).
  bool Localizar(const std::string& coluna, const std::string& valor);

  TIbxUtils& Sessao() const { return *sessao_; }

  // Message code of the last failed rule; empty when the last operation succeeded.
  std::string CodigoErro;
  // The select list ("SELECT ..."), set by Inicializar.
  std::string SelectCampos;
  // The from clause ("FROM ..." with joins), set by Inicializar.
  std::string SelectTabelas;
  // When true, related objects are loaded the first time they are reached; when
  // false they are created empty.
  bool CarregaRelacionados = true;

 protected:
  // SelectCampos, SelectTabelas and the rest of the statement (WHERE, ORDER BY),
  // separated by blanks.
  std::string SelectCompleto(const std::string& restante = {}) const;

  // What a load does when the database fails.
  enum class FalhaBanco {
    Responder,  // set CodigoErro "0144" and answer false
    Relancar,   // set CodigoErro "0144" and raise the EBancoDados again
    Silenciar,  // answer false and leave CodigoErro alone (the callers decide)
  };

  // The typical load: runs the query, makes the result current and, when it has a
  // row, fills the fields from the first one. Answers true when the query ran
  // (with or without rows: combine with TemRegistro() for "found"); on a database
  // error sets CodigoErro "0144" and answers false or raises, as asked. Does not
  // clear CodigoErro: the calling operation does that first.
  bool CarregarSQL(const std::string& sql, FalhaBanco falha = FalhaBanco::Responder);

  // The streaming load, for listings of any size: each row, as the engine
  // delivers it, becomes the only row of the current set, fills the fields and
  // is handed to `registro`; no row is kept past its call. Raises EBancoDados.
  void PercorrerSQL(const std::string& sql, const std::function<void()>& registro);
  // The same for a statement with "?" parameters (TIbxUtils::PercorrerParametros).
  void PercorrerSQL(const std::string& sql, const std::vector<std::optional<std::string>>& valores,
                    const std::function<void()>& registro);

  // Runs a database step of a business operation with the same convention: true
  // when it completed; on EBancoDados, CodigoErro "0144" and false (or re-raise).
  template <class Acao>
  bool ProtegerBanco(Acao&& acao, FalhaBanco falha = FalhaBanco::Responder) {
    try {
      std::forward<Acao>(acao)();
      return true;
    } catch (const EBancoDados&) {
      if (falha != FalhaBanco::Silenciar) CodigoErro = CodigoErroBanco;
      if (falha == FalhaBanco::Relancar) throw;
      return false;
    }
  }
  // A write of the record objects: false on a database error, no message code.
  template <class Acao>
  bool Tentar(Acao&& acao) {
    return ProtegerBanco(std::forward<Acao>(acao), FalhaBanco::Silenciar);
  }

 private:
  void DepoisDeMover();
  // The handlers of a streaming load: the columns make a new current set; each
  // row becomes its only row, fills the fields and goes to `registro`.
  std::function<void(const std::vector<TColuna>&)> ColunasLidas();
  std::function<void(std::vector<TValor>&)> LinhaLida(const std::function<void()>& registro);

  TIbxUtils* sessao_;
  PResultado dados_;
};

}  // namespace tuvo
