// The utilities object: the message operations (catalogue lookup and the message
// port) and the shared routines for writing SQL values, reading file fields,
// checking texts, and building guide codes and file ids. Routines that need
// neither the database nor the user are static; the pure conversions and
// formatting it offers are TFormatacao's.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Datas.h"
#include "base/Formatacao.h"
#include "persistence/Resultado.h"
#include "ui/ContextoMensagem.h"
#include "ui/Mensageiro.h"

namespace tuvo {

class TIbxUtils;

// Last conversion error of the file-field readers: the message code (empty when
// the last read succeeded) and the offending field content.
struct TErroConversao {
  std::string codigo;
  std::string conteudo;
};

// One entry of a choice list filled from a query.
struct TItemLista {
  std::string texto;
  std::optional<int> tag;  // the query's second column, when it has one
  bool operator==(const TItemLista&) const = default;
};

// What a choice list shows: the entries in order and the selected one (-1: none).
struct TListaEscolha {
  std::vector<TItemLista> itens;
  int selecionado = -1;
};

class TUtilitarios : public TFormatacao {
 public:
  // Bound to a session only: for the queries and formats; showing a message
  // through it is a programming error (std::logic_error).
  explicit TUtilitarios(TIbxUtils& sessao) : sessao_(&sessao) {}
  // Bound to a session and a message port.
  TUtilitarios(TIbxUtils& sessao, ui::IMensageiro& mensageiro) : sessao_(&sessao), mensageiro_(&mensageiro) {}

  // ---------------------------------------------------------------- messages

  // Shows a modal message and answers the result of the button pressed.
  // The code is "0144" (four digits, not shown) or a prefix and four digits
  // ("FE0224", shown in front of the text followed by " - "); the catalogue
  // number is its last four characters. A rule's shorter code, alone or after
  // its prefix, is first padded to four digits (CodigoCompleto): "FE82" is shown
  // as "FE0082" with message 82's text. A non-blank text replaces the catalogue
  // text. Each parameter replaces the first remaining "&" of the message.
  // A blank code raises ENegocio; a missing catalogue row or a failing query is
  // shown as an error message instead.
  int ExibirMensagem(const std::string& codigo, ui::TipoMensagem tipo, int contextoAjuda, const std::string& texto,
                     int botaoPadrao, const std::vector<std::string>& parametros, unsigned botoes);
  // ExibirMensagem with no parameters.
  int ExibirMensagemSimples(const std::string& codigo, ui::TipoMensagem tipo = ui::TipoMensagem::Erro,
                            int contextoAjuda = 0, const std::string& texto = {}, int botaoPadrao = ui::BotaoSim,
                            unsigned botoes = ui::BotoesOK);
  // The same in a context: the text of the number's row for that context when
  // there is one, the rule's text otherwise.
  int ExibirMensagem(const std::string& codigo, ContextoMensagem contexto, ui::TipoMensagem tipo, int contextoAjuda,
                     const std::string& texto, int botaoPadrao, const std::vector<std::string>& parametros,
                     unsigned botoes);
  int ExibirMensagemSimples(const std::string& codigo, ContextoMensagem contexto,
                            ui::TipoMensagem tipo = ui::TipoMensagem::Erro, int contextoAjuda = 0,
                            const std::string& texto = {}, int botaoPadrao = ui::BotaoSim,
                            unsigned botoes = ui::BotoesOK);
  // Information with OK after a save: prefix + "0078" (situation 0), "0001" (1),
  // "0068" (2); any other situation shows nothing.
  void MensagemConclusao(const std::string& prefixo, int situacao);
  // A job refused because another copy of the program holds or changed the
  // same data: shows prefix + "0521" as an error and writes the engine's
  // detail (the error given, else the session's last such failure) to
  // LogErro.log in the program folder (RegistrarConcorrencia).
  void ExibirConcorrencia(const std::string& prefixo, std::exception_ptr erro = {});
  // Only the log entry: the text of "0521" and the engine's detail.
  void RegistrarConcorrencia(std::exception_ptr erro = {});
  // Whether the session's most recent failing statement failed because another
  // copy of the program holds or changed the same data.
  bool FalhaPorConcorrencia() const;
  // The finished text and kind ExibirMensagem would show (catalogue lookup, code
  // prefix, parameters), without showing it.
  std::pair<std::string, ui::TipoMensagem> MontarMensagem(const std::string& codigo, ui::TipoMensagem tipo,
                                                          const std::string& texto,
                                                          const std::vector<std::string>& parametros);
  std::pair<std::string, ui::TipoMensagem> MontarMensagem(const std::string& codigo, ContextoMensagem contexto,
                                                          ui::TipoMensagem tipo, const std::string& texto,
                                                          const std::vector<std::string>& parametros);
  // A message code with its number in four digits: one to three trailing digits,
  // alone or after a two-character prefix, are zero-filled ("82" -> "0082",
  // "FE82" -> "FE0082", "FE490" -> "FE0490"); any other code is answered as given.
  static std::string CodigoCompleto(const std::string& codigo);
  // The code under which ZQMTBT13_MENSAGEM_CONTEXTO keeps a context's texts
  // ("ENVELOPE"...); empty for RegraNegocio, whose texts are the catalogue's own.
  static std::string CodigoContexto(ContextoMensagem contexto);
  // The context of such a code; nothing for an unknown or empty code.
  static std::optional<ContextoMensagem> ContextoDoCodigo(const std::string& codigo);
  // Replaces, for each parameter in order, the first remaining "&" by it.
  static std::string SubstituirParametros(std::string mensagem, const std::vector<std::string>& parametros);

