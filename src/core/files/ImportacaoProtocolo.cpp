#include "files/ImportacaoProtocolo.h"

#include <pugixml.hpp>

#include "app/Global.h"
#include "app/TratadorExcecao.h"
#include "base/Texto.h"
#include "envelope/Assinatura.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "records/Protocolo.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

std::string Texto(const pugi::xml_node& pai, const char* nome) { return texto::Aparar(pai.child(nome).text().get()); }

}  // namespace

TImportacaoProtocolo::TImportacaoProtocolo(TIbxUtils& sessao) : sessao_(sessao) {}

std::string TImportacaoProtocolo::Importar(const std::filesystem::path& arquivo,
                                           const std::filesystem::path& pastaConfianca) {
  Identificador.clear();
  Protocolo.clear();
  Data = DataNula;
  pugi::xml_document documento;
  if (!documento.load_file(arquivo.c_str())) return "0385";
  const pugi::xml_node rodape = documento.document_element().child("footer");
  if (!rodape) return "0385";
  const std::string assinatura = Texto(rodape, "signature");
  Identificador = Texto(rodape, "content_id");
  Protocolo = Texto(rodape, "protocol_id");
  const std::string data = Texto(rodape, "protocol_date");
  if (assinatura.empty() || Identificador.empty() || Protocolo.empty()) return "0385";
  // The short date form "dd/mm/yyyy": day, month and year that exist.
  Data = data.size() == 10 && data[2] == '/' && data[5] == '/' ? U::TextoParaData(data, OrdemData::DiaMesAno)
                                                               : DataInvalida;
  if (!(Data > 0) || U::SituacaoData(Data) != SituacaoDataValor::Valida) return "0385";

  std::string conteudo;
  if (!VerificarAssinatura(assinatura, conteudo, pastaConfianca)) return "0491";
  // The footer's values are stored only when the bank signed them.
  if (!ConteudoContem(conteudo, Identificador, Protocolo)) {
    if (!global::PastaPrograma.empty())
      TTratadorExcecao::GravarEntrada(global::PastaPrograma, "Recibo de protocolo recusado: " + arquivo.string(),
                                      "O conteúdo assinado não contém content_id " + Identificador + " e protocol_id " +
                                          Protocolo + ":\n" + conteudo,
                                      "RECIBO");
    return "0491";
  }

  TGuiaEmpresa guias(sessao_);
  guias.IdentificadorArquivo = Identificador;
  if (!guias.CarregarPorArquivo()) return guias.CodigoErro == CodigoErroBanco ? CodigoErroBanco : "0486";
  TProtocolo p(sessao_);
  p.Identificador = Identificador;
  if (!p.CarregarPorIdentificador()) return p.CodigoErro == CodigoErroBanco ? CodigoErroBanco : "0487";
  p.CodigoProtocolo = Protocolo;
  p.DataEnvio = Data;
  return p.Atualizar() ? std::string() : CodigoErroBanco;
}

}  // namespace tuvo
