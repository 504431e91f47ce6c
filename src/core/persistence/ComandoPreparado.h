// A statement prepared once on a connection and run many times in one
// transaction, for bulk loading of delivered data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/ReferenciaFb.h"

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

 private:
  TTransacaoFb& tra_;
  TReferenciaFb<Firebird::IStatement> stmt_;
  TReferenciaFb<Firebird::IMessageMetadata> meta_;
  unsigned quantidade_ = 0;
  std::vector<unsigned char> buffer_;
  std::vector<unsigned> offsets_, nullOffsets_;
  unsigned largura_ = 0;
};

}  // namespace tuvo
