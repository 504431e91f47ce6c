// Process-wide state: the one database session (which carries the movement's
// dates), the utilities object, the company tree model and the configuration
// values. Only start-up and the exit command change them; everything else reads
// them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/DatasMovimento.h"
#include "flows/MensagensCatalogo.h"

namespace tuvo {

class TIbxUtils;
class TUtilitarios;
class TArvore;

namespace ui {
class IMensageiro;
class IJanelas;
class IEscolhaArquivo;
}  // namespace ui

namespace global {

// The only database session (owned); null until start-up opens the database.
extern std::unique_ptr<TIbxUtils> Sessao;
// Utilities object (messages, validation, formatting) of the open database (see
// UtilitariosAtuais).
extern std::unique_ptr<TUtilitarios> Utilitarios;
// Employer/worker tree model of the open database (see ArvoreAtual).
extern std::unique_ptr<TArvore> Arvore;

// Configuration values (MELQ.ini).
extern std::string SelecionaArquivoVoltrana;
extern std::string GravaArquivo;
// Trust folder of the protocol receipt's signature (PASTA_CERTIFICADOS, taken
// from the program folder when relative): its certificates are trusted besides
// the machine's trust store; empty: the machine's store alone.
extern std::filesystem::path PastaCertificados;

// The program folder: MELQ.ini, BD/TUVO.FDB, "Arquivos", the logs.
extern std::filesystem::path PastaPrograma;

// How the user is reached; set by the desktop program, the command line or a test.
extern ui::IMensageiro* Mensageiro;
extern const ui::IJanelas* Janelas;
// How the user chooses a file to open or a place to save one; set by the same.
extern ui::IEscolhaArquivo* EscolhaArquivo;

// The session, raising when start-up has not opened it.
TIbxUtils& SessaoAtual();
// The tree model of the open database, bound to the session and the message
// port; created at the first call (raising as SessaoAtual, or when no message
// port is set) and released with the session (TInicializacao::Encerrar).
TArvore& ArvoreAtual();
// The utilities object bound to the session and the message port; created and
// released as ArvoreAtual.
TUtilitarios& UtilitariosAtuais();
// Where the readers keep a copy of what they read: the program folder when the
// configuration says GRAVA_ARQUIVO=S, else empty (no copy).
std::filesystem::path PastaCopiaEntrada();
// The catalogue's messages through the session and the message port (raising
// as ArvoreAtual).
TMensagensCatalogo MensagensAtuais();
// Tells `aviso` true while a statement of the session waits for rows another
// copy of the program holds, and false once it ran (TIbxUtils::AguardandoOutraCopia).
void AvisarEsperaPorOutraCopia(std::function<void(bool aguardando)> aviso);
// The movement's dates the session carries (raising as SessaoAtual).
TDatasMovimento& DatasMovimento();

}  // namespace global
}  // namespace tuvo
