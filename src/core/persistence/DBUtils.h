// Abstract database session: connection parameters, the SQL-log switch and the
// writer of the SQL log "MELQBD.log". TIbxUtils talks to the engine.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

#include "persistence/ConexaoFb.h"
#include "persistence/Resultado.h"

namespace tuvo {

namespace ui {
class IJanelas;
}

class TDBUtils {
 public:
  TDBUtils() = default;
  virtual ~TDBUtils() = default;
  TDBUtils(const TDBUtils&) = delete;
  TDBUtils& operator=(const TDBUtils&) = delete;

  std::string CaminhoBanco;
  std::string Usuario = UsuarioBanco;
  std::string Senha = SenhaBanco;
  bool LogSQL = false;
  bool Conectado = false;

  // Folder of "MELQBD.log" (the program folder).
  std::filesystem::path PastaLog;
  // Where the log's window caption comes from; none means no window is active.
  const ui::IJanelas* Janelas = nullptr;

  virtual bool EmTransacao() const = 0;
  virtual void PrepararConexao() = 0;
  // Appends one entry to the SQL log in one write; an I/O failure, or a link
  // at the log's name, raises. A new log is made with mode 0600: it holds every
  // statement with its values.
  virtual void GravarLog(const std::string& texto, const std::exception* erro);
  virtual void Conectar();
  virtual void ConfirmarTransacao() = 0;
  virtual void DesfazerTransacao() = 0;
  virtual void IniciarTransacao() = 0;
  virtual PResultado AbrirConsulta(const std::string& sql) = 0;

  void DefinirLogSQL(bool ligado) { LogSQL = ligado; }
};

}  // namespace tuvo
