// Base of every interchange file: the fixed-width text files exchanged with the
// bank and received from the employer's payroll software. Holds the file name
// and its lines, cuts, converts, checks and writes fields by the conventions all
// file classes share, and records each validation failure as an inconsistency
// of the file's kind.
//
// Files are single-byte Windows-1252 text, one record per line; lines end in
// CR LF or LF. Field positions are 1-based and count bytes. A line read holds
// the file's bytes; a field becomes UTF-8 only after it is cut. A line a writer
// builds is UTF-8 text whose every character has a one-byte Windows-1252 form,
// so that its positions count the bytes it will have; it is converted once, by
// ConteudoArquivo, where it is written. Only AbrirLeitura and GravarLinhas touch
// the disk: every reading rule works on lines given as a string or a stream.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Datas.h"
#include "domain/DadosInconsistencia.h"
#include "domain/RegRegistro.h"
#include "persistence/Negocio.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

class TComandoSQL;
class TEstabelecimento;
class TInconsistencia;

namespace ui {
class IProgresso;
}

class TArquivo : public TNegocio {
 public:
  explicit TArquivo(TIbxUtils& sessao);
  ~TArquivo() override;

  void Inicializar() override;
  void Limpar() override {}

  // ------------------------------------------------------------------ file

  // Full path and name of the file; set before opening or writing.
  std::filesystem::path NomeArquivo;
  // Where the readers that keep a copy of what they read (the identification
  // keys, a rejected resend) write it; empty: no copy (the configuration's
  // GRAVA_ARQUIVO=S sets it to the program folder).
  std::filesystem::path PastaCopiaEntrada;

  // The largest file AbrirLeitura reads (the payroll and every file of the
  // bank): 512 MiB unless set otherwise.
  static constexpr uint64_t TamanhoMaximoPadrao = uint64_t{512} << 20;
  uint64_t TamanhoMaximo = TamanhoMaximoPadrao;

  // Reads the whole file into the line list. False, without raising, when the
  // name is empty, its folder does not exist, the object is already open, or
  // the file cannot be opened or read (the object is then not open). A file
  // that is not a regular file, or larger than TamanhoMaximo (its size taken
  // before a byte is read, and again while reading), is refused with nothing
  // read: RecusaLeitura says why.
  bool AbrirLeitura();
  // Why the last AbrirLeitura refused the file ("Arquivo acima do limite de
  // 512 MiB"); empty when it did not.
  const std::string& RecusaLeitura() const { return recusaLeitura_; }
  // The content of the inconsistency that records a file AbrirLeitura did not
  // open: the refusal and the file's name, or the full name alone.
  std::string ConteudoFalhaLeitura() const;
  // Marks the object closed (the file itself was read at once and is not held).
  void Fechar();
  bool Aberto() const { return aberto_; }
  // 'L' once the file was opened for reading; '\0' before.
  char ModoAcesso() const { return modoAcesso_; }
  // Deletes the named file when it exists; answers whether no file is left.
  bool ExcluirArquivo();
  // Writes the line list to the named file (replaced when it exists, through
  // TArquivoSaida), each line followed by CR LF, bytes as held. False when the
  // file cannot be written (a link or a folder at the name included).
  bool GravarLinhas() const;

  // ----------------------------------------------------------------- lines

  // Every line of the file in file order, without terminators (file bytes);
  // writers append their records here (text, see above).
  std::vector<std::string>& Linhas() { return linhas_; }
  const std::vector<std::string>& Linhas() const { return linhas_; }
  // Replaces the line list with the lines of the given content / stream.
  void CarregarLinhas(std::string_view conteudo);
  void CarregarLinhas(std::istream& entrada);
  void AdicionarLinha(std::string linha) { linhas_.push_back(std::move(linha)); }

  // Splits file content into lines: a line ends at LF, and one CR right before
  // the LF belongs to the terminator; other CRs are content. A final line
  // without terminator counts; a terminator at the very end adds no empty line.
  static std::vector<std::string> DividirLinhas(std::string_view conteudo);

  // -------------------------------------------------------- inconsistencies

  // File kind stored as NU_ARQUIVO on every inconsistency of this object
  // (TipoArquivoInconsistencia).
  int TipoArquivo = 0;
  // Prefix a subclass puts before its message codes when it shows them ("SS",
  // "FE"); empty otherwise.
  std::string PrefixoMensagem;
  // When set, inconsistency inserts run in this statement's own transaction
  // (the closing); none for the importers.
  TComandoSQL* Comando = nullptr;

  TInconsistencia& Inconsistencia() { return *inconsistencia_; }

