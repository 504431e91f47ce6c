// The envelope and seal library: five operations with integer results (0 =
// success) over envelopes identified by handles, as the envelope wrapper
// (TEnvelopadorVNT) calls them. It builds the envelope in memory and writes it
// as a ZIP archive (deflate level 9, no password) with the seal "SELO.xml".
// One object is one loaded library; its envelopes die with it. Its operations
// never raise: every failure is a non-zero result.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "envelope/FormatoEnvelope.h"

namespace tuvo {

class TBibliotecaVNT {
 public:
  // The results of the operations; every one but Ok is a failure.
  enum class Resultado : int {
    Ok = 0,
    NaoIniciada = 1,               // CriaEnvelopadorHandle before a successful IniciaEnvelopador
    ModoDesconhecido = 2,          // IniciaEnvelopador with a mode other than 1
    PastaInvalida = 3,             // the working folder is not an existing folder
    HandleInvalido = 4,            // no envelope has this handle
    OperacaoDesconhecida = 5,      // InsereArquivo with an operation other than 3
    ArquivoIlegivel = 6,           // the file to insert cannot be read
    ArquivoGrande = 7,             // the file is larger than an envelope may hold
    NomeInvalido = 8,              // the file's name cannot name an envelope entry
    NomeRepetido = 9,              // another file of the envelope has this name
    CampoSemNome = 10,             // a seal field with an empty name
    TextoInvalido = 11,            // a text not UTF-8, or with a control character XML cannot hold
    ArgumentosDesconhecidos = 12,  // AtualizaMudancasEmEnvelope with other than 0, 1, 1
    GravacaoFalhou = 13,           // the envelope could not be written at the path
    FalhaInterna = 99,             // anything unexpected (memory, ...)
  };

  // The library with no envelope; `limites` bounds what one envelope holds.
  explicit TBibliotecaVNT(envelope::TLimites limites = {}) : limites_(limites) {}

  // Prepares the library: mode 1 (build envelopes to send) is the only mode;
  // the folder must exist, and relative file paths are taken from it.
  int IniciaEnvelopador(int modo, const std::string& pastaTrabalho);
  // A new empty envelope: its handle (never 0), or 0 before IniciaEnvelopador.
  int CriaEnvelopadorHandle();
  // Reads the file whole and adds it to the envelope under its bare name.
  // Operation 3 (insert) is the only one; the text is the entry's comment, a
  // lone blank meaning none.
  int InsereArquivo(int handle, const std::string& caminho, int operacao, const std::string& comentario);
  // Appends a field to the envelope's seal; fields keep their written order and
  // a name may repeat.
  int EscreveSeloDeEnvio(int handle, const std::string& nome, int indice, const std::string& valor);
  // Writes the envelope at the path. The integers say: no password (0),
  // compress (1), replace what is at the path (1); no other combination is
  // known. The archive is written beside the path and renamed onto it, so the
  // path holds either what it held before or the whole new envelope.
  int AtualizaMudancasEmEnvelope(int handle, const std::string& caminho, int senha, int compressao, int substituir);

 private:
  struct TArquivo {
    std::string nome;
    std::string comentario;
    std::string conteudo;
    std::string sha256;
  };
  struct TCampo {
    std::string nome;
    int indice;
    std::string valor;
  };
  struct TEnvelope {
    std::vector<TArquivo> arquivos;
    std::vector<TCampo> campos;
  };

  int Inserir(int handle, const std::string& caminho, int operacao, const std::string& comentario);
  int Gravar(const TEnvelope& envelope, const std::filesystem::path& caminho) const;
  std::string MontarSelo(const TEnvelope& envelope) const;
  TEnvelope* Envelope(int handle);

  envelope::TLimites limites_;
  bool iniciada_ = false;
  std::filesystem::path pasta_;
  std::map<int, TEnvelope> envelopes_;
  int proximoHandle_ = 1;
};

}  // namespace tuvo
