/*
 * Builds the bank's two answers to a rescission file's lines. Processado keeps one output line per
 * input record, cut or padded to a fixed width and ended by a six-digit sequence number. Only
 * employer guide ("10") lines get bank payment data. After the identifier is replaced, each
 * requested fault is planted on the first record of its type. Rejeitado instead writes a header,
 * one line per "10" guide and a count trailer. The kNomes table backs NomeFalha, FalhaPorNome and
 * TodasFalhas.
 */
#include "amostras/GeradorRetornoGuia.h"

#include <stdexcept>

#include "base/Texto.h"
#include "files/Arquivo.h"

namespace tuvo {

namespace {

using A = TArquivo;

// Pairs each fault with its tool name; the table order is the order TodasFalhas reports.
struct TNomeFalha {
  FalhaRetornoGuia falha;
  const char* nome;
};
const TNomeFalha kNomes[] = {
    {FalhaRetornoGuia::TipoRegistroInvalido, "bad-record-type"},
    {FalhaRetornoGuia::LinhaCurta, "short-line"},
    {FalhaRetornoGuia::CodigoBarrasInvalido, "bad-bar-code"},
    {FalhaRetornoGuia::TotalDeposito, "wrong-deposit-total"},
    {FalhaRetornoGuia::QuantidadeTrabalhadores, "wrong-worker-count"},
    {FalhaRetornoGuia::IdentificadorZerado, "zero-identifier"},
    {FalhaRetornoGuia::SemProcessamento, "missing-processing-date"},
    {FalhaRetornoGuia::SemTrailer, "missing-trailer"},
};

std::string Brancos(size_t n) { return std::string(n, ' '); }

// A text field as the file's bytes (Windows-1252): these samples are files
// of other systems, laid out byte by byte.
std::string Texto(const std::string& t, int n) { return texto::Utf8ParaWin1252(A::EscreverTexto(t, n)); }

// The line's first n bytes, filled with blanks when shorter.
std::string Inicio(const std::string& l, size_t n) {
  // For example, with n = 5, "ABCDEFG" gives "ABCDE" and "AB" gives "AB   ".
  return l.size() >= n ? l.substr(0, n) : l + Brancos(n - l.size());
}

std::string AnoMesDia(TDataHora d) { return datas::Formatar("yyyymmdd", d); }

// The number at the field plus `mais`, written back in the field's width.
void Somar(std::string& l, int inicio, int tamanho, int64_t mais) {
  // inicio is 1-based, as in A::CampoNumero, hence the inicio - 1 offset for std::string::replace.
  const int64_t v = A::CampoNumero(l, inicio, tamanho) + mais;
  l.replace(static_cast<size_t>(inicio - 1), static_cast<size_t>(tamanho), A::EscreverNumero(v, tamanho));
}

}  // namespace

TRetornoGerado TGeradorRetornoGuia::Processado(const std::vector<std::string>& r, const TOpcoesRetornoGuia& o) {
  // It needs at least a header, two records and a trailer, and the first line must be "00" and the
  // last "90". The SemTrailer case below relies on the last line being the trailer.
  if (r.size() < 4 || A::Trecho(r.front(), 1, 2) != "00" || A::Trecho(r.back(), 1, 2) != "90")
    throw std::invalid_argument("As linhas não são de um arquivo rescisório.");
  // Header bytes 305-312 hold the payment date; it stands in for the settlement date when no
  // quitacao is given.
  const TDataHora pagamento = A::CampoData(r.front(), 305, 8);
  const TDataHora quitacao = o.quitacao > 0 ? o.quitacao : pagamento;
  TRetornoGerado g;
  auto& l = g.linhas;
  for (const std::string& linha : r) {
    // The sequence is the 1-based number of the line about to be added, because it is computed
    // before push_back.
    const std::string seq = A::EscreverNumero(static_cast<int64_t>(l.size()) + 1, 6);
    const std::string_view tipo = A::Trecho(linha, 1, 2);
    if (tipo == "10") {
      ++g.guias;
      // After the first 260 input bytes come "104" and "01234", then the settlement date at bytes
      // 269-276 and the processing date (the next day) at 277-284. SemProcessamento overwrites
      // that second date.
      l.push_back(Inicio(linha, 260) + "104" + "01234" + AnoMesDia(quitacao) + AnoMesDia(quitacao + 1) + Brancos(210) +
                  Brancos(32) + seq);
    } else if (tipo == "40") {
      ++g.trabalhadores;
      // A worker line comes to 500 bytes: 464 kept, 30 blanks and six of sequence.
      l.push_back(Inicio(linha, 464) + Brancos(30) + seq);
    } else {
      // Every other record also comes to 500 bytes: 494 kept plus the sequence.
      l.push_back(Inicio(linha, 494) + seq);
    }
  }
  // Offset 340 is 1-based bytes 341-370, the same field Rejeitado reads. This replacement runs
  // before the faults, so IdentificadorZerado still wins over a given identifier.
  if (!o.identificador.empty()) l[0].replace(340, 30, Texto(o.identificador, 30));

  // Returns the index of the first line of that record type. A fault that needs a type the file
  // lacks raises std::invalid_argument.
  auto primeira = [&](std::string_view tipo) {
    for (size_t i = 0; i < l.size(); ++i)
      if (A::Trecho(l[i], 1, 2) == tipo) return i;
    throw std::invalid_argument("O arquivo não tem registro " + std::string(tipo));
  };
  // Faults apply in list order, and a repeated one applies again. For example, TotalDeposito twice
  // adds two cents and records the same line twice.
  for (FalhaRetornoGuia f : o.falhas) {
    size_t i = 0;
    switch (f) {
      case FalhaRetornoGuia::TipoRegistroInvalido:
        i = primeira("42");
        l[i].replace(0, 2, "43");
        break;
      case FalhaRetornoGuia::LinhaCurta:
        i = primeira("40");
        // Worker lines are 500 bytes, so this leaves them exactly one byte short.
        l[i].resize(499);
        break;
      case FalhaRetornoGuia::CodigoBarrasInvalido:
        i = primeira("10");
        // Byte 231 (1-based) lies inside the 260 bytes copied from the input guide.
        l[i][230] = 'X';
        break;
      case FalhaRetornoGuia::TotalDeposito:
        i = primeira("80");
        Somar(l[i], 54, 15, 1);
        break;
      case FalhaRetornoGuia::QuantidadeTrabalhadores:
        i = primeira("80");
        Somar(l[i], 159, 6, 1);
        break;
      case FalhaRetornoGuia::IdentificadorZerado:
        l[0].replace(340, 30, std::string(30, '0'));
        break;
      case FalhaRetornoGuia::SemProcessamento:
        i = primeira("10");
        l[i].replace(276, 8, "00000000");
        break;
      case FalhaRetornoGuia::SemTrailer:
        // Every input line maps to one output line and the input ended with "90", so the last line
        // is the trailer.
        l.pop_back();
        g.falhas.push_back({f, 0});
        continue;
    }
    g.falhas.push_back({f, static_cast<int>(i) + 1});
  }
  return g;
}

TRetornoGerado TGeradorRetornoGuia::Rejeitado(const std::vector<std::string>& r, const std::vector<int>& motivos,
                                              const std::string& identificador) {
  // Only the "00" header is checked, since just the header and the "10" guides are read.
  if (r.empty() || A::Trecho(r.front(), 1, 2) != "00")
    throw std::invalid_argument("As linhas não são de um arquivo rescisório.");
  const std::string& h = r.front();
  // This is header bytes 341-370 unless an identifier is given.
  const std::string id = identificador.empty() ? A::Campo(h, 341, 30) : identificador;
  TRetornoGerado g;
  auto linha = [](std::string l) { return Inicio(l, 500); };
  // The header line holds "0", the payment date as ddmmyyyy, six blanks, header bytes 61-75 and
  // the text at 76-105 refitted to 24 characters, then the 30-character identifier.
  g.linhas.push_back(linha("0" + datas::Formatar("ddmmyyyy", A::CampoData(h, 305, 8)) + Brancos(6) +
                           std::string(A::Trecho(h, 61, 15)) + Texto(A::CampoTexto(h, 76, 30), 24) + Texto(id, 30)));
  for (const std::string& l : r) {
    if (A::Trecho(l, 1, 2) != "10") continue;
    // The guide counter doubles as the 0-based index into motivos.
    const size_t n = static_cast<size_t>(g.guias++);
    const int motivo = n < motivos.size() ? motivos[n] : 0;
    // The header's raw payment-date field is copied into every guide line, followed by the guide's
    // bytes 217-260 and a two-digit reason.
    g.linhas.push_back(linha("1" + std::string(A::Trecho(l, 3, 15)) + A::Campo(h, 305, 8) +
                             std::string(A::Trecho(l, 217, 44)) + Brancos(22) + A::EscreverNumero(motivo, 2)));
  }
  // The trailer carries the number of guide lines in eight digits.
  g.linhas.push_back(linha("9" + A::EscreverNumero(g.guias, 8)));
  return g;
}

const char* TGeradorRetornoGuia::NomeFalha(FalhaRetornoGuia falha) {
  for (const auto& n : kNomes)
    if (n.falha == falha) return n.nome;
  // A value with no table entry gets an empty name.
  return "";
}

std::optional<FalhaRetornoGuia> TGeradorRetornoGuia::FalhaPorNome(std::string_view nome) {
  // The match is exact and case-sensitive, and an unknown name gives nullopt.
  for (const auto& n : kNomes)
    if (nome == n.nome) return n.falha;
  return std::nullopt;
}

const std::vector<FalhaRetornoGuia>& TGeradorRetornoGuia::TodasFalhas() {
  // Built once on first call, in kNomes order.
  static const std::vector<FalhaRetornoGuia> todas = [] {
    std::vector<FalhaRetornoGuia> v;
    for (const auto& n : kNomes) v.push_back(n.falha);
    return v;
  }();
  return todas;
}

}  // namespace tuvo
