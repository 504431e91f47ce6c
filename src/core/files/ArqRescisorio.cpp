/*
 * Generates the closing's rescission file together with its database records, then packs the file
 * into an envelope beside the chosen destination. Processar opens one transaction, locks the open
 * movement and hands a TEstado to Gerar. Gerar reads every taking-part link once through TDados
 * and walks the links in key order. It writes an employer "10" whenever the employer changes, each
 * link's "40", "42" and complement lines, and the employer's totals and guide when the employer
 * closes. Guides, sent workers and lines are queued in a TLoteInsercoes and sent near the end. The
 * envelope is written under a temporary name and renamed only after the commit. A failed check
 * anywhere throws EGeracao with its code and everything is rolled back; the inconsistencies remain
 * because they are stored through their own statement.
 */
#include "files/ArqRescisorio.h"

#include <array>
#include <fstream>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "base/ArquivoSaida.h"
#include "base/PastaTrabalho.h"
#include "base/PontoParada.h"
#include "base/Texto.h"
#include "calculation/Calculo.h"
#include "domain/ChaveVinculo.h"
#include "domain/ContratoConsignado.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "domain/MemoriaVinculos.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/TravaAbertura.h"
#include "domain/Vinculo.h"
#include "envelope/Envelope.h"
#include "files/EAbortoArquivo.h"
#include "maintenance/Backup.h"
#include "persistence/ComandoSQL.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/LoteInsercoes.h"
#include "persistence/MemoriaReferencias.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "records/GuiaTrabalhador.h"
#include "records/Protocolo.h"
#include "ui/Progresso.h"

namespace tuvo {

using U = TUtilitarios;
using R = TRegistrosRescisorio;

namespace {

constexpr const char* NomeArquivoGuia = "GuiaTUVO.ZU";
constexpr const char* TabelaGuias = "ZQMTBG08_GUIA_TOTALIZADORA";
constexpr int TipoArquivoRescisorio = 3;

// A run's own failure: rolled back, reported with its code.
struct EGeracao {
  // Raised by Registrar and by a failed opening of the output file. Processar catches it, keeps
  // the code in CodigoErro and rolls back.
  std::string codigo;
};

}  // namespace

// What the generation reads once for all its links.
struct TArqRescisorio::TDados {
  explicit TDados(TIbxUtils& sessao) : memoria(sessao) {}
  TMemoriaVinculos memoria;
  PResultado trabalhadores;
  // Row index of each link's worker in trabalhadores. When a key repeats, emplace keeps the first
  // row.
  std::unordered_map<TChaveVinculo, int> linhaTrabalhador;
  std::unordered_map<TChaveVinculo, std::vector<TContratoConsignado>> contratos;
  std::unordered_map<TChaveVinculo, std::array<std::vector<TComplementoRegistro>, 3>> complementos;
  std::unordered_set<TChaveVinculo> alteracoesNome;

  // Releases the rows read for the links (the calculation's link memory stays).
  void Soltar() {
    trabalhadores.reset();
    linhaTrabalhador = {};
    contratos = {};
    complementos = {};
    alteracoesNome = {};
  }

