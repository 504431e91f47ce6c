// The records of the rescission file the closing writes for the bank: lines of
// exactly 533 characters, the last six the line's sequence number. Each is
// text whose every character is one Windows-1252 byte in the file
// (TArquivo::ConteudoArquivo converts it where it is written).
// Each builder answers the finished line; a field that does not fit its width
// raises (std::invalid_argument / std::out_of_range), which the export records
// as a record of the wrong length.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Datas.h"

namespace tuvo {

class TEmpresa;
class TResponsavel;
class TRescisao;
class TTrabalhador;
class TVinculo;
struct TContratoConsignado;

// The seven sums of an employer's or the file's records, in cents, and the
// counts of its "40", "42", "44", "45" and "46" records.
struct TTotaisRescisorio {
  int64_t remuneracao = 0;
  int64_t deposito = 0;
  int64_t jam = 0;
  int64_t multa = 0;
  int64_t contribuicao = 0;
  int64_t multaContribuicao = 0;
  int64_t saldo = 0;
  std::array<int, 5> registros{};  // "40", "42", "44", "45", "46"

  void Somar(const TTotaisRescisorio& outro);
  // Deposit, JAM, fine, contribution and fine on the contribution: the guide's value.
  int64_t ValorGuia() const { return deposito + jam + multa + contribuicao + multaContribuicao; }
};

// One balance complement of the "44"/"45"/"46" records.
struct TComplementoRegistro {
  int ano = 0;
  int mes = 0;
  double deposito = 0;
};

class TRegistrosRescisorio {
 public:
  static constexpr int Tamanho = 533;
  // Pairs of competence and deposit one complement record holds.
  static constexpr int ParesPorRegistro = 22;

  // "00" without the identifier (positions 1-340): what the identifier's
  // checksum is taken over, as the file's bytes. versao is the system version as stored ("3.3.15").
  static std::string Cabecalho(TResponsavel& responsavel, const std::string& versao, TDataHora pagamento,
                               TDataHora geracao);
  // The finished "00": the first 340 positions, the 30-digit identifier, the rest.
  static std::string CompletarCabecalho(const std::string& inicio, const std::string& identificador);
  // The system version in the header's five positions: dots removed, trimmed,
  // zero-filled on the left and cut to 5 ("3.3.15" → "03315").
  static std::string VersaoCabecalho(const std::string& versao);

  // "10" with the placeholder bar code (44 "9") and block digits "0000".
  static std::string Empresa(TEmpresa& empresa, int sequencia);
  // The "10" with the guide's bar code at 217-260 and its block digits at 285-288.
  static std::string FecharEmpresa(const std::string& linha10, const std::string& codigoBarras);

  // "40" for one link (and, for a consigned link, one contract; null when the
  // link is not consigned). baseSaldo is the rescission fine's balance base.
  static std::string Trabalhador(const TVinculo& vinculo, const TTrabalhador& trabalhador, const TRescisao& rescisao,
                                 bool alteracaoNome, double baseSaldo, const TContratoConsignado* contrato,
                                 int sequencia);
  // "42": the twenty computed amounts of the rescission.
  static std::string Valores(const TVinculo& vinculo, const TRescisao& rescisao, int sequencia);
  // "44", "45" or "46" (tipo 1, 2, 3) for the complements of one type in
  // competence order, 22 pairs to a record; sequencia is the first record's.
  static std::vector<std::string> Complementos(const TVinculo& vinculo, int tipo,
                                               const std::vector<TComplementoRegistro>& complementos, int sequencia);
  // "80" and "90".
  static std::string TotaisEmpresa(int tipoInscricao, int64_t inscricao, const TTotaisRescisorio& t, int sequencia);
  static std::string TotaisArquivo(const TTotaisRescisorio& t, int sequencia);

  // What one link adds to its employer's sums (amounts as stored, in cents).
  static TTotaisRescisorio TotaisDoVinculo(const TRescisao& rescisao, double baseSaldo);
  // The sum of the twenty amounts of a "42" line, in cents.
  static int64_t TotalDoRegistroValores(const std::string& linha42);

  // A text field that holds digits as a number of the width (CTPS, CPF...): its
  // digits, zero-filled; zeros for an empty text.
  static std::string NumeroDeTexto(const std::string& texto, int largura);
};

}  // namespace tuvo