  // ------------------------------------------------------- SQL value writers
  // Every answer is ready to be put into SQL text; no value can leave its literal.

  // Quoted, inner quotes doubled; "Null" when the text, trimmed, is empty.
  static std::string SQLTexto(const std::string& texto);
  // The distinct texts, trimmed, blanks left out, in order of first appearance,
  // in groups of GrupoParametros values for a statement "... COLUMN IN (" +
  // MarcadoresParametros() + ")" prepared once and run per group (the last
  // group filled with NULLs, which match nothing). A text no value of the text
  // column could equal (longer than its `tamanhoColuna` characters, or with a
  // character Windows-1252 lacks) is left out as well: the engine would refuse
  // it as a parameter. Lists of literals instead cost the engine a preparation
  // per statement and grow slower than their length (1,000 codes: 0.15 s in one
  // list, 0.05 s in five lists of 200, 0.01 s in groups in one transaction).
  static constexpr size_t GrupoParametros = 20;
  static std::vector<std::vector<std::optional<std::string>>> GruposParametros(const std::vector<std::string>& textos,
                                                                               size_t tamanhoColuna);
  // "?, ?, ..." with GrupoParametros markers.
  static std::string MarcadoresParametros();
  // 'S' or 'N', quoted.
  static std::string SQLIndicador(bool valor);
  // The digits; "Null" for 0.
  static std::string SQLInteiro(int32_t valor);
  static std::string SQLInteiro64(int64_t valor);
  // General decimal text (15 significant digits) with "."; "Null" for 0 (and for
  // a value that is not a finite number).
  static std::string SQLNumero(double valor);
  // Always two decimals with "." whatever the process separators: 1234.5 -> 1234.50.
  static std::string SQLValor(double valor);
  // Quoted 'yyyy-mm-dd' (date only), 'yyyy-mm-dd hh:mm:ss' or, with milliseconds,
  // 'yyyy-mm-dd hh:mm:ss.zzz'; "NULL" when the value is not after DataNula.
  static std::string SQLData(TDataHora data, bool soData = false, bool milissegundos = false);
  // The numbers joined by "," (for IN lists).
  static std::string ListaInteiros(const std::vector<int64_t>& valores);

