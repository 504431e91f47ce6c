/*
 * Implements the worker form's commands. These are loading a link into form fields, balance
 * lookups for the two balance fields, the PIS exit that copies an existing worker, the ordered
 * validation chain, and the save and delete. Each write runs in one TTransacaoNegocio and changes
 * the tree only after Confirmar. Form values flow from TCamposTrabalhador into a TTrabalhador and
 * its TVinculo and TRescisao, which the rules and writes then read. Messages carry Prefixo and go
 * through TUtilitarios built on the stored session and message port.
 */
#include "flows/FluxoTrabalhador.h"

#include <cmath>

#include "base/Texto.h"
#include "domain/ComplementoSaldo.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "domain/Vinculo.h"
#include "flows/RegrasFormulario.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"
#include "ui/Mensageiro.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// False when either date is not informed; otherwise only year and month are compared, so the 3rd
// and the 28th of one month match.
bool MesmoMes(TDataHora a, TDataHora b) {
  if (!TChaveVinculo::DataInformada(a) || !TChaveVinculo::DataInformada(b)) return false;
  const TDataCivil x = datas::DecodificarData(a), y = datas::DecodificarData(b);
  return x.ano == y.ano && x.mes == y.mes;
}

}  // namespace

TFluxoTrabalhador::TFluxoTrabalhador(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao,
                                     ui::IMensageiro& mensageiro)
    : arvore_(arvore), visao_(visao), sessao_(sessao), mensageiro_(mensageiro) {}

std::optional<TCamposTrabalhador> TFluxoTrabalhador::Carregar(const TChaveVinculo& chave) {
  TTrabalhador t(sessao_);
  t.CarregaRelacionados = false;
  // Inscription and PIS are passed as plain decimal text from std::to_string, without zero
  // filling.
  if (!t.CarregarVinculo(chave.TipoInscricao, std::to_string(chave.Inscricao), chave.DataAdmissao(), chave.Categoria,
                         std::to_string(chave.Pis)))
    return std::nullopt;
  TRescisao r(sessao_);
  // The rescission load's result is not checked, so the fields are built from r whether or not it
  // found a row.
  r.CarregarPorVinculo(chave);
  return TCamposTrabalhador::Do(t, r);
}

double TFluxoTrabalhador::SaldoContas(const TChaveVinculo& chave, bool somenteSituacao1) {
  // COALESCE makes a link with no accounts give 0. With somenteSituacao1, only accounts with PIS
  // situation 1 are summed.
  auto r = sessao_.AbrirConsulta(
      "SELECT COALESCE(SUM(VR_SALDO_RESCISORIO), 0) AS SALDO FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " +
      chave.Condicao() + (somenteSituacao1 ? " AND NU_SITUACAO_PIS = 1" : ""));
  return r->Campo("SALDO").AsFloat();
}

void TFluxoTrabalhador::RecalcularSaldo(TCamposTrabalhador& campos, int tipo, int64_t inscricao) {
  // Any dissidio date or value keeps the balance as typed; the sum is recomputed only when both
  // are empty.
  if (TCamposTrabalhador::Data(campos.dataDissidio) != DataNula || TCamposTrabalhador::Valor(campos.valorDissidio) != 0)
    return;
  TTrabalhador t(sessao_);
  t.CarregaRelacionados = false;
  TVinculo& v = t.Vinculo();
  campos.Para(t, v.Rescisao());
  // Without a PIS, a category and an admission date the key is incomplete, so the field is left
  // unchanged.
  if (v.Pis <= 0 || v.Categoria <= 0 || !TChaveVinculo::DataInformada(v.DataAdmissao)) return;
  const TChaveVinculo chave(tipo, inscricao, v.Pis, v.Categoria, v.DataAdmissao);
  campos.saldoTorvi = TCamposTrabalhador::TextoValor(SaldoContas(chave, true));
}

