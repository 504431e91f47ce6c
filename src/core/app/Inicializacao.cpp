#include "app/Inicializacao.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/Global.h"
#include "app/PastaPrograma.h"
#include "app/TratadorExcecao.h"
#include "base/ArquivoSaida.h"
#include "base/Configuracao.h"
#include "base/PastaTrabalho.h"
#include "domain/AtualizacaoBanco.h"
#include "domain/CargaDatasMovimento.h"
#include "files/ArqRescisorio.h"
#include "persistence/AmbienteMotor.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;

namespace tuvo {

bool TInicializacao::AbrirBancoDados(const fs::path& pasta) {
  try {
    global::PastaPrograma = pasta;
    // Every temporary an output makes from now on is recorded in the program
    // folder while it exists.
    TArquivoSaida::DefinirRegistro(pasta / TArquivoSaida::PastaRegistro);
    auto sessao = std::make_unique<TIbxUtils>();
    sessao->PastaLog = pasta;
    sessao->Janelas = global::Janelas;

    auto linhas = TConfiguracao::LerLinhas(TPastaPrograma::ArquivoIni(pasta));
    if (!linhas) {
      const char* texto = "Arquivo MELQ.ini não existente.";
      if (global::Mensageiro)
        global::Mensageiro->CaixaSistema(texto, "TUVO Eletrônica - Arquivo não encontrado", ui::IconeSistema::Erro);
      else  // no shell to show it: the error log keeps it
        TTratadorExcecao::GravarEntrada(pasta, texto, TPastaPrograma::ArquivoIni(pasta).string(),
                                        "Arquivo não encontrado");
      return false;
    }
    const TConfiguracao config = TConfiguracao::Ler(*linhas);

    sessao->CaminhoBanco =
        config.BancoServidor.empty() ? TPastaPrograma::ArquivoBanco(pasta).string() : config.BancoServidor;
    // Test-only: how long a job waits for another copy of the program (seconds).
    if (const char* espera = std::getenv("TUVO_TESTE_ESPERA_TRAVA"); espera && *espera)
      sessao->EsperaMaxima = std::chrono::seconds(std::max(1, std::atoi(espera)));
    global::Sessao = std::move(sessao);
    global::Sessao->Conectar();
    // A database of an earlier version gains what this one relies on; a step
    // that cannot run now (another copy holding the table) waits for the next
    // start and is noted in the error log.
    for (const auto& falha : TAtualizacaoBanco::Atualizar(*global::Sessao, TEsquema::PastaPadrao()).falhas)
      TTratadorExcecao::GravarEntrada(pasta, "Atualização do banco de dados adiada", falha, "EBancoDados");

    global::SelecionaArquivoVoltrana = "S";
    global::GravaArquivo = "N";
    // Read before the SQL log is switched on: these two queries are never logged.
    TCargaDatasMovimento::Recarregar(*global::Sessao);
    global::SelecionaArquivoVoltrana = config.SelecionaArquivoVoltrana;
    global::GravaArquivo = config.GravaArquivo;
    global::PastaCertificados = config.PastaConfianca(pasta);
    global::Sessao->DefinirLogSQL(config.LogSQL);
    return true;
  } catch (const EAmbienteMotor& e) {
    // The engine's settings folder refused: its own text says which and why.
    TTratadorExcecao::GravarEntrada(pasta, e.what(), e.what(), TTratadorExcecao::NomeTipo(e));
    if (global::Mensageiro) global::Mensageiro->CaixaSistema(e.what(), ui::TituloAplicacao, ui::IconeSistema::Erro);
  } catch (const std::exception& e) {
    TTratadorExcecao::TratarExcecao(e);
  } catch (...) {
    TTratadorExcecao::TratarExcecaoDesconhecida();
  }
  if (global::Sessao) {
    try {
      global::Sessao->Encerrar();
    } catch (...) {
    }
  }
  return false;
}

void TInicializacao::CriarPastasTrabalho(const fs::path& pasta) {
  for (const auto& p : TPastaPrograma::PastasTrabalho()) {
    std::error_code ec;
    fs::create_directory(pasta / p, ec);
  }
  TPastaTrabalho::RemoverAbandonadas();
  // The temporaries of outputs that processes killed meanwhile left beside
  // their destinations (a closing stopped between its commit and the rename of
  // its envelope: the file is saved again from the generated-files screen or
  // "files save"). Only what this program recorded in its own folder goes,
  // never a path the database names.
  TArquivoSaida::RemoverAbandonados(pasta / TArquivoSaida::PastaRegistro);
}

bool TInicializacao::ExistemEmpresas() {
  auto r = global::SessaoAtual().AbrirConsulta("SELECT NU_INSCRICAO FROM ZQMTBG02_EMPRESA");
  return !r->Vazio();
}

void TInicializacao::Encerrar() {
  // The tree model and the utilities object are bound to the session: they go first.
  global::Arvore.reset();
  global::Utilitarios.reset();
  if (!global::Sessao) return;
  try {
    global::Sessao->Encerrar();
  } catch (...) {
  }
  global::Sessao.reset();
  TArquivoSaida::DefinirRegistro({});
}

}  // namespace tuvo
