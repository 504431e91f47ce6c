// The command line shared by the generators of the bank's answer files: usage,
// fault names, line ends, output file and the report on standard error; each
// tool adds its own options and its generation. The generators that answer the
// links of a payroll file also share the payroll and the seed.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "amostras/FolhaLida.h"

namespace tuvo::ferramentas {

// What a generation produced: the lines, a summary for the report and the
// faults planted with their lines.
struct TGeracao {
  std::vector<std::string> linhas;
  std::string resumo;
  std::vector<std::pair<std::string, int>> falhas;
};

// A whole number option value; std::runtime_error otherwise.
template <class T>
T LerNumero(const std::string& v) {
  T n{};
  auto [fim, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || fim != v.data() + v.size()) throw std::runtime_error("Número inválido: " + v);
  return n;
}

// Runs the tool: -h/--help prints the usage, --list-faults the fault names;
// --fault NAME (repeatable, one of the names), --lf (LF line ends) and --output
// FILE ("-": standard output) are taken here; any other option goes to `opcao`,
// which takes its value through the function given and answers false for an
// option it does not know. Then `gerar` runs with the faults asked for and the
// lines are written. Exit status 0, or 1 with the reason on standard error.
inline int ExecutarGerador(int argc, char** argv, const std::string& uso, std::string saida,
                           const std::vector<std::string>& nomesFalhas,
                           const std::function<bool(const std::string&, const std::function<std::string()>&)>& opcao,
                           const std::function<TGeracao(const std::vector<std::string>&)>& gerar) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> falhas;
  bool crlf = true;
  try {
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      const std::function<std::string()> valor = [&]() -> std::string {
        if (i + 1 >= args.size()) throw std::runtime_error("Falta o valor de " + a);
        return args[++i];
      };
      if (a == "--help" || a == "-h") {
        std::cout << uso;
        return 0;
      } else if (a == "--list-faults") {
        for (const auto& n : nomesFalhas) std::cout << n << "\n";
        return 0;
      } else if (a == "--fault") {
        const std::string v = valor();
        bool conhecida = false;
        for (const auto& n : nomesFalhas) conhecida = conhecida || n == v;
        if (!conhecida) throw std::runtime_error("Falha desconhecida: " + v + " (veja --list-faults)");
        falhas.push_back(v);
      } else if (a == "--lf") {
        crlf = false;
      } else if (a == "--output") {
        saida = valor();
      } else if (!opcao(a, valor)) {
        throw std::runtime_error("Opção desconhecida: " + a);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n\n" << uso;
    return 1;
  }
  try {
    const TGeracao g = gerar(falhas);
    if (!GravarLinhas(g.linhas, saida, crlf)) {
      std::cerr << "Não foi possível gravar " << saida << "\n";
      return 1;
    }
    std::cerr << "Arquivo: " << saida << " (" << g.linhas.size() << " linhas; " << g.resumo << ")\n";
    for (const auto& [nome, linha] : g.falhas) std::cerr << "Falha " << nome << " na linha " << linha << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

// The names of a generator's faults, in its order.
template <class Gerador>
std::vector<std::string> NomesFalhas() {
  std::vector<std::string> nomes;
  for (const auto falha : Gerador::TodasFalhas()) nomes.push_back(Gerador::NomeFalha(falha));
  return nomes;
}

// The faults a generation planted (each with its `falha` and `linha`), named
// for the report.
template <class Gerador, class Plantada>
std::vector<std::pair<std::string, int>> FalhasPlantadas(const std::vector<Plantada>& plantadas) {
  std::vector<std::pair<std::string, int>> r;
  for (const auto& p : plantadas) r.push_back({Gerador::NomeFalha(p.falha), p.linha});
  return r;
}

// Runs a generator that answers the links of a payroll file, as ExecutarGerador
// does: --payroll FILE (required) and --seed N (the options' `semente`) are
// taken here too, and the faults asked for go to the options' `falhas`; `gerar`
// runs on the payroll read.
template <class Gerador, class Opcoes>
int ExecutarGeradorFolha(int argc, char** argv, const std::string& uso, const std::string& saida, Opcoes& opcoes,
                         const std::function<bool(const std::string&, const std::function<std::string()>&)>& opcao,
                         const std::function<TGeracao(const TFolhaLida&)>& gerar) {
  std::string folha;
  return ExecutarGerador(
      argc, argv, uso, saida, NomesFalhas<Gerador>(),
      [&](const std::string& a, const std::function<std::string()>& valor) {
        if (a == "--payroll") {
          folha = valor();
        } else if (a == "--seed") {
          opcoes.semente = LerNumero<uint64_t>(valor());
        } else {
          return opcao(a, valor);
        }
        return true;
      },
      [&](const std::vector<std::string>& falhas) {
        if (folha.empty()) throw std::runtime_error("Falta --payroll");
        for (const auto& f : falhas) opcoes.falhas.push_back(*Gerador::FalhaPorNome(f));
        return gerar(TFolhaLida::LerArquivo(folha));
      });
}

}  // namespace tuvo::ferramentas
