/*
 * Turns a selection of companies and their links into key records of type "40", and those records
 * into the balance request file. MontarRegistros queries each company's links ordered by PIS,
 * admission and category, and keeps only the chosen ones. GerarSolicitacao asks where to save and
 * builds the lines with MontarLinhas at one server-clock moment. It then registers one
 * sent-employer row per employer run and one sent-worker row per record, then packs. MontarLinhas
 * and the registration both start a new employer whenever type and inscription differ from the
 * previous type-"40" record, so records must be grouped by employer.
 */
#include "files/SolicitacaoSaldoRecisorio.h"

#include <algorithm>
#include <unordered_set>

#include "base/Texto.h"
#include "domain/Responsavel.h"
#include "files/EmpacotamentoSolicitacao.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "records/Protocolo.h"
#include "ui/EscolhaArquivo.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

std::string Brancos(int n) { return std::string(static_cast<size_t>(n), ' '); }
// Non-digits are stripped before zero-filling: "01/02/2020" with n = 8 becomes "01022020".
std::string Zeros(const std::string& digitos, int n) { return U::CompletarZeros(U::ApenasDigitos(digitos), n); }
// Left-aligned, blank-filled to the width.
std::string Esquerda(const std::string& texto, int n) {
  // Longer text is cut to n, so the blank count is never negative.
  std::string t = texto.substr(0, static_cast<size_t>(n));
  return t + Brancos(n - static_cast<int>(t.size()));
}

}  // namespace

TSolicitacaoSaldoRecisorio::TSolicitacaoSaldoRecisorio(TIbxUtils& sessao, ui::IEscolhaArquivo& escolha)
    : TArquivo(sessao), escolha_(escolha), responsavel_(std::make_unique<TResponsavel>(sessao)) {
  PrefixoMensagem = "SS";
  responsavel_->CarregarResponsavel();
  RelogioServidor = [this] { return U(Sessao()).DataHoraBanco(true); };
}

TSolicitacaoSaldoRecisorio::~TSolicitacaoSaldoRecisorio() = default;

std::vector<std::string> TSolicitacaoSaldoRecisorio::MontarLinhas(
    const TResponsavel& r, const TArrRegRegistro& registros, TDataHora data,
    const std::function<std::string(const std::string&)>& identificar) {
  std::vector<std::string> l;
  auto numero = [&] { return texto::CompletarZeros(static_cast<int64_t>(l.size()) + 1, 6); };
  // Unlike the other records, the inscription here is left-aligned and blank-filled.
  // 1+1+14+8+3+3+1 = 31 characters come before the identifier.
  const std::string inicio = "0" + std::to_string(r.TipoInscricao) + Esquerda(U::ApenasDigitos(r.Inscricao), 14) +
                             datas::Formatar("ddmmyyyy", data) + "ICP" + Brancos(3) + "1";
  // The identifier is appended as returned, so the header's width follows its length: 31+30+6 = 67
  // for a 30-character identifier.
  l.push_back(inicio + identificar(inicio) + numero());
  std::string anterior;
  int empresas = 0;
  for (const TRegRegistro& e : registros) {
    // Records of any other type add nothing, neither a line nor a count.
    if (e[RegTipoRegistro] != "40") continue;
    // Only the type's first character is written.
    const std::string tipo = e[RegTipoInscricao].substr(0, 1), inscricao = Zeros(e[RegInscricao], 14);
    // A change of employer emits its "1" line before that employer's first worker:
    // 1+1+14+10+1+34+6 = 67 characters.
    if (tipo + inscricao != anterior) {
      l.push_back("1" + tipo + inscricao + Brancos(10) + "1" + Brancos(34) + numero());
      anterior = tipo + inscricao;
      ++empresas;
    }
    // 1+1+14+11+2+8+24+6 = 67 characters.
    l.push_back("2" + tipo + inscricao + Zeros(e[RegPis], 11) + Zeros(e[RegCategoria], 2) +
                Zeros(e[RegDataAdmissao], 8) + Brancos(24) + numero());
  }
  // The trailer counts employer lines: 1+6+54+6 = 67 characters.
  l.push_back("9" + texto::CompletarZeros(empresas, 6) + Brancos(54) + numero());
  return l;
}