  void Carregar(TIbxUtils& sessao) {
    memoria.Carregar(TEscopoVinculos::Todos(), {1});
    // The same taking-part filter as the worker query, applied to the link joined to each child
    // table, so contracts, complements and name changes of links outside the run are never read.
    const std::string participa = " AND VINC_P.IC_ESTADO_MOVIMENTO = 1";
    // Workers, one row per taking-part link.
    {
      TTrabalhador t(sessao);
      trabalhadores = sessao.AbrirConsulta(
          t.SelectCampos +
          ", VINCULO.NU_TIPO_INSO_EMPRA, VINCULO.NU_INSCRICAO, VINCULO.NU_PIS, VINCULO.NU_CATEGORIA, "
          "VINCULO.DT_ADMISSAO_VINCULO " +
          t.SelectTabelas + " WHERE VINCULO.IC_ESTADO_MOVIMENTO = 1");
      int i = 0;
      // i counts rows in cursor order, so it is the row that CopiaDaLinha copies later in Gerar.
      for (trabalhadores->Primeiro(); !trabalhadores->Fim(); trabalhadores->Proximo(), ++i)
        linhaTrabalhador.emplace(TChaveVinculo::DaLinha(*trabalhadores), i);
    }
    // Consignment contracts, in the order they were stored.
    {
      auto r = sessao.AbrirConsulta(
          "SELECT C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_PIS, C.NU_CATEGORIA, C.DT_ADMISSAO_VINCULO, "
          "C.CO_INSTITUICAO_CNSGTRA, C.NU_CONTRATO, C.DT_NU_CONTRATO FROM ZQMTBG22_EMPREGADO_CNSGTRA C "
          "JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC_P ON " +
          TChaveVinculo::Juncao("VINC_P", "C") + participa + " ORDER BY C.RDB$DB_KEY");
      for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        TContratoConsignado c;
        c.Instituicao = r->Campo("CO_INSTITUICAO_CNSGTRA").AsString();
        c.Numero = r->Campo("NU_CONTRATO").AsString();
        c.Data = r->Campo("DT_NU_CONTRATO").AsData();
        // Contracts accumulate per link in storage order, which becomes the order of that link's
        // "40" lines.
        contratos[TChaveVinculo::DaLinha(*r)].push_back(std::move(c));
      }
    }
    // Balance complements by type and competence.
    {
      auto r = sessao.AbrirConsulta(
          "SELECT C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_PIS, C.NU_CATEGORIA, C.DT_ADMISSAO_VINCULO, "
          "C.NU_COMPLEMENTO, C.AA_COMPETENCIA, C.MM_COMPETENCIA, C.VR_DEPOSITO FROM ZQMTBG07_COMPLEMENTO_SALDO C "
          "JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC_P ON " +
          TChaveVinculo::Juncao("VINC_P", "C") + participa +
          " ORDER BY C.NU_COMPLEMENTO, C.AA_COMPETENCIA, C.MM_COMPETENCIA");
      for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        const int tipo = r->Campo("NU_COMPLEMENTO").AsInteger();
        // Only types 1 to 3 have a slot, at index tipo − 1 (type 3 goes to slot 2); other numbers
        // are dropped. Because of the ORDER BY, each slot is in competence order.
        if (tipo < 1 || tipo > 3) continue;
        complementos[TChaveVinculo::DaLinha(*r)][static_cast<size_t>(tipo - 1)].push_back(
            {r->Campo("AA_COMPETENCIA").AsInteger(), r->Campo("MM_COMPETENCIA").AsInteger(),
             r->Campo("VR_DEPOSITO").AsFloat()});
      }
    }
    // Links with a recorded name change.
    {
      auto r = sessao.AbrirConsulta(
          "SELECT DISTINCT C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_PIS, C.NU_CATEGORIA, C.DT_ADMISSAO_VINCULO "
          "FROM ZQMTBG05_ALTERACAO_CADASTRAL C JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC_P ON " +
          TChaveVinculo::Juncao("VINC_P", "C") + participa + " WHERE C.NU_TIPO_ALTERACAO = 406");
      for (r->Primeiro(); !r->Fim(); r->Proximo()) alteracoesNome.insert(TChaveVinculo::DaLinha(*r));
    }
  }
};

// The generation between its steps.
struct TArqRescisorio::TEstado {
  TEstado(TIbxUtils& sessao)
      : dados(sessao),
        calculo(sessao),
        protocolo(sessao),
        guiaEmpresa(sessao),
        lote(sessao),
        tipoGuias(TGuiaTrabalhador::TipoLote(lote)),
        tiposProtocolo(TProtocolo::TiposLote(lote)) {}
  TDados dados;
  TCalculo calculo;
  TProtocolo protocolo;
  TGuiaEmpresa guiaEmpresa;
  // The worker guides, the sent workers and the file's lines, inserted in
  // groups: a few statements for thousands of rows.
  TLoteInsercoes lote;
  size_t tipoGuias;
  TProtocolo::TTiposLote tiposProtocolo;
  TDataHora pagamento = DataNula;
  std::string identificador;
  // Number of lines written so far. Each new line is built with sequencia + 1 as its sequence
  // number, and Adicionar then resets this to the line count.
  int sequencia = 0;
  // empresa sums the current employer's links. At the employer's close it is folded into arquivo,
  // which feeds the file's totals line.
  TTotaisRescisorio empresa, arquivo;
  bool temEmpresa = false;
  int tipoInscricao = 0;
  int64_t inscricao = 0;
  // Index in Linhas() of the current employer's "10", which is rewritten with the guide's bar code
  // at the close.
  size_t linha10 = 0;
  std::string nomeEmpresa;
  // The employer's worker guides, which wait for its guide's line: queued at
  // the employer's close.
  std::vector<std::vector<std::optional<std::string>>> guiasTrabalhadores;
  // The file's sent workers, which wait for the numbers of their employers'
  // rows: queued once every employer is stored.
  struct TEnviado {
    int tipoInscricao;
    int64_t inscricao;
    int64_t pis;
    int categoria;
    TDataHora admissao;
    std::string nome;
    double total;
    std::string codigoMovimentacao;
    TDataHora dataMovimentacao;
  };
  std::vector<TEnviado> enviados;
  // The link being written.
  TChaveVinculo chave;
  std::unique_ptr<TVinculo> vinculo;
  std::unique_ptr<TTrabalhador> trabalhador;
};

TArqRescisorio::TArqRescisorio(TIbxUtils& sessao)
    : TArquivo(sessao),
      RelogioLocal([] { return datas::Agora(); }),
      RelogioServidor([&sessao] { return TUtilitarios(sessao).DataHoraBanco(true); }),
      MomentoGuia([] { return U::ProximoMomentoGuia(); }),
      responsavel_(std::make_unique<TResponsavel>(sessao)) {
  TipoArquivo = ArquivoFechamento;
  PrefixoMensagem = "FE";
}

