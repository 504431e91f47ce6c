// balance-request (--all | --employer E... | --link L...) --out F.ZUT [--copy F.ZU]:
// the balance request for the companies (all their workers) and links named,
// registered and packed into the envelope F.ZUT; --copy also writes the
// unpacked file. An existing output is replaced only with --yes. Prints the
// file's 30-digit identifier. Exit status 0 when written; 2 for no company
// (SS0116), a company without workers (SS0228), an existing output without
// --yes or a packing failure (SS and its code); 1 on an error.
#include <filesystem>
#include <iostream>
#include <map>

#include "Argumentos.h"
#include "Cli.h"
#include "app/Global.h"
#include "files/SolicitacaoSaldoRecisorio.h"
#include "flows/MensagensCatalogo.h"

namespace tuvo::cli {

namespace {

constexpr const char* kUso =
    "Uso: tuvo-cli balance-request (--all | --employer TIPO,INSCRICAO... | --link TIPO,INSCRICAO,PIS,CATEGORIA,"
    "DDMMAAAA...) --out ARQUIVO.ZUT [--copy ARQUIVO.ZU] [--yes]";

// Every value of a repeatable option, in order.
std::vector<std::string> TirarTodas(std::vector<std::string>& args, const std::string& nome) {
  std::vector<std::string> valores;
  while (auto v = TirarOpcao(args, nome)) valores.push_back(*v);
  return valores;
}

}  // namespace

int ComandoBalanceRequest(TOpcoes& o) {
  auto& args = o.argumentos;
  const bool todas = TirarChave(args, "--all");
  const auto empresas = TirarTodas(args, "--employer");
  const auto vinculos = TirarTodas(args, "--link");
  const auto copia = TirarOpcao(args, "--copy");
  if (!args.empty() || !o.arquivo || (todas && (!empresas.empty() || !vinculos.empty()))) {
    std::cerr << kUso << "\n";
    return SaidaErro;
  }
  // The companies asked for, in the order given; a company named by --employer
  // requests all its workers, one named only through --link its links.
  std::vector<TEmpresaSolicitada> pedido;
  std::map<std::pair<int, int64_t>, size_t> posicao;
  auto empresa = [&](int tipo, int64_t inscricao) -> TEmpresaSolicitada& {
    const auto [it, nova] = posicao.emplace(std::pair{tipo, inscricao}, pedido.size());
    if (nova) pedido.push_back({tipo, inscricao, std::vector<TChaveVinculo>{}});
    return pedido[it->second];
  };
  std::string erro;
  for (const auto& e : empresas) {
    const auto lida = LerEmpresa(e, erro);
    if (!lida) {
      std::cerr << erro << "\n" << kUso << "\n";
      return SaidaErro;
    }
    empresa(lida->TipoInscricao, lida->Inscricao).vinculos.reset();
  }
  for (const auto& v : vinculos) {
    const auto lido = LerVinculo(v, erro);
    if (!lido) {
      std::cerr << erro << "\n" << kUso << "\n";
      return SaidaErro;
    }
    TEmpresaSolicitada& e = empresa(lido->TipoInscricao, lido->Inscricao);
    if (e.vinculos) e.vinculos->push_back(*lido);
  }
  const std::filesystem::path destino = std::filesystem::absolute(*o.arquivo);
  std::optional<std::filesystem::path> destinoCopia;
  if (copia) destinoCopia = std::filesystem::absolute(*copia);
  if (const int rc = RecusarSaidas({destino, destinoCopia}, o.resposta.value_or(false)); rc != SaidaOk) return rc;
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();
  if (todas)
    for (auto& e : TSolicitacaoSaldoRecisorio::TodasAsEmpresas(sessao)) pedido.push_back(std::move(e));

  TMensagensCatalogo u(sessao, *global::Mensageiro);
  TSolicitacaoSaldoRecisorio s(sessao, *global::EscolhaArquivo);
  if (destinoCopia) s.Copia = *destinoCopia;
  TArrRegRegistro registros;
  if (!s.MontarRegistros(pedido, registros)) {
    u.ExibirMensagemSimples(s.PrefixoMensagem + s.CodigoErro, ui::TipoMensagem::Informacao);
    return SaidaRecusado;
  }
  if (!s.GerarSolicitacao(registros)) {
    if (s.CodigoErro.empty()) return SaidaRecusado;
    // The packing's codes read their envelope text.
    u.ExibirMensagemSimples(s.PrefixoMensagem + s.CodigoErro, ContextoMensagem::Envelope);
    return s.CodigoErro == CodigoErroBanco ? SaidaErro : SaidaRecusado;
  }
  std::cout << s.Identificador << "\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
