// Rows inserted in groups: the rows of INSERTs of fixed columns, queued and sent
// as EXECUTE BLOCK statements that take every value as a parameter, several rows
// to a statement, so a load of thousands of rows costs a few hundred round trips
// instead of one per row. The engine's client offers no batch of its own; a
// block is prepared once per table and number of rows (the full size and the
// powers of two below it, for the tail of a send) and kept by the session.
//
// Sending keeps the answer of rows written one by one: a block the engine
// refuses is undone whole, together with every block of the same send, and the
// rows of that send run again one at a time, in the order they were queued, so
// the first row the engine refuses is known (OrigemFalha) and its error is the
// one raised.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tuvo {

class TIbxUtils;

class TLoteInsercoes {
 public:
  using TValores = std::vector<std::optional<std::string>>;

  // At most this many values in one block (the engine takes a block's values in
  // one message).
  static constexpr size_t ParametrosPorBloco = 1200;
  // At most this many rows in one block: each INSERT of a block is a context
  // of the statement, and the engine takes at most 256 (a table of few columns
  // would otherwise have every block refused and its rows sent one by one).
  static constexpr size_t LinhasPorBlocoMaximas = 250;
  // Rows kept queued before Acrescentar sends them by itself.
  static constexpr size_t LinhasPendentesMaximas = 16000;

  explicit TLoteInsercoes(TIbxUtils& sessao, size_t parametrosPorBloco = ParametrosPorBloco);

  // A table and the columns its rows fill: answers the kind Acrescentar takes.
  // Values are texts the engine converts to the column kinds, as in
  // TIbxUtils::ExecutarParametros; the table and column names are program text.
  size_t Tabela(const std::string& tabela, const std::vector<std::string>& colunas);

  // Queues a row of the kind, one value per column (no value for NULL);
  // `origem` is the caller's mark of where the row comes from (a line of a
  // file), answered by OrigemFalha when the row is refused. Sends the queue
  // when it is full (errors as Enviar).
  void Acrescentar(size_t tipo, TValores valores, size_t origem);

  // Sends every queued row in the session's open transaction. When the engine
  // refuses a row, what this send wrote is undone, the queue is emptied and the
  // row's error is raised, with OrigemFalha telling its mark.
  void Enviar();
  // Drops the queued rows unsent.
  void Descartar();

  size_t Pendentes() const { return pendentes_.size(); }
  // The mark of the row whose refusal ended the last send (none after a send
  // that wrote everything).
  std::optional<size_t> OrigemFalha() const { return origemFalha_; }
  // Rows per block of the kind.
  size_t LinhasPorBloco(size_t tipo) const;

  // The text of the block that inserts `linhas` rows of the kind (for tests).
  std::string TextoBloco(size_t tipo, size_t linhas) const;

 private:
  struct TTabela {
    std::string nome;
    std::vector<std::string> colunas;
    std::string insercao;                  // the INSERT of one row, "?" for every value
    std::map<size_t, std::string> blocos;  // the texts of the blocks sent, by rows
  };
  struct TLinha {
    size_t tipo;
    TValores valores;
    size_t origem;
  };

  // Sends the rows of one kind, in their order, in blocks.
  void EnviarTipo(size_t tipo, const std::vector<const TLinha*>& linhas);
  // Runs the queued rows one at a time to find the first the engine refuses.
  void Reenviar();

  TIbxUtils& sessao_;
  size_t parametrosPorBloco_;
  std::vector<TTabela> tabelas_;
  std::vector<TLinha> pendentes_;
  std::optional<size_t> origemFalha_;
};

}  // namespace tuvo
