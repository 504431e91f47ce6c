// Brings a database made by an earlier version of the program up to what this
// version relies on, at every start: the unique keys that keep the open movement
// and the responsible party one row each (after reconciling a database that
// already holds two of either), and the catalogue messages the delivered
// database gained. Each step is skipped when already done; a step the engine
// refuses is left for the next start, and the program works meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tuvo {

class TIbxUtils;

class TAtualizacaoBanco {
 public:
  // A unique index of the schema that an older database may lack.
  struct TIndiceUnico {
    const char* nome;
    const char* tabela;
    const char* comando;  // the CREATE statement, as db/schema.sql has it
  };
  static const std::vector<TIndiceUnico>& IndicesUnicos();

  // What Atualizar did.
  struct TResultado {
    std::vector<std::string> indicesCriados;
    std::vector<std::string> falhas;  // the steps left for the next start, with the engine's reason
    int mensagensIncluidas = 0;
    bool reconciliou = false;  // extra opening or responsible rows were resolved
  };
  // Runs the steps, each in a transaction of its own (none may be open).
  // `pastaDb` holds the delivered reference files (TEsquema::PastaPadrao); a
  // folder without them skips the catalogue step. Never raises for a step
  // that fails: it is listed in `falhas`.
  static TResultado Atualizar(TIbxUtils& sessao, const std::filesystem::path& pastaDb);

  // A row in state "R" or "A", in the order the table or the backup holds them.
  struct TResponsavelEncontrado {
    int tipo = 0;
    int64_t inscricao = 0;
    std::string estado;
  };
  // Which of several responsible rows stays the responsible party: the one
  // the open movement's row names, else the first "R", else the first "A".
  // The others are former responsibles: an "A" stays an employer ("E"), an
  // "R" goes, as a save of the responsible leaves them. Nothing for no row.
  static std::optional<size_t> EscolherResponsavel(const std::vector<TResponsavelEncontrado>& linhas,
                                                   std::optional<std::pair<int, int64_t>> chaveAbertura);

  // Leaves the open movement and the responsible party one row each, in the
  // session's open transaction: the first opening row stays (the one every
  // reader took), the responsible is chosen by EscolherResponsavel and the
  // opening takes its key. Answers whether anything changed.
  static bool ReconciliarUnicos(TIbxUtils& sessao);
};

}  // namespace tuvo
