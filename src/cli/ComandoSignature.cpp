// signature verify FILE [--trust-store DIR]: checks a protocol receipt's
// signature (the base64 CMS text in FILE) and prints the signed content on
// standard output, exit status 0. A signature that does not verify shows
// "FE0491" through the message port, exit status 2. The trust folder is DIR, or
// else the program folder's PASTA_CERTIFICADOS; without either only the
// signature is checked. The database is opened only to show the catalogue's
// text of a refusal, when the program folder has one.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "Cli.h"
#include "app/Configuracao.h"
#include "app/Global.h"
#include "app/PastaPrograma.h"
#include "envelope/Assinatura.h"
#include "envelope/Envelope.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;

namespace tuvo::cli {

namespace {

constexpr uintmax_t kTamanhoMaximo = uintmax_t{64} << 20;

fs::path PastaConfiancaConfigurada(const fs::path& pastaPrograma) {
  const auto linhas = TConfiguracao::LerLinhas(TPastaPrograma::ArquivoIni(pastaPrograma));
  return linhas ? TConfiguracao::Ler(*linhas).PastaConfianca(pastaPrograma) : fs::path();
}

// The message of a refusal: the catalogue's text when the program folder's
// database opens, the code alone otherwise.
void MostrarRecusa(const TOpcoes& o, const fs::path& pastaPrograma, const std::string& codigo) {
  std::error_code ec;
  if (fs::exists(TPastaPrograma::ArquivoIni(pastaPrograma), ec) && AbrirPrograma(o)) {
    global::Utilitarios->ExibirMensagemSimples(codigo, ContextoMensagem::AssinaturaRecibo);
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
  std::error_code ec;
  const auto tamanho = fs::file_size(arquivo, ec);
  if (ec || tamanho > kTamanhoMaximo) {
    std::cerr << arquivo.string() << ": " << (ec ? ec.message() : "arquivo grande demais para uma assinatura") << "\n";
    return SaidaErro;
  }
  std::ifstream in(arquivo, std::ios::binary);
  const std::string mensagem((std::istreambuf_iterator<char>(in)), {});
  if (!in && !in.eof()) {
    std::cerr << arquivo.string() << ": não foi possível ler o arquivo\n";
    return SaidaErro;
  }

  const fs::path pastaPrograma = TPastaPrograma::Resolver(o.pasta, o.executavel);
  const fs::path confianca = pastaConfianca ? fs::path(*pastaConfianca) : PastaConfiancaConfigurada(pastaPrograma);
  std::string conteudo;
  if (VerificarAssinatura(mensagem, conteudo, confianca)) {
    std::cout << conteudo;
    std::cout.flush();
    return SaidaOk;
  }
  MostrarRecusa(o, pastaPrograma, "FE" + ErroEnvelope());
  return SaidaRecusado;
}

}  // namespace tuvo::cli