TArqRescisorio::~TArqRescisorio() = default;

int64_t TArqRescisorio::TotalCentavos() const {
  int64_t t = 0;
  // Sum of the cents of every guide of the last run. After GravarArquivo each guide holds 0 cents,
  // so the sum is 0.
  for (const auto& g : Guias) t += g.centavos;
  return t;
}

ui::TPedidoArquivo TArqRescisorio::PedidoDestino() {
  ui::TPedidoArquivo pedido;
  pedido.modo = ui::ModoArquivo::Salvar;
  pedido.titulo = "Salvar Arquivo Rescisório";
  pedido.filtro = "Arquivo Rescisório|*.ZUT";
  pedido.pasta = std::filesystem::path("Arquivos") / "Guia Rescisoria";
  pedido.nome = "GuiaTUVO.ZUT";
  pedido.extensaoPadrao = "ZUT";
  return pedido;
}

// ================================================================ generation

bool TArqRescisorio::Processar() {
  CodigoErro.clear();
  ErroConcorrencia = nullptr;
  Identificador.clear();
  QuantidadeEmpresas = QuantidadeVinculos = 0;
  Guias.clear();
  Linhas().clear();
  TIbxUtils& sessao = Sessao();
  const uint64_t comandosAntes = sessao.ContadorComandos();
  // The destructor stores in comandos_ the statements sent since the start, on every exit from
  // Processar, whether by return or by exception.
  struct TContagem {
    TArqRescisorio& a;
    TIbxUtils& s;
    uint64_t antes;
    ~TContagem() { a.comandos_ = s.ContadorComandos() - antes; }
  } contagem{*this, sessao, comandosAntes};

  // Inconsistencies go through a statement of their own, so that they outlive
  // the generation's rollback.
  comando_ = std::make_unique<TComandoSQL>(sessao);
  Comando = comando_.get();
  // The destructor clears Comando and frees the statement on every exit, so no pointer to it
  // outlives the run.
  struct TSoltarComando {
    TArqRescisorio& a;
    ~TSoltarComando() {
      a.Comando = nullptr;
      a.comando_.reset();
    }
  } soltar{*this};
  // Cleared before the transaction starts; a failure here reports the database code.
  if (!LimparInconsistencias()) {
    CodigoErro = CodigoErroBanco;
    return false;
  }
  if (!responsavel_->CarregarResponsavel()) {
    CodigoErro = CodigoErroBanco;
    return false;
  }
  // A missing destination is raised as std::logic_error and is not reported through CodigoErro.
  if (Destino.empty()) throw std::logic_error("Arquivo de destino não escolhido");

  // The envelope's exclusive temporary beside the chosen file, renamed over it
  // only after the commit.
  std::optional<TArquivoSaida> saida;
  bool confirmado = false;
  auto removerTemporario = [&] { saida.reset(); };
  // marca lets ConcorrenciaDesde tell whether any statement after this point met another copy's
  // changes.
  const uint64_t marca = sessao.ContadorComandos();
  try {
    sessao.IniciarTransacao();
    // Locks the open movement inside the transaction; finding no movement means another copy
    // closed it.
    const std::optional<TDataHora> aberta = TTravaAbertura::Travar(sessao);
    if (!aberta) throw EBancoDados::OutraCopia("Nenhum movimento aberto: outra cópia do programa o fechou.");
    // Only the day parts are compared, and the check is skipped when no expected date was given.
    if (DataPagamentoEsperada > DataNula && datas::SoData(*aberta) != datas::SoData(DataPagamentoEsperada))
      throw EBancoDados::OutraCopia("A data de pagamento do movimento foi alterada por outra cópia do programa.");
    PontoDeParada("fechamento-travado");
    auto estado = std::make_unique<TEstado>(sessao);
    estado->calculo.ComandoInconsistencias = Comando;
    // A false from Gerar comes from a cancellation or with CodigoErro already set; the transaction
    // is undone here.
    if (!Gerar(*estado)) {
      if (sessao.EmTransacao()) sessao.DesfazerTransacao();
      return false;
    }
    // What the generation read for its links goes before the envelope is
    // built: at office scale it is most of the process.
    estado->dados.Soltar();
    // The envelope, beside the chosen file under its temporary name (the lines
    // go once written to it).
    PontoDeParada("fechamento-antes-do-envelope");
    try {
      // Failing to create the temporary output becomes code "0491" through EGeracao.
      saida.emplace(Destino, true);
    } catch (const EArquivoSaida&) {
      throw EGeracao{"0491"};
    }
    if (!Empacotar(*saida, estado->identificador, true, estado->pagamento)) {
      removerTemporario();
      if (sessao.EmTransacao()) sessao.DesfazerTransacao();
      return false;
    }
    estado->protocolo.NomeArquivo = Destino.string();
    if (!estado->protocolo.Atualizar()) throw EBancoDados("Falha ao registrar o nome do arquivo gerado");
    if (AntesDeConfirmar) AntesDeConfirmar();
    // EncerrarCancelamento is the last point where a cancellation can take effect: a false undoes
    // the transaction and removes the temporary.
    if (!EncerrarCancelamento()) {
      removerTemporario();
      sessao.DesfazerTransacao();
      return false;
    }
    PontoDeParada("fechamento-antes-de-confirmar");
    // The commit comes before the rename. Once confirmado is set, no handler below undoes the
    // transaction or removes the output.
    sessao.ConfirmarTransacao();
    confirmado = true;
    PontoDeParada("fechamento-confirmado");
    saida->Confirmar();
    PontoDeParada("fechamento-renomeado");
    MarcarEtapa(ui::EtapaConcluida(1));
    return true;
  } catch (const EGeracao& e) {
    CodigoErro = e.codigo;
  } catch (const EAbortoArquivo&) {
    // After the commit nothing is undone. Before it, the temporary and the transaction are
    // dropped, and the abort continues to the caller.
    if (!confirmado) {
      removerTemporario();
      if (sessao.EmTransacao()) sessao.DesfazerTransacao();
    }
    throw;
  } catch (const std::exception& erro) {
    const auto* banco = dynamic_cast<const EBancoDados*>(&erro);
    // A code already set, or a cancellation, is kept as it is. Otherwise the concurrency code is
    // used when the exception says so or the session met concurrency since marca; in every other
    // case the database code is used.
    if (CodigoErro.empty() && !Cancelado())
      CodigoErro = (banco && banco->Concorrencia()) || sessao.ConcorrenciaDesde(marca) ? CodigoErroConcorrencia
                                                                                       : CodigoErroBanco;
    // The concurrency exception is kept for the caller.
    if (banco && banco->Concorrencia()) ErroConcorrencia = std::current_exception();
  }
  if (!confirmado) {
    removerTemporario();
    try {
      // Rollback errors are swallowed, so the code chosen above is what the caller sees.
      if (sessao.EmTransacao()) sessao.DesfazerTransacao();
    } catch (const std::exception&) {
    }
  }
  return false;
}

