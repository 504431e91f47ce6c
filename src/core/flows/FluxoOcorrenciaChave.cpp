/*
 * Reads the imported occurrence records level by level into plain structs and runs the deletes
 * behind the ZU-prefixed confirmation. Each load walks a record class's cursor with Primeiro, Fim
 * and Proximo, trimming the text fields as it copies them. Both deletes share the Excluir
 * template: it asks the confirmation, runs the given action inside a TTransacaoNegocio, and turns
 * an EBancoDados into a FalhaBanco result with its error message.
 */
#include "flows/FluxoOcorrenciaChave.h"

#include <algorithm>

#include "base/Texto.h"
#include "domain/TransacaoNegocio.h"
#include "flows/RegrasFormulario.h"
#include "persistence/EBancoDados.h"
#include "persistence/Utilitarios.h"
#include "records/EmpregadoHmlgo.h"
#include "records/EmpresaHmlgo.h"
#include "records/ResponsavelHmlgo.h"
#include "ui/Mensageiro.h"

namespace tuvo {

using U = TUtilitarios;

std::string TResponsavelOcorrencia::InscricaoTexto() const { return U::FormatarInscricao(tipoInscricao, inscricao); }

std::string TResponsavelOcorrencia::NomeSituacao() const {
  const std::string s = texto::Aparar(situacao);
  if (s == "1") return "Acatado";
  if (s == "2") return "Rejeitado";
  // Any trimmed value other than "1" or "2", empty included, is shown as "Sem Procuração".
  return "Sem Procuração";
}

std::string TEmpresaOcorrencia::InscricaoTexto() const { return U::FormatarInscricao(tipoInscricao, inscricao); }

TFluxoOcorrenciaChave::TFluxoOcorrenciaChave(TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : sessao_(sessao), mensageiro_(mensageiro) {}

std::vector<TResponsavelOcorrencia> TFluxoOcorrenciaChave::Responsaveis() {
  TResponsavelHmlgo r(sessao_);
  r.CarregaRelacionados = false;
  r.CarregarTodos();
  std::vector<TResponsavelOcorrencia> lista;
  for (r.Primeiro(); !r.Fim(); r.Proximo())
    lista.push_back({texto::Aparar(r.Identificador), r.TipoInscricao, r.Inscricao, texto::Aparar(r.RazaoSocial),
                     r.DataRetorno, texto::Aparar(r.Estado)});
  // Ordered by reception date, then shorter identifiers before longer ones, then text order; for
  // digit-only identifiers this is numeric order, e.g. "9" before "10". stable_sort keeps full
  // ties in load order.
  std::stable_sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) {
    if (a.recebimento != b.recebimento) return a.recebimento < b.recebimento;
    if (a.identificador.size() != b.identificador.size()) return a.identificador.size() < b.identificador.size();
    return a.identificador < b.identificador;
  });
  return lista;
}

std::vector<TEmpresaOcorrencia> TFluxoOcorrenciaChave::Empresas(const std::string& identificador) {
  TEmpresaHmlgo e(sessao_);
  e.CarregaRelacionados = false;
  e.CarregarPorIdentificador(identificador);
  std::vector<TEmpresaOcorrencia> lista;
  for (e.Primeiro(); !e.Fim(); e.Proximo())
    lista.push_back({texto::Aparar(e.Identificador), e.LinhaEmpresa, e.TipoInscricao, e.Inscricao,
                     texto::Aparar(e.RazaoSocial), e.IdentificadorGuia});
  return lista;
}

std::vector<TTrabalhadorOcorrencia> TFluxoOcorrenciaChave::Trabalhadores(const std::string& identificador,
                                                                         int linhaEmpresa) {
  TEmpregadoHmlgo t(sessao_);
  t.CarregarPorEmpresa(identificador, linhaEmpresa);
  std::vector<TTrabalhadorOcorrencia> lista;
  for (t.Primeiro(); !t.Fim(); t.Proximo())
    lista.push_back({t.LinhaEmpregado, t.Pis, texto::Aparar(t.Nome), t.DataAdmissao, t.Categoria});
  return lista;
}

std::optional<TLocalOcorrencia> TFluxoOcorrenciaChave::LocalizarPis(const std::string& pisDigitado) {
  const std::string digitos = U::ApenasDigitos(pisDigitado);
  // Rejects an empty text, more than 11 digits, and any text whose DigitosCampo result for width
  // 11 differs from its bare digits.
  if (digitos.empty() || digitos.size() > 11 || DigitosCampo(pisDigitado, 11) != digitos) return std::nullopt;
  TEmpregadoHmlgo t(sessao_);
  if (!t.CarregarPorPis(digitos)) {
    // A failed load that set an error code is a database failure and is raised; without a code it
    // only means no record, answered nullopt.
    if (!t.CodigoErro.empty()) throw EBancoDados("Falha ao procurar o PIS nas ocorrências");
    return std::nullopt;
  }
  return TLocalOcorrencia{texto::Aparar(t.Identificador), t.LinhaEmpresa, t.LinhaEmpregado};
}

template <class Acao>
TResultadoExclusaoOcorrencia TFluxoOcorrenciaChave::Excluir(Acao&& acao) {
  TUtilitarios u(sessao_, mensageiro_);
  TResultadoExclusaoOcorrencia r;
  // r.codigo starts as the confirmation code, so a declined question returns NaoConfirmado with
  // "ZU0036" as the code shown last.
  r.codigo = CodigoTela(Prefixo, "0036");
  if (!Confirmar(u, r.codigo, ui::BotaoNao)) return r;
  try {
    TTransacaoNegocio transacao(sessao_);
    r.excluidos = acao();
    // Confirmar runs only after the action returns; an EBancoDados from the action or the commit
    // skips it and is caught below.
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    r.desfecho = DesfechoExclusaoOcorrencia::FalhaBanco;
    r.codigo = CodigoTela(Prefixo, "0144");
    u.ExibirMensagemSimples(r.codigo, ui::TipoMensagem::Erro);
    // The count is reset so a failure never reports deletes.
    r.excluidos = 0;
    return r;
  }
  r.desfecho = DesfechoExclusaoOcorrencia::Feito;
  return r;
}

TResultadoExclusaoOcorrencia TFluxoOcorrenciaChave::ExcluirArquivos(const std::vector<std::string>& identificadores) {
  return Excluir([&] {
    int n = 0;
    TResponsavelHmlgo r(sessao_);
    for (const auto& id : identificadores)
      if (!texto::Aparar(id).empty()) n += r.Excluir(id) ? 1 : 0;
    return n;
  });
}

TResultadoExclusaoOcorrencia TFluxoOcorrenciaChave::ExcluirEmpresas(const std::string& identificador,
                                                                    const std::vector<int>& linhas, bool todas) {
  return Excluir([&] {
    // With todas the line list is ignored; the whole file is deleted through its responsible
    // record and counts as 1.
    if (todas) return TResponsavelHmlgo(sessao_).Excluir(identificador) ? 1 : 0;
    int n = 0;
    TEmpresaHmlgo e(sessao_);
    e.Identificador = identificador;
    // Every line is deleted through one object whose Identificador is the file's, each true result
    // adding 1.
    for (int linha : linhas) n += e.ExcluirLinha(linha) ? 1 : 0;
    return n;
  });
}

}  // namespace tuvo
