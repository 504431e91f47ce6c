// The catalogue's messages as the shells show them: a code's text (or its
// context's), with its prefix and parameters, through the message port. The
// windows and the commands that only show a message go through here instead of
// reaching the utilities object of the layers below.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/ContextoMensagem.h"
#include "ui/Mensageiro.h"

namespace tuvo {

class TIbxUtils;

class TMensagensCatalogo {
 public:
  TMensagensCatalogo(TIbxUtils& sessao, ui::IMensageiro& mensageiro) : sessao_(sessao), mensageiro_(mensageiro) {}

  // As TUtilitarios::ExibirMensagem: the code "0144" or a prefix and four digits
  // ("FE0224"), a non-blank text replacing the catalogue's, each parameter
  // replacing the first remaining "&"; answers the button pressed.
  int ExibirMensagem(const std::string& codigo, ui::TipoMensagem tipo, int contextoAjuda, const std::string& texto,
                     int botaoPadrao, const std::vector<std::string>& parametros, unsigned botoes);
  int ExibirMensagem(const std::string& codigo, ContextoMensagem contexto, ui::TipoMensagem tipo, int contextoAjuda,
                     const std::string& texto, int botaoPadrao, const std::vector<std::string>& parametros,
                     unsigned botoes);
  int ExibirMensagemSimples(const std::string& codigo, ui::TipoMensagem tipo = ui::TipoMensagem::Erro,
                            int contextoAjuda = 0, const std::string& texto = {}, int botaoPadrao = ui::BotaoSim,
                            unsigned botoes = ui::BotoesOK);
  int ExibirMensagemSimples(const std::string& codigo, ContextoMensagem contexto,
                            ui::TipoMensagem tipo = ui::TipoMensagem::Erro, int contextoAjuda = 0,
                            const std::string& texto = {}, int botaoPadrao = ui::BotaoSim,
                            unsigned botoes = ui::BotoesOK);
  // The finished text and kind ExibirMensagem would show, without showing it.
  std::pair<std::string, ui::TipoMensagem> MontarMensagem(const std::string& codigo, ui::TipoMensagem tipo,
                                                          const std::string& texto,
                                                          const std::vector<std::string>& parametros);
  // The system version text (with its date when asked), as the reports and the
  // "about" box show it.
  std::string VersaoSistema(bool comData);

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
