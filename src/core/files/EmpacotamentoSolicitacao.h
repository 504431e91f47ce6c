// Packing of the requests sent to the bank (the balance request, the resend
// request): the lines are written in a private working folder, packed there
// with the responsible's seal fields, and the envelope takes the chosen name
// only once it is whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tuvo {

class TResponsavel;

struct TEmpacotamentoSolicitacao {
  // The inner file's name ("SolicitacaoIS.ZU", "GuiaTUVO.ZU").
  std::string nomeInterno;
  // The file type in the register ("tparquivo").
  int tipoArquivo = 0;
  std::string identificador;  // "nra"
  // Where the envelope goes; where the unpacked file is also written (none
  // when empty).
  std::filesystem::path destino;
  std::filesystem::path copia;

  // Packs the lines (CR LF after each) with "tparquivo", "tpresponsavel",
  // "inscresponsavel" (14 digits, 12 for a CEI), "nomeresponsavel" and "nra".
  // Empty on success; otherwise the packing's code ("0489" the file or its
  // copy could not be written, "0490", "0491"), and nothing at destino.
  std::string Empacotar(const std::vector<std::string>& linhas, const TResponsavel& responsavel) const;
};

}  // namespace tuvo
