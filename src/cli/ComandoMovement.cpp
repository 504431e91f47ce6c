// movement open DDMMYYYY (or DD/MM/YYYY): opens the collection movement with that
// payment date, after the checks of the opening screen.
#include <iostream>

#include "Cli.h"
#include "app/Global.h"
#include "calculation/AberturaMovimento.h"
#include "persistence/Utilitarios.h"

namespace tuvo::cli {

int ComandoMovement(TOpcoes& o) {
  const auto& args = o.argumentos;
  if (args.size() != 2 || args[0] != "open") {
    std::cerr << "Uso: tuvo-cli movement open DDMMAAAA\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  // The digits of the text, day first; a text that is not a date is refused by
  // the opening's own check (FE0063).
  const TDataHora data = TUtilitarios::TextoParaData(args[1], OrdemData::DiaMesAno);
  TAberturaMovimento abertura;
  const ResultadoAbertura r = abertura.SalvarDataPagamento(data);
  // A refusal was shown; a database failure ("0144") is an error.
  if (r == ResultadoAbertura::FalhaBanco) return SaidaErro;
  if (r != ResultadoAbertura::Gravada) return SaidaRecusado;
  std::cout << "Movimento aberto: data de recolhimento " << TUtilitarios::DataParaTexto(global::DataPagamentoMovimento)
            << "\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