bool TArqRescisorio::Gerar(TEstado& e) {
  TIbxUtils& sessao = Sessao();
  // Reference tables do not change during the run: each distinct lookup (the
  // category's CTPS rule of every worker, the minimum balance of every link with
  // a balance) reaches the engine once.
  TMemoriaReferencias referencias(sessao);
  e.dados.Carregar(sessao);
  // Keys come in the link memory's order. A "10" is written whenever a key's type or inscription
  // differs from the previous key's, so each employer gets one "10" only when its keys are
  // consecutive.
  const auto& chaves = e.dados.memoria.Chaves();
  e.calculo.DefinirMemoria(&e.dados.memoria);
  e.pagamento = e.calculo.DataPagamento();
  MarcarEtapa(ui::EtapaEmAndamento(1));
  // Three steps come before the loop (start, header, register) and one per link: 500 links give
  // 503.
  DefinirTotalProgresso(static_cast<int64_t>(chaves.size()) + 3);
  AvancarProgresso();

  // The header fixes the file's identifier.
  const std::string inicio = R::Cabecalho(*responsavel_, U(sessao).VersaoSistema(false), e.pagamento, RelogioLocal());
  const TDataHora servidor = RelogioServidor();
  // The identifier is built from the server time and the header's start, then written into the
  // header itself by CompletarCabecalho.
  e.identificador = U::MontarIdentificador(servidor, inicio);
  Identificador = e.identificador;
  if (!Adicionar(e, R::CompletarCabecalho(inicio, e.identificador))) return false;
  AvancarProgresso();

  // The register of the generated file.
  e.protocolo.Identificador = e.identificador;
  e.protocolo.TipoArquivo = TipoArquivoRescisorio;
  e.protocolo.DataGeracao = servidor;
  if (!e.protocolo.Incluir()) throw EBancoDados("Falha ao registrar o arquivo gerado");
  AvancarProgresso();

  for (const TChaveVinculo& chave : chaves) {
    if (Cancelado()) return false;
    e.chave = chave;
    e.vinculo = std::make_unique<TVinculo>(sessao);
    e.dados.memoria.PrepararVinculo(chave, *e.vinculo);
    e.trabalhador = std::make_unique<TTrabalhador>(sessao);
    e.trabalhador->CarregaRelacionados = false;
    if (auto it = e.dados.linhaTrabalhador.find(chave); it != e.dados.linhaTrabalhador.end()) {
      // A link with no worker row keeps an empty worker object.
      e.trabalhador->DefinirDados(e.dados.trabalhadores->CopiaDaLinha(it->second));
      e.trabalhador->Primeiro();
    }
    if (!e.temEmpresa || e.tipoInscricao != chave.TipoInscricao || e.inscricao != chave.Inscricao) {
      // The previous employer is closed, with its totals and guide, before the next employer's
      // "10" is written.
      if (e.temEmpresa) FecharEmpresa(e);
      EscreverEmpresa(e);
    }
    if (!EscreverVinculo(e)) return false;
    ++QuantidadeVinculos;
    AvancarProgresso();
    // Any code set while writing the link ends the generation.
    if (!CodigoErro.empty()) return false;
  }
  if (e.temEmpresa) FecharEmpresa(e);
  // The file's totals line takes the next sequence, after the last employer's totals.
  if (!Adicionar(e, R::TotaisArquivo(e.arquivo, e.sequencia + 1))) return false;

  // The sent workers under their employers' rows, the file's lines, then the
  // register's totals over the stored workers.
  {
    // Sent workers wait until every employer is registered, because each needs its employer's row
    // number, looked up by type and inscription.
    const auto numeros = e.protocolo.NumerosEmpresasEnviadas(e.identificador);
    for (const auto& t : e.enviados) {
      const auto numero = numeros.find({t.tipoInscricao, t.inscricao});
      if (numero == numeros.end()) throw EBancoDados("Falha ao registrar o trabalhador enviado");
      TProtocolo::AcrescentarEmpregadoEnviado(e.lote, e.tiposProtocolo, e.identificador, t.tipoInscricao, t.inscricao,
                                              numero->second, t.pis, t.categoria, t.admissao, t.nome, t.total,
                                              t.codigoMovimentacao, t.dataMovimentacao);
    }
    e.enviados.clear();
  }
  const auto& linhas = Linhas();
  for (size_t i = 0; i < linhas.size(); ++i)
    TProtocolo::AcrescentarLinha(e.lote, e.tiposProtocolo, e.identificador, static_cast<int>(i) + 1, linhas[i]);
  // A single send of every queued insert: the worker guides, the sent workers and the file's
  // lines.
  e.lote.Enviar();
  if (!e.protocolo.RecalcularTotais()) throw EBancoDados("Falha ao totalizar os empregadores enviados");
  if (Cancelado()) return false;
  // A last check that the file starts with a "00" and ends with a "90".
  if (linhas.empty() || linhas.front().rfind("00", 0) != 0 || linhas.back().rfind("90", 0) != 0)
    throw EBancoDados("Arquivo gerado incompleto");
  return true;
}

