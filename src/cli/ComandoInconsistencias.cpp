// inconsistencies --kind N [--tsv]: the stored inconsistencies of a file kind in
// the order they were recorded (1 payroll, 2 balance load, 3 closing, 4
// identification key, 5 processed guides). With --tsv, no header and six
// tab-separated fields a line: message number, record type, line number,
// content, employer inscription digits, PIS digits.
#include <iostream>

#include "Cli.h"
#include "app/Global.h"
#include "base/Texto.h"
#include "domain/Inconsistencia.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo::cli {

namespace {

using U = TUtilitarios;

// One line of text: tabs and line breaks become blanks, trailing blanks go.
std::string Linha(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return texto::ApararDireita(s);
}

}  // namespace

void ImprimirInconsistencias(int tipo, bool tsv, std::ostream& os) {
  TInconsistencia inc(global::SessaoAtual());
  inc.Listar(std::to_string(tipo));
  if (!inc.TemRegistro()) {
    if (!tsv) os << "Nenhuma inconsistência do tipo " << tipo << ".\n";
    return;
  }
  for (; !inc.Fim(); inc.Proximo()) {
    const std::string registro = texto::Aparar(inc.CodigoRegistro);
    const std::string inscricao = U::ApenasDigitos(inc.InscricaoEmpresa);
    const std::string pis = U::ApenasDigitos(inc.Pis);
    if (tsv) {
      os << inc.NumeroMensagem << "\t" << registro << "\t" << inc.LinhaErro << "\t" << Linha(inc.Conteudo) << "\t"
         << inscricao << "\t" << pis << "\n";
      continue;
    }
    os << U::CompletarZeros(std::to_string(inc.NumeroMensagem), 4) << " - " << Linha(inc.DescricaoMensagem) << "\n";
    std::string detalhe;
    if (!registro.empty()) detalhe += " registro " + registro;
    if (inc.LinhaErro > 0) detalhe += " linha " + std::to_string(inc.LinhaErro);
    if (!inscricao.empty())
      detalhe +=
          " empresa " + inscricao + (U::EstaVazio(inc.RazaoSocialEmpresa) ? "" : " " + Linha(inc.RazaoSocialEmpresa));
    if (!pis.empty())
      detalhe += " PIS " + pis + (U::EstaVazio(inc.NomeEmpregado) ? "" : " " + Linha(inc.NomeEmpregado));
    if (!U::EstaVazio(inc.Conteudo)) detalhe += " conteúdo \"" + Linha(inc.Conteudo) + "\"";
    if (!detalhe.empty()) os << "    " << detalhe.substr(1) << "\n";
  }
}

int ComandoInconsistencias(TOpcoes& o) {
  std::optional<std::string> tipoTexto;
  bool tsv = false;
  try {
    tipoTexto = TirarOpcao(o.argumentos, "--kind");
    tsv = TirarChave(o.argumentos, "--tsv");
  } catch (const std::exception&) {
    tipoTexto.reset();
  }
  const int tipo = tipoTexto && U::SoDigitos(*tipoTexto) && tipoTexto->size() == 1 ? (*tipoTexto)[0] - '0' : 0;
  if (tipo < 1 || tipo > 5 || !o.argumentos.empty()) {
    std::cerr << "Uso: tuvo-cli inconsistencies --kind N [--tsv]   (N de 1 a 5)\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  ImprimirInconsistencias(tipo, tsv, std::cout);
  return SaidaOk;
}

}  // namespace tuvo::cli
