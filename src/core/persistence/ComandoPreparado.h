// A statement prepared once on a connection and run many times in one
// transaction: bulk writes, and queries repeated with other values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "persistence/ReferenciaFb.h"
#include "persistence/Resultado.h"

namespace Firebird {
class IStatement;
class IMessageMetadata;
}  // namespace Firebird

namespace tuvo {

class TConexaoFb;
class TTransacaoFb;

// A statement prepared once and run many times with text parameters, which the
// engine converts to the column kinds ("2024-03-15" for a date, "12.5" for a
// number).
class TComandoPreparado {
 public:
  TComandoPreparado(TConexaoFb& conexao, TTransacaoFb& tra, const std::string& sql);
  ~TComandoPreparado();
  TComandoPreparado(const TComandoPreparado&) = delete;
  TComandoPreparado& operator=(const TComandoPreparado&) = delete;

  unsigned QuantidadeParametros() const { return quantidade_; }
  // One value per parameter; nullptr for NULL. Answers the rows the statement
  // inserted, changed or deleted.
  int64_t Executar(const std::vector<const std::string*>& valores);
  // Runs the SELECT with the values and hands each row to `linhaLida` as it is
  // fetched (TConexaoFb::Percorrer), in the transaction it was prepared in.
  void Percorrer(const std::vector<const std::string*>& valores,
                 const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                 const std::function<void(std::vector<TValor>&)>& linhaLida);

 private:
  // Puts the values into the input message.
  void Preencher(const std::vector<const std::string*>& valores);

  TConexaoFb& conexao_;
  TTransacaoFb& tra_;
  TReferenciaFb<Firebird::IStatement> stmt_;
  TReferenciaFb<Firebird::IMessageMetadata> meta_;
  unsigned quantidade_ = 0;
  std::vector<unsigned char> buffer_;
  std::vector<unsigned> offsets_, nullOffsets_;
  std::vector<unsigned> larguras_;
};

}  // namespace tuvo