bool TArqRescisorio::Adicionar(TEstado& e, std::string linha) {
  // Each line's width is checked against the layout's fixed size; a line one character short
  // records 377, which throws.
  if (LarguraLinha(linha) != static_cast<size_t>(R::Tamanho)) {
    Registrar(e, 377);
    return false;
  }
  AdicionarLinha(std::move(linha));
  // sequencia follows the line count: after the header it is 1, so the first "10" is built with 2.
  e.sequencia = static_cast<int>(Linhas().size());
  return true;
}

void TArqRescisorio::Registrar(TEstado& e, int numeroMensagem) {
  TDadosInconsistencia d;
  // Width failures, and failures outside any link, are recorded on the responsible at "00". All
  // others name the link, its employer and its worker at "40", with the number padded to four
  // digits (449 becomes "0449").
  if (numeroMensagem == 377 || !e.vinculo) {
    d = TDadosInconsistencia{};
    d.numeroMensagem = numeroMensagem;
    d.tipoRegistro = "00";
    d.DefinirResponsavel(*responsavel_);
  } else {
    d = TDadosInconsistencia::DoVinculo(U::CompletarZeros(std::to_string(numeroMensagem), 4), *responsavel_, e.chave,
                                        e.nomeEmpresa, e.trabalhador ? e.trabalhador->Nome : std::string());
    d.tipoRegistro = "40";
  }
  GravarInconsistencia(d);
  // Only the first code of the run is kept, and every call ends by throwing EGeracao with that
  // code.
  if (CodigoErro.empty()) CodigoErro = U::CompletarZeros(std::to_string(numeroMensagem), 4);
  throw EGeracao{CodigoErro};
}

