// resend-request --guide TYPE,INSCRIPTION,DDMMYYYY,LINE48 ... --out F.ZUT [--copy F.ZU]:
// the request that the bank send again the processed-guide information of the
// guides given (the typed line of 48 digits; blanks and "-" allowed), checked
// one by one, registered and packed into F.ZUT; --copy also writes the unpacked
// file; an existing output is replaced only with --yes. Prints the file's
// 30-digit identifier. Exit status 0 when written; 2 at the first refused guide
// (with its SP code), for an existing output without --yes or a packing code;
// 1 on an error.
#include <filesystem>
#include <iostream>
#include <sstream>

#include "Argumentos.h"
#include "Cli.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "base/Formatacao.h"
#include "files/SolicitacaoReenvio.h"
#include "flows/MensagensCatalogo.h"
#include "persistence/Utilitarios.h"

namespace tuvo::cli {

namespace {

constexpr const char* kUso =
    "Uso: tuvo-cli resend-request --guide TIPO,INSCRICAO,DDMMAAAA,LINHA48 ... --out ARQUIVO.ZUT [--copy ARQUIVO.ZU] "
    "[--yes]";

// The four parts of a --guide value; nothing when there are not four.
std::optional<TGuiaReenvio> LerGuia(const std::string& texto) {
  std::vector<std::string> partes;
  std::stringstream s(texto);
  for (std::string p; std::getline(s, p, ',');) partes.push_back(p);
  if (partes.size() != 4) return std::nullopt;
  TGuiaReenvio g;
  g.tipoInscricao = partes[0] == "1" || partes[0] == "2" ? std::stoi(partes[0]) : 0;
  g.inscricao = SemMascara(partes[1]);
  const TDataHora d = TFormatacao::TextoParaData(partes[2], OrdemData::DiaMesAno);
  g.pagamento = d > 0 ? d : DataNula;
  g.linhaDigitavel = SemMascara(partes[3]);
  return g;
}

}  // namespace

int ComandoResendRequest(TOpcoes& o) {
  auto& args = o.argumentos;
  std::vector<std::string> guias;
  while (auto v = TirarOpcao(args, "--guide")) guias.push_back(*v);
  const auto copia = TirarOpcao(args, "--copy");
  if (!args.empty() || !o.arquivo) {
    std::cerr << kUso << "\n";
    return SaidaErro;
  }
  const std::filesystem::path destino = std::filesystem::absolute(*o.arquivo);
  std::optional<std::filesystem::path> destinoCopia;
  if (copia) destinoCopia = std::filesystem::absolute(*copia);
  if (const int rc = RecusarSaidas({destino, destinoCopia}, o.resposta.value_or(false)); rc != SaidaOk) return rc;
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();
  TMensagensCatalogo u(sessao, *global::Mensageiro);
  TSolicitacaoReenvio s(sessao, *global::EscolhaArquivo);
  if (destinoCopia) s.Copia = *destinoCopia;
  for (const std::string& texto : guias) {
    const auto g = LerGuia(texto);
    if (!g) {
      std::cerr << "Guia inválida: " << texto << "\n" << kUso << "\n";
      return SaidaErro;
    }
    if (!s.Incluir(*g)) {
      std::cerr << "Guia recusada: " << texto << "\n";
      u.ExibirMensagemSimples(s.PrefixoMensagem + s.CodigoErro, ui::TipoMensagem::Erro);
      return SaidaRecusado;
    }
  }
  if (!s.Gerar()) {
    if (s.CodigoErro.empty()) return SaidaRecusado;
    // The packing's codes read their envelope text.
    u.ExibirMensagemSimples(s.PrefixoMensagem + s.CodigoErro, ContextoMensagem::Envelope);
    return s.CodigoErro == CodigoErroBanco ? SaidaErro : SaidaRecusado;
  }
  std::cout << s.Identificador << "\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
