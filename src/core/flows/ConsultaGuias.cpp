/*
 * Builds and runs the SQL of the guide consultation over ZQMTBG08_GUIA_TOTALIZADORA (one row per
 * employer guide) and ZQMTBG09_GUIA_INDIVIDUAL (its worker rows). CondicaoModo turns the mode,
 * file identifier and protocol flag into one WHERE condition, which Guias and GuiasComPis share so
 * that both select the same set of guides. AguardamProtocolo counts the unprocessed guides that
 * the protocol rule leaves out. Excluir checks every guide, asks the user, then deletes the guides
 * and reopens links in one TTransacaoNegocio, and changes the tree only after the commit. The read
 * methods turn EBancoDados into nullopt, an empty list or false.
 */
#include "flows/ConsultaGuias.h"

#include <algorithm>
#include <utility>

#include "base/Texto.h"
#include "domain/ChaveVinculo.h"
#include "domain/Empresa.h"
#include "domain/TransacaoNegocio.h"
#include "flows/RegrasFormulario.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "tree/Arvore.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// A file of the guide whose protocol the bank returned.
constexpr const char* kArquivoReconhecido =
    "EXISTS (SELECT 1 FROM ZQMTBG13_ARQUIVO ARQ WHERE ARQ.NU_IDENTIFICADOR_ARQUIVO = TOT.NU_IDENTIFICADOR_ARQUIVO "
    "AND ARQ.CO_PROTOCOLO IS NOT NULL AND ARQ.CO_PROTOCOLO <> '')";

// The condition on TOT (ZQMTBG08_GUIA_TOTALIZADORA) that selects the guides of
// the mode. Expressed as one condition, so that a guide both acknowledged and
// processed is one row.
std::string CondicaoModo(ModoConsultaGuias modo, const std::string& identificador, bool protocolo) {
  // The result is always a complete boolean expression, so callers can append it after WHERE or
  // after AND. The identifier clause is added with AND, so the mode part must never be empty.
  std::string c;
  switch (modo) {
    case ModoConsultaGuias::Processadas:
      c = "TOT.DT_PROCESSAMENTO IS NOT NULL";
      break;
    case ModoConsultaGuias::Informativas:
      c = "TOT.DT_PROCESSAMENTO IS NULL";
      // The protocol rule only narrows unprocessed guides. Processed guides are listed whether or
      // not their file has a protocol.
      if (protocolo) c += std::string(" AND ") + kArquivoReconhecido;
      break;
    case ModoConsultaGuias::Todas:
      // Without the protocol flag, Todas has no restriction. "1 = 1" keeps the expression valid
      // for the " AND ..." that may follow.
      c = protocolo ? std::string("(TOT.DT_PROCESSAMENTO IS NOT NULL OR ") + kArquivoReconhecido + ")" : "1 = 1";
      break;
  }
  // A blank or all-space identifier adds no file filter. A non-blank one is trimmed and then
  // quoted through SQLTexto.
  const std::string arquivo = texto::Aparar(identificador);
  if (!arquivo.empty()) c += " AND TOT.NU_IDENTIFICADOR_ARQUIVO = " + U::SQLTexto(arquivo);
  return c;
}

// The sum of the twenty computed amounts of a worker row, NULL as 0.
std::string SomaParcelas() {
  // Each of the four parcels adds four prefixed columns plus one VR_MULTA_CNTRO_ column, so the
  // sum has 4 × 5 = 20 terms. For i = 0 the terms run from
  // COALESCE(IND.VR_DEPOSITO_ANTERIOR_RESCISAO, 0) to COALESCE(IND.VR_MULTA_CNTRO_ANTERIOR_RSCSO,
  // 0).
  static const char* const kParcelas[] = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
  // Same order as kParcelas. Only the first parcel's column name differs here, so both arrays are
  // indexed by the same i.
  static const char* const kContribuicaoMulta[] = {"ANTERIOR_RSCSO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
  std::string soma;
  for (size_t i = 0; i < 4; ++i) {
    const std::string p = kParcelas[i];
    for (const char* prefixo : {"VR_DEPOSITO_", "VR_JAM_", "VR_MULTA_", "VR_CNTRO_"})
      soma += (soma.empty() ? "" : " + ") + std::string("COALESCE(IND.") + prefixo + p + ", 0)";
    soma += std::string(" + COALESCE(IND.VR_MULTA_CNTRO_") + kContribuicaoMulta[i] + ", 0)";
  }
  return soma;
}

// The digits of a typed PIS; nothing when it holds anything but digits, the
// mask's characters and blanks, or too many digits for the column.
std::optional<int64_t> PisDigitado(const std::string& texto) {
  // "123.45678.90-1" gives "12345678901". "123A" gives nullopt because 'A' is neither a digit nor
  // a mask character.
  std::string digitos;
  for (char ch : texto) {
    if (ch >= '0' && ch <= '9')
      digitos += ch;
    else if (ch != '.' && ch != '-' && ch != '/' && ch != ' ')
      return std::nullopt;
  }
  // Text with no digits, such as "..-", is refused. The 18-digit cap keeps the value below the
  // int64 maximum of 19 digits.
  if (digitos.empty() || digitos.size() > 18) return std::nullopt;
  return U::TextoParaInt64(digitos);
}

}  // namespace