void TArqRescisorio::EscreverEmpresa(TEstado& e) {
  TEmpresa& empresa = e.vinculo->Empresa();
  e.temEmpresa = true;
  e.tipoInscricao = e.chave.TipoInscricao;
  e.inscricao = e.chave.Inscricao;
  e.nomeEmpresa = empresa.RazaoSocial;
  e.empresa = TTotaisRescisorio{};
  std::string linha;
  // A failure to build the line becomes 377.
  try {
    linha = R::Empresa(empresa, e.sequencia + 1);
  } catch (const std::exception&) {
    Registrar(e, 377);
  }
  if (!Adicionar(e, linha)) return;
  // Index of the "10" just added, which FecharEmpresa rewrites.
  e.linha10 = Linhas().size() - 1;

  // The employer-level guide, stored at the close with its line and total.
  TGuiaEmpresa& g = e.guiaEmpresa;
  g.Inicializar();
  TEmpresa& ge = g.Empresa();
  ge.TipoInscricao = empresa.TipoInscricao;
  ge.Inscricao = empresa.Inscricao;
  ge.RazaoSocial = empresa.RazaoSocial;
  ge.Endereco().Logradouro = empresa.Endereco().Logradouro;
  ge.Endereco().Bairro = empresa.Endereco().Bairro;
  ge.Endereco().Localidade = empresa.Endereco().Localidade;
  ge.Endereco().UF = empresa.Endereco().UF;
  ge.Endereco().CEP = empresa.Endereco().CEP;
  ge.DDD = empresa.DDD;
  ge.Telefone = empresa.Telefone;
  ge.FPAS = empresa.FPAS;
  ge.Simples = empresa.Simples;
  ge.CNAE = empresa.CNAE;
  g.IdentificadorArquivo = e.identificador;
  g.DataRecolhimento = e.pagamento;
  // The previous employer's worker guides were queued at its close, so this list starts empty.
  e.guiasTrabalhadores.clear();
}

void TArqRescisorio::FecharEmpresa(TEstado& e) {
  std::string linha;
  try {
    linha = R::TotaisEmpresa(e.tipoInscricao, e.inscricao, e.empresa, e.sequencia + 1);
  } catch (const std::exception&) {
    Registrar(e, 377);
  }
  if (!Adicionar(e, linha)) return;

  // The guide, under a moment whose line no guide holds yet: the guide table's
  // unique index refuses a line already stored, and the next moment is tried.
  const int64_t centavos = e.empresa.ValorGuia();
  // The totals are in cents; 123456 cents gives 1234.56.
  const double valor = static_cast<double>(centavos) / 100.0;
  e.guiaEmpresa.TotalRecolhido = valor;
  std::string codigo, linhaDigitavel;
  // Each attempt takes a new moment. A refusal for a repeated line retries; any other refusal, or
  // a failure at tentativa 100 (the 101st attempt), raises.
  for (int tentativa = 0;; ++tentativa) {
    codigo = U::CodigoBarrasGuia(e.inscricao, e.pagamento, valor, MomentoGuia());
    linhaDigitavel = U::LinhaDigitavel(codigo);
    e.guiaEmpresa.CodigoBarras = linhaDigitavel;
    bool repetida = false;
    if (e.guiaEmpresa.Incluir(&repetida)) break;
    if (!repetida || tentativa >= 100) throw EBancoDados("Falha ao gravar a guia do empregador");
  }
  std::string& l10 = Linhas()[e.linha10];
  try {
    // The "10" written by EscreverEmpresa gets the bar code now that the guide exists, and its
    // width is checked again.
    l10 = R::FecharEmpresa(l10, codigo);
  } catch (const std::exception&) {
    Registrar(e, 377);
  }
  if (LarguraLinha(l10) != static_cast<size_t>(R::Tamanho)) Registrar(e, 377);

  // The guide's workers queued under its line, and the sent employer.
  for (auto& valores : e.guiasTrabalhadores)
    TGuiaTrabalhador::AcrescentarValores(e.lote, e.tipoGuias, std::move(valores), linhaDigitavel);
  e.guiasTrabalhadores.clear();
  if (!e.protocolo.IncluirEmpresaEnviada(e.identificador, e.tipoInscricao, e.pagamento, linhaDigitavel, e.nomeEmpresa,
                                         e.inscricao))
    throw EBancoDados("Falha ao registrar o empregador enviado");

  Guias.push_back({e.tipoInscricao, e.inscricao, linhaDigitavel, centavos});
  // The employer's sums go into the file totals, and the per-employer totals restart.
  e.arquivo.Somar(e.empresa);
  ++QuantidadeEmpresas;
  e.empresa = TTotaisRescisorio{};
  e.temEmpresa = false;
}

