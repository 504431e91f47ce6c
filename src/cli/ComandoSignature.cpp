// signature verify FILE [--trust-store DIR]: checks a protocol receipt's
// signature (the base64 CMS text in FILE) and prints the signed content on
// standard output, exit status 0: byte for byte into a pipe or a file, with its
// control characters escaped on a terminal. A signature that does not verify,
// or whose signer does not chain to a trusted certificate now, shows "FE0491"
// through the message port, exit status 2, and its reason goes to the program
// folder's LogErro.log. The trusted certificates are the machine's trust store
// and those of DIR, or else of the program folder's PASTA_CERTIFICADOS. A FILE
// larger than a receipt's limit is refused unread, exit status 2. The database
// is opened only to show the catalogue's text of a refusal, when the program
// folder has one.
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "Cli.h"
#include "TextoTerminal.h"
#include "app/Global.h"
#include "app/PastaPrograma.h"
#include "app/TratadorExcecao.h"
#include "base/Configuracao.h"
#include "base/EscapeControles.h"
#include "envelope/Assinatura.h"
#include "envelope/Envelope.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;

namespace tuvo::cli {

namespace {

bool EhPastaPrograma(const fs::path& pasta) {
  std::error_code ec;
  return fs::exists(TPastaPrograma::ArquivoIni(pasta), ec);
}

fs::path PastaConfiancaConfigurada(const fs::path& pastaPrograma) {
  const auto linhas = TConfiguracao::LerLinhas(TPastaPrograma::ArquivoIni(pastaPrograma));
  return linhas ? TConfiguracao::Ler(*linhas).PastaConfianca(pastaPrograma) : fs::path();
}

// The message of a refusal: the catalogue's text when the program folder's
// database opens, the code alone otherwise.
void MostrarRecusa(const TOpcoes& o, const fs::path& pastaPrograma, const std::string& codigo) {
  if (EhPastaPrograma(pastaPrograma) && AbrirPrograma(o)) {
    global::MensagensAtuais().ExibirMensagemSimples(codigo, ContextoMensagem::AssinaturaRecibo);
    return;
  }
  ui::TPedidoMensagem pedido;
  pedido.tipo = ui::TipoMensagem::Erro;
  pedido.titulo = ui::TituloTipo(pedido.tipo);
  pedido.texto = codigo;
  global::Mensageiro->Exibir(pedido);
}

}  // namespace

int ComandoSignature(TOpcoes& o) {
  auto& args = o.argumentos;
  const char* uso = "Uso: tuvo-cli signature verify ARQUIVO [--trust-store PASTA]\n";
  std::optional<std::string> pastaConfianca;
  try {
    pastaConfianca = TirarOpcao(args, "--trust-store");
  } catch (const std::runtime_error&) {
    std::cerr << uso;
    return SaidaErro;
  }
  if (args.size() != 2 || args[0] != "verify") {
    std::cerr << uso;
    return SaidaErro;
  }
  const fs::path arquivo = args[1];
  const TLeituraRecibo leitura = LerArquivoRecibo(arquivo);
  if (leitura.situacao != TLeituraRecibo::Situacao::Lido) {
    EscreverTextoExterno(std::cerr, leitura.motivo + "\n", ErroEhTerminal());
    return leitura.situacao == TLeituraRecibo::Situacao::GrandeDemais ? SaidaRecusado : SaidaErro;
  }

  const fs::path pastaPrograma = TPastaPrograma::Resolver(o.pasta, o.executavel);
  const fs::path confianca = pastaConfianca ? fs::path(*pastaConfianca) : PastaConfiancaConfigurada(pastaPrograma);
  std::string conteudo, motivo;
  if (VerificarAssinatura(leitura.bytes, conteudo, confianca, motivo)) {
    EscreverTextoExterno(conteudo);
    return SaidaOk;
  }
  const std::string codigo = "FE" + ErroEnvelope();
  if (EhPastaPrograma(pastaPrograma))
    TTratadorExcecao::GravarEntrada(pastaPrograma, "Assinatura recusada: " + arquivo.string(),
                                    texto::EscaparControles(motivo), "ASSINATURA");
  MostrarRecusa(o, pastaPrograma, codigo);
  return SaidaRecusado;
}

}  // namespace tuvo::cli
