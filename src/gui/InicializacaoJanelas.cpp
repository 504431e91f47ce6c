/*
 * Reads the desktop program's command line, answers help and version requests, and runs start-up.
 * Executar installs the formats and the message, window and file-choice ports, keeping any already
 * set. It resolves the program folder and creates a sample folder on a per-user first start. It
 * then opens the database, makes the working folders, and shows the wizard when no employer exists
 * and the main window when one does. Any exception goes to the global handler and gives the
 * start-up failure code; TInicializacao::Encerrar runs in every case.
 */
#include "InicializacaoJanelas.h"

#include <iostream>

#include "CaminhosEntrada.h"
#include "Entrada.h"
#include "EscolhaArquivoQt.h"
#include "Formatos.h"
#include "JanelasQt.h"
#include "MensageiroQt.h"
#include "Principal.h"
#include "SinalTermino.h"
#include "amostras/PastaExemplo.h"
#include "app/Global.h"
#include "app/Inicializacao.h"
#include "app/PastaPrograma.h"
#include "app/TratadorExcecao.h"
#include "tree/Arvore.h"

namespace fs = std::filesystem;

namespace tuvo::gui {

std::optional<TInicializacaoJanelas::TOpcoes> TInicializacaoJanelas::LerArgumentos(const QStringList& argumentos) {
  TOpcoes o;
  // Index 0 is the program's name and is skipped.
  for (qsizetype i = 1; i < argumentos.size(); ++i) {
    const QString& a = argumentos[i];
    if (a == QStringLiteral("--dir")) {
      // A "--dir" in last place has no value, so it is rejected instead of being taken as an empty
      // path.
      if (i + 1 >= argumentos.size()) {
        std::cerr << "Falta o valor de --dir\n";
        return std::nullopt;
      }
      o.pasta = fs::path(argumentos[++i].toStdString());
    } else if (a.startsWith(QStringLiteral("--dir="))) {
      // 6 is the length of "--dir=", so "--dir=/opt/tuvo" gives "/opt/tuvo" and a bare "--dir="
      // gives an empty path. A later --dir replaces an earlier one.
      o.pasta = fs::path(a.mid(6).toStdString());
    } else {
      std::cerr << "Opção desconhecida: " << a.toStdString() << "\nUso: tuvo [--dir PASTA]\n";
      return std::nullopt;
    }
  }
  return o;
}

std::optional<int> TInicializacaoJanelas::AtenderPedidoTexto(const std::vector<std::string>& argumentos,
                                                             std::ostream& saida) {
  // Help is looked for across all arguments before version, so "--version --help" prints the help.
  for (const auto& a : argumentos)
    if (a == "--help" || a == "-h") {
      saida << "TUVO Eletrônica - programa de janelas\n\n"
               "Uso: tuvo [--dir PASTA]\n\n"
               "  --dir PASTA  pasta do programa (MELQ.ini, BD/TUVO.FDB, Arquivos); padrão: TUVO_HOME,\n"
               "               a pasta do executável quando tem MELQ.ini, ou $XDG_DATA_HOME/tuvo,\n"
               "               criada com o banco de dados na primeira execução\n"
               "  -h, --help   mostra esta ajuda\n"
               "  --version    mostra a versão do programa\n\n"
               "A tecla F1 abre o guia do usuário. A linha de comando tuvo-cli faz os mesmos\n"
               "trabalhos (tuvo-cli help).\n";
      return SaidaNormal;
    }
  for (const auto& a : argumentos)
    if (a == "--version") {
      saida << "tuvo " << TUVO_VERSION << "\n";
      return SaidaNormal;
    }
  // Any other argument is left to LerArgumentos.
  return std::nullopt;
}

TInicializacaoJanelas::TInicializacaoJanelas() {
  ExibirAssistente = [] {
    TfrmEntrada entrada;
    TCaminhosEntrada::Registrar(entrada);
    entrada.exec();
  };
  ExibirPrincipal = [] {
    TfrmPrincipal principal;
    principal.ExibirModal();
  };
}

void TInicializacaoJanelas::LiberarObjetosGlobais() {
  global::Arvore.reset();
  global::Utilitarios.reset();
  global::SelecionaArquivoVoltrana.clear();
  global::GravaArquivo.clear();
}

int TInicializacaoJanelas::Executar(const TOpcoes& opcoes) {
  // Process-wide formats and the ports every message and error log goes through.
  TFormatos::Instalar();
  // Static, so the global pointers set below stay valid after Executar returns.
  static TMensageiroQt mensageiro;
  static TJanelasQt janelas;
  static TEscolhaArquivoQt escolha;
  // A port that was set before this call is kept.
  if (!global::Mensageiro) global::Mensageiro = &mensageiro;
  if (!global::Janelas) global::Janelas = &janelas;
  if (!global::EscolhaArquivo) global::EscolhaArquivo = &escolha;

  int codigo = SaidaNormal;
  try {
    const fs::path pasta = TPastaPrograma::Resolver(opcoes.pasta, opcoes.executavel);
    global::PastaPrograma = pasta;
    // The sample folder is created only for the per-user default location, and only when neither
    // MELQ.ini nor the database file exists there; a folder that holds either is left as it is.
    if (TPastaPrograma::EhPadraoDoUsuario(opcoes.pasta, opcoes.executavel) &&
        !fs::exists(TPastaPrograma::ArquivoIni(pasta)) && !fs::exists(TPastaPrograma::ArquivoBanco(pasta)))
      TPastaExemplo::Criar(pasta);

    if (!TInicializacao::AbrirBancoDados(pasta)) {
      codigo = SaidaFalhaInicio;
    } else {
      TInicializacao::CriarPastasTrabalho(pasta);
      // Existence is checked again after the wizard. If the wizard created an employer, the main
      // window follows in the same run; if not, the program ends with the normal code. A received
      // termination signal skips both windows.
      if (!TSinalTermino::Recebido() && !TInicializacao::ExistemEmpresas()) ExibirAssistente();
      if (!TSinalTermino::Recebido() && TInicializacao::ExistemEmpresas()) ExibirPrincipal();
    }
  } catch (const std::exception& e) {
    TTratadorExcecao::TratarExcecao(e);
    codigo = SaidaFalhaInicio;
  } catch (...) {
    TTratadorExcecao::TratarExcecaoDesconhecida();
    codigo = SaidaFalhaInicio;
  }
  // Reached after success and after a caught error alike.
  TInicializacao::Encerrar();
  return codigo;
}

}  // namespace tuvo::gui
