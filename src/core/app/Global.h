// Process-wide state: the one database session, the utilities object, the company
// tree model, the null date, the two process-wide dates and the configuration
// values. Only start-up, the movement-opening screen and the exit command change
// them; everything else reads them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/Datas.h"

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
// Utilities object (messages, validation, formatting).
extern std::unique_ptr<TUtilitarios> Utilitarios;
// Employer/worker tree model.
extern std::unique_ptr<TArvore> Arvore;

// Edition date of the pro-rata index table; DataNula when the table is empty.
extern TDataHora DataEditalProrata;
// Payment date of the open collection movement; DataNula when none is open.
extern TDataHora DataPagamentoMovimento;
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

}  // namespace global
}  // namespace tuvo
