/*
 * Turns a tree command's scope options into a TEscopoVinculos and opens the program. It then
 * builds the company tree into the caller's view and positions the tree on the node the scope
 * names. A command calls LerEscopoDoComando first and AbrirNoDoEscopo after it; both print their
 * reasons on the error stream and leave the exit status to the caller.
 */
#include "ArvoreCli.h"

#include <iostream>

#include "Argumentos.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "tree/Arvore.h"

namespace tuvo::cli {

std::optional<TEscopoVinculos> LerEscopo(std::vector<std::string>& args, bool obrigatorio, std::string& erro) {
  std::optional<std::string> empresa, vinculo;
  bool todos = false;
  // Only the option extraction is guarded: a missing option value becomes erro, but
  // EChaveInexistente thrown by LerEmpresa or LerVinculo propagates to the caller.
  try {
    todos = TirarChave(args, "--all");
    empresa = TirarOpcao(args, "--employer");
    vinculo = TirarOpcao(args, "--link");
  } catch (const std::exception& e) {
    erro = e.what();
    return std::nullopt;
  }
  // Each option is taken out once, so a repeated --employer stays in args and is later reported as
  // an unknown argument.
  const int quantos = (todos ? 1 : 0) + (empresa ? 1 : 0) + (vinculo ? 1 : 0);
  if (quantos > 1 || (obrigatorio && quantos == 0)) {
    erro = std::string("use uma (e só uma) de --all, --employer ") + SintaxeEmpresa + " ou --link " + SintaxeVinculo;
    return std::nullopt;
  }
  if (empresa) {
    const auto lida = LerEmpresa(*empresa, erro);
    if (!lida) return std::nullopt;
    return TEscopoVinculos::Empresa(lida->TipoInscricao, lida->Inscricao);
  }
  if (vinculo) {
    const auto lido = LerVinculo(*vinculo, erro);
    if (!lido) return std::nullopt;
    return TEscopoVinculos::Vinculo(*lido);
  }
  return TEscopoVinculos::Todos();
}

std::string EscreverVinculo(const TChaveVinculo& c) {
  return std::to_string(c.TipoInscricao) + "," + c.InscricaoTexto() + "," + c.PisTexto() + "," +
         std::to_string(c.Categoria) + "," + c.AdmissaoTexto();
}

std::string EscreverEmpresa(int tipo, int64_t inscricao) {
  // The inscription is padded to 14 digits whatever the type: type 2 with 123 gives
  // "2,00000000000123".
  return std::to_string(tipo) + "," + TFormatacao::CompletarZeros(std::to_string(inscricao), 14);
}

TArvore& ArvoreGlobal() { return global::ArvoreAtual(); }

int AbrirArvore(TOpcoes& o, TVisaoArvoreMemoria& visao) {
  if (!AbrirPrograma(o)) return SaidaErro;
  TArvore& arvore = ArvoreGlobal();
  if (arvore.MontarArvore(visao)) return SaidaOk;
  std::cerr << arvore.MensagemErro << "\n";
  // A database without a responsible counts as a refusal, not an error.
  return arvore.SemResponsavel ? SaidaRecusado : SaidaErro;
}

std::optional<TEscopoVinculos> LerEscopoDoComando(TOpcoes& o, bool obrigatorio, const std::string& uso) {
  std::string erro;
  auto escopo = LerEscopo(o.argumentos, obrigatorio, erro);
  // Every nullopt from LerEscopo sets erro, so an empty erro means the scope was valid but args is
  // not empty, which is the only case where front() is read.
  if (escopo && o.argumentos.empty()) return escopo;
  std::cerr << (erro.empty() ? "argumento desconhecido: " + o.argumentos.front() : erro) << "\n" << uso << "\n";
  return std::nullopt;
}

TNoArvore AbrirNoDoEscopo(TOpcoes& o, TVisaoArvoreMemoria& visao, const TEscopoVinculos& escopo, int& saida) {
  saida = AbrirArvore(o, visao);
  if (saida != SaidaOk) return {};
  const TNoArvore no = NoDoEscopo(ArvoreGlobal(), escopo);
  // A scope the tree does not hold is refused, like any other request for
  // something that is not there.
  if (!no) saida = SaidaRecusado;
  return no;
}

TNoArvore NoDoEscopo(TArvore& arvore, const TEscopoVinculos& escopo) {
  switch (escopo.tipo) {
    case TEscopoVinculos::Tipo::Todos:
      // The first record's node stands for the root; an empty tree gives no node.
      return arvore.Registros().empty() ? TNoArvore{} : arvore.Registros().front().NoArvore;
    case TEscopoVinculos::Tipo::Empresa:
      // Positioning moves the tree's current record, so after a successful call Atual() is the
      // employer found; the link case below works the same way.
      if (arvore.PosicionarEmpresa(escopo.chave.TipoInscricao, escopo.chave.Inscricao)) return arvore.Atual().NoArvore;
      std::cerr << "Empresa não encontrada na árvore: "
                << EscreverEmpresa(escopo.chave.TipoInscricao, escopo.chave.Inscricao) << "\n";
      return {};
    case TEscopoVinculos::Tipo::Vinculo: {
      const auto& c = escopo.chave;
      if (arvore.PosicionarVinculo(c)) return arvore.Atual().NoArvore;
      std::cerr << "Vínculo não encontrado na árvore: " << EscreverVinculo(c) << "\n";
      return {};
    }
  }
  return {};
}

}  // namespace tuvo::cli
