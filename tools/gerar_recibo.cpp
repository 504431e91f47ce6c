// tuvo-gerar-recibo: writes a protocol receipt of the bank for a generated
// file, signed with a throwaway key: a certificate authority and a signer are
// made for each run, and the authority's certificate is written where
// --trust-out says, for import-protocol's --trust-store. The signed content is
// an XML document holding content_id, protocol_id and protocol_date, the
// values the footer repeats. Named faults produce the receipts the import
// refuses.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/CmsTeste.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

// Also names the fault kinds inline; kFalhas below is the list --fault is actually checked
// against.
void Uso(std::ostream& s) {
  s << "Uso: tuvo-gerar-recibo --identifier N --protocol P [opções]\n\n"
       "  --identifier N        identificador de 30 dígitos do arquivo gerado (content_id)\n"
       "  --protocol P          código do protocolo (protocol_id)\n"
       "  --date DD/MM/AAAA     data do protocolo (padrão: hoje)\n"
       "  --trust-out PASTA     grava o certificado da autoridade em PASTA/ac.pem\n"
       "  --fault NOME          altered-signature, unsigned-ids (rodapé com ids fora do conteúdo assinado),\n"
       "                        text-content (conteúdo assinado em texto, não XML), attribute-ids (ids só\n"
       "                        como atributos), expired-signer, no-footer, bad-date; --list-faults mostra os nomes\n"
       "  --output ARQUIVO      arquivo de saída (padrão recibo.xml)\n";
}

// --fault accepts only these names and --list-faults prints them. main compares against the same
// literals, so a name added here also needs its own branch below.
const std::vector<std::string> kFalhas = {"altered-signature", "unsigned-ids", "text-content", "attribute-ids",
                                          "expired-signer",    "no-footer",    "bad-date"};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // falha holds a single name, so a later --fault replaces an earlier one.
  std::string identificador, protocolo, saida = "recibo.xml", confianca, falha;
  // Ten characters for "dd/mm/yyyy" plus the terminating null.
  char hoje[11];
  const time_t agora = time(nullptr);
  std::strftime(hoje, sizeof hoje, "%d/%m/%Y", std::localtime(&agora));
  // --date replaces this text as given, with no format check.
  std::string data = hoje;
  try {
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      auto valor = [&]() -> std::string {
        if (i + 1 >= args.size()) throw std::runtime_error("Falta o valor de " + a);
        return args[++i];
      };
      if (a == "--help" || a == "-h") {
        Uso(std::cout);
        return 0;
      } else if (a == "--list-faults") {
        for (const auto& f : kFalhas) std::cout << f << "\n";
        return 0;
      } else if (a == "--identifier") {
        identificador = valor();
      } else if (a == "--protocol") {
        protocolo = valor();
      } else if (a == "--date") {
        data = valor();
      } else if (a == "--trust-out") {
        confianca = valor();
      } else if (a == "--fault") {
        falha = valor();
        bool conhecida = false;
        for (const auto& f : kFalhas) conhecida = conhecida || f == falha;
        if (!conhecida) throw std::runtime_error("Falha desconhecida: " + falha + " (veja --list-faults)");
      } else if (a == "--output") {
        saida = valor();
      } else {
        throw std::runtime_error("Opção desconhecida: " + a);
      }
    }
    // Checked inside the try, so missing required options are reported together with the usage.
    if (identificador.empty() || protocolo.empty()) throw std::runtime_error("Faltam --identifier e --protocol");
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n\n";
    Uso(std::cerr);
    return 1;
  }
  try {
    // The authority is valid from 400 days before now to a year after (86400 seconds a day), a
    // window that contains both signer variants.
    const TIdentidadeTeste ac =
        TIdentidadeTeste::Autoridade("AC Recibos TORVI (teste)", agora - 400 * 86400, agora + 365 * 86400);
    // The expired signer's certificate ended yesterday.
    const TIdentidadeTeste banco =
        falha == "expired-signer"
            ? TIdentidadeTeste::Assinante("TORVI Protocolo (teste)", ac, agora - 400 * 86400, agora - 86400)
            : TIdentidadeTeste::Assinante("TORVI Protocolo (teste)", ac, agora - 86400, agora + 365 * 86400);
    // The signed content holds the values the footer repeats, as the import requires.
    std::string conteudo = ConteudoRecibo(identificador, protocolo, data);
    // Both content faults replace the text before AssinarCms, so the signature stays valid and
    // only the shape of the signed content is wrong.
    if (falha == "text-content")
      conteudo = "Recibo de protocolo. Arquivo " + identificador + ". Protocolo " + protocolo + ". Data " + data + ".";
    if (falha == "attribute-ids")
      conteudo = "<protocolo content_id=\"" + EscaparXml(identificador) + "\" protocol_id=\"" + EscaparXml(protocolo) +
                 "\" protocol_date=\"" + EscaparXml(data) + "\"/>\n";
    std::string assinatura = AssinarCms(conteudo, banco);
    // Footer copies: unsigned-ids and bad-date change only these, so the signed content keeps the
    // real values and the footer disagrees with it.
    std::string prot = protocolo, dia = data;
    // The signature is altered after it has been made over the content.
    if (falha == "altered-signature") assinatura = AlterarAssinatura(assinatura);
    if (falha == "unsigned-ids") prot = protocolo + "9";
    if (falha == "bad-date") dia = "31/02/2024";
    // The body shows the signed content as text; only the footer is read.
    std::string recibo = DocumentoRecibo(assinatura, identificador, prot, dia, EscaparXml(conteudo));
    // no-footer replaces the whole document with one that has neither signature nor ids.
    if (falha == "no-footer") recibo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<receipt><body/></receipt>\n";
    std::ofstream f(saida, std::ios::binary | std::ios::trunc);
    f << recibo;
    // The stream is checked after writing, which covers both a failed open and a failed write.
    if (!f) throw std::runtime_error("Não foi possível gravar " + saida);
    // The authority is created anew each run, so a receipt must be checked against the ac.pem
    // written by the same run.
    if (!confianca.empty()) {
      fs::create_directories(confianca);
      ac.GravarCertificado(fs::path(confianca) / "ac.pem");
    }
    // The summary goes to standard error and names the fault when one was planted.
    std::cerr << "Recibo: " << saida << (falha.empty() ? "" : " (falha " + falha + ")") << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
