// indexes sample [--month YYYY-MM]: replaces the index edition of the program
// folder's database by the sample edition of a month (the current one by
// default). The three index tables are emptied and reloaded in one transaction;
// the business days stay. What follows a new edition (the open movement goes,
// the balance complements are valued again) runs in the same transaction.
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "Cli.h"
#include "amostras/EdicaoExemplo.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "flows/NovaEdicaoIndices.h"
#include "persistence/IbxUtils.h"

namespace tuvo::cli {

int ComandoIndexes(TOpcoes& o) {
  auto& args = o.argumentos;
  std::optional<std::string> mesTexto;
  bool usoValido = true;
  try {
    mesTexto = TirarOpcao(args, "--month");
  } catch (const std::runtime_error&) {
    usoValido = false;  // "--month" without its value
  }
  if (!usoValido || args.size() != 1 || args[0] != "sample") {
    std::cerr << "Uso: tuvo-cli indexes sample [--month AAAA-MM]\n";
    return SaidaErro;
  }
  TDataHora mes = TEdicaoExemplo::MesAtual();
  if (mesTexto) {
    const auto lido = TEdicaoExemplo::LerMes(*mesTexto);
    if (!lido) {
      std::cerr << "Mês inválido: " << *mesTexto << " (use AAAA-MM, de 1998 a 2099)\n";
      return SaidaErro;
    }
    mes = *lido;
  }
  if (!AbrirPrograma(o)) return SaidaErro;

  auto& sessao = global::SessaoAtual();
  TEdicaoExemplo::TResumo resumo;
  int64_t aberturas = 0;
  sessao.IniciarTransacao();
  try {
    resumo = TEdicaoExemplo::Substituir(sessao.Conexao(), sessao.Transacao(), mes);
    aberturas = TNovaEdicaoIndices::AplicarNaTransacao(sessao);
    sessao.ConfirmarTransacao();
  } catch (...) {
    if (sessao.EmTransacao()) sessao.DesfazerTransacao();
    TNovaEdicaoIndices::RecarregarDatas(sessao);
    throw;
  }
  TNovaEdicaoIndices::RecarregarDatas(sessao);

  std::cout << TEdicaoExemplo::Aviso << "\n"
            << "Edital: " << datas::Formatar("mm/yyyy", resumo.edital) << "\n"
            << "Recolhimento: " << datas::Formatar("dd/mm/yyyy", resumo.primeiroRecolhimento) << " a "
            << datas::Formatar("dd/mm/yyyy", resumo.ultimoRecolhimento) << "\n"
            << "ZQMTBT16_INDICE_GUIA_RESCISORIA: " << resumo.linhasGuia << " linha(s)\n"
            << "ZQMTBT17_INDICE_SIMPLIFICADO: " << resumo.linhasSimplificado << " linha(s)\n"
            << "ZQMTBT18_INDICE_PRORATA: " << resumo.linhasProrata << " linha(s)\n";
  if (aberturas > 0) std::cout << "A abertura de movimento foi removida: abra o movimento novamente.\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
