/*
 * Serves the generated-files control over a session and a messenger. Arquivos, Empresas and
 * Trabalhadores read the register through TProtocolo and sort the rows in memory; they answer
 * nothing on a database error. Salvar and Excluir load a file by its trimmed identifier, ask or
 * choose through the ports, and write inside a TTransacaoNegocio, sending database failures
 * through FalhaBanco. Localizar splits a tagged key, loads files by protocol, inscription or PIS
 * and keeps only the listed kinds. Every message code is the "AE" prefix plus a number, shown
 * through TUtilitarios.
 */
#include "flows/ConsultaArquivosGerados.h"

#include <algorithm>
#include <utility>

#include "base/Texto.h"
#include "domain/TransacaoNegocio.h"
#include "files/ArqRescisorio.h"
#include "flows/RegrasFormulario.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "records/Protocolo.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"

namespace tuvo {

namespace {

using U = TUtilitarios;
namespace P = parametros;

// A NULL column becomes DataNula instead of whatever AsData would read from it.
TDataHora Data(const TCampo& c) { return c.IsNull() ? DataNula : c.AsData(); }

// The value of a number key: its digits, nothing for any other character or
// more digits than a BIGINT column holds.
std::optional<int64_t> NumeroChave(const std::string& valor) {
  // Slashes and dashes are dropped after SemPontos: "123/45-6" becomes "123456". The 18-digit cap
  // keeps every accepted value within int64, whose largest value has 19 digits.
  const std::string digitos = U::SemPontos(valor);
  std::string limpo;
  for (char ch : digitos)
    if (ch != '/' && ch != '-') limpo += ch;
  if (limpo.empty() || limpo.size() > 18 || !U::SoDigitos(limpo)) return std::nullopt;
  return U::TextoParaInt64(limpo);
}

// Key and value of a tagged search result, the value cut at its first blank.
std::pair<std::string, std::string> DividirChave(const std::string& chave) {
  // Example: "PROTOCOLO- 1234 X" gives {"PROTOCOLO", "1234"}: leading blanks are trimmed, then the
  // value is cut at its first blank. A key without "-" is all tag, with an empty value.
  const auto traco = chave.find('-');
  if (traco == std::string::npos) return {chave, {}};
  std::string valor = texto::ApararEsquerda(chave.substr(traco + 1));
  if (const auto espaco = valor.find(' '); espaco != std::string::npos) valor.erase(espaco);
  return {chave.substr(0, traco), valor};
}

// The current entry of the register as the control lists it.
TLinhaArquivoGerado LinhaDe(const TProtocolo& p) {
  // Text columns are trimmed except the identifier and the file name, which are kept as stored.
  TLinhaArquivoGerado a;
  a.Tipo = p.TipoArquivo;
  a.Identificador = p.Identificador;
  a.Descricao = texto::Aparar(p.DescricaoTipo);
  a.DataGeracao = p.DataGeracao;
  a.Nome = p.NomeArquivo;
  a.Protocolo = texto::Aparar(p.CodigoProtocolo);
  a.DataEnvio = p.DataEnvio;
  a.Valido = texto::Aparar(p.Valido);
  a.Atendido = texto::Aparar(p.Atendido);
  return a;
}

}  // namespace

std::string TEmpresaArquivo::InscricaoFormatada() const { return U::FormatarInscricao(TipoInscricao, Inscricao); }

TConsultaArquivosGerados::TConsultaArquivosGerados(TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : sessao_(sessao), mensageiro_(mensageiro) {}

const std::vector<int>& TConsultaArquivosGerados::TiposListados() {
  // Built once on the first call; the same order is passed to CarregarPorTipos.
  static const std::vector<int> tipos = {3, 6, 7, 9};
  return tipos;
}

bool TConsultaArquivosGerados::Listado(int tipo) {
  const auto& t = TiposListados();
  return std::find(t.begin(), t.end(), tipo) != t.end();
}

std::optional<std::vector<TLinhaArquivoGerado>> TConsultaArquivosGerados::Arquivos() {
  TProtocolo protocolo(sessao_);
  std::vector<TLinhaArquivoGerado> arquivos;
  // A false load with an empty CodigoErro means no rows, so it answers an empty list rather than
  // nothing.
  if (!protocolo.CarregarPorTipos(TiposListados())) {
    if (!protocolo.CodigoErro.empty()) return std::nullopt;
    return arquivos;
  }
  for (protocolo.Primeiro(); !protocolo.Fim(); protocolo.Proximo()) {
    arquivos.push_back(LinhaDe(protocolo));
  }
  // The stable sort keeps the load order among files of equal generation date.
  std::stable_sort(arquivos.begin(), arquivos.end(),
                   [](const auto& a, const auto& b) { return a.DataGeracao < b.DataGeracao; });
  return arquivos;
}

std::optional<std::vector<TEmpresaArquivo>> TConsultaArquivosGerados::Empresas(const std::string& identificador) {
  TProtocolo protocolo(sessao_);
  auto r = protocolo.EmpresasEnviadas(identificador);
  if (!r) return std::nullopt;
  std::vector<TEmpresaArquivo> empresas;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    TEmpresaArquivo e;
    e.TipoInscricao = r->Campo("NU_TIPO_INSCRICAO_ENVIO").AsInteger();
    e.Inscricao = r->Campo("NU_INSCRICAO_ENVIO").AsInt64();
    e.RazaoSocial = texto::Aparar(r->Campo("NO_RAZAO_SOCIAL").AsString());
    e.DataProcessamento = Data(r->Campo("DT_PROCESSAMENTO"));
    e.Total = r->Campo("VR_TOTAL_RECOLHIDO").AsFloat();
    e.CodigoBarras = texto::Aparar(r->Campo("CO_BARRAS_ENVIO_EMPRESA").AsString());
    e.DataRecolhimento = Data(r->Campo("DT_RECOLHIMENTO_ENVIO_EMPRESA"));
    empresas.push_back(std::move(e));
  }
  // Ties on type and inscription fall to the razão social; fully equal rows keep the order the
  // query gave.
  std::stable_sort(empresas.begin(), empresas.end(), [](const auto& a, const auto& b) {
    return std::tie(a.TipoInscricao, a.Inscricao, a.RazaoSocial) <
           std::tie(b.TipoInscricao, b.Inscricao, b.RazaoSocial);
  });
  return empresas;
}

std::optional<std::vector<TTrabalhadorArquivo>> TConsultaArquivosGerados::Trabalhadores(
    const std::string& identificador, int64_t inscricao) {
  TProtocolo protocolo(sessao_);
  auto r = protocolo.TrabalhadoresEnviados(identificador, inscricao);
  if (!r) return std::nullopt;
  std::vector<TTrabalhadorArquivo> trabalhadores;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    TTrabalhadorArquivo t;
    t.Pis = r->Campo("NU_PIS_ENVIO").AsInt64();
    t.Nome = texto::Aparar(r->Campo("NO_EMPREGADO").AsString());
    t.Admissao = Data(r->Campo("DT_ADMISSAO_ENVIO"));
    t.Total = r->Campo("VR_TOTAL_RECOLHIDO").AsFloat();
    trabalhadores.push_back(std::move(t));
  }
  std::stable_sort(trabalhadores.begin(), trabalhadores.end(),
                   [](const auto& a, const auto& b) { return std::tie(a.Pis, a.Nome) < std::tie(b.Pis, b.Nome); });
  return trabalhadores;
}