TFluxoTrabalhador::TSaldoArmazenado TFluxoTrabalhador::SaldoArmazenado(const TChaveVinculo& chave) {
  TSaldoArmazenado a;
  TRescisao r(sessao_);
  if (r.CarregarPorVinculo(chave)) {
    // The origin is trimmed and upper-cased so RegraSaldoBase can compare it with "C", "E" and
    // "N". When no rescission row exists, origem stays empty and saldo keeps its default.
    a.origem = texto::Maiusculas(texto::Aparar(r.IC_ORIGEM_SALDO_RESCISORIO));
    a.saldo = r.VR_SALDO_RESCISORIO;
  }
  a.contaComSaldo = ContaComSaldo(chave);
  return a;
}

bool TFluxoTrabalhador::ContaComSaldo(const TChaveVinculo& chave) {
  return !sessao_
              .AbrirConsulta("SELECT FIRST 1 1 AS X FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " + chave.Condicao() +
                             " AND VR_SALDO_RESCISORIO > 0")
              ->Vazio();
}

TFluxoTrabalhador::TSaldoBase TFluxoTrabalhador::RegraSaldoBase(const TCamposTrabalhador& campos, ModoEdicao modo,
                                                                const TSaldoArmazenado& a) {
  TSaldoBase b;
  const std::string zero = TCamposTrabalhador::TextoValor(0);
  b.saldoTorvi = zero;
  const bool dissidio =
      TCamposTrabalhador::Valor(campos.valorDissidio) > 0 || TCamposTrabalhador::Data(campos.dataDissidio) != DataNula;
  const bool i3 = texto::Maiusculas(texto::Aparar(campos.movimentacao)).rfind("I3", 0) == 0;
  // On insert, with a dissidio, or when the movement code starts with "I3", the TORVI field stays
  // zero. Only the company field may be enabled, and only when no account has a positive balance.
  if (modo == ModoEdicao::Inserindo || dissidio || i3) {
    b.empresaHabilitada = !a.contaComSaldo;
    return b;
  }
  b.saldoEmpresa = zero;
  // Example: origin "E" and no account with a positive balance puts the stored value in the
  // company field and enables it. Origin "C", any positive account, or any other origin puts it in
  // the TORVI field and enables the choice.
  if (a.origem != "C" && !a.contaComSaldo && (a.origem == "E" || a.origem == "N")) {
    b.saldoEmpresa = TCamposTrabalhador::TextoValor(a.saldo);
    b.empresaHabilitada = true;
  } else {
    b.saldoTorvi = TCamposTrabalhador::TextoValor(a.saldo);
    b.escolhaHabilitada = true;
  }
  return b;
}

TFluxoTrabalhador::CopiaPis TFluxoTrabalhador::SairPis(TCamposTrabalhador& campos) {
  const std::string pis = DigitosCampo(campos.pis, 11);
  // An empty PIS, the value "X", or a value that converts to 0 skips the lookup.
  if (pis.empty() || pis == "X" || U::TextoParaInt64(pis) == 0) return CopiaPis::SemTrabalhador;
  TTrabalhador t(sessao_);
  t.CarregaRelacionados = false;
  if (!t.CarregarPorPis(pis)) return CopiaPis::SemTrabalhador;
  // A field counts as filled when it has any character other than the mask separators /, ., - and
  // space.
  const auto preenchido = [](const std::string& s) { return s.find_first_not_of("/.- ") != std::string::npos; };
  // The question, with No as the default, is asked only when a field the copy would overwrite
  // already holds something.
  if (preenchido(campos.nome) || preenchido(campos.grauInstrucao) || preenchido(campos.ctps) ||
      preenchido(campos.serie) || preenchido(campos.nascimento) || preenchido(campos.cpf)) {
    TUtilitarios u(sessao_, mensageiro_);
    if (!Confirmar(u, CodigoTela(Prefixo, "0453"), ui::BotaoNao)) return CopiaPis::Recusada;
  }
  // Built with an empty TRescisao, so only worker data is taken. The listed fields are copied, and
  // category, notice and withdrawal are cleared so the new link starts without them.
  TCamposTrabalhador existente = TCamposTrabalhador::Do(t, TRescisao(sessao_));
  for (const char* chave : {"name", "pis", "education", "ctps", "serie", "sex", "birth", "cpf", "ddd", "phone"})
    *campos.Campo(chave) = *existente.Campo(chave);
  for (const char* chave : {"category", "notice", "withdrawal"}) campos.Campo(chave)->clear();
  return CopiaPis::Copiada;
}

