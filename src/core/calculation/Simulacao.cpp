/*
 * Runs one simulation in three steps that share the run state kept in the object. Preparar resets
 * that state and fixes the scope. Executar walks the scope's marked links in one pass, records
 * each failure as a closing inconsistency and gathers per-employer and per-worker rows, with
 * amounts added in whole cents. Concluir then marks the removed links in the tree and shows the
 * outcome. SaldoMinimo reads its reference table lazily, and the minimums stay cached for the life
 * of the object.
 */
#include "calculation/Simulacao.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "base/PontoParada.h"
#include "base/Texto.h"
#include "base/Valores.h"
#include "calculation/Calculo.h"
#include "domain/ChaveVinculo.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "domain/MemoriaVinculos.h"
#include "domain/Rescisao.h"
#include "domain/ResponsavelExecucao.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "domain/Vinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/MemoriaReferencias.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"
#include "ui/Progresso.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// The first n characters (not bytes) of a UTF-8 text.
std::string Cortar(const std::string& s, size_t n) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx) as the start of a
  // character. For n = 2 on "ÁBC", the cut lands where 'C' starts, giving "ÁB". A text with n
  // characters or fewer is returned whole.
  size_t caracteres = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (caracteres == n) return s.substr(0, i);
      ++caracteres;
    }
  }
  return s;
}

}  // namespace

std::string TLinhaEmpresaSimulacao::InscricaoFormatada() const {
  return U::FormatarInscricao(TipoInscricao, Inscricao);
}