TResultadoFormulario TConsultaArquivosGerados::Salvar(const std::string& identificador, ui::IEscolhaArquivo& escolha,
                                                      std::filesystem::path* nome) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string id = texto::Aparar(identificador);
  TProtocolo protocolo(sessao_);
  protocolo.Identificador = id;
  if (!protocolo.CarregarPorIdentificador()) {
    // An error code marks a database failure; without one the identifier simply names no file
    // ("AE0299").
    if (!protocolo.CodigoErro.empty()) return FalhaBanco(u, Prefixo);
    const std::string codigo = CodigoTela(Prefixo, "0299");
    u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
    return TResultadoFormulario::Recusa(codigo, {});
  }

  // The stored lines, complete ("00" first, "90" last).
  TGuiaEmpresa guia(sessao_);
  std::vector<std::string> linhas;
  {
    auto r = guia.LinhasDoArquivo(id);
    if (!r) return FalhaBanco(u, Prefixo);
    for (r->Primeiro(); !r->Fim(); r->Proximo()) linhas.push_back(r->Campo("DE_LINHA_ARQUIVO").AsString());
  }
  // LinhasCompletas is checked even when rows were read, so a file missing some of its lines is
  // refused with "AE0306".
  if (linhas.empty() || !protocolo.LinhasCompletas(id)) {
    const std::string codigo = CodigoTela(Prefixo, "0306");
    u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Aviso);
    return TResultadoFormulario::Recusa(codigo, {});
  }

  ui::TPedidoArquivo pedido = TArqRescisorio::PedidoDestino();
  const std::filesystem::path anterior(protocolo.NomeArquivo);
  // The dialog is pre-filled with the file name last stored for this file; an empty name keeps the
  // default from PedidoDestino.
  if (!anterior.filename().empty()) pedido.nome = anterior.filename().string();
  const auto destino = escolha.Escolher(pedido);
  // A cancelled choice answers NaoConfirmado before any transaction opens.
  if (!destino) return {DesfechoFormulario::NaoConfirmado, {}, {}, 0, {}};

  try {
    TTransacaoNegocio transacao(sessao_);
    guia.IdentificadorArquivo = id;
    // A file with no guide writes with DataNula as its payment date; a load that failed instead
    // leaves CodigoErro set and is thrown.
    const TDataHora pagamento = guia.CarregarPorArquivo() ? guia.DataRecolhimento : DataNula;
    if (!guia.CodigoErro.empty()) throw EBancoDados("Falha ao ler as guias do arquivo");
    TArqRescisorio arquivo(sessao_);
    arquivo.Destino = *destino;
    // The lines are moved into the writer and not used again; on refusal the transaction is undone
    // before any message.
    if (!arquivo.GravarArquivo(std::move(linhas), id, true, pagamento)) {
      transacao.Desfazer();
      // An empty code or "0144" is reported as a database failure; any other code is shown as "AE"
      // plus that code.
      if (arquivo.CodigoErro.empty() || arquivo.CodigoErro == "0144") return FalhaBanco(u, Prefixo);
      const std::string codigo = CodigoTela(Prefixo, arquivo.CodigoErro);
      u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Erro);
      return TResultadoFormulario::Recusa(codigo, {});
    }
    // The record takes the chosen full path, inside the same transaction as the write.
    sessao_.ExecutarParametros("UPDATE ZQMTBG13_ARQUIVO SET NM_ARQUIVO = ? WHERE NU_IDENTIFICADOR_ARQUIVO = ?",
                               {P::Texto(destino->string()), P::Texto(id)});
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return FalhaBanco(u, Prefixo);
  }
  // `nome` is set only after the commit succeeded.
  if (nome) *nome = *destino;
  const std::string codigo = CodigoTela(Prefixo, "0485");
  u.ExibirMensagem(codigo, ui::TipoMensagem::Informacao, 0, {}, ui::BotaoOK, {"salvo"}, ui::BotoesOK);
  return {DesfechoFormulario::Feito, codigo, {}, 0, {}};
}

