/*
 * Builds the three kinds of scope and answers, for each kind, whether a link lies inside it and
 * which SQL condition narrows a query to it.
 */
#include "domain/EscopoVinculos.h"

namespace tuvo {

TEscopoVinculos TEscopoVinculos::Empresa(int tipoInscricao, int64_t inscricao) {
  TEscopoVinculos e;
  e.tipo = Tipo::Empresa;
  e.chave = TChaveVinculo::Empresa(tipoInscricao, inscricao);
  return e;
}

TEscopoVinculos TEscopoVinculos::Vinculo(const TChaveVinculo& chave) {
  TEscopoVinculos e;
  e.tipo = Tipo::Vinculo;
  e.chave = chave;
  return e;
}

bool TEscopoVinculos::Contem(const TChaveVinculo& v) const {
  switch (tipo) {
    case Tipo::Todos:
      return true;
    case Tipo::Empresa:
      return v.MesmaEmpresa(chave);
    case Tipo::Vinculo:
      return v == chave;
  }
  // Reached only if tipo holds a value outside the three enumerators; such a scope contains
  // nothing.
  return false;
}

std::string TEscopoVinculos::Condicao(const std::string& p) const {
  switch (tipo) {
    case Tipo::Todos:
      return {};
    case Tipo::Empresa:
      // The condition starts with " AND " so callers append it to a query that already has a
      // WHERE.
      return " AND " + chave.CondicaoEmpresa(p);
    case Tipo::Vinculo:
      return " AND " + chave.Condicao(p);
  }
  return {};
}

}  // namespace tuvo
