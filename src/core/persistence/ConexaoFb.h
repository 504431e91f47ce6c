// Thin wrapper over the engine's object interface: one attachment, SQL text run
// in a given transaction and SELECT results fetched whole into a TResultado.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "persistence/ReferenciaFb.h"
#include "persistence/Resultado.h"

namespace Firebird {
class IAttachment;
class IMaster;
class IMessageMetadata;
class IStatement;
}  // namespace Firebird

namespace tuvo {

class TTransacaoFb;

// The delivered database's user and password (the embedded engine does not check
// them; a server database is set up with the same).
inline constexpr const char* UsuarioBanco = "SYSDBA";
inline constexpr const char* SenhaBanco = "quintobar";

struct TParametrosConexao {
  std::string caminho;  // file path, or "host:path" / "host/port:path" for a server
  std::string usuario = UsuarioBanco;
  std::string senha = SenhaBanco;
};

class TConexaoFb {
 public:
  ~TConexaoFb();
  TConexaoFb(const TConexaoFb&) = delete;
  TConexaoFb& operator=(const TConexaoFb&) = delete;

  static std::unique_ptr<TConexaoFb> Anexar(const TParametrosConexao& p);
  // Creates a new WIN1252 database file (dialect 3) and answers it attached.
  static std::unique_ptr<TConexaoFb> Criar(const TParametrosConexao& p);

  // Runs a statement without result rows; answers the rows it affected (-1 when
  // the engine cannot tell).
  int64_t Executar(TTransacaoFb& tra, const std::string& sql);
  // Runs a SELECT and fetches every row.
  PResultado Consultar(TTransacaoFb& tra, const std::string& sql);
  // Runs a SELECT and hands each row to `linhaLida` as it is fetched, keeping
  // none (the vector is reused for the next row); `colunasLidas` comes first,
  // once. With decimaisExatos a NUMERIC or DECIMAL value comes as the exact
  // text of the engine's scaled integer ("-1234.50") instead of a double.
  void Percorrer(TTransacaoFb& tra, const std::string& sql, bool decimaisExatos,
                 const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                 const std::function<void(std::vector<TValor>&)>& linhaLida);
  // The same for a statement already prepared on this connection, run with the
  // given input message (none for a statement without parameters).
  void LerLinhas(Firebird::IStatement* stmt, TTransacaoFb& tra, Firebird::IMessageMetadata* metaEntrada, void* entrada,
                 bool decimaisExatos, const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                 const std::function<void(std::vector<TValor>&)>& linhaLida);

  // Asks the engine to stop the statement running on this connection (from any
  // thread); the running call fails with an error whose Cancelada() is true.
  void Cancelar();
  // Drops a cancel that came after the statement it was meant for had ended, so
  // that it does not fail the next one.
  void DescartarCancelamento();

  void Desanexar();
  bool Anexada() const { return static_cast<bool>(att_); }

  Firebird::IAttachment* Handle() const { return att_.Objeto(); }

 private:
  explicit TConexaoFb(TReferenciaFb<Firebird::IAttachment> att);
  TReferenciaFb<Firebird::IAttachment> att_;
};

// The engine's master interface, after the engine environment was prepared.
Firebird::IMaster* MestreFb();

}  // namespace tuvo