TResultadoFormulario TConsultaArquivosGerados::Excluir(const std::string& identificador) {
  TUtilitarios u(sessao_, mensageiro_);
  TProtocolo protocolo(sessao_);
  protocolo.Identificador = texto::Aparar(identificador);
  if (!protocolo.CarregarPorIdentificador()) {
    if (!protocolo.CodigoErro.empty()) return FalhaBanco(u, Prefixo);
    const std::string codigo = CodigoTela(Prefixo, "0092");
    u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
    return TResultadoFormulario::Recusa(codigo, {});
  }
  const std::string pergunta = CodigoTela(Prefixo, "0036");
  // The question defaults to No; declining answers NaoConfirmado with the question's code.
  if (!Confirmar(u, pergunta, ui::BotaoNao)) return {DesfechoFormulario::NaoConfirmado, pergunta, {}, 0, {}};

  bool excluido = false;
  try {
    TTransacaoNegocio transacao(sessao_);
    TGuiaEmpresa guias(sessao_);
    // The && short-circuits, so the record is not deleted when deleting the guides failed, and the
    // whole transaction is then undone.
    excluido = guias.ExcluirPorArquivo(protocolo.Identificador) && protocolo.Excluir();
    if (excluido)
      transacao.Confirmar();
    else
      transacao.Desfazer();
  } catch (const EBancoDados&) {
    // A thrown database error ends the same way as a refused deletion: "AE0258" with the
    // FalhaBanco outcome.
    excluido = false;
  }
  if (!excluido) {
    const std::string codigo = CodigoTela(Prefixo, "0258");
    u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Erro);
    return {DesfechoFormulario::FalhaBanco, codigo, {}, 0, {}};
  }
  const std::string codigo = CodigoTela(Prefixo, "0068");
  u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
  return {DesfechoFormulario::Feito, codigo, {}, 0, {}};
}

bool TConsultaArquivosGerados::ChaveDeArquivo(const std::string& chave) {
  // Only the tag is tested; a NOME or RAZAO key is left to the screen's own lists.
  const std::string k = DividirChave(chave).first;
  return k == "PROTOCOLO" || k == "INSCRICAO" || k == "PIS/PASEP";
}

TConsultaArquivosGerados::TBusca TConsultaArquivosGerados::Localizar(const std::string& chave) {
  TBusca busca;
  const auto [k, valor] = DividirChave(chave);
  // Such a key answers an empty search with no code and shows no message.
  if (!ChaveDeArquivo(chave)) return busca;

  TProtocolo protocolo(sessao_);
  bool carregado = false;
  if (k == "PROTOCOLO") {
    // An empty protocol value loads nothing and ends in "AE0092".
    carregado = !valor.empty() && protocolo.CarregarPorProtocolo(valor);
  } else if (const auto numero = NumeroChave(valor)) {
    carregado = k == "INSCRICAO" ? protocolo.CarregarPorEmpresaEnviada(*numero)
                                 : protocolo.CarregarPorEmpregadoEnviado(*numero);
  }
  bool outrosTipos = false;
  if (carregado) {
    for (protocolo.Primeiro(); !protocolo.Fim(); protocolo.Proximo()) {
      // Unlisted kinds are skipped but remembered, so that the message can say files exist only of
      // other kinds.
      if (!Listado(protocolo.TipoArquivo)) {
        outrosTipos = true;
        continue;
      }
      busca.arquivos.push_back(LinhaDe(protocolo));
    }
  }
  if (busca.arquivos.empty()) {
    // "AE0348" when only files of other kinds matched, "AE0092" when nothing matched at all.
    busca.codigo = CodigoTela(Prefixo, outrosTipos ? "0348" : "0092");
    TUtilitarios(sessao_, mensageiro_).ExibirMensagemSimples(busca.codigo, ui::TipoMensagem::Informacao);
  }
  return busca;
}

}  // namespace tuvo
