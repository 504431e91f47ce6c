#include "ui/Mensageiro.h"

namespace tuvo::ui {

const char* LegendaBotao(int indice) {
  static const char* legendas[] = {"&Sim",     "&Não",   "OK",    "Cancelar",        "&Abortar",        "&Repetir",
                                   "&Ignorar", "&Todos", "Nã&o para Todos", "&Sim para Todos", "&Help"};
  return indice >= 0 && indice <= 10 ? legendas[indice] : "";
}

int ResultadoBotao(int indice) {
  static const int resultados[] = {ResultadoSim,      ResultadoNao,          ResultadoOK,
                                   ResultadoCancelar, ResultadoAbortar,      ResultadoRepetir,
                                   ResultadoIgnorar,  ResultadoTodos,        ResultadoNaoParaTodos,
                                   ResultadoSimParaTodos, ResultadoNenhum};
  return indice >= 0 && indice <= 10 ? resultados[indice] : ResultadoNenhum;
}

const char* TituloTipo(TipoMensagem tipo) {
  switch (tipo) {
    case TipoMensagem::Aviso:
      return "Atenção";
    case TipoMensagem::Erro:
      return "Erro";
    case TipoMensagem::Informacao:
      return "Informação";
    case TipoMensagem::Confirmacao:
      return "Confirma";
    case TipoMensagem::Personalizada:
      return TituloAplicacao;
  }
  return TituloAplicacao;
}

}  // namespace tuvo::ui
