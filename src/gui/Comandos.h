// The main window's command table: every command of its menus, toolbar and tree
// pop-up menus, with the action's name, caption, shortcut and the screen or
// process it hands over to. A command is enabled only while the main window has
// a flow for it (TfrmPrincipal::DefinirFluxo) and the command-state rules allow it;
// a command whose flow is still missing stays in its menus, disabled.
#pragma once

#include <array>
#include <cstddef>

namespace tuvo::gui {

enum class Comando : int {
  // Arquivo
  NovoEmpresa,
  NovoTrabalhador,
  Alterar,
  Excluir,
  ImportarFolha,
  Sair,
  // Editar (participation entries visible on the Movimento tab only)
  MarcarParticipacao,
  DesmarcarParticipacao,
  RetirarFechamento,
  Localizar,
  // Exibir
  ArquivosGerados,
  SaldoRescisorio,
  ArquivoReenvioRejeitado,
  // Relatórios
  RelatorioEmpresa,
  RelatorioTrabalhador,
  RelatorioAlteracaoCadastral,
  InconsistenciaFolha,
  InconsistenciaFechamento,
  InconsistenciaSaldo,
  InconsistenciaGuias,
  OcorrenciaSaldo,
  OcorrenciaChave,
  GuiasPorGuias,
  GuiasPorProtocolo,
  // Ferramentas
  CargaGuiasProcessadas,
  CargaValorRescisorio,
  CargaOcorrenciaChave,
  CargaIndices,
  CargaInstituicao,
  GerarSolicitacaoSaldo,
  GerarSolicitacaoReenvio,
  FazerBackup,
  RestaurarBackup,
  // Ajuda
  Ajuda,
  SiteTorvi,
  Sobre,
  // Tree pop-up menus
  PopupMarcar,
  PopupMarcarTodos,
  PopupDesmarcar,
  PopupDesmarcarTodos,
  PopupSimulacao,
  PopupSimulacaoTodos,
  PopupRetirarFechamento,
  ImprimirGuiaProcessada,
  // Toolbar drop-down buttons
  BarraNovo,
  BarraRelatorios,
};

inline constexpr size_t QuantidadeComandos = static_cast<size_t>(Comando::BarraRelatorios) + 1;

struct TDefinicaoComando {
  Comando comando;
  const char* nome;     // object name of the action ("actAlterar")
  const char* legenda;  // caption, with its accelerator mark
  const char* atalho;   // key sequence ("F8"), empty for none
  // The screen or process the main window hands over to; empty for the commands
  // the main window carries out itself.
  const char* fluxo;
};

// One row per command, in the order of the enumeration.
const std::array<TDefinicaoComando, QuantidadeComandos>& TabelaComandos();
const TDefinicaoComando& DefinicaoComando(Comando c);

inline size_t Indice(Comando c) { return static_cast<size_t>(c); }

}  // namespace tuvo::gui
