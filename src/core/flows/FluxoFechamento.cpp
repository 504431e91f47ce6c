#include "flows/FluxoFechamento.h"

#include "domain/ChaveVinculo.h"
#include "domain/Inconsistencia.h"
#include "domain/MemoriaVinculos.h"
#include "domain/ResponsavelExecucao.h"
#include "domain/TransacaoNegocio.h"
#include "domain/TravaAbertura.h"
#include "domain/Vinculo.h"
#include "files/ExecucaoImportacao.h"
#include "files/TarefaImportacao.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Negocio.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {

// The generation as a task of the background run.
class TTarefaFechamento : public TTarefaImportacao {
 public:
  explicit TTarefaFechamento(TArqRescisorio& arquivo) : arquivo_(arquivo) {}
  std::string Titulo() const override { return "Geração de arquivo TUVO"; }
  ui::TEtapas Etapas() const override { return {"Calculando TUVO", "", "", ""}; }
  bool Executar(ui::IProgresso& progresso) override {
    arquivo_.DefinirProgresso(&progresso);
    const bool ok = arquivo_.Processar();
    arquivo_.DefinirProgresso(nullptr);
    return ok;
  }
  std::string CodigoErro() const override { return arquivo_.CodigoErro; }
  bool EsconderAntesDeConcluir(const TResultadoImportacao&) const override { return true; }
  void ConcluirImportacao(const TResultadoImportacao&) override {}

 private:
  TArqRescisorio& arquivo_;
};

}  // namespace

TFluxoFechamento::TFluxoFechamento(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                                   ui::IEscolhaArquivo& escolha)
    : arvore_(arvore), visao_(visao), sessao_(sessao), mensageiro_(mensageiro), escolha_(escolha) {}

bool TFluxoFechamento::Validar() {
  std::vector<TChaveVinculo> falhas;
  validados_.clear();
  {
    TTransacaoNegocio transacao(sessao_);
    // Failing links leave the movement: a change of participation, made under
    // the open movement's lock like the others. Marks another copy of the
    // program committed before it are read and checked here.
    // A movement this program saw open and another copy closed meanwhile
    // refuses the closing; links left marked without a movement fail their
    // checks (0062) and leave it, as ever.
    if (!TTravaAbertura::Travar(sessao_) && sessao_.Datas().Pagamento > 0)
      throw EBancoDados::OutraCopia("Nenhum movimento aberto: outra cópia do programa o fechou.");
    TInconsistencia inconsistencia(sessao_);
    inconsistencia.NumeroArquivo = ArquivoFechamento;
    if (!inconsistencia.ExcluirPorTipoArquivo()) throw EBancoDados("Falha ao excluir as inconsistências de fechamento");
    TResponsavelExecucao responsavel(sessao_);
    TMemoriaVinculos memoria(sessao_);
    memoria.Carregar(TEscopoVinculos::Todos(), {1});
    for (const TChaveVinculo& chave : memoria.Chaves()) {
      TVinculo vinculo(sessao_);
      memoria.PrepararVinculo(chave, vinculo);
      if (!arvore_.ValidarParticipacao(TArvore::Modo::Inconsistencia, &vinculo, TArvore::Contexto::Fechamento,
                                       &responsavel, &inconsistencia, &memoria))
        falhas.push_back(chave);
      else
        validados_.push_back(chave);
    }
    arvore_.GravarEstados(falhas, 0);
    transacao.Confirmar();
  }
  if (falhas.empty()) return true;
  TArvore::TMarcacao saidas;
  for (const TChaveVinculo& c : falhas) {
    if (arvore_.PosicionarVinculo(c)) saidas.estados.emplace_back(arvore_.Atual().NoArvore, 0);
    if (arvore_.PosicionarEmpresa(c.TipoInscricao, c.Inscricao)) saidas.empresas.push_back(arvore_.Atual().NoArvore);
  }
  arvore_.AplicarMarcacao(saidas, visao_);
  return false;
}

bool TFluxoFechamento::HaMarcados() {
  return !sessao_
              .AbrirConsulta("SELECT FIRST 1 NU_PIS FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")
              ->Vazio();
}

