// The reader of the INSERT statements of a backup's table files and of the index
// archive's data files: Windows-1252 text, lines ending in CR LF or LF, one
// statement after the other
//   INSERT INTO T [(C1, C2)] VALUES (V1, V2)[;]
// with any case for the words and any blanks (blank lines included) between the
// parts. A value is NULL, a number (sign, digits, "." and an exponent), a text in
// single quotes (inner quotes doubled; line breaks inside are part of the text),
// or DATE / TIMESTAMP / TIME followed by such a text. Anything else is refused,
// and so is a statement into another table, a column the table does not have or
// names twice, a count of values that differs from the count of columns, and a
// statement longer than 1 MiB. The reader never runs the file's text: Executar
// runs each row through one prepared INSERT per text, every value bound as its
// text so the engine converts numbers and dates exactly (never through a
// double), and refuses a statement whose columns are not those of the text's
// first statement.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tuvo {

class TIbxUtils;

// A refused statement: names the entry, the line where the statement starts
// and the reason.
class ELeitorInsercoes : public std::runtime_error {
 public:
  ELeitorInsercoes(const std::string& entrada, int64_t linha, const std::string& motivo);
  const std::string& Entrada() const { return entrada_; }
  int64_t Linha() const { return linha_; }
  const std::string& Motivo() const { return motivo_; }

 private:
  std::string entrada_;
  int64_t linha_;
  std::string motivo_;
};

// One statement read.
struct TInsercao {
  int64_t linha = 0;  // where it starts, from 1
  // The columns, upper-cased, in the statement's order (the table's columns
  // when the statement names none).
  std::vector<std::string> colunas;
  // Each column's value as UTF-8 text; nothing for NULL.
  std::vector<std::optional<std::string>> valores;
};

class TLeitorInsercoes {
 public:
  // Fills up to `tamanho` bytes and answers how many; 0 at the end of the text.
  using TFonte = std::function<size_t(char* destino, size_t tamanho)>;

  static constexpr size_t TamanhoMaximo = 1024 * 1024;

  // `entrada` names the text in refusals; the statements must insert into
  // `tabela` and name only columns of `colunasTabela` (the table's columns in
  // their order, upper case).
  TLeitorInsercoes(std::string entrada, std::string tabela, std::vector<std::string> colunasTabela, TFonte fonte);

  // The next statement; false at the end of the text. Raises ELeitorInsercoes for
  // a statement it refuses (and whatever the source raises).
  bool Proxima(TInsercao& insercao);

  // Reads every statement and runs each through one prepared
  // "INSERT INTO table (columns) VALUES (?, ...)" of the session, in its open
  // transaction, every value bound as its text. The columns are those of the
  // first statement, in the table's order; a later statement naming other
  // columns is refused (ELeitorInsercoes), one naming them in another order
  // has its values put in that order. So a text costs the session one prepared
  // statement, however many column orders it writes. `antes` sees each
  // statement in that order before it runs (it may raise to stop). An engine
  // error on a row raises ELeitorInsercoes naming its line (a cancel of the
  // engine propagates as it is). Answers the rows inserted.
  int64_t Executar(TIbxUtils& sessao, const std::function<void(const TInsercao&)>& antes = {});

 private:
  int Olhar();  // the next byte without taking it; -1 at the end
  int Tirar();
  void PularBrancos();
  std::string Palavra();
  void Esperar(char c, const char* oque);
  void EsperarPalavra(const char* palavra);
  std::optional<std::string> Valor();
  std::string Texto();
  [[noreturn]] void Recusar(const std::string& motivo) const;

  std::string entrada_;
  std::string tabela_;
  std::vector<std::string> colunasTabela_;
  TFonte fonte_;
  std::vector<char> buffer_;
  size_t posicao_ = 0, fim_ = 0;
  bool acabou_ = false;
  int64_t linha_ = 1;
  int64_t linhaInicio_ = 1;
  uint64_t lidos_ = 0;  // bytes taken since the text began
  uint64_t inicioComando_ = 0;
};

}  // namespace tuvo