std::string TGuiaConsultada::InscricaoFormatada() const { return U::FormatarInscricao(TipoInscricao, Inscricao); }

TConsultaGuias::TConsultaGuias(TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : sessao_(sessao), mensageiro_(mensageiro) {}

std::string TConsultaGuias::TextoModo(ModoConsultaGuias modo) {
  switch (modo) {
    case ModoConsultaGuias::Processadas:
      return "Processadas";
    case ModoConsultaGuias::Informativas:
      return "Informativas";
    case ModoConsultaGuias::Todas:
      break;
  }
  // Todas has no text, so the screens receive an empty string.
  return {};
}

std::string TConsultaGuias::SufixoTitulo(ModoConsultaGuias modo) {
  switch (modo) {
    case ModoConsultaGuias::Processadas:
      return " - Guias Processadas ";
    case ModoConsultaGuias::Informativas:
      return " - Guias Validadas ";
    case ModoConsultaGuias::Todas:
      break;
  }
  // Todas adds nothing to the window caption.
  return {};
}

std::optional<std::vector<TGuiaConsultada>> TConsultaGuias::Guias(ModoConsultaGuias modo,
                                                                  const std::string& identificador, bool protocolo) {
  try {
    // Each TOT row is one guide, so the list never repeats a bar code. The bar code is last in the
    // ORDER BY so that ties between guides of one employer still sort in a stable order.
    auto r = sessao_.AbrirConsulta(
        "SELECT TOT.CO_BARRAS, TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, TOT.NO_RAZAO_SOCIAL, "
        "TOT.DT_QUITACAO, TOT.DT_RECOLHIMENTO, TOT.VR_TOTAL_RECOLHIDO AS VALOR_TOTAL FROM "
        "ZQMTBG08_GUIA_TOTALIZADORA TOT WHERE " +
        CondicaoModo(modo, identificador, protocolo) +
        " ORDER BY TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, TOT.NO_RAZAO_SOCIAL, TOT.CO_BARRAS");
    std::vector<TGuiaConsultada> guias;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
      TGuiaConsultada g;
      g.CodigoBarras = texto::Aparar(r->Campo("CO_BARRAS").AsString());
      g.TipoInscricao = r->Campo("NU_TIPO_INSCRICAO_GUIA").AsInteger();
      g.Inscricao = r->Campo("NU_INSCRICAO_GUIA").AsInt64();
      g.RazaoSocial = texto::Aparar(r->Campo("NO_RAZAO_SOCIAL").AsString());
      // Only the presence of a payment date matters here. The date itself is not kept.
      g.Quitada = !r->Campo("DT_QUITACAO").IsNull();
      // IsNull is checked first, so a missing date becomes DataNula rather than whatever AsData
      // would return for NULL.
      g.Vencimento = r->Campo("DT_RECOLHIMENTO").IsNull() ? DataNula : r->Campo("DT_RECOLHIMENTO").AsData();
      g.Total = r->Campo("VALOR_TOTAL").AsFloat();
      guias.push_back(std::move(g));
    }
    return guias;
  } catch (const EBancoDados&) {
    // A failure while opening the query or while stepping through its rows gives nullopt. A guide
    // with no rows gives an empty vector, so callers can tell the two apart.
    return std::nullopt;
  }
}

