// Writes an index archive as the bank publishes it, from the four index tables of
// a database (the sample edition of a program folder, for instance): the data
// files "DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA" with one INSERT
// statement per row, and their seal files "<NAME>.001" for the stored
// modification time. Faults can be asked for, to try the import's refusals.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace tuvo {

class TIbxUtils;

class TGeradorIndices {
 public:
  struct TOpcoes {
    // The data files' stored modification time (local time; whole minutes
    // matter to the seal). 0: now.
    std::time_t modificacao = 0;
    // Faults.
    std::string seloErrado;     // this data file's seal is one more than it should be
    std::string semEntrada;     // this entry is left out
    bool entradaExtra = false;  // a ninth entry "LEIAME.txt"
    std::string semLinhas;      // this data file holds no statement
    std::string linhaFinal;     // appended to the data file named by arquivoLinhaFinal
    std::string arquivoLinhaFinal;
  };

  // Writes the archive; raises std::runtime_error when it cannot.
  static void Gravar(TIbxUtils& sessao, const std::filesystem::path& arquivo, const TOpcoes& opcoes);
};

}  // namespace tuvo
