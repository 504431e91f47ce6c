// Registration and packing of the requests sent to the bank (the balance
// request, the resend request): the request is registered as a generated file
// with its sent rows, the lines are written in a private working folder, packed
// there with the responsible's seal fields, and the envelope takes the chosen
// name only once it is whole.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"

namespace tuvo {

class TIbxUtils;
class TProtocolo;
class TResponsavel;

namespace ui {
class IEscolhaArquivo;
}

struct TEmpacotamentoSolicitacao {
  // The inner file's name ("SolicitacaoIS.ZU", "GuiaTUVO.ZU").
  std::string nomeInterno;
  // The file type in the register ("tparquivo").
  int tipoArquivo = 0;
  std::string identificador;  // "nra"
  // Where the envelope goes; where the unpacked file is also written (none
  // when empty). Both are replaced when they exist (the caller asked); a link
  // or a folder at either name is refused.
  std::filesystem::path destino;
  std::filesystem::path copia;

  // Registers the request in one transaction: the generated file of
  // identificador, of tipoArquivo, named destino, generated at `data`, and the
  // sent rows `enviados` adds to it (false when one failed). False, nothing
  // registered, on any failure.
  bool Registrar(TIbxUtils& sessao, TDataHora data, const std::function<bool(TProtocolo&)>& enviados) const;

  // Packs the lines (CR LF after each) with "tparquivo", "tpresponsavel",
  // "inscresponsavel" (14 digits, 12 for a CEI), "nomeresponsavel" and "nra".
  // Empty on success; otherwise the packing's code ("0489" the file or its
  // copy could not be written, "0490", "0491"), and nothing new at destino
  // nor, unless only the envelope's last rename failed, at copia.
  std::string Empacotar(const std::vector<std::string>& linhas, const TResponsavel& responsavel) const;
  // The same; when it fails, the request's registration (the generated file
  // of identificador with its sent rows) is deleted: nothing went to the bank.
  std::string EmpacotarOuDesfazer(TIbxUtils& sessao, const std::vector<std::string>& linhas,
                                  const TResponsavel& responsavel) const;

  // Asks where a request goes: "Salvar " + the file's description as title,
  // the description with "*.ZUT" as filter, the folder under the program's
  // "Arquivos", the proposed name. Nothing when the choice was cancelled.
  static std::optional<std::filesystem::path> EscolherDestino(ui::IEscolhaArquivo& escolha,
                                                              const std::string& descricao, const std::string& subpasta,
                                                              const std::string& nome);
};

}  // namespace tuvo
