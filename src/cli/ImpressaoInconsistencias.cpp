/*
 * Reads the stored inconsistencies of one file kind through TInconsistencia, listed by the kind's
 * number as text, and writes them in three forms: TSV lines, a JSON array, or a readable listing.
 * Each form opens its own listing and walks it from first to end. The readable listing names the
 * kind and fills in the parameters of two payroll messages. The TSV and JSON forms keep the stored
 * fields, zero-filling the inscription and PIS only when they hold digits alone.
 */
#include "ImpressaoInconsistencias.h"

#include "EscritaJson.h"
#include "Json.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "base/Texto.h"
#include "domain/EdicaoIndices.h"
#include "domain/Inconsistencia.h"
#include "persistence/Utilitarios.h"

namespace tuvo::cli {

namespace {

using U = TUtilitarios;

// Kinds 1 to 5 have their own names; any other number prints as the generic "arquivo".
const char* NomeTipo(int tipo) {
  switch (tipo) {
    case 1:
      return "importação de folha";
    case 2:
      return "carga de saldo rescisório";
    case 3:
      return "fechamento e arquivo rescisório";
    case 4:
      return "ocorrência de chave de identificação";
    case 5:
      return "guias processadas";
    default:
      return "arquivo";
  }
}

// The catalogue text as the listings show it: for the payroll file, the period
// of the collection dates in 201 and the competence and edition in 372.
std::string TextoMensagem(TInconsistencia& i, TIbxUtils& sessao, int tipoArquivo) {
  // Only messages 201 and 372 of kind 1 get their parameters filled; every other message keeps the
  // catalogue text as stored.
  std::string texto = i.DescricaoMensagem;
  if (tipoArquivo == 1 && i.NumeroMensagem == 201) {
    texto = U::SubstituirParametros(texto, {TEdicaoIndices::FaixaProrata(sessao, true)});
  } else if (tipoArquivo == 1 && i.NumeroMensagem == 372) {
    const std::string c = texto::Aparar(i.Conteudo);
    // A trimmed content of at least six characters gives the competence from its first six, so
    // "032020" becomes "03/2020"; shorter content is used whole. The edition parameter is empty
    // when no prorata edition date is set.
    const std::string competencia = c.size() >= 6 ? c.substr(0, 2) + "/" + c.substr(2, 4) : c;
    texto = U::SubstituirParametros(texto, {competencia, global::DatasMovimento().EditalProrata > DataNula
                                                             ? U::DataParaTexto(global::DatasMovimento().EditalProrata)
                                                             : ""});
  }
  return texto;
}

// An inscription (14) or a PIS (11) as scripts read them: zero-filled to the
// width when it holds digits only; otherwise right-trimmed as it was recorded,
// like a content (a field typed with a letter is the user's evidence of what was
// wrong in the file).
std::string DigitosOuGravado(const std::string& texto, int largura) {
  const std::string aparado = texto::Aparar(texto);
  // An all-blank field comes back empty from the right trim instead of being zero-filled. A value
  // with any non-digit, such as " 12A", keeps its leading blanks.
  if (!aparado.empty() && TFormatacao::SoDigitos(aparado)) return TFormatacao::CompletarZeros(aparado, largura);
  return texto::ApararDireita(texto);
}

}  // namespace

std::string CampoTsv(const std::string& texto) {
  std::string r = texto::ApararDireita(texto);
  // Each tab, newline or carriage return becomes one blank, so a field can neither split a row nor
  // shift the columns after it.
  for (char& c : r)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return r;
}

size_t ImprimirInconsistenciasTsv(std::ostream& saida, TIbxUtils& sessao, int tipoArquivo) {
  TInconsistencia i(sessao);
  i.Listar(std::to_string(tipoArquivo));
  size_t linhas = 0;
  // The line count advances in the loop step with each record, and TemRegistro guards an empty
  // listing before Fim is checked.
  for (i.Primeiro(); i.TemRegistro() && !i.Fim(); i.Proximo(), ++linhas)
    saida << i.NumeroMensagem << '\t' << CampoTsv(i.CodigoRegistro) << '\t' << i.LinhaErro << '\t'
          << CampoTsv(i.Conteudo) << '\t' << CampoTsv(DigitosOuGravado(i.InscricaoEmpresa, 14)) << '\t'
          << CampoTsv(DigitosOuGravado(i.Pis, 11)) << '\n';
  saida.flush();
  return linhas;
}

std::string InconsistenciasJson(TIbxUtils& sessao, int tipoArquivo) {
  TInconsistencia i(sessao);
  i.Listar(std::to_string(tipoArquivo));
  TEscritaJson lista = TEscritaJson::Lista();
  for (i.Primeiro(); i.TemRegistro() && !i.Fim(); i.Proximo())
    lista.ItemJson(TEscritaJson::Objeto()
                       .Inteiro("message", i.NumeroMensagem)
                       .Texto("record", texto::Aparar(i.CodigoRegistro))
                       .Inteiro("line", i.LinhaErro)
                       .Texto("content", texto::ApararDireita(i.Conteudo))
                       .Texto("inscription", DigitosOuGravado(i.InscricaoEmpresa, 14))
                       .Texto("pis", DigitosOuGravado(i.Pis, 11))
                       .Escrever());
  return lista.Escrever();
}

size_t ImprimirInconsistencias(std::ostream& saida, TIbxUtils& sessao, int tipoArquivo) {
  TInconsistencia i(sessao);
  i.Listar(std::to_string(tipoArquivo));
  // The header count comes from QuantidadeRegistros, and only when there is data. The value
  // returned is this count, not the number of records printed.
  const int total = i.TemDados() ? i.QuantidadeRegistros() : 0;
  saida << "Inconsistências de " << NomeTipo(tipoArquivo) << " (tipo " << tipoArquivo << "): " << total << "\n";
  for (i.Primeiro(); i.TemRegistro() && !i.Fim(); i.Proximo()) {
    saida << "\n";
    // A line number of zero or less means the inconsistency concerns the whole file.
    if (i.LinhaErro > 0)
      saida << "Linha " << i.LinhaErro;
    else
      saida << "Arquivo";
    if (!texto::Aparar(i.CodigoRegistro).empty()) saida << ", registro " << texto::Aparar(i.CodigoRegistro);
    // The message number is zero-filled to four digits, so 201 prints as 0201.
    saida << ": " << U::CompletarZeros(std::to_string(i.NumeroMensagem), 4) << " - "
          << TextoMensagem(i, sessao, tipoArquivo) << "\n";
    // The content goes through CampoTsv here too, so a line break inside it cannot break the
    // listing's layout.
    const std::string conteudo = CampoTsv(i.Conteudo);
    if (!texto::Aparar(conteudo).empty()) saida << "  Conteúdo: " << conteudo << "\n";
    const std::string inscricao = texto::Aparar(i.InscricaoEmpresa);
    // The employer and worker lines appear only when their inscription or PIS is not blank, and
    // the category and admission date only when present.
    if (!inscricao.empty())
      saida << "  Empregador: " << texto::Aparar(i.TipoInscricaoEmpresa) << " " << inscricao << " "
            << texto::Aparar(i.RazaoSocialEmpresa) << "\n";
    const std::string pis = texto::Aparar(i.Pis);
    if (!pis.empty()) {
      saida << "  Trabalhador: PIS " << pis << " " << texto::Aparar(i.NomeEmpregado);
      if (!texto::Aparar(i.Categoria).empty()) saida << ", categoria " << texto::Aparar(i.Categoria);
      if (!texto::Aparar(i.DataAdmissao).empty()) saida << ", admissão " << texto::Aparar(i.DataAdmissao);
      saida << "\n";
    }
  }
  saida.flush();
  return static_cast<size_t>(total);
}

}  // namespace tuvo::cli
