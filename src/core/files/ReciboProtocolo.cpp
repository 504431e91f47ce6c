/*
 * Checks a protocol receipt in two parsings. Verificar parses the receipt with pugixml, reads the
 * footer, and checks its lengths and date form. It then verifies the signature, which yields the
 * signed content. ConferirConteudo parses that content and walks every element, requiring each of
 * the three names to carry exactly the footer's value. Every field is reset at the start of each
 * call and filled as far as the checks went, so Motivo always belongs to the last call.
 */
#include "files/ReciboProtocolo.h"

#include <optional>
#include <pugixml.hpp>

#include "base/Texto.h"
#include "envelope/Assinatura.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// One set of names is used both for reading the footer and for searching the signed content, so
// both look for the same elements.
constexpr const char* kContentId = "content_id";
constexpr const char* kProtocolId = "protocol_id";
constexpr const char* kProtocolDate = "protocol_date";

// A missing child yields empty text, which Verificar treats as absent.
std::string Texto(const pugi::xml_node& pai, const char* nome) { return texto::Aparar(pai.child(nome).text().get()); }

// A value as the log shows it: quoted and cut short.
std::string Citado(std::string_view valor) {
  constexpr size_t kMaximo = 100;
  const std::string corte = texto::PrefixoUtf8(valor, kMaximo);
  // Cut at 100 characters. A 150-character value shows its first 100 characters followed by "..."
  // inside the quotes. Comparing byte sizes works because a shortened prefix is always fewer
  // bytes.
  return "\"" + corte + (corte.size() < valor.size() ? "...\"" : "\"");
}

// The name without its namespace prefix.
std::string_view NomeLocal(const pugi::xml_node& no) {
  const std::string_view nome = no.name();
  const size_t doisPontos = nome.rfind(':');
  // "ns:content_id" gives "content_id", so an element matches whatever its namespace prefix.
  return doisPontos == std::string_view::npos ? nome : nome.substr(doisPontos + 1);
}

// The element's own text, trimmed; nothing when it holds another element.
std::optional<std::string> TextoElemento(const pugi::xml_node& elemento) {
  std::string texto;
  for (const pugi::xml_node filho : elemento.children()) {
    // Any child element disqualifies the whole element. Text and CDATA pieces are joined before
    // trimming, so "<content_id> AB<![CDATA[C]]> </content_id>" gives "ABC". Other node kinds are
    // skipped.
    if (filho.type() == pugi::node_element) return std::nullopt;
    if (filho.type() == pugi::node_pcdata || filho.type() == pugi::node_cdata) texto += filho.value();
  }
  return texto::Aparar(texto);
}

}  // namespace

std::string TReciboProtocolo::ConferirConteudo(std::string_view conteudo, const std::string& identificador,
                                               const std::string& protocolo, const std::string& data) {
  pugi::xml_document documento;
  const pugi::xml_parse_result lido = documento.load_buffer(conteudo.data(), conteudo.size());
  // Content that does not parse is refused with the parser's own description.
  if (!lido) return std::string("o conteúdo assinado não é um documento XML (") + lido.description() + ")";
  struct TCampo {
    const char* nome;
    // A reference to the caller's string; the array lives only during this call.
    const std::string& valor;
    int achados = 0;
  } campos[] = {{kContentId, identificador}, {kProtocolId, protocolo}, {kProtocolDate, data}};
  // An empty expected value would match an empty element, so it is refused before the walk.
  for (const auto& c : campos)
    if (c.valor.empty()) return std::string("o rodapé não tem ") + c.nome;
  // Every element, in document order, without recursion: a deep document
  // cannot exhaust the stack.
  for (pugi::xml_node no = documento.first_child(); no;) {
    if (no.type() == pugi::node_element) {
      for (auto& c : campos) {
        // Each occurrence is checked, so a second element of the same name with another value
        // refuses the content even after a matching one.
        if (NomeLocal(no) != c.nome) continue;
        const auto valor = TextoElemento(no);
        if (!valor) return std::string("o elemento ") + c.nome + " do conteúdo assinado contém outros elementos";
        if (*valor != c.valor)
          return std::string("o conteúdo assinado diz ") + c.nome + " " + Citado(*valor) + ", o rodapé " +
                 Citado(c.valor);
        ++c.achados;
      }
    }
    if (no.first_child()) {
      no = no.first_child();
    } else {
      while (no && !no.next_sibling()) no = no.parent();
      if (no) no = no.next_sibling();
    }
  }
  // Each name must appear at least once.
  for (const auto& c : campos)
    if (c.achados == 0) return std::string("o conteúdo assinado não tem o elemento ") + c.nome;
  return {};
}

std::string TReciboProtocolo::Verificar(std::string_view xml, const std::filesystem::path& pastaConfianca) {
  Identificador.clear();
  Protocolo.clear();
  DataTexto.clear();
  Data = DataNula;
  ConteudoAssinado.clear();
  Motivo.clear();
  pugi::xml_document documento;
  const pugi::xml_parse_result lido = documento.load_buffer(xml.data(), xml.size());
  if (!lido) {
    Motivo = std::string("o recibo não é um documento XML (") + lido.description() + ")";
    return "0385";
  }
  // The footer is looked for only as a direct child of the root element.
  const pugi::xml_node rodape = documento.document_element().child("footer");
  if (!rodape) {
    Motivo = "o recibo não tem rodapé (footer)";
    return "0385";
  }
  const std::string assinatura = Texto(rodape, "signature");
  Identificador = Texto(rodape, kContentId);
  Protocolo = Texto(rodape, kProtocolId);
  DataTexto = Texto(rodape, kProtocolDate);
  // An empty date is not tested here; it fails the date form below.
  if (assinatura.empty() || Identificador.empty() || Protocolo.empty()) {
    Motivo = "o rodapé não tem signature, content_id ou protocol_id";
    return "0385";
  }
  // Lengths are counted in UTF-8 characters against the register's limits of 30 and 50.
  if (texto::ComprimentoUtf8(Identificador) > TamanhoMaximoIdentificador ||
      texto::ComprimentoUtf8(Protocolo) > TamanhoMaximoProtocolo) {
    Motivo = "content_id ou protocol_id mais longo que o registro de arquivos guarda";
    return "0385";
  }
  // The short date form "dd/mm/yyyy": day, month and year that exist.
  Data = DataTexto.size() == 10 && DataTexto[2] == '/' && DataTexto[5] == '/'
             ? U::TextoParaData(DataTexto, OrdemData::DiaMesAno)
             : DataInvalida;
  if (!(Data > 0) || U::SituacaoData(Data) != SituacaoDataValor::Valida) {
    Motivo = "protocol_date " + Citado(DataTexto) + " não é uma data dd/mm/aaaa";
    return "0385";
  }

  std::string conteudo;
  // On failure VerificarAssinatura leaves its reason in Motivo, which is prefixed here.
  if (!VerificarAssinatura(assinatura, conteudo, pastaConfianca, Motivo)) {
    Motivo = "assinatura recusada: " + Motivo;
    return "0491";
  }
  // Kept only once the signature verified, which is what the import logs on a content mismatch.
  ConteudoAssinado = std::move(conteudo);
  // The footer's values are stored only when the bank signed them.
  Motivo = ConferirConteudo(ConteudoAssinado, Identificador, Protocolo, DataTexto);
  return Motivo.empty() ? std::string() : "0491";
}

}  // namespace tuvo