  // Deletes every stored inconsistency of this object's kind, so that they
  // always describe the last file of the kind. False on a database error.
  virtual bool LimparInconsistencias();
  // Records one inconsistency under this object's kind and sets CodigoErro to
  // its number in four digits ("0113"). A message number missing from the
  // catalogue sets CodigoErro "0396" and raises EAbortoArquivo, which ends the
  // run. A database error while inserting loses that row only. Characters the
  // database cannot store in its Windows-1252 columns (NUL, the code page's
  // undefined bytes) are written as "?", so a file's own bytes never cost it the
  // record of why it was refused.
  virtual void GravarInconsistencia(const TDadosInconsistencia& dados);

  // Where a layout's header names the responsible: the header's record type,
  // then the starts of inscription type and inscription and the start and
  // length of the name (trimmed on the right when nomeAparado).
  struct TResponsavelCabecalho {
    std::string_view tipoRegistro;
    int tipo, inscricao, nome, tamanhoNome;
    bool nomeAparado = false;
  };
  // Records an inconsistency about the file's structure (line 0: the whole
  // file) with the content given and the responsible the first line names when
  // it is the header.
  void RegistrarEstrutura(const TResponsavelCabecalho& cabecalho, int numero, int linha, const std::string& conteudo);

  // The structure pass of the layouts with two-digit record types (the payroll,
  // the processed guides): a header "00", an employer "10" and a worker "40"
  // first and a trailer "90" last (else 385 on line 0); every record type one
  // `conhecido` knows (else 113 with the type on its line), each line's key
  // record then filled by `preencher`; one header and one trailer, and each
  // record followed by one `seguinte` allows (else 135 on the line). Two
  // progress steps a line. False at the first failure or on a cancel.
  bool PassarEstruturaRegistros(const TResponsavelCabecalho& cabecalho, const TArrRegRegistro& registros,
                                bool (*conhecido)(int), bool (*seguinte)(const std::string&, const std::string&),
                                const std::function<void(size_t, const std::string&)>& preencher);

  // --------------------------------------------------- whole-file operations
  // True when the file was accepted and its data stored; after false, CodigoErro
  // holds the code of the last inconsistency or the code that stopped the run.
  // A class provides the one it implements; the other raises ENegocio.
  virtual bool Importar();
  virtual bool Processar();

  // ---------------------------------------------------------------- progress
  // Forwarded to the run's display when one is attached; without one they do
  // nothing and Cancelado answers false.

  void DefinirProgresso(ui::IProgresso* progresso) { progresso_ = progresso; }
  ui::IProgresso* Progresso() const { return progresso_; }
  void MarcarEtapa(int n);
  void DefinirTotalProgresso(int64_t total);
  void AvancarProgresso(bool estender = false);
  // Whether the user asked to cancel; importers check it before every line.
  bool Cancelado() const;
  // One pass of an importer over the lines: `passo` gets each line's index and
  // bytes in order and answers whether the pass goes on; a cancel is checked
  // before every line, and every line passed advances the progress by one.
  // True when every line was passed; false when a step or a cancel ended it.
  bool PercorrerLinhas(const std::function<bool(size_t, const std::string&)>& passo);
  // The run's point of no return, just before the commit: a cancel is refused
  // from now on. False when a cancel came first (the run must undo and stop).
  bool EncerrarCancelamento();
  // Rolls back the session's open transaction, never raising. A cancel request
  // that reached the engine after the last statement can make the first
  // attempt fail; the run that owns the cancel rolls back again after the
  // worker stopped.
  void DesfazerCarga();

  // -------------------------------------------------------- field extraction
  // A field is the part of a line at a 1-based byte position and a length; a
  // line shorter than the field gives the bytes that exist (possibly none).
  // Lines are never trimmed as a whole.