  // The server's current date and time ("completo"), or only its date.
  TDataHora DataHoraBanco(bool completo);

  // ------------------------------------------------------------------ checks

  // Compares two Windows-1252 texts as the database's text columns order them
  // (their character set's own collation): trailing blanks left out, then byte
  // by byte, a text before the longer ones it begins. Negative, zero or positive.
  static int CompararComoBanco(std::string_view a, std::string_view b);
  // A column name a caller gives for an ORDER BY (letters, digits, "_"): program
  // text, never data.
  static bool NomeColuna(const std::string& nome);
  // Every character is a blank or an unaccented letter (an empty text passes).
  static bool SoLetras(const std::string& texto);
  // Exactly n characters, all "0" / all "9".
  static bool TodosZeros(const std::string& texto, int n);
  static bool TodosNoves(const std::string& texto, int n);
  // Empty, one character, or every character equal to the first.
  static bool MesmoCaractere(const std::string& texto);
  // No two consecutive blanks.
  static bool SemEspacoDuplo(const std::string& texto);
  // The trimmed text is empty, or has at least two characters and is not one
  // character repeated (ignoring case). A one-character text fails. Runs inside a
  // longer text are not looked at (the callers that need that check it).
  static bool SemRepeticao(const std::string& texto);
  // Not empty, not starting with a blank; trimmed and upper-cased it holds only
  // blanks, digits and A-Z; no two consecutive blanks between its words; and it
  // passes SemRepeticao.
  static bool NomeValido(const std::string& texto);
  // The right-trimmed text has a blank, its first word has at least two
  // characters and its last word is not a single character.
  static bool NomeComposto(const std::string& texto);
  // The part first occurs in the text after its first character.
  static bool ContemApos(const std::string& parte, const std::string& texto);
  // CNPJ check digits (14 digits with leading zeros; all zeros fails).
  static bool ValidarCNPJ(int64_t numero);
  // CEI check digit (12 digits with leading zeros; all zeros fails).
  static bool ValidarCEI(int64_t numero);
  // ZQMTBT15_DIA_UTIL holds the date.
  bool EhDiaUtil(TDataHora data);

  // -------------------------------------------------------------- guide codes

  // Weights 2..9 repeated from the rightmost digit; remainder 0 or 1 gives 0,
  // otherwise 11 - remainder. Characters other than digits are skipped.
  static int DigitoModulo11(const std::string& digitos);
  // The 44-digit bar code of a collection guide, its free field taken from
  // ProximoMomentoGuia(): two guides of one process never share their
  // second-of-day field. Raises std::invalid_argument for a negative value or one
  // that does not fit 11 digits of cents.
  static std::string CodigoBarrasGuia(int64_t inscricao, TDataHora vencimento, double valor);
  // The same with the free field taken from the given moment.
  static std::string CodigoBarrasGuia(int64_t inscricao, TDataHora vencimento, double valor, TDataHora momento);
  // The next moment for a guide's free field: the current time to the second, or
  // one second after the last moment issued when the clock has not passed it.
  // Never repeats and never goes back; safe from any thread.
  static TDataHora ProximoMomentoGuia();
  // The 48-digit typed line: four blocks of 11 digits each followed by its
  // DigitoModulo11; empty unless the text is exactly 44 digits.
  static std::string LinhaDigitavel(const std::string& codigo);
  // The four block digits only; empty unless the text is exactly 44 digits.
  static std::string DigitosLinha(const std::string& codigo);
  // The line without the characters at positions 12, 24, 36 and 48.
  static std::string CodigoDeLinha(const std::string& linha);
  // The digits of the text are 48 and each block's 12th digit is the
  // DigitoModulo11 of its first 11.
  static bool LinhaConfere(const std::string& linha);

  // ---------------------------------------------------------- file identifier

