#include "calculation/Simulacao.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "app/Global.h"
#include "base/Texto.h"
#include "base/Valores.h"
#include "calculation/Calculo.h"
#include "domain/ChaveVinculo.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/MemoriaReferencias.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// The first n characters (not bytes) of a UTF-8 text.
std::string Cortar(const std::string& s, size_t n) {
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

TSimulacao::TSimulacao(TArvore& arvore, IVisaoArvore& visao) : arvore_(arvore), visao_(visao) {}

TSimulacao::TSimulacao(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : arvore_(arvore), visao_(visao), sessao_(&sessao), mensageiro_(&mensageiro) {}

TSimulacao::~TSimulacao() = default;

TIbxUtils& TSimulacao::Sessao() const { return sessao_ ? *sessao_ : global::SessaoAtual(); }

ui::IMensageiro& TSimulacao::Mensageiro() const {
  if (mensageiro_) return *mensageiro_;
  if (!global::Mensageiro) throw std::logic_error("Nenhum meio de exibir mensagens foi definido");
  return *global::Mensageiro;
}

double TSimulacao::Total() const {
  long long centavos = 0;
  for (const auto& e : Empresas) centavos += valores::CentavosInteiros(e.ValorRecolher);
  return static_cast<double>(centavos) / 100.0;
}

std::vector<TLinhaTrabalhadorSimulacao> TSimulacao::TrabalhadoresDaEmpresa(int64_t inscricao) const {
  std::vector<TLinhaTrabalhadorSimulacao> r;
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
  if (descendente)
    std::stable_sort(Trabalhadores.begin(), Trabalhadores.end(),
                     [&menor](const auto& a, const auto& b) { return menor(b, a); });
  else
    std::stable_sort(Trabalhadores.begin(), Trabalhadores.end(), menor);
}

double TSimulacao::SaldoMinimo(int categoria, TDataHora referencia) {
  if (!minimosLidos_) {
    auto r = Sessao().AbrirConsulta(
        "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, VR_SALDO_RESCISORIO_MINIMO "
        "FROM ZQMTBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA DESC, "
        "MM_COMPETENCIA_ALIQUOTA DESC");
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
  for (const auto& [competencia, minimo] : it->second)
    if (competencia <= mes) return minimo;
  return 0;
}

void TSimulacao::Desmarcar(TVinculo& v) {
  if (arvore_.PosicionarVinculo(v.Chave())) {
    arvore_.Desmarcar(arvore_.Atual().NoArvore, visao_);
  } else {
    Sessao().ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " +
                         v.Chave().Condicao());
  }
}

bool TSimulacao::FalhaRegistrada(const TVinculo& v, int codigo) {
  const TChaveVinculo chave = v.Chave();
  return !Sessao()
              .AbrirConsulta(
                  "SELECT FIRST 1 NU_INCONSISTENCIA FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 "
                  "AND NU_MENSAGEM = " +
                  std::to_string(codigo) + " AND CO_PIS_INCONSISTENCIA = " + U::SQLTexto(chave.PisTexto()) +
                  " AND NU_INSCRICAO_EMPRESA = " + U::SQLTexto(chave.InscricaoTexto()))
              ->Vazio();
}

ResultadoSimulacao TSimulacao::Simular(TNoArvore no) {
  Empresas.clear();
  Trabalhadores.clear();
  TIbxUtils& sessao = Sessao();
  U util(sessao, Mensageiro());
  // Reference tables do not change during the run: each distinct lookup once.
  TMemoriaReferencias referencias(sessao);

  // 1. The responsible, and a clean slate of closing inconsistencies.
  TResponsavel responsavel(sessao);
  responsavel.CarregarResponsavel();
  TInconsistencia inconsistencia(sessao);
  inconsistencia.NumeroArquivo = ArquivoFechamento;
  if (!inconsistencia.ExcluirPorTipoArquivo()) throw EBancoDados("Falha ao excluir as inconsistências de fechamento");

  // 2. The scope and its marked links.
  const TRecArvore* registro = no ? arvore_.Registro(no) : nullptr;
  if (registro && !arvore_.Registros().empty() && &arvore_.Registros().front() == registro) registro = nullptr;
  TVinculo vinculo(sessao);
  bool carregou = false;
  if (!registro) {
    if (arvore_.ContarParticipantes() < 1) {
      util.ExibirMensagemSimples("FE0108", ui::TipoMensagem::Informacao);
      return ResultadoSimulacao::SemParticipantes;
    }
    carregou = vinculo.CarregarParticipantes(TEscopoVinculos::Todos());
  } else {
    if (registro->EstadoMovimento != 1) {
      util.ExibirMensagemSimples("FE0108", ui::TipoMensagem::Informacao);
      return ResultadoSimulacao::SemParticipantes;
    }
    carregou = vinculo.CarregarParticipantes(
        registro->Empresa() ? TEscopoVinculos::Empresa(registro->Chave.TipoInscricao, registro->Chave.Inscricao)
                            : TEscopoVinculos::Vinculo(registro->Chave));
  }
  if (!carregou && !vinculo.CodigoErro.empty()) throw EBancoDados("Falha ao carregar os vínculos participantes");
  if (carregou && !TChaveVinculo::DataInformada(global::DataPagamentoMovimento)) {
    util.ExibirMensagemSimples("FE0062", ui::TipoMensagem::Erro);
    return ResultadoSimulacao::SemAbertura;
  }

  // 3. Each link.
  TCalculo calculo(sessao);
  bool sinalizada = false;
  int processados = 0;
  TLinhaEmpresaSimulacao empresa;
  long long subtotal = 0;
  int linhasEmpresa = 0;
  bool temEmpresa = false;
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

  for (; carregou && !vinculo.Fim(); vinculo.Proximo()) {
    // a. A new employer.
    if (!temEmpresa || empresa.TipoInscricao != vinculo.TipoInscricao || empresa.Inscricao != vinculo.Inscricao) {
      fecharEmpresa();
      empresa = TLinhaEmpresaSimulacao{};
      empresa.TipoInscricao = vinculo.TipoInscricao;
      empresa.Inscricao = vinculo.Inscricao;
      empresa.RazaoSocial = texto::MaiusculasAcentos(texto::Aparar(vinculo.Empresa().RazaoSocial));
      empresa.DataPrevistaPagamento = global::DataPagamentoMovimento;
      temEmpresa = true;
    }
    // b. Validated again.
    if (!arvore_.ValidarParticipacao(TArvore::Modo::Inconsistencia, &vinculo, TArvore::Contexto::Simulacao,
                                     &responsavel, &inconsistencia)) {
      Desmarcar(vinculo);
      sinalizada = true;
      continue;
    }
    // c. Computed. A link the calculation failed on leaves the movement like any
    // other failing link: its parcels are not amounts to add up.
    if (!calculo.Calcular(vinculo)) {
      const int codigo = calculo.CodigoErro != 0 ? calculo.CodigoErro : TCalculo::ErroIndice;
      if (!FalhaRegistrada(vinculo, codigo))
        arvore_.RegistrarInconsistencia(vinculo, U::CompletarZeros(std::to_string(codigo), 4), &responsavel,
                                        &inconsistencia);
      Desmarcar(vinculo);
      sinalizada = true;
      continue;
    }
    const double total = calculo.ValorTotal();
    if (!(total >= 0)) {
      util.ExibirMensagemSimples("FE0372", ContextoMensagem::TotalSimulacao, ui::TipoMensagem::Erro);
      return ResultadoSimulacao::ValorInvalido;
    }
    if (calculo.BaseSaldo > 0 &&
        SaldoMinimo(vinculo.Rescisao().NU_CATEGORIA != 0 ? vinculo.Rescisao().NU_CATEGORIA : vinculo.Categoria,
                    vinculo.DataMovimentacao) > calculo.BaseSaldo) {
      arvore_.RegistrarInconsistencia(vinculo, "0449", &responsavel, &inconsistencia);
      Desmarcar(vinculo);
      sinalizada = true;
      continue;
    }
    subtotal += valores::CentavosInteiros(total);
    ++linhasEmpresa;
    ++processados;
    TRescisao& r = vinculo.Rescisao();
    TLinhaTrabalhadorSimulacao t;
    t.Tipo_Inscricao = vinculo.TipoInscricao;
    t.Nu_Inscricao = vinculo.Inscricao;
    t.Nu_pis = U::CompletarZeros(std::to_string(vinculo.Pis), 11);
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
  // 4. The last employer, and the outcome.
  fecharEmpresa();
  if (sinalizada) {
    util.ExibirMensagemSimples("FE0368", ui::TipoMensagem::Aviso);
    return ResultadoSimulacao::ComInconsistencias;
  }
  if (processados > 0) return ResultadoSimulacao::Concluida;
  util.ExibirMensagemSimples("FE0238", ui::TipoMensagem::Informacao);
  return ResultadoSimulacao::NadaCalculado;
}

}  // namespace tuvo
