/*
 * Applies one to three mutations, each chosen by `rnd`, to a copy of the lines and joins the
 * result with CR LF after every line. The kind of each mutation is recorded in `descricao` even
 * when it changes nothing, such as a byte change on an empty line. A cut is only flagged inside
 * the loop and applied to the joined content at the end, so it can fall in the middle of a line or
 * between CR and LF.
 */
#include "support/MutacaoLinhas.h"

#include <algorithm>

#include "amostras/Aleatorio.h"

namespace tuvo::teste {

std::string MutarLinhas(const std::vector<std::string>& base, TAleatorio& rnd, std::string& descricao) {
  std::vector<std::string> l = base;
  // Ate(3) is used as a bound below 3 (as with the indexes below), so this gives 1, 2 or 3
  // mutations.
  const size_t quantas = 1 + rnd.Ate(3);
  std::string cortarEm;
  bool cortar = false;
  for (size_t k = 0; k < quantas; ++k) {
    // Deleting lines can empty the list, after which nothing is left to mutate.
    if (l.empty()) break;
    const size_t i = rnd.Ate(l.size());
    std::string& linha = l[i];
    switch (rnd.Ate(10)) {
      case 0:
        descricao += " troca-byte";
        if (!linha.empty()) linha[rnd.Ate(linha.size())] = rnd.Byte();
        break;
      case 1:
        descricao += " nul";
        if (!linha.empty()) linha[rnd.Ate(linha.size())] = '\0';
        break;
      case 2:
        descricao += " corta-arquivo";
        cortar = true;
        break;
      case 3:
        descricao += " troca-linhas";
        // The other line is chosen at random and may be the same one, leaving the list unchanged.
        std::swap(linha, l[rnd.Ate(l.size())]);
        break;
      case 4:
        descricao += " repete-linha";
        // The copy goes at a position below the current size, so it is never appended after the
        // last line.
        l.insert(l.begin() + static_cast<long>(rnd.Ate(l.size())), linha);
        break;
      case 5:
        descricao += " apaga-linha";
        l.erase(l.begin() + static_cast<long>(i));
        break;
      case 6: {
        descricao += " linha-longa";
        const size_t n = 1 + rnd.Ate(600);
        for (size_t j = 0; j < n; ++j)
          linha.insert(linha.begin() + static_cast<long>(rnd.Ate(linha.size() + 1)), rnd.Byte());
        break;
      }
      case 7:
        descricao += " linha-curta";
        // Keeps a random prefix of 0 to the full length, so the line may become empty or stay
        // whole.
        linha.resize(rnd.Ate(linha.size() + 1));
        break;
      case 8: {
        descricao += " campo";
        // A run of digits, letters or blanks over what may be a field.
        const char* alfabeto[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", " ", "9", "0"};
        // The single-character alphabets "9" and "0" give runs of one repeated digit, e.g.
        // "999999".
        const std::string a = alfabeto[rnd.Ate(5)];
        const size_t inicio = rnd.Ate(linha.size() + 1), n = 1 + rnd.Ate(20);
        // The run stops at the end of the line; a start equal to the length writes nothing.
        for (size_t j = inicio; j < std::min(linha.size(), inicio + n); ++j) linha[j] = a[rnd.Ate(a.size())];
        break;
      }
      case 9:
        descricao += " quebra";
        // A bare LF or CR inside a line, unlike the CR LF that ends each line.
        linha.insert(linha.begin() + static_cast<long>(rnd.Ate(linha.size() + 1)), rnd.Ate(2) ? '\n' : '\r');
        break;
    }
  }
  std::string conteudo;
  for (const auto& x : l) conteudo += x + "\r\n";
  // Keeps 0 to all bytes of the joined content, so the file may end up empty or unchanged.
  if (cortar) conteudo.resize(rnd.Ate(conteudo.size() + 1));
  return conteudo;
}

}  // namespace tuvo::teste
