/*
 * Builds a bank occurrence file for a payroll that has been read back. It writes one "00" header,
 * then, for each employer with links, a "10" line followed by one "40" line per link, each line
 * ending in its 1-based sequence number. Inscription numbers, keys and messages come from a
 * TAleatorio seeded by the options, so equal seeds give equal files. Requested faults are planted
 * afterwards: line faults go on worker lines drawn from the seed, and whole-file faults run last.
 * The kNomes table maps each fault to its tool name in both directions.
 */
#include "amostras/GeradorChaveIdentificacao.h"

#include <stdexcept>

#include "amostras/Aleatorio.h"
#include "base/Texto.h"
#include "files/Arquivo.h"

namespace tuvo {

namespace {

using A = TArquivo;

// Pairs a fault with its tool name. kNomes is the only table behind NomeFalha, FalhaPorNome and
// TodasFalhas, so its order is the order TodasFalhas returns.
struct TNomeFalha {
  FalhaChave falha;
  const char* nome;
};
const TNomeFalha kNomes[] = {
    {FalhaChave::TipoRegistroInvalido, "bad-record-type"},
    {FalhaChave::LinhaCurta, "short-line"},
    {FalhaChave::PisInvalido, "bad-pis"},
    {FalhaChave::AdmissaoAntiga, "old-admission"},
    {FalhaChave::DataImpossivel, "bad-date"},
    {FalhaChave::SemCabecalho, "missing-header"},
    {FalhaChave::CabecalhoRepetido, "second-header"},
    {FalhaChave::TrabalhadorSemEmpresa, "worker-before-employer"},
    {FalhaChave::SequenciaInvalida, "bad-sequence"},
};

// One of these is drawn into each worker line's message field.
const char* const kMensagens[] = {"CHAVE DE IDENTIFICACAO EMITIDA", "SAQUE AUTORIZADO",
                                  "CHAVE EMITIDA COM PENDENCIA DE DOCUMENTACAO"};

std::string Brancos(int n) { return A::EscreverPreenchimento(' ', n); }
// A text field as the file's bytes (Windows-1252): these samples are files
// of other systems, laid out byte by byte.
std::string Texto(const std::string& t, int n) { return texto::Utf8ParaWin1252(A::EscreverTexto(t, n)); }
std::string Numero(int64_t v, int n) { return A::EscreverNumero(v, n); }
// A field of digits as given, cut or zero-filled on the left to the width.
std::string Digitos(const std::string& d, int n) {
  // Keeps the rightmost n digits: "12345" at width 3 gives "345", and "7" at width 3 gives "007".
  if (static_cast<int>(d.size()) >= n) return d.substr(d.size() - static_cast<size_t>(n));
  return std::string(static_cast<size_t>(n) - d.size(), '0') + d;
}

std::string Cabecalho(const TFolhaLida& f, const TOpcoesChave& o, int sequencia) {
  std::string l = "00" + Digitos(f.tipo, 1) + Digitos(f.inscricao, 14) + Texto(f.nome, 30) +
                  Texto(o.identificacao, 20) + "1" + Brancos(73) + Digitos(AnoMesDia(f.pagamento), 8) +
                  Texto(o.estado, 1) + "0000" + Texto("ARQUIVO PROCESSADO", 250) + Brancos(91) + Numero(sequencia, 5);
  return l;
}

std::string Empresa(const TEmpresaLida& e, int64_t estabelecimento, int64_t guia, int sequencia) {
  return "10" + Brancos(15) + Digitos(e.tipo, 1) + Digitos(e.inscricao, 14) + Texto(e.nome, 40) +
         Numero(estabelecimento, 14) + Numero(guia, 17) + Brancos(47) + "0000" + Texto("EMPRESA PROCESSADA", 250) +
         Brancos(91) + Numero(sequencia, 5);
}

std::string Trabalhador(const TEmpresaLida& e, const TVinculoLido& v, TAleatorio& a, int sequencia) {
  std::string chave;
  // The identification key is 23 drawn digits.
  for (int i = 0; i < 23; ++i) chave += static_cast<char>('0' + a.Entre(0, 9));
  // Empty movement and withdrawal codes fall back to "I1" and "01".
  const std::string movimentacao = v.movimentacao.empty() ? "I1" : v.movimentacao;
  const std::string saque = v.saque.empty() ? "01" : v.saque;
  return "40" + Brancos(15) + Digitos(e.tipo, 1) + Digitos(e.inscricao, 14) + Digitos(v.pis, 11) +
         Digitos(AnoMesDia(v.admissao), 8) + Digitos(v.categoria, 2) + Texto(v.nome, 40) +
         Numero(a.Entre(1, 99999999999LL), 11) + Texto(movimentacao, 2) + Digitos(AnoMesDia(v.dataMovimentacao), 8) +
         Texto(saque, 2) + " " + "N" + chave + "20991231" + " " + "FG" + "0000" + Texto(a.Um(kMensagens), 250) +
         Brancos(89) + Numero(sequencia, 5);
}

}  // namespace

TChaveGerada TGeradorChaveIdentificacao::Gerar(const TFolhaLida& folha, const TOpcoesChave& o) {
  // The fault loop below indexes the list of worker lines, so at least one link is required.
  if (folha.Vinculos() == 0) throw std::invalid_argument("A folha não tem vínculos.");
  TAleatorio a(o.semente);
  TChaveGerada g;
  auto& l = g.linhas;
  l.push_back(Cabecalho(folha, o, 1));
  std::vector<size_t> trabalhadores;
  for (const auto& e : folha.empresas) {
    if (e.vinculos.empty()) continue;
    // The new line lands at index l.size(), so l.size() + 1 is its 1-based position: the header is
    // 1 and the first employer is 2.
    l.push_back(
        Empresa(e, a.Entre(1, 99999999999999LL), a.Entre(1, 99999999999999999LL), static_cast<int>(l.size()) + 1));
    ++g.empresas;
    for (const auto& v : e.vinculos) {
      // Remembers each worker line's index so line faults can target only "40" lines.
      trabalhadores.push_back(l.size());
      l.push_back(Trabalhador(e, v, a, static_cast<int>(l.size()) + 1));
      ++g.trabalhadores;
    }
  }

  // Faults on workers picked by the seed; the whole-file faults last.
  for (FalhaChave f : o.falhas) {
    // Each fault draws its line independently, so two faults can land on the same worker line.
    const size_t i = trabalhadores[a.Ate(trabalhadores.size())];
    std::string& t = l[i];
    int linha = static_cast<int>(i) + 1;
    switch (f) {
      case FalhaChave::TipoRegistroInvalido:
        t.replace(0, 2, "20");
        break;
      case FalhaChave::LinhaCurta:
        t.resize(499);
        break;
      case FalhaChave::PisInvalido:
        // The PIS occupies indexes 32..42 ("40", 15 blanks, type, 14-digit inscription), so this
        // changes its check digit; '9' wraps to '0'.
        t[42] = static_cast<char>('0' + (t[42] - '0' + 1) % 10);
        break;
      case FalhaChave::AdmissaoAntiga:
        t.replace(43, 8, "18991231");
        break;
      case FalhaChave::DataImpossivel:
        // Indexes 106..113 hold the movement date, after the name (40), the drawn number (11) and
        // the movement code (2).
        t.replace(106, 8, "20230231");
        break;
      case FalhaChave::SequenciaInvalida:
        // This index lies inside the trailing five-digit sequence number.
        t[497] = 'A';
        break;
      case FalhaChave::SemCabecalho:
      case FalhaChave::CabecalhoRepetido:
      case FalhaChave::TrabalhadorSemEmpresa:
        // These three are recorded by the second loop; continue skips the push below.
        continue;
    }
    g.falhas.push_back({f, linha});
  }
  for (FalhaChave f : o.falhas) {
    if (f == FalhaChave::SemCabecalho) {
      l.erase(l.begin());
      g.falhas.push_back({f, 0});
    } else if (f == FalhaChave::CabecalhoRepetido) {
      // The copy is appended, so its line number is the new size.
      l.push_back(l.front());
      g.falhas.push_back({f, static_cast<int>(l.size())});
    } else if (f == FalhaChave::TrabalhadorSemEmpresa) {
      // The first worker moved above its employer.
      std::swap(l[1], l[2]);
      g.falhas.push_back({f, 2});
    }
  }
  return g;
}

// Linear search; returns "" for a value missing from kNomes.
const char* TGeradorChaveIdentificacao::NomeFalha(FalhaChave falha) {
  for (const auto& n : kNomes)
    if (n.falha == falha) return n.nome;
  return "";
}

// Exact, case-sensitive match against the tool names; returns nullopt for an unknown name.
std::optional<FalhaChave> TGeradorChaveIdentificacao::FalhaPorNome(std::string_view nome) {
  for (const auto& n : kNomes)
    if (nome == n.nome) return n.falha;
  return std::nullopt;
}

const std::vector<FalhaChave>& TGeradorChaveIdentificacao::TodasFalhas() {
  // Built once, on first call, in kNomes order.
  static const std::vector<FalhaChave> todas = [] {
    std::vector<FalhaChave> v;
    for (const auto& n : kNomes) v.push_back(n.falha);
    return v;
  }();
  return todas;
}

}  // namespace tuvo
