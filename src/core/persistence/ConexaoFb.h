// Thin wrapper over the engine's object interface: one attachment, SQL text run
// in a given transaction, SELECT results fetched whole into a TResultado, and a
// prepared statement for bulk loading of delivered data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/ReferenciaFb.h"
#include "persistence/Resultado.h"

namespace Firebird {
class IAttachment;
class IMaster;
class IStatement;
class IMessageMetadata;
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

  // Asks the engine to stop the statement running on this connection (from any
  // thread); the running call fails with an error whose Cancelada() is true.
  void Cancelar();

  void Desanexar();
  bool Anexada() const { return static_cast<bool>(att_); }

  Firebird::IAttachment* Handle() const { return att_.Objeto(); }

 private:
  explicit TConexaoFb(TReferenciaFb<Firebird::IAttachment> att);
  TReferenciaFb<Firebird::IAttachment> att_;
};

// A statement prepared once and run many times with text parameters, which the
// engine converts to the column kinds ("2024-03-15" for a date, "12.5" for a
// number). An empty optional is NULL.
class TComandoPreparado {
 public:
  TComandoPreparado(TConexaoFb& conexao, TTransacaoFb& tra, const std::string& sql);
  ~TComandoPreparado();
  TComandoPreparado(const TComandoPreparado&) = delete;
  TComandoPreparado& operator=(const TComandoPreparado&) = delete;

  unsigned QuantidadeParametros() const { return quantidade_; }
  // One value per parameter; nullptr for NULL.
  void Executar(const std::vector<const std::string*>& valores);

 private:
  TTransacaoFb& tra_;
  TReferenciaFb<Firebird::IStatement> stmt_;
  TReferenciaFb<Firebird::IMessageMetadata> meta_;
  unsigned quantidade_ = 0;
  std::vector<unsigned char> buffer_;
  std::vector<unsigned> offsets_, nullOffsets_;
  unsigned largura_ = 0;
};

// The engine's master interface, after the engine environment was prepared.
Firebird::IMaster* MestreFb();

}  // namespace tuvo