bool TFluxoTrabalhador::ConferirSaldo(const TCamposTrabalhador& campos, const TChaveVinculo& chave) {
  const double torvi = TCamposTrabalhador::Valor(campos.saldoTorvi);
  // The TORVI balance is used when positive, otherwise the company balance. The 0.005 tolerance
  // absorbs rounding: 100.004 against 100.00 passes without a question.
  const double mostrado = torvi > 0 ? torvi : TCamposTrabalhador::Valor(campos.saldoEmpresa);
  if (std::abs(SaldoContas(chave, false) - mostrado) < 0.005) return true;
  TUtilitarios u(sessao_, mensageiro_);
  // When the sums differ, "0414" is asked with Yes as the default. The function returns true only
  // when that question is not answered yes.
  return !Confirmar(u, CodigoTela(Prefixo, "0414"), ui::BotaoSim);
}

TResultadoFormulario TFluxoTrabalhador::ObterDados(const TCamposTrabalhador& campos, int tipo, int64_t inscricao,
                                                   TTrabalhador& t, TUtilitarios utilitarios) {
  t.CarregaRelacionados = false;
  TVinculo& v = t.Vinculo();
  v.TipoInscricao = tipo;
  v.Inscricao = inscricao;
  TRescisao& r = v.Rescisao();
  campos.Para(t, r);
  // The link's rules read the worker's birth date and PIS through the link.
  v.Trabalhador().DataNascimento = t.DataNascimento;
  v.Trabalhador().Pis = t.Pis;

  const int categoria = v.Categoria;
  // The option date is the admission's, locked, for these categories from
  // 05/10/1988 on.
  const bool opcaoTravada = (categoria == 1 || categoria == 3 || categoria == 4 || categoria == 7) &&
                            TChaveVinculo::DataInformada(v.DataAdmissao) &&
                            v.DataAdmissao >= datas::CodificarData(1988, 10, 5);
  // On a locked option date, both the empty or invalid check and the option rule focus the
  // admission field.
  const char* focoOpcao = opcaoTravada ? "admission" : "option";

  // A date text: empty or not a date, each with its code.
  const auto texto = [](const std::string& t, const char* vazio, const char* invalido, const char* campo) {
    return [=]() -> std::optional<TFalhaRegra> {
      const TDataHora d = TCamposTrabalhador::Data(t);
      if (d == DataNula) return TFalhaRegra{vazio, campo, 0, {}};
      if (d == DataInvalida) return TFalhaRegra{invalido, campo, 0, {}};
      return std::nullopt;
    };
  };
  // A rule whose field depends on the code it leaves.
  const auto porCodigo = [](std::function<bool()> valida, const TNegocio& e,
                            std::function<std::string(const std::string&)> campo, int pagina) -> TRegraFormulario {
    // The entity is captured by reference, so CodigoErro is read after valida() has set it.
    return [=, &e]() -> std::optional<TFalhaRegra> {
      if (valida()) return std::nullopt;
      return TFalhaRegra{e.CodigoErro, campo(e.CodigoErro), pagina, {}};
    };
  };
  const auto entre = [](const std::string& codigo, int de, int ate) {
    // The numeric value of the code is tested inclusively: "0510" becomes 510, which falls within
    // 509 to 511.
    const int n = U::TextoParaInteiro(codigo);
    return n >= de && n <= ate;
  };

  const TRegraFormulario regras[] = {
      // 1-2
      Regra([&] { return t.ValidarPis(); }, t, "pis"),
      Regra([&] { return t.ValidarCpf(); }, t, "cpf"),
      // 3-4
      porCodigo([&] { return v.ValidarCategoria(false); }, v,
                [](const std::string& c) { return c == "0406" || c == "0433" ? "movement" : "category"; }, 0),
      [&]() -> std::optional<TFalhaRegra> {
        if (v.ValidarMovimentacaoCategoria()) return std::nullopt;
        const bool movimento = entre(v.CodigoErro, 509, 511);
        // Codes 509 to 511 focus the movement field. The link's ParametroMensagem travels with the
        // failure for the message text.
        return TFalhaRegra{v.CodigoErro, movimento ? "movement" : "category", 0, {v.ParametroMensagem}};
      },
      // 5
      Regra([&] { return t.ValidarNome(); }, t, "name"),
      Regra([&] { return t.ValidarSexo(); }, t, "sex"),
      Regra([&] { return t.ValidarGrauInstrucao(); }, t, "education"),
      // 6-7
      Regra([&] { return v.ValidarCbo(); }, v, "cbo"),
      Regra([&] { return t.ValidarCtps(true); }, t, "ctps"),
      Regra([&] { return t.ValidarSerieCtps(true); }, t, "serie"),
      // 8-9
      texto(campos.nascimento, "0329", "0055", "birth"),
      Regra([&] { return t.ValidarDataNascimento(); }, t, "birth"),
      // 10-11
      texto(campos.admissao, "0039", "0046", "admission"),
      porCodigo([&] { return v.ValidarDataAdmissao(true); }, v,
                [](const std::string& c) { return c == "0443" ? "birth" : "admission"; }, 0),
      // 12-13
      texto(campos.opcao, "0057", "0060", focoOpcao),
      Regra([&] { return v.ValidarDataOpcao(); }, v, focoOpcao),
      // 14-15
      texto(campos.dataMovimentacao, "0050", "0051", "movement-date"),
      Regra([&] { return v.ValidarDataMovimentacao(); }, v, "movement-date"),
      Regra([&] { return v.ValidarCodigoMovimentacao(); }, v, "movement"),
      // 16
      Regra([&] { return v.ValidarTipoAviso(); }, v, "notice"),
      Regra([&] { return v.ValidarDataAvisoPrevio(); }, v, "notice-date"),
      Regra([&] { return v.ValidarHorasSemanais(); }, v, "hours"),
      Regra([&] { return v.ValidarReposicaoVaga(); }, v, "withdrawal"),
      Regra([&] { return v.ValidarCodigoSaque(); }, v, "withdrawal"),
      // 17-19
      Regra([&] { return v.TipoInscricaoTomador == 0 || v.ValidarTipoTomador(); }, v, "taker-type", 1),
      Regra([&] { return v.ValidarInscricaoTomador(); }, v, "taker-inscription", 1),
      Regra([&] { return v.ValidarBanco(); }, v, "bank", 1),
      Regra([&] { return v.ValidarAgencia(); }, v, "agency", 1),
      porCodigo([&] { return v.ValidarConta(); }, v,
                [&](const std::string& c) {
                  const int n = U::TextoParaInteiro(c);
                  // Code 23 focuses the agency field and code 32 the bank field; any other code
                  // focuses the account field.
                  return n == 23 ? "agency" : n == 32 ? "bank" : "account";
                },
                1),
      // 20-21
      Regra([&] { return r.DT_DISSIDIO != DataInvalida; }, "0048", "dissidio-date", 1),
      Regra([&] { return r.ValidarDataDissidio(); }, r, "dissidio-date", 1),
      Regra([&] { return r.ValidarValorDissidio(); }, r, "dissidio-value", 1),
      // 22: the first of the three remunerations that can be keyed and is 0.
      porCodigo([&] { return r.ValidarRemuneracoesI3(false); }, r,
                [&](const std::string&) {
                  // The previous remuneration is picked only when admission and movement fall in
                  // different months.
                  if (!MesmoMes(v.DataAdmissao, v.DataMovimentacao) && r.VR_REMUNERACAO_ANTERIOR_RSCSO == 0)
                    return "rem-previous";
                  if (r.VR_REMUNERACAO_RESCISAO == 0) return "rem-rescission";
                  return "rem-notice";
                },
                1),
      // 23
      Regra([&] { return r.ValidarRemuneracaoAnterior(); }, r, "rem-previous", 1),
      Regra([&] { return r.ValidarRemuneracaoRescisao(); }, r, "rem-rescission", 1),
      Regra([&] { return r.ValidarAvisoPrevio(); }, r, "rem-notice", 1),
      Regra([&] { return r.ValidarTipoPensao(); }, r, "alimony", 1),
      // 24-26
      Regra([&] { return r.ValidarPensaoPercentual(); }, r, "alimony-value", 1),
      Regra([&] { return t.ValidarCelular(); }, t, "ddd", 0),
      Regra([&] { return r.ValidarPensaoValor(); }, r, "alimony-value", 1),
  };
  // Each failure carries the pagina value 0 or 1 given to its rule, together with the code and the
  // field.
  return AplicarRegras(regras, Prefixo, utilitarios, TCamposTrabalhador::Rotulo);
}