bool TSolicitacaoSaldoRecisorio::MontarRegistros(const std::vector<TEmpresaSolicitada>& empresas,
                                                 TArrRegRegistro& registros) {
  CodigoErro.clear();
  // Cleared first so that a failure never leaves a partial list.
  registros.clear();
  if (empresas.empty()) {
    CodigoErro = "0116";
    return false;
  }
  // stable_sort keeps the given order among companies of the same type, so types 2, 1, 2 given as
  // A, B, C become B, A, C.
  std::vector<TEmpresaSolicitada> ordem = empresas;
  std::stable_sort(ordem.begin(), ordem.end(),
                   [](const auto& a, const auto& b) { return a.tipoInscricao < b.tipoInscricao; });
  for (const TEmpresaSolicitada& e : ordem) {
    auto r = Sessao().AbrirConsulta(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
        "TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, TRIM(TRAB.NO_EMPREGADO) AS NO_EMPREGADO FROM "
        "ZQMTBG04_VINCULO_EMPREGATICIO VINC JOIN ZQMTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = "
        "VINC.NU_TIPO_INSO_EMPRA AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO LEFT JOIN ZQMTBG03_EMPREGADO TRAB ON "
        "TRAB.NU_PIS = VINC.NU_PIS WHERE " +
        TChaveVinculo::CondicaoEmpresa(e.tipoInscricao, e.inscricao, "VINC.") +
        " ORDER BY VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA");
    // The size before this company tells whether the company added any record.
    size_t antes = registros.size();
    // A set, not a scan of the list per link: a company of many workers.
    std::unordered_set<TChaveVinculo> escolhidos;
    // With no list given (nullopt), every link is taken. A list that is given but empty selects
    // none and ends in "0228".
    if (e.vinculos) escolhidos.insert(e.vinculos->begin(), e.vinculos->end());
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
      const TChaveVinculo chave = TChaveVinculo::DaLinha(*r);
      if (e.vinculos && !escolhidos.count(chave)) continue;
      TRegRegistro reg;
      reg[RegTipoRegistro] = "40";
      reg[RegTipoInscricao] = std::to_string(chave.TipoInscricao);
      reg[RegInscricao] = texto::CompletarZeros(chave.Inscricao, 14);
      reg[RegNome] = r->Campo("NO_RAZAO_SOCIAL").AsString();
      reg[RegPis] = texto::CompletarZeros(chave.Pis, 11);
      reg[RegCategoria] = texto::CompletarZeros(chave.Categoria, 2);
      // A key without an admission leaves this position empty.
      reg[RegDataAdmissao] = chave.TemAdmissao() ? datas::Formatar("ddmmyyyy", chave.DataAdmissao()) : "";
      reg[RegNomeTrabalhador] = r->Campo("NO_EMPREGADO").AsString();
      registros.push_back(std::move(reg));
    }
    // One company with no selected link fails the whole request, and the records already built are
    // discarded.
    if (registros.size() == antes) {
      CodigoErro = "0228";
      registros.clear();
      return false;
    }
  }
  return true;
}

bool TSolicitacaoSaldoRecisorio::GerarSolicitacao(const TArrRegRegistro& registros) {
  CodigoErro.clear();
  Identificador.clear();
  Linhas().clear();
  // Without any type "40" entry there is nothing to request. This returns false with CodigoErro
  // empty, before the destination question.
  if (std::none_of(registros.begin(), registros.end(),
                   [](const TRegRegistro& r) { return r[RegTipoRegistro] == "40"; }))
    return false;
  const auto escolhido = TEmpacotamentoSolicitacao::EscolherDestino(
      escolha_, "Arquivo de Solicitação de Saldo Rescisório", "Solicitacao de Saldo", "SolicitacaoIS.ZUT");
  if (!escolhido) return false;
  Destino = *escolhido;

  // One reading serves the header date, the identifier and the registration.
  const TDataHora agora = RelogioServidor();
  Linhas() = MontarLinhas(*responsavel_, registros, agora, [&](const std::string& inicio) {
    Identificador = U::MontarIdentificador(agora, inicio);
    return Identificador;
  });
  TEmpacotamentoSolicitacao e;
  e.nomeInterno = NomeArquivoSolicitacao;
  e.tipoArquivo = TipoArquivoSolicitacao;
  e.identificador = Identificador;
  e.destino = Destino;
  e.copia = Copia;
  // Each employer once, before its first worker; every worker.
  // The file's moment, with its time, as the other generated files.
  const bool registrado = e.Registrar(Sessao(), agora, [&](TProtocolo& p) {
    std::string anterior;
    for (const TRegRegistro& r : registros) {
      if (r[RegTipoRegistro] != "40") continue;
      const int tipo = U::TextoParaInteiro(r[RegTipoInscricao]);
      const int64_t inscricao = U::TextoParaInt64(r[RegInscricao]);
      // Uses the same employer-change test as MontarLinhas, here on the stored texts, so there is
      // one employer row per run of records.
      if (r[RegTipoInscricao] + r[RegInscricao] != anterior) {
        // The employer row carries only the name, with no payment date or typed line.
        if (!p.IncluirEmpresaEnviada(Identificador, tipo, DataNula, "", r[RegNome], inscricao)) return false;
        anterior = r[RegTipoInscricao] + r[RegInscricao];
      }
      // The admission is read back as day-month-year, the form MontarRegistros writes.
      if (!p.IncluirEmpregadoEnviado(
              Identificador, tipo, inscricao, U::TextoParaInt64(r[RegPis]), U::TextoParaInteiro(r[RegCategoria]),
              U::TextoParaData(r[RegDataAdmissao], OrdemData::DiaMesAno), r[RegNomeTrabalhador], 0, "", DataNula))
        return false;
    }
    return true;
  });
  // The lines are dropped, and nothing was packed.
  if (!registrado) {
    CodigoErro = CodigoErroBanco;
    Linhas().clear();
    return false;
  }
  CodigoErro = e.EmpacotarOuDesfazer(Sessao(), Linhas(), *responsavel_);
  // The lines are dropped whatever the packing answered; success is an empty code.
  Linhas().clear();
  return CodigoErro.empty();
}

std::vector<TEmpresaSolicitada> TSolicitacaoSaldoRecisorio::TodasAsEmpresas(TIbxUtils& sessao) {
  std::vector<TEmpresaSolicitada> r;
  auto c = sessao.AbrirConsulta(
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', 'A') ORDER BY "
      "NO_RAZAO_SOCIAL");
  for (c->Primeiro(); !c->Fim(); c->Proximo())
    r.push_back({c->Campo("NU_TIPO_INSO_EMPRA").AsInteger(), c->Campo("NU_INSCRICAO").AsInt64(), std::nullopt});
  return r;
}

}  // namespace tuvo