bool TArqRescisorio::EscreverVinculo(TEstado& e) {
  TVinculo& v = *e.vinculo;
  TTrabalhador& t = *e.trabalhador;
  // Computed once, whatever the number of its contracts.
  const double total = e.calculo.CalcularEGravarSemReler(v);
  if (total < 0) Registrar(e, 422);
  TRescisao& r = v.Rescisao();
  const double baseSaldo = e.calculo.BaseSaldo;
  if (baseSaldo > 0) {
    double minimo = 0, aliquota = 0;
    r.BuscarAliquota(false, v.DataMovimentacao, minimo, aliquota);
    // The minimum balance is looked up only for a positive base; a minimum above the base records
    // 449.
    if (minimo > baseSaldo) Registrar(e, 449);
  }

  // One "40" per contract of a consigned link (one empty contract when it has
  // none, which its checks refuse); one for any other link.
  const bool consignado = texto::Aparar(v.Consignado) == "S";
  std::vector<TContratoConsignado> contratos;
  if (consignado) {
    auto it = e.dados.contratos.find(e.chave);
    if (it != e.dados.contratos.end()) contratos = it->second;
    // A consigned link without contracts gets one empty contract, so its checks run and refuse it.
    if (contratos.empty()) contratos.emplace_back();
  }
  const size_t registros40 = consignado ? contratos.size() : 1;
  const bool alteracaoNome = e.dados.alteracoesNome.count(e.chave) != 0;
  for (size_t i = 0; i < registros40; ++i) {
    const TContratoConsignado* contrato = consignado ? &contratos[i] : nullptr;
    if (contrato) {
      // Registrar throws, so only the first failing check of a contract is recorded, in this
      // order: category, date, number, institution.
      if (v.Categoria != 1) Registrar(e, 518);
      if (!TChaveVinculo::DataInformada(contrato->Data)) Registrar(e, 519);
      if (texto::Aparar(contrato->Numero).empty()) Registrar(e, 494);
      if (texto::Aparar(contrato->Instituicao).empty()) Registrar(e, 495);
    }
    std::string linha;
    try {
      linha = R::Trabalhador(v, t, r, alteracaoNome, baseSaldo, contrato, e.sequencia + 1);
    } catch (const std::exception&) {
      Registrar(e, 377);
    }
    if (!Adicionar(e, std::move(linha))) return false;
    // registros[0] counts "40" lines, so a link with three contracts adds three.
    ++e.empresa.registros[0];
    // Only a link's first "40" records a sent worker, so a consigned link is sent once however
    // many contracts it has.
    if (i == 0)
      e.enviados.push_back({e.tipoInscricao, e.inscricao, v.Pis, v.Categoria, v.DataAdmissao, t.Nome, total,
                            v.CodigoMovimentacao, v.DataMovimentacao});
  }

  // "42": the amounts; the link's sums count once.
  std::string linha42;
  try {
    linha42 = R::Valores(v, r, e.sequencia + 1);
  } catch (const std::exception&) {
    Registrar(e, 377);
  }
  // The link's totals are taken once, whatever its number of "40" lines; registros[1] counts its
  // single "42".
  TTotaisRescisorio doVinculo = R::TotaisDoVinculo(r, baseSaldo);
  if (!Adicionar(e, linha42)) return false;
  doVinculo.registros[1] = 1;
  e.empresa.Somar(doVinculo);

  TGuiaTrabalhador guia(Sessao());
  TVinculo& gv = guia.Vinculo();
  gv.TipoInscricao = v.TipoInscricao;
  gv.Inscricao = v.Inscricao;
  gv.Pis = v.Pis;
  gv.DataAdmissao = v.DataAdmissao;
  gv.Categoria = v.Categoria;
  gv.DataOpcao = v.DataOpcao;
  gv.DataMovimentacao = v.DataMovimentacao;
  gv.CodigoMovimentacao = v.CodigoMovimentacao;
  gv.AvisoPrevio = v.AvisoPrevio;
  gv.TipoInscricaoTomador = v.TipoInscricaoTomador;
  gv.InscricaoTomador = v.InscricaoTomador;
  TTrabalhador& gt = guia.Trabalhador();
  gt.Nome = t.Nome;
  gt.DataNascimento = t.DataNascimento;
  gt.Ctps = t.Ctps;
  gt.SerieCtps = t.SerieCtps;
  gt.Pis = e.chave.PisTexto();
  TRescisao& gr = guia.Rescisao();
  gr.DT_DISSIDIO = r.DT_DISSIDIO;
  gr.VR_REMUNERACAO_ANTERIOR_RSCSO = r.VR_REMUNERACAO_ANTERIOR_RSCSO;
  gr.VR_REMUNERACAO_RESCISAO = r.VR_REMUNERACAO_RESCISAO;
  gr.VR_AVISO_PREVIO = r.VR_AVISO_PREVIO;
  {
    const auto origem = TGuiaTrabalhador::ParcelasDe(r);  // the values just stored
    auto destino = guia.Parcelas();
    // The guide's parcels are copied one for one from the ones the calculation stored on the
    // rescission.
    for (size_t i = 0; i < destino.size(); ++i) *destino[i] = *origem[i];
  }
  guia.BaseMultaRescisoria = baseSaldo;
  // Held until the employer's close supplies the guide's line.
  e.guiasTrabalhadores.push_back(guia.Valores());

  // "44", "45", "46".
  if (auto it = e.dados.complementos.find(e.chave); it != e.dados.complementos.end()) {
    for (int tipo = 1; tipo <= 3; ++tipo) {
      std::vector<std::string> linhas;
      try {
        linhas = R::Complementos(v, tipo, it->second[static_cast<size_t>(tipo - 1)], e.sequencia + 1);
      } catch (const std::exception&) {
        // A type whose lines cannot be built is skipped without any inconsistency, and the other
        // types go on.
        continue;  // the type ends with nothing further written
      }
      for (auto& l : linhas) {
        if (!Adicionar(e, std::move(l))) return false;
        // Complement type t is counted in registros[t + 1]: types 1, 2 and 3 go to slots 2, 3 and
        // 4.
        ++e.empresa.registros[static_cast<size_t>(tipo + 1)];
      }
    }
  }
  return true;
}

