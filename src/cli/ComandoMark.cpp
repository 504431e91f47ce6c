// mark (--all | --employer E | --link L): marks links to take part in the open
// movement, as the main window does (the participation flow): closed nodes are
// refused, the warning about the bank's account situation is asked (answered by
// --yes / --no), failures of an employer or of everything are recorded as
// closing inconsistencies and offered as a listing (FE0224) or noted (FE0400);
// with --pdf FILE the offered listing is also written as PDF (exit 1 when it
// could not be).
#include <iostream>
#include <optional>
#include <stdexcept>

#include "ArvoreCli.h"
#include "ImpressaoInconsistencias.h"
#include "ProgressoCli.h"
#include "app/Global.h"
#include "domain/Inconsistencia.h"
#include "flows/FluxoParticipacao.h"

namespace tuvo::cli {

int CodigoSaidaParticipacao(ResultadoParticipacao r) {
  if (r == ResultadoParticipacao::Cancelado) return SaidaCancelado;
  return r == ResultadoParticipacao::Feito ? SaidaOk : SaidaRecusado;
}

int ComandoMark(TOpcoes& o) {
  // With --pdf FILE a yes to FE0224 writes the closing listing as PDF.
  std::optional<std::string> pdf;
  try {
    pdf = TirarOpcao(o.argumentos, "--pdf");
  } catch (const std::runtime_error&) {
    o.argumentos.push_back("--pdf");
  }
  const auto escopo = LerEscopoDoComando(
      o, true, "Uso: tuvo-cli mark (--all | --employer TIPO,INSCRICAO | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA)");
  if (!escopo) return SaidaErro;
  TVisaoArvoreMemoria visao;
  int saida = SaidaOk;
  const TNoArvore no = AbrirNoDoEscopo(o, visao, *escopo, saida);
  if (!no) return saida;
  TFluxoParticipacao fluxo(ArvoreGlobal(), visao, global::SessaoAtual(), *global::Mensageiro);
  bool pdfFalhou = false;
  fluxo.ExibirInconsistenciasFechamento = [&pdf, &pdfFalhou] {
    if (pdf && !GravarInconsistenciasPdf(ArquivoFechamento, *pdf)) pdfFalhou = true;
    ImprimirInconsistencias(std::cout, global::SessaoAtual(), ArquivoFechamento);
  };
  // Marking an employer or everything shows its progress on the error stream;
  // Ctrl+C or a stop signal cancels it and nothing of it is kept.
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  fluxo.Progresso = &progresso;
  const int antes = fluxo.Marcados();
  const ResultadoParticipacao r = fluxo.Marcar(no);
  if (r != ResultadoParticipacao::Cancelado)
    std::cout << "Vínculos participantes: " << fluxo.Marcados() << " (antes: " << antes << ")\n";
  return SaidaComArquivoPedido(CodigoSaidaParticipacao(r), pdfFalhou);
}

}  // namespace tuvo::cli
