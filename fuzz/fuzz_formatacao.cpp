// Fuzz target: arbitrary bytes as the texts the reports format, one per line:
// the masks (CNPJ, PIS, CEP and the generic one), the listings' inscription,
// bank and agency and digit formats, the substitutions of the messages, the
// typed line of a guide and the Interleaved 2 of 5 encoder. Besides crashes and
// sanitizer reports, their promises are checked (a failure aborts): the typed
// line of 44 digits checks and gives its code back, a line that checks gives a
// typed line equal to its digits, and the encoder answers only for an even,
// non-empty count of digits, with 5 elements a digit plus start and stop.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "persistence/Utilitarios.h"
#include "reports/CodigoI2de5.h"
#include "reports/FormatosRelatorio.h"

using namespace tuvo;
using U = TUtilitarios;

namespace {

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

bool SoDigitos(const std::string& t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos; }

void Formatar(const std::string& t, const std::string& outro) {
  U::FormatarCNPJ(t);
  U::FormatarPIS(t);
  U::FormatarCEP(t);
  for (TipoMascara m : {TipoMascara::Cnpj, TipoMascara::Pis, TipoMascara::Cep}) U::AplicarMascara(t, m);
  U::SubstituirVarios(t, "&", {outro}, false);
  U::SubstituirVarios(t, "&", {outro, t}, true);
  for (int tipo : {0, 1, 2, 9}) {
    TFormatosRelatorio::Inscricao(tipo, t, true);
    TFormatosRelatorio::Inscricao(tipo, t, false);
  }
  TFormatosRelatorio::BancoAgencia(t, outro);
  TFormatosRelatorio::Digitos(t, static_cast<int>(outro.size() % 20));

  const std::string linha = U::LinhaDigitavel(t);
  if (t.size() == 44 && SoDigitos(t)) {
    Exigir(linha.size() == 48 && U::LinhaConfere(linha) && U::CodigoDeLinha(linha) == t);
  } else {
    Exigir(linha.empty());
  }
  if (U::LinhaConfere(t)) {
    const std::string digitos = U::ApenasDigitos(t);
    Exigir(digitos.size() == 48 && U::LinhaDigitavel(U::CodigoDeLinha(digitos)) == digitos);
  }

  const auto barras = TCodigoI2de5::Codificar(t);
  Exigir(barras.has_value() == (SoDigitos(t) && t.size() % 2 == 0));
  if (barras) {
    Exigir(barras->size() == 7 + 5 * t.size());
    Exigir(TCodigoI2de5::Modulos(*barras) > 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
    linhas.push_back(texto.substr(inicio, fim - inicio));
  linhas.push_back(texto.substr(inicio));
  for (size_t i = 0; i < linhas.size(); ++i) Formatar(linhas[i], linhas[(i + 1) % linhas.size()]);
  return 0;
}
