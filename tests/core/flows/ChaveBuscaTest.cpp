// The tagged keys of the key-entry dialogs: which field wins when several are
// given, the upper-cased names (accents included), blank fields counting as not
// given, the protocol without its dots, and the search record read back.
#include <gtest/gtest.h>

#include <string>

#include "flows/ChaveBusca.h"

namespace tuvo {
namespace {

// Each key is built from the dialog fields in order, and the first field that is not blank decides
// the tag. For example, Empresa with an empty inscription and a lower-case name yields RAZAO- plus
// the upper-cased name, accents kept. A field of spaces, or a protocol made only of dots, counts
// as not given, while a protocol with other characters keeps its dots in the key. If no field is
// given, the key is empty.
TEST(ChaveBusca, TheFirstGivenFieldMakesTheKey) {
  struct Caso {
    const char* nome;
    std::string chave;
    std::string esperado;
  };
  const Caso casos[] = {
      {"company: inscription wins", TChaveBusca::Empresa("45723174000110", "mercado", "12022334455"),
       "INSCRICAO-45723174000110"},
      {"company: name upper-cased", TChaveBusca::Empresa("", "padaria são joão", "12022334455"),
       "RAZAO-PADARIA SÃO JOÃO"},
      {"company: PIS last", TChaveBusca::Empresa("", "", "12022334455"), "PIS/PASEP-12022334455"},
      {"company: blank name is not given", TChaveBusca::Empresa("", "   ", ""), ""},
      {"company: nothing", TChaveBusca::Empresa("", "", ""), ""},
      {"worker: PIS wins", TChaveBusca::Trabalhador("12022334455", "jose"), "PIS/PASEP-12022334455"},
      {"worker: name upper-cased", TChaveBusca::Trabalhador("", " josé carlos "), "NOME-JOSÉ CARLOS"},
      {"worker: nothing", TChaveBusca::Trabalhador("", ""), ""},
      {"protocol wins, masked", TChaveBusca::Protocolo("ABCD1234.EF", "45723174000110", "12022334455"),
       "PROTOCOLO-ABCD1234.EF"},
      {"protocol of dots only is blank", TChaveBusca::Protocolo("...", "45723174000110", ""),
       "INSCRICAO-45723174000110"},
      {"protocol: PIS last", TChaveBusca::Protocolo("...", "", "12022334455"), "PIS/PASEP-12022334455"},
      {"protocol: nothing", TChaveBusca::Protocolo("", "", ""), ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.chave, c.esperado);
  }
}

// Registro splits a key at its first hyphen, so RAZAO-AUTO-PECAS SUL gives the value AUTO-PECAS
// SUL. Inscription and name keys are typed E and the PIS key is typed F. An empty key is not
// found, and every record echoes the key it came from.
TEST(ChaveBusca, TheSearchRecordTellsCompanyKeysFromWorkerKeys) {
  struct Caso {
    std::string chave;
    bool achado;
    std::string tipo, valor;
  };
  const Caso casos[] = {
      {"INSCRICAO-45723174000110", true, "E", "45723174000110"},
      {"RAZAO-AUTO-PECAS SUL", true, "E", "AUTO-PECAS SUL"},  // the value runs from the first "-"
      {"PIS/PASEP-12022334455", true, "F", "12022334455"},
      {"", false, "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    const TRegistroBusca r = TChaveBusca::Registro(c.chave);
    EXPECT_EQ(r.achado, c.achado);
    EXPECT_EQ(r.tipo, c.tipo);
    EXPECT_EQ(r.valor, c.valor);
    EXPECT_EQ(r.chave, c.chave);
  }
}

}  // namespace
}  // namespace tuvo