ResultadoFechamento TFluxoFechamento::Fechar() {
  Codigo.clear();
  Identificador.clear();
  Arquivo.clear();
  Empresas = Vinculos = 0;
  Guias.clear();
  TUtilitarios u(sessao_, mensageiro_);

  // 1-3. Something to close, and every marked link still valid (the links the
  // database holds marked, those another copy of the program marked included).
  if (arvore_.ContarParticipantes() <= 0 && !HaMarcados()) {
    Codigo = "FE0108";
    u.ExibirMensagemSimples(Codigo, ui::TipoMensagem::Informacao);
    return ResultadoFechamento::SemParticipantes;
  }
  const uint64_t marca = sessao_.ContadorComandos();
  bool valido = false;
  try {
    valido = Validar();
  } catch (const EBancoDados& e) {
    if (!e.Concorrencia() && !sessao_.ConcorrenciaDesde(marca)) throw;
    Codigo = std::string("FE") + CodigoErroConcorrencia;
    u.ExibirConcorrencia("FE", e.Concorrencia() ? std::current_exception() : std::exception_ptr());
    return ResultadoFechamento::Concorrencia;
  }
  if (!valido) {
    Codigo = "FE0368";
    u.ExibirMensagemSimples(Codigo, ui::TipoMensagem::Aviso);
    return ResultadoFechamento::ComInconsistencias;
  }

  // 4. Confirmation and declaration.
  if (u.ExibirMensagem("990404", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoNao, {}, ui::BotoesSimNao) !=
          ui::ResultadoSim ||
      !Declarar || !Declarar()) {
    Codigo = "990404";
    return ResultadoFechamento::NaoConfirmado;
  }

  // Where the file goes.
  const auto destino = escolha_.Escolher(TArqRescisorio::PedidoDestino());
  if (!destino) return ResultadoFechamento::SemArquivo;

  // 5. The generation; the links closed and the opening deleted in its transaction.
  TArqRescisorio arquivo(sessao_);
  arquivo.Destino = *destino;
  arquivo.DataPagamentoEsperada = sessao_.Datas().Pagamento;
  const std::vector<TChaveVinculo> marcados = validados_;
  arquivo.AntesDeConfirmar = [&] {
    // The generation wrote every link in state 1, the links the checks passed:
    // all of them close in one statement. Any other count (another copy of the
    // program changed the marks in between) undoes the closing.
    const int64_t fechados = sessao_.ExecutarSQL(
        "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE IC_ESTADO_MOVIMENTO = 1");
    if (fechados != static_cast<int64_t>(marcados.size()) || fechados != arquivo.QuantidadeVinculos)
      throw EBancoDados::OutraCopia("Os vínculos fechados não são os vínculos do arquivo gerado");
    sessao_.ExecutarSQL("DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  };
  if (Preparar) Preparar(arquivo);

  bool sucesso = false, cancelado = false;
  if (Progresso) {
    TTarefaFechamento tarefa(arquivo);
    const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, *Progresso, sessao_);
    if (r.erro && !r.cancelado) std::rethrow_exception(r.erro);
    sucesso = r.sucesso && !r.cancelado;
    cancelado = r.cancelado;
  } else {
    sucesso = arquivo.Processar();
  }

  if (sucesso) {
    // The tree takes what was committed.
    sessao_.Datas().Pagamento = DataNula;
    TArvore::TMarcacao fechados;
    for (const TChaveVinculo& c : marcados) {
      if (arvore_.PosicionarVinculo(c)) fechados.estados.emplace_back(arvore_.Atual().NoArvore, 2);
      if (arvore_.PosicionarEmpresa(c.TipoInscricao, c.Inscricao))
        fechados.empresas.push_back(arvore_.Atual().NoArvore);
    }
    arvore_.AplicarMarcacao(fechados, visao_);
    Identificador = arquivo.Identificador;
    Arquivo = *destino;
    Empresas = arquivo.QuantidadeEmpresas;
    Vinculos = arquivo.QuantidadeVinculos;
    Guias = arquivo.Guias;
    u.ExibirMensagemSimples("990245", ui::TipoMensagem::Informacao);
    return ResultadoFechamento::Fechado;
  }
  if (cancelado) return ResultadoFechamento::Cancelado;

  // Another copy of the program holds or changed the movement: nothing was
  // kept and the closing can be repeated.
  if (arquivo.CodigoErro == CodigoErroConcorrencia) {
    Codigo = std::string("FE") + CodigoErroConcorrencia;
    u.ExibirConcorrencia("FE", arquivo.ErroConcorrencia);
    return ResultadoFechamento::Concorrencia;
  }
  // A failure: the report of what stopped it, or the envelope's code.
  Codigo = arquivo.CodigoErro.empty() ? std::string() : "FE" + arquivo.CodigoErro;
  const bool inconsistencias =
      !sessao_
           .AbrirConsulta("SELECT FIRST 1 NU_MENSAGEM FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = " +
                          std::to_string(ArquivoFechamento))
           ->Vazio();
  if (inconsistencias) {
    if (u.ExibirMensagem("FE0367", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNao) ==
            ui::ResultadoSim &&
        ExibirInconsistencias)
      ExibirInconsistencias();
    else
      u.ExibirMensagemSimples("990476", ui::TipoMensagem::Informacao);
  } else if (!Codigo.empty()) {
    const std::string& c = arquivo.CodigoErro;
    const bool envelope = c == "0489" || c == "0490" || c == "0491";
    u.ExibirMensagemSimples(Codigo, envelope ? ContextoMensagem::Envelope : ContextoMensagem::RegraNegocio,
                            ui::TipoMensagem::Erro);
  }
  return ResultadoFechamento::Falhou;
}

}  // namespace tuvo
