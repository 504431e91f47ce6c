/*
 * Builds the text fields of an inconsistency record from two kinds of source. From the domain
 * objects (an establishment and a link key), numbers are turned into text and zero parts are left
 * blank. From an imported file's key records, the texts are copied as read. DoVinculo chains the
 * message number, the responsible and the link, and leaves the line, the record type and the
 * content empty.
 */
#include "domain/DadosInconsistencia.h"

#include "domain/Estabelecimento.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

int TDadosInconsistencia::NumeroDoCodigo(const std::string& codigo) {
  // Only the last four characters count, so any prefix is dropped: "FE0372" gives "0372" and so
  // 372. A code of four characters or fewer is converted whole.
  return U::TextoParaInteiro(codigo.size() > 4 ? codigo.substr(codigo.size() - 4) : codigo);
}

TDadosInconsistencia TDadosInconsistencia::DoVinculo(const std::string& codigo, const TEstabelecimento& responsavel,
                                                     const TChaveVinculo& chave, const std::string& razaoSocialEmpresa,
                                                     const std::string& nomeTrabalhador) {
  TDadosInconsistencia d;
  d.numeroMensagem = NumeroDoCodigo(codigo);
  d.DefinirResponsavel(responsavel);
  d.DefinirVinculo(chave, razaoSocialEmpresa, nomeTrabalhador);
  return d;
}

void TDadosInconsistencia::DefinirResponsavel(const TEstabelecimento& r) {
  // An establishment counts as registered when it has a stored row or a nonzero inscription type.
  // Otherwise only the type goes blank; the inscription and the name are passed on as they stand.
  const bool registrado = r.TemRegistro() || r.TipoInscricao != 0;
  DefinirResponsavel(registrado ? std::to_string(r.TipoInscricao) : std::string(), r.Inscricao, r.RazaoSocial);
}

void TDadosInconsistencia::DefinirResponsavel(const std::string& tipo, const std::string& inscricao,
                                              const std::string& razaoSocial) {
  tipoInscricaoResponsavel = tipo;
  inscricaoResponsavel = inscricao;
  razaoSocialResponsavel = razaoSocial;
}

void TDadosInconsistencia::DefinirVinculo(const TChaveVinculo& c, const std::string& razaoSocialEmpresa_,
                                          const std::string& nomeTrabalhador_) {
  // Zero numbers become blank text rather than "0", so an absent key part shows as empty; the
  // inscription and the PIS follow the same rule.
  tipoInscricaoEmpresa = c.TipoInscricao ? std::to_string(c.TipoInscricao) : std::string();
  inscricaoEmpresa = c.Inscricao ? c.InscricaoTexto() : std::string();
  razaoSocialEmpresa = razaoSocialEmpresa_;
  pis = c.Pis ? c.PisTexto() : std::string();
  dataAdmissao = c.AdmissaoTexto();
  // As stored, also 0 ("00"): a link always has its category, and the one the
  // inconsistency is about is often the wrong one.
  categoria = c.CategoriaTexto();
  nomeTrabalhador = nomeTrabalhador_;
}

void TDadosInconsistencia::DefinirResponsavel(const TRegRegistro& cabecalho) {
  // The values are copied as the file gave them, with no reformatting, so the row shows what the
  // line held.
  tipoInscricaoResponsavel = cabecalho[RegTipoInscricao];
  inscricaoResponsavel = cabecalho[RegInscricao];
  razaoSocialResponsavel = cabecalho[RegNome];
}

void TDadosInconsistencia::DefinirEmpresa(const TRegRegistro& registro) {
  tipoInscricaoEmpresa = registro[RegTipoInscricao];
  inscricaoEmpresa = registro[RegInscricao];
  razaoSocialEmpresa = registro[RegNome];
}

void TDadosInconsistencia::DefinirTrabalhador(const TRegRegistro& registro) {
  pis = registro[RegPis];
  dataAdmissao = registro[RegDataAdmissao];
  categoria = registro[RegCategoria];
  nomeTrabalhador = registro[RegNomeTrabalhador];
}

}  // namespace tuvo
