// The bank's protocol receipt: a signed XML document whose "footer" names a
// generated file ("content_id") and gives the protocol code and date the bank
// registered it under. The import verifies the signature (with the trust
// folder, the signer's chain too), accepts the footer only when its ids occur in
// the content that was signed, and stores the protocol on the generated file's
// record. It runs on the caller's thread, without inconsistency records.
#pragma once

#include <filesystem>
#include <string>

#include "base/Datas.h"

namespace tuvo {

class TIbxUtils;

class TImportacaoProtocolo {
 public:
  explicit TImportacaoProtocolo(TIbxUtils& sessao);

  // The receipt at the path, checked and stored. Answers the message code of
  // the refusal (the callers show it with "FE"), empty on success:
  // - "0385": not an XML document, no footer, an empty "signature",
  //   "content_id" or "protocol_id", or a "protocol_date" that is no date;
  // - "0491": the signature does not verify, or the signed content does not
  //   carry both ids (that content is then written to LogErro.log);
  // - "0486": the file has no employer-level guide;
  // - "0487": the file is not registered;
  // - "0144": the record could not be rewritten.
  // The trust folder empty: the signature alone is checked.
  std::string Importar(const std::filesystem::path& arquivo, const std::filesystem::path& pastaConfianca);

  // What the receipt said (filled as far as it was read).
  std::string Identificador;  // content_id
  std::string Protocolo;      // protocol_id
  TDataHora Data = DataNula;  // protocol_date

 private:
  TIbxUtils& sessao_;
};

}  // namespace tuvo
