// The bank's protocol receipt: a signed XML document whose "footer" names a
// generated file ("content_id") and gives the protocol code and date the bank
// registered it under. The import reads the file (at most TamanhoMaximoRecibo,
// envelope/Assinatura.h), checks it (files/ReciboProtocolo.h: the signature,
// the signer's chain to a trusted certificate, and the footer's values against
// the signed content) and stores the protocol on the generated file's record.
// It runs on the caller's thread, without inconsistency records.
#pragma once

#include <filesystem>
#include <string>

#include "base/Datas.h"

namespace tuvo {

class TIbxUtils;

class TImportacaoProtocolo {
 public:
  // `pastaRegistro`: the folder whose LogErro.log receives the reason of a
  // refused signature or content (the program folder); empty for none.
  TImportacaoProtocolo(TIbxUtils& sessao, std::filesystem::path pastaRegistro);

  // The receipt at the path, checked and stored. Answers the message code of
  // the refusal (the callers show it with "FE"), empty on success:
  // - "0385": a file that is not read (larger than the receipt limit, not a
  //   regular file, unreadable: TextoRecusa then says so), or what
  //   TReciboProtocolo::Verificar refuses with that code;
  // - "0491": the signature does not verify, the signer's certificate does not
  //   chain to a trusted one now, or the signed content does not hold the
  //   footer's values (the reason is written to LogErro.log);
  // - "0486": the file has no employer-level guide;
  // - "0487": the file is not registered;
  // - "0144": the record could not be rewritten.
  // The trust folder empty: the machine's trust store alone.
  std::string Importar(const std::filesystem::path& arquivo, const std::filesystem::path& pastaConfianca);

  // What the receipt said (filled as far as it was read).
  std::string Identificador;  // content_id
  std::string Protocolo;      // protocol_id
  TDataHora Data = DataNula;  // protocol_date
  // Why the receipt was refused (empty when it was not).
  std::string Motivo;
  // The text to show after the code instead of the catalogue's, when a
  // refusal needs its own words (a file that was not read); empty otherwise.
  std::string TextoRecusa;

 private:
  TIbxUtils& sessao_;
  std::filesystem::path pastaRegistro_;
};

}  // namespace tuvo
