#include "flows/FluxoFechamento.h"

#include "app/Global.h"
#include "domain/ChaveVinculo.h"
#include "domain/Inconsistencia.h"
#include "domain/MemoriaVinculos.h"
#include "domain/ResponsavelExecucao.h"
#include "domain/TransacaoNegocio.h"
#include "domain/Vinculo.h"
#include "files/ExecucaoImportacao.h"
#include "files/TarefaImportacao.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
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
  {
    TTransacaoNegocio transacao(sessao_);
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

ResultadoFechamento TFluxoFechamento::Fechar() {
  Codigo.clear();
  Identificador.clear();
  Arquivo.clear();
  Empresas = Vinculos = 0;
  Guias.clear();
  TUtilitarios u(sessao_, mensageiro_);

  // 1-3. Something to close, and every marked link still valid.
  if (arvore_.ContarParticipantes() <= 0) {
    Codigo = "FE0108";
    u.ExibirMensagemSimples(Codigo, ui::TipoMensagem::Informacao);
    return ResultadoFechamento::SemParticipantes;
  }
  if (!Validar()) {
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
  std::vector<TChaveVinculo> marcados;
  for (const auto& r : arvore_.Registros())
    if (r.Trabalhador() && r.EstadoMovimento == 1) marcados.push_back(r.Chave);
  arquivo.AntesDeConfirmar = [&] {
    // The generation wrote every link in state 1, the tree's marked links: all
    // of them close in one statement. Any other count undoes the closing.
    const int64_t fechados = sessao_.ExecutarSQL(
        "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE IC_ESTADO_MOVIMENTO = 1");
    if (fechados != static_cast<int64_t>(marcados.size()) || fechados != arquivo.QuantidadeVinculos)
      throw EBancoDados("Os vínculos fechados não são os vínculos do arquivo gerado");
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
    global::DataPagamentoMovimento = DataNula;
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

  // A failure: the report of what stopped it, or the envelope's code.
  Codigo = arquivo.CodigoErro;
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
    const bool envelope = Codigo == "0489" || Codigo == "0490" || Codigo == "0491";
    u.ExibirMensagemSimples("FE" + Codigo, envelope ? ContextoMensagem::Envelope : ContextoMensagem::RegraNegocio,
                            ui::TipoMensagem::Erro);
  }
  return ResultadoFechamento::Falhou;
}

}  // namespace tuvo
