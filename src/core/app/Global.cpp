/*
 * Defines the process-wide pointers and configuration values, and accessors that build the tree
 * model and utilities object once, on the open session, raising std::logic_error when the session
 * or the message port is missing.
 */
#include "app/Global.h"

#include <stdexcept>

#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"

namespace tuvo::global {

std::unique_ptr<TIbxUtils> Sessao;
std::unique_ptr<TUtilitarios> Utilitarios;
std::unique_ptr<TArvore> Arvore;

// Defaults until start-up copies MELQ.ini's values; PastaCopiaEntrada takes only an exact "S" as
// on, so "s" or any other text means no copy.
std::string SelecionaArquivoVoltrana = "S";
std::string GravaArquivo = "N";
std::filesystem::path PastaCertificados;
std::filesystem::path PastaPrograma;

ui::IMensageiro* Mensageiro = nullptr;
const ui::IJanelas* Janelas = nullptr;
ui::IEscolhaArquivo* EscolhaArquivo = nullptr;

TIbxUtils& SessaoAtual() {
  if (!Sessao) throw std::logic_error("Sessão do banco de dados não aberta");
  return *Sessao;
}

TArvore& ArvoreAtual() {
  if (!Arvore) {
    if (!Mensageiro) throw std::logic_error("Nenhum meio de exibir mensagens foi definido");
    // Built once and cached: later calls return this same object, bound to the port of that first
    // call, until Encerrar resets the pointer.
    Arvore = std::make_unique<TArvore>(SessaoAtual(), *Mensageiro);
  }
  return *Arvore;
}

TUtilitarios& UtilitariosAtuais() {
  if (!Utilitarios) {
    if (!Mensageiro) throw std::logic_error("Nenhum meio de exibir mensagens foi definido");
    Utilitarios = std::make_unique<TUtilitarios>(SessaoAtual(), *Mensageiro);
  }
  return *Utilitarios;
}

std::filesystem::path PastaCopiaEntrada() { return GravaArquivo == "S" ? PastaPrograma : std::filesystem::path(); }

TMensagensCatalogo MensagensAtuais() {
  if (!Mensageiro) throw std::logic_error("Nenhum meio de exibir mensagens foi definido");
  return TMensagensCatalogo(SessaoAtual(), *Mensageiro);
}

void AvisarEsperaPorOutraCopia(std::function<void(bool aguardando)> aviso) {
  SessaoAtual().AguardandoOutraCopia = std::move(aviso);
}

TDatasMovimento& DatasMovimento() { return SessaoAtual().Datas(); }

}  // namespace tuvo::global