std::optional<std::vector<TLinhaTrabalhadorGuia>> TConsultaGuias::Trabalhadores(const std::string& codigoBarras) {
  try {
    // Several ZQMTBG09 rows of the same worker on this guide are collapsed by the GROUP BY, and
    // SUM adds up their 20-term totals. Each COALESCE keeps a NULL column from turning the whole
    // sum into NULL.
    auto r = sessao_.AbrirConsulta(
        "SELECT IND.NU_PIS_GUIA, IND.NO_EMPREGADO, IND.DT_ADMISSAO_GUIA, IND.NU_CATEGORIA_GUIA, IND.CO_BARRAS, "
        "SUM(" +
        SomaParcelas() + ") AS VALOR_TOTAL FROM ZQMTBG09_GUIA_INDIVIDUAL IND WHERE IND.CO_BARRAS = " +
        U::SQLTexto(texto::Aparar(codigoBarras)) +
        " GROUP BY IND.NU_PIS_GUIA, IND.NO_EMPREGADO, IND.DT_ADMISSAO_GUIA, IND.NU_CATEGORIA_GUIA, IND.CO_BARRAS "
        "ORDER BY IND.NO_EMPREGADO, IND.NU_PIS_GUIA");
    std::vector<TLinhaTrabalhadorGuia> trabalhadores;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
      TLinhaTrabalhadorGuia t;
      t.Pis = r->Campo("NU_PIS_GUIA").AsInt64();
      t.Nome = texto::Aparar(r->Campo("NO_EMPREGADO").AsString());
      t.Admissao = r->Campo("DT_ADMISSAO_GUIA").IsNull() ? DataNula : r->Campo("DT_ADMISSAO_GUIA").AsData();
      t.Categoria = r->Campo("NU_CATEGORIA_GUIA").AsInteger();
      t.CodigoBarras = texto::Aparar(r->Campo("CO_BARRAS").AsString());
      t.Total = r->Campo("VALOR_TOTAL").AsFloat();
      trabalhadores.push_back(std::move(t));
    }
    return trabalhadores;
  } catch (const EBancoDados&) {
    return std::nullopt;
  }
}

std::vector<std::string> TConsultaGuias::GuiasComPis(ModoConsultaGuias modo, const std::string& pis, bool protocolo) {
  // An unusable PIS returns an empty list without touching the database.
  const auto numero = PisDigitado(pis);
  if (!numero) return {};
  std::vector<std::string> codigos;
  try {
    auto r = sessao_.AbrirConsulta(
        "SELECT DISTINCT TOT.CO_BARRAS FROM ZQMTBG08_GUIA_TOTALIZADORA TOT JOIN ZQMTBG09_GUIA_INDIVIDUAL IND ON "
        "IND.CO_BARRAS = TOT.CO_BARRAS WHERE IND.NU_PIS_GUIA = " +
        std::to_string(*numero) + " AND " + CondicaoModo(modo, {}, protocolo) + " ORDER BY TOT.CO_BARRAS");
    for (r->Primeiro(); !r->Fim(); r->Proximo()) codigos.push_back(texto::Aparar(r->Campo("CO_BARRAS").AsString()));
  } catch (const EBancoDados&) {
    // A database error gives the same empty list as "no guide found".
    return {};
  }
  return codigos;
}

bool TConsultaGuias::AguardamProtocolo(ModoConsultaGuias modo) {
  // Processed guides never depend on a protocol, so the answer is known without a query.
  if (modo == ModoConsultaGuias::Processadas) return false;
  try {
    // Informativas and Todas both run the same count: unprocessed guides whose file has no
    // non-empty protocol. COUNT(*) always returns one row, so the field is read without stepping.
    auto r = sessao_.AbrirConsulta(
        std::string("SELECT COUNT(*) AS N FROM ZQMTBG08_GUIA_TOTALIZADORA TOT WHERE TOT.DT_PROCESSAMENTO IS NULL AND "
                    "NOT ") +
        kArquivoReconhecido);
    return r->Campo("N").AsInteger() > 0;
  } catch (const EBancoDados&) {
    return false;
  }
}

