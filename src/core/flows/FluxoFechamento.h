// The closing of the movement as both programs run it: every marked link is
// validated once more (failures leave the movement and are recorded), the user
// confirms and declares that the rescission dates were noted in the workers'
// booklets, chooses where the file goes, and the rescission file is generated.
// On success the marked links are closed and the opening is deleted in the
// generation's own transaction; on any failure nothing of it is kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "files/ArqRescisorio.h"
#include "tree/VisaoArvore.h"

namespace tuvo {

class TArvore;
class TIbxUtils;
namespace ui {
class IEscolhaArquivo;
class IMensageiro;
class IProgresso;
}  // namespace ui

enum class ResultadoFechamento {
  Fechado,             // 990245: the file was written, the links closed
  SemParticipantes,    // FE0108: no link takes part
  ComInconsistencias,  // FE0368: links failed the checks and left the movement
  NaoConfirmado,       // 990404 answered no, or the declaration not ticked
  SemArquivo,          // no file chosen
  Falhou,              // the generation failed (FE0367 or 990476 shown)
  Concorrencia,        // FE0521: another copy of the program holds or changed the movement; nothing kept
  Cancelado,           // stopped by a cancel: nothing kept
};

class TFluxoFechamento {
 public:
  TFluxoFechamento(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                   ui::IEscolhaArquivo& escolha);

  // Where the generation shows its progress and takes a cancel; none: it runs
  // on the caller's thread.
  ui::IProgresso* Progresso = nullptr;
  // The declaration: true when the user ticked it. None: not declared.
  std::function<bool()> Declarar;
  // The closing-inconsistency report a "yes" to FE0367 leads to.
  std::function<void()> ExibirInconsistencias;
  // Adjusts the exporter before the run (tests pin its clocks).
  std::function<void(TArqRescisorio&)> Preparar;

  ResultadoFechamento Fechar();

  // The code the run ended with, as shown ("FE0108", "FE0368", "990404",
  // "FE0449", "FE0489", "FE0144", "FE0521"...); empty after a success or a
  // cancel.
  std::string Codigo;
  // What the generation produced (after Fechado).
  std::string Identificador;
  std::filesystem::path Arquivo;
  int Empresas = 0;
  int Vinculos = 0;
  std::vector<TGuiaGerada> Guias;

 private:
  // The marked links validated again; failures recorded and taken out of the
  // movement (committed). False when any failed.
  bool Validar();
  // Whether the database holds a marked link (another copy of the program may
  // have marked what this tree does not show).
  bool HaMarcados();

  TArvore& arvore_;
  IVisaoArvore& visao_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  ui::IEscolhaArquivo& escolha_;
  // The marked links the last Validar passed: the links the file closes.
  std::vector<TChaveVinculo> validados_;
};

}  // namespace tuvo