// ================================================================== writing

bool TArqRescisorio::Empacotar(TArquivoSaida& saida, const std::string& identificador, bool despejo,
                               TDataHora pagamento) {
  // Everything is prepared in a private working folder, not in the destination folder.
  TPastaTrabalho pasta;
  const std::filesystem::path trabalho = pasta.Caminho();
  // The lines, as the bank reads them.
  {
    std::ofstream f(trabalho / NomeArquivoGuia, std::ios::binary | std::ios::trunc);
    EscreverArquivo(f, Linhas());
    f.flush();
    if (!f) {
      CodigoErro = "0489";
      return false;
    }
  }
  // The lines are dropped once written, so Linhas() is empty afterwards for both callers.
  Linhas().clear();
  std::vector<std::string> arquivos;
  if (despejo) {
    // The dump holds only the guide rows with this file's identifier, and it is included only when
    // despejo is set.
    TBackup dump(Sessao(), TabelaGuias, "NU_IDENTIFICADOR_ARQUIVO = " + U::SQLTexto(identificador));
    if (!dump.Despejar(trabalho)) {
      CodigoErro = "0489";
      return false;
    }
    arquivos.push_back(std::string(TabelaGuias) + ".txt");
  }
  arquivos.push_back(NomeArquivoGuia);

  const std::string tipo = std::to_string(responsavel_->TipoInscricao);
  // The responsible's inscription is reduced to digits and zero-padded to 12 for type 2 and to 14
  // otherwise; type 1 with "1234" gives "00000000001234".
  const std::string inscricao =
      U::CompletarZeros(U::ApenasDigitos(responsavel_->Inscricao), responsavel_->TipoInscricao == 2 ? 12 : 14);
  std::vector<TBussinessInfo> info = {
      {"tparquivo", "3"},
      {"tpresponsavel", tipo},
      {"inscresponsavel", inscricao},
      {"nomeresponsavel", responsavel_->RazaoSocial},
      {"datarecolhimento", TChaveVinculo::DataInformada(pagamento) ? datas::Formatar("dd/mm/yyyy", pagamento) : ""},
      {"nra", identificador},
      {"versaotuvo", VersaoTuvo},
      {"qtdempresas", std::to_string(QuantidadeEmpresas)}};
  // A file with a single employer also names that employer, padded the same way.
  if (QuantidadeEmpresas == 1 && !Guias.empty()) {
    info.push_back({"tpinscempresa", std::to_string(Guias.front().tipoInscricao)});
    info.push_back({"inscempresa", U::CompletarZeros(std::to_string(Guias.front().inscricao),
                                                     Guias.front().tipoInscricao == 2 ? 12 : 14)});
  }
  // Packed in the private folder, then copied beside the target.
  const std::string nomeEnvelope = "envelope.zip";
  if (!GerarEnvelope(trabalho, nomeEnvelope, info, arquivos)) {
    CodigoErro = ErroEnvelope();
    // The envelope's own error code is used when it has one, otherwise "0491".
    if (CodigoErro.empty()) CodigoErro = "0491";
    return false;
  }
  try {
    saida.CopiarDe(trabalho / nomeEnvelope);
    // The output is completed but not renamed; Confirmar is left to the caller, after its commit.
    saida.Concluir();
  } catch (const EArquivoSaida&) {
    CodigoErro = "0491";
    return false;
  }
  return true;
}

bool TArqRescisorio::GravarArquivo(std::vector<std::string> linhas, const std::string& identificador, bool despejo,
                                   TDataHora pagamento) {
  CodigoErro.clear();
  // With no destination the lines are dropped and false is returned with CodigoErro empty.
  if (Destino.empty()) {
    Linhas().clear();
    return false;
  }
  if (!responsavel_->CarregarResponsavel()) {
    CodigoErro = CodigoErroBanco;
    Linhas().clear();
    return false;
  }
  Linhas() = std::move(linhas);
  // A re-save counts the file's employers from its "10" lines.
  QuantidadeEmpresas = 0;
  Guias.clear();
  // Guides are rebuilt from the "10" lines alone, with an empty bar code and zero cents, so
  // TotalCentavos is 0 after a re-save.
  for (const auto& l : Linhas())
    if (l.rfind("10", 0) == 0) {
      ++QuantidadeEmpresas;
      Guias.push_back({CampoInteiro(l, 3, 1), CampoNumero(l, 4, 14), "", 0});
    }
  try {
    TArquivoSaida saida(Destino, true);
    const bool ok = Empacotar(saida, identificador, despejo, pagamento);
    Linhas().clear();
    if (!ok) return false;
    // No transaction is involved here: the output is renamed as soon as the envelope is written.
    saida.Confirmar();
  } catch (const EArquivoSaida&) {
    Linhas().clear();
    CodigoErro = "0491";
    return false;
  }
  return true;
}

}  // namespace tuvo