TSimulacao::TSimulacao(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : arvore_(arvore), visao_(visao), sessao_(&sessao), mensageiro_(&mensageiro) {}

TSimulacao::~TSimulacao() = default;

TIbxUtils& TSimulacao::Sessao() const { return *sessao_; }

ui::IMensageiro& TSimulacao::Mensageiro() const { return *mensageiro_; }

double TSimulacao::Total() const {
  long long centavos = 0;
  // Summing whole cents keeps the total free of the drift that adding doubles would build up.
  for (const auto& e : Empresas) centavos += valores::CentavosInteiros(e.ValorRecolher);
  return static_cast<double>(centavos) / 100.0;
}

std::vector<TLinhaTrabalhadorSimulacao> TSimulacao::TrabalhadoresDaEmpresa(int64_t inscricao) const {
  std::vector<TLinhaTrabalhadorSimulacao> r;
  // Matches on the inscription number alone; the inscription type is not compared.
  for (const auto& t : Trabalhadores)
    if (t.Nu_Inscricao == inscricao) r.push_back(t);
  return r;
}

void TSimulacao::OrdenarTrabalhadores(Ordem campo, bool descendente) {
  std::function<bool(const TLinhaTrabalhadorSimulacao&, const TLinhaTrabalhadorSimulacao&)> menor;
  switch (campo) {
    case Ordem::Pis:
      menor = [](const auto& a, const auto& b) { return a.Nu_pis < b.Nu_pis; };
      break;
    case Ordem::Nome:
      menor = [](const auto& a, const auto& b) { return CompararTextoNo(a.NomeTrabalhador, b.NomeTrabalhador) < 0; };
      break;
    case Ordem::Admissao:
      menor = [](const auto& a, const auto& b) { return a.Dt_admissao < b.Dt_admissao; };
      break;
    case Ordem::Valor:
      menor = [](const auto& a, const auto& b) { return a.Val_Tot_Rec < b.Val_Tot_Rec; };
      break;
  }
  // Descending order swaps the arguments of the same comparison. The stable sort keeps rows with
  // equal keys in their current order.
  if (descendente)
    std::stable_sort(Trabalhadores.begin(), Trabalhadores.end(),
                     [&menor](const auto& a, const auto& b) { return menor(b, a); });
  else
    std::stable_sort(Trabalhadores.begin(), Trabalhadores.end(), menor);
}

double TSimulacao::SaldoMinimo(int categoria, TDataHora referencia) {
  if (!minimosLidos_) {
    // Read only on the first call. minimosLidos_ is not reset between runs, so later runs of this
    // object reuse these rows.
    auto r = Sessao().ConsultarTabela(
        "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, VR_SALDO_RESCISORIO_MINIMO "
        "FROM ZQMTBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA DESC, "
        "MM_COMPETENCIA_ALIQUOTA DESC");
    // Each competence becomes yyyymm (2023 and 7 give 202307). The rows come newest first within
    // each category.
    for (r->Primeiro(); !r->Fim(); r->Proximo())
      minimos_[r->Campo("NU_CATEGORIA").AsInteger()].emplace_back(
          r->Campo("AA_COMPETENCIA_ALIQUOTA").AsInteger() * 100 + r->Campo("MM_COMPETENCIA_ALIQUOTA").AsInteger(),
          r->Campo("VR_SALDO_RESCISORIO_MINIMO").AsFloat());
    minimosLidos_ = true;
  }
  // The row in force at the reference month: the latest competence not after it.
  const TDataCivil d = datas::DecodificarData(referencia);
  const int mes = d.ano * 100 + d.mes;
  auto it = minimos_.find(categoria);
  if (it == minimos_.end()) return 0;
  // With rows 202401 and 202301 and a reference of 15/06/2023 (202306), 202401 is skipped and
  // 202301's minimum is returned. A category with no row, or only later rows, gives 0.
  for (const auto& [competencia, minimo] : it->second)
    if (competencia <= mes) return minimo;
  return 0;
}

bool TSimulacao::FalhaRegistrada(const TVinculo& v, int codigo) {
  const TChaveVinculo chave = v.Chave();
  // Any row for this message code, PIS and employer in file 3 counts as already recorded, which
  // keeps the same failure from being written twice.
  return !Sessao()
              .AbrirConsulta(
                  "SELECT FIRST 1 NU_INCONSISTENCIA FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 "
                  "AND NU_MENSAGEM = " +
                  std::to_string(codigo) + " AND CO_PIS_INCONSISTENCIA = " + U::SQLTexto(chave.PisTexto()) +
                  " AND NU_INSCRICAO_EMPRESA = " + U::SQLTexto(chave.InscricaoTexto()))
              ->Vazio();
}

ResultadoSimulacao TSimulacao::Simular(TNoArvore no) {
  // A refused run opens no transaction and skips Concluir.
  if (const auto recusa = Preparar(no)) return *recusa;
  {
    TTransacaoNegocio transacao(Sessao());
    // Without a progress display no cancel can stop the run, so its return value is not checked
    // here.
    Executar();
    transacao.Confirmar();
  }
  // Runs after the transaction block closes, so the tree and the messages reflect what was
  // committed.
  return Concluir();
}

std::optional<ResultadoSimulacao> TSimulacao::Preparar(TNoArvore no) {
  // Clears what the previous run left, so the rows and flags always belong to the latest run.
  Empresas.clear();
  Trabalhadores.clear();
  desmarcados_.clear();
  sinalizada_ = valorInvalido_ = false;
  processados_ = 0;
  TIbxUtils& sessao = Sessao();
  U util(sessao, Mensageiro());
  // Every refusal deletes the closing inconsistencies before the message is shown. A failed delete
  // throws instead of refusing.
  auto recusar = [&](const char* codigo, ui::TipoMensagem tipo, ResultadoSimulacao resultado) {
    // A refused run still leaves no closing inconsistency of an earlier one.
    TInconsistencia inconsistencia(sessao);
    inconsistencia.NumeroArquivo = ArquivoFechamento;
    if (!inconsistencia.ExcluirPorTipoArquivo()) throw EBancoDados("Falha ao excluir as inconsistências de fechamento");
    util.ExibirMensagemSimples(codigo, tipo);
    return resultado;
  };

  // The scope and its marked links.
  const TRecArvore* registro = no ? arvore_.Registro(no) : nullptr;
  // The first record stands for the tree's root, which is treated like no node: the whole
  // movement.
  if (registro && !arvore_.Registros().empty() && &arvore_.Registros().front() == registro) registro = nullptr;
  if (!registro) {
    // The participant check comes before the open-movement check, so FE0108 wins when both apply.
    if (arvore_.ContarParticipantes() < 1)
      return recusar("FE0108", ui::TipoMensagem::Informacao, ResultadoSimulacao::SemParticipantes);
    escopo_ = TEscopoVinculos::Todos();
  } else {
    if (registro->EstadoMovimento != 1)
      return recusar("FE0108", ui::TipoMensagem::Informacao, ResultadoSimulacao::SemParticipantes);
    escopo_ = registro->Empresa() ? TEscopoVinculos::Empresa(registro->Chave.TipoInscricao, registro->Chave.Inscricao)
                                  : TEscopoVinculos::Vinculo(registro->Chave);
  }
  if (!Sessao().Datas().MovimentoAberto())
    return recusar("FE0062", ui::TipoMensagem::Erro, ResultadoSimulacao::SemAbertura);
  return std::nullopt;
}

bool TSimulacao::Executar(ui::IProgresso* progresso) {
  TIbxUtils& sessao = Sessao();
  const uint64_t comandosAntes = sessao.ContadorComandos();
  struct TContagem {
    TSimulacao& s;
    TIbxUtils& sessao;
    uint64_t antes;
    // The destructor stores the statement count on every exit, including a cancel, a break and an
    // exception.
    ~TContagem() { s.consultas_ = sessao.ContadorComandos() - antes; }
  } contagem{*this, sessao, comandosAntes};
  // Reference tables do not change during the run: each distinct lookup once.
  TMemoriaReferencias referencias(sessao);

  // 1. The responsible (read if an inconsistency is recorded), and a clean
  // slate of closing inconsistencies.
  TResponsavelExecucao responsavel(sessao);
  TInconsistencia inconsistencia(sessao);
  inconsistencia.NumeroArquivo = ArquivoFechamento;
  if (!inconsistencia.ExcluirPorTipoArquivo()) throw EBancoDados("Falha ao excluir as inconsistências de fechamento");

  // 2. The marked links of the scope, with what their checks and their
  // calculation ask, read once.
  TMemoriaVinculos memoria(sessao);
  // Chaves() fixes the order in which the links are visited and counted by the progress display.
  memoria.Carregar(escopo_, {1});
  const std::vector<TChaveVinculo>& chaves = memoria.Chaves();
  if (progresso) {
    progresso->MarcarEtapa(ui::EtapaEmAndamento(1));
    progresso->DefinirTotalProgresso(static_cast<int64_t>(chaves.size()));
  }

  // 3. Each link.
  TCalculo calculo(sessao);
  calculo.DefinirMemoria(&memoria);
  TLinhaEmpresaSimulacao empresa;
  long long subtotal = 0;
  int linhasEmpresa = 0;
  bool temEmpresa = false;
  // Converts the subtotal back from cents and pushes the row, then resets the subtotal, count and
  // flag for the next employer.
  auto fecharEmpresa = [&] {
    // An employer whose links all failed has nothing to show.
    if (temEmpresa && linhasEmpresa > 0) {
      empresa.ValorRecolher = static_cast<double>(subtotal) / 100.0;
      Empresas.push_back(empresa);
    }
    temEmpresa = false;
    subtotal = 0;
    linhasEmpresa = 0;
  };

  for (const TChaveVinculo& chave : chaves) {
    // The stop point fires once per run, before the first link only.
    if (&chave == &chaves.front()) PontoDeParada("simulacao-calculando");
    // A cancel returns before the current employer row is closed and before GravarEstados, so
    // nothing of this run's state changes is written from here.
    if (progresso && progresso->CancelamentoSolicitado()) return false;
    if (progresso) progresso->AvancarProgresso(false);
    TVinculo vinculo(sessao);
    memoria.PrepararVinculo(chave, vinculo);
    // a. A new employer.
    if (!temEmpresa || empresa.TipoInscricao != vinculo.TipoInscricao || empresa.Inscricao != vinculo.Inscricao) {
      fecharEmpresa();
      empresa = TLinhaEmpresaSimulacao{};
      empresa.TipoInscricao = vinculo.TipoInscricao;
      empresa.Inscricao = vinculo.Inscricao;
      empresa.RazaoSocial = texto::MaiusculasAcentos(texto::Aparar(vinculo.Empresa().RazaoSocial));
      empresa.DataPrevistaPagamento = Sessao().Datas().Pagamento;
      temEmpresa = true;
    }
    // b. Validated again.
    if (!arvore_.ValidarParticipacao(TArvore::Modo::Inconsistencia, &vinculo, TArvore::Contexto::Simulacao,
                                     &responsavel, &inconsistencia, &memoria)) {
      desmarcados_.push_back(chave);
      sinalizada_ = true;
      continue;
    }
    // c. Computed. A link the calculation failed on leaves the movement like any
    // other failing link: its parcels are not amounts to add up.
    if (!calculo.Calcular(vinculo)) {
      // A failure that set no code is recorded as TCalculo::ErroIndice. The code is padded to four
      // digits, so 12 becomes "0012".
      const int codigo = calculo.CodigoErro != 0 ? calculo.CodigoErro : TCalculo::ErroIndice;
      if (!FalhaRegistrada(vinculo, codigo))
        arvore_.RegistrarInconsistencia(vinculo, U::CompletarZeros(std::to_string(codigo), 4), &responsavel,
                                        &inconsistencia);
      desmarcados_.push_back(chave);
      sinalizada_ = true;
      continue;
    }
    const double total = calculo.ValorTotal();
    // Written as a negated comparison so that a NaN total, for which every comparison is false, is
    // caught along with a negative one.
    if (!(total >= 0)) {
      // The run stops here; what it took out of the movement stays out.
      valorInvalido_ = true;
      // The current employer's row is dropped, but the rows already closed stay in Empresas.
      break;
    }
    // The rescission's category is used when it is set, the link's category otherwise, and the
    // minimum is taken at the movement date. A zero or negative balance base skips the check.
    if (calculo.BaseSaldo > 0 &&
        SaldoMinimo(vinculo.Rescisao().NU_CATEGORIA != 0 ? vinculo.Rescisao().NU_CATEGORIA : vinculo.Categoria,
                    vinculo.DataMovimentacao) > calculo.BaseSaldo) {
      arvore_.RegistrarInconsistencia(vinculo, "0449", &responsavel, &inconsistencia);
      desmarcados_.push_back(chave);
      sinalizada_ = true;
      continue;
    }
    // The amount counts only after every check has passed.
    subtotal += valores::CentavosInteiros(total);
    ++linhasEmpresa;
    ++processados_;
    TRescisao& r = vinculo.Rescisao();
    TLinhaTrabalhadorSimulacao t;
    t.Tipo_Inscricao = vinculo.TipoInscricao;
    t.Nu_Inscricao = vinculo.Inscricao;
    t.Nu_pis = U::CompletarZeros(std::to_string(vinculo.Pis), 11);
    // A date TChaveVinculo does not treat as informed is shown as DataNula.
    t.Dt_admissao = TChaveVinculo::DataInformada(vinculo.DataAdmissao) ? vinculo.DataAdmissao : DataNula;
    t.Nu_Categoria = vinculo.Categoria;
    t.Dt_movimentacao = TChaveVinculo::DataInformada(vinculo.DataMovimentacao) ? vinculo.DataMovimentacao : DataNula;
    t.Remu406 = r.VR_REMUNERACAO_ANTERIOR_RSCSO;
    t.Remu407 = r.VR_REMUNERACAO_RESCISAO;
    t.Remu408 = r.VR_AVISO_PREVIO;
    t.Remu400 = r.VR_SALDO_RESCISORIO;
    t.Val_Tot_Rec = valores::ArredondarCentavos(total);
    t.NomeTrabalhador = Cortar(texto::Aparar(vinculo.Trabalhador().Nome), 45);
    Trabalhadores.push_back(std::move(t));
  }
  // 4. The last employer; the links that failed leave the movement.
  if (!valorInvalido_) fecharEmpresa();
  // Every failing link of the run is written to state 0 in one call, including after a break.
  arvore_.GravarEstados(desmarcados_, 0);
  if (progresso) progresso->MarcarEtapa(ui::EtapaConcluida(1));
  return true;
}

ResultadoSimulacao TSimulacao::Concluir() {
  // The tree shows the links taken out and their employers' states.
  TArvore::TMarcacao saidas;
  // For each removed link, its node gets state 0 and its employer's node is queued for refresh.
  // Keys the tree cannot position are skipped.
  for (const TChaveVinculo& c : desmarcados_) {
    if (arvore_.PosicionarVinculo(c)) saidas.estados.emplace_back(arvore_.Atual().NoArvore, 0);
    if (arvore_.PosicionarEmpresa(c.TipoInscricao, c.Inscricao)) saidas.empresas.push_back(arvore_.Atual().NoArvore);
  }
  arvore_.AplicarMarcacao(saidas, visao_);

  U util(Sessao(), Mensageiro());
  // The messages take precedence in this order: invalid value, then inconsistencies, then nothing
  // computed. Concluida shows no message.
  if (valorInvalido_) {
    util.ExibirMensagemSimples("FE0372", ContextoMensagem::TotalSimulacao, ui::TipoMensagem::Erro);
    return ResultadoSimulacao::ValorInvalido;
  }
  if (sinalizada_) {
    util.ExibirMensagemSimples("FE0368", ui::TipoMensagem::Aviso);
    return ResultadoSimulacao::ComInconsistencias;
  }
  if (processados_ > 0) return ResultadoSimulacao::Concluida;
  util.ExibirMensagemSimples("FE0238", ui::TipoMensagem::Informacao);
  return ResultadoSimulacao::NadaCalculado;
}

}  // namespace tuvo