  // The field's bytes as in the file.
  static std::string_view Trecho(std::string_view linha, int inicio, int tamanho);
  // The field as UTF-8 text, taken as is.
  static std::string Campo(std::string_view linha, int inicio, int tamanho);
  // The field as UTF-8 text, right-trimmed (names, addresses, free texts).
  static std::string CampoTexto(std::string_view linha, int inicio, int tamanho);
  // The field as UTF-8 text, upper-cased (indicator letters and codes).
  static std::string CampoMaiusculo(std::string_view linha, int inicio, int tamanho);
  // The first two characters as a number; padrao when they are not two digits
  // (-1 for the structure checks, 0 elsewhere).
  static int TipoRegistro(std::string_view linha, int padrao = 0);
  // The field as a decimal integer; 0 for anything that is not one (blanks too).
  static int32_t CampoInteiro(std::string_view linha, int inicio, int tamanho);
  // The field as a 64-bit integer (inscription, PIS, CPF); 0 when invalid.
  static int64_t CampoNumero(std::string_view linha, int inicio, int tamanho);
  // An amount with two implied decimals (15 digits unless told); 0 when it is
  // not digits.
  static double CampoValor(std::string_view linha, int inicio, int tamanho = 15);
  // A plain decimal (percentages): "." removed, "," as decimal separator; 0 when
  // invalid.
  static double CampoDecimal(std::string_view linha, int inicio, int tamanho);
  // An 8-character DDMMYYYY date, only its digits counting: DataNula for all
  // zeros or no digits, DataInvalida for what is not a calendar date.
  static TDataHora CampoData(std::string_view linha, int inicio, int tamanho = 8);

  // ------------------------------------------------------------ format checks
  // Each clears the last format error (UltimoErroFormato) and sets it, with the
  // offending text, when it fails with a code of its own. The caller records
  // the code with a label before the text ("CEP: " + field).

  // Every character is a decimal digit; an empty field passes. Code "0011".
  static bool VerificarDigitos(const std::string& campo);
  // The field is blank, all zeros or shorter than 8 characters, or its digits
  // form a valid day, month and year. Code "0212".
  static bool VerificarData(const std::string& campo);
  // Empty after trimming blanks (the caller's code, usually 9).
  static bool VerificarBrancos(const std::string& campo);
  // Exactly n characters, every one "0" (the caller's code, usually 13).
  static bool VerificarZeros(const std::string& campo, int n);
  // Exactly n characters, every one "9" (the caller's code, 10 for trailers).
  static bool VerificarNoves(const std::string& campo, int n);
  // The key checks of an inscription: the type and the inscription each digits
  // only (else 11 with its label before the field), and, when they are, the
  // employer rules of `regras` (the rule's code with the field). `registrar`
  // records a failure (message number, content).
  static void VerificarInscricao(const std::string& tipo, const std::string& inscricao, TEstabelecimento& regras,
                                 const std::string& rotuloTipo, const std::string& rotuloInscricao,
                                 const std::function<void(int, const std::string&)>& registrar);
  // The last format error of the calling thread: code and offending text.
  static const TErroConversao& UltimoErroFormato();

  // ----------------------------------------------------------------- writing
  // Each answers the field as UTF-8 text of exactly as many characters as
  // asked, every one with a one-byte Windows-1252 form: as many bytes as asked
  // once the line is converted for the file.

  // Upper-cased, cut to the width or filled with blanks on the right (on the
  // left with alinharDireita). Characters without a Windows-1252 form become "?".
  static std::string EscreverTexto(const std::string& textoUtf8, int largura, bool alinharDireita = false);
  // Taken as is (no case change), cut to the width or filled with blanks on
  // the right; characters without a Windows-1252 form become "?".
  static std::string EscreverLiteral(const std::string& textoUtf8, int largura);
  // Zero-filled on the left. std::invalid_argument for a negative value,
  // std::out_of_range for one with more digits than the width.
  static std::string EscreverNumero(int64_t valor, int largura);
  // Amount times 100, rounded to the unit, zero-filled (two implied decimals).
  // The same errors as EscreverNumero; std::invalid_argument when not finite.
  static std::string EscreverValor(double valor, int largura = 15);
  // "ddmmyyyy"; "00000000" for an absent date (not after 30/12/1899).
  static std::string EscreverData(TDataHora data);
  // "ddmmyyyyhhmmss"; fourteen zeros for an absent date.
  static std::string EscreverDataHora(TDataHora data);
  // A run of the character.
  static std::string EscreverPreenchimento(char caractere, int largura);
  // The line's width in the file: the number of its Windows-1252 bytes.
  static size_t LarguraLinha(std::string_view linhaTexto);
  // The text lines as the file carries them: converted to Windows-1252 once,
  // each followed by CR LF. The one place where a writer's lines become bytes;
  // EscreverArquivo streams them line by line (a closing's file is large).
  static std::string ConteudoArquivo(const std::vector<std::string>& linhasTexto);
  static void EscreverArquivo(std::ostream& saida, const std::vector<std::string>& linhasTexto);

 private:
  bool aberto_ = false;
  char modoAcesso_ = '\0';
  std::string recusaLeitura_;
  std::vector<std::string> linhas_;
  std::unique_ptr<TInconsistencia> inconsistencia_;
  ui::IProgresso* progresso_ = nullptr;
};

}  // namespace tuvo