TResultadoFormulario TFluxoTrabalhador::Salvar(const TCamposTrabalhador& campos, ModoEdicao modo, int tipo,
                                               int64_t inscricao) {
  TUtilitarios u(sessao_, mensageiro_);
  TTrabalhador t(sessao_);
  TResultadoFormulario r = ObterDados(campos, tipo, inscricao, t, u);
  if (!r.Feito()) return r;
  TVinculo& v = t.Vinculo();
  TRescisao& resc = v.Rescisao();
  const TChaveVinculo chave = v.Chave();

  // The balance base: the bank's accounts first, then what the employer informed.
  std::string origemArmazenada;
  // For an existing link, the stored origin and the stored vacancy indicator are read before any
  // write.
  if (modo != ModoEdicao::Inserindo) {
    TRescisao armazenada(sessao_);
    if (armazenada.CarregarPorVinculo(chave)) origemArmazenada = texto::Aparar(armazenada.IC_ORIGEM_SALDO_RESCISORIO);
    // The vacancy indicator (a dormant section) is stored as loaded.
    auto vaga =
        sessao_.AbrirConsulta("SELECT IC_REPOSICAO_VAGAS FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + chave.Condicao());
    // Only a stored "S" overrides the form's value; any other stored value leaves ReposicaoVaga as
    // copied from the fields.
    if (!vaga->Vazio() && texto::Maiusculas(texto::Aparar(vaga->Campo("IC_REPOSICAO_VAGAS").AsString())) == "S")
      v.ReposicaoVaga = "S";
  }
  // Negative typed balances are clamped to 0.
  const double saldoTorvi = std::max(0.0, TCamposTrabalhador::Valor(campos.saldoTorvi));
  const double saldoEmpresa = std::max(0.0, TCamposTrabalhador::Valor(campos.saldoEmpresa));
  // The origin is "C" when any account has a positive balance, "E" when the company value is
  // positive, and "N" otherwise. Example: TORVI 0, company 250 and a stored origin "C" save an
  // amount of 0.
  resc.IC_ORIGEM_SALDO_RESCISORIO = ContaComSaldo(chave) ? "C" : saldoEmpresa > 0 ? "E" : "N";
  if (saldoTorvi > 0)
    resc.VR_SALDO_RESCISORIO = saldoTorvi;
  else if (origemArmazenada != "C")
    resc.VR_SALDO_RESCISORIO = saldoEmpresa;
  else
    resc.VR_SALDO_RESCISORIO = 0;

  bool excluirComplementos = false;
  std::string pergunta = CodigoTela(Prefixo, "0146");
  int padrao = ui::BotaoSim;
  if (modo != ModoEdicao::Inserindo) {
    TComplementoSaldo complementos(sessao_);
    complementos.CarregaRelacionados = false;
    complementos.DefinirChave(chave);
    // Complements are deleted only on an update that has a dissidio date and an existing
    // complement. That case asks "0371" with No as the default; other updates ask "0147" and
    // inserts "0146", both with Yes.
    excluirComplementos = TChaveVinculo::DataInformada(resc.DT_DISSIDIO) && complementos.ExisteComplemento();
    pergunta = CodigoTela(Prefixo, excluirComplementos ? "0371" : "0147");
    padrao = excluirComplementos ? ui::BotaoNao : ui::BotaoSim;
  }
  if (!Confirmar(u, pergunta, padrao)) return {DesfechoFormulario::NaoConfirmado, pergunta, {}, 0, {}};

  try {
    TTransacaoNegocio transacao(sessao_);
    if (modo == ModoEdicao::Inserindo) {
      if (!t.Incluir()) {
        // A refused insert undoes the transaction itself and shows the entity's error code, or
        // "0208" when it has none, then focuses the PIS field.
        transacao.Desfazer();
        const std::string codigo = CodigoTela(Prefixo, t.CodigoErro.empty() ? "0208" : t.CodigoErro);
        u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
        return TResultadoFormulario::Recusa(codigo, "pis");
      }
    } else {
      if (excluirComplementos) {
        TComplementoSaldo complementos(sessao_);
        complementos.CarregaRelacionados = false;
        complementos.DefinirChave(chave);
        complementos.Excluir(true, true);
      }
      // A failed update is raised as EBancoDados so the same catch reports it.
      if (!t.Alterar(false)) throw EBancoDados("Falha ao alterar o trabalhador");
    }
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return FalhaBanco(u, Prefixo);
  }

  // The tree after the commit.
  const std::string nome = texto::Aparar(t.Nome);
  if (modo == ModoEdicao::Inserindo) {
    // When the company has no node, nothing is added to the tree, but the success code is still
    // shown.
    const TNoArvore empresa = arvore_.NoEmpresa(tipo, inscricao);
    if (empresa) {
      TRecArvore registro;
      registro.Chave = chave;
      registro.TipoNo = "F";
      // The view puts the node where its name sorts: nothing else to re-sort.
      r.no = arvore_.IncluirNo(visao_, empresa, nome, registro, IconeTrabalhador(0));
      // The company node is expanded so the new worker is visible.
      visao_.Expandir(empresa);
    }
    r.codigo = CodigoTela(Prefixo, "0078");
  } else {
    // On update the existing node is renamed if the tree has one; otherwise r.no holds whatever
    // NoVinculo returned.
    r.no = arvore_.NoVinculo(chave);
    if (r.no) arvore_.RenomearNo(visao_, r.no, nome);
    r.codigo = CodigoTela(Prefixo, "0001");
  }
  u.ExibirMensagemSimples(r.codigo, ui::TipoMensagem::Informacao);
  return r;
}

// The movement state comes from the tree record, not the database. States 2 and 3 pick "0445", and
// any other state, or a link absent from the tree, picks "0036".
std::string TFluxoTrabalhador::PerguntaExclusao(const TChaveVinculo& chave) const {
  const TNoArvore no = arvore_.NoVinculo(chave);
  const TRecArvore* registro = no ? arvore_.Registro(no) : nullptr;
  const bool fechado = registro && (registro->EstadoMovimento == 2 || registro->EstadoMovimento == 3);
  return CodigoTela(Prefixo, fechado ? "0445" : "0036");
}

TResultadoFormulario TFluxoTrabalhador::Excluir(const TChaveVinculo& chave) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string pergunta = PerguntaExclusao(chave);
  if (!Confirmar(u, pergunta, ui::BotaoNao)) return {DesfechoFormulario::NaoConfirmado, pergunta, {}, 0, {}};
  try {
    TTransacaoNegocio transacao(sessao_);
    TTrabalhador t(sessao_);
    t.CarregaRelacionados = false;
    // The PIS is zero-filled to 11 characters by CompletarZeros.
    t.Pis = U::CompletarZeros(std::to_string(chave.Pis), 11);
    t.Vinculo().DefinirChave(chave);
    // Excluir's return value is not read; only an EBancoDados thrown inside this block reaches the
    // catch.
    t.Excluir(false);
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return FalhaBanco(u, Prefixo);
  }
  TResultadoFormulario r;
  const TNoArvore no = arvore_.NoVinculo(chave);
  // The node is removed only after the commit, and only if the tree has one.
  if (no) arvore_.ExcluirNo(visao_, no);
  r.codigo = CodigoTela(Prefixo, "0068");
  u.ExibirMensagemSimples(r.codigo, ui::TipoMensagem::Informacao);
  return r;
}

}  // namespace tuvo
