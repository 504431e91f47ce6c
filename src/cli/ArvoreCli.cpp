#include "ArvoreCli.h"

#include <iostream>

#include "Argumentos.h"
#include "app/Global.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"

namespace tuvo::cli {

std::optional<TEscopo> LerEscopo(std::vector<std::string>& args, bool obrigatorio, std::string& erro) {
  std::optional<std::string> empresa, vinculo;
  bool todos = false;
  try {
    todos = TirarChave(args, "--all");
    empresa = TirarOpcao(args, "--employer");
    vinculo = TirarOpcao(args, "--link");
  } catch (const std::exception& e) {
    erro = e.what();
    return std::nullopt;
  }
  const int quantos = (todos ? 1 : 0) + (empresa ? 1 : 0) + (vinculo ? 1 : 0);
  if (quantos > 1 || (obrigatorio && quantos == 0)) {
    erro = std::string("use uma (e só uma) de --all, --employer ") + SintaxeEmpresa + " ou --link " + SintaxeVinculo;
    return std::nullopt;
  }
  TEscopo e;
  if (empresa) {
    const auto lida = LerEmpresa(*empresa, erro);
    if (!lida) return std::nullopt;
    e.tipo = TEscopo::Tipo::Empresa;
    e.tipoInscricao = lida->TipoInscricao;
    e.inscricao = lida->Inscricao;
  } else if (vinculo) {
    const auto lido = LerVinculo(*vinculo, erro);
    if (!lido) return std::nullopt;
    e.tipo = TEscopo::Tipo::Vinculo;
    e.chave = *lido;
    e.tipoInscricao = lido->TipoInscricao;
    e.inscricao = lido->Inscricao;
  }
  return e;
}

std::string EscreverVinculo(const TChaveVinculo& c) {
  using U = TUtilitarios;
  return std::to_string(c.TipoInscricao) + "," + U::CompletarZeros(std::to_string(c.Inscricao), 14) + "," +
         U::CompletarZeros(std::to_string(c.Pis), 11) + "," + std::to_string(c.Categoria) + "," +
         U::FormatarDataOuVazio("ddmmyyyy", true, c.DataAdmissao);
}

std::string EscreverEmpresa(int tipo, int64_t inscricao) {
  return std::to_string(tipo) + "," + TUtilitarios::CompletarZeros(std::to_string(inscricao), 14);
}

TArvore& ArvoreGlobal() {
  if (!global::Arvore) global::Arvore = std::make_unique<TArvore>();
  return *global::Arvore;
}

bool AbrirArvore(TOpcoes& o, TVisaoArvoreMemoria& visao) {
  if (!AbrirPrograma(o)) return false;
  TArvore& arvore = ArvoreGlobal();
  if (!arvore.MontarArvore(visao)) {
    std::cerr << arvore.MensagemErro << "\n";
    return false;
  }
  return true;
}

std::optional<TEscopo> LerEscopoDoComando(TOpcoes& o, bool obrigatorio, const std::string& uso) {
  std::string erro;
  auto escopo = LerEscopo(o.argumentos, obrigatorio, erro);
  if (escopo && o.argumentos.empty()) return escopo;
  std::cerr << (erro.empty() ? "argumento desconhecido: " + o.argumentos.front() : erro) << "\n" << uso << "\n";
  return std::nullopt;
}

TNoArvore AbrirNoDoEscopo(TOpcoes& o, TVisaoArvoreMemoria& visao, const TEscopo& escopo) {
  if (!AbrirArvore(o, visao)) return {};
  return NoDoEscopo(ArvoreGlobal(), escopo);
}

TNoArvore NoDoEscopo(TArvore& arvore, const TEscopo& escopo) {
  switch (escopo.tipo) {
    case TEscopo::Tipo::Todos:
      return arvore.Registros().empty() ? TNoArvore{} : arvore.Registros().front().NoArvore;
    case TEscopo::Tipo::Empresa:
      if (arvore.PosicionarEmpresa(escopo.tipoInscricao, escopo.inscricao)) return arvore.Atual().NoArvore;
      std::cerr << "Empresa não encontrada na árvore: " << EscreverEmpresa(escopo.tipoInscricao, escopo.inscricao)
                << "\n";
      return {};
    case TEscopo::Tipo::Vinculo: {
      const auto& c = escopo.chave;
      if (arvore.PosicionarVinculo(c.TipoInscricao, c.Categoria, "F", c.DataAdmissao, c.Pis, c.Inscricao))
        return arvore.Atual().NoArvore;
      std::cerr << "Vínculo não encontrado na árvore: " << EscreverVinculo(c) << "\n";
      return {};
    }
  }
  return {};
}

}  // namespace tuvo::cli
