// tuvo-gerar-folha: writes a valid payroll file ("TUVO.re") with the given
// numbers of employers and workers, optionally with named faults planted.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "amostras/GeradorFolha.h"
#include "base/Datas.h"

using namespace tuvo;

namespace {

// Usage text shared by --help, which prints it to standard output, and by every parse error, which
// prints it to standard error after the message.
void Uso(std::ostream& s) {
  s << "Uso: tuvo-gerar-folha [opções]\n\n"
       "  --employers N         empregadores (padrão 1)\n"
       "  --workers N           trabalhadores no arquivo todo, ao menos um por empregador (padrão 10)\n"
       "  --edition AAAA-MM     mês do edital dos índices (padrão: o mês corrente)\n"
       "  --payment-date DD/MM/AAAA\n"
       "                        data de recolhimento (padrão: dia útil a partir do dia 22 do mês do edital)\n"
       "  --seed N              semente (padrão 1): a mesma semente gera o mesmo arquivo\n"
       "  --no-complements      sem registros de complemento de saldo (43, 44, 45)\n"
       "  --fault NOME          planta uma falha (repetível); --list-faults mostra os nomes\n"
       "  --lf                  linhas terminadas em LF (padrão CR LF)\n"
       "  --output ARQUIVO      arquivo de saída (padrão TUVO.re; \"-\" para a saída padrão)\n";
}

// True only when from_chars consumes the whole text: "12" gives 12, while "", "12x", " 12", "+12"
// and out-of-range values fail. A leading minus is accepted, so callers reject negatives
// themselves.
bool LerInteiro(const std::string& texto, long long& valor) {
  auto [fim, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return ec == std::errc() && fim == texto.data() + texto.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TOpcoesFolha o;
  // The edition month defaults to today's month and year; --edition overrides it.
  const TDataCivil hoje = datas::DecodificarData(datas::Hoje());
  o.anoEdital = hoje.ano;
  o.mesEdital = hoje.mes;
  std::string saida = "TUVO.re";
  bool crlf = true;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument by advancing i, so the loop never reads the value as an option;
    // throws when the option is the last argument.
    auto valor = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error("Falta o valor de " + a);
      return args[++i];
    };
    try {
      long long n = 0;
      // Returns at once, so arguments after --help are never checked; an error in an earlier
      // argument would already have ended the run.
      if (a == "--help" || a == "-h") {
        Uso(std::cout);
        return 0;
      } else if (a == "--list-faults") {
        for (FalhaFolha f : TGeradorFolha::TodasFalhas()) std::cout << TGeradorFolha::NomeFalha(f) << "\n";
        return 0;
      } else if (a == "--employers" || a == "--workers" || a == "--seed") {
        const std::string v = valor();
        // The three counts share one parser, and negative values are refused, so --seed cannot go
        // below zero.
        if (!LerInteiro(v, n) || n < 0) throw std::runtime_error("Número inválido: " + v);
        if (a == "--employers") o.empresas = static_cast<int>(n);
        if (a == "--workers") o.trabalhadores = static_cast<int>(n);
        if (a == "--seed") o.semente = static_cast<uint64_t>(n);
      } else if (a == "--edition") {
        const std::string v = valor();
        long long ano = 0, mes = 0;
        // Only the shape is checked: seven characters in all, four digits, '-' at index 4, then
        // two digits.
        if (v.size() != 7 || v[4] != '-' || !LerInteiro(v.substr(0, 4), ano) || !LerInteiro(v.substr(5, 2), mes))
          throw std::runtime_error("Mês de edital inválido (AAAA-MM): " + v);
        o.anoEdital = static_cast<int>(ano);
        o.mesEdital = static_cast<int>(mes);
      } else if (a == "--payment-date") {
        const std::string v = valor();
        auto d = datas::LerDDMMAAAA(v);
        if (!d) throw std::runtime_error("Data inválida (DD/MM/AAAA): " + v);
        o.dataPagamento = *d;
      } else if (a == "--no-complements") {
        o.complementos = false;
      } else if (a == "--fault") {
        const std::string v = valor();
        auto f = TGeradorFolha::FalhaPorNome(v);
        if (!f) throw std::runtime_error("Falha desconhecida: " + v + " (veja --list-faults)");
        // --fault may repeat; each known name is appended, duplicates included.
        o.falhas.push_back(*f);
      } else if (a == "--lf") {
        crlf = false;
      } else if (a == "--output") {
        saida = valor();
      } else {
        throw std::runtime_error("Opção desconhecida: " + a);
      }
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n\n";
      Uso(std::cerr);
      return 1;
    }
  }

  try {
    const TFolhaGerada folha = TGeradorFolha::Gerar(o);
    // With "-" the file goes to standard output while the summary below still goes to standard
    // error, so standard output holds only the file.
    if (saida == "-") {
      std::cout << folha.Texto(crlf);
    } else if (!folha.Gravar(saida, crlf)) {
      std::cerr << "Não foi possível gravar " << saida << "\n";
      return 1;
    }
    std::cerr << "Arquivo: " << saida << " (" << folha.linhas.size() << " linhas; " << folha.empresas
              << " empregadores, " << folha.trabalhadores << " trabalhadores; data de recolhimento "
              << datas::Formatar("dd/mm/yyyy", folha.dataPagamento) << ")\n";
    // Each planted fault is reported with the line it was planted on.
    for (const auto& f : folha.falhas)
      std::cerr << "Falha " << TGeradorFolha::NomeFalha(f.falha) << " na linha " << f.linha << "\n";
  } catch (const std::exception& e) {
    // Generation and write errors print only the message, without the usage.
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
