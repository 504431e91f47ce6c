/*
 * Reads the payroll's header, employer and link records by fixed 1-based positions into
 * TFolhaLida. LerArquivo loads the whole file as bytes, splits it into lines and refuses a result
 * without a header inscription or without any link. It also has helpers that reorder a DDMMYYYY
 * date and write generated lines to a file or to standard output.
 */
#include "amostras/FolhaLida.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "base/Texto.h"
#include "files/Arquivo.h"

namespace tuvo {

namespace {

using A = TArquivo;

}  // namespace

TFolhaLida TFolhaLida::Ler(const std::vector<std::string>& linhas) {
  TFolhaLida f;
  for (const std::string& l : linhas) {
    const std::string_view tipo = A::Trecho(l, 1, 2);
    // A later "00" record overwrites the fields of an earlier one.
    if (tipo == "00") {
      f.tipo = A::Campo(l, 55, 1);
      f.inscricao = A::Campo(l, 56, 14);
      f.nome = A::CampoTexto(l, 70, 30);
      f.pagamento = A::Campo(l, 292, 8);
    } else if (tipo == "10") {
      f.empresas.push_back({A::Campo(l, 3, 1), A::Campo(l, 4, 14), A::CampoTexto(l, 54, 40), {}});
    } else if (tipo == "40" && !f.empresas.empty()) {
      f.empresas.back().vinculos.push_back({A::Campo(l, 33, 11), A::Campo(l, 44, 8), A::Campo(l, 52, 2),
                                            A::CampoTexto(l, 54, 70), A::CampoTexto(l, 163, 2), A::Campo(l, 165, 8),
                                            A::CampoTexto(l, 173, 3)});
    }
  }
  return f;
}

TFolhaLida TFolhaLida::LerArquivo(const std::filesystem::path& arquivo) {
  std::ifstream e(arquivo, std::ios::binary);
  if (!e) throw std::runtime_error("Não foi possível ler " + arquivo.string());
  std::stringstream conteudo;
  conteudo << e.rdbuf();
  TFolhaLida f = Ler(A::DividirLinhas(conteudo.str()));
  // A file without a header leaves inscricao empty and fails here.
  if (f.inscricao.empty() || f.Vinculos() == 0)
    throw std::runtime_error("O arquivo não é um arquivo de folha com vínculos: " + arquivo.string());
  return f;
}

size_t TFolhaLida::Vinculos() const {
  size_t n = 0;
  for (const auto& e : empresas) n += e.vinculos.size();
  return n;
}

std::string AnoMesDia(const std::string& d) {
  // "15032024" becomes "20240315".
  return d.size() == 8 ? d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2) : d;
}

bool GravarLinhas(const std::vector<std::string>& linhas, const std::string& arquivo, bool crlf) {
  std::ofstream f;
  std::ostream* s = &std::cout;
  // trunc replaces any existing file, while "-" keeps the output on std::cout.
  if (arquivo != "-") {
    f.open(arquivo, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    s = &f;
  }
  for (const auto& l : linhas) *s << l << (crlf ? "\r\n" : "\n");
  s->flush();
  // Taken after the flush, so a failed write also returns false.
  return static_cast<bool>(*s);
}

}  // namespace tuvo