  // Server time as yyyymmddhhnnsszzz and the sum of the text's character codes
  // (Windows-1252, as written to the file) modulo 65536 in 13 digits.
  std::string GerarIdentificador(const std::string& texto);
  static std::string MontarIdentificador(TDataHora momento, const std::string& texto);

  // ------------------------------------------------------- file-field readers
  // Each clears the last conversion error of its thread first.

  // SoDigitos: the integer (0 for empty); otherwise (or beyond 32 bits) 0 and "0011".
  static int32_t LerInteiroCampo(const std::string& texto);
  // SoDigitos: TextoParaNumero; otherwise 0 and "0011".
  static double LerNumeroCampo(const std::string& texto);
  // 15 digits with two implied decimals (first 10 characters and next 5); a field
  // that is not digits gives 0 and "0011".
  static double LerValor15Campo(const std::string& texto);
  // The date field of a file as "dd/mm/yyyy": "00/00/0000" (the empty date) for a
  // blank, short (7 characters or fewer) or zero field; "1" and "0212" for a
  // field that is not a valid date; "00/00/0000" and "0212" for one that is not
  // an integer.
  static std::string LerDataCampo(const std::string& texto, OrdemData ordem);
  // The last conversion error of the calling thread.
  static const TErroConversao& UltimoErroConversao();
  static void LimparErroConversao();
  // For screens: a typed date (its digits read with LerDataCampo, day first).
  // Shows prefix + codigoInvalida as an error when the digits are not a date,
  // prefix + codigoVazia when there are none and that code is given; answers
  // whether the date may be accepted.
  bool ValidarDataDigitada(const std::string& texto, const std::string& prefixo, const std::string& codigoVazia,
                           const std::string& codigoInvalida);

  // -------------------------------------------------- environment and lists

  // The latest CO_VERSAO_SISTEMA, trimmed, and a blank; with the date, " - " and
  // the date. Empty when the table has no row.
  std::string VersaoSistema(bool comData);
  // The named values of section "[<subchave>]" of MELQ.ini in the program folder
  // (trailing "\" or "/" of the sub-key ignored; names compared ignoring case).
  // A missing file, section or value, or a value that is not an existing folder,
  // answers the program folder.
  static std::vector<std::string> PastasConfiguradas(const std::filesystem::path& pastaPrograma,
                                                     const std::string& subchave,
                                                     const std::vector<std::string>& nomes);
  // Deletes every file of the folder, ignoring failures; sub-folders stay.
  static void LimparPasta(const std::filesystem::path& pasta);
  // The entries of a choice list from a query: the first column (trimmed, except
  // for the list named "cmbCBO") with the second, when present, as its integer
  // tag; sorted; with vazioPrimeiro an empty entry on top when there is any
  // entry; with todos "Todos" on top (above the empty one) when there are at
  // least two; a single entry is selected.
  TListaEscolha PreencherLista(const std::string& nomeLista, const std::string& sql, bool vazioPrimeiro, bool todos);
  // The entries left-padded with "0" to the width, sorted; no extra entries.
  TListaEscolha PreencherListaZeros(const std::string& nomeLista, const std::string& sql, int largura);
  // Finds in the set the first row matching a tagged criterion ("INSCRICAO-",
  // "RAZAO-", "NOME-", "PIS/PASEP-" and a value; names ignore case and, with
  // parcial, match when contained). The row becomes current. With no match the
  // set goes back to its row and prefix + "0092" is shown as information. An
  // unknown tag raises ENegocio "Campo não localizado na Coleção.".
  bool LocalizarNaGrade(TResultado& dados, const std::string& prefixo, bool parcial, const std::string& criterio);

 private:
  TIbxUtils& Sessao() const;
  ui::IMensageiro& Mensageiro() const;

  TIbxUtils* sessao_ = nullptr;
  ui::IMensageiro* mensageiro_ = nullptr;
};

}  // namespace tuvo
