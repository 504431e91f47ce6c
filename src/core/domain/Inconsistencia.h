// Inconsistency records: every validation failure found while a file is read, or
// while the movement is validated, computed and closed, becomes one row of
// ZQMTBG18_INCONSISTENCIA_ARQUIVO. The rows of a file kind always describe the
// last run of that kind.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "domain/DadosInconsistencia.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TComandoSQL;

// File kinds (NU_ARQUIVO).
enum TipoArquivoInconsistencia : int {
  ArquivoFolha = 1,               // payroll import
  ArquivoCargaSaldo = 2,          // balance load
  ArquivoFechamento = 3,          // validation, calculation and closing of the movement
  ArquivoChaveIdentificacao = 4,  // identification-key occurrence import
  ArquivoGuiasProcessadas = 5,    // processed-guides import and rejected-resend file
};

class TInconsistencia : public TNegocio {
 public:
  explicit TInconsistencia(TIbxUtils& sessao);
  ~TInconsistencia() override;

  void Inicializar() override;
  void Limpar() override {}
  void CarregarCampos() override;

  // Results of Gravar.
  static constexpr int GravacaoFalhou = 0;
  static constexpr int GravacaoOk = 1;
  static constexpr int MensagemDesconhecida = 396;

  // The one writer of every kind: inserts the row the record describes for the
  // file kind. 1 on success; 396 when the message number is not in the
  // catalogue (nothing inserted); 0 when the database failed (the error is
  // absorbed and the row is lost). Texts the database cannot hold (a file's NUL
  // bytes, bytes Windows-1252 leaves undefined) are stored as "?". With a
  // statement object the insert runs in its transaction, so it survives a
  // rollback of the session's.
  int Gravar(const TDadosInconsistencia& dados, int numeroArquivo, TComandoSQL* comando = nullptr);

  // Deletes every row of the object's file kind (NumeroArquivo). False on a
  // database error.
  bool ExcluirPorTipoArquivo();

  // Opens the listing of a kind ("" for all kinds) in recording order, with the
  // catalogue text of each message, and fills the fields from the first row.
  void Listar(const std::string& tipoArquivo);
  void ListarFolha() { Listar("1"); }
  void ListarCargaSaldo() { Listar("2"); }
  bool ListarFechamento();
  // The listing of Listar read one row at a time, for a report of tens of
  // thousands of rows: each row, as the engine delivers it, becomes the only
  // row of the current set, fills the fields and is handed to `registro`; no
  // row is kept past its call. Raises as Listar.
  void PercorrerListagem(const std::string& tipoArquivo, const std::function<void()>& registro);
  void ListarChaveIdentificacao() { Listar("4"); }
  void ListarGuiasProcessadas() { Listar("5"); }

  // Fields, one per column; key values are the texts read from the file.
  int NumeroInconsistencia = 0;
  int NumeroMensagem = 0;
  int NumeroArquivo = 0;
  std::string CodigoRegistro;
  int LinhaErro = 0;
  std::string Conteudo;  // stored left-aligned in exactly 70 characters
  std::string TipoInscricaoResponsavel;
  std::string InscricaoResponsavel;
  std::string RazaoSocialResponsavel;
  std::string TipoInscricaoEmpresa;
  std::string InscricaoEmpresa;
  std::string RazaoSocialEmpresa;
  std::string Pis;
  std::string DataAdmissao;  // DDMMYYYY as read (or dd/mm/yyyy when loaded from a row)
  std::string Categoria;
  std::string NomeEmpregado;
  std::string DescricaoMensagem;  // catalogue text, filled by the listing
  std::string Filtro;             // file kind of the listing

  // The SQL of the insert of a record (no catalogue check).
  static std::string SQLInsercao(const TDadosInconsistencia& dados, int numeroArquivo);

 private:
  bool MensagemExiste(int numero);
  // The listing's SELECT for a kind ("" for all); sets Filtro.
  std::string ConsultaListagem(const std::string& tipoArquivo);

  // Catalogue numbers, read once on the first insert.
  std::optional<std::unordered_set<int>> catalogo_;
};

}  // namespace tuvo
