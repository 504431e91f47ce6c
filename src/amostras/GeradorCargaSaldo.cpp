/*
 * Builds a balance file as lines in record order: a "0" header, then for each employer that has
 * links a "1" line, its "2" account lines and an "8" trailer, and finally a "9" file trailer. All
 * random values come from one TAleatorio seeded with the options, so the same payroll and seed
 * give the same file. The requested faults are applied to the finished lines in turn, and each one
 * is recorded with its 1-based line number.
 */
#include "amostras/GeradorCargaSaldo.h"

#include <stdexcept>

#include "amostras/Aleatorio.h"
#include "base/Texto.h"
#include "files/Arquivo.h"

namespace tuvo {

namespace {

using A = TArquivo;

struct TNomeFalha {
  FalhaCargaSaldo falha;
  const char* nome;
};
// The order of this table is the order TodasFalhas returns, and it is the single source for both
// directions of the name lookup.
const TNomeFalha kNomes[] = {
    {FalhaCargaSaldo::TipoRegistroInvalido, "bad-record-type"},
    {FalhaCargaSaldo::SemEmpresa, "missing-employer"},
    {FalhaCargaSaldo::QuantidadeGrupo, "wrong-group-count"},
    {FalhaCargaSaldo::TotalGrupo, "wrong-group-total"},
    {FalhaCargaSaldo::TotalArquivo, "wrong-file-total"},
    {FalhaCargaSaldo::SaldoInvalido, "bad-balance"},
    {FalhaCargaSaldo::VinculoDesconhecido, "unknown-link"},
    {FalhaCargaSaldo::CompetenciaInvalida, "bad-competence"},
};

std::string Brancos(int n) { return A::EscreverPreenchimento(' ', n); }
std::string Zeros(int n) { return A::EscreverPreenchimento('0', n); }
std::string Numero(int64_t v, int n) { return A::EscreverNumero(v, n); }
// A text field as the file's bytes (Windows-1252): these samples are files
// of other systems, laid out byte by byte.
std::string Texto(const std::string& t, int n) { return texto::Utf8ParaWin1252(A::EscreverTexto(t, n)); }
// Keeps the rightmost n digits or pads zeros on the left: "123" with 5 gives "00123", "1234567"
// with 5 gives "34567".
std::string Digitos(const std::string& d, int n) {
  if (static_cast<int>(d.size()) >= n) return d.substr(d.size() - static_cast<size_t>(n));
  return std::string(static_cast<size_t>(n) - d.size(), '0') + d;
}

void Somar(std::string& l, int inicio, int tamanho, int64_t mais) {
  // Rewrites the numeric field at 1-based inicio in its own width: "0000005" plus 1 becomes
  // "0000006".
  l.replace(static_cast<size_t>(inicio - 1), static_cast<size_t>(tamanho),
            A::EscreverNumero(A::CampoNumero(l, inicio, tamanho) + mais, tamanho));
}

}  // namespace

TCargaGerada TGeradorCargaSaldo::Gerar(const TFolhaLida& f, const TOpcoesCargaSaldo& o) {
  if (f.Vinculos() == 0) throw std::invalid_argument("A folha não tem vínculos.");
  TAleatorio a(o.semente);
  TCargaGerada g;
  auto& l = g.linhas;
  // The number the next pushed line will have, since it is counted before the push.
  auto seq = [&] { return Numero(static_cast<int64_t>(l.size()) + 1, 6); };
  const std::string gravacao = f.pagamento.size() == 8 ? f.pagamento : "01012024";
  l.push_back("0" + std::string("3") + "02" + "VELK" + Digitos(f.tipo, 1) + Digitos(f.inscricao, 14) +
              Texto(f.nome, 30) + gravacao + Texto(o.identificador, 30) + Brancos(35) + Zeros(28) + seq());
  int64_t total = 0;
  int n = 0;
  std::vector<size_t> contas;
  for (const TEmpresaLida& e : f.empresas) {
    // An employer without links gets neither a "1" line nor an "8" trailer, and is not counted.
    if (e.vinculos.empty()) continue;
    ++g.empresas;
    // One random employer code is shared by the "1" line and all of its "2" lines.
    const int64_t empresaTorvi = a.Entre(1, 99999999999999LL);
    l.push_back("1" + Numero(empresaTorvi, 14) + Texto(e.nome, 40) + "01012024" + "01012024" + Digitos(e.tipo, 1) +
                Digitos(e.inscricao, 14) + "00" + Zeros(66) + seq());
    int64_t grupo = 0, contasGrupo = 0;
    for (const TVinculoLido& v : e.vinculos) {
      // n counts links across all employers, so with 5 the 5th, 10th and so on get two accounts. A
      // value of 0 is tested before the modulo.
      const bool duas = o.segundaConta > 0 && ++n % o.segundaConta == 0;
      for (int k = 0; k < (duas ? 2 : 1); ++k) {
        const int64_t saldo = a.Entre(1, 5000000);
        grupo += saldo;
        ++contasGrupo;
        // Taken before the push, so it is the index of this account line.
        contas.push_back(l.size());
        const std::string nome = k == 0 ? v.nome : "SEGUNDA CONTA " + v.nome;
        l.push_back("2" + Numero(empresaTorvi, 14) + Numero(a.Entre(1, 99999999999LL), 11) + Texto(nome, 40) +
                    Digitos(v.admissao, 8) + Numero(saldo, 13) + Digitos(v.categoria, 2) + Digitos(e.tipo, 1) +
                    Digitos(e.inscricao, 14) + Digitos(v.pis, 11) + (k == 0 ? "01" : "02") + "00" + "2023" + "12" +
                    Zeros(29) + seq());
        ++g.contas;
      }
    }
    total += grupo;
    l.push_back("8" + Zeros(14) + Numero(contasGrupo, 7) + Numero(grupo, 16) + Brancos(122));
  }
  // The employer count is written twice, around the account count, and the sum is the sum of all
  // group totals.
  l.push_back("9" + Numero(g.empresas, 7) + Numero(g.contas, 7) + Numero(g.empresas, 7) + Numero(total, 16) +
              Brancos(122));

  // The 0-based index of the first line of that type, or 0 when there is none.
  auto primeira = [&](char tipo) {
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i][0] == tipo) return i;
    return size_t{0};
  };
  for (FalhaCargaSaldo falha : o.falhas) {
    const size_t c = contas[a.Ate(contas.size())];
    size_t i = c;
    switch (falha) {
      case FalhaCargaSaldo::TipoRegistroInvalido:
        l[c][0] = '3';
        break;
      case FalhaCargaSaldo::SemEmpresa:
        l.erase(l.begin() + static_cast<long>(primeira('1')));
        g.falhas.push_back({falha, 0});
        continue;
      case FalhaCargaSaldo::QuantidadeGrupo:
        i = primeira('8');
        // In an "8" line, the account count takes positions 16 to 22 and the sum positions 23 to
        // 38.
        Somar(l[i], 16, 7, 1);
        break;
      case FalhaCargaSaldo::TotalGrupo:
        i = primeira('8');
        Somar(l[i], 23, 16, 1);
        break;
      case FalhaCargaSaldo::TotalArquivo:
        // The last line is the "9" trailer, whose total also starts at position 23.
        i = l.size() - 1;
        Somar(l[i], 23, 16, 1);
        break;
      case FalhaCargaSaldo::SaldoInvalido:
        // 0-based index 80 is position 81, inside the balance field at positions 75 to 87.
        l[c][80] = 'X';
        break;
      case FalhaCargaSaldo::VinculoDesconhecido:
        // Positions 71 to 74 hold the year of the DDMMYYYY admission date, so this adds one year.
        Somar(l[c], 71, 4, 1);
        break;
      case FalhaCargaSaldo::CompetenciaInvalida:
        // 0-based index 123 covers positions 124 and 125, the month after the "2023" year of the
        // competence.
        l[c].replace(123, 2, "13");
        break;
    }
    // Converted from the 0-based index to a 1-based line number.
    g.falhas.push_back({falha, static_cast<int>(i) + 1});
  }
  return g;
}

const char* TGeradorCargaSaldo::NomeFalha(FalhaCargaSaldo falha) {
  for (const auto& n : kNomes)
    if (n.falha == falha) return n.nome;
  // An empty name when the fault is not in the table.
  return "";
}

std::optional<FalhaCargaSaldo> TGeradorCargaSaldo::FalhaPorNome(std::string_view nome) {
  for (const auto& n : kNomes)
    if (nome == n.nome) return n.falha;
  return std::nullopt;
}

const std::vector<FalhaCargaSaldo>& TGeradorCargaSaldo::TodasFalhas() {
  // Built once on the first call from the name table.
  static const std::vector<FalhaCargaSaldo> todas = [] {
    std::vector<FalhaCargaSaldo> v;
    for (const auto& n : kNomes) v.push_back(n.falha);
    return v;
  }();
  return todas;
}

}  // namespace tuvo
