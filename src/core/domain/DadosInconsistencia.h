// What one inconsistency carries besides its file kind: the message number, the
// line and record it was found on, the field content, and the keys naming the
// responsible, the employer and the worker. Every kind of inconsistency (file
// imports, the closing's validation and calculation) is recorded from one of
// these by TInconsistencia::Gravar, so every row names its link the same way.
#pragma once

#include <string>

#include "domain/ChaveVinculo.h"
#include "domain/RegRegistro.h"

namespace tuvo {

class TEstabelecimento;

struct TDadosInconsistencia {
  int numeroMensagem = 0;
  int linha = 0;  // 1-based; 0 when the failure concerns no line
  std::string tipoRegistro;
  std::string conteudo;
  std::string tipoInscricaoResponsavel;
  std::string inscricaoResponsavel;
  std::string razaoSocialResponsavel;
  std::string tipoInscricaoEmpresa;
  std::string inscricaoEmpresa;
  std::string razaoSocialEmpresa;
  std::string pis;
  std::string dataAdmissao;  // DDMMYYYY
  std::string categoria;
  std::string nomeTrabalhador;

  // A link's failure (no line, record or content): the number of the message
  // code ("0372", "FE0372"), the responsible and the link.
  static TDadosInconsistencia DoVinculo(const std::string& codigo, const TEstabelecimento& responsavel,
                                        const TChaveVinculo& chave, const std::string& razaoSocialEmpresa,
                                        const std::string& nomeTrabalhador);
  // The catalogue number of a message code: the value of its last four
  // characters ("FE0372" and "0372" give 372); 0 when they are not digits.
  static int NumeroDoCodigo(const std::string& codigo);

  // The responsible's key values as the link rows give them: its inscription
  // type and number and name; all blank when none is registered.
  void DefinirResponsavel(const TEstabelecimento& responsavel);
  void DefinirResponsavel(const std::string& tipo, const std::string& inscricao, const std::string& razaoSocial);
  // The link's key in the one form every row uses: inscription type, the
  // inscription in 14 digits, the PIS in 11, the category in 2 and the admission
  // as DDMMYYYY (a part that is zero, or an absent date, stays blank); with the
  // employer's and the worker's names.
  void DefinirVinculo(const TChaveVinculo& chave, const std::string& razaoSocialEmpresa,
                      const std::string& nomeTrabalhador);

  // From the key records of a file, as read.
  // The responsible's three key values from the key record of the header line.
  void DefinirResponsavel(const TRegRegistro& cabecalho);
  // The employer's three key values from a line's key record.
  void DefinirEmpresa(const TRegRegistro& registro);
  // The worker's four key values (PIS, admission date, category, name).
  void DefinirTrabalhador(const TRegRegistro& registro);
};

}  // namespace tuvo
