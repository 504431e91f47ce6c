/*
 * Reads a receipt file, hands its bytes to TReciboProtocolo for the footer, signature and content
 * checks, and, once accepted, writes the protocol code and date onto the registered file's
 * TProtocolo through the session. The public fields are reset on every call and then copied from
 * the checker as far as it read, so a refusal still reports the footer's values. A "0491" refusal
 * is also written to the log folder when one was given.
 */
#include "files/ImportacaoProtocolo.h"

#include "base/EscapeControles.h"
#include "base/Texto.h"
#include "envelope/Assinatura.h"
#include "files/ReciboProtocolo.h"
#include "persistence/RegistroErro.h"
#include "records/GuiaEmpresa.h"
#include "records/Protocolo.h"

namespace tuvo {

namespace {

// The most of the signed content a log entry keeps.
constexpr size_t kConteudoNoRegistro = 4096;

}  // namespace

TImportacaoProtocolo::TImportacaoProtocolo(TIbxUtils& sessao, std::filesystem::path pastaRegistro)
    : sessao_(sessao), pastaRegistro_(std::move(pastaRegistro)) {}

std::string TImportacaoProtocolo::Importar(const std::filesystem::path& arquivo,
                                           const std::filesystem::path& pastaConfianca) {
  // Reset first: the same object may import several receipts, and a refusal must not show an
  // earlier receipt's values.
  Identificador.clear();
  Protocolo.clear();
  Data = DataNula;
  Motivo.clear();
  TextoRecusa.clear();
  const TLeituraRecibo leitura = LerArquivoRecibo(arquivo);
  if (leitura.situacao != TLeituraRecibo::Situacao::Lido) {
    // A file that was not read has no catalogue text of its own, so the reader's reason goes to
    // both fields.
    Motivo = TextoRecusa = leitura.motivo;
    return "0385";
  }
  TReciboProtocolo recibo;
  const std::string codigo = recibo.Verificar(leitura.bytes, pastaConfianca);
  // Copied before the code is tested, so even a refused receipt reports what its footer held.
  Identificador = recibo.Identificador;
  Protocolo = recibo.Protocolo;
  Data = recibo.Data;
  Motivo = recibo.Motivo;
  if (!codigo.empty()) {
    // A refused signature or signed content is kept for the record: the office
    // can tell a forged receipt from a certificate it has yet to install.
    if (codigo == "0491" && !pastaRegistro_.empty()) {
      std::string tecnica = "Motivo: " + recibo.Motivo + "\ncontent_id " + Identificador + ", protocol_id " +
                            Protocolo + ", protocol_date " + recibo.DataTexto;
      // The signed content is filled only after the signature verified, so a refusal of the
      // signature itself logs no content. Its first 4096 characters are kept, and control
      // characters are escaped before writing.
      if (!recibo.ConteudoAssinado.empty())
        tecnica += "\nConteúdo assinado (" + std::to_string(recibo.ConteudoAssinado.size()) + " bytes):\n" +
                   texto::PrefixoUtf8(recibo.ConteudoAssinado, kConteudoNoRegistro);
      TRegistroErro::Gravar(pastaRegistro_, "Recibo de protocolo recusado: " + arquivo.string(),
                            texto::EscaparControles(tecnica), "RECIBO", nullptr);
    }
    return codigo;
  }

  TGuiaEmpresa guias(sessao_);
  guias.IdentificadorArquivo = Identificador;
  // A database failure passes through as CodigoErroBanco; any other failure to load means the file
  // has no such guide.
  if (!guias.CarregarPorArquivo()) return guias.CodigoErro == CodigoErroBanco ? CodigoErroBanco : "0486";
  TProtocolo p(sessao_);
  p.Identificador = Identificador;
  if (!p.CarregarPorIdentificador()) return p.CodigoErro == CodigoErroBanco ? CodigoErroBanco : "0487";
  p.CodigoProtocolo = Protocolo;
  p.DataEnvio = Data;
  // Only the protocol code and send date change on the loaded record.
  return p.Atualizar() ? std::string() : CodigoErroBanco;
}

}  // namespace tuvo
