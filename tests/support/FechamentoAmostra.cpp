/*
 * Builds a closed movement for the tests by generating the sample payroll of March 2024, writing
 * it into the folder and driving tuvo-cli through five commands in order, then reading the
 * rescission file back out of the envelope the last command wrote. Each command works on what the
 * previous one left in the folder, so the first non-zero exit stops the run. On failure only
 * `erro` is set: the failing command followed by its combined output, or the reason the payroll or
 * envelope step failed.
 */
#include "FechamentoAmostra.h"

#include "ExecucaoCli.h"
#include "amostras/GeradorFolha.h"
#include "base/Datas.h"
#include "envelope/LeitorEnvelope.h"
#include "files/Arquivo.h"

namespace tuvo::teste {

TFechamentoAmostra FecharAmostra(const std::filesystem::path& pasta) {
  TFechamentoAmostra r;
  const TFolhaGerada folha = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3));
  const std::filesystem::path arquivo = pasta / "folha.re", envelope = pasta / "GuiaTUVO.ZUT";
  if (!folha.Gravar(arquivo)) {
    r.erro = "não foi possível gravar " + arquivo.string();
    return r;
  }
  // The movement opens on the payroll's own payment date, formatted ddmmyyyy, so it matches the
  // imported payroll; "--declare --yes" lets the close run without asking.
  for (const std::string& comando :
       {std::string("indexes sample --month 2024-03"), "import-payroll '" + arquivo.string() + "'",
        "movement open " + datas::Formatar("ddmmyyyy", folha.dataPagamento), std::string("mark --all"),
        "movement close --out '" + envelope.string() + "' --declare --yes"}) {
    // comErros is true so the recorded error text also carries what the command wrote on standard
    // error.
    const TSaidaComando s = RodarCliNaPasta(pasta, comando, true);
    if (s.codigo != 0) {
      r.erro = comando + "\n" + s.saida;
      return r;
    }
  }
  const TLeitorEnvelope leitor = TLeitorEnvelope::LerArquivo(envelope);
  // The envelope may be readable and still lack this entry; that case is reported instead of
  // dereferencing an empty result below.
  if (!leitor.Conteudo("GuiaTUVO.ZU")) {
    r.erro = "GuiaTUVO.ZU ausente do envelope";
    return r;
  }
  r.rescisorio = TArquivo::DividirLinhas(*leitor.Conteudo("GuiaTUVO.ZU"));
  r.vinculos = folha.trabalhadores;
  return r;
}

}  // namespace tuvo::teste
