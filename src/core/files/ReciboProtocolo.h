// The bank's protocol receipt as text: an XML document whose "footer" carries
// the signature and the values the import stores ("content_id",
// "protocol_id", "protocol_date"). The footer itself is not signed, so its
// values are taken only when the signed content, itself XML, holds the same
// values in elements of those names. No database and no disk: the import
// (files/ImportacaoProtocolo.h) reads the file and stores what this accepts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Datas.h"

namespace tuvo {

class TReciboProtocolo {
 public:
  // Longest values the register stores (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO).
  static constexpr size_t TamanhoMaximoIdentificador = 30;
  static constexpr size_t TamanhoMaximoProtocolo = 50;

  // Checks the receipt's XML text and answers the message code of a refusal
  // (empty when accepted):
  // - "0385": not an XML document, no footer, an empty "signature",
  //   "content_id" or "protocol_id", an id longer than the register holds, or
  //   a "protocol_date" that is no date "dd/mm/yyyy";
  // - "0491": the signature does not verify (envelope/Assinatura.h, with the
  //   trust folder, empty for the machine's store alone), or the signed content
  //   does not hold the footer's three values (ConferirConteudo).
  // Motivo then says why, for the log.
  std::string Verificar(std::string_view xml, const std::filesystem::path& pastaConfianca);

  // Empty when the signed content is an XML document holding, at any depth,
  // elements "content_id", "protocol_id" and "protocol_date" whose text
  // (trimmed) equals the given value; the reason otherwise. Every element of
  // each name must hold that value, and its text only (an element with child
  // elements is no value): a value found as an attribute, a tag name or a part
  // of another text does not count.
  static std::string ConferirConteudo(std::string_view conteudo, const std::string& identificador,
                                      const std::string& protocolo, const std::string& data);

  // What the footer said, trimmed (filled as far as it was read).
  std::string Identificador;  // content_id
  std::string Protocolo;      // protocol_id
  std::string DataTexto;      // protocol_date as written
  TDataHora Data = DataNula;  // protocol_date
  // The content the signature covers, once it verified.
  std::string ConteudoAssinado;
  // Why the receipt was refused.
  std::string Motivo;
};

}  // namespace tuvo