TResultadoFormulario TConsultaGuias::Excluir(const std::vector<std::string>& codigos, TArvore* arvore,
                                             IVisaoArvore* visao) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string naoEncontrada = CodigoTela(Prefixo, "0092");
  // An empty selection is refused with the not-found code, without showing a message.
  if (codigos.empty()) return TResultadoFormulario::Recusa(naoEncontrada, {});

  // Every guide must exist before anything is asked.
  std::vector<std::pair<int, int64_t>> empresas;
  // This first pass only reads, so a missing bar code stops everything before the question and
  // before any change. A failed load reports through FalhaBanco instead.
  for (const auto& codigo : codigos) {
    TGuiaEmpresa guia(sessao_);
    guia.CodigoBarras = texto::Aparar(codigo);
    if (!guia.CarregarPorCodigoBarras()) return FalhaBanco(u, Prefixo);
    if (!guia.TemRegistro()) {
      u.ExibirMensagemSimples(naoEncontrada, ui::TipoMensagem::Informacao);
      return TResultadoFormulario::Recusa(naoEncontrada, {});
    }
    const std::pair<int, int64_t> empresa{guia.Empresa().TipoInscricao, U::TextoParaInt64(guia.Empresa().Inscricao)};
    // Keeps each employer (inscription type and inscription) once, in first-seen order. Two guides
    // of one employer lead to a single reopen pass.
    if (std::find(empresas.begin(), empresas.end(), empresa) == empresas.end()) empresas.push_back(empresa);
  }

  const std::string pergunta = CodigoTela(Prefixo, "0430");
  // A No, or the default answer, leaves the database untouched.
  if (!Confirmar(u, pergunta, ui::BotaoNao)) return {DesfechoFormulario::NaoConfirmado, pergunta, {}, 0, {}};

  std::vector<TChaveVinculo> reabertos;
  try {
    // A throw from here on skips transacao.Confirmar() and ends in FalhaBanco, so the deletes and
    // the link updates are never confirmed separately.
    TTransacaoNegocio transacao(sessao_);
    for (const auto& codigo : codigos) {
      TGuiaEmpresa guia(sessao_);
      guia.CodigoBarras = texto::Aparar(codigo);
      // A false return from the delete is turned into EBancoDados so that it leaves through the
      // same path as other database errors.
      if (!guia.ExcluirPorCodigoBarras()) throw EBancoDados("Falha ao excluir a guia " + guia.CodigoBarras);
    }
    // A link in state 3 whose employer has no worker row of it left on any guide.
    const std::string semGuia =
        " AND VINC.IC_ESTADO_MOVIMENTO = 3 AND NOT EXISTS (SELECT 1 FROM ZQMTBG09_GUIA_INDIVIDUAL IND JOIN "
        "ZQMTBG08_GUIA_TOTALIZADORA TOT ON TOT.CO_BARRAS = IND.CO_BARRAS WHERE TOT.NU_TIPO_INSCRICAO_GUIA = "
        "VINC.NU_TIPO_INSO_EMPRA AND TOT.NU_INSCRICAO_GUIA = VINC.NU_INSCRICAO AND IND.NU_PIS_GUIA = VINC.NU_PIS "
        "AND IND.NU_CATEGORIA_GUIA = VINC.NU_CATEGORIA AND IND.DT_ADMISSAO_GUIA IS NOT DISTINCT FROM "
        "VINC.DT_ADMISSAO_VINCULO)";
    // The SELECT must run before the UPDATE. Once a link is set to 2 it no longer matches the
    // state-3 condition, and its key would be lost for the tree marking.
    for (const auto& [tipo, inscricao] : empresas) {
      const std::string condicao = TChaveVinculo::CondicaoEmpresa(tipo, inscricao, "VINC.") + semGuia;
      auto r = sessao_.AbrirConsulta(
          "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
          "VINC.DT_ADMISSAO_VINCULO FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC WHERE " +
          condicao);
      for (r->Primeiro(); !r->Fim(); r->Proximo()) reabertos.push_back(TChaveVinculo::DaLinha(*r));
      // The UPDATE reuses the exact condition of the SELECT, so it changes the same links whose
      // keys were just collected.
      if (!r->Vazio())
        sessao_.ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO VINC SET VINC.IC_ESTADO_MOVIMENTO = 2 WHERE " +
                            condicao);
    }
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return FalhaBanco(u, Prefixo);
  }

  // The tree after the commit.
  if (arvore && visao && !reabertos.empty()) {
    // The tree is touched only when a tree and a view were given and at least one link was
    // reopened. Links or employers with no node in the tree are skipped.
    TArvore::TMarcacao m;
    for (const auto& chave : reabertos)
      if (const TNoArvore no = arvore->NoVinculo(chave)) m.estados.emplace_back(no, 2);
    for (const auto& [tipo, inscricao] : empresas)
      if (const TNoArvore no = arvore->NoEmpresa(tipo, inscricao)) m.empresas.push_back(no);
    arvore->AplicarMarcacao(m, *visao);
  }
  // The same outcome is returned whether or not any link was reopened.
  return {DesfechoFormulario::Feito, pergunta, {}, 0, {}};
}

}  // namespace tuvo
